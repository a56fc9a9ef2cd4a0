// The handler slots, the command tests the document window consults and the
// constraint flags.
#include "model/editorState.h"
#include "modes/mode.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

// The bodies are empty because the tests compare addresses only. Each stub is a separate function,
// so a handler stored in the wrong slot shows as a different pointer.
void qualifier(CFigContext *, int, int) {}
void keyboard(unsigned long) {}
void move(CFigContext *, int, int) {}
void left(CFigContext *, int, int) {}
void right(CFigContext *, int, int) {}
void release(CFigContext *, int, int) {}
void listMove(CFigContext *, QList<FigObject *> *, int, int) {}

// The slots and the editor state are globals shared by all tests, so the fixture resets them on
// both sides of each test and no test depends on the order of running.
class ModeMachineryTest : public ::testing::Test {
protected:
  void SetUp() override {
    clearCanvasHandlers();
    resetEditorState();
  }
  void TearDown() override {
    clearCanvasHandlers();
    resetEditorState();
  }
};

TEST_F(ModeMachineryTest, SetFunctionsFillsFiveSlotsInOrderAndLeavesTheOthers) {
  // These three slots are not parameters of set_functions; filling them first shows whether the
  // call leaves them alone.
  canvas_leftbutUp_proc = release;
  canvas_locmove_proc2 = listMove;
  canvas_middlebut_save = right;
  set_functions(qualifier, keyboard, move, left, right);
  EXPECT_EQ(canvas_qualifier_proc, qualifier);
  EXPECT_EQ(canvas_kbd_proc, keyboard);
  EXPECT_EQ(canvas_locmove_proc, move);
  EXPECT_EQ(canvas_leftbut_proc, left);
  EXPECT_EQ(canvas_middlebut_proc, right);
  EXPECT_EQ(canvas_leftbutUp_proc, release);
  EXPECT_EQ(canvas_locmove_proc2, listMove);
  EXPECT_EQ(canvas_middlebut_save, right);

  // A null argument is stored, not skipped, so a mode that passes null drops the previous handler
  // of that slot.
  set_functions(nullptr, nullptr, nullptr, left, nullptr);
  EXPECT_EQ(canvas_qualifier_proc, nullptr);
  EXPECT_EQ(canvas_kbd_proc, nullptr);
  EXPECT_EQ(canvas_locmove_proc, nullptr);
  EXPECT_EQ(canvas_leftbut_proc, left);
  EXPECT_EQ(canvas_middlebut_proc, nullptr);
  EXPECT_EQ(canvas_leftbutUp_proc, release);

  // Unlike set_functions, this also empties the slots that were filled by hand.
  clearCanvasHandlers();
  EXPECT_EQ(canvas_leftbut_proc, nullptr);
  EXPECT_EQ(canvas_leftbutUp_proc, nullptr);
  EXPECT_EQ(canvas_locmove_proc2, nullptr);
  EXPECT_EQ(canvas_middlebut_save, nullptr);
}

// Abandoning a gesture prefers the gesture-cancel slot to the right-press
// slot (which finishes objects in the tracing modes), does nothing without a
// gesture, and always ends the gesture flag.
TEST_F(ModeMachineryTest, AbandonGestureTakesTheCancelSlotFirst) {
  // CanvasProc takes lambdas without captures, which can still reach a static local. A static
  // keeps its contents if the test is repeated in one process, hence the clear.
  static std::vector<int> calls;
  calls.clear();
  // The sign tells which handler ran: with x = 5, finish records 5 and cancel records -5.
  const CanvasProc finish = [](CFigContext *, int x, int) { calls.push_back(x); };
  const CanvasProc cancel = [](CFigContext *, int x, int) { calls.push_back(-x); };
  const struct {
    CanvasProc cancelSlot;
    CanvasProc rightSlot;
    bool gesture;
    std::vector<int> expected;
  } cases[] = {
      {cancel, finish, true, {-5}},
      {nullptr, finish, true, {5}},
      {nullptr, nullptr, true, {}},
      {cancel, finish, false, {}},
  };
  for (const auto &c : cases) {
    calls.clear();
    canvas_cancel_proc = c.cancelSlot;
    canvas_middlebut_proc = c.rightSlot;
    action_on = c.gesture ? 1 : 0;
    abandonGesture(nullptr, 5, 7);
    EXPECT_EQ(calls, c.expected);
    EXPECT_FALSE(gestureInProgress());
  }
  // A mode that installs its handlers anew has no gesture to cancel.
  canvas_cancel_proc = cancel;
  // The non-null left handler shows that the cancel slot is emptied even when a real mode is
  // installed.
  set_functions(nullptr, nullptr, nullptr, left, nullptr);
  EXPECT_EQ(canvas_cancel_proc, nullptr);
  canvas_cancel_proc = cancel;
  clearCanvasHandlers();
  EXPECT_EQ(canvas_cancel_proc, nullptr);
}

TEST_F(ModeMachineryTest, ActionStateOnAndOff) {
  set_action_on();
  // The elastic handler is set after the action starts, so its being null below is the work of
  // reset_action_on.
  elastic_proc = [](CFigContext *, int, int, int, int) {};
  EXPECT_TRUE(gestureInProgress());
  reset_action_on();
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(elastic_proc, nullptr);
}

// Every command test over every command number, no command (-1) included.
TEST_F(ModeMachineryTest, CommandTests) {
  // The expected numbers are written out by hand, so changing a command's number or group means
  // editing these sets too.
  const std::set<int> drawing = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16};
  const std::set<int> cross = {32, 34, 36, 37, 38, 39, 44, 47, 56, 57, 58, 59, 67, 68};
  for (int command = -1; command <= 123; ++command) {
    SCOPED_TRACE(command);
    // Some of the tests below take no command number, so the global has to follow the loop.
    cur_command = command;
    const bool draws = drawing.count(command) != 0;
    EXPECT_EQ(isDrawingFunction(command), draws);
    EXPECT_EQ(isObjectDrawingCommand(), draws);
    EXPECT_EQ(isSnapObjectsCommand(), command == 34 || command == 68);
    // Command 67 is the exception: it is no drawing command, yet it gets no antialiasing. It is
    // also the one number refused by isSnapCursorCommand(true).
    EXPECT_EQ(useAntialiasing(command), !draws && command != 67);
    EXPECT_EQ(useCrossCursor(command), cross.count(command) != 0);
    EXPECT_EQ(isSmartLinkCreateAction(command), command == 37);
    EXPECT_EQ(isSnapCursorCommand(true), command != 67);
    EXPECT_EQ(isSnapCursorCommand(false), cross.count(command) == 0);
  }
}

TEST_F(ModeMachineryTest, ResetConstraintsClearsAllFour) {
  EXPECT_EQ(manhattan_mode + mountain_mode + latexline_mode + latexarrow_mode, 0)
      << "no constraint at start";
  // All four start at 0, so they are raised first; otherwise a reset that missed one would still
  // pass.
  manhattan_mode = mountain_mode = latexline_mode = latexarrow_mode = 1;
  resetConstraints();
  EXPECT_EQ(manhattan_mode, 0);
  EXPECT_EQ(mountain_mode, 0);
  EXPECT_EQ(latexline_mode, 0);
  EXPECT_EQ(latexarrow_mode, 0);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
