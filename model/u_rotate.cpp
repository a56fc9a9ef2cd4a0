/*
 * Turns objects of each kind about a centre, with rotate_object choosing the routine and compounds
 * recursing through it. Quarter turns of points go through integer arithmetic, other steps through
 * polar coordinates in rotate_xy. Lines and ellipses also carry the points linked to them,
 * searched for in a list that is handed down unchanged through nested compounds. A compound is
 * measured again only after its members have turned. The last two functions form a separate pair
 * for quarter turns of bare coordinates: one tells whether a turn can be reversed exactly, the
 * other performs it.
 */
#include "model/u_rotate.h"

#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/listBounds.h"
#include "model/u_links.h"
#include "model/u_msg.h"

#include <climits>
#include <cmath>

namespace {

constexpr double TWO_PI = 2 * M_PI;

// The exact quarter turn: s = 1 clockwise, -1 counter-clockwise. In 64 bits
// and clamped, so far-off points cannot overflow.
void quarterTurn(int *x, int *y, int cx, int cy, int s) {
  // Both results are worked out before either is stored, since ny still needs the old x. With s =
  // 1, (10, 0) about (0, 0) becomes (0, 10), which is clockwise because y grows downwards.
  const long long nx = (long long)cx + s * ((long long)cy - *y);
  const long long ny = (long long)cy + s * ((long long)*x - cx);
  *x = round2(double(nx));
  *y = round2(double(ny));
}

// A quarter either way by the exact formula: rotate_xy comes to the same
// whole units, through an arc tangent, a sine and a cosine per point.
void turnPoint(int *x, int *y, int cx, int cy, int angle) {
  if (angle == 90 || angle == -90)
    quarterTurn(x, y, cx, cy, angle > 0 ? 1 : -1);
  else
    rotate_xy(x, y, cx, cy, angle);
}

void turnPoint(FigPoint *p, int cx, int cy, int angle) {
  turnPoint(&p->x, &p->y, cx, cy, angle);
}

// angle - step, brought once into [0, 2 pi).
float turnedAngle(float angle, int step) {
  // Angles count counter-clockwise while a positive step is clockwise, hence the subtraction: 0
  // turned by 90 gives -pi/2, stored as 3 pi/2. A single correction is enough only for an angle
  // already within one turn and a step of at most a full turn.
  float a = angle - float(step * M_PI / 180.0);
  // Anything within 0.001 of a full turn counts as one, so rounding residue ends near 0, possibly
  // a hair below it, and not near 2 pi.
  if (a >= float(TWO_PI - 0.001))
    a -= float(TWO_PI);
  else if (a < 0)
    a += float(TWO_PI);
  return a;
}

} // namespace

void rotate_xy(int *x, int *y, int cx, int cy, int angle) {
  // The centre has no direction to turn from, and a step of 0 skips the rounding.
  if ((*x == cx && *y == cy) || angle == 0)
    return;
  // dy is taken upwards so that phi is an ordinary counter-clockwise angle; the sine is subtracted
  // again below. (100, 0) about (0, 0) by 45 gets phi = -pi/4 plus a full turn and ends at (71,
  // 71).
  const double dx = double(*x) - cx, dy = double(cy) - *y;
  double phi = compute_angle(dx, dy) - angle * M_PI / 180.0;
  if (phi < 0)
    phi += TWO_PI;
  else if (phi >= TWO_PI - 0.001)
    phi -= TWO_PI;
  const double r = std::hypot(dx, dy);
  *x = round2(cx + r * std::cos(phi));
  *y = round2(cy - r * std::sin(phi));
}

void rotate_pos(FigPoint *p, int cx, int cy, int angle) {
  if (p)
    rotate_xy(&p->x, &p->y, cx, cy, angle);
}

// Looks at the members without changing them. rotate_object does not ask this for a compound and
// turns whichever members it can, so a caller wanting all or nothing has to ask first.
bool valid_rot_angle(QList<FigObject *> *members, int angle) {
  if (angle % 90 == 0 || !members)
    return true;
  for (FigObject *obj : std::as_const(*members)) {
    if (!obj)
      continue;
    if (obj->objectType == O_POLYLINE && (obj->subType == T_ARCBOX || obj->subType == T_PICTURE))
      return false;
    if (obj->objectType == O_COMPOUND &&
        !valid_rot_angle(static_cast<FigCompound *>(obj)->members, angle))
      return false;
  }
  return true;
}

// The points stay as they are: a box already repeats its first point at the end, as a polygon
// must. Turning the object back does not make it a box again.
void convert_box_poly(FigLine *line) {
  if (!line)
    return;
  line->subType = T_POLYGON;
  line->radius = 0;
  put_msg("Converted box into polygon!");
}

