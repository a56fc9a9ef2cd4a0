// Circles, ellipses and arcs drawn in the real main window: tools chosen on
// the palette, presses and moves sent to the canvas, the document saved with
// the real save and read back with the program's reader, each shape one step
// of undo and redo; a right press or a tool change during a gesture leaves no
// trace.

#include "Builders.h"
#include "DocumentWindowFixture.h"
#include "FigLines.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/settings.h"
#include "model/w_layers.h"

#include <QAbstractButton>
#include <QStringList>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

using childframetest::click;
using childframetest::mouse;
using childframetest::moveTo;

struct Step {
  enum Kind { Press, Move } kind;
  QPoint at;
};

QStringList objectLines(const QByteArray &bytes) {
  return testsupport::figObjectLines(QString::fromLatin1(bytes));
}

// Empty when the images are equal, else how many pixels differ and where.
std::string difference(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return "sizes differ";
  int count = 0;
  QRect where;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        where |= QRect(x, y, 1, 1);
      }
  if (count == 0)
    return std::string();
  return QStringLiteral("%1 pixels differ in (%2, %3)-(%4, %5)")
      .arg(count)
      .arg(where.left())
      .arg(where.top())
      .arg(where.right())
      .arg(where.bottom())
      .toStdString();
}

QByteArray written(CFigContext *ctx, const QString &name) {
  const QString path = testsupport::tempPath(name);
  if (!write_file(ctx, path))
    return QByteArray();
  return testsupport::readFile(path);
}

class RoundDrawingTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    // One pixel of the canvas is one FIG unit.
    ctx->zoom = 15.0f;
    child->redisplayCanvas();
  }

  void choose(int command) {
    QAbstractButton *button = window->toolPalette->buttonFor(command);
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(cur_command, command);
  }

  void play(const std::vector<Step> &steps) {
    for (const Step &s : steps) {
      if (s.kind == Step::Press)
        childframetest::click(child, s.at);
      else
        moveTo(s.at);
    }
  }

  QImage backBuffer() const { return childframetest::paintedCanvas(child).copy(); }
};

Step press(int x, int y) {
  return {Step::Press, {x, y}};
}
Step move(int x, int y) {
  return {Step::Move, {x, y}};
}

// Drawn one after the other into the same document, all on the page: the arc
// through (0, 0), (100, -100), (200, 0) is moved by (50, 150), the ellipse
// from (0, 0) to (101, 51) by (40, 40).
const struct {
  int command;
  std::vector<Step> steps;
  const char *line;
} SHAPES[] = {
    {cmd::CirclyByRadius,
     {press(100, 100), move(110, 110), press(103, 104)},
     "1 3 0 1 0 7 50 0 -1 4.000 1 0.0000 100 100 5 5 100 100 103 104"},
    {cmd::CircleByDiameter,
     {press(120, 130), move(150, 150), move(221, 181), press(221, 181)},
     "1 4 0 1 0 7 50 0 -1 4.000 1 0.0000 170 155 57 57 120 130 221 181"},
    {cmd::EllipseByRadius,
     {press(200, 100), move(300, 50), press(300, 50)},
     "1 1 0 1 0 7 50 0 -1 4.000 1 0.0000 200 100 101 51 200 100 300 50"},
    {cmd::EllipseByDiameter,
     {press(40, 40), move(141, 91), press(141, 91)},
     "1 2 0 1 0 7 50 0 -1 4.000 1 0.0000 90 65 50 25 40 40 141 91"},
    {cmd::CircularArc,
     {press(50, 150), move(150, 50), press(150, 50), move(250, 150), press(250, 150)},
     "5 1 0 1 0 7 50 0 -1 4.000 0 0 0 0 150.000 150.000 50 150 150 50 250 150"},
};

} // namespace

