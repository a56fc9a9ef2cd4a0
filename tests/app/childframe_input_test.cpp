// Canvas input: handler dispatch inside the paint bracket, snapping, panning,
// constrained moves and the keys that edit the selection.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "app/QRuler.h"
#include "edit/gridSnap.h"
#include "render/grid.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace TRAZEL_UNITY_ID {

namespace {

// What a recording mode saw of one handler call.
struct Call {
  const char *handler;
  int x, y;
  bool painterActive;
  bool paintsBackBuffer;
  bool antialiasing;
};

QList<Call> calls;
// The window whose back buffer (as it is at the call) the bracket must paint.
QTChildFrm *expectedFrame = nullptr;

void record(const char *handler, CFigContext *ctx, int x, int y) {
  QPainter *p = ctx->painter;
  const bool active = p && p->isActive();
  calls.append(Call{handler, x, y, active, active && p->device() == expectedFrame->backBuffer,
                    active && p->testRenderHint(QPainter::Antialiasing)});
}

void onPress(CFigContext *ctx, int x, int y) {
  record("press", ctx, x, y);
}
void onMove(CFigContext *ctx, int x, int y) {
  record("move", ctx, x, y);
}
void onMove2(CFigContext *ctx, QList<FigObject *> *, int x, int y) {
  record("move2", ctx, x, y);
}
void onRelease(CFigContext *ctx, int x, int y) {
  record("release", ctx, x, y);
}
void onCancel(CFigContext *ctx, int x, int y) {
  record("cancel", ctx, x, y);
}
void onQualifier(CFigContext *ctx, int x, int y) {
  record("qualifier", ctx, x, y);
}

// A handler that runs a bracket of its own, as a mode that redraws does.
QTChildFrm *nestedFrame = nullptr;
void onPressWithOwnBracket(CFigContext *ctx, int x, int y) {
  record("press", ctx, x, y);
  nestedFrame->redisplayCanvas();
}

class CanvasInputTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    calls.clear();
    expectedFrame = frame.get();
    nestedFrame = frame.get();
  }
  void installRecordingMode() {
    canvas_leftbut_proc = onPress;
    canvas_locmove_proc = onMove;
    canvas_locmove_proc2 = onMove2;
    canvas_leftbutUp_proc = onRelease;
    canvas_middlebut_proc = onCancel;
    canvas_qualifier_proc = onQualifier;
  }
  void key(QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, k, modifiers);
    QApplication::sendEvent(frame.get(), &event);
  }
};

} // namespace

TEST_F(CanvasInputTest, PressMoveReleaseReachTheModeInsideTheBracket) {
  installRecordingMode();
  cur_command = 6;
  otherPreferencesData.antialiasing = true;
  press(10, 20);
  move(12, 20);
  release(14, 22);
  ASSERT_EQ(calls.size(), 4);
  const char *order[] = {"press", "move", "move2", "release"};
  const int xs[] = {150, 180, 180, 210};
  const int ys[] = {300, 300, 300, 330};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(calls[i].handler, order[i]);
    EXPECT_EQ(calls[i].x, xs[i]) << order[i];
    EXPECT_EQ(calls[i].y, ys[i]) << order[i];
    EXPECT_TRUE(calls[i].painterActive) << order[i];
    EXPECT_TRUE(calls[i].paintsBackBuffer) << order[i];
  }
  // A press takes the preference; moves and releases in a drawing tool draw
  // without antialiasing.
  EXPECT_TRUE(calls[0].antialiasing);
  EXPECT_FALSE(calls[1].antialiasing);
  EXPECT_FALSE(calls[3].antialiasing);
  EXPECT_FALSE(frame->painter.isActive()) << "every bracket is closed";
}

TEST_F(CanvasInputTest, AHandlerThatClosedTheBracketIsNotClosedAgain) {
  canvas_leftbut_proc = onPressWithOwnBracket;
  press(5, 5);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].painterActive);
  EXPECT_FALSE(frame->painter.isActive());
}

TEST_F(CanvasInputTest, WithoutHandlersNothingIsCalledOrPainted) {
  int repaints = 0;
  struct Counter : QObject {
    int *count;
    explicit Counter(int *c) : count(c) {}
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::Paint)
        ++*count;
      return false;
    }
  } counter(&repaints);
  frame->viewport()->installEventFilter(&counter);
  press(10, 10);
  move(11, 10);
  EXPECT_EQ(repaints, 0);
  EXPECT_FALSE(frame->painter.isActive());
  frame->viewport()->removeEventFilter(&counter);
}

