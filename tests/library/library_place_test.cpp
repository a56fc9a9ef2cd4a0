// Placing a clip in the document window by real mouse events: the copies
// follow the pointer, a left press drops them as one undo step, a right
// press leaves no trace; the placement works on its own copies.

#include "LibraryFixture.h"

#include "Builders.h"
#include "app/ChildFrameFixture.h"
#include "app/ShapesToolbar.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "render/u_bound.h"

#include <QImage>
#include <QMdiArea>
#include <QProcess>
#include <QSet>

#include <QMdiSubWindow>
#include <numeric>

namespace TRAZEL_UNITY_ID {

using childframetest::click;
using childframetest::moveTo;
using librarytest::box;
using librarytest::figFile;
using librarytest::put;

namespace {

// Writes a clip: a box in the clip's user colour 32 (red) and a line whose
// first point is linked to the box's right edge.
void writeLinkedClip(const QString &path) {
  CFigContext clip;
  clip.drawing.userColors.insert(0, QColor("#ff0000"));
  FigLine *b = testsupport::makeBox(clip.getNextId(), 0, 0, 1200, 600);
  b->penColor = 32;
  b->thickness = 2;
  FigLine *line = testsupport::makeLine(clip.getNextId(), 1, {{1200, 300}, {2400, 300}});
  testsupport::linkTo(line->points, b, b, 1, 2);
  clip.drawing.objects = {b, line};
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(write_file(&clip, path));
}

int depthTotal(CFigContext *ctx) {
  return std::accumulate(std::begin(ctx->depthCounts), std::end(ctx->depthCounts), 0);
}

bool chainHolds(FigPath *path, FigPoint *point) {
  for (FigPoint *p = path->points; p; p = p->next)
    if (p == point)
      return true;
  return false;
}

QList<FigObject *> sinceIndex(CFigContext *ctx, int first) {
  return ctx->drawing.objects.mid(first);
}

QPoint centreOf(CFigContext *ctx, QList<FigObject *> objects) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  objectlist_bound(ctx, &objects, &x1, &y1, &x2, &y2, false, true, true);
  return QPoint((x2 - x1) / 2 + x1, (y2 - y1) / 2 + y1);
}

// The box around the strongly red pixels of an image; null without any.
QRect redInk(const QImage &image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

} // namespace

class PlaceClipTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    savedSnap = gridPreferences.snapFlags;
    gridPreferences.snapFlags = 0;
    child = active();
    ctx = child->figContext;
    writeLinkedClip(root + "/A/clip.fig");
  }
  void TearDown() override {
    gridPreferences.snapFlags = savedSnap;
    LibraryTest::TearDown();
  }
  // Lists folder A and starts placing its clip with the dialog's button.
  void startPlacing() {
    if (!dialog)
      open();
    dialog->show();
    if (rows().isEmpty())
      clickFolder(folder("A"));
    clickRow(0);
    press("useClip");
    EXPECT_FALSE(dialog->isVisible());
  }

  QTChildFrm *child = nullptr;
  CFigContext *ctx = nullptr;
  int savedSnap = 0;
};

