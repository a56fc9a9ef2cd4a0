// Ctrl+V of many objects paints the image of the floating copies a slice at
// a time from the event loop, the window answering between slices, and ends
// with the image a paint in one piece gives; a few objects still paint at
// once. Pointer moves during the paint carry what is painted so far, a new
// view starts it again, and a placing or Escape during it leave the canvas
// as a whole redraw paints it. The figure is the dense drawing-like one,
// read from a file into the real main window, all of it in view.
#include "DenseFigureFixture.h"
#include "Waiting.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "modes/e_elastic.h"
#include "render/markers.h"
#include "render/strokeCache.h"
#include "render/textSprites.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace TRAZEL_UNITY_ID {

namespace {

// Enough objects that the image of their copies takes several slices in
// every build once nothing is kept from an earlier paint.
constexpr int OBJECTS = 12000;
constexpr float WHOLE_FIGURE_ZOOM = 0.25f;

// Pixels of an image that are not transparent.
int inked(const QImage &image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      count += qAlpha(line[x]) != 0;
  }
  return count;
}

class SlicedPasteTest : public DenseFigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    installFontSubstitutions();
    ASSERT_NO_FATAL_FAILURE(
        openDense(OBJECTS, QStringLiteral("dense-paste.fig"), QSize(1040, 800)));
    ctx->zoom = WHOLE_FIGURE_ZOOM;
    ctx->shiftX = ctx->shiftY = 0;
    child->redisplayCanvas();
    paintedOut();
    tool(cmd::SelectObjects);
  }

  void TearDown() override {
    if (gestureInProgress())
      escape();
    DenseFigureWindowTest::TearDown();
  }

  // Copies the first `count` top-level objects of the drawing.
  void copyFirst(qsizetype count) {
    for (qsizetype i = 0; i < ctx->drawing.objects.size(); ++i)
      ctx->drawing.objects[i]->tagged = i < count;
    window->followActiveDocument();
    window->ui.actionCopy->trigger();
    ASSERT_NE(clipObjects, nullptr);
    ASSERT_EQ(clipObjects->size(), count);
  }

  // Lets go of every outline, text measure and text image kept from earlier
  // paints, as at the first paint at a zoom: from kept ones the copies
  // paint too fast to need slices in an optimised build.
  void forgetKeptWork() {
    setKeptOutlineBudget(-1);
    clearTextSprites();
    forgetTextMeasures();
  }

  // The window's paste, as Ctrl+V runs it, with the pointer at `at`.
  void pasteAt(QPoint at) {
    moveTo(at);
    window->followActiveDocument();
    window->ui.actionPaste->trigger();
    ASSERT_TRUE(gestureInProgress());
    ASSERT_NE(ctx->movingObjects, nullptr);
  }

  void escape() {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(child, &key);
  }

  // Runs the event loop once and checks that the image of the floating
  // copies is still being painted.
  void oneTurn() {
    QCoreApplication::processEvents();
    ASSERT_TRUE(listPreviewUnderWay(ctx)) << "the image was done after a slice";
  }

  // Runs turns until a slice has painted some of the copies, and gives the
  // pixels painted and, in covers, the image's place: on a slow host the
  // first slices may only gather the copies.
  int turnsUntilSomePainted(QRect *covers) {
    for (;;) {
      oneTurn();
      if (HasFatalFailure())
        return 0;
      const int painted = inked(*listPreviewPicture(ctx, covers));
      if (painted > 0)
        return painted;
    }
  }

  // The image of the floating copies as painted in one piece: their paint
  // as a redraw paints a list of objects, then their markers, into an image
  // at covers, with nothing kept from earlier paints.
  QImage onePiecePicture(const QRect &covers) {
    forgetKeptWork();
    QImage image(covers.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
    QPainter *canvas = ctx->painter;
    const QPoint shift(ctx->shiftX, ctx->shiftY);
    ctx->setPainter(&painter);
    ctx->shiftX = covers.left();
    ctx->shiftY = covers.top();
    QList<FigObject *> *moving = ctx->movingObjects;
    for (FigObject *obj : std::as_const(*moving))
      obj->ignore = false;
    redisplay_objects(ctx, moving, nullptr, true);
    {
      const MarkerLayerAside aside(ctx);
      MarkerBatch batch(ctx);
      for (FigObject *obj : std::as_const(*moving))
        if (obj->marked != 0)
          showPointMarker(ctx, obj);
    }
    ctx->setPainter(canvas);
    ctx->shiftX = shift.x();
    ctx->shiftY = shift.y();
    return image;
  }

  // The finished image of the floating copies equals one painted in one
  // piece.
  void expectOnePiecePicture(const char *what) {
    ASSERT_FALSE(listPreviewUnderWay(ctx)) << what;
    QRect covers;
    const QImage *picture = listPreviewPicture(ctx, &covers);
    ASSERT_NE(picture, nullptr) << what;
    const QImage sliced = picture->copy();
    EXPECT_FALSE(sliced.isNull()) << what;
    EXPECT_TRUE(sliced == onePiecePicture(covers)) << what;
  }

  QPoint middle() const { return QPoint(520, 400); }
};

} // namespace

