/*
 * Mirrors objects about a horizontal or vertical line through a given point. Calls for one object
 * are sorted by kind in flipMember, which recurses through compounds and hands the same list of
 * possibly linked objects down to each member; compound corners are measured again after their
 * members have moved. A second, simpler path changes only integer coordinates and picture flags.
 * For that path, mirroringUndoesItself tells beforehand whether applying it twice gives the old
 * values back.
 */
#include "model/u_flip.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/listBounds.h"
#include "model/u_links.h"
#include "model/u_rotate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// 2 v0 - v in 64 bits, clamped to the int range.
int mirrored(int v, int v0) {
  // A double holds this value exactly, as it stays far below 2^53. For example, 30 mirrored about
  // 100 gives 170.
  return round2(double(2LL * v0 - v));
}

void mirror(int *x, int *y, int x0, int y0, int axis) {
  if (axis == FLIP_UP_DOWN)
    *y = mirrored(*y, y0);
  else if (axis == FLIP_LEFT_RIGHT)
    *x = mirrored(*x, x0);
}

void mirror(FigPoint *p, int x0, int y0, int axis) {
  mirror(&p->x, &p->y, x0, y0, axis);
}

void flipCompoundIn(CFigContext *ctx, QList<FigObject *> *linked, FigCompound *c, int x0, int y0,
                    int axis);