void rotate_ellipse(FigEllipse *e, int cx, int cy, int angle) {
  if (!e)
    return;
  turnPoint(&e->center, cx, cy, angle);
  turnPoint(&e->start, cx, cy, angle);
  turnPoint(&e->end, cx, cy, angle);
  e->angle = turnedAngle(e->angle, angle);
}

void rotate_ellipse(QList<FigObject *> *list, FigEllipse *e, int cx, int cy, int angle) {
  rotate_ellipse(e, cx, cy, angle);
  QList<FigPoint *> moved;
  // The ellipse has already been turned here, so the linked points are adjusted to its new
  // position.
  adjust_links_rotate_ellipse(e, cx, cy, angle, list, nullptr, &moved);
}

void rotate_line(QList<FigObject *> *list, FigLine *line, int cx, int cy, int angle) {
  if (!line)
    return;
  int index = 0;
  for (FigPoint *p = line->points; p; p = p->next, ++index) {
    // The old place is kept because the links need the step actually taken after rounding and
    // clamping. A closing repeat starts from the same coordinates as the first point and so lands
    // on the same spot.
    const int ox = p->x, oy = p->y;
    turnPoint(p, cx, cy, angle);
    // A point turned past the int range is held at its end: the step the
    // linked points take is worked out in a wider type.
    follow_vertex_links(list, line, index, round2(double(p->x) - ox), round2(double(p->y) - oy));
  }
}

void rotate_spline(FigSpline *s, int cx, int cy, int angle) {
  if (!s)
    return;
  for (FigPoint *p = s->points; p; p = p->next)
    turnPoint(p, cx, cy, angle);
}

void rotate_text(FigText *t, int cx, int cy, int angle) {
  if (!t)
    return;
  turnPoint(&t->x, &t->y, cx, cy, angle);
  float a = turnedAngle(t->angle, angle);
  // Clears the float residue of repeated turns. The limit of 0.01 radians is below one degree
  // (about 0.0175), so a text turned by a single degree from 0 keeps its angle.
  if (std::fabs(a) < 0.01f || std::fabs(a - float(TWO_PI)) < 0.01f)
    a = 0.0f;
  t->angle = a;
}

bool rotate_arc(FigArc *a, int cx, int cy, int angle) {
  if (!a)
    return false;
  // The centre turns by the same formula as the points, without rounding to whole units. Nothing
  // is recomputed, so this step cannot fail and the direction stays. A step of -90 takes the
  // general path below.
  if (angle == 90) {
    for (FigPoint &p : a->point)
      quarterTurn(&p.x, &p.y, cx, cy, 1);
    const double ncx = double(cx) + (double(cy) - a->centerY);
    const double ncy = double(cy) + (double(a->centerX) - cx);
    a->centerX = float(ncx);
    a->centerY = float(ncy);
    return true;
  }
  // The turn is tried on copies, because rounding the points can leave them without a computable
  // centre.
  FigPoint p[3] = {a->point[0], a->point[1], a->point[2]};
  for (FigPoint &q : p)
    rotate_pos(&q, cx, cy, angle);
  float ncx = 0, ncy = 0;
  if (!compute_arccenter(p[0], p[1], p[2], &ncx, &ncy))
    return false;
  for (int i = 0; i < 3; ++i) {
    a->point[i].x = p[i].x;
    a->point[i].y = p[i].y;
  }
  a->centerX = ncx;
  a->centerY = ncy;
  a->direction = compute_direction(a->point[0], a->point[1], a->point[2]) ? 1 : 0;
  return true;
}

namespace {

bool rotateCompoundIn(CFigContext *ctx, QList<FigObject *> *linked, FigCompound *c, int cx, int cy,
                      int angle) {
  if (!c)
    return false;
  // A member that fails does not stop the loop; the rest are still turned and only the result
  // records it. A null member counts as a failure too.
  bool all = true;
  if (c->members)
    for (FigObject *m : std::as_const(*c->members))
      if (!rotate_object(ctx, linked, m, cx, cy, angle))
        all = false;
  remeasureOverMeasuredMembers(ctx, c);
  return all;
}

} // namespace

bool rotate_compound(CFigContext *ctx, FigCompound *c, int cx, int cy, int angle) {
  return rotateCompoundIn(ctx, ctx ? &ctx->drawing.objects : nullptr, c, cx, cy, angle);
}

bool rotate_object(CFigContext *ctx, FigObject *obj, int cx, int cy, int angle) {
  return rotate_object(ctx, ctx ? &ctx->drawing.objects : nullptr, obj, cx, cy, angle);
}

