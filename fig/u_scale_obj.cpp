/*
 * Scales objects about a fixed point (cx, cy) with separate factors for x and y, where a negative
 * factor mirrors. scale_object checks the factors and picks the function for the kind; compounds
 * send their members back through it. After the points have moved, each kind repairs what depends
 * on them: circle or ellipse sub-type, corner radius, text extents, arc centre and direction,
 * compound bounds.
 */
#include "fig/u_scale_obj.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/listBounds.h"
#include "model/u_geom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// In double precision: the difference of two ints may not fit an int, and a
// float holds whole units exactly only up to 2^24.
int mapped(int v, float f, int c) {
  // The distance from c is scaled, so c itself stays put: 300 about 100 at factor 0.5 gives 200.
  return round2((double(v) - c) * double(f) + c);
}

void scalePath(FigPath *path, float sx, float sy, int cx, int cy) {
  // Points whose link is anchored keep their place while the rest of the path moves.
  for (FigPoint *p = path->points; p; p = p->next)
    if (!(p->link && p->link->anchored))
      scale_point(p, sx, sy, cx, cy);
}

} // namespace

// A factor of 0 would fold all coordinates into one, and no later scaling could undo it. Only
// scale_object makes this check; direct callers of the functions for single kinds must make it
// themselves.
bool valid_scale_factors(float sx, float sy) {
  return std::isfinite(sx) && std::isfinite(sy) && sx != 0.0f && sy != 0.0f;
}

void scale_ellipse(FigEllipse *e, float sx, float sy, int cx, int cy) {
  if (!e)
    return;
  scale_point(&e->center, sx, sy, cx, cy);
  scale_point(&e->start, sx, sy, cx, cy);
  scale_point(&e->end, sx, sy, cx, cy);
  e->radii.x = std::abs(round2(double(e->radii.x) * sx));
  e->radii.y = std::abs(round2(double(e->radii.y) * sy));
  // The sub-type follows the rounded radii both ways, within the radius pair or the diameter pair:
  // a circle scaled by 2 and 1 becomes an ellipse, and an ellipse whose radii come out equal
  // becomes a circle.
  const bool equal = e->radii.x == e->radii.y;
  switch (e->subType) {
  case T_CIRCLE_BY_RAD:
    if (!equal)
      e->subType = T_ELLIPSE_BY_RAD;
    break;
  case T_CIRCLE_BY_DIA:
    if (!equal)
      e->subType = T_ELLIPSE_BY_DIA;
    break;
  case T_ELLIPSE_BY_RAD:
    if (equal)
      e->subType = T_CIRCLE_BY_RAD;
    break;
  case T_ELLIPSE_BY_DIA:
    if (equal)
      e->subType = T_CIRCLE_BY_DIA;
    break;
  default:
    break;
  }
}

void scale_line(FigLine *line, float sx, float sy, int cx, int cy) {
  if (!line)
    return;
  scalePath(line, sx, sy, cx, cy);
  if (line->subType != T_ARCBOX)
    return;
  // The mean of the magnitudes: a mirroring factor must not cancel the other
  // one and flatten the corners.
  int r = round2(double(float(line->radius) * (std::fabs(sx) + std::fabs(sy)) * 0.5f));
  // Points 0 and 2 are taken as opposite corners. A radius above half a side is cut to half the
  // shorter one: with sides 100 and 40, a radius of 30 becomes 20.
  const FigPoint *p0 = line->getPoint(0), *p2 = line->getPoint(2);
  if (p0 && p2) {
    // In 64 bits: the sides of a far-flung box may not fit an int.
    const long long w = std::llabs((long long)p0->x - p2->x);
    const long long h = std::llabs((long long)p0->y - p2->y);
    if (w / 2 < r || h / 2 < r)
      r = int(w >= h ? h / 2 : w / 2);
  }
  if (r <= 0)
    r = 1;
  line->radius = r;
}

void scale_spline(FigSpline *s, float sx, float sy, int cx, int cy) {
  if (s)
    scalePath(s, sx, sy, cx, cy);
}

void scale_text(CFigContext *ctx, FigText *t, float sx, float sy, int cx, int cy) {
  if (!t)
    return;
  t->x = mapped(t->x, sx, cx);
  t->y = mapped(t->y, sy, cy);
  // With these flags only the position changes; size and extents stay.
  if (t->fontFlags == -1 || (t->fontFlags & 1))
    return;
  // A mirroring factor would give a negative size; the size is a magnitude.
  t->fontSize = std::max(1, std::abs(round2(double(float(t->fontSize) * sx))));
  // The size followed sx alone, and the extents must match it.
  if (ctx)
    pf_textwidth(ctx, t, ctx->zoom);
}

void scale_arc(FigArc *a, float sx, float sy, int cx, int cy) {
  if (!a)
    return;
  // Rounding can make points coincide, so the old positions are kept to tell which way to part
  // them.
  const FigPoint before[3] = {a->point[0], a->point[1], a->point[2]};
  for (FigPoint &p : a->point)
    scale_point(&p, sx, sy, cx, cy);
  float ncx = a->centerX, ncy = a->centerY;
  if (!compute_arccenter(a->point[0], a->point[1], a->point[2], &ncx, &ncy)) {
    FigPoint &p1 = a->point[0], &p2 = a->point[1], &p3 = a->point[2];
    // If x values 10 and 20 both became 15, the second point moves on to 16, keeping the old
    // order, before the centre is tried again.
    if (p1.x == p2.x)
      p2.x += before[0].x < before[1].x ? 1 : -1;
    if (p1.y == p2.y)
      p2.y += before[0].y < before[1].y ? 1 : -1;
    if (p3.x == p1.x && p3.y == p1.y)
      p3.x += 1;
    compute_arccenter(p1, p2, p3, &ncx, &ncy);
  }
  a->centerX = ncx;
  a->centerY = ncy;
  // Mirroring along one axis reverses the turn, so the direction is worked out afresh.
  a->direction = compute_direction(a->point[0], a->point[1], a->point[2]) ? 1 : 0;
}

void scale_compound(CFigContext *ctx, FigCompound *c, float sx, float sy, int cx, int cy) {
  if (!c)
    return;
  if (c->members)
    for (FigObject *m : std::as_const(*c->members))
      scale_object(ctx, m, sx, sy, cx, cy);
  // Has to follow the loop, since the bounds come from the scaled members.
  remeasureOverMeasuredMembers(ctx, c);
}

bool scale_object(CFigContext *ctx, FigObject *obj, float sx, float sy, int cx, int cy) {
  // Checked before anything changes, so a refused object is left untouched.
  if (!obj || !valid_scale_factors(sx, sy))
    return false;
  switch (obj->objectType) {
  case O_ELLIPSE:
    scale_ellipse(static_cast<FigEllipse *>(obj), sx, sy, cx, cy);
    break;
  case O_POLYLINE:
    scale_line(static_cast<FigLine *>(obj), sx, sy, cx, cy);
    break;
  case O_SPLINE:
    scale_spline(static_cast<FigSpline *>(obj), sx, sy, cx, cy);
    break;
  case O_TEXT:
    scale_text(ctx, static_cast<FigText *>(obj), sx, sy, cx, cy);
    break;
  case O_ARC:
    scale_arc(static_cast<FigArc *>(obj), sx, sy, cx, cy);
    break;
  case O_COMPOUND:
    scale_compound(ctx, static_cast<FigCompound *>(obj), sx, sy, cx, cy);
    break;
  default:
    return false;
  }
  return true;
}