TEST_F(RoundDrawingTest, EachShapeIsOneStepThatTheSavedFileKeeps) {
  // The circle is never turned, and its attributes become the current ones:
  // the ellipses drawn after it are not turned either.
  cur_ellipseangle = 0.5236f;
  QStringList expected;
  for (const auto &shape : SHAPES) {
    SCOPED_TRACE(shape.command);
    choose(shape.command);
    play(shape.steps);
    EXPECT_EQ(cur_ellipseangle, 0.0f);
    expected << QString::fromLatin1(shape.line);
    ASSERT_EQ(ctx->drawing.objects.size(), expected.size());
    EXPECT_EQ(ctx->undoQueue.undoList.size(), expected.size());
    EXPECT_TRUE(ctx->drawing.objects.last()->tagged);
    EXPECT_EQ(ctx->curObject, ctx->drawing.objects.last());
    EXPECT_FALSE(gestureInProgress());
    EXPECT_EQ(cur_command, shape.command) << "the tool stays";
  }
  EXPECT_TRUE(child->isWindowModified());

  // Nothing of the gestures is left on the canvas.
  const QImage drawn = backBuffer();
  child->redisplayCanvas();
  child->finishPaint();
  EXPECT_EQ(difference(backBuffer(), drawn), "");

  ScriptedFileDialogs dialogs;
  const QString file = testsupport::tempPath(QStringLiteral("round-shapes.fig"));
  dialogs.answers.push_back(file);
  ASSERT_TRUE(child->save());
  EXPECT_FALSE(child->isWindowModified());
  EXPECT_EQ(objectLines(testsupport::readFile(file)), expected);

  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, file));
  EXPECT_EQ(objectLines(written(&reread, QStringLiteral("round-reread.fig"))), expected);

  for (int i = expected.size() - 1; i >= 0; --i) {
    window->undo();
    expected.removeLast();
    EXPECT_EQ(objectLines(written(ctx, QStringLiteral("round-undone.fig"))), expected);
  }
  for (const auto &shape : SHAPES) {
    window->redo();
    expected << QString::fromLatin1(shape.line);
  }
  EXPECT_EQ(objectLines(written(ctx, QStringLiteral("round-redone.fig"))), expected);
}

namespace {

// How a gesture is left half done.
enum class Leave { RightPress, ToolChange };

const struct {
  const char *name;
  int command;
  std::vector<Step> steps;
} GESTURES[] = {
    {"circle by radius, first press", cmd::CirclyByRadius, {press(120, 120)}},
    {"circle by radius", cmd::CirclyByRadius, {press(120, 120), move(170, 150), move(190, 130)}},
    {"circle by diameter",
     cmd::CircleByDiameter,
     {press(120, 120), move(170, 150), move(230, 170)}},
    {"ellipse by radii", cmd::EllipseByRadius, {press(120, 120), move(170, 150), move(190, 130)}},
    {"ellipse by diameters",
     cmd::EllipseByDiameter,
     {press(120, 120), move(170, 150), move(230, 170)}},
    {"arc, rubber line", cmd::CircularArc, {press(120, 120), move(170, 60)}},
    {"arc, one chord",
     cmd::CircularArc,
     {press(120, 120), move(170, 60), press(170, 60), move(230, 140)}},
};

} // namespace

TEST_F(RoundDrawingTest, ARightPressOrAToolChangeDuringAGestureLeavesNoTrace) {
  // A filled coloured box under the gestures: the erased feedback has to
  // give its colours back.
  FigLine *under = testsupport::makeBox(ctx->getNextId(), 100, 100, 240, 180);
  under->penColor = 4;
  under->fillColor = 2;
  under->areaFill = 20;
  under->thickness = 2;
  list_add(ctx, ctx->getWorkingRoot(), under);
  ctx->modified = false;
  child->setWindowModified(false);
  child->redisplayCanvas();

  for (Leave leave : {Leave::RightPress, Leave::ToolChange}) {
    for (const auto &g : GESTURES) {
      SCOPED_TRACE(g.name);
      SCOPED_TRACE(leave == Leave::RightPress ? "right press" : "tool change");
      choose(g.command);
      const QImage before = backBuffer();
      play(g.steps);
      ASSERT_TRUE(gestureInProgress());
      EXPECT_NE(difference(backBuffer(), before), "") << "the gesture shows";
      if (leave == Leave::RightPress) {
        mouse(QEvent::MouseButtonPress, QPoint(300, 200), Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, QPoint(300, 200), Qt::RightButton, Qt::NoButton);
      } else {
        // Another tool that paints nothing when it is chosen.
        choose(g.command == cmd::CircularArc ? cmd::CirclyByRadius : cmd::CircularArc);
      }
      EXPECT_FALSE(gestureInProgress());
      EXPECT_EQ(ctx->drawing.objects.size(), 1);
      EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
      EXPECT_FALSE(ctx->modified);
      EXPECT_FALSE(child->isWindowModified());
      EXPECT_EQ(difference(backBuffer(), before), "") << "band, centre cross and chords are gone";
    }
  }
}

} // namespace TRAZEL_UNITY_ID
