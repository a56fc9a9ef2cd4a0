// Hit testing by object kind.
#include "edit/kindSearch.h"

#include "edit/splineSearch.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/u_geom.h"
#include "model/w_layers.h"
#include "render/curve.h"
#include "render/gfx_lowlevel.h"
#include "render/u_draw_spline.h"
#include "render/u_redraw.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

FigPoint smart_point1;
FigPoint smart_point2;
bool smart_points_valid = false;

void set_smart_points(int x1, int y1, int x2, int y2) {
  smart_point1.x = x1;
  smart_point1.y = y1;
  smart_point2.x = x2;
  smart_point2.y = y2;
  smart_points_valid = true;
}

int searchTolerance(const CFigContext *ctx, int pixels) {
  if (ctx == nullptr)
    return 1;
  const float perPixel = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  return std::max(1, round2(double(perPixel * float(pixels))));
}

namespace {

bool near(int64_t a, int64_t b, int64_t tol) {
  return std::llabs(a - b) <= tol;
}

bool nearPoint(int px, int py, int x, int y, int tol) {
  return near(px, x, tol) && near(py, y, tol);
}

// Objects on depths outside the layer table are painted as visible ones.
bool onActiveDepth(const CFigContext *ctx, const FigObject *obj) {
  return obj->depth < 0 || obj->depth >= FIG_DEPTH_COUNT || ctx->activeLayers[obj->depth];
}

bool compoundTakesPart(CFigContext *ctx, FigObject *obj) {
  return any_active_in_compound(ctx, static_cast<FigCompound *>(obj));
}

// Pixels of the view back to FIG units, in the precision the view uses.
int pixelToFig(float pixPerInch, float zoom, int pixel) {
  return round2(double(1200.0f / pixPerInch / zoom * float(pixel)));
}

// The box of a point chain; false for an empty chain.
bool chainBox(const FigPoint *p, int64_t *xmin, int64_t *ymin, int64_t *xmax, int64_t *ymax) {
  if (p == nullptr)
    return false;
  *xmin = *xmax = p->x;
  *ymin = *ymax = p->y;
  for (p = p->next; p != nullptr; p = p->next) {
    *xmin = std::min<int64_t>(*xmin, p->x);
    *xmax = std::max<int64_t>(*xmax, p->x);
    *ymin = std::min<int64_t>(*ymin, p->y);
    *ymax = std::max<int64_t>(*ymax, p->y);
  }
  return true;
}

// Screen pixels of slack, in FIG units, for tests done on rounded screen
// coordinates: the rounding of the points, of the position and of the
// tolerance each move a result by up to a pixel.
int64_t pixelSlack(const CFigContext *ctx) {
  const float scale = std::min(screenScaleX(ctx), screenScaleY(ctx));
  if (!(scale > 0.0f) || !std::isfinite(scale))
    return INT_MAX;
  return int64_t(std::ceil(4.0 / double(scale))) + 1;
}

// Whether the curve of a spline may pass within tol of (x, y). Each curve
// point is a weighted mean of four neighbouring control points; with the
// shape factors between -1 and 1 the negative weights add up to at most a
// sixth of the sum, so the curve stays within a sixth of the control box's
// size outside that box. Half is taken to be safe.
bool splineMayHit(const CFigContext *ctx, const FigSpline *spline, int x, int y, int tol) {
  int64_t xmin, ymin, xmax, ymax;
  if (!chainBox(spline->points, &xmin, &ymin, &xmax, &ymax))
    return false;
  const int64_t slack = pixelSlack(ctx) + tol;
  const int64_t rx = (xmax - xmin) / 2 + slack, ry = (ymax - ymin) / 2 + slack;
  return x >= xmin - rx && x <= xmax + rx && y >= ymin - ry && y <= ymax + ry;
}

// How far from the box the painter keeps around the points of a line or
// spline (arrowheads and an interpolating spline's swing included) a click
// may lie and still hit it: tol, with room for a few pixels of rounding.
int64_t keptBoxReach(const CFigContext *ctx, int tol, int onePixel) {
  return int64_t(tol) + int64_t(onePixel) + 2 * pixelSlack(ctx) + 2;
}

// Whether (x, y) lies farther than reach from that box: then no point,
// segment or curve of the object is hit, and its points need not be walked.
// A click on a large drawing would otherwise walk the points of every line.
bool farFromKeptBox(FigObject *obj, int x, int y, int64_t reach) {
  QRect box;
  if (!keptPointBox(obj, &box))
    return false;
  return x < box.left() - reach || x > box.right() + reach || y < box.top() - reach ||
         y > box.bottom() + reach;
}

// Whether the arc's traced curve may pass within tol of (x, y): every traced
// point lies on the circle through the first point.
bool arcMayHit(const CFigContext *ctx, const FigArc *arc, int x, int y, int tol) {
  const double dx = double(arc->point[0].x) - double(arc->centerX);
  const double dy = double(arc->point[0].y) - double(arc->centerY);
  const double reach = std::sqrt(dx * dx + dy * dy) + double(tol) + double(pixelSlack(ctx));
  return std::fabs(double(x) - double(arc->centerX)) <= reach &&
         std::fabs(double(y) - double(arc->centerY)) <= reach;
}

// The first screen point of the buffer within tolPx of the position (pixels
// without the scroll offsets), as FIG units.
bool bufferPointNear(CFigContext *ctx, int x, int y, int tol, int *px, int *py) {
  const float sx = screenScaleX(ctx), sy = screenScaleY(ctx);
  const int64_t posX = round2(double(float(x) * sx)), posY = round2(double(float(y) * sy));
  const int64_t tolPx = round2(double(float(tol) * sx));
  for (long i = 0; i < npoints; ++i) {
    const int64_t bx = int64_t(polygon_points[i].x()) + ctx->shiftX;
    const int64_t by = int64_t(polygon_points[i].y()) + ctx->shiftY;
    if (near(bx, posX, tolPx) && near(by, posY, tolPx)) {
      *px = pixelToFig(ctx->pixPerInchX, ctx->zoom, int(bx));
      *py = pixelToFig(ctx->pixPerInchY, ctx->zoom, int(by));
      return true;
    }
  }
  return false;
}

// The first segment of the chain (and, when `closing`, from the last point
// back to the first) within tol of (x, y), by close_to_vector.
bool nearChainSegment(const FigPoint *first, bool closing, int x, int y, int tol, int *px,
                      int *py) {
  if (first == nullptr)
    return false;
  const float tol2 = float(tol) * float(tol);
  const FigPoint *prev = first;
  for (const FigPoint *cur = first->next; cur != nullptr; prev = cur, cur = cur->next)
    if (close_to_vector(prev->x, prev->y, cur->x, cur->y, x, y, tol, tol2, px, py))
      return true;
  if (closing && prev != first && (prev->x != first->x || prev->y != first->y))
    return close_to_vector(prev->x, prev->y, first->x, first->y, x, y, tol, tol2, px, py);
  return false;
}

// What one object's test found: the point hit and, on a curve, two points
// whose difference is the curve's direction there.
struct Hit {
  int x = 0, y = 0;
  bool direction = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  void setDirection(int ax, int ay, int bx, int by) {
    direction = true;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
  }
};

// Hands a hit to the caller and records its direction as the smart points.
FigObject *report(FigObject *obj, const Hit &hit, int *px, int *py) {
  *px = hit.x;
  *py = hit.y;
  if (hit.direction)
    set_smart_points(hit.x1, hit.y1, hit.x2, hit.y2);
  return obj;
}

// The direction of an ellipse at a hit: the tangent there, none at the
// centre (both points the hit point).
void ellipseDirection(int onePixel, FigEllipse *e, Hit *hit) {
  const int hx = hit->x, hy = hit->y;
  if (nearPoint(hx, hy, e->center.x, e->center.y, onePixel)) {
    hit->setDirection(hx, hy, hx, hy);
    return;
  }
  const double angle = double(e->angle);
  int fx = hx, fy = hy;
  if (angle != 0.0)
    rotatePoint(e->center.x, e->center.y, hx, hy, &fx, &fy, -angle);
  const double tangent =
      getTangentOnEllipseAngle(e->center.x, e->center.y, e->radii.x, e->radii.y, fx, fy);
  int ex, ey;
  get2ndPointForLine(fx, fy, tangent, 1200.0, &ex, &ey);
  if (angle != 0.0)
    rotatePoint(e->center.x, e->center.y, ex, ey, &ex, &ey, angle);
  hit->setDirection(hx, hy, ex, ey);
}

// The position and tolerance of a search in screen pixels, for the tests
// that run on the painted curve.
struct ScreenProbe {
  int x = 0, y = 0, tol = 0;
  ScreenProbe(const CFigContext *ctx, int fx, int fy, int ftol)
      : x(toScreenX(ctx, fx)), y(toScreenY(ctx, fy)),
        tol(scaleToScreen(screenScaleX(ctx), float(ftol))) {}
};

// --- One object of each kind ---------------------------------------------------

bool lineHit(FigLine *line, int x, int y, int tol, int onePixel, Hit *hit) {
  int x1, y1, x2, y2;
  if (!close_to_polyline(line, x, y, tol, onePixel, &hit->x, &hit->y, &x1, &y1, &x2, &y2))
    return false;
  hit->setDirection(x1, y1, x2, y2);
  return true;
}

// Whether (x, y) may hit the ellipse: near enough to the centre for its
// outline, its start or its end point, whatever the ellipse's angle (turning
// keeps the distance to the centre, up to the rounding of the turned point).
bool ellipseMayHit(const FigEllipse *e, int x, int y, int tol) {
  const double dx = double(x) - e->center.x, dy = double(y) - e->center.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double slack = 2.0 * tol + 2.0;
  const double radius = std::max(std::fabs(double(e->radii.x)), std::fabs(double(e->radii.y)));
  if (d <= radius + slack)
    return true;
  for (const FigPoint *p : {&e->start, &e->end}) {
    const double px = double(p->x) - e->center.x, py = double(p->y) - e->center.y;
    if (d <= std::sqrt(px * px + py * py) + slack)
      return true;
  }
  return false;
}

bool ellipseHit(FigEllipse *e, int x, int y, int tol, int onePixel, Hit *hit) {
  if (!ellipseMayHit(e, x, y, tol) || !isPointOnEllipse(e, x, y, tol, &hit->x, &hit->y))
    return false;
  ellipseDirection(onePixel, e, hit);
  return true;
}

bool arcHit(CFigContext *ctx, FigArc *arc, int x, int y, int tol, Hit *hit) {
  if (!arcMayHit(ctx, arc, x, y, tol) || !isPointOnArc(ctx, arc, x, y, tol, &hit->x, &hit->y))
    return false;
  // Perpendicular to the radius.
  hit->setDirection(hit->x, hit->y, hit->x + round2(double(hit->y) - double(arc->centerY)),
                    hit->y - round2(double(hit->x) - double(arc->centerX)));
  return true;
}

bool splineHit(CFigContext *ctx, FigSpline *spline, int x, int y, int tol, const ScreenProbe &probe,
               Hit *hit) {
  if (!splineMayHit(ctx, spline, x, y, tol))
    return false;
  int fx, fy, x1, y1, x2, y2;
  if (close_to_spline(ctx, spline, probe.x, probe.y, probe.tol, &fx, &fy, &x1, &y1, &x2, &y2)) {
    hit->x = pixelToFig(ctx->pixPerInchX, ctx->zoom, fx + ctx->shiftX);
    hit->y = pixelToFig(ctx->pixPerInchY, ctx->zoom, fy + ctx->shiftY);
    // Only the direction counts: the scroll offsets are left out.
    hit->setDirection(
        pixelToFig(ctx->pixPerInchX, ctx->zoom, x1), pixelToFig(ctx->pixPerInchY, ctx->zoom, y1),
        pixelToFig(ctx->pixPerInchX, ctx->zoom, x2), pixelToFig(ctx->pixPerInchY, ctx->zoom, y2));
    return true;
  }
  for (const FigPoint *p = spline->points; p != nullptr; p = p->next) {
    if (nearPoint(p->x, p->y, x, y, tol)) {
      hit->x = p->x;
      hit->y = p->y;
      return true;
    }
  }
  return false;
}

bool compoundHit(FigCompound *c, int x, int y, int tol, Hit *hit) {
  const float tol2 = float(tol) * float(tol);
  const int left = c->upperLeft.x, top = c->upperLeft.y;
  const int right = c->lowerRight.x, bottom = c->lowerRight.y;
  const int edges[4][4] = {{left, top, left, bottom},
                           {left, bottom, right, bottom},
                           {right, bottom, right, top},
                           {right, top, left, top}};
  for (const auto &e : edges)
    if (close_to_vector(e[0], e[1], e[2], e[3], x, y, tol, tol2, &hit->x, &hit->y))
      return true;
  return false;
}

bool textHit(const CFigContext *ctx, FigText *t, int x, int y, int tol, Hit *hit) {
  if (nearPoint(t->x, t->y, x, y, tol)) {
    hit->x = t->x;
    hit->y = t->y;
    return true;
  }
  const float height =
      (float(t->fontSize) - float(t->descent) / ctx->zoom) * (1200.0f / ctx->pixPerInchY);
  const int h = round2(double(height));
  // Cheap refusal before the turn: the top handle lies within h of the anchor.
  if (!nearPoint(t->x, t->y, x, y, tol + std::abs(h)))
    return false;
  const double angle = double(t->angle);
  const int hx = t->x - round2(h * std::sin(angle));
  const int hy = t->y - round2(h * std::cos(angle));
  if (!nearPoint(hx, hy, x, y, tol))
    return false;
  hit->x = hx;
  hit->y = hy;
  return true;
}

} // namespace

