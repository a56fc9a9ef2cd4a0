// The box, picture and regular-polygon tools on the real main window: the
// palette chooses them, presses and moves go to the canvas, the drawing is
// saved with the window's save and read back; a right press or a tool change
// abandons a gesture without a trace, Save leaves it running; the picture
// dialog opens on a new picture box and its image shows.

#include "Builders.h"
#include "DocumentWindowFixture.h"
#include "ScriptedDialogs.h"
#include "app/ShapesToolbar.h"
#include "attributes/PictureDlg.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "modes/d_picbox.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::pointsOf;

// The picture test finds its image on the canvas by this exact colour. PNG is lossless, so the
// colour survives the file, and nothing else painted in the searched areas may use it, because the
// count after undo must be 0.
const QColor GREEN(0, 200, 100);

// Counts exact matches, with alpha ignored. The right and bottom edges of a QRect are inclusive,
// so QRect(300, 250, 201, 151) covers x 300 to 500 and y 250 to 400, which is 30351 pixels.
int pixelsOf(const QImage &image, const QColor &colour, const QRect &area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb())
        ++count;
  return count;
}

// Lengths of the runs of non-white pixels in row y from x0 to x1.
QList<int> inkRuns(const QImage &image, int y, int x0, int x1) {
  QList<int> runs;
  int length = 0;
  // The loop goes one column past x1 so that a run touching the right end is still closed and
  // recorded. The test on x comes first, so that extra column is never read from the image.
  for (int x = x0; x <= x1 + 1; ++x) {
    if (x <= x1 && (image.pixel(x, y) & 0xffffff) != 0xffffff) {
      ++length;
    } else if (length > 0) {
      runs.append(length);
      length = 0;
    }
  }
  return runs;
}

// Drives the tools through palette clicks and mouse events on the canvas, with a scale at which
// canvas pixels and FIG coordinates are the same numbers.
class ShapeToolsTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    window->resize(1100, 850);
    QApplication::processEvents();
    // One pixel is one FIG unit.
    ctx->zoom = 15.0f;
    // With no shift, a click at (300, 250) and the pixel read at (300, 250) mean the same FIG
    // point. The pixel checks depend on it.
    ctx->shiftX = ctx->shiftY = 0;
    // The counter is shared by the whole class, so each test gets a folder of its own and cannot
    // read a file another one wrote.
    folder = testsupport::tempPath(QStringLiteral("shape-tools-%1").arg(counter++));
    QDir().mkpath(folder);
  }
  void choose(int command) {
    window->toolPalette->buttonFor(command)->click();
    QApplication::processEvents();
  }
  // A full click, down and up in one place. The shapes are drawn with two such clicks and moves
  // between them, not with a held button.
  void press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    childframetest::mouse(child, QEvent::MouseButtonPress, {x, y}, button, button);
    childframetest::mouse(child, QEvent::MouseButtonRelease, {x, y}, button, Qt::NoButton);
  }
  void moveTo(int x, int y) { childframetest::moveTo(child, {x, y}); }

  // Answers the picture dialog when it opens: runs the steps, then Close.
  void whenPictureDialogOpens(const std::function<void(PictureDlg *)> &steps) {
    // Arm this before the press that opens the dialog: that press does not return until the modal
    // dialog closes, and the timer fires inside the dialog's own event loop. If it fired earlier
    // it would find no dialog and return, and nothing would close the dialog afterwards. The steps
    // are captured by value because the caller's function object may be gone by then.
    QTimer::singleShot(0, [this, steps] {
      auto *dialog = qobject_cast<PictureDlg *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      ++dialogsRun;
      steps(dialog);
      dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Close)->click();
    });
  }

  // The drawing as the program's reader reads the saved file.
  QList<QList<QPoint>> savedAndReadBack(const QString &name) {
    const QString path = folder + "/" + name;
    // These checks are EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns a list. A failed save is reported and the read still runs.
    EXPECT_TRUE(child->saveFile(path));
    CFigContext reread(nullptr);
    EXPECT_TRUE(load_file(&reread, path));
    QList<QList<QPoint>> result;
    for (FigObject *object : std::as_const(reread.drawing.objects))
      if (object->objectType == O_POLYLINE)
        result.append(pointsOf(static_cast<FigLine *>(object)));
    return result;
  }

  static inline int counter = 0;
  QString folder;
  int dialogsRun = 0;
};

// One tool with its two clicks and the outline they must give. For the polygon the first click is
// the centre and the second a corner; for the two boxes they are opposite corners.
struct ToolCase {
  const char *name;
  int command;
  QPoint first, second;
  int subType;
  QList<QPoint> points;
  bool arrowsOff; // its attributes become current: no automatic arrows
};

