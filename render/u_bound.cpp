#include "render/u_bound.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_geom.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/globals.h"
#include "render/u_arrow.h"
#include "render/u_draw_spline.h"

#include <QPixmap>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A real coordinate cut to an int: towards zero, kept inside the int range,
// 0 for NaN.
int truncToInt(double v) {
  if (std::isnan(v))
    return 0;
  return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

int floorToInt(double v) {
  return truncToInt(std::floor(v));
}

int ceilToInt(double v) {
  return truncToInt(std::ceil(v));
}

using bounds::Box;

float unitsPerPixelX(const CFigContext *ctx) {
  return 1200.0f / ctx->pixPerInchX;
}

float unitsPerPixelY(const CFigContext *ctx) {
  return 1200.0f / ctx->pixPerInchY;
}

// The two ends of a flattened curve: its first and its last four points
// after consecutive repeats are dropped, which is all an arrowhead reads of
// it. Unlike the point buffer this never fills up, so a long curve at a high
// zoom keeps its true end.
struct CurveEnds {
  static constexpr long KEEP = 4;
  QPoint head[KEEP];
  QPoint tail[KEEP]; // ring of the latest points
  long total = 0;
  QPoint last;
};
CurveEnds curveEnds;

bool collectCurveEnd(int x, int y) {
  CurveEnds &e = curveEnds;
  const QPoint p(x, y);
  if (e.total > 0 && p == e.last)
    return true;
  e.last = p;
  if (e.total < CurveEnds::KEEP)
    e.head[e.total] = p;
  e.tail[e.total % CurveEnds::KEEP] = p;
  ++e.total;
  return true;
}

// Puts the ends of the spline's curve, flattened as the painting flattens
// it, into the point buffer in curve order; with eight or fewer points that
// is the whole curve.
void curveEndsToPointList(CFigContext *ctx, FigSpline *spline) {
  curveEnds = CurveEnds();
  if (spline->subType % 2 != 0)
    compute_closed_spline(ctx, spline, 0.5f, collectCurveEnd);
  else
    compute_open_spline(ctx, spline, 0.5f, collectCurveEnd);
  init_pointlist();
  const CurveEnds &e = curveEnds;
  const long k = CurveEnds::KEEP;
  const long first = std::min(e.total, k);
  for (long i = 0; i < first; ++i)
    polygon_points[npoints++] = e.head[i];
  for (long i = std::max(first, e.total - k); i < e.total; ++i)
    polygon_points[npoints++] = e.tail[i % k];
}

// The width of the pen an object's line is painted with, in FIG units. At a
// low zoom the pen is wider than the line width (it is rounded to whole
// pixels, and at least one), and the box must hold what is painted.
double strokeWidthUnits(CFigContext *ctx, int thickness) {
  const double nominal = double(unitsPerPixelX(ctx)) * double(thickness);
  if (thickness <= 0 || !(ctx->zoom > 0.0f))
    return nominal;
  const double painted =
      double(getThickness(ctx, thickness, ctx->zoom)) * double(unitsPerPixelX(ctx)) / ctx->zoom;
  return std::max(nominal, painted);
}

// A box of screen pixels at the document's view back in FIG units, rounded
// outwards.
void screenBoxToFig(const CFigContext *ctx, double sx0, double sy0, double sx1, double sy1,
                    Box *box) {
  const double fx = 1200.0 / double(ctx->pixPerInchX) / double(ctx->zoom);
  const double fy = 1200.0 / double(ctx->pixPerInchY) / double(ctx->zoom);
  box->add(floorToInt((sx0 + ctx->shiftX) * fx), floorToInt((sy0 + ctx->shiftY) * fy),
           ceilToInt((sx1 + ctx->shiftX) * fx), ceilToInt((sy1 + ctx->shiftY) * fy));
}

// The box of a spline's curve as the painting flattens it, in screen pixels.
struct CurveBox {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  long count = 0;
};
CurveBox curveBox;

bool collectCurveBox(int x, int y) {
  CurveBox &b = curveBox;
  if (b.count++ == 0) {
    b.xmin = b.xmax = x;
    b.ymin = b.ymax = y;
    return true;
  }
  b.xmin = std::min(b.xmin, x);
  b.xmax = std::max(b.xmax, x);
  b.ymin = std::min(b.ymin, y);
  b.ymax = std::max(b.ymax, y);
  return true;
}

// Widens the box by the flattened curve of the spline, each side pushed out
// by `reach` FIG units. An interpolating or X-spline swings well outside its
// points; only its curve tells how far. The point buffer a painting may be
// filling is left as it was.
void widenByCurve(CFigContext *ctx, FigSpline *spline, double reach, Box *box) {
  if (!(ctx->zoom > 0.0f))
    return;
  const long savedCount = npoints;
  const int savedX = lastlistpx, savedY = lastlistpy;
  const bool savedDone = done;
  curveBox = CurveBox();
  const bool ok = spline->subType % 2 != 0
                      ? compute_closed_spline(ctx, spline, 0.5f, collectCurveBox)
                      : compute_open_spline(ctx, spline, 0.5f, collectCurveBox);
  npoints = savedCount;
  lastlistpx = savedX;
  lastlistpy = savedY;
  done = savedDone;
  if (!ok || curveBox.count == 0)
    return;
  Box curve;
  screenBoxToFig(ctx, curveBox.xmin, curveBox.ymin, curveBox.xmax, curveBox.ymax, &curve);
  const int r = ceilToInt(reach);
  box->add(curve.xmin - r, curve.ymin - r, curve.xmax + r, curve.ymax + r);
}

// Widens the box by a polyline's stroke as painted. The angles are taken
// from the chain in screen pixels, as the painter strokes it; the reaches,
// in pixels, are laid around the FIG points (`unitsPerPixel` apart) so that
// no rounding moves the box. A chain back at its first point is stroked as
// a closed outline, joined there; any other gets caps at its ends. Joins
// are the pen's, a miter cut off at the pen's limit of three widths from
// the vertex; dashed lines get caps at every dash end, which may fall on
// any corner.
void widenByStroke(const QPoint *screen, const QPoint *fig, long n, double width,
                   double unitsPerPixel, int joinStyle, int capStyle, bool dashed, Box *box) {
  const double half = width / 2;
  // A projecting cap's corners lie half a width along and across the line.
  const double capReach = capStyle == 2 ? half * M_SQRT2 : half;
  const double miterLimit = 3.0 * width;
  const bool closed = n > 3 && screen[0] == screen[n - 1];
  auto widen = [&](const QPoint &p, double dx0, double dy0, double dx1, double dy1) {
    box->add(floorToInt(p.x() + dx0 * unitsPerPixel), floorToInt(p.y() + dy0 * unitsPerPixel),
             ceilToInt(p.x() + dx1 * unitsPerPixel), ceilToInt(p.y() + dy1 * unitsPerPixel));
  };
  for (long i = 0; i < n; ++i) {
    const bool end = !closed && (i == 0 || i == n - 1);
    const double r = end || dashed ? std::max(half, capReach) : half;
    widen(fig[i], -r, -r, r, r);
    if (end || joinStyle != 0 || n < 3 || (closed && i == n - 1) || !(width > 0.0))
      continue;
    // The miter corner, where the outer edges of the two segments meet.
    const long before = i > 0 ? i - 1 : n - 2, after = i + 1;
    const double ax = screen[i].x() - screen[before].x(), ay = screen[i].y() - screen[before].y();
    const double bx = screen[after].x() - screen[i].x(), by = screen[after].y() - screen[i].y();
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0.0 || lb == 0.0)
      continue;
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    const double cosTurn = ux * vx + uy * vy; // 1 straight on, -1 turning back
    const double cosHalf = std::sqrt(std::max(0.0, (1.0 + cosTurn) / 2));
    if (cosHalf <= 0.0)
      continue;
    // Along the bisector of the outer side: the difference of the two
    // directions points outwards from the turn.
    double mx = ux - vx, my = uy - vy;
    const double lm = std::hypot(mx, my);
    if (lm == 0.0)
      continue;
    mx /= lm;
    my /= lm;
    const double miter = half / cosHalf;
    if (miter <= miterLimit) {
      widen(fig[i], mx * miter - 0.5, my * miter - 0.5, mx * miter + 0.5, my * miter + 0.5);
      continue;
    }
    // A longer miter is cut square across the bisector at the limit; the
    // ends of the cut lie on the two outer edges, which close in on the
    // bisector towards the tip.
    const double along = std::fabs(ux * mx + uy * my); // cosine of edge and bisector
    const double aside =
        along > 0.0 ? (miter - miterLimit) * std::sqrt(std::max(0.0, 1 - along * along)) / along
                    : half;
    for (const double side : {-1.0, 1.0}) {
      const double ex = mx * miterLimit - my * aside * side;
      const double ey = my * miterLimit + mx * aside * side;
      widen(fig[i], ex - 0.5, ey - 0.5, ex + 0.5, ey + 0.5);
    }
  }
}

