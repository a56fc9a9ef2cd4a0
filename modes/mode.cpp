/*
 * Keeps the state a canvas gesture shares with its mode in plain globals, with the functions that
 * change or test it. A mode fills the handler slots through set_functions; rightPress and
 * abandonGesture call through them, and action_on tells whether a gesture is running. A drag can
 * park its grip decision with deferGrips, which also opens the held box that dragSnapBox measures
 * on demand. The remaining functions classify command numbers or look up registered cancel
 * handlers.
 */
#include "modes/mode.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/settings.h"
#include "render/markers.h"

#include <QList>

CanvasProc canvas_leftbut_proc = nullptr;
CanvasProc canvas_leftbutUp_proc = nullptr;
CanvasProc canvas_locmove_proc = nullptr;
CanvasListProc canvas_locmove_proc2 = nullptr;
CanvasProc canvas_middlebut_proc = nullptr;
KeyboardProc canvas_kbd_proc = nullptr;
CanvasProc canvas_qualifier_proc = nullptr;
CanvasProc canvas_middlebut_save = nullptr;
CanvasProc canvas_cancel_proc = nullptr;

QList<FigObject *> *clipObjects = nullptr;
QList<FigObject *> oldElasticObjectList;
FigPoint arcPoints[3];

int horizGrip = 0, vertGrip = 0;
FigPoint *moved_pos = nullptr;
FigPoint *left_point = nullptr;
FigPoint *right_point = nullptr;
int movedpoint_num = 0;
ModeEntry return_proc = nullptr;

bool shift_down = false;
bool ctrl_down = false;

namespace {
// Null means that no decision is pending; the two coordinates below then carry no meaning.
CanvasProc pendingGrips = nullptr;
int pendingGripX = 0;
int pendingGripY = 0;

// The snapping box of a drag (see dragSnapBox) and what it was measured for.
struct HeldSnapBox {
  bool held = false;                        // a drag deferred its grips: the box may be kept
  bool known = false;                       // measured for what follows
  const CFigContext *ctx = nullptr;         // borrows; only compared, never used
  const QList<FigObject *> *root = nullptr; // borrows; only compared
  // The changeCount() value at the time of measuring; a different count later makes the box stale.
  unsigned stamp = 0;
  float zoom = 0.0f;
  bool withLineWidth = false;
  TaggedSnapBox box;
};
HeldSnapBox snapBox;

QList<CanvasProc> &cancelCreateObjFunctions() {
  // Built at the first call, so a handler can register even during static initialisation of
  // another source file.
  static QList<CanvasProc> handlers;
  return handlers;
}
} // namespace

// Each call also discards the box of the previous drag, so passing null both drops the decision
// and makes dragSnapBox answer null.
void deferGrips(CanvasProc decide, int x, int y) {
  pendingGrips = decide;
  pendingGripX = x;
  pendingGripY = y;
  snapBox = HeldSnapBox();
  snapBox.held = decide != nullptr;
}

void settleGrips(CFigContext *ctx) {
  CanvasProc decide = pendingGrips;
  // Cleared before the call, so that the decision runs once even if it leads back here, and one it
  // defers itself is not wiped afterwards.
  pendingGrips = nullptr;
  if (decide)
    decide(ctx, pendingGripX, pendingGripY);
}

const TaggedSnapBox *dragSnapBox(CFigContext *ctx) {
  if (!ctx || !snapBox.held)
    return nullptr;
  const bool withLineWidth = gridPreferences.snapToGridUsingLineWidth;
  // The box is reused only while every value it was measured for is unchanged. The zoom can be
  // compared exactly because it is checked against a stored copy, not a recomputed number.
  if (!snapBox.known || snapBox.ctx != ctx || snapBox.root != ctx->getWorkingRoot() ||
      snapBox.stamp != changeCount() || snapBox.zoom != ctx->zoom ||
      snapBox.withLineWidth != withLineWidth) {
    snapBox.box = measureTaggedSnapBox(ctx);
    snapBox.known = true;
    snapBox.ctx = ctx;
    snapBox.root = ctx->getWorkingRoot();
    snapBox.stamp = changeCount();
    snapBox.zoom = ctx->zoom;
    snapBox.withLineWidth = withLineWidth;
  }
  // Points into the one static box: the next measurement or deferGrips overwrites what the caller
  // sees.
  return &snapBox.box;
}

