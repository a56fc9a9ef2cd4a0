#include "render/u_bound.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_geom.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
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

// Sub-types 2 to 5 repeat their first point at the end.
bool isClosedLine(const FigLine *line) {
  return line->subType >= T_BOX && line->subType <= T_PICTURE;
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

// Widens the box by one head outline measured as a polyline of the object's
// thickness, converted back from the screen.
void widenByHead(CFigContext *ctx, FigObject *obj, const QPoint *outline, long count, int *xmin,
                 int *ymin, int *xmax, int *ymax) {
  if (count <= 0)
    return;
  init_pointlist();
  for (long i = 0; i < count && i < MAX_ARROW_POINTS; ++i)
    add_point_to_list(outline[i].x(), outline[i].y());
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  calc_linebounds(polygon_points, npoints, true, float(obj->thickness), 0, &sx1, &sy1, &sx2, &sy2);
  const float fx = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  const float fy = 1200.0f / ctx->pixPerInchY / ctx->zoom;
  auto toFig = [](float f, int s, int shift) {
    return round2(double(f * float(double(s) + double(shift))));
  };
  *xmin = std::min(*xmin, toFig(fx, sx1, ctx->shiftX));
  *xmax = std::max(*xmax, toFig(fx, sx2, ctx->shiftX));
  *ymin = std::min(*ymin, toFig(fy, sy1, ctx->shiftY));
  *ymax = std::max(*ymax, toFig(fy, sy2, ctx->shiftY));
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
    widenByHead(ctx, obj, farpts, nfpts, xmin, ymin, xmax, ymax);
  if (backward)
    widenByHead(ctx, obj, barpts, nbpts, xmin, ymin, xmax, ymax);
}

// --- Object kinds ----------------------------------------------------------

void FigObject::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = *ymin = *xmax = *ymax = 0;
}

void FigLine::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                        bool withLineWidthAndArrows) {
  if (!withLineWidthAndArrows || ctx == nullptr) {
    points_bound(ctx, points, xmin, ymin, xmax, ymax);
    return;
  }
  // A chain of its own rather than the shared point buffer: no length limit,
  // and a painter's buffer is left alone for lines without heads.
  static std::vector<QPoint> chain;
  const long count = getNumPoints();
  chain.resize(size_t(std::max(count, 1L)));
  long n = 0;
  getPointArray(this, chain.data(), &n, count);
  // Only a closed line turns the corner from its last point to its first.
  calc_linebounds(chain.data(), n, isClosedLine(this), unitsPerPixelX(ctx) * float(thickness),
                  joinStyle, xmin, ymin, xmax, ymax);
  arrow_bound(ctx, O_POLYLINE, this, xmin, ymin, xmax, ymax);
}

void FigSpline::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool,
                          bool withLineWidthAndArrows) {
  if (!withLineWidthAndArrows || ctx == nullptr) {
    points_bound(ctx, points, xmin, ymin, xmax, ymax);
    return;
  }
  if (subType >= T_OPEN_INTERP && subType <= T_CLOSED_XSPLINE)
    general_spline_bound(this, xmin, ymin, xmax, ymax);
  else
    approx_spline_bound(this, xmin, ymin, xmax, ymax);
  const int a = round2(double(unitsPerPixelX(ctx) * float(thickness)));
  const int b = round2(double(unitsPerPixelY(ctx) * float(thickness)));
  *xmin -= a;
  *ymin -= b;
  *xmax += a;
  *ymax += b;
  arrow_bound(ctx, O_SPLINE, this, xmin, ymin, xmax, ymax);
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
  if (withLineWidthAndArrows && ctx != nullptr) {
    const int a = round2(double(unitsPerPixelX(ctx) * float(thickness)));
    const int b = round2(double(unitsPerPixelY(ctx) * float(thickness)));
    box.xmax += a / 2;
    box.xmin -= a / 2;
    box.ymax += b / 2;
    box.ymin -= b / 2;
  }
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
  const double half = withWidth ? 0.5 * thickness : 0.0;
  const double kx = withWidth ? double(unitsPerPixelX(ctx)) : 0.0;
  const double ky = withWidth ? double(unitsPerPixelY(ctx)) : 0.0;
  const double cx = center.x, cy = center.y;
  const double rx = std::fabs(double(radii.x)), ry = std::fabs(double(radii.y));
  if (angle == 0.0f) {
    *xmin = truncToInt(cx - rx - half * kx);
    *xmax = truncToInt(cx + rx + half * kx);
    *ymin = truncToInt(cy - ry - half * ky);
    *ymax = truncToInt(cy + ry + half * ky);
    return;
  }
  // The exact half extents of the rotated ellipse, rounded outwards, so the
  // box holds the whole outline and at most one unit more.
  const double c = std::cos(double(angle)), s = std::sin(double(angle));
  const double hx = std::sqrt(rx * rx * c * c + ry * ry * s * s) + half * kx;
  const double hy = std::sqrt(rx * rx * s * s + ry * ry * c * c) + half * ky;
  // The start and end points carry markers: the box covers them too.
  *xmin = std::min(floorToInt(cx - hx), std::min(start.x, end.x));
  *xmax = std::max(ceilToInt(cx + hx), std::max(start.x, end.x));
  *ymin = std::min(floorToInt(cy - hy), std::min(start.y, end.y));
  *ymax = std::max(ceilToInt(cy + hy), std::max(start.y, end.y));
}

void FigText::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                        bool withDescent, bool) {
  if (ctx == nullptr || !(ctx->zoom > 0.0f)) {
    *xmin = *xmax = x;
    *ymin = *ymax = y;
    return;
  }
  const float zoom = ctx->zoom;
  if (zoom != cachedZoom)
    pf_textwidth(ctx, this, zoom);
  const float toFigX = 1200.0f / ctx->pixPerInchX / zoom;
  const float toFigY = 1200.0f / ctx->pixPerInchY / zoom;

  int w = width, d = 0;
  if (texViewPreferencesData.renderSpecialTextUsingTex) {
    const int key = round2(double(zoom * ctx->pixPerInchX));
    for (const auto &cache : images) {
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
  const int o = round2(double((float(fontSize) - float(descent) / zoom) * unitsPerPixelY(ctx)));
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