// Widens the box by one head outline in screen pixels, stroked as the
// painting strokes it: with the head's own thickness (or the line's, when
// wider), miter joins and butt caps.
// The pen a head's outline is stroked with, in screen pixels: the head's own
// thickness, or the line's when wider; none for a line without width.
double headPenWidth(CFigContext *ctx, const FigObject *obj, const FigArrow *head) {
  if (obj->thickness <= 0)
    return 0.0;
  const int headThickness = std::isfinite(head->thickness)
                                ? round2(std::clamp(double(head->thickness), -1.0e6, 1.0e6))
                                : 0;
  return double(std::max(getThickness(ctx, headThickness, ctx->zoom),
                         getThickness(ctx, obj->thickness, ctx->zoom)));
}

// How far getBounds widens a spline's control points, across and down: the
// whole line width `width` (FIG units), at least its thickness as it is
// rounded to FIG units.
void controlPointReach(const CFigContext *ctx, int thickness, double width, int *across,
                       int *down) {
  *across = std::max(round2(double(unitsPerPixelX(ctx) * float(thickness))), ceilToInt(width));
  *down = std::max(round2(double(unitsPerPixelY(ctx) * float(thickness))), ceilToInt(width));
}

void widenByHead(CFigContext *ctx, FigObject *obj, const FigArrow *head, const QPoint *outline,
                 long count, int *xmin, int *ymin, int *xmax, int *ymax) {
  if (count <= 0 || head == nullptr)
    return;
  count = std::min<long>(count, MAX_ARROW_POINTS);
  const double width = headPenWidth(ctx, obj, head);
  Box screen;
  widenByStroke(outline, outline, count, width, 1.0, 0, 0, false, &screen);
  Box box;
  box.add(*xmin, *ymin, *xmax, *ymax);
  screenBoxToFig(ctx, screen.xmin, screen.ymin, screen.xmax, screen.ymax, &box);
  box.store(xmin, ymin, xmax, ymax);
}

} // namespace