// Outlines repeat their first point at the end. From the same clicks the box runs horizontally
// first and the picture box vertically first, so their lists differ although the corners are the
// same. The polygon has radius 100 around (300, 400), and its quarter turns land on whole units.
const ToolCase TOOL_CASES[] = {
    {"box",
     cmd::Box,
     {100, 200},
     {400, 50},
     T_BOX,
     {{100, 200}, {400, 200}, {400, 50}, {100, 50}, {100, 200}},
     true},
    {"picture box",
     cmd::PicObj,
     {100, 200},
     {400, 50},
     T_PICTURE,
     {{100, 200}, {100, 50}, {400, 50}, {400, 200}, {100, 200}},
     false},
    {"regular polygon of 4",
     cmd::RegPoly,
     {300, 400},
     {400, 400},
     T_POLYGON,
     {{400, 400}, {300, 300}, {200, 400}, {300, 500}, {400, 400}},
     true},
};

} // namespace

TEST_F(ShapeToolsTest, EachToolDrawsOneStepThatIsSavedAndUndone) {
  cur_numsides = 4;
  for (const ToolCase &c : TOOL_CASES) {
    SCOPED_TRACE(c.name);
    choose(c.command);
    ASSERT_EQ(cur_command, c.command);
    // Shapes of earlier rows stay in the drawing, since each row ends with a redo, so counts are
    // compared with the state before this row.
    const int before = ctx->drawing.objects.size();
    const int steps = ctx->undoQueue.undoList.size();
    // Both are switched on anew for each row, so that a tool that turns them off can be told from
    // one that leaves them alone.
    autoforwardarrow_mode = autobackwardarrow_mode = true;
    if (c.command == cmd::PicObj)
      whenPictureDialogOpens([](PictureDlg *) {});
    press(c.first.x(), c.first.y());
    // The band first overshoots, for the box to (490, 110), then comes back to (400, 50). The
    // shape must follow the final click and not the widest band.
    moveTo(c.second.x() + 90, c.second.y() + 60);
    moveTo(c.second.x(), c.second.y());
    press(c.second.x(), c.second.y());

    ASSERT_EQ(ctx->drawing.objects.size(), before + 1);
    auto *shape = static_cast<FigLine *>(ctx->drawing.objects.last());
    EXPECT_EQ(shape->subType, c.subType);
    EXPECT_EQ(pointsOf(shape), c.points);
    EXPECT_EQ(ctx->undoQueue.undoList.size(), steps + 1);
    EXPECT_TRUE(child->isWindowModified());
    EXPECT_EQ(cur_command, c.command) << "the tool stays";
    EXPECT_EQ(autoforwardarrow_mode, !c.arrowsOff);
    EXPECT_EQ(autobackwardarrow_mode, !c.arrowsOff);

    EXPECT_TRUE(savedAndReadBack(QString::fromLatin1(c.name) + ".fig").contains(c.points));
    EXPECT_FALSE(child->isWindowModified());
    child->undo();
    EXPECT_EQ(ctx->drawing.objects.size(), before);
    EXPECT_FALSE(savedAndReadBack(QStringLiteral("undone.fig")).contains(c.points));
    child->redo();
    ASSERT_EQ(ctx->drawing.objects.size(), before + 1);
    EXPECT_EQ(pointsOf(static_cast<FigLine *>(ctx->drawing.objects.last())), c.points);
  }
  EXPECT_EQ(dialogsRun, 1);
}

