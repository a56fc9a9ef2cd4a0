#include "render/u_arrow.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

// clang-format off
const ArrowShape arrow_shapes[ARROW_SHAPE_COUNT] = {
  // type 0: stick
  {3, 1, 0, 1, 1, 0, 2.15, {{-1, 0.5}, {0, 0}, {-1, -0.5}}, {}},
  {0, 0, 0, 1, 1, 0, 0.0, {}, {}},
  // type 1: closed triangle
  {4, 1, 0, 1, 1, 0, 2.1, {{-1, 0.5}, {0, 0}, {-1, -0.5}, {-1, 0.5}}, {}},
  {4, 1, 0, 1, 1, 0, 2.1, {{-1, 0.5}, {0, 0}, {-1, -0.5}, {-1, 0.5}}, {}},
  // type 2: indented butt
  {5, 1, 0, 1, 1, 0, 2.6, {{-1.25, 0.5}, {0, 0}, {-1.25, -0.5}, {-1, 0}, {-1.25, 0.5}}, {}},
  {5, 1, 0, 1, 1, 0, 2.6, {{-1.25, 0.5}, {0, 0}, {-1.25, -0.5}, {-1, 0}, {-1.25, 0.5}}, {}},
  // type 3: pointed butt
  {5, 1, 0, 1, 1, 0, 1.5, {{-0.75, 0.5}, {0, 0}, {-0.75, -0.5}, {-1, 0}, {-0.75, 0.5}}, {}},
  {5, 1, 0, 1, 1, 0, 1.5, {{-0.75, 0.5}, {0, 0}, {-0.75, -0.5}, {-1, 0}, {-0.75, 0.5}}, {}},
  // type 4: diamond
  {5, 1, 0, 1, 1, 0, 1.15, {{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}, {-1, 0}, {-0.5, 0.5}}, {}},
  {5, 1, 0, 1, 1, 0, 1.15, {{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}, {-1, 0}, {-0.5, 0.5}}, {}},
  // type 5: circle (computed)
  {0, 0, 0, 1, 1, 0, 0.0, {}, {}},
  {0, 0, 0, 1, 1, 0, 0.0, {}, {}},
  // type 6: half circle (computed)
  {0, 0, 0, 1, 1, 0, -1.0, {}, {}},
  {0, 0, 0, 1, 1, 0, -1.0, {}, {}},
  // type 7: square
  {5, 1, 0, 1, 1, 0, 0.0, {{-1, 0.5}, {0, 0.5}, {0, -0.5}, {-1, -0.5}, {-1, 0.5}}, {}},
  {5, 1, 0, 1, 1, 0, 0.0, {{-1, 0.5}, {0, 0.5}, {0, -0.5}, {-1, -0.5}, {-1, 0.5}}, {}},
  // type 8: reversed triangle
  {4, 1, 0, 1, 0, 0, 0.0, {{-1, 0}, {0, 0.5}, {0, -0.5}, {-1, 0}}, {}},
  {4, 1, 0, 1, 0, 0, 0.0, {{-1, 0}, {0, 0.5}, {0, -0.5}, {-1, 0}}, {}},
  // type 9: indented butt with one half filled
  {5, 1, 3, 0, 1, 0, 2.6, {{-1.25, 0.5}, {0, 0}, {-1.25, -0.5}, {-1, 0}, {-1.25, 0.5}},
   {{-1.25, -0.5}, {0, 0}, {-1, 0}}},
  {5, 1, 3, 0, 1, 0, 2.6, {{-1.25, 0.5}, {0, 0}, {-1.25, -0.5}, {-1, 0}, {-1.25, 0.5}},
   {{-1.25, 0.5}, {0, 0}, {-1, 0}}},
  // type 10: half triangle
  {4, 1, 0, 1, 1, 1, 2.5, {{-1, 0.5}, {0, 0}, {-1, 0}, {-1, 0.5}}, {}},
  {4, 1, 0, 1, 1, 1, 2.5, {{-1, 0.5}, {0, 0}, {-1, 0}, {-1, 0.5}}, {}},
  // type 11: half indented butt
  {4, 1, 0, 1, 1, 1, 3.5, {{-1.25, 0.5}, {0, 0}, {-1, 0}, {-1.25, 0.5}}, {}},
  {4, 1, 0, 1, 1, 1, 3.5, {{-1.25, 0.5}, {0, 0}, {-1, 0}, {-1.25, 0.5}}, {}},
  // type 12: half pointed butt
  {4, 1, 0, 1, 1, 1, 2.5, {{-0.75, 0.5}, {0, 0}, {-1, 0}, {-0.75, 0.5}}, {}},
  {4, 1, 0, 1, 1, 1, 2.5, {{-0.75, 0.5}, {0, 0}, {-1, 0}, {-0.75, 0.5}}, {}},
  // type 13: backward stick, bar
  {3, 0, 0, 1, 1, 0, -1.0, {{0, 0.5}, {-1, 0}, {0, -0.5}}, {}},
  {2, 1, 0, 1, 1, 0, 0.0, {{0, 0.5}, {0, -0.5}}, {}},
  // type 14: open box, bracket
  {4, 0, 0, 1, 1, 0, -1.0, {{0, 0.5}, {-1, 0.5}, {-1, -0.5}, {0, -0.5}}, {}},
  {4, 1, 0, 1, 1, 0, 0.0, {{-1, 0.5}, {0, 0.5}, {0, -0.5}, {-1, -0.5}}, {}},
};
// clang-format on