// --- Helpers ---------------------------------------------------------------

void points_bound(CFigContext *, FigPoint *first, int *xmin, int *ymin, int *xmax, int *ymax) {
  Box box;
  for (const FigPoint *p = first; p != nullptr; p = p->next)
    box.add(p->x, p->y);
  box.store(xmin, ymin, xmax, ymax);
}

void approx_spline_bound(FigSpline *spline, int *xmin, int *ymin, int *xmax, int *ymax) {
  points_bound(nullptr, spline != nullptr ? spline->points : nullptr, xmin, ymin, xmax, ymax);
}

void general_spline_bound(FigSpline *spline, int *xmin, int *ymin, int *xmax, int *ymax) {
  Box box;
  const FigPoint *first = spline != nullptr ? spline->points : nullptr;
  if (first == nullptr) {
    box.store(xmin, ymin, xmax, ymax);
    return;
  }
  box.add(first->x, first->y);
  const FigShapeFactor *factor = spline->shapeFactors ? spline->shapeFactors->next : nullptr;
  const FigPoint *before = first;
  for (const FigPoint *p = first->next; p != nullptr; before = p, p = p->next) {
    const FigPoint *after = p->next != nullptr ? p->next : first;
    if (factor != nullptr && factor->value < 0) {
      const long long spreadX = std::llabs((long long)after->x - before->x) / 4;
      const long long spreadY = std::llabs((long long)after->y - before->y) / 4;
      box.add(truncToInt(double(p->x - spreadX)), truncToInt(double(p->y - spreadY)));
      box.add(truncToInt(double(p->x + spreadX)), truncToInt(double(p->y + spreadY)));
    } else {
      box.add(p->x, p->y);
    }
    if (factor != nullptr)
      factor = factor->next;
  }
  box.store(xmin, ymin, xmax, ymax);
}

void arrow_bound(CFigContext *ctx, int kind, FigObject *obj, int *xmin, int *ymin, int *xmax,
                 int *ymax) {
  if (ctx == nullptr || obj == nullptr || !(ctx->zoom > 0.0f))
    return;
  FigArrow *forward = obj->forwardArrow;
  FigArrow *backward = obj->backwardArrow;
  if (forward == nullptr && backward == nullptr)
    return;

  init_pointlist();
  int skip = 0;
  if (kind == O_ARC) {
    auto *arc = dynamic_cast<FigArc *>(obj);
    if (arc == nullptr)
      return;
    // The direction point does not matter here: get_arrowpoints takes its
    // own from the arc; the buffer only has to hold points.
    auto addEnd = [&](const FigPoint &end) {
      int x = 0, y = 0;
      compute_normal(arc->centerX, arc->centerY, end.x, end.y, arc->direction, &x, &y);
      add_point_to_list_scale(ctx, x, y);
      add_point_to_list_scale(ctx, end.x, end.y);
    };
    if (backward)
      addEnd(arc->point[0]);
    if (forward)
      addEnd(arc->point[2]);
  } else if (kind == O_POLYLINE || kind == O_SPLINE) {
    auto *path = dynamic_cast<FigPath *>(obj);
    auto *spline = dynamic_cast<FigSpline *>(obj);
    if (path == nullptr || path->points == nullptr)
      return;
    if (kind == O_SPLINE && spline != nullptr) {
      // The heads sit where the painting puts them: on the flattened curve,
      // whose end directions differ from the control polygon's for every
      // kind of spline.
      curveEndsToPointList(ctx, spline);
      skip = 2;
    } else {
      const FigPoint *first = path->points;
      if (backward) {
        add_point_to_list_scale(ctx, first->x, first->y);
        if (first->next)
          add_point_to_list_scale(ctx, first->next->x, first->next->y);
      }
      if (forward) {
        const FigPoint *last = path->findPredecessor(nullptr);
        const FigPoint *beforeLast = path->findPredecessor(last);
        if (beforeLast)
          add_point_to_list_scale(ctx, beforeLast->x, beforeLast->y);
        add_point_to_list_scale(ctx, last->x, last->y);
      }
    }
  } else {
    return;
  }
  if (npoints == 0)
    return;

  QPoint forwardFill[MAX_ARROW_FILL_POINTS], backwardFill[MAX_ARROW_FILL_POINTS];
  QPoint forwardClip[MAX_ARROW_CLIP_POINTS], backwardClip[MAX_ARROW_CLIP_POINTS];
  int nForwardFill = 0, nBackwardFill = 0, nForwardClip = 0, nBackwardClip = 0;
  get_arrowpoints(ctx, obj, kind, polygon_points, skip, forwardFill, &nForwardFill, backwardFill,
                  &nBackwardFill, forwardClip, &nForwardClip, backwardClip, &nBackwardClip);
  // A head that produced no outline adds nothing (its polygon bounds would
  // be an empty box at the screen origin).
  if (forward)
    widenByHead(ctx, obj, forward, farpts, nfpts, xmin, ymin, xmax, ymax);
  if (backward)
    widenByHead(ctx, obj, backward, barpts, nbpts, xmin, ymin, xmax, ymax);
}

