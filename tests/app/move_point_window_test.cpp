// Moving a point through a real document window: mouse events to the
// canvas, the real save read back with the program's reader, the window's
// undo and redo; a right press or a tool change during the drag leaves the
// saved file as it was.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "ScriptedDialogs.h"
#include "fig/f_read.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/e_movept.h"
#include "modes/modeEntries.h"

#include <QFile>
#include <QKeyEvent>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Sends mouse events to the canvas of a document window and checks the result in three places: the
// live points, the undo list and the saved file. SetUp fixes the view scale, turns snapping off
// and enters the select tool, so the coordinates in the tests can be read as FIG units. Objects go
// straight into the working root, and drag() leaves the left button down, so each test decides how
// the gesture ends: by a release or by a cancel.
class MovePointWindowTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    frame->newFile();
    frame->resize(1000, 900);
    QApplication::processEvents();
    // At 80 ppi and zoom 15 a pixel is one FIG unit; presses land where sent.
    ctx->zoom = 15.0f;
    gridPreferences.snapFlags = 0;
    // The select tool, whose press grabs points.
    cur_command = cmd::SelectObjects;
    ModeEntry entry = modeEntryFor(cmd::SelectObjects);
    ASSERT_NE(entry, nullptr);
    entry(ctx);
  }

  // Adds no undo step, so the tests can count from zero. The returned pointer stays typed, which
  // lets a test look at the same live object again after undo and redo.
  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(ctx, ctx->getWorkingRoot(), object);
    return object;
  }
  int steps() const { return int(ctx->undoQueue.undoList.size()); }

  // Sends two moves with the button held, the first to the midpoint: (200, 200) to (399, 420)
  // passes through (300, 310). The button is not released here; the caller has to do it.
  void drag(QPoint from, QPoint to) {
    move(from.x(), from.y());
    press(from.x(), from.y());
    const QPoint mid = (from + to) / 2;
    move(mid.x(), mid.y(), Qt::LeftButton);
    move(to.x(), to.y(), Qt::LeftButton);
  }

  // EXPECT is used because gtest's ASSERT macros need a function that returns void.
  QByteArray saveBytes(const QString &name) {
    const QString path = testsupport::tempPath(name);
    EXPECT_TRUE(frame->saveFile(path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  std::unique_ptr<CFigContext> saveAndReadBack() {
    const QString path = testsupport::tempPath(QStringLiteral("moved.fig"));
    EXPECT_TRUE(frame->saveFile(path));
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), path));
    return copy;
  }
};

TEST_F(MovePointWindowTest, AnEndDroppedBesideABoxIsSavedLinkedAndUndoneAndRedone) {
  FigLine *box = add(testsupport::makeBox(ctx->getNextId(), 400, 300, 700, 500));
  FigLine *line =
      add(testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{100, 100}, {200, 200}}));
  frame->redisplayCanvas();

  // One pixel left of the box's left side.
  drag({200, 200}, {399, 420});
  EXPECT_EQ(steps(), 0) << "the frames record nothing";
  release(399, 420);
  ASSERT_EQ(steps(), 1);
  EXPECT_TRUE(frame->isWindowModified());
  // The drop at x 399 lands on the box's side at x 400; y stays 420, which lies between the
  // corners at 300 and 500.
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{100, 100}, {400, 420}}));

  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    ASSERT_EQ(copy->drawing.objects.size(), 2);
    // The line was added after the box, so it is expected at index 1; the cast itself checks
    // nothing.
    auto *saved = static_cast<FigLine *>(copy->drawing.objects.at(1));
    EXPECT_EQ(testsupport::pointsOf(saved), (QList<QPoint>{{100, 100}, {400, 420}}));
    FigPoint *end = saved->points->next;
    ASSERT_NE(end->link, nullptr) << "the link is saved";
    // Both ids come from the copy, so the check does not rely on the reader keeping the ids of the
    // live objects.
    EXPECT_EQ(end->link->targetObjId, copy->drawing.objects.at(0)->id);
  }

  frame->undo();
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{100, 100}, {200, 200}}));
  // Undo has to remove the link as well as the coordinates.
  EXPECT_EQ(line->points->next->link, nullptr);
  frame->redo();
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{100, 100}, {400, 420}}));
  ASSERT_NE(line->points->next->link, nullptr);
  EXPECT_EQ(line->points->next->link->targetObjId, box->id);
}

TEST_F(MovePointWindowTest, RightPressOrToolChangeDuringTheDragLeavesTheFileAsItWas) {
  add(testsupport::makeBox(ctx->getNextId(), 400, 300, 700, 500));
  add(testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{100, 100}, {200, 200}, {100, 300}}));
  frame->redisplayCanvas();
  const QByteArray before = saveBytes(QStringLiteral("before.fig"));

  enum class How { RightPress, Escape, ToolChange };
  // The three rounds share one drawing and one reference file, so anything a cancelled drag left
  // behind would also show in the next round.
  for (How how : {How::RightPress, How::Escape, How::ToolChange}) {
    SCOPED_TRACE(how == How::RightPress ? "right press"
                 : how == How::Escape   ? "Escape"
                                        : "tool change");
    drag({200, 200}, {560, 420});
    ASSERT_TRUE(gestureInProgress());
    if (how == How::RightPress) {
      press(560, 420, Qt::RightButton);
      release(560, 420, Qt::RightButton);
    } else if (how == How::Escape) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers at once and does not take ownership, so the event can live on the stack
      // and its effect can be checked right after.
      QApplication::sendEvent(frame.get(), &escape);
    } else {
      frame->cancelGesture();
    }
    EXPECT_FALSE(gestureInProgress());
    // A release that comes after the cancel does nothing.
    release(560, 420);
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
    EXPECT_EQ(ctx->previewObject, nullptr);
    EXPECT_EQ(saveBytes(QStringLiteral("after.fig")), before);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
