// The arrow mode.
#include "modes/e_arrow.h"

#include "edit/attrActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_addArrow.h"
#include "modes/mode.h"
#include "modes/u_newArrow.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

namespace {

// Which end of the object the point is; false for a point that is none.
bool endOf(const FigObject *object, const FigPoint *previous, const FigPoint *point, int index,
           ArrowDirection *direction) {
  switch (object->objectType) {
  case O_POLYLINE:
  case O_SPLINE:
    if (!point)
      return false;
    if (!previous) {
      *direction = BACKWARD;
      return true;
    }
    if (!point->next) {
      *direction = FORWARD;
      return true;
    }
    return false;
  case O_ARC:
    if (index == 0 || index == 2) {
      *direction = index == 0 ? BACKWARD : FORWARD;
      return true;
    }
    return false;
  default:
    return false;
  }
}

// Whether the end takes arrowheads at all, asked of the routines that put
// them on: handing back the arrow already there changes nothing when the end
// takes it and is refused when it does not.
bool endTakesArrows(CFigContext *ctx, FigObject *object, ArrowDirection direction) {
  FigArrow *there = direction == FORWARD ? object->forwardArrow : object->backwardArrow;
  FigArrow *previous = nullptr;
  switch (object->objectType) {
  case O_POLYLINE:
    return add_linearrow(ctx, static_cast<FigLine *>(object), direction, there, &previous);
  case O_SPLINE:
    return add_splinearrow(ctx, static_cast<FigSpline *>(object), direction, there, &previous);
  case O_ARC:
    return add_arcarrow(ctx, static_cast<FigArc *>(object), direction, there, &previous);
  default:
    return false;
  }
}

} // namespace

void arrow_head_selected(CFigContext *) {
  initPoint_searchproc_left(change_arrow_head);
  set_functions(nullptr, nullptr, nullptr, point_search_left, nullptr);
}

bool change_arrow_head(CFigContext *ctx, FigObject *object, int, int, int, int, int,
                       FigPoint *previous, FigPoint *point, int index) {
  if (!ctx || !object)
    return false;
  ArrowDirection direction = FORWARD;
  if (!endOf(object, previous, point, index, &direction))
    return true;
  // A refused end would make a step that changes nothing and marks the
  // document modified: such an end is left alone.
  if (!endTakesArrows(ctx, object, direction))
    return true;
  const bool hasArrow =
      (direction == FORWARD ? object->forwardArrow : object->backwardArrow) != nullptr;
  FigArrow *arrow =
      hasArrow ? nullptr
               : new_arrow(ctx, float(object->thickness), cur_arrowtype, object->thickness);
  auto *action = new ChangeArrowAction(object, ctx->getWorkingRoot(), direction, arrow);
  refresh_obj_area(ctx, object, true);
  const bool changed = action->execute(ctx);
  refresh_obj_area(ctx, object, false);
  if (!changed) {
    // The action has freed the arrow it could not place.
    delete action;
    return true;
  }
  ctx->undoQueue.addAction(action);
  ctx->setModifiedflag();
  return true;
}
