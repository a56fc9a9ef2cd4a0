// Speed of the rendering toolbox on large inputs: the bounds of a whole
// drawing, the flattening of a long X-spline and the grid at the zoom
// extremes. Each scaled benchmark reports its complexity fit, which must stay
// linear in the work.

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/settings.h"
#include "render/gfx_lowlevel.h"
#include "render/globals.h"
#include "render/grid.h"
#include "render/u_draw_spline.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Builds figures in memory, then times one rendering call on them in each benchmark's state loop,
// so the setup stays out of the measurement. The small builders return heap-allocated lists that
// sampleObject hangs on its objects, and BM_DrawingBounds appends those to its context's drawing.
// longXSpline links its own lists, because its length comes from the benchmark argument. Each
// benchmark has its own CFigContext at 80 pixels per inch, but npoints and gridDefinitions are
// shared state that outlives a run.
FigPoint *chain(std::initializer_list<QPoint> points, int dx, int dy) {
  FigPoint *first = nullptr, *last = nullptr;
  for (const QPoint &p : points) {
    auto *point = new FigPoint(p.x() + dx, p.y() + dy);
    (last ? last->next : first) = point;
    last = point;
  }
  return first;
}

FigShapeFactor *factors(std::initializer_list<double> values) {
  FigShapeFactor *first = nullptr, *last = nullptr;
  for (double v : values) {
    auto *f = new FigShapeFactor;
    f->value = v;
    (last ? last->next : first) = f;
    last = f;
  }
  return first;
}

FigArrow *arrow(int type) {
  auto *a = new FigArrow;
  a->type = type;
  a->style = 1;
  a->thickness = 1;
  a->width = 60;
  a->height = 120;
  return a;
}

// One of eight kinds of object, placed by its index on a 100 x n lattice.
FigObject *sampleObject(int i) {
  // Objects fill rows of 100, 1500 units apart: i = 250 gives dx = 75000, dy = 3000 and, as 250 %
  // 8 = 2, a spline.
  const int dx = (i % 100) * 1500, dy = (i / 100) * 1500;
  switch (i % 8) {
  case 0: {
    auto *line = new FigLine;
    line->subType = 1;
    line->thickness = 2;
    line->points = chain({{0, 0}, {600, 100}, {300, 900}, {1000, 1000}}, dx, dy);
    line->forwardArrow = arrow(1);
    line->backwardArrow = arrow(5);
    return line;
  }
  case 1: {
    auto *polygon = new FigLine;
    polygon->subType = 3;
    polygon->thickness = 3;
    // The first point is repeated at the end to close the outline.
    polygon->points = chain({{0, 0}, {900, 0}, {900, 700}, {100, 900}, {0, 0}}, dx, dy);
    return polygon;
  }
  case 2: {
    auto *spline = new FigSpline;
    spline->subType = 4;
    spline->thickness = 1;
    spline->points = chain({{0, 0}, {400, 800}, {800, 0}, {1200, 800}}, dx, dy);
    // One factor per point, in the same order; both ends are 0.
    spline->shapeFactors = factors({0, 1, -1, 0});
    spline->forwardArrow = arrow(2);
    return spline;
  }
  case 3: {
    auto *arc = new FigArc;
    arc->thickness = 1;
    arc->direction = 1;
    arc->centerX = float(dx + 500);
    arc->centerY = float(dy + 500);
    // All three points lie 500 units from the centre, so they agree with one circle.
    arc->point[0] = FigPoint(dx + 1000, dy + 500);
    arc->point[1] = FigPoint(dx + 500, dy);
    arc->point[2] = FigPoint(dx, dy + 500);
    arc->forwardArrow = arrow(3);
    arc->backwardArrow = arrow(9);
    return arc;
  }
  case 4:
  case 5: {
    auto *ellipse = new FigEllipse;
    ellipse->thickness = 2;
    ellipse->center = FigPoint(dx + 600, dy + 600);
    ellipse->radii = FigPoint(500, 300);
    // Cases 4 and 5 differ only here, which puts both turned and unturned ellipses in the mix.
    ellipse->angle = i % 8 == 4 ? 0.7f : 0.0f;
    ellipse->start = ellipse->center;
    ellipse->end = FigPoint(dx + 1100, dy + 900);
    return ellipse;
  }
  case 6: {
    auto *text = new FigText;
    text->x = dx;
    text->y = dy + 500;
    text->fontSize = 12;
    text->width = 900;
    text->descent = 3;
    text->angle = 0.3f;
    text->cachedZoom = 1.0f; // measured already
    return text;
  }
  default: {
    auto *compound = new FigCompound;
    for (int k = 0; k < 2; ++k) {
      auto *line = new FigLine;
      line->subType = 1;
      line->thickness = 1;
      // k = 0 gives a level line; k = 1 one that falls from dy + 200 to dy + 500.
      line->points = chain({{0, 0}, {700, 300 * k}}, dx, dy + 200 * k);
      compound->members->append(line);
    }
    return compound;
  }
  }
}