// --- Object kinds ----------------------------------------------------------

void FigObject::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = *ymin = *xmax = *ymax = 0;
}

bool FigObject::innerBounds(CFigContext *, int *, int *, int *, int *, int *) {
  return false;
}

namespace {

// A reach in FIG units as an int, false when it is too large to serve.
bool storeReach(double reach, int *out) {
  if (!(reach >= 0.0 && reach < 1.0e8))
    return false;
  *out = ceilToInt(reach);
  return true;
}

// How far the heads of the object reach from the end points of its line or
// curve, stroked as widenByHead strokes them, in FIG units. A head's points
// lie at most 1.25 of its length back and half its width (and the shift of
// the half heads) across from its tip, which moves back from the end point
// by the distance calc_arrow works out; circles lie within their length of
// that tip. The outline's miters reach less than four pen widths.
double headsReach(CFigContext *ctx, const FigObject *obj) {
  double most = 0.0;
  const float scale = screenScaleX(ctx);
  for (const FigArrow *head : {obj->forwardArrow, obj->backwardArrow}) {
    if (head == nullptr)
      continue;
    const double wd = std::fabs(double(scaleToScreen(scale, head->width)));
    const double ht = std::fabs(double(scaleToScreen(scale, head->height)));
    const double t = std::isfinite(head->thickness) ? std::fabs(double(head->thickness)) : 0.0;
    const double tip = double(ctx->zoom) * arrowShape(head->type, head->style).tipFactor;
    double back = t / 2.0;
    if (tip > 0.0) {
      const double across = std::fabs(std::sin(std::atan(wd / (tip * ht))));
      back = across > 0.0 ? t / (2.0 * across) : HUGE_VAL;
    }
    const double shift =
        std::fabs(double(1200.0f / ctx->pixPerInchX) * (double(obj->thickness) - t) * 0.5);
    const double pen = std::fabs(headPenWidth(ctx, obj, head));
    const double pixels = back + 1.5 * ht + 0.5 * wd + shift + 4.0 * pen + 4.0;
    most = std::max(most, pixels);
  }
  const double unitsPerPixel = std::max(1.0 / double(scale), 1.0 / double(screenScaleY(ctx)));
  return most > 0.0 ? most * unitsPerPixel + 2.0 : 0.0;
}

} // namespace

bool FigLine::innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                          int *reach) {
  if (ctx == nullptr || !(ctx->zoom > 0.0f) || points == nullptr)
    return false;
  // No part of the stroke lies farther from its point than the corners of a
  // miter cut at the pen's limit of three widths (about 3.05 widths away),
  // and the rounding of the chain adds a pixel: four widths and two pixels
  // hold it.
  const double unitsPerPixel = double(unitsPerPixelX(ctx)) / double(ctx->zoom);
  const double width = thickness > 0 ? strokeWidthUnits(ctx, thickness) : 0.0;
  if (!storeReach(4.0 * width + 2.0 * unitsPerPixel + 2.0 + headsReach(ctx, this), reach))
    return false;
  points_bound(ctx, points, xmin, ymin, xmax, ymax);
  return true;
}

