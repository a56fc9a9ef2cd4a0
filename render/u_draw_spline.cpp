#include "render/u_draw_spline.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/curve_writer.h"
#include "render/splineCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct ScreenPoint {
  int x = 0, y = 0;
};

// The four control points of one curve segment and the shape factors of the
// two in the middle, in screen pixels.
struct Window {
  ScreenPoint p0, p1, p2, p3;
  double s1 = 0.0, s2 = 0.0;
};

// Blending functions of the X-spline model.
double f_blend(double numerator, double denominator) {
  const double u = numerator / denominator;
  const double p = 2 * denominator * denominator;
  return u * u * u * (10 - p + (2 * p - 15) * u + (6 - p) * u * u);
}

double g_blend(double u, double q) {
  return u * (q + u * (2 * q + u * (8 - 12 * q + u * (14 * q - 11 + u * (4 - 5 * q)))));
}

double h_blend(double u, double q) {
  return u * (q + u * (2 * q + u * u * (-2 * q - u * q)));
}

// Weights of p0 and p2, shaped by the factor of p1.
void s1Influence(double k, double t, double s1, double *a0, double *a2) {
  if (s1 < 0) {
    *a0 = h_blend(-t, -s1);
    *a2 = g_blend(t, -s1);
    return;
  }
  double tk = k + 1 + s1;
  *a0 = (t + k + 1 < tk) ? f_blend(t + k + 1 - tk, k - tk) : 0.0;
  tk = k + 1 - s1;
  *a2 = f_blend(t + k + 1 - tk, k + 2 - tk);
}

// Weights of p1 and p3, shaped by the factor of p2.
void s2Influence(double k, double t, double s2, bool positive, double *a1, double *a3) {
  if (!positive) {
    *a1 = g_blend(1 - t, -s2);
    *a3 = h_blend(t - 1, -s2);
    return;
  }
  double tk = k + 2 + s2;
  *a1 = f_blend(t + k + 1 - tk, k + 1 - tk);
  tk = k + 2 - s2;
  *a3 = (t + k + 1 > tk) ? f_blend(t + k + 1 - tk, k + 3 - tk) : 0.0;
}

ScreenPoint curvePoint(const Window &w, int k, double t, bool s2Positive) {
  double a0, a1, a2, a3;
  s1Influence(k, t, w.s1, &a0, &a2);
  s2Influence(k, t, w.s2, s2Positive, &a1, &a3);
  const double sum = a0 + a1 + a2 + a3;
  if (!std::isfinite(sum) || sum == 0.0)
    return w.p1;
  const double x = (a0 * w.p0.x + a1 * w.p1.x + a2 * w.p2.x + a3 * w.p3.x) / sum;
  const double y = (a0 * w.p0.y + a1 * w.p1.y + a2 * w.p2.y + a3 * w.p3.y) / sum;
  return {round2(x), round2(y)};
}

ScreenPoint curvePoint(const Window &w, int k, double t) {
  return curvePoint(w, k, t, w.s2 >= 0);
}

// The parameter step of a segment: more points for long segments and sharp
// bends, never fewer than five.
float stepComputing(const Window &w, int k, float precision) {
  const ScreenPoint start = w.s1 > 0 ? curvePoint(w, k, 0.0) : w.p1;
  const ScreenPoint end = w.s2 > 0 ? curvePoint(w, k, 1.0) : w.p2;
  const ScreenPoint middle = curvePoint(w, k, 0.5, w.s2 > 0);

  const float ax = float(int64_t(start.x) - middle.x), ay = float(int64_t(start.y) - middle.y);
  const float bx = float(int64_t(end.x) - middle.x), by = float(int64_t(end.y) - middle.y);
  const double lengths = (double(ax) * ax + double(ay) * ay) * (double(bx) * bx + double(by) * by);
  const float root = float(std::sqrt(lengths));
  const float cosine = root == 0.0f ? 0.0f : (ax * bx + ay * by) / root;

  const double ex = double(int64_t(end.x) - start.x), ey = double(int64_t(end.y) - start.y);
  const int64_t distance = int64_t(std::sqrt(ex * ex + ey * ey));
  const int64_t steps = int64_t(std::sqrt(double(distance))) / 2 + int64_t((1.0f + cosine) * 10.0f);
  if (steps <= 0)
    return 0.2f;
  const float step = precision / float(steps);
  if (!(step > 0.0f) || step > 0.2f)
    return 0.2f;
  return step;
}