// Whatever the band went over, the canvas is as it was before the first
// press, and the document as it was. Save in the middle writes the drawing
// without the shape and leaves the band up until the right press.
TEST_F(ShapeToolsTest, ARightPressOrAToolChangeAbandonsTheGestureAndSaveKeepsIt) {
  cur_numsides = 5;
  // A filled box with a thick outline lies across the path of the bands, so a band that is not
  // removed cleanly leaves a visible difference.
  FigLine *under = testsupport::makeBox(ctx->getNextId(), 150, 100, 450, 350);
  under->thickness = 6;
  under->penColor = 4;
  under->fillColor = 2;
  under->areaFill = 20;
  list_add(ctx, ctx->getWorkingRoot(), under);
  child->redisplayCanvas();
  // This save also gives the document its file name; the plain save() further down writes to the
  // same under.fig.
  ASSERT_EQ(savedAndReadBack(QStringLiteral("under.fig")).size(), 1);
  enum class End { RightPress, ToolChange, Save };
  const std::pair<End, const char *> ends[] = {
      {End::RightPress, "right press"}, {End::ToolChange, "tool change"}, {End::Save, "Save"}};
  for (const ToolCase &c : TOOL_CASES) {
    for (const auto &[end, endName] : ends) {
      for (bool modified : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + endName + (modified ? ", modified" : ""));
        // Starting from both states shows that an abandoned gesture neither sets the modified flag
        // nor clears it.
        ctx->modified = modified;
        child->setWindowModified(modified);
        choose(c.command);
        const QImage before = childframetest::paintedCanvas(child).copy();
        const int steps = ctx->undoQueue.undoList.size();
        press(c.first.x(), c.first.y());
        moveTo(330, 250);
        moveTo(c.second.x(), c.second.y());
        const QImage during = childframetest::paintedCanvas(child).copy();
        // Without this check a tool that draws no band would pass the comparisons with the earlier
        // image.
        ASSERT_NE(during, before) << "the band shows";
        switch (end) {
        case End::RightPress:
          press(c.second.x(), c.second.y(), Qt::RightButton);
          break;
        case End::ToolChange:
          choose(cmd::Polyline);
          break;
        case End::Save:
          ASSERT_TRUE(child->save());
          EXPECT_EQ(action_on, 1);
          EXPECT_EQ(childframetest::paintedCanvas(child), during) << "the band went";
          // Save left the gesture running, so it is ended here and the common checks below hold
          // for all three endings.
          press(c.second.x(), c.second.y(), Qt::RightButton);
          break;
        }

        EXPECT_EQ(childframetest::paintedCanvas(child), before);
        EXPECT_EQ(ctx->drawing.objects.size(), 1);
        EXPECT_EQ(ctx->undoQueue.undoList.size(), steps);
        // Only Save clears the flag: a modified document stays modified after a right press and is
        // unmodified after Save.
        const bool modifiedAfter = modified && end != End::Save;
        EXPECT_EQ(ctx->modified, modifiedAfter);
        EXPECT_EQ(child->isWindowModified(), modifiedAfter);
        EXPECT_EQ(action_on, 0);
        EXPECT_EQ(dialogsRun, 0);
        if (end == End::Save) {
          const QByteArray saved = testsupport::readFile(folder + "/under.fig");
          // Object lines of polylines start with "2 ". The header lines "-2" and "1200 2" and the
          // indented point lines do not match, so a count of 1 means only the box underneath was
          // written.
          EXPECT_EQ(saved.count("\n2 "), 1) << saved.toStdString();
        }
      }
    }
  }
}

