// The rotate and flip tools through a real document window: presses and
// Shift to the canvas, the real save read back with the program's reader,
// and the window's undo and redo.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "ScriptedDialogs.h"
#include "fig/f_read.h"
#include "model/editorState.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/modeEntries.h"

#include <QKeyEvent>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

class RotFlipModesTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    frame->newFile();
    frame->resize(1000, 900);
    QApplication::processEvents();
    // At 80 ppi and zoom 15 a pixel is one FIG unit; presses land where sent.
    ctx->zoom = 15.0f;
    gridPreferences.snapFlags = 0;
  }

  void choose(int command) {
    cur_command = command;
    ModeEntry entry = modeEntryFor(command);
    ASSERT_NE(entry, nullptr);
    entry(ctx);
  }

  void click(int px, int py, Qt::MouseButton button = Qt::LeftButton) {
    press(px, py, button);
    release(px, py, button);
  }
  void shiftClick(int px, int py) {
    // As the platform sends them: a modifier key's event carries the state
    // before it.
    key(QEvent::KeyPress, Qt::NoModifier);
    mouse(QEvent::MouseButtonPress, px, py, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, px, py, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::ShiftModifier);
  }

  void key(QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, Qt::Key_Shift, modifiers);
    QApplication::sendEvent(frame.get(), &event);
  }

  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(ctx, ctx->getWorkingRoot(), object);
    return object;
  }

  int steps() const { return int(ctx->undoQueue.undoList.size()); }

  std::unique_ptr<CFigContext> saveAndReadBack() {
    const QString path = testsupport::tempPath(QStringLiteral("turned.fig"));
    ScriptedFileDialogs files;
    files.answers.push_back(path);
    EXPECT_TRUE(frame->save());
    EXPECT_FALSE(frame->isWindowModified());
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), path));
    return copy;
  }

  static QList<QPoint> pointsAt(CFigContext *c, int index) {
    return testsupport::pointsOf(static_cast<FigLine *>(c->drawing.objects.at(index)));
  }
};

TEST_F(RotFlipModesTest, TurnsCopiesAndMirrorsAreSavedAndUndoneStepByStep) {
  FigLine *line = add(testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{100, 0}, {300, 0}}));
  FigLine *rounded = add(testsupport::makeBox(ctx->getNextId(), 500, 100, 700, 300));
  rounded->subType = T_ARCBOX;
  rounded->radius = 5;
  FigLine *flipped = add(
      testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{100, 300}, {100, 500}, {300, 500}}));
  frame->redisplayCanvas();

  // Clockwise by 30 about a centre set by Shift with the left button.
  choose(cmd::Rotate270);
  cur_rotnangle = 30;
  shiftClick(0, 0);
  ASSERT_TRUE(setcenter);
  EXPECT_EQ(QPoint(setcenter_x, setcenter_y), QPoint(0, 0));
  EXPECT_EQ(steps(), 0);
  click(200, 0);
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{87, 50}, {260, 150}}));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(frame->isWindowModified());

  // Refused: no step, no mark.
  cur_rotnangle = 45;
  message_line.clear();
  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    EXPECT_EQ(pointsAt(copy.get(), 0), (QList<QPoint>{{87, 50}, {260, 150}}));
  }
  click(500, 200);
  EXPECT_EQ(message_line,
            QStringLiteral("This object can't be rotated by angles other than 90 degrees!"));
  EXPECT_EQ(steps(), 1);
  EXPECT_FALSE(frame->isWindowModified());

  // A second Shift click takes the centre away; three copies by 90 about the
  // point hit.
  shiftClick(900, 800);
  EXPECT_FALSE(setcenter);
  cur_rotnangle = 90;
  cur_numcopies = 3;
  click(700, 200, Qt::RightButton);
  EXPECT_EQ(steps(), 4);
  ASSERT_EQ(ctx->drawing.objects.size(), 6);
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(ctx->drawing.objects.at(3))).first(),
            QPoint(800, 0))
      << "(500, 100) a quarter turn clockwise about (700, 200)";

  // Up/down about the point hit at y 500.
  choose(cmd::FlipXaxis);
  click(200, 500);
  EXPECT_EQ(testsupport::pointsOf(flipped), (QList<QPoint>{{100, 700}, {100, 500}, {300, 500}}));
  EXPECT_EQ(steps(), 5);

  std::unique_ptr<CFigContext> copy = saveAndReadBack();
  ASSERT_EQ(copy->drawing.objects.size(), 6);
  EXPECT_EQ(pointsAt(copy.get(), 2), (QList<QPoint>{{100, 700}, {100, 500}, {300, 500}}));
  EXPECT_EQ(copy->drawing.objects.at(1)->subType, T_ARCBOX);

  frame->undo();
  EXPECT_EQ(testsupport::pointsOf(flipped), (QList<QPoint>{{100, 300}, {100, 500}, {300, 500}}));
  for (int i = 0; i < 3; ++i)
    frame->undo();
  EXPECT_EQ(ctx->drawing.objects.size(), 3);
  frame->undo();
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{100, 0}, {300, 0}}));
  frame->redo();
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{87, 50}, {260, 150}}));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