bool FigSpline::innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                            int *reach) {
  // A line width below zero narrows getBounds' box inside the control points.
  if (ctx == nullptr || !(ctx->zoom > 0.0f) || points == nullptr || thickness < 0)
    return false;
  // With no shape factor below zero the weights of a curve point are none
  // below zero either, so the curve, and the ends its heads sit on, stay
  // within the box of its control points on the screen. With factors from
  // -1 to 1 the weights below zero add up to at most a sixth of the
  // weights' sum (at factors of -1 half way along a segment), so the curve
  // strays from the box of its segment's four control points by at most a
  // sixth of that box's size: a quarter of the whole box's larger side holds
  // it. Points far out, where single precision drops units, are left to the
  // exact box.
  constexpr double FAR = 1 << 22;
  const double sx = screenScaleX(ctx), sy = screenScaleY(ctx);
  int count = 0;
  double farthest = 0;
  Box control;
  for (const FigPoint *p = points; p != nullptr; p = p->next, ++count) {
    const double x = std::fabs(double(p->x)), y = std::fabs(double(p->y));
    if (x >= 1 << 24 || y >= 1 << 24 || x * sx >= FAR || y * sy >= FAR)
      return false;
    farthest = std::max({farthest, x, y});
    control.add(p->x, p->y);
  }
  int factors = 0;
  bool below = false, above = false; // a factor below 0, one above 1
  for (const FigShapeFactor *f = shapeFactors; f != nullptr && factors < count;
       f = f->next, ++factors) {
    if (!(f->value >= -1.0))
      return false;
    below = below || f->value < 0.0;
    above = above || f->value > 1.0;
  }
  if (factors < count || (below && above))
    return false;
  const double pixel = std::max(1.0 / sx, 1.0 / sy);
  const double stray = below ? double(std::max(qint64(control.xmax) - control.xmin,
                                               qint64(control.ymax) - control.ymin)) /
                                       4.0 +
                                   2.0 * pixel
                             : 0.0;
  // The box getBounds widens the control points by, that of the curve, the
  // curve's rounding to pixels and back, and single precision.
  const double width = strokeWidthUnits(ctx, thickness);
  int across = 0, down = 0;
  controlPointReach(ctx, thickness, width, &across, &down);
  if (!storeReach(double(std::max({across, down, 0})) + std::ceil(width) + 4.0 * pixel +
                      farthest * 1.0e-5 + 8.0 + stray + headsReach(ctx, this),
                  reach))
    return false;
  approx_spline_bound(this, xmin, ymin, xmax, ymax);
  return true;
}

namespace {

// The box of a line's points widened by its stroke as painted, heads left
// out.
void strokeBox(CFigContext *ctx, FigLine *line, int *xmin, int *ymin, int *xmax, int *ymax) {
  // The points as they are and as the painting strokes them, in screen
  // pixels; chains of their own rather than the shared point buffer: no
  // length limit, and a painter's buffer is left alone for lines without
  // heads.
  static std::vector<QPoint> figChain, screenChain;
  figChain.clear();
  screenChain.clear();
  // Points on the pixel of the one before are dropped, as the painting
  // drops them: the corners are those of the chain it strokes.
  Box box;
  for (const FigPoint *p = line->points; p != nullptr; p = p->next) {
    box.add(p->x, p->y);
    const QPoint s = toScreen(ctx, p->x, p->y);
    if (!screenChain.empty() && s == screenChain.back())
      continue;
    figChain.emplace_back(p->x, p->y);
    screenChain.push_back(s);
  }
  const double unitsPerPixel = double(unitsPerPixelX(ctx)) / double(ctx->zoom);
  const double width =
      line->thickness > 0 ? strokeWidthUnits(ctx, line->thickness) / unitsPerPixel : 0.0;
  // An arc-box is stroked along its rounded outline with the pen's default
  // bevel joins.
  const int joins = line->subType == T_ARCBOX ? 2 : line->joinStyle;
  widenByStroke(screenChain.data(), figChain.data(), long(figChain.size()), width, unitsPerPixel,
                joins, line->capStyle, line->lineStyle > 0, &box);
  box.store(xmin, ymin, xmax, ymax);
}

} // namespace

void FigLine::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                        bool withLineWidthAndArrows) {
  if (!withLineWidthAndArrows || ctx == nullptr || !(ctx->zoom > 0.0f) || points == nullptr) {
    points_bound(ctx, points, xmin, ymin, xmax, ymax);
    return;
  }
  strokeBox(ctx, this, xmin, ymin, xmax, ymax);
  arrow_bound(ctx, O_POLYLINE, this, xmin, ymin, xmax, ymax);
}

void FigSpline::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                          bool withLineWidthAndArrows) {
  if (!withLineWidthAndArrows || ctx == nullptr) {
    points_bound(ctx, points, xmin, ymin, xmax, ymax);
    return;
  }
  // The control points (their markers) and the curve as painted, each
  // widened by the whole line width, which holds any cap or join.
  const double width = strokeWidthUnits(ctx, thickness);
  Box box;
  approx_spline_bound(this, &box.xmin, &box.ymin, &box.xmax, &box.ymax);
  box.started = true;
  int a = 0, b = 0;
  controlPointReach(ctx, thickness, width, &a, &b);
  box.xmin -= a;
  box.ymin -= b;
  box.xmax += a;
  box.ymax += b;
  if (points != nullptr)
    widenByCurve(ctx, this, width, &box);
  box.store(xmin, ymin, xmax, ymax);
  arrow_bound(ctx, O_SPLINE, this, xmin, ymin, xmax, ymax);
}