namespace {

constexpr int CIRCLE_TYPE = 5;
constexpr int HALF_CIRCLE_TYPE = 6;

// A head's own thickness as the int line thickness of its clip band; values
// no figure holds are kept inside the int range.
int truncatedThickness(float thickness) {
  if (!std::isfinite(thickness))
    return 0;
  return int(std::clamp(thickness, -1.0e6f, 1.0e6f));
}

// The head's frame: T(p, q) is the screen point p along the line (towards
// the tip) and q across it from an origin.
struct HeadFrame {
  double c = 1.0, s = 0.0;
  QPoint at(double ox, double oy, double p, double q) const {
    return QPoint(round2(ox + c * p + s * q), round2(oy + c * q - s * p));
  }
};

void clearCounts(long *npoints, int *nfill, int *nclip) {
  if (npoints)
    *npoints = 0;
  if (nfill)
    *nfill = 0;
  if (nclip)
    *nclip = 0;
}

} // namespace

const ArrowShape &arrowShape(int type, int style) {
  const long index = long(style) + 2L * long(type);
  return arrow_shapes[(index < 0 || index >= ARROW_SHAPE_COUNT) ? 0 : index];
}

int circleArrowPointCount(float zoom) {
  if (!std::isfinite(zoom))
    return MAX_ARROW_POINTS;
  const int n = round2(double(zoom) * 0.25) + 40;
  return std::clamp(n, 2, MAX_ARROW_POINTS);
}

