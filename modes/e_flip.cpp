// The flip modes.
#include "modes/e_flip.h"

#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_flip.h"
#include "modes/e_rotate.h"
#include "modes/mode.h"
#include "modes/u_search.h"

namespace {

// Set by the mode entries and read at each click, so it holds for all clicks until another flip
// mode is entered.
int flip_axis = FLIP_UP_DOWN;
bool flipCopy = false; // the mirroring being made applies to a new copy

void flip_selected() {
  clearCanvasHandlers();
  init_searchproc_left(init_flip);
  init_searchproc_middle(init_copynflip);
  set_functions(nullptr, nullptr, nullptr, object_search_left, object_search_middle);
}

// (x0, y0) is the point handed to the action for its mirror line. A kind outside the switch makes
// no action and no undo step, yet the click handlers still return true.
void flip_search(CFigContext *ctx, FigObject *obj, int kind, int x0, int y0) {
  switch (kind) {
  case O_ELLIPSE:
  case O_POLYLINE:
  case O_SPLINE:
  case O_ARC:
  case O_COMPOUND:
    break;
  default:
    // A lone text would only move: it is not mirrored.
    return;
  }
  auto *action = new FlipAction;
  action->x = x0;
  action->y = y0;
  action->axis = flip_axis;
  runTransformStep(ctx, obj, action, flipCopy, false);
}

} // namespace

void flip_ud_selected(CFigContext *) {
  flip_axis = FLIP_UP_DOWN;
  flip_selected();
}

void flip_lr_selected(CFigContext *) {
  flip_axis = FLIP_LEFT_RIGHT;
  flip_selected();
}

bool init_flip(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY) {
  if (!ctx)
    return false;
  // Tested before obj, so Shift sets or clears the centre even with a null object.
  if (shift_down) {
    set_unset_center(ctx, x, y);
    return true;
  }
  if (!obj)
    return false;
  flipCopy = false;
  // With setcenter on and the centre at (100, 50), a hit at (300, 80) passes (100, 50); otherwise
  // the hit point itself.
  flip_search(ctx, obj, kind, setcenter ? setcenter_x : hitX, setcenter ? setcenter_y : hitY);
  return true;
}

// Shift is not looked at here: the click copies about the fixed centre or the hit point.
bool init_copynflip(CFigContext *ctx, FigObject *obj, int kind, int, int, int hitX, int hitY) {
  if (!ctx || !obj)
    return false;
  flipCopy = true;
  flip_search(ctx, obj, kind, setcenter ? setcenter_x : hitX, setcenter ? setcenter_y : hitY);
  flipCopy = false;
  return true;
}