// The axis is checked before the dispatch because flip_spline and flip_text do not check it
// themselves: with a bad axis they would change nothing, yet the result would be true.
bool flipMember(CFigContext *ctx, QList<FigObject *> *linked, FigObject *obj, int x0, int y0,
                int axis) {
  if (!obj || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return false;
  QList<FigObject *> *top = linked;
  switch (obj->objectType) {
  case O_ELLIPSE:
    flip_ellipse(top, static_cast<FigEllipse *>(obj), x0, y0, axis);
    break;
  case O_POLYLINE:
    flip_line(top, static_cast<FigLine *>(obj), x0, y0, axis);
    break;
  case O_SPLINE:
    flip_spline(static_cast<FigSpline *>(obj), x0, y0, axis);
    break;
  case O_TEXT:
    flip_text(static_cast<FigText *>(obj), x0, y0, axis);
    break;
  case O_ARC:
    flip_arc(static_cast<FigArc *>(obj), x0, y0, axis);
    break;
  case O_COMPOUND:
    flipCompoundIn(ctx, linked, static_cast<FigCompound *>(obj), x0, y0, axis);
    break;
  default:
    return false;
  }
  return true;
}

void flipCompoundIn(CFigContext *ctx, QList<FigObject *> *linked, FigCompound *c, int x0, int y0,
                    int axis) {
  if (!c || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return;
  // The corners mirrored, upper-left kept above and left of lower-right.
  FigPoint ul = c->upperLeft, lr = c->lowerRight;
  // Mirroring swaps the order of the corners: y values 10 and 40 about 50 become 90 and 60, so the
  // smaller one, 60, has to become the new top.
  mirror(&ul, x0, y0, axis);
  mirror(&lr, x0, y0, axis);
  c->upperLeft.x = std::min(ul.x, lr.x);
  c->upperLeft.y = std::min(ul.y, lr.y);
  c->lowerRight.x = std::max(ul.x, lr.x);
  c->lowerRight.y = std::max(ul.y, lr.y);
  // An empty compound has nothing to measure and keeps the mirrored corners.
  if (!c->members || c->members->isEmpty())
    return;
  for (FigObject *m : std::as_const(*c->members))
    flipMember(ctx, linked, m, x0, y0, axis);
  // Measured again rather than kept: the members' outlines (arrowheads, text
  // extents) are not symmetric about the mirror line.
  remeasureOverMeasuredMembers(ctx, c);
}

} // namespace

void flip_ellipse(QList<FigObject *> *list, FigEllipse *e, int x0, int y0, int axis) {
  if (!e || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return;
  // Mirrored in the ellipse's own axes: turned upright, mirrored, turned back
  // by the same step (the mirror reverses the sense of the second turn).
  const int a = round2(double(e->angle) * 180.0 / M_PI);
  // The stored angle is in radians and a is in whole degrees. Both turns use this one rounded
  // value, so they stay matched.
  rotate_ellipse(e, x0, y0, a);
  mirror(&e->center, x0, y0, axis);
  mirror(&e->start, x0, y0, axis);
  mirror(&e->end, x0, y0, axis);
  // A mirror image runs the other way round, so the direction flag is toggled; a nonzero value
  // becomes 0.
  e->direction = e->direction ? 0 : 1;
  rotate_ellipse(e, x0, y0, a);
  QList<FigPoint *> moved;
  adjust_links_flip_ellipse(e, x0, y0, axis, list, nullptr, &moved);
}

void flip_line(QList<FigObject *> *list, FigLine *line, int x0, int y0, int axis) {
  if (!line || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return;
  int index = 0;
  for (FigPoint *p = line->points; p; p = p->next, ++index) {
    // The old position is kept because mirror overwrites it and the linked points are moved by the
    // difference: y 20 about 50 becomes 80, a step of 60.
    const int ox = p->x, oy = p->y;
    mirror(p, x0, y0, axis);
    // A vertex on the mirror line does not move, so nothing linked to it has to follow. The
    // adjustment runs after the vertex has its new position, one vertex at a time.
    if (list && (p->x != ox || p->y != oy)) {
      // A fresh moved list per vertex: a point is carried by both ends of its
      // segment in turn.
      QList<FigPoint *> moved;
      // A point mirrored past the int range stops at its end: the step is
      // then no longer a difference of two ints.
      adjust_links_move_point(line, index, list, round2(double(p->x) - ox),
                              round2(double(p->y) - oy), nullptr, &moved);
    }
  }
  if (line->subType == T_PICTURE && line->pic)
    line->pic->flipped = 1 - line->pic->flipped;
}

// Takes no list: points linked elsewhere are not carried along. An unknown axis leaves the points
// as they are.
void flip_spline(FigSpline *s, int x0, int y0, int axis) {
  if (!s)
    return;
  for (FigPoint *p = s->points; p; p = p->next)
    mirror(p, x0, y0, axis);
}

void flip_text(FigText *t, int x0, int y0, int axis) {
  if (t)
    mirror(&t->x, &t->y, x0, y0, axis);
}

// The three points are whole units, but the centre is real-valued and is mirrored without
// rounding: 10.5 about 20 gives 29.5. The direction is toggled because the mirrored arc is run
// through the other way.
void flip_arc(FigArc *a, int x0, int y0, int axis) {
  if (!a || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return;
  for (FigPoint &p : a->point)
    mirror(&p, x0, y0, axis);
  if (axis == FLIP_UP_DOWN)
    a->centerY = float((double(y0) - a->centerY) + y0);
  else
    a->centerX = float((double(x0) - a->centerX) + x0);
  a->direction = a->direction ? 0 : 1;
}

// Linked points are searched for in the whole drawing; with a null ctx there is no list and none
// follow.
void flip_compound(CFigContext *ctx, FigCompound *c, int x0, int y0, int axis) {
  flipCompoundIn(ctx, ctx ? &ctx->drawing.objects : nullptr, c, x0, y0, axis);
}

bool flip_object(CFigContext *ctx, QList<FigObject *> *linked, FigObject *obj, int x0, int y0,
                 int axis) {
  return flipMember(ctx, linked, obj, x0, y0, axis);
}

namespace {

// Tests the value that mirrored would clamp. Inside the range a second mirroring gives v back
// exactly; 0 about 2000000000 would be 4000000000, which is clamped, and v is lost.
bool fitsMirrored(int v, int v0) {
  const long long m = 2LL * v0 - v;
  return m >= INT_MIN && m <= INT_MAX;
}

// Only the coordinate that the axis changes is tested. An empty chain fits.
bool chainFits(const FigPath *path, int x0, int y0, int axis) {
  for (const FigPoint *p = path->points; p; p = p->next)
    if (!(axis == FLIP_UP_DOWN ? fitsMirrored(p->y, y0) : fitsMirrored(p->x, x0)))
      return false;
  return true;
}

} // namespace

bool mirroringUndoesItself(const FigObject *obj, int x0, int y0, int axis) {
  if (!obj || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return false;
  switch (obj->objectType) {
  case O_POLYLINE:
    return chainFits(static_cast<const FigLine *>(obj), x0, y0, axis);
  case O_SPLINE:
    return chainFits(static_cast<const FigSpline *>(obj), x0, y0, axis);
  case O_TEXT: {
    const auto *t = static_cast<const FigText *>(obj);
    return axis == FLIP_UP_DOWN ? fitsMirrored(t->y, y0) : fitsMirrored(t->x, x0);
  }
  // One member that would be clamped decides for the whole compound. Null members are skipped, and
  // the corners are not tested because mirrorWholeUnits leaves them alone.
  case O_COMPOUND: {
    const auto *c = static_cast<const FigCompound *>(obj);
    if (c->members)
      for (const FigObject *m : std::as_const(*c->members))
        if (m && !mirroringUndoesItself(m, x0, y0, axis))
          return false;
    return true;
  }
  // Ellipses and arcs are not touched by mirrorWholeUnits, so there is nothing to lose.
  default:
    return true;
  }
}

// Compound corners keep their old values here and no longer match the moved members until they are
// measured again. Applying this twice is its own undo only where mirroringUndoesItself holds.
void mirrorWholeUnits(FigObject *obj, int x0, int y0, int axis) {
  if (!obj || (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT))
    return;
  switch (obj->objectType) {
  case O_POLYLINE: {
    auto *line = static_cast<FigLine *>(obj);
    for (FigPoint *p = line->points; p; p = p->next)
      mirror(p, x0, y0, axis);
    if (line->subType == T_PICTURE && line->pic)
      line->pic->flipped = 1 - line->pic->flipped;
    break;
  }
  case O_SPLINE:
    flip_spline(static_cast<FigSpline *>(obj), x0, y0, axis);
    break;
  case O_TEXT:
    flip_text(static_cast<FigText *>(obj), x0, y0, axis);
    break;
  case O_COMPOUND: {
    auto *c = static_cast<FigCompound *>(obj);
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        mirrorWholeUnits(m, x0, y0, axis);
    break;
  }
  default:
    break;
  }
}