void set_action_on() {
  action_on = 1;
}

void reset_action_on() {
  action_on = 0;
  elastic_proc = nullptr;
}

bool gestureInProgress() {
  return action_on != 0;
}

void clearCanvasHandlers() {
  canvas_leftbut_proc = nullptr;
  canvas_leftbutUp_proc = nullptr;
  canvas_locmove_proc = nullptr;
  canvas_locmove_proc2 = nullptr;
  canvas_middlebut_proc = nullptr;
  canvas_kbd_proc = nullptr;
  canvas_qualifier_proc = nullptr;
  canvas_middlebut_save = nullptr;
  canvas_cancel_proc = nullptr;
}

void abandonGesture(CFigContext *ctx, int x, int y) {
  if (!gestureInProgress())
    return;
  if (CanvasProc cancel = canvas_cancel_proc ? canvas_cancel_proc : canvas_middlebut_proc)
    cancel(ctx, x, y);
  // Needed when both slots are null or the handler left the flag on; a handler that already reset
  // it is not followed by a second reset.
  if (gestureInProgress())
    reset_action_on();
}

RightPress rightPress(CFigContext *ctx, int x, int y) {
  if (canvas_middlebut_proc) {
    canvas_middlebut_proc(ctx, x, y);
    return RightPress::Handled;
  }
  if (!isDrawingFunction(cur_command))
    return RightPress::Ignored;
  // Only the selection goes: a trace waiting for more points keeps them.
  set_tags(ctx->getWorkingRoot(), false);
  // Has to follow the clearing of the tags: it goes by them, so objects still tagged would keep
  // their markers.
  unmarkAllUntaggedObjects(ctx);
  ctx->curObject = nullptr;
  return RightPress::Deselected;
}

void set_functions(CanvasProc qualifier, KeyboardProc kbd, CanvasProc locmove, CanvasProc leftbut,
                   CanvasProc middlebut) {
  canvas_qualifier_proc = qualifier;
  canvas_kbd_proc = kbd;
  canvas_locmove_proc = locmove;
  canvas_leftbut_proc = leftbut;
  canvas_middlebut_proc = middlebut;
  // A gesture with its own cancel handler must therefore fill this slot after calling
  // set_functions, not before.
  canvas_cancel_proc = nullptr;
}

bool isDrawingFunction(int command) {
  // Relies on the numeric order of the commands: 13 passes the range test, 14 fails all three
  // tests, 15 and 16 pass by name. Renumbering commands can change the answer.
  return (command >= cmd::CirclyByRadius && command <= cmd::ClosedInterpSpline) ||
         command == cmd::RegPoly || command == cmd::PicObj;
}

bool isObjectDrawingCommand() {
  return isDrawingFunction(cur_command);
}

bool isSnapObjectsCommand() {
  return cur_command == cmd::Copy || cur_command == cmd::DragSelected;
}

bool useAntialiasing(int command) {
  return command != cmd::SelectObjects && !isDrawingFunction(command);
}

bool useCrossCursor(int command) {
  // A command that picks objects needs a case here; otherwise isSnapCursorCommand shows the snap
  // cross for it even without its flag.
  switch (command) {
  case cmd::Scale:
  case cmd::Copy:
  case cmd::Delete:
  case cmd::MovePoint:
  case cmd::DeletePoint:
  case cmd::AddPoint:
  case cmd::Arrow:
  case cmd::Update:
  case cmd::FlipXaxis:
  case cmd::FlipYaxis:
  case cmd::Rotate90:
  case cmd::Rotate270:
  case cmd::SelectObjects:
  case cmd::DragSelected:
    return true;
  default:
    return false;
  }
}

bool isSnapCursorCommand(bool flag) {
  if (cur_command == cmd::SelectObjects)
    return false;
  if (flag)
    return true;
  return !useCrossCursor(cur_command);
}

bool isSmartLinkCreateAction(int command) {
  return command == cmd::MovePoint;
}

void registerCancelCreateObjFunction(CanvasProc handler) {
  // The contains test keeps one entry per handler, so registering again changes nothing.
  if (handler && !cancelCreateObjFunctions().contains(handler))
    cancelCreateObjFunctions().append(handler);
}

bool isCancelCreateObjFunction(CanvasProc handler) {
  return handler && cancelCreateObjFunctions().contains(handler);
}
