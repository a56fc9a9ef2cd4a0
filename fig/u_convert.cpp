/*
 * Builds a spline from a polyline or a polyline from a spline as a new object with its own points
 * and arrowheads. Both directions choose the sub-type, take over the shared attributes, copy the
 * point chain and then make the new object the owner of its points. A polygon repeats its end
 * point and a closed spline does not, so one direction drops a point and the other adds it.
 */
#include "fig/u_convert.h"

#include "fig/f_util.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_create.h"
#include "model/u_msg.h"

namespace {

FigArrow *copyOf(const FigArrow *a) {
  return a ? new FigArrow(*a) : nullptr;
}

// What both directions take over; the comment stays behind.
void takeAttributes(const FigObject *from, FigObject *to) {
  to->id = from->id;
  to->lineStyle = from->lineStyle;
  to->thickness = from->thickness;
  to->penColor = from->penColor;
  to->fillColor = from->fillColor;
  to->areaFill = from->areaFill;
  to->depth = from->depth;
  to->penStyle = from->penStyle;
  to->styleVal = from->styleVal;
  to->forwardArrow = copyOf(from->forwardArrow);
  to->backwardArrow = copyOf(from->backwardArrow);
  to->convertedFromSubType = from->subType;
}

void ownPoints(FigPath *path, FigObject *owner) {
  for (FigPoint *p = path->points; p; p = p->next)
    p->owner = owner;
}

} // namespace

FigSpline *line_spline(CFigContext *, FigLine *line) {
  if (!line)
    return nullptr;
  if (line->getNumPoints() < 3) {
    put_msg("Not enough points for a spline!");
    return nullptr;
  }
  const bool polygon = line->subType == T_POLYGON;
  auto *s = new FigSpline;
  // The kind it was made from, when that still fits: a polygon only ever
  // came from a closed spline, an open polyline from an open one.
  const int from = line->convertedFromSubType;
  // Odd sub-types are the closed ones. A remembered 3 on an open polyline does not fit, so it
  // becomes 2.
  const bool fits =
      from >= T_OPEN_APPROX && from <= T_CLOSED_XSPLINE && ((from & 1) != 0) == polygon;
  s->subType = fits ? from : (polygon ? T_CLOSED_INTERP : T_OPEN_INTERP);
  takeAttributes(line, s);
  s->capStyle = line->capStyle;
  // The polygon A B C A gives B C A; spline_line puts A in front again, which restores the chain.
  s->points = copy_points(polygon ? line->points->next : line->points, true);
  ownPoints(s, s);
  make_sfactors(s);
  return s;
}

FigLine *spline_line(CFigContext *, FigSpline *s) {
  if (!s)
    return nullptr;
  const bool closed = (s->subType & 1) != 0;
  auto *line = new FigLine;
  line->subType = closed ? T_POLYGON : T_POLYLINE;
  takeAttributes(s, line);
  line->capStyle = s->capStyle;
  line->joinStyle = cur_joinstyle;
  line->radius = 7;
  line->points = copy_points(s->points, true);
  if (closed && line->points) {
    FigPoint *last = line->points;
    while (last->next)
      last = last->next;
    auto *first = new FigPoint(last->x, last->y);
    first->next = line->points;
    line->points = first;
  }
  // Comes after the closing point is added, so that point gets its owner too.
  ownPoints(line, line);
  return line;
}