bool FigArc::innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, int *reach) {
  if (ctx == nullptr || !(ctx->zoom > 0.0f))
    return false;
  const FigPoint &p1 = point[0];
  const double cx = centerX, cy = centerY;
  const double r = std::sqrt((cy - p1.y) * (cy - p1.y) + (p1.x - cx) * (p1.x - cx));
  if (!std::isfinite(cx) || !std::isfinite(cy) || !(r < 1.0e8))
    return false;
  // The exact box holds the first point (the radius is measured from it);
  // it holds no more than the points, the circle's box a unit out, the
  // centre, the pen and the heads, all within reach of that point.
  double spread = 2.0 * r + 2.0;
  for (const FigPoint &p : point) {
    if (std::abs(qint64(p.x)) >= 1 << 24 || std::abs(qint64(p.y)) >= 1 << 24)
      return false;
    spread = std::max({spread, std::fabs(double(p.x) - p1.x), std::fabs(double(p.y) - p1.y)});
  }
  const double pen = std::max(std::fabs(double(unitsPerPixelX(ctx) * float(thickness))),
                              std::fabs(double(unitsPerPixelY(ctx) * float(thickness)))) /
                         2.0 +
                     strokeWidthUnits(ctx, thickness) / 2.0 * M_SQRT2;
  const double pixel = std::max(1.0 / screenScaleX(ctx), 1.0 / screenScaleY(ctx));
  if (!storeReach(spread + pen + 4.0 * pixel + (std::fabs(cx) + std::fabs(cy)) * 1.0e-5 + 8.0 +
                      headsReach(ctx, this),
                  reach))
    return false;
  *xmin = *xmax = p1.x;
  *ymin = *ymax = p1.y;
  return true;
}

void FigArc::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                       bool withLineWidthAndArrows) {
  const FigPoint &p1 = point[0], &p3 = point[2];
  const float cx = centerX, cy = centerY;
  Box box;
  for (const FigPoint &p : point)
    box.add(p.x, p.y);

  const double r = std::sqrt(double(cy - float(p1.y)) * double(cy - float(p1.y)) +
                             double(float(p1.x) - cx) * double(float(p1.x) - cx));
  // An arc without a usable centre (its points on one line) is bounded by
  // its points.
  if (std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r)) {
    auto angleOf = [cx, cy](const FigPoint &p) {
      float a = float(std::atan2(double(cy - float(p.y)), double(float(p.x) - cx)));
      if (a < 0)
        a += 6.2831855f;
      return a;
    };
    const float a1 = angleOf(p1), a3 = angleOf(p3);
    auto runs = [&](double t) {
      if (direction == 1)
        return a1 <= a3 ? (a1 <= t && t <= a3) : (t >= a1 || t <= a3);
      return a1 > a3 ? (a3 <= t && t <= a1) : (t <= a1 || t >= a3);
    };
    if (runs(0.0))
      box.xmax = truncToInt(cx + r + 1);
    if (runs(M_PI / 2))
      box.ymin = truncToInt(cy - r - 1);
    if (runs(M_PI))
      box.xmin = truncToInt(cx - r - 1);
    if (runs(3 * M_PI / 2))
      box.ymax = truncToInt(cy + r + 1);
  }
  // A pie wedge's outline runs through its centre, so the centre is widened
  // by the line like the rest.
  if (subType == T_PIE_WEDGE_ARC && std::isfinite(cx) && std::isfinite(cy)) {
    if (float(box.xmin) > cx)
      box.xmin = truncToInt(cx);
    if (float(box.xmax) < cx)
      box.xmax = truncToInt(cx);
    if (float(box.ymin) > cy)
      box.ymin = truncToInt(cy);
    if (float(box.ymax) < cy)
      box.ymax = truncToInt(cy);
  }
  if (withLineWidthAndArrows && ctx != nullptr) {
    const int a = round2(double(unitsPerPixelX(ctx) * float(thickness)));
    const int b = round2(double(unitsPerPixelY(ctx) * float(thickness)));
    // The painted pen may be wider than the line at a low zoom; projecting
    // caps reach out to their corners.
    const double half = strokeWidthUnits(ctx, thickness) / 2 * (capStyle == 2 ? M_SQRT2 : 1.0);
    box.xmax += std::max(a / 2, truncToInt(half));
    box.xmin -= std::max(a / 2, truncToInt(half));
    box.ymax += std::max(b / 2, truncToInt(half));
    box.ymin -= std::max(b / 2, truncToInt(half));
  }
  box.store(xmin, ymin, xmax, ymax);
  if (withLineWidthAndArrows && ctx != nullptr)
    arrow_bound(ctx, O_ARC, this, xmin, ymin, xmax, ymax);
}