void calc_arrow(CFigContext *ctx, int x1, int y1, int x2, int y2, int lineThickness, FigArrow *head,
                QPoint *points, long *npoints, QPoint *fill, int *nfill, QPoint *clip, int *nclip,
                int) {
  clearCounts(npoints, nfill, nclip);
  if (ctx == nullptr || head == nullptr || points == nullptr || npoints == nullptr)
    return;
  const float zoom = ctx->zoom;
  const float scale = screenScaleX(ctx);
  const int wd = scaleToScreen(scale, head->width);
  const int ht = scaleToScreen(scale, head->height);
  const double t = std::isfinite(head->thickness) ? double(head->thickness) : 0.0;
  const int halfthick = round2(double(zoom * float(lineThickness) * 0.5f + 1.0f));
  if (wd == 0 || ht == 0 || (x1 == x2 && y1 == y2))
    return;

  const ArrowShape &row = arrowShape(head->type, head->style);
  const double tip = double(zoom) * row.tipFactor;
  double mv = 0.0;
  if (tip > 0)
    mv = t / (2.0 * std::sin(std::atan(double(wd) / (tip * ht))));
  else if (tip == 0)
    mv = t / 2.0;

  // y taken upwards; the tip moves back along the line by mv so that the
  // thick outline ends at the end point.
  const double dx = double(x2) - x1, dy = double(y1) - y2;
  const double alpha = std::atan2(dy, -dx);
  const double xs = x2 + mv * std::cos(alpha), ys = y2 + mv * std::sin(alpha);
  const int xd = round2(xs), yd = round2(ys);
  const double len = std::sqrt(dx * dx + dy * dy);
  HeadFrame frame;
  frame.c = dx / len;
  frame.s = dy / len;

  if (head->type == CIRCLE_TYPE || head->type == HALF_CIRCLE_TYPE) {
    const bool full = head->type == CIRCLE_TYPE;
    const double theta0 = compute_angle(dx, dy);
    // The circle spans from the moved-back tip to ht behind it; the half
    // circle is centred on the moved-back tip.
    const double bx = full ? xs + ht * std::cos(alpha) : xs;
    const double by = full ? ys + ht * std::sin(alpha) : ys;
    const int xc = int((xs + bx) / 2.0 + 0.5), yc = int((ys + by) / 2.0 + 0.5);
    const double r = ht / 2.0;
    const int n = circleArrowPointCount(zoom);
    const double start = full ? 5.0 * M_PI / 2.0 - theta0 : 3.0 * M_PI / 2.0 - theta0;
    const double sweep = full ? 2.0 * M_PI : M_PI;
    for (int j = 0; j < n; ++j) {
      const double phi = start - j * sweep / (n - 1);
      points[j] = QPoint(round2(round2(r * std::cos(phi)) + double(xc)),
                         round2(round2(r * std::sin(phi)) + double(yc)));
    }
    *npoints = removeDuplicates(points, n);
    if (clip != nullptr && nclip != nullptr) {
      const double front = r + t / 2.0;
      const double lo = std::min(double(-halfthick), -front);
      const double hi = std::max(double(halfthick), front);
      clip[0] = frame.at(xc, yc, 0, -front);
      clip[1] = frame.at(xc, yc, 0, lo);
      clip[2] = frame.at(xc, yc, front, lo);
      clip[3] = frame.at(xc, yc, front, hi);
      clip[4] = frame.at(xc, yc, 0, hi);
      *nclip = 5;
    }
    return;
  }

  const int offs =
      row.half ? round2(double(1200.0f / ctx->pixPerInchX * float(lineThickness - t) * 0.5f)) : 0;
  double qmin = 100000.0, qmax = -100000.0;
  auto place = [&](double X, double Y) {
    const double q = wd * Y - offs;
    qmin = std::min(qmin, q);
    qmax = std::max(qmax, q);
    return frame.at(xd, yd, ht * X, q);
  };
  for (int i = 0; i < row.numPoints; ++i)
    points[i] = place(row.points[i].x, row.points[i].y);
  *npoints = row.numPoints;
  if (fill != nullptr && nfill != nullptr) {
    for (int i = 0; i < row.numFillPoints; ++i)
      fill[i] = place(row.fillPoints[i].x, row.fillPoints[i].y);
    *nfill = row.numFillPoints;
  }
  const double lo = std::min(qmin, double(-halfthick));
  const double hi = std::max(qmax, double(halfthick));

  if (row.clip && clip != nullptr && nclip != nullptr) {
    const auto &P = row.points;
    const double xtip = ht * P[row.tipIndex].x;
    for (int i = 0; i < 3; ++i)
      clip[i] = frame.at(xd, yd, ht * P[i].x, wd * P[i].y - offs);
    clip[3] = frame.at(xd, yd, ht * P[2].x, lo);
    clip[4] = frame.at(x2, y2, xtip, -halfthick);
    clip[5] = frame.at(x2, y2, xtip, halfthick);
    clip[6] = frame.at(xd, yd, ht * P[0].x, hi);
    *nclip = 7;
  }
}

void get_arrowpoints(CFigContext *ctx, FigObject *object, int kind, QPoint *path, int skip,
                     QPoint *forwardFill, int *nForwardFill, QPoint *backwardFill,
                     int *nBackwardFill, QPoint *forwardClip, int *nForwardClip,
                     QPoint *backwardClip, int *nBackwardClip) {
  if (ctx == nullptr || object == nullptr)
    return;
  FigArrow *forward = object->forwardArrow;
  FigArrow *backward = object->backwardArrow;
  auto forwardHead = [&](int x1, int y1, int x2, int y2) {
    calc_arrow(ctx, x1, y1, x2, y2, truncatedThickness(forward->thickness), forward, farpts, &nfpts,
               forwardFill, nForwardFill, forwardClip, nForwardClip, 0);
  };
  auto backwardHead = [&](int x1, int y1, int x2, int y2) {
    calc_arrow(ctx, x1, y1, x2, y2, truncatedThickness(backward->thickness), backward, barpts,
               &nbpts, backwardFill, nBackwardFill, backwardClip, nBackwardClip, 0);
  };
  auto noForward = [&] { clearCounts(&nfpts, nForwardFill, nForwardClip); };
  auto noBackward = [&] { clearCounts(&nbpts, nBackwardFill, nBackwardClip); };

  if (kind == O_POLYLINE || kind == O_SPLINE) {
    // A line whose screen points collapsed into one pixel has no direction:
    // it gets no heads (and nothing is read before the path).
    const long n = path != nullptr ? std::clamp(npoints, 0L, MAX_POLYGON_POINTS) : 0;
    const long k = (skip >= 0 && skip < n - 1) ? skip : 0;
    if (forward) {
      if (n >= 2)
        forwardHead(path[n - 2 - k].x(), path[n - 2 - k].y(), path[n - 1].x(), path[n - 1].y());
      else
        noForward();
    }
    if (backward) {
      if (n >= 2)
        backwardHead(path[1 + k].x(), path[1 + k].y(), path[0].x(), path[0].y());
      else
        noBackward();
    }
    return;
  }

  auto *arc = kind == O_ARC ? dynamic_cast<FigArc *>(object) : nullptr;
  if (arc == nullptr) {
    if (forward)
      noForward();
    if (backward)
      noBackward();
    return;
  }
  // The centre keeps its fraction on the screen; the direction point lies a
  // radius away along the tangent, behind the end in the arc's sense.
  const float cx = screenScaleX(ctx) * arc->centerX - float(ctx->shiftX);
  const float cy = screenScaleY(ctx) * arc->centerY - float(ctx->shiftY);
  if (forward) {
    const QPoint end = toScreen(ctx, arc->point[2].x, arc->point[2].y);
    int x1 = 0, y1 = 0;
    compute_normal(cx, cy, end.x(), end.y(), arc->direction, &x1, &y1);
    forwardHead(x1, y1, end.x(), end.y());
  }
  if (backward) {
    const QPoint end = toScreen(ctx, arc->point[0].x, arc->point[0].y);
    int x1 = 0, y1 = 0;
    compute_normal(cx, cy, end.x(), end.y(), arc->direction != 0 ? 0 : 1, &x1, &y1);
    backwardHead(x1, y1, end.x(), end.y());
  }
}

