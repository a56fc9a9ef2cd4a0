/*
 * Swaps the arrowhead at one end of a line, spline or arc: each public function first turns away
 * unsuitable objects, then a shared helper exchanges the pointers.
 */
#include "model/u_addArrow.h"

#include "model/FigObjects.h"

namespace {

bool putArrow(FigObject *obj, ArrowDirection direction, FigArrow *arrow, FigArrow **previous) {
  // A reference to the object's own field, so assigning to it changes the object; any direction
  // but FORWARD selects the backward end.
  FigArrow *&end = direction == FORWARD ? obj->forwardArrow : obj->backwardArrow;
  if (previous)
    *previous = end;
  end = arrow;
  return true;
}

} // namespace

bool add_linearrow(CFigContext *, FigLine *line, ArrowDirection direction, FigArrow *arrow,
                   FigArrow **previous) {
  if (!line)
    return false;
  if (line->subType == T_BOX || line->subType == T_POLYGON || line->subType == T_ARCBOX)
    return false;
  // An arrowhead needs a direction: a single point (or none) has none.
  if (!line->points || !line->points->next)
    return false;
  return putArrow(line, direction, arrow, previous);
}

bool add_splinearrow(CFigContext *, FigSpline *spline, ArrowDirection direction, FigArrow *arrow,
                     FigArrow **previous) {
  // Closed sub-types are odd: 3 & 1 gives 1 and is refused, 2 & 1 gives 0 and passes.
  if (!spline || (spline->subType & 1))
    return false;
  return putArrow(spline, direction, arrow, previous);
}

bool add_arcarrow(CFigContext *, FigArc *arc, ArrowDirection direction, FigArrow *arrow,
                  FigArrow **previous) {
  // The sub-type is not checked, so only a null arc is refused.
  if (!arc)
    return false;
  return putArrow(arc, direction, arrow, previous);
}