bool rotate_object(CFigContext *ctx, QList<FigObject *> *linked, FigObject *obj, int cx, int cy,
                   int angle) {
  if (!obj)
    return false;
  QList<FigObject *> *top = linked;
  switch (obj->objectType) {
  case O_ELLIPSE:
    rotate_ellipse(top, static_cast<FigEllipse *>(obj), cx, cy, angle);
    break;
  case O_POLYLINE: {
    auto *line = static_cast<FigLine *>(obj);
    // The remainder is also 0 for negative multiples such as -90, so those steps keep boxes,
    // rounded boxes and pictures as they are.
    if (angle % 90 != 0) {
      if (line->subType == T_ARCBOX || line->subType == T_PICTURE) {
        put_msg("This object can't be rotated by angles other than 90 degrees!");
        return false;
      }
      if (line->subType == T_BOX)
        convert_box_poly(line);
    }
    rotate_line(top, line, cx, cy, angle);
    break;
  }
  case O_SPLINE:
    rotate_spline(static_cast<FigSpline *>(obj), cx, cy, angle);
    break;
  case O_TEXT:
    rotate_text(static_cast<FigText *>(obj), cx, cy, angle);
    break;
  case O_ARC:
    return rotate_arc(static_cast<FigArc *>(obj), cx, cy, angle);
  case O_COMPOUND:
    return rotateCompoundIn(ctx, linked, static_cast<FigCompound *>(obj), cx, cy, angle);
  default:
    return false;
  }
  return true;
}

namespace {

bool fitsInt(long long v) {
  return v >= INT_MIN && v <= INT_MAX;
}

// Tests both directions at once, so one answer serves 90 and -90. For (2000000000, 0) about (0,
// 1000000000), y would become 3000000000, which clamping would cut off, and the opposite turn
// could not restore it.
bool quarterTurnFits(int x, int y, int cx, int cy) {
  return fitsInt((long long)cx + ((long long)cy - y)) &&
         fitsInt((long long)cx - ((long long)cy - y)) &&
         fitsInt((long long)cy + ((long long)x - cx)) &&
         fitsInt((long long)cy - ((long long)x - cx));
}

bool chainTurnFits(const FigPoint *points, int cx, int cy) {
  for (const FigPoint *p = points; p; p = p->next)
    if (!quarterTurnFits(p->x, p->y, cx, cy))
      return false;
  return true;
}

} // namespace

// A null object gives false, but null members of a compound are skipped. Arcs fall to the default
// and give true, as they have no part in quarterTurnWholeUnits.
bool quarterTurnUndoesItself(const FigObject *obj, int cx, int cy) {
  if (!obj)
    return false;
  switch (obj->objectType) {
  case O_POLYLINE:
    return chainTurnFits(static_cast<const FigLine *>(obj)->points, cx, cy);
  case O_SPLINE:
    return chainTurnFits(static_cast<const FigSpline *>(obj)->points, cx, cy);
  case O_TEXT: {
    const auto *t = static_cast<const FigText *>(obj);
    return quarterTurnFits(t->x, t->y, cx, cy);
  }
  case O_ELLIPSE: {
    const auto *e = static_cast<const FigEllipse *>(obj);
    return quarterTurnFits(e->center.x, e->center.y, cx, cy) &&
           quarterTurnFits(e->start.x, e->start.y, cx, cy) &&
           quarterTurnFits(e->end.x, e->end.y, cx, cy);
  }
  case O_COMPOUND: {
    const auto *c = static_cast<const FigCompound *>(obj);
    if (c->members)
      for (const FigObject *m : std::as_const(*c->members))
        if (m && !quarterTurnUndoesItself(m, cx, cy))
          return false;
    return true;
  }
  default:
    return true;
  }
}

// A second call with -s restores the coordinates exactly, provided quarterTurnUndoesItself was
// true before the first. Members at any depth turn about the same centre.
void quarterTurnWholeUnits(FigObject *obj, int cx, int cy, int s) {
  if (!obj)
    return;
  switch (obj->objectType) {
  case O_POLYLINE:
    for (FigPoint *p = static_cast<FigLine *>(obj)->points; p; p = p->next)
      quarterTurn(&p->x, &p->y, cx, cy, s);
    break;
  case O_SPLINE:
    for (FigPoint *p = static_cast<FigSpline *>(obj)->points; p; p = p->next)
      quarterTurn(&p->x, &p->y, cx, cy, s);
    break;
  case O_TEXT: {
    auto *t = static_cast<FigText *>(obj);
    quarterTurn(&t->x, &t->y, cx, cy, s);
    break;
  }
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    for (FigPoint *p : {&e->center, &e->start, &e->end})
      quarterTurn(&p->x, &p->y, cx, cy, s);
    break;
  }
  case O_COMPOUND: {
    auto *c = static_cast<FigCompound *>(obj);
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        quarterTurnWholeUnits(m, cx, cy, s);
    break;
  }
  default:
    break;
  }
}