TEST_F(CanvasInputTest, AMoveWithoutChangeCallsNothing) {
  installRecordingMode();
  move(30, 30);
  calls.clear();
  move(30, 30);
  EXPECT_TRUE(calls.isEmpty());
  // With Ctrl held only x counts.
  mouse(QEvent::MouseMove, 30, 60, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CanvasInputTest, RightPressCancelsThenRightDragPans) {
  installRecordingMode();
  move(50, 50);
  calls.clear();
  ctx->shiftX = 100;
  ctx->shiftY = 100;
  press(50, 50, Qt::RightButton);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_STREQ(calls[0].handler, "cancel");
  EXPECT_EQ(calls[0].x, 2250); // the press position, (50 + 100) * 15
  EXPECT_TRUE(calls[0].painterActive);
  calls.clear();

  move(40, 30, Qt::RightButton);
  EXPECT_TRUE(calls.isEmpty()) << "panning calls no mode handler";
  EXPECT_EQ(ctx->shiftX, 110);
  EXPECT_EQ(ctx->shiftY, 120);
  move(200, 200, Qt::RightButton); // past the origin: offsets may go negative
  EXPECT_EQ(ctx->shiftX, -50);
  EXPECT_EQ(ctx->shiftY, -50);
  ASSERT_NE(frame->horizontalRuler, nullptr);
  EXPECT_DOUBLE_EQ(frame->horizontalRuler->origin(), 50.0);
  EXPECT_EQ(frame->horizontalScrollBar()->value(), 0) << "the bar shows its clamped value";
}

// A right press with no handler: nothing in the select tool; in a drawing
// tool the selection goes, and a gesture in progress is left running.
TEST_F(CanvasInputTest, CancelWithoutHandlerDeselectsInDrawingTools) {
  FigLine *line = testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{300, 300}, {1500, 300}});
  line->depth = 50;
  ctx->drawing.objects.append(line);
  line->tagged = true;
  ctx->curObject = line;
  cur_command = 67;
  frame->cancel();
  EXPECT_TRUE(line->tagged);
  EXPECT_EQ(ctx->curObject, line);
  cur_command = 7;
  set_action_on();
  frame->cancel();
  EXPECT_FALSE(line->tagged);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_TRUE(gestureInProgress());
  EXPECT_FALSE(frame->painter.isActive());
  reset_action_on();
}

TEST_F(CanvasInputTest, SnappingFollowsTheCommandAndTheGesture) {
  installRecordingMode();
  const bool ownGrids = gridDefinitions.isEmpty();
  if (ownGrids)
    createDefaultGridDefinitions();
  ctx->gridIndex = 3;
  ctx->gridOn = true;
  gridPreferences.snapFlags = SNAP_TO_GRID;
  // Select mode: neither press (no gesture yet) nor move nor release snap.
  cur_command = 67;
  press(7, 7);
  move(8, 7);
  release(9, 7);
  ASSERT_EQ(calls.size(), 4);
  EXPECT_EQ(calls[0].x, 105);
  EXPECT_EQ(calls[1].x, 120);
  EXPECT_EQ(calls[3].x, 135);

  // A drawing tool: the press snaps to the grid, and so do moves while the
  // gesture runs.
  calls.clear();
  cur_command = 6;
  int x = 105, y = 105;
  roundCoords(ctx, &x, &y);
  ASSERT_NE(x, 105) << "the grid must move this point";
  press(7, 7);
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls[0].x, x);
  action_on = 1;
  move(7, 8);
  EXPECT_EQ(calls[1].x, x);
  if (ownGrids)
    deleteGridDefinitions();
}

TEST_F(CanvasInputTest, ShiftPressAndReleaseReachTheQualifierHandler) {
  installRecordingMode();
  // As the platform sends them: a modifier key's event carries the state
  // before it, and Qt reports the state after it.
  key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_TRUE(shift_down);
  key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier); // still held: no second call
  key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FALSE(shift_down);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_STREQ(calls[0].handler, "qualifier");
  EXPECT_EQ(calls[0].x, 0);
  key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  EXPECT_TRUE(ctrl_down);
  key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_FALSE(ctrl_down);
}

TEST_F(CanvasInputTest, ArrowKeysAndDeleteEditTheSelectionOnlyWithoutAGesture) {
  QList<QPoint> moves;
  int cuts = 0;
  childframe::hooks().moveTaggedObjects = [&](CFigContext *, int dx, int dy) {
    moves.append(QPoint(dx, dy));
  };
  childframe::hooks().cutTaggedObjects = [&](CFigContext *) {
    ++cuts;
    return new QList<FigObject *>;
  };
  cur_command = 67;
  ctx->zoom = 1.0f;
  key(QEvent::KeyPress, Qt::Key_Left);
  key(QEvent::KeyPress, Qt::Key_Down);
  key(QEvent::KeyPress, Qt::Key_Delete);
  ASSERT_EQ(moves.size(), 2);
  EXPECT_EQ(moves[0], QPoint(-15, 0)); // one screen pixel
  EXPECT_EQ(moves[1], QPoint(0, 15));
  EXPECT_EQ(cuts, 1);

  // During a gesture the objects under it must stay as they are.
  action_on = 1;
  key(QEvent::KeyPress, Qt::Key_Right);
  key(QEvent::KeyPress, Qt::Key_Delete);
  EXPECT_EQ(moves.size(), 2);
  EXPECT_EQ(cuts, 1);

  // Flip (56) swallows the arrows and cuts nothing.
  action_on = 0;
  cur_command = 56;
  key(QEvent::KeyPress, Qt::Key_Up);
  key(QEvent::KeyPress, Qt::Key_Delete);
  EXPECT_EQ(moves.size(), 2);
  EXPECT_EQ(cuts, 1);
}