TEST_F(PlaceClipTest, LeftPressPlacesCentredCopiesAsOneStep) {
  window->toolPalette->switchCommand(cmd::Box);
  ctx->drawing.userColors.insert(0, QColor("#00ff00"));
  const long lastBefore = ctx->lastId;
  const int depthBefore = depthTotal(ctx);
  startPlacing();
  EXPECT_TRUE(gestureInProgress());
  moveTo(child, QPoint(150, 120));
  const QPoint pointer(child->figX, child->figY);
  // The window shows the copies centred on the pointer in the clip's red:
  // the box lies left of the middle, its right side on it.
  const QRect red = redInk(child->shownCanvas());
  const double k = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const QPointF boxMiddle((pointer.x() - 600) * k - ctx->shiftX, pointer.y() * k - ctx->shiftY);
  EXPECT_NEAR(QRectF(red).center().x(), boxMiddle.x(), 1.5);
  EXPECT_NEAR(QRectF(red).center().y(), boxMiddle.y(), 1.5);
  EXPECT_NEAR(red.width(), 1200 * k, 3.0);
  ASSERT_NE(ctx->movingObjects, nullptr);
  auto *floating = dynamic_cast<FigCompound *>(ctx->movingObjects->first());
  ASSERT_NE(floating, nullptr);
  const int pen = floating->members->first()->penColor;
  ASSERT_GE(pen, 32);
  EXPECT_EQ(ctx->drawing.userColors.value(pen - 32), QColor("#ff0000"));
  EXPECT_EQ(depthTotal(ctx), depthBefore + 2) << "the floating copies count";

  click(child, QPoint(200, 100));
  const QPoint press(child->figX, child->figY);
  const QList<FigObject *> placed = sinceIndex(ctx, 0);
  ASSERT_EQ(placed.size(), 1);
  EXPECT_EQ(centreOf(ctx, placed), press) << "centred on the press";
  // The clip is one compound of the box and the line: fresh ids for all
  // three, and the line linked to the box copy.
  auto *compound = dynamic_cast<FigCompound *>(placed.first());
  ASSERT_NE(compound, nullptr);
  ASSERT_EQ(compound->members->size(), 2);
  auto *boxCopy = static_cast<FigLine *>(compound->members->at(0));
  auto *lineCopy = static_cast<FigLine *>(compound->members->at(1));
  QSet<long> ids{compound->id, boxCopy->id, lineCopy->id};
  EXPECT_EQ(ids.size(), 3);
  for (long id : ids)
    EXPECT_GT(id, lastBefore);
  ASSERT_NE(lineCopy->points->link, nullptr);
  EXPECT_EQ(lineCopy->points->link->targetObjId, boxCopy->id);
  EXPECT_TRUE(chainHolds(boxCopy, lineCopy->points->link->targetLeftPoint));
  EXPECT_FALSE(compound->tagged);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 1);
  EXPECT_EQ(depthTotal(ctx), depthBefore + 2);
  EXPECT_EQ(cur_command, cmd::Box) << "the previous tool is back";
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(ctx->drawing.userColors.size(), 2);
  EXPECT_EQ(ctx->drawing.userColors.value(boxCopy->penColor - 32), QColor("#ff0000"));

  ctx->undoQueue.undo();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(depthTotal(ctx), depthBefore);
}

TEST_F(PlaceClipTest, AColourTheDocumentHasKeepsItsNumber) {
  ctx->drawing.userColors.insert(0, QColor("#00ff00"));
  ctx->drawing.userColors.insert(1, QColor("#ff0000"));
  startPlacing();
  click(child, QPoint(120, 100));
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *compound = dynamic_cast<FigCompound *>(ctx->drawing.objects.first());
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(compound->members->first()->penColor, 33);
  EXPECT_EQ(ctx->drawing.userColors.size(), 2);
}

TEST_F(PlaceClipTest, RightPressLeavesNoTrace) {
  window->toolPalette->switchCommand(cmd::SelectObjects);
  const QMap<int, QColor> colours = ctx->drawing.userColors;
  int depths[FIG_DEPTH_COUNT];
  std::copy(std::begin(ctx->depthCounts), std::end(ctx->depthCounts), depths);
  startPlacing();
  moveTo(child, QPoint(150, 120));
  click(child, QPoint(150, 120), Qt::RightButton);
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(ctx->drawing.userColors, colours);
  EXPECT_TRUE(std::equal(std::begin(depths), std::end(depths), std::begin(ctx->depthCounts)));
  EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(cur_command, cmd::SelectObjects);
}

// The placement owns its copies: listing, deleting or moving clips
// meanwhile destroys the clip documents and must not reach it.
TEST_F(PlaceClipTest, ClipDocumentsMayGoWhilePlacing) {
  startPlacing();
  dialog->show();
  dialog->onRefreshFolder();
  clickRow(0);
  press("deleteClip");
  ASSERT_FALSE(QFileInfo::exists(root + "/A/clip.fig"));
  moveTo(child, QPoint(150, 120));
  click(child, QPoint(150, 120));
  EXPECT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 1);
}

// The copies go to the press, even when no move came before it and an
// earlier gesture left its position behind.
TEST_F(PlaceClipTest, PlacesAtThePressWithoutAMove) {
  cur_x = cur_y = 99999;
  fix_x = fix_y = 77777;
  startPlacing();
  click(child, QPoint(100, 80));
  const QPoint press(child->figX, child->figY);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(centreOf(ctx, ctx->drawing.objects), press);
}

TEST_F(PlaceClipTest, StartingAgainCancelsTheFirst) {
  startPlacing();
  moveTo(child, QPoint(150, 120));
  startPlacing();
  moveTo(child, QPoint(160, 120));
  click(child, QPoint(160, 120));
  EXPECT_EQ(ctx->drawing.objects.size(), 1) << "only the second placement's copies";
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 1);
}

TEST_F(PlaceClipTest, ClosingTheDocumentEndsThePlacement) {
  startPlacing();
  moveTo(child, QPoint(150, 120));
  ctx->modified = false;
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(floatingCopiesDocument(), nullptr);
}