void FigEllipse::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                           bool withLineWidthAndArrows) {
  if (radii.x == 0 || radii.y == 0) {
    *xmin = *xmax = center.x;
    *ymin = *ymax = center.y;
    return;
  }
  const bool withWidth = withLineWidthAndArrows && ctx != nullptr;
  // Half the painted pen, which at a low zoom is wider than the line.
  const double half = withWidth ? strokeWidthUnits(ctx, thickness) / 2 : 0.0;
  const double cx = center.x, cy = center.y;
  const double rx = std::fabs(double(radii.x)), ry = std::fabs(double(radii.y));
  if (angle == 0.0f) {
    *xmin = truncToInt(cx - rx - half);
    *xmax = truncToInt(cx + rx + half);
    *ymin = truncToInt(cy - ry - half);
    *ymax = truncToInt(cy + ry + half);
    return;
  }
  // The exact half extents of the rotated ellipse, rounded outwards, so the
  // box holds the whole outline and at most one unit more. The start and
  // end points, often corners of the unrotated frame, stay out of it: they
  // would make the box much larger than the ink. The painting turns the
  // ellipse by whole degrees: the box holds the outline at both angles.
  double hx = 0.0, hy = 0.0;
  for (const double a : {double(angle), std::round(double(angle) * 180.0 / M_PI) * M_PI / 180.0}) {
    const double c = std::cos(a), s = std::sin(a);
    hx = std::max(hx, std::sqrt(rx * rx * c * c + ry * ry * s * s) + half);
    hy = std::max(hy, std::sqrt(rx * rx * s * s + ry * ry * c * c) + half);
  }
  *xmin = floorToInt(cx - hx);
  *xmax = ceilToInt(cx + hx);
  *ymin = floorToInt(cy - hy);
  *ymax = ceilToInt(cy + hy);
}

namespace {

// The box of the text as painted at the view's zoom: as its LaTeX preview
// where `preview` is set and the text holds one at the view's resolution,
// else as plain text.
void textBounds(CFigContext *ctx, FigText *text, bool withDescent, bool preview, int *xmin,
                int *ymin, int *xmax, int *ymax) {
  const int x = text->x, y = text->y;
  if (ctx == nullptr || !(ctx->zoom > 0.0f)) {
    *xmin = *xmax = x;
    *ymin = *ymax = y;
    return;
  }
  const float zoom = ctx->zoom;
  if (zoom != text->cachedZoom)
    pf_textwidth(ctx, text, zoom);
  const float toFigX = 1200.0f / ctx->pixPerInchX / zoom;
  const float toFigY = 1200.0f / ctx->pixPerInchY / zoom;
  const int descent = text->descent, ascent = text->ascent, subType = text->subType;
  const float angle = text->angle;

  int w = text->width, d = 0;
  if (preview && texViewPreferencesData.renderSpecialTextUsingTex) {
    const int key = round2(double(zoom * ctx->pixPerInchX));
    for (const auto &cache : text->images) {
      const QPixmap *image = cache.value(key, nullptr);
      if (image == nullptr)
        continue;
      w = round2(double(toFigX * float(image->width())));
      d = round2(double(toFigY * float(image->height())));
      break;
    }
  }
  const int g = round2(double(toFigY * float(descent)));
  const int base = withDescent ? y + g : y;
  int left = x;
  if (subType == T_CENTER_JUSTIFIED)
    left = x - w / 2;
  else if (subType == T_RIGHT_JUSTIFIED)
    left = x - w;
  const int right = left + w;
  const int o =
      round2(double((float(text->fontSize) - float(descent) / zoom) * unitsPerPixelY(ctx)));
  if (d - g < o)
    d = g + o;
  // Text is painted larger than its point size taken as pixels (72 against
  // the screen's pixels per inch), so the box must also reach the font's
  // measured ascent, or repaints leave the tops of large glyphs behind.
  if (d - g < ascent)
    d = g + ascent;

  const float s = std::sin(-angle), c = std::cos(angle);
  Box box;
  const int corners[4][2] = {{left, base}, {left, base - d}, {right, base - d}, {right, base}};
  for (const auto &corner : corners) {
    const float dx = float(corner[0] - x), dy = float(corner[1] - y);
    box.add(x + round2(double(c * dx - s * dy)), y + round2(double(s * dx + c * dy)));
  }
  box.store(xmin, ymin, xmax, ymax);
}

} // namespace

void FigText::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                        bool withDescent, bool) {
  textBounds(ctx, this, withDescent, true, xmin, ymin, xmax, ymax);
}

void plainTextBounds(CFigContext *ctx, FigText *text, bool withDescent, int *xmin, int *ymin,
                     int *xmax, int *ymax) {
  textBounds(ctx, text, withDescent, false, xmin, ymin, xmax, ymax);
}

void FigCompound::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                            bool withDescent, bool withLineWidthAndArrows) {
  // Through locals: callers store the result in this compound's own corners.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  objectlist_bound(ctx, members, &x0, &y0, &x1, &y1, false, withDescent, withLineWidthAndArrows);
  *xmin = x0;
  *ymin = y0;
  *xmax = x1;
  *ymax = y1;
}