TEST_F(SlicedPasteTest, CtrlVOfManyObjectsPaintsInSlicesAndEndsAsOnePiece) {
  const bool savedAntialiasing = otherPreferencesData.antialiasing;
  const struct {
    const char *what;
    qsizetype objects;
    bool antialiasing;
    bool sliced;
  } cases[] = {
      {"many, antialiased", OBJECTS, true, true},
      {"many, aliased", OBJECTS, false, true},
      {"a few", 20, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    otherPreferencesData.antialiasing = c.antialiasing;
    child->redisplayCanvas();
    paintedOut();
    ASSERT_NO_FATAL_FAILURE(copyFirst(c.objects));
    int ticks = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      if (listPreviewUnderWay(ctx))
        ++ticks;
    });
    heartbeat.start();
    forgetKeptWork();
    const unsigned slicesBefore = child->listPreviewSlices;
    ASSERT_NO_FATAL_FAILURE(pasteAt(middle()));
    EXPECT_EQ(listPreviewUnderWay(ctx), c.sliced);
    paintedOut();
    heartbeat.stop();
    if (c.sliced) {
      EXPECT_GE(child->listPreviewSlices - slicesBefore, 2u);
      EXPECT_GE(ticks, 2) << "a timer fired between the slices";
    } else {
      EXPECT_EQ(child->listPreviewSlices, slicesBefore) << "painted at once";
    }
    expectOnePiecePicture(c.what);
    escape();
    ASSERT_FALSE(gestureInProgress());
  }
  otherPreferencesData.antialiasing = savedAntialiasing;
}

// A pointer move during the paint carries what is painted so far and the
// paint goes on to the image a paint in one piece gives; a placing during
// the paint puts the copies where the pointer is and leaves the canvas as a
// whole redraw paints it.
TEST_F(SlicedPasteTest, MovesAndPlacingDuringThePaint) {
  ASSERT_NO_FATAL_FAILURE(copyFirst(OBJECTS));
  const qsizetype before = ctx->drawing.objects.size();
  forgetKeptWork();
  ASSERT_NO_FATAL_FAILURE(pasteAt(middle()));
  QRect covers;
  const int painted = turnsUntilSomePainted(&covers);
  ASSERT_GT(painted, 0) << "a slice painted some of the copies";
  moveTo(middle() + QPoint(40, 20));
  ASSERT_TRUE(listPreviewUnderWay(ctx)) << "the move ended the paint";
  QRect coversAfter;
  EXPECT_EQ(inked(*listPreviewPicture(ctx, &coversAfter)), painted)
      << "the move kept what was painted";
  EXPECT_EQ(coversAfter, covers);
  paintedOut();
  expectOnePiecePicture("after a move during the paint");
  escape();

  forgetKeptWork();
  ASSERT_NO_FATAL_FAILURE(pasteAt(middle()));
  ASSERT_NO_FATAL_FAILURE(oneTurn());
  const QPoint place = middle() + QPoint(-35, 25);
  moveTo(place);
  const int dx = child->figX - fix_x;
  const int dy = child->figY - fix_y;
  ASSERT_TRUE(listPreviewUnderWay(ctx));
  childframetest::click(child, place);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_FALSE(listPreviewUnderWay(ctx)) << "the placing ended the paint";
  EXPECT_EQ(listPreviewPicture(ctx, nullptr), nullptr);
  ASSERT_EQ(ctx->drawing.objects.size(), before + OBJECTS);
  int elsewhere = 0;
  for (qsizetype i = 0; i < OBJECTS; ++i)
    elsewhere += anchorOf(ctx->drawing.objects.at(before + i)) !=
                 anchorOf(clipObjects->at(i)) + QPoint(dx, dy);
  EXPECT_EQ(elsewhere, 0) << "copies placed elsewhere than where the pointer put them";
  expectShownAsWholeRedraw("placed during the paint");
}

// A new view during the paint starts it again for that view, and it ends
// as a paint in one piece at the view the window is left with.
TEST_F(SlicedPasteTest, ANewViewDuringThePaintPaintsForTheNewView) {
  ASSERT_NO_FATAL_FAILURE(copyFirst(OBJECTS));
  forgetKeptWork();
  ASSERT_NO_FATAL_FAILURE(pasteAt(middle()));
  ASSERT_NO_FATAL_FAILURE(oneTurn());
  QRect covers;
  ASSERT_NE(listPreviewPicture(ctx, &covers), nullptr);
  child->zoomOut();
  ASSERT_NO_FATAL_FAILURE(oneTurn());
  QRect zoomedOut;
  ASSERT_NE(listPreviewPicture(ctx, &zoomedOut), nullptr);
  EXPECT_NE(zoomedOut, covers) << "painted for the new view";
  child->zoomIn();
  paintedOut();
  EXPECT_FLOAT_EQ(ctx->zoom, WHOLE_FIGURE_ZOOM);
  expectOnePiecePicture("zoomed out and in during the paint");
}

TEST_F(SlicedPasteTest, EscapeDuringThePaintLeavesNoTrace) {
  ASSERT_NO_FATAL_FAILURE(copyFirst(OBJECTS));
  const QList<FigObject *> objects = ctx->drawing.objects;
  const qsizetype steps = ctx->undoQueue.undoList.size();
  forgetKeptWork();
  ASSERT_NO_FATAL_FAILURE(pasteAt(middle()));
  ASSERT_NO_FATAL_FAILURE(oneTurn());
  moveTo(middle() + QPoint(-30, 10));
  escape();
  EXPECT_FALSE(gestureInProgress());
  EXPECT_FALSE(listPreviewUnderWay(ctx));
  EXPECT_EQ(listPreviewPicture(ctx, nullptr), nullptr);
  EXPECT_EQ(ctx->drawing.objects, objects);
  EXPECT_EQ(ctx->undoQueue.undoList.size(), steps);
  expectShownAsWholeRedraw("after Escape");
}

} // namespace TRAZEL_UNITY_ID