TEST_F(PlaceClipTest, UseClipWithoutDocumentOnlyHides) {
  open();
  clickFolder(folder("A"));
  clickRow(0);
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  ASSERT_EQ(window->activeMdiChild(), nullptr);
  press("useClip");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(gestureInProgress());
}

TEST_F(PlaceClipTest, APressInAnotherDocumentCancels) {
  startPlacing();
  moveTo(child, QPoint(150, 120));
  QTChildFrm *second = window->newFile();
  QApplication::processEvents();
  click(second, QPoint(100, 100));
  EXPECT_FALSE(gestureInProgress());
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_TRUE(second->figContext->drawing.objects.isEmpty());
  EXPECT_TRUE(ctx->drawing.userColors.isEmpty()) << "a cancel adds no user colour";
}

// A clip made from objects in user colours carries those colours: its file
// defines them (fig2dev reads it without a word), its thumbnail shows them,
// and placed into a figure that gives the same numbers other colours, its
// objects keep their own.
TEST_F(PlaceClipTest, AClipKeepsTheUserColoursItWasMadeIn) {
  const QColor orange("#ff8000"), blue("#0000ff"), green("#00ff00");
  ctx->drawing.userColors.insert(0, orange);
  ctx->drawing.userColors.insert(1, blue);
  ctx->drawing.userColors.insert(2, green); // used by no clip object
  FigLine *outlined = testsupport::makeBox(ctx->getNextId(), 1200, 1200, 3600, 2400);
  outlined->thickness = 8;
  outlined->penColor = 32;
  FigLine *filled = testsupport::makeBox(ctx->getNextId(), 4800, 1200, 6000, 2400);
  filled->fillColor = 33;
  filled->areaFill = 20;
  for (FigLine *b : {outlined, filled}) {
    list_add(ctx, &ctx->drawing.objects, b);
    b->tagged = true;
  }
  QDir().mkpath(root + "/B");
  open();
  clickFolder(folder("B"));
  dialog->setAddClipToLibraryButtonState();
  press("addClip");
  type(list(), "colours");
  const QString path = root + "/B/colours.fig";
  ASSERT_TRUE(QFileInfo::exists(path));
  const QByteArray saved = testsupport::readFile(path);
  EXPECT_TRUE(saved.contains("\n0 32 #ff8000\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\n0 33 #0000ff\n")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("#00ff00")) << "a colour no clip object uses stays behind";

  QProcess fig2dev;
  fig2dev.setStandardInputFile(QProcess::nullDevice());
  fig2dev.start("fig2dev", {"-L", "eps", path, path + ".eps"});
  ASSERT_TRUE(fig2dev.waitForFinished(30000));
  EXPECT_EQ(fig2dev.exitCode(), 0);
  EXPECT_EQ(fig2dev.readAllStandardError(), QByteArray());

  // The thumbnail paints the outline in orange, not in black.
  const QImage thumbnail = list()
                               ->item(0)
                               ->icon()
                               .pixmap(list()->iconSize())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
  int orangePixels = 0;
  for (int y = 0; y < thumbnail.height(); ++y)
    for (int x = 0; x < thumbnail.width(); ++x)
      orangePixels += thumbnail.pixelColor(x, y) == orange;
  EXPECT_GT(orangePixels, 0);

  // Another figure gives number 32 to green and 33 to orange.
  window->ui.actionNew->trigger();
  QApplication::processEvents();
  child = active();
  ASSERT_NE(child->figContext, ctx);
  CFigContext *other = child->figContext;
  other->drawing.userColors.insert(0, green);
  other->drawing.userColors.insert(1, orange);
  dialog->show();
  ASSERT_EQ(rows(), QStringList{"colours.fig"});
  clickRow(0);
  press("useClip");
  click(child, QPoint(120, 100));
  ASSERT_EQ(other->drawing.objects.size(), 1);
  auto *compound = dynamic_cast<FigCompound *>(other->drawing.objects.first());
  ASSERT_NE(compound, nullptr);
  ASSERT_EQ(compound->members->size(), 2);
  const auto colourOf = [other](int number) {
    return number >= 32 ? other->drawing.userColors.value(number - 32) : QColor();
  };
  EXPECT_EQ(compound->members->at(0)->penColor, 33) << "orange is 33 here";
  EXPECT_EQ(colourOf(compound->members->at(0)->penColor), orange);
  EXPECT_EQ(colourOf(compound->members->at(1)->fillColor), blue);
  EXPECT_EQ(other->drawing.userColors.value(0), green) << "the figure's own 32 stays";
  EXPECT_EQ(other->drawing.userColors.size(), 3);
}

} // namespace TRAZEL_UNITY_ID
