#include "render/splineCache.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/gfx_lowlevel.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Entries kept at most; the cache starts afresh when it is full.
constexpr std::size_t MAX_KEPT_SPLINES = 250000;

// Everything of the view that a flattening depends on, the scroll position
// aside. Floats are compared by their bits, so that only the very same
// values match.
struct View {
  std::uint32_t zoom = 0, ppiX = 0, ppiY = 0, precision = 0;
  int deviceW = -1, deviceH = -1; // the area long curves keep whole
  bool closed = false;

  bool operator==(const View &o) const {
    return zoom == o.zoom && ppiX == o.ppiX && ppiY == o.ppiY && precision == o.precision &&
           deviceW == o.deviceW && deviceH == o.deviceH && closed == o.closed;
  }
};

std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

View viewOf(const CFigContext *ctx, bool closed, float precision) {
  View v;
  v.zoom = bits(ctx->zoom);
  v.ppiX = bits(ctx->pixPerInchX);
  v.ppiY = bits(ctx->pixPerInchY);
  v.precision = bits(precision);
  if (ctx->painter && ctx->painter->device()) {
    v.deviceW = ctx->painter->device()->width();
    v.deviceH = ctx->painter->device()->height();
  }
  v.closed = closed;
  return v;
}

// One flattening, with the scroll put back (points as at scroll 0, 0).
struct Flattening {
  bool used = false;
  View view;
  bool shortened = false;
  int shiftX = 0, shiftY = 0; // the scroll a shortened flattening holds for
  std::vector<QPoint> points; // the point buffer's contents
  int lastX = -1, lastY = -1; // the buffer's last point

  bool holds(const View &v, const CFigContext *ctx) const {
    return used && view == v && (!shortened || (shiftX == ctx->shiftX && shiftY == ctx->shiftY));
  }
};

struct Entry {
  std::vector<int> coords;            // x and y of each point, in chain order
  std::vector<std::uint64_t> factors; // the factor of each point, as bits
  // The latest first: zooming in and out again finds both zooms' points.
  Flattening kept[2];
};

std::unordered_map<const FigSpline *, Entry> &entries() {
  static std::unordered_map<const FigSpline *, Entry> kept;
  return kept;
}

// Whether the spline's points and factors are those of the entry. Only one
// factor per point takes part in an evaluation.
bool sameShape(const Entry &e, const FigSpline *spline) {
  std::size_t i = 0;
  const FigShapeFactor *f = spline->shapeFactors;
  for (const FigPoint *p = spline->points; p; p = p->next, f = f ? f->next : nullptr) {
    if (i / 2 >= e.factors.size() || !f || e.coords[i] != p->x || e.coords[i + 1] != p->y ||
        e.factors[i / 2] != bits(f->value))
      return false;
    i += 2;
  }
  return i == e.coords.size();
}

} // namespace

bool takeKeptSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed,
                          float precision) {
  auto &kept = entries();
  const auto it = kept.find(spline);
  if (it == kept.end())
    return false;
  Entry &e = it->second;
  const View view = viewOf(ctx, closed, precision);
  int slot = e.kept[0].holds(view, ctx) ? 0 : e.kept[1].holds(view, ctx) ? 1 : -1;
  if (slot < 0 || !sameShape(e, spline))
    return false;
  if (slot == 1) {
    std::swap(e.kept[0], e.kept[1]);
    slot = 0;
  }
  const Flattening &f = e.kept[slot];
  const int dx = ctx->shiftX, dy = ctx->shiftY;
  QPoint *out = polygon_points;
  for (const QPoint &p : f.points)
    *out++ = QPoint(p.x() - dx, p.y() - dy);
  npoints = static_cast<long>(f.points.size());
  lastlistpx = f.lastX - dx;
  lastlistpy = f.lastY - dy;
  done = false;
  return true;
}

void keepSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed, float precision,
                      bool shortened) {
  auto &kept = entries();
  if (kept.size() >= MAX_KEPT_SPLINES && kept.find(spline) == kept.end())
    kept.clear();
  Entry &e = kept[spline];
  if (!sameShape(e, spline)) {
    e.coords.clear();
    e.factors.clear();
    const FigShapeFactor *f = spline->shapeFactors;
    for (const FigPoint *p = spline->points; p && f; p = p->next, f = f->next) {
      e.coords.push_back(p->x);
      e.coords.push_back(p->y);
      e.factors.push_back(bits(f->value));
    }
    e.kept[0].used = e.kept[1].used = false;
  }
  // The older of the two goes; its vector's room is reused.
  std::swap(e.kept[0], e.kept[1]);
  Flattening &f = e.kept[0];
  f.used = true;
  f.view = viewOf(ctx, closed, precision);
  f.shortened = shortened;
  f.shiftX = ctx->shiftX;
  f.shiftY = ctx->shiftY;
  const int dx = ctx->shiftX, dy = ctx->shiftY;
  const long count = std::max(0L, npoints);
  f.points.resize(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i)
    f.points[static_cast<std::size_t>(i)] =
        QPoint(polygon_points[i].x() + dx, polygon_points[i].y() + dy);
  f.lastX = lastlistpx + dx;
  f.lastY = lastlistpy + dy;
}

void clearKeptSplinePoints() {
  entries().clear();
}