void FigDrawing::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                           bool withDescent, bool withLineWidthAndArrows) {
  objectlist_bound(ctx, &objects, xmin, ymin, xmax, ymax, false, withDescent,
                   withLineWidthAndArrows);
}

namespace {

// Whether the object's heads, painted at the tips `first` (backward) and
// `last` (forward), screen pixels with the scroll taken off, may reach past
// a named side of `box`. A head lies within its reach from its tip; two
// pixels more leave room for the tip's rounding to the screen and back.
bool headsMayReach(CFigContext *ctx, const FigObject *obj, const QPoint &first, const QPoint &last,
                   unsigned sides, const Box &box) {
  const double pixel = std::max(1.0 / double(screenScaleX(ctx)), 1.0 / double(screenScaleY(ctx)));
  const double reach = headsReach(ctx, obj) + 2.0 * pixel + 2.0;
  if (!(reach < 1.0e8))
    return true;
  const int m = ceilToInt(reach);
  auto reaches = [&](const QPoint &tip) {
    Box t;
    screenBoxToFig(ctx, tip.x(), tip.y(), tip.x(), tip.y(), &t);
    return ((sides & SIDE_XMIN) && qint64(t.xmin) - m < box.xmin) ||
           ((sides & SIDE_YMIN) && qint64(t.ymin) - m < box.ymin) ||
           ((sides & SIDE_XMAX) && qint64(t.xmax) + m > box.xmax) ||
           ((sides & SIDE_YMAX) && qint64(t.ymax) + m > box.ymax);
  };
  return (obj->backwardArrow && reaches(first)) || (obj->forwardArrow && reaches(last));
}

void splineSides(CFigContext *ctx, FigSpline *spline, unsigned sides, Box *out) {
  // As FigSpline::getBounds, with only the curve segments and the heads
  // that may reach a named side worked out.
  const double width = strokeWidthUnits(ctx, spline->thickness);
  Box box;
  approx_spline_bound(spline, &box.xmin, &box.ymin, &box.xmax, &box.ymax);
  box.started = true;
  int a = 0, b = 0;
  controlPointReach(ctx, spline->thickness, width, &a, &b);
  box.xmin -= a;
  box.ymin -= b;
  box.xmax += a;
  box.ymax += b;
  CurveSides curve;
  const bool open = spline->subType % 2 == 0;
  const bool haveCurve = spline->points != nullptr && ctx->zoom > 0.0f &&
                         spline_curve_sides(ctx, spline, 0.5f, sides, &curve);
  if (haveCurve) {
    Box c;
    screenBoxToFig(ctx, curve.xmin, curve.ymin, curve.xmax, curve.ymax, &c);
    const int r = ceilToInt(width);
    box.add(c.xmin - r, c.ymin - r, c.xmax + r, c.ymax + r);
  }
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  box.store(&x0, &y0, &x1, &y1);
  if ((spline->forwardArrow || spline->backwardArrow) &&
      (!haveCurve || !open || headsMayReach(ctx, spline, curve.first, curve.last, sides, box)))
    arrow_bound(ctx, O_SPLINE, spline, &x0, &y0, &x1, &y1);
  *out = Box();
  out->add(x0, y0, x1, y1);
}

void lineSides(CFigContext *ctx, FigLine *line, unsigned sides, Box *out) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  strokeBox(ctx, line, &x0, &y0, &x1, &y1);
  if (line->forwardArrow || line->backwardArrow) {
    Box box;
    box.add(x0, y0, x1, y1);
    const FigPoint *last = line->points;
    while (last->next)
      last = last->next;
    const QPoint first = toScreen(ctx, line->points->x, line->points->y);
    const QPoint end = toScreen(ctx, last->x, last->y);
    if (headsMayReach(ctx, line, first, end, sides, box))
      arrow_bound(ctx, O_POLYLINE, line, &x0, &y0, &x1, &y1);
  }
  *out = Box();
  out->add(x0, y0, x1, y1);
}

} // namespace

void bound_sides(CFigContext *ctx, FigObject *obj, unsigned sides, int *xmin, int *ymin, int *xmax,
                 int *ymax) {
  Box box;
  if (obj->objectType == O_COMPOUND) {
    // As the compound's getBounds: the union of its members' boxes.
    if (QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members)
      for (FigObject *member : std::as_const(*members))
        if (member) {
          int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
          bound_sides(ctx, member, sides, &x0, &y0, &x1, &y1);
          box.add(x0, y0, x1, y1);
        }
  } else if (ctx != nullptr && obj->objectType == O_SPLINE) {
    splineSides(ctx, static_cast<FigSpline *>(obj), sides, &box);
  } else if (ctx != nullptr && ctx->zoom > 0.0f && obj->objectType == O_POLYLINE &&
             static_cast<FigLine *>(obj)->points != nullptr) {
    lineSides(ctx, static_cast<FigLine *>(obj), sides, &box);
  } else {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    obj->getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
    box.add(x0, y0, x1, y1);
  }
  box.store(xmin, ymin, xmax, ymax);
}