// --- Object searches -----------------------------------------------------------

FigObject *line_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol, int *px,
                       int *py, FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr || list == nullptr)
    return nullptr;
  const int onePixel = searchTolerance(ctx, 1);
  Hit hit;
  for (FigObject *obj : *list)
    if (obj->objectType == O_POLYLINE && obj != except && onActiveDepth(ctx, obj) &&
        lineHit(static_cast<FigLine *>(obj), x, y, tol, onePixel, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

bool isPointOnEllipseCenter(FigEllipse *e, int x, int y, int tol, int *px, int *py) {
  if (e == nullptr)
    return false;
  const double dx = double(x) - e->center.x, dy = double(y) - e->center.y;
  if (std::sqrt(dx * dx + dy * dy) < double(tol)) {
    *px = e->center.x;
    *py = e->center.y;
    return true;
  }
  return false;
}

bool isPointOnEllipse(FigEllipse *e, int x, int y, int tol, int *px, int *py) {
  if (e == nullptr)
    return false;
  const double angle = double(e->angle);
  const int cx = e->center.x, cy = e->center.y;
  int tx = x, ty = y;
  if (angle != 0.0)
    rotatePoint(cx, cy, x, y, &tx, &ty, -angle);
  if (isPointOnEllipseCenter(e, x, y, tol, px, py))
    return true;
  if (nearPoint(tx, ty, e->start.x, e->start.y, tol)) {
    *px = e->start.x;
    *py = e->start.y;
    return true;
  }
  if (nearPoint(tx, ty, e->end.x, e->end.y, tol)) {
    *px = e->end.x;
    *py = e->end.y;
    return true;
  }
  const double dx = double(tx) - cx, dy = double(ty) - cy;
  const double rx = e->radii.x, ry = e->radii.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  double r = 0.0, gap = d;
  if (dy * rx != 0.0 || dx * ry != 0.0) {
    r = rx * ry * d / std::sqrt(ry * ry * dx * dx + rx * rx * dy * dy);
    gap = d - r;
  }
  if (!(std::fabs(gap) <= double(tol)))
    return false;
  // At the centre itself there is no ray to follow: the centre is the hit.
  int hx = cx, hy = cy;
  if (d > 0.0) {
    hx = round2(cx + dx * r / d);
    hy = round2(cy + dy * r / d);
  }
  if (angle != 0.0)
    rotatePoint(cx, cy, hx, hy, &hx, &hy, angle);
  *px = hx;
  *py = hy;
  return true;
}

FigObject *ellipse_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol,
                          int *px, int *py, FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr || list == nullptr)
    return nullptr;
  const int onePixel = searchTolerance(ctx, 1);
  Hit hit;
  for (FigObject *obj : *list)
    if (obj->objectType == O_ELLIPSE && obj != except && onActiveDepth(ctx, obj) &&
        ellipseHit(static_cast<FigEllipse *>(obj), x, y, tol, onePixel, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

FigObject *spline_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol, int *px,
                         int *py, FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr || list == nullptr)
    return nullptr;
  const ScreenProbe probe(ctx, x, y, tol);
  Hit hit;
  for (FigObject *obj : *list)
    if (obj->objectType == O_SPLINE && obj != except && onActiveDepth(ctx, obj) &&
        splineHit(ctx, static_cast<FigSpline *>(obj), x, y, tol, probe, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

FigObject *spline_search_like_line(CFigContext *ctx, QList<FigObject *> *list, int x, int y,
                                   int tol, int *px, int *py, FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr || list == nullptr)
    return nullptr;
  for (FigObject *obj : *list) {
    if (obj->objectType != O_SPLINE || obj == except || !onActiveDepth(ctx, obj))
      continue;
    auto *spline = static_cast<FigSpline *>(obj);
    const FigPoint *first = spline->points;
    if (first == nullptr)
      continue;
    if (nearPoint(first->x, first->y, x, y, tol)) {
      *px = first->x;
      *py = first->y;
      return obj;
    }
    if (nearChainSegment(first, isClosed(obj), x, y, tol, px, py))
      return obj;
  }
  return nullptr;
}

bool isPointOnArc(CFigContext *ctx, FigArc *arc, int x, int y, int tol, int *px, int *py) {
  if (ctx == nullptr || arc == nullptr)
    return false;
  init_pointlist();
  const float dx1 = float(arc->point[0].x) - arc->centerX;
  const float dy1 = arc->centerY - float(arc->point[0].y);
  const float dx3 = float(arc->point[2].x) - arc->centerX;
  const float dy3 = arc->centerY - float(arc->point[2].y);
  const int radius = round2(std::sqrt(double(dx1) * double(dx1) + double(dy1) * double(dy1)));
  curve(ctx, round2(double(dx1)), round2(double(dy1)), round2(double(dx3)), round2(double(dy3)),
        arc->subType == T_PIE_WEDGE_ARC, arc->direction, radius, radius,
        round2(double(arc->centerX)), round2(double(arc->centerY)), true);
  return bufferPointNear(ctx, x, y, tol, px, py);
}

FigObject *arc_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                      FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr)
    return nullptr;
  Hit hit;
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (obj->objectType == O_ARC && obj != except && onActiveDepth(ctx, obj) &&
        arcHit(ctx, static_cast<FigArc *>(obj), x, y, tol, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

bool isPointOnSpline(CFigContext *ctx, FigSpline *spline, int x, int y, int tol, int *px, int *py) {
  if (ctx == nullptr || spline == nullptr)
    return false;
  const bool evaluated = (spline->subType % 2 != 0)
                             ? compute_closed_spline(ctx, spline, 0.5f, add_point_to_list)
                             : compute_open_spline(ctx, spline, 0.5f, add_point_to_list);
  return evaluated && bufferPointNear(ctx, x, y, tol, px, py);
}

FigObject *compound_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                           FigObject *except) {
  if (ctx == nullptr)
    return nullptr;
  Hit hit;
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (obj->objectType == O_COMPOUND && obj != except && compoundTakesPart(ctx, obj) &&
        compoundHit(static_cast<FigCompound *>(obj), x, y, tol, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

FigObject *text_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                       FigObject *except) {
  if (ctx == nullptr)
    return nullptr;
  Hit hit;
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (obj->objectType == O_TEXT && obj != except && onActiveDepth(ctx, obj) &&
        textHit(ctx, static_cast<FigText *>(obj), x, y, tol, &hit))
      return report(obj, hit, px, py);
  return nullptr;
}

namespace {

// Rank of a kind in the order the full object search tries them; 6 for
// kinds it does not search.
int objectRank(int objectType) {
  switch (objectType) {
  case O_POLYLINE:
    return 0;
  case O_ELLIPSE:
    return 1;
  case O_ARC:
    return 2;
  case O_SPLINE:
    return 3;
  case O_COMPOUND:
    return 4;
  case O_TEXT:
    return 5;
  }
  return 6;
}

} // namespace

FigObject *search_all_kinds(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                            FigObject *except) {
  smart_points_valid = false;
  if (ctx == nullptr)
    return nullptr;
  const int onePixel = searchTolerance(ctx, 1);
  const ScreenProbe probe(ctx, x, y, tol);
  const int64_t reach = keptBoxReach(ctx, tol, onePixel);
  // One walk instead of one per kind: an object is tested only while no
  // object of its kind or of a kind searched before it has been hit, which
  // gives what the searches one kind after the other would give.
  int best = 6;
  FigObject *winner = nullptr;
  Hit winnerHit;
  for (FigObject *obj : *ctx->getWorkingRoot()) {
    const int rank = objectRank(obj->objectType);
    if (rank >= best)
      continue;
    Hit hit;
    bool found = false;
    switch (obj->objectType) {
    case O_POLYLINE:
      found = obj != except && onActiveDepth(ctx, obj) && !farFromKeptBox(obj, x, y, reach) &&
              lineHit(static_cast<FigLine *>(obj), x, y, tol, onePixel, &hit);
      break;
    case O_ELLIPSE:
      found = onActiveDepth(ctx, obj) &&
              ellipseHit(static_cast<FigEllipse *>(obj), x, y, tol, onePixel, &hit);
      break;
    case O_ARC:
      found = onActiveDepth(ctx, obj) && arcHit(ctx, static_cast<FigArc *>(obj), x, y, tol, &hit);
      break;
    case O_SPLINE:
      found = onActiveDepth(ctx, obj) && !farFromKeptBox(obj, x, y, reach) &&
              splineHit(ctx, static_cast<FigSpline *>(obj), x, y, tol, probe, &hit);
      break;
    case O_COMPOUND:
      found = compoundTakesPart(ctx, obj) &&
              compoundHit(static_cast<FigCompound *>(obj), x, y, tol, &hit);
      break;
    case O_TEXT:
      found = onActiveDepth(ctx, obj) && textHit(ctx, static_cast<FigText *>(obj), x, y, tol, &hit);
      break;
    }
    if (!found)
      continue;
    best = rank;
    winner = obj;
    winnerHit = hit;
    if (best == 0)
      break;
  }
  return winner ? report(winner, winnerHit, px, py) : nullptr;
}

FigObject *picbox_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                         FigObject *except) {
  if (ctx == nullptr)
    return nullptr;
  for (FigObject *obj : *ctx->getWorkingRoot()) {
    if (obj->objectType != O_POLYLINE || obj->subType != T_PICTURE || obj == except ||
        !onActiveDepth(ctx, obj))
      continue;
    const FigPoint *first = static_cast<FigLine *>(obj)->points;
    if (first == nullptr)
      continue;
    if (nearPoint(first->x, first->y, x, y, tol)) {
      *px = first->x;
      *py = first->y;
      return obj;
    }
    if (nearChainSegment(first, false, x, y, tol, px, py))
      return obj;
  }
  return nullptr;
}

// --- Point searches -----------------------------------------------------------------

namespace {

// The first point of the chain within tol of (x, y) that the filter (if any)
// accepts, and the point before it.
FigPoint *chainPointNear(CFigContext *ctx, FigObject *owner, FigPoint *first, int x, int y, int tol,
                         SplinePointFilter filter, FigPoint **prev) {
  FigPoint *before = nullptr;
  for (FigPoint *p = first; p != nullptr; before = p, p = p->next) {
    if (!nearPoint(p->x, p->y, x, y, tol))
      continue;
    if (filter && !filter(ctx, static_cast<FigSpline *>(owner), p))
      continue;
    *prev = before;
    return p;
  }
  return nullptr;
}

bool chainPointHit(CFigContext *ctx, FigObject *obj, FigPoint *first, int x, int y, int tol,
                   SplinePointFilter filter, PointHit *hit) {
  FigPoint *prev = nullptr;
  FigPoint *found = chainPointNear(ctx, obj, first, x, y, tol, filter, &prev);
  if (found == nullptr)
    return false;
  *hit = PointHit{obj, obj->objectType, found->x, found->y, prev, found, 0};
  return true;
}

bool ellipsePointHit(FigEllipse *e, int x, int y, int tol, PointHit *hit) {
  FigPoint *candidates[2] = {&e->start, &e->end};
  for (int i = 0; i < 2; ++i) {
    if (nearPoint(candidates[i]->x, candidates[i]->y, x, y, tol)) {
      *hit = PointHit{e, O_ELLIPSE, candidates[i]->x, candidates[i]->y, nullptr, candidates[i], i};
      return true;
    }
  }
  return false;
}

bool arcPointHit(FigArc *arc, int x, int y, int tol, PointHit *hit) {
  for (int i = 0; i < 3; ++i) {
    if (nearPoint(arc->point[i].x, arc->point[i].y, x, y, tol)) {
      *hit = PointHit{arc, O_ARC, arc->point[i].x, arc->point[i].y, nullptr, &arc->point[i], i};
      return true;
    }
  }
  return false;
}

bool compoundCornerHit(FigCompound *c, int x, int y, int tol, PointHit *hit) {
  int cornerX;
  if (near(c->upperLeft.x, x, tol))
    cornerX = c->upperLeft.x;
  else if (near(c->lowerRight.x, x, tol))
    cornerX = c->lowerRight.x;
  else
    return false;
  // Upper corner before lower; the right corners only when the left edge is
  // out of reach.
  int cornerY;
  if (near(c->upperLeft.y, y, tol))
    cornerY = c->upperLeft.y;
  else if (near(c->lowerRight.y, y, tol))
    cornerY = c->lowerRight.y;
  else
    return false;
  *hit = PointHit{c, O_COMPOUND, cornerX, cornerY, nullptr, nullptr, 0};
  return true;
}

// Tests one object's points for the kind its objectType names.
bool pointHitOf(CFigContext *ctx, FigObject *obj, int x, int y, int tol, int64_t reach,
                SplinePointFilter filter, PointHit *hit) {
  switch (obj->objectType) {
  case O_POLYLINE:
    return onActiveDepth(ctx, obj) && !farFromKeptBox(obj, x, y, reach) &&
           chainPointHit(ctx, obj, static_cast<FigLine *>(obj)->points, x, y, tol, nullptr, hit);
  case O_SPLINE:
    return onActiveDepth(ctx, obj) && !farFromKeptBox(obj, x, y, reach) &&
           chainPointHit(ctx, obj, static_cast<FigSpline *>(obj)->points, x, y, tol, filter, hit);
  case O_ELLIPSE:
    return onActiveDepth(ctx, obj) &&
           ellipsePointHit(static_cast<FigEllipse *>(obj), x, y, tol, hit);
  case O_ARC:
    return onActiveDepth(ctx, obj) && arcPointHit(static_cast<FigArc *>(obj), x, y, tol, hit);
  case O_COMPOUND:
    return compoundTakesPart(ctx, obj) &&
           compoundCornerHit(static_cast<FigCompound *>(obj), x, y, tol, hit);
  }
  return false;
}

// One kind's point search over the working root; ellipses ignore `except`.
FigObject *pointSearchOfKind(CFigContext *ctx, int kind, FigObject *except, int x, int y, int tol,
                             SplinePointFilter filter, PointHit *hit) {
  if (ctx == nullptr)
    return nullptr;
  const int64_t reach = keptBoxReach(ctx, tol, 0);
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (obj->objectType == kind && (kind == O_ELLIPSE || obj != except) &&
        pointHitOf(ctx, obj, x, y, tol, reach, filter, hit))
      return obj;
  return nullptr;
}

} // namespace

bool point_search_in_order(CFigContext *ctx, const int *kinds, int kindCount, FigObject *except,
                           int x, int y, int tol, SplinePointFilter filter, PointHit *hit) {
  if (ctx == nullptr)
    return false;
  // One walk over the root for all kinds: an object is tested only while
  // nothing of its kind or of a kind earlier in the order has been hit.
  int best = kindCount;
  const int64_t reach = keptBoxReach(ctx, tol, 0);
  for (FigObject *obj : *ctx->getWorkingRoot()) {
    int rank = 0;
    while (rank < best && kinds[rank] != obj->objectType)
      ++rank;
    if (rank >= best)
      continue;
    if (obj->objectType != O_ELLIPSE && obj == except)
      continue;
    PointHit candidate;
    if (!pointHitOf(ctx, obj, x, y, tol, reach, filter, &candidate))
      continue;
    best = rank;
    *hit = candidate;
    if (best == 0)
      break;
  }
  return best < kindCount;
}

FigObject *line_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                             int *py, FigPoint **prev, FigPoint **point) {
  PointHit hit;
  if (!pointSearchOfKind(ctx, O_POLYLINE, except, x, y, tol, nullptr, &hit))
    return nullptr;
  *px = hit.x;
  *py = hit.y;
  *prev = hit.prev;
  *point = hit.point;
  return hit.object;
}

FigObject *spline_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                               int *py, FigPoint **prev, FigPoint **point,
                               SplinePointFilter filter) {
  PointHit hit;
  if (!pointSearchOfKind(ctx, O_SPLINE, except, x, y, tol, filter, &hit))
    return nullptr;
  *px = hit.x;
  *py = hit.y;
  *prev = hit.prev;
  *point = hit.point;
  return hit.object;
}

FigObject *ellipse_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                                int *py, FigPoint **point, int *index) {
  PointHit hit;
  if (!pointSearchOfKind(ctx, O_ELLIPSE, except, x, y, tol, nullptr, &hit))
    return nullptr;
  *px = hit.x;
  *py = hit.y;
  *point = hit.point;
  *index = hit.index;
  return hit.object;
}

FigObject *arc_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                            int *py, FigPoint **point, int *index) {
  PointHit hit;
  if (!pointSearchOfKind(ctx, O_ARC, except, x, y, tol, nullptr, &hit))
    return nullptr;
  *px = hit.x;
  *py = hit.y;
  *point = hit.point;
  *index = hit.index;
  return hit.object;
}

FigObject *compound_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol,
                                 int *px, int *py) {
  PointHit hit;
  if (!pointSearchOfKind(ctx, O_COMPOUND, except, x, y, tol, nullptr, &hit))
    return nullptr;
  *px = hit.x;
  *py = hit.y;
  return hit.object;
}

bool checkObjectForSnapping(CFigContext *ctx, FigSpline *spline, FigPoint *point) {
  (void)ctx;
  if (spline == nullptr || point == nullptr)
    return false;
  if (spline->subType == T_OPEN_INTERP || spline->subType == T_CLOSED_INTERP)
    return true;
  return isEndpoint(static_cast<FigObject *>(spline), point);
}