// Hands the points of one segment to the sink (any callable taking x and y)
// and remembers the first point handed during the whole evaluation.
template <class Sink> class SegmentEvaluator {
public:
  SegmentEvaluator(float precision, Sink &sink) : precision_(precision), sink_(sink) {}

  void evaluate(const Window &w, int k) {
    const double step = (w.s1 == 0.0 && w.s2 == 0.0) ? 1.0 : stepComputing(w, k, precision_);
    for (double t = 0.0; t < 1.0; t += step)
      hand(curvePoint(w, k, t));
  }

  void hand(const ScreenPoint &p) {
    if (!haveFirst_) {
      first_ = p;
      haveFirst_ = true;
    }
    sink_(p.x, p.y);
  }

  bool haveFirst() const { return haveFirst_; }
  const ScreenPoint &first() const { return first_; }

private:
  float precision_;
  Sink &sink_; // borrows
  bool haveFirst_ = false;
  ScreenPoint first_;
};

// A point in screen pixels before the scroll is taken off: the curve is
// evaluated there and the scroll taken off its points as they are handed
// on, so that a flattening serves every scroll position (see
// render/splineCache.h).
ScreenPoint screenPoint(const CFigContext *ctx, const FigPoint *p) {
  return {figToScreen(screenScaleX(ctx), p->x, 0), figToScreen(screenScaleY(ctx), p->y, 0)};
}

// Shape factors outside [-1, 1] do not occur in valid figures; clamping them
// keeps the blending weights finite and the curve near its points.
double factor(const FigShapeFactor *f) {
  return std::clamp(f->value, -1.0, 1.0);
}

// Whether the spline has the points and a shape factor for each of them that
// an evaluation needs.
bool evaluable(const FigSpline *spline, int minPoints) {
  int points = 0;
  for (const FigPoint *p = spline->points; p != nullptr; p = p->next)
    ++points;
  int factors = 0;
  for (const FigShapeFactor *f = spline->shapeFactors; f != nullptr && factors < points;
       f = f->next)
    ++factors;
  return points >= minPoints && factors >= points;
}

bool start(CFigContext *ctx, FigSpline *spline, SplinePointCallback callback, int minPoints) {
  init_pointlist();
  done = false;
  return ctx != nullptr && spline != nullptr && callback != nullptr && evaluable(spline, minPoints);
}

// A segment evaluation never left out.
struct EverySegment {
  bool operator()(const Window &, int) const { return false; }
};