bool clipsArrowHeads(CFigContext *ctx, int lineThickness) {
  return getThickness(ctx, lineThickness, ctx->zoom) > 1;
}

bool setArrowClipping(CFigContext *ctx, QPoint *forwardClip, int nForward, QPoint *backwardClip,
                      int nBackward, int lineThickness, QRegion &saved) {
  if (ctx == nullptr || ctx->painter == nullptr || !ctx->painter->isActive())
    return false;
  if (!clipsArrowHeads(ctx, lineThickness))
    return false;
  QPainter *painter = ctx->painter;
  saved = painter->clipRegion();
  bool applied = false;
  const struct {
    QPoint *points;
    int count;
  } polygons[2] = {{forwardClip, nForward}, {backwardClip, nBackward}};
  for (const auto &polygon : polygons) {
    if (polygon.points == nullptr || polygon.count <= 0)
      continue;
    QPolygon outline;
    toPolygon(outline, polygon.points, std::min(polygon.count, MAX_ARROW_CLIP_POINTS));
    const QPaintDevice *device = painter->device();
    // The heads of a very wide line reach far beyond the device, and Qt
    // makes an empty region of a polygon that tall (leaking its edge table),
    // which left the band beside the heads unclipped; the part on the device
    // is all the clip needs.
    const QRect onDevice(-2, -2, device->width() + 4, device->height() + 4);
    if (!onDevice.contains(outline.boundingRect()))
      outline = outline.intersected(QPolygon(onDevice, true));
    const QRegion head(outline, Qt::OddEvenFill);
    const QRegion base = painter->hasClipping() ? painter->clipRegion()
                                                : QRegion(0, 0, device->width(), device->height());
    painter->setClipRegion(base.subtracted(head), Qt::ReplaceClip);
    applied = true;
  }
  return applied;
}

void draw_arrow32(CFigContext *ctx, FigObject *object, FigArrow *head, QPoint *points, long npoints,
                  QPoint *fill, int nfill, int paintMode) {
  if (ctx == nullptr || object == nullptr || head == nullptr || points == nullptr || npoints <= 0 ||
      object->thickness == 0)
    return;
  const int pen = object->penColor;
  // Hollow heads are white inside whatever the pen colour: area fill 0 is
  // white for black, 20 the colour itself for white, 40 the white tint
  // otherwise.
  const int hollow = (pen == 0 || pen == -1) ? 0 : (pen == 7 ? 20 : 40);
  int areaFill = -1;
  if (head->type >= 1 && head->type <= 12)
    areaFill = head->style == 1 ? 20 : hollow;
  const int width = std::isfinite(head->thickness)
                        ? round2(std::clamp(double(head->thickness), -1.0e6, 1.0e6))
                        : 0;
  const int count = int(std::min<long>(npoints, MAX_ARROW_POINTS));
  constexpr int solid = 0, miter = 0, butt = 0;
  if (fill == nullptr || nfill <= 0) {
    pw_polygon(ctx, points, count, paintMode, width, solid, 0.0f, miter, butt, areaFill, pen, pen);
    return;
  }
  pw_polygon(ctx, points, count, paintMode, 0, solid, 0.0f, miter, butt, hollow, pen, pen);
  pw_polygon(ctx, points, count, paintMode, width, solid, 0.0f, miter, butt, -1, pen, pen);
  pw_polygon(ctx, fill, std::min(nfill, MAX_ARROW_FILL_POINTS), paintMode, 0, solid, 0.0f, miter,
             butt, 20, pen, pen);
}