TEST_F(CanvasInputTest, EscapeDeselectsAndShowsThePageOutsideDrawingTools) {
  int deselects = 0, pages = 0;
  childframe::hooks().deselectAll = [&](QTChildFrm *) { ++deselects; };
  childframe::hooks().showAttributesBar = [&](CFigContext *, FigObject *object) {
    EXPECT_EQ(object, nullptr);
    ++pages;
  };
  cur_command = 6;
  key(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(deselects, 1);
  EXPECT_EQ(pages, 0);
  cur_command = 67;
  key(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(deselects, 2);
  EXPECT_EQ(pages, 1);
}

TEST_F(CanvasInputTest, CtrlWheelZooms) {
  int pageUpdates = 0;
  childframe::hooks().showPageSettings = [&](CFigContext *) { ++pageUpdates; };
  ctx->zoom = 1.0f;
  const QPointF pos(20, 20);
  QWheelEvent up(pos, frame->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(frame->viewport(), &up);
  EXPECT_FLOAT_EQ(ctx->zoom, 1.1f);
  // A horizontal wheel (vertical delta 0) zooms out.
  QWheelEvent sideways(pos, frame->viewport()->mapToGlobal(pos), QPoint(), QPoint(120, 0),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(frame->viewport(), &sideways);
  EXPECT_FLOAT_EQ(ctx->zoom, 1.0f);
  EXPECT_EQ(pageUpdates, 2);
}

TEST_F(CanvasInputTest, MovesFeedTheCoordinatesAndTheRulerMarks) {
  QPoint shown;
  childframe::hooks().showCoords = [&](CFigContext *, int x, int y) { shown = QPoint(x, y); };
  ctx->shiftX = 10;
  ctx->shiftY = 20;
  move(30, 40);
  EXPECT_EQ(shown, QPoint(600, 900));
  ASSERT_NE(frame->horizontalRuler, nullptr);
  EXPECT_EQ(frame->horizontalRuler->cursorPos().x(), 30);
  EXPECT_EQ(frame->verticalRuler->cursorPos().y(), 40);
}

// Only a gesture in progress is cancelled: without one the right-press slot
// may finish something (a dot in the polyline mode).
TEST_F(CanvasInputTest, ShowingAWindowCancelsTheGesture) {
  canvas_middlebut_proc = onCancel;
  QTChildFrm idle(nullptr);
  idle.setAttribute(Qt::WA_DeleteOnClose, false);
  idle.show();
  QApplication::processEvents();
  EXPECT_TRUE(calls.isEmpty()) << "no gesture, nothing to cancel";

  set_action_on();
  QTChildFrm other(nullptr);
  other.setAttribute(Qt::WA_DeleteOnClose, false);
  expectedFrame = &other; // showing may resize and so replace the buffer
  other.show();
  QApplication::processEvents();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_STREQ(calls[0].handler, "cancel");
  EXPECT_TRUE(calls[0].paintsBackBuffer);
  EXPECT_FALSE(gestureInProgress());
}

TEST_F(CanvasInputTest, LinkCursorOverALinkTargetWhileMovingAnEndPoint) {
  FigLine *source = testsupport::makeLine(1, 1, {{0, 0}, {300, 0}, {600, 0}});
  FigLine *target = testsupport::makeBox(2, 900, 900, 1800, 1800);
  ctx->drawing.objects.append(source);
  ctx->drawing.objects.append(target);
  FigObject *hover = target;
  childframe::hooks().objectSearch = [&](CFigContext *, int, int) { return hover; };
  ctx->curObject = source;
  moved_pos = source->getPoint(2);
  action_on = 1;
  cur_command = 37;
  move(60, 60);
  EXPECT_TRUE(ctx->linkCursorShown);
  EXPECT_EQ(frame->viewport()->cursor().shape(), Qt::CrossCursor);
  hover = nullptr;
  move(61, 60);
  EXPECT_FALSE(ctx->linkCursorShown);
  EXPECT_EQ(frame->viewport()->cursor().shape(), Qt::ArrowCursor);
  // A middle point links to nothing.
  hover = target;
  moved_pos = source->getPoint(1);
  move(62, 60);
  EXPECT_FALSE(ctx->linkCursorShown);
  moved_pos = nullptr;
}

} // namespace TRAZEL_UNITY_ID