// Skip: a callable taking a window and its index, true to leave the
// segment's points out.
template <class Sink, class Skip = EverySegment>
void openSpline(CFigContext *ctx, FigSpline *spline, float precision, Sink &sink,
                Skip skip = Skip()) {
  SegmentEvaluator<Sink> evaluator(precision, sink);

  // The first point stands in for the point before it; p3 runs through the
  // chain, its factor alongside.
  const FigPoint *first = spline->points;
  const FigPoint *second = first->next;
  const FigPoint *last = second->next ? second->next : second;
  const FigShapeFactor *lastFactor =
      second->next ? spline->shapeFactors->next->next : spline->shapeFactors->next;
  Window w;
  w.p0 = w.p1 = screenPoint(ctx, first);
  w.p2 = screenPoint(ctx, second);
  w.p3 = screenPoint(ctx, last);
  w.s1 = factor(spline->shapeFactors);
  w.s2 = factor(spline->shapeFactors->next);
  int k = 0;
  for (;;) {
    if (!skip(w, k))
      evaluator.evaluate(w, k);
    if (done) {
      sink(w.p3.x, w.p3.y);
      return;
    }
    if (last->next == nullptr)
      break;
    w.p0 = w.p1;
    w.p1 = w.p2;
    w.p2 = w.p3;
    w.s1 = w.s2;
    w.s2 = factor(lastFactor);
    last = last->next;
    lastFactor = lastFactor->next;
    w.p3 = screenPoint(ctx, last);
    ++k;
  }
  // The last point stands in for the point after it.
  w.p0 = w.p1;
  w.p1 = w.p2;
  w.p2 = w.p3;
  w.s1 = w.s2;
  w.s2 = factor(lastFactor);
  if (!skip(w, k))
    evaluator.evaluate(w, k);
  sink(w.p3.x, w.p3.y);
}

template <class Sink, class Skip = EverySegment>
void closedSpline(CFigContext *ctx, FigSpline *spline, float precision, Sink &sink,
                  Skip skip = Skip()) {
  SegmentEvaluator<Sink> evaluator(precision, sink);

  const FigPoint *firstPoint = spline->points;
  const FigShapeFactor *firstFactor = spline->shapeFactors;
  // The chain wraps from its last point to its first.
  auto nextPoint = [firstPoint](const FigPoint *p) { return p->next ? p->next : firstPoint; };
  int count = 0;
  for (const FigPoint *p = firstPoint; p != nullptr; p = p->next)
    ++count;
  // Factors beyond the point count belong to no point; the wrap ignores them.
  const FigShapeFactor *lastFactor = firstFactor;
  for (int i = 1; i < count; ++i)
    lastFactor = lastFactor->next;
  auto nextFactor = [firstFactor, lastFactor](const FigShapeFactor *f) {
    return f == lastFactor ? firstFactor : f->next;
  };

  const FigPoint *c0 = firstPoint;
  const FigShapeFactor *f0 = firstFactor;
  for (int k = 0; k < count; ++k) {
    const FigPoint *c1 = nextPoint(c0), *c2 = nextPoint(c1), *c3 = nextPoint(c2);
    const FigShapeFactor *f1 = nextFactor(f0), *f2 = nextFactor(f1);
    Window w;
    w.p0 = screenPoint(ctx, c0);
    w.p1 = screenPoint(ctx, c1);
    w.p2 = screenPoint(ctx, c2);
    w.p3 = screenPoint(ctx, c3);
    w.s1 = factor(f1);
    w.s2 = factor(f2);
    if (!skip(w, k))
      evaluator.evaluate(w, k);
    if (done)
      break;
    c0 = c1;
    f0 = f1;
  }
  if (evaluator.haveFirst())
    sink(evaluator.first().x, evaluator.first().y);
}

// Runs one generator into the callback. Painting hands the points to the
// point buffer: a curve too long for it is evaluated a second time with its
// far off-screen stretches shortened, so that its visible part and its end
// survive.
// Returns whether the curve was shortened.
template <class Generator>
bool run(CFigContext *ctx, SplinePointCallback callback, Generator generate) {
  const int dx = ctx->shiftX, dy = ctx->shiftY;
  if (callback != add_point_to_list) {
    auto sink = [callback, dx, dy](int x, int y) { callback(x - dx, y - dy); };
    generate(sink);
    return false;
  }
  CurveBufferWriter out(ctx);
  auto sink = [&out, dx, dy](int x, int y) { out.add(x - dx, y - dy); };
  generate(sink);
  const bool shortened = out.restartShortened();
  if (shortened) {
    done = false;
    generate(sink);
  }
  out.finish();
  return shortened;
}

} // namespace

