/*
 * Swaps a polyline for a spline made from it, or the reverse, at the same index of its list, and
 * swaps back on undo. The first execute builds the new object and seats the links on it; later
 * ones reuse both. While source and converted trade places, the one outside the drawing belongs to
 * the action, and dispose frees it. The subclasses supply just the building step.
 */
#include "edit/convertActions.h"

#include "fig/u_convert.h"
#include "model/FigContext.h"
#include "model/u_compound.h"
#include "model/w_layers.h"

#include <cstdint>
#include <limits>

namespace {

// Squared distance from (px, py) to the segment a-b.
double distanceToSegment2(const FigPoint *a, const FigPoint *b, int px, int py) {
  const double ax = a->x, ay = a->y;
  // Widened to 64 bits before subtracting, so that coordinates far apart cannot overflow an int.
  const double vx = double(int64_t(b->x) - a->x), vy = double(int64_t(b->y) - a->y);
  const double wx = px - ax, wy = py - ay;
  const double len2 = vx * vx + vy * vy;
  // t is the nearest place along the segment, 0 at a and 1 at b; a segment of no length uses a.
  // From (0,0) to (10,0) with the point (13,4), t is 1.3, cut to 1, and the result is 9 + 16 = 25.
  double t = len2 > 0.0 ? (wx * vx + wy * vy) / len2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double dx = wx - t * vx, dy = wy - t * vy;
  return dx * dx + dy * dy;
}

// Seats link on the side of the polyline nearest its point (the first of
// equally near ones). The closing side of a closed polyline ends at the
// first point, as segment searches report it.
void seatOnNearestSide(FigLink *link, FigLine *line, const FigPoint *at) {
  // Cleared first, so a chain with fewer than two points leaves the link without a segment.
  link->targetLeftPoint = link->targetRightPoint = nullptr;
  link->targetLeftPointIdx = link->targetRightPointIdx = -1;
  double best = std::numeric_limits<double>::infinity();
  int k = 0;
  for (FigPoint *p = line->points; p && p->next; p = p->next, ++k) {
    const double d = distanceToSegment2(p, p->next, at->x, at->y);
    if (!(d < best))
      continue;
    best = d;
    link->targetLeftPoint = p;
    link->targetLeftPointIdx = k;
    // The last point of a closed chain repeats the first, so its index is replaced by 0: with
    // points 0 to 4, the last side is 3 and 0, not 3 and 4.
    const bool closing = line->subType != T_POLYLINE && !p->next->next;
    link->targetRightPoint = closing ? line->points : p->next;
    link->targetRightPointIdx = closing ? 0 : k + 1;
  }
}

} // namespace

bool ConvertAction::execute(CFigContext *ctx) {
  if (applied_ || !source || !parentList)
    return false;
  const int index = int(parentList->indexOf(source));
  if (index < 0)
    return false;
  // Built once and kept across undo, because the link records replayed on redo refer to this very
  // object.
  if (!converted) {
    converted = build(ctx);
    if (!converted)
      return false;
  }
  // With a context the whole drawing is searched, since links to source may come from objects
  // outside parentList.
  links_.detach(ctx ? &ctx->drawing.objects : parentList, source);
  list_delete(ctx, parentList, source);
  list_insert(ctx, parentList, index, converted);
  if (!seated_) {
    seatLinks();
    links_.recordAfter();
    seated_ = true;
  } else {
    links_.replayAfter();
  }
  object = converted;
  applied_ = true;
  // As the undo queue does on undo and redo, so that a first execute leaves
  // what a redo leaves.
  recalculateHolderBounds(ctx, converted);
  return true;
}

bool ConvertAction::undo(CFigContext *ctx) {
  if (!applied_ || !parentList)
    return false;
  const int index = int(parentList->indexOf(converted));
  if (index < 0)
    return false;
  list_delete(ctx, parentList, converted);
  list_insert(ctx, parentList, index, source);
  links_.reattach();
  object = source;
  applied_ = false;
  recalculateHolderBounds(ctx, source);
  return true;
}

void ConvertAction::seatLinks() {
  const bool toLine = converted->objectType == O_POLYLINE;
  // These are the points whose links were aimed at source.
  for (FigPoint *p : links_.points()) {
    FigLink *link = p->link;
    if (!link)
      continue;
    if (toLine) {
      seatOnNearestSide(link, static_cast<FigLine *>(converted), p);
    } else {
      // A spline target has no segment.
      link->targetLeftPoint = link->targetRightPoint = nullptr;
      link->targetLeftPointIdx = link->targetRightPointIdx = -1;
    }
  }
}

// applied_ already tells which object is out of the drawing, so both histories can share this.
// converted is still null if no execute succeeded.
void ConvertAction::dispose() {
  if (applied_) {
    links_.freeOriginals();
    delete source;
    source = nullptr;
  } else {
    delete converted;
    converted = nullptr;
  }
}

void ConvertAction::disposeAsUndo() {
  dispose();
}

void ConvertAction::disposeAsRedo() {
  dispose();
}

bool ConvertAction::resetCurObjectOnExecute() {
  return true;
}

bool ConvertAction::resetCurObjectOnUndo() {
  return true;
}

ConvertLineToSplineAction::ConvertLineToSplineAction(FigLine *line, QList<FigObject *> *list) {
  object = source = line;
  parentList = list;
}

FigObject *ConvertLineToSplineAction::build(CFigContext *ctx) {
  // The kind is checked before the cast; null makes execute return false before it touches the
  // list or the links.
  if (!source || source->objectType != O_POLYLINE)
    return nullptr;
  return line_spline(ctx, static_cast<FigLine *>(source));
}

ConvertSplineToLineAction::ConvertSplineToLineAction(FigSpline *s, QList<FigObject *> *list) {
  object = source = s;
  parentList = list;
}

FigObject *ConvertSplineToLineAction::build(CFigContext *ctx) {
  if (!source || source->objectType != O_SPLINE)
    return nullptr;
  return spline_line(ctx, static_cast<FigSpline *>(source));
}