TEST_F(ShapeToolsTest, APictureBoxOpensTheDialogWhoseImageShowsAndIsSaved) {
  const QString png = folder + "/green.png";
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(GREEN);
  ASSERT_TRUE(image.save(png, "PNG"));
  ScriptedFileDialogs files;
  files.answers.push_back(png);

  choose(cmd::PicObj);
  // From the lower right to the upper left.
  press(500, 400);
  moveTo(420, 330);
  moveTo(300, 250);
  // A dotted band: the top edge alternates ink and gaps of three pixels.
  const QList<int> runs = inkRuns(childframetest::paintedCanvas(child), 250, 305, 495);
  // The row has 191 pixels from 305 to 495, and a period of six gives about 32 runs. The range
  // starts five pixels inside the corners to keep the side edges out.
  EXPECT_GE(runs.size(), 25);
  for (int length : runs)
    EXPECT_LE(length, 3);

  FigLine *seen = nullptr;
  int objectsSeen = 0;
  QString nameShown;
  // Capturing locals by reference works because the dialog opens and closes within the press
  // below, before this function goes on.
  whenPictureDialogOpens([&](PictureDlg *dialog) {
    objectsSeen = ctx->drawing.objects.size();
    if (objectsSeen > 0)
      seen = static_cast<FigLine *>(ctx->drawing.objects.last());
    nameShown = dialog->findChild<QLineEdit *>("picFilename")->text();
    dialog->findChild<QPushButton *>("btBrowse")->click();
  });
  press(300, 250);

  ASSERT_EQ(dialogsRun, 1);
  EXPECT_EQ(objectsSeen, 1) << "the box is in the drawing while the dialog runs";
  EXPECT_EQ(nameShown, "<empty>");
  ASSERT_EQ(ctx->drawing.objects.size(), 1) << "Close keeps the box";
  auto *box = static_cast<FigLine *>(ctx->drawing.objects.first());
  EXPECT_EQ(seen, box);
  const QList<QPoint> drawn{{500, 400}, {500, 250}, {300, 250}, {300, 400}, {500, 400}};
  EXPECT_EQ(pointsOf(box), drawn);
  ASSERT_NE(box->pic, nullptr);
  EXPECT_EQ(box->pic->fileName, png);
  EXPECT_EQ(box->pic->imageWidth, 40);
  EXPECT_GT(pixelsOf(childframetest::paintedCanvas(child), GREEN, QRect(300, 250, 201, 151)), 20000)
      << "the image fills the box";
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 1) << "the box with its file is one step";

  const QString fig = folder + "/picture.fig";
  ASSERT_TRUE(child->saveFile(fig));
  EXPECT_TRUE(testsupport::readFile(fig).contains("\t0 " + png.toUtf8() + "\n"));
  CFigContext reread(nullptr);
  ASSERT_TRUE(load_file(&reread, fig));
  ASSERT_EQ(reread.drawing.objects.size(), 1);
  auto *back = static_cast<FigLine *>(reread.drawing.objects.first());
  EXPECT_EQ(back->subType, T_PICTURE);
  EXPECT_EQ(pointsOf(back), drawn);
  ASSERT_NE(back->pic, nullptr);
  EXPECT_EQ(back->pic->fileName, png);

  // Drawn from the lower right: resizing grows it to the left and upwards.
  const int steps = ctx->undoQueue.undoList.size();
  // The lower right corner (500, 400) stays fixed, so a size of 300 by 250 puts the upper left one
  // at (200, 150).
  ASSERT_TRUE(resizePic(ctx, box, 300, 250));
  child->redisplayCanvas();
  child->finishPaint();
  EXPECT_EQ(ctx->undoQueue.undoList.size(), steps + 1);
  EXPECT_EQ(pointsOf(box),
            (QList<QPoint>{{500, 400}, {500, 150}, {200, 150}, {200, 400}, {500, 400}}));
  // These 100 by 100 pixels lie wholly outside the old box, so only the enlarged image can colour
  // them.
  EXPECT_GT(pixelsOf(childframetest::paintedCanvas(child), GREEN, QRect(200, 150, 100, 100)), 9000)
      << "the image follows the box";
  child->undo();
  EXPECT_EQ(pointsOf(box), drawn);

  // The first undo took back the resize; this one removes the box together with its picture.
  child->undo();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(pixelsOf(childframetest::paintedCanvas(child), GREEN, QRect(200, 150, 301, 251)), 0);
  child->redo();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(box->pic->fileName, png);
  EXPECT_GT(pixelsOf(childframetest::paintedCanvas(child), GREEN, QRect(300, 250, 201, 151)),
            20000);
}

TEST_F(ShapeToolsTest, ShapesDrawnIntoAnIso88591FigureKeepItsTexts) {
  // The literal is split after \xDF because the following "e" is a hex digit and would be read as
  // part of the escape.
  const QByteArray text = "Gr\xFC\xDF"
                          "e aus M\xFCnchen\\001\n";
  const QString path = folder + "/latin1.fig";
  ASSERT_TRUE(testsupport::writeFile(path, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\n"
                                           "Single\n-2\n1200 2\n"
                                           "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 " +
                                               text));
  ASSERT_TRUE(child->loadFile(path));
  // The context and its scale are taken anew after the load, since the clicks below count on one
  // pixel per unit in the loaded figure.
  ctx = child->figContext;
  ctx->zoom = 15.0f;
  ctx->shiftX = ctx->shiftY = 0;
  cur_numsides = 4;
  choose(cmd::RegPoly);
  press(300, 400);
  moveTo(400, 400);
  press(400, 400);
  choose(cmd::Box);
  press(100, 200);
  moveTo(400, 50);
  press(400, 50);
  ASSERT_EQ(ctx->drawing.objects.size(), 3);

  ASSERT_TRUE(child->save());
  const QByteArray saved = testsupport::readFile(path);
  // Compares raw bytes, so a file written as UTF-8, with two bytes for each umlaut, would fail
  // here.
  EXPECT_TRUE(saved.contains(" " + text)) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\t 400 400 300 300 200 400 300 500 400 400\n"));
  EXPECT_TRUE(saved.contains("\t 100 200 400 200 400 50 100 50 100 200\n"));
  CFigContext reread(nullptr);
  ASSERT_TRUE(load_file(&reread, path));
  ASSERT_EQ(reread.drawing.objects.size(), 3);
  EXPECT_EQ(static_cast<FigText *>(reread.drawing.objects.first())->text,
            QStringLiteral("Grüße aus München"));
}

} // namespace TRAZEL_UNITY_ID