bool compute_open_spline(CFigContext *ctx, FigSpline *spline, float precision,
                         bool (*callback)(int, int)) {
  if (!start(ctx, spline, callback, 2))
    return false;
  const bool painting = callback == add_point_to_list;
  if (painting && takeKeptSplinePoints(ctx, spline, false, precision))
    return true;
  const bool shortened =
      run(ctx, callback, [&](auto &sink) { openSpline(ctx, spline, precision, sink); });
  if (painting)
    keepSplinePoints(ctx, spline, false, precision, shortened);
  return true;
}

bool compute_closed_spline(CFigContext *ctx, FigSpline *spline, float precision,
                           bool (*callback)(int, int)) {
  if (!start(ctx, spline, callback, 3))
    return false;
  const bool painting = callback == add_point_to_list;
  if (painting && takeKeptSplinePoints(ctx, spline, true, precision))
    return true;
  const bool shortened =
      run(ctx, callback, [&](auto &sink) { closedSpline(ctx, spline, precision, sink); });
  if (painting)
    keepSplinePoints(ctx, spline, true, precision, shortened);
  return true;
}

bool spline_curve_sides(CFigContext *ctx, FigSpline *spline, float precision, unsigned sides,
                        CurveSides *out) {
  const bool closed = spline != nullptr && spline->subType % 2 != 0;
  if (ctx == nullptr || spline == nullptr || out == nullptr || !evaluable(spline, closed ? 3 : 2))
    return false;
  const int dx = ctx->shiftX, dy = ctx->shiftY;
  bool started = false;
  bool haveFirst = false;
  CurveSides &box = *out;
  auto sink = [&](int x, int y) {
    x -= dx;
    y -= dy;
    if (!haveFirst) {
      box.first = QPoint(x, y);
      haveFirst = true;
    }
    box.last = QPoint(x, y);
    if (!started) {
      box.xmin = box.xmax = x;
      box.ymin = box.ymax = y;
      started = true;
      return;
    }
    box.xmin = std::min(box.xmin, x);
    box.xmax = std::max(box.xmax, x);
    box.ymin = std::min(box.ymin, y);
    box.ymax = std::max(box.ymax, y);
  };
  // With both factors of a segment none below zero no weight of its points
  // is below zero either: each point lies within the box of the segment's
  // four control points. The first segment of an open curve is always
  // worked out: it holds the curve's first point, where a head sits.
  auto skip = [&](const Window &w, int k) {
    if (!started || (!closed && k == 0) || !(w.s1 >= 0.0 && w.s2 >= 0.0))
      return false;
    const int x0 = std::min({w.p0.x, w.p1.x, w.p2.x, w.p3.x}) - dx;
    const int x1 = std::max({w.p0.x, w.p1.x, w.p2.x, w.p3.x}) - dx;
    const int y0 = std::min({w.p0.y, w.p1.y, w.p2.y, w.p3.y}) - dy;
    const int y1 = std::max({w.p0.y, w.p1.y, w.p2.y, w.p3.y}) - dy;
    return !((sides & SIDE_XMIN) && x0 < box.xmin) && !((sides & SIDE_YMIN) && y0 < box.ymin) &&
           !((sides & SIDE_XMAX) && x1 > box.xmax) && !((sides & SIDE_YMAX) && y1 > box.ymax);
  };
  // The flag a painter may have set is left as it was; no point buffer is
  // touched.
  const bool savedDone = done;
  done = false;
  if (closed) {
    closedSpline(ctx, spline, precision, sink, skip);
  } else {
    // The open curve's last point is handed whatever is left out, so it
    // bounds the curve from the start.
    const FigPoint *last = spline->points;
    while (last->next)
      last = last->next;
    const ScreenPoint end = screenPoint(ctx, last);
    box.xmin = box.xmax = end.x - dx;
    box.ymin = box.ymax = end.y - dy;
    started = true;
    openSpline(ctx, spline, precision, sink, skip);
  }
  done = savedDone;
  return haveFirst;
}