void BM_DrawingBounds(benchmark::State &state) {
  const int count = int(state.range(0));
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  for (int i = 0; i < count; ++i)
    ctx.drawing.objects.append(sampleObject(i));
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  for (auto _ : state) {
    ctx.drawing.getBounds(&ctx, &xmin, &ymin, &xmax, &ymax, true, true);
    // Using a result keeps the compiler from dropping the call.
    benchmark::DoNotOptimize(xmax);
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrawingBounds)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A zigzag X-spline of `count` points, 10 pixels apart at zoom 1, with
// approximating and interpolating factors in turn.
std::unique_ptr<FigSpline> longXSpline(int count) {
  auto spline = std::make_unique<FigSpline>();
  spline->subType = 4;
  FigPoint *last = nullptr;
  FigShapeFactor *lastFactor = nullptr;
  for (int i = 0; i < count; ++i) {
    // Each row holds 1000 points, so i = 1001 lands at (150, 750). Between rows x jumps from
    // 149850 back to 0, which adds one long segment per 1000 points.
    auto *p = new FigPoint((i % 1000) * 150, (i / 1000) * 600 + (i % 2) * 150);
    auto *f = new FigShapeFactor;
    // Five points get 0, 1, -1, 1, 0: the ends are fixed at 0 whatever their parity.
    f->value = (i == 0 || i == count - 1) ? 0.0 : (i % 2 ? 1.0 : -1.0);
    (last ? last->next : spline->points) = p;
    (lastFactor ? lastFactor->next : spline->shapeFactors) = f;
    last = p;
    lastFactor = f;
  }
  return spline;
}

void BM_FlattenXSpline(benchmark::State &state) {
  const int count = int(state.range(0));
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  auto spline = longXSpline(count);
  for (auto _ : state) {
    compute_open_spline(&ctx, spline.get(), 0.5f, add_point_to_list);
    benchmark::DoNotOptimize(npoints);
  }
  // Read after the loop, so this is what the last call left in npoints.
  state.counters["points"] = double(npoints);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FlattenXSpline)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The Small grid (index 1, half a centimetre) over a 1200 x 900 canvas; the
// argument is the zoom in hundredths.
void BM_DrawSmallGrid(benchmark::State &state) {
  const float zoom = float(state.range(0)) / 100.0f;
  // The definitions are shared between runs, so they are created only while the list is empty;
  // gridIndex 1 below needs them.
  if (gridDefinitions.isEmpty())
    createDefaultGridDefinitions();
  QImage image(1200, 900, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Declared after the image so that it is destroyed first, as a QPainter must not outlive its
  // paint device.
  QPainter painter(&image);
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.metric = true;
  ctx.gridOn = true;
  ctx.gridIndex = 1;
  ctx.zoom = zoom;
  ctx.setPainter(&painter);
  for (auto _ : state)
    drawGrid(&ctx);
  // Half a centimetre in pixels: about 0.157 at zoom 0.01 and 1575 at 99.99.
  const double spacing = 0.5 * double(zoom) * 80.0 / 2.54;
  state.counters["spacing_px"] = spacing;
  // Worked out from the spacing, not counted in drawGrid, with one extra line per direction for
  // position 0. At zoom 99.99 both quotients floor to 0, leaving 2.
  state.counters["lines"] = std::floor(1200 / spacing) + std::floor(900 / spacing) + 2;
  // The context only borrows the local painter, so it is detached before both go out of scope.
  ctx.setPainter(nullptr);
}
BENCHMARK(BM_DrawSmallGrid)->Arg(1)->Arg(9999)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace TRAZEL_UNITY_ID
