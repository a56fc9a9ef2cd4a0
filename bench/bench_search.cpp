// Costs of the pointer searches on large drawings, per pointer move: the hover
// search (objectSearch) and the snap-to-point search, at a position that hits
// nothing, on the first object of the list and on the last. Figures: the large
// figure in its compounds of ten, the same objects ungrouped, and the figure
// that looks like a real drawing.

#include "bench/bigFigure.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "modes/u_search.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

enum Figure : int { BigGrouped = 0, BigUngrouped = 1, Real = 2 };
enum Spot : int { Miss = 0, First = 1, Last = 2 };

struct Scene {
  std::unique_ptr<CFigContext> ctx;
  QPoint spots[3]; // miss, first object, last object
};

std::unique_ptr<CFigContext> newContext() {
  auto ctx = std::make_unique<CFigContext>();
  ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
  ctx->zoom = 1.0f;
  return ctx;
}

// A point the object lies on: its first point, an ellipse's rightmost point, a
// text's anchor, a compound's upper-left corner.
QPoint pointOn(FigObject *obj) {
  switch (obj->objectType) {
  case O_POLYLINE:
  case O_SPLINE:
    return QPoint(dynamic_cast<FigPath *>(obj)->points->x, dynamic_cast<FigPath *>(obj)->points->y);
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    return QPoint(e->center.x + e->radii.x, e->center.y);
  }
  case O_ARC:
    return QPoint(static_cast<FigArc *>(obj)->point[0].x, static_cast<FigArc *>(obj)->point[0].y);
  case O_TEXT:
    return QPoint(static_cast<FigText *>(obj)->x, static_cast<FigText *>(obj)->y);
  case O_COMPOUND:
    return QPoint(static_cast<FigCompound *>(obj)->upperLeft.x,
                  static_cast<FigCompound *>(obj)->upperLeft.y);
  }
  return QPoint();
}

// A position in the middle of the drawing's area where neither search finds
// anything: between the objects, not outside all of them.
QPoint missIn(CFigContext *ctx, int cx, int cy) {
  int hx, hy;
  const int tol = searchTolerance(ctx, 5);
  for (int k = 0; k < 100000; ++k) {
    const int x = cx + (k * 7919) % 20000 - 10000, y = cy + (k * 104729) % 20000 - 10000;
    if (!objectSearch(ctx, x, y, &hx, &hy, nullptr) &&
        !doPointSearchForSnapping(ctx, nullptr, tol, x, y))
      return QPoint(x, y);
  }
  return QPoint(cx, cy);
}

Scene makeScene(Figure figure) {
  Scene scene;
  scene.ctx = newContext();
  CFigContext *ctx = scene.ctx.get();
  if (figure == Real) {
    realfigure::build(ctx);
  } else {
    long lastBox = 0;
    for (int i = 0; i < bigfigure::OBJECT_COUNT; i += bigfigure::GROUP) {
      auto *c = new FigCompound;
      c->id = ctx->getNextId();
      for (int k = 0; k < bigfigure::GROUP; ++k)
        c->members->append(bigfigure::makeObject(ctx, i + k, &lastBox));
      if (figure == BigUngrouped) {
        ctx->drawing.objects.append(*c->members);
        c->members->clear();
        delete c;
        continue;
      }
      c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, true,
                   true);
      ctx->drawing.objects.append(c);
    }
  }
  int xmin, ymin, xmax, ymax;
  ctx->drawing.getBounds(ctx, &xmin, &ymin, &xmax, &ymax, false, false);
  scene.spots[Miss] = missIn(ctx, xmin + (xmax - xmin) / 2, ymin + (ymax - ymin) / 2);
  scene.spots[First] = pointOn(ctx->drawing.objects.first());
  scene.spots[Last] = pointOn(ctx->drawing.objects.last());
  return scene;
}

Scene &scene(Figure figure) {
  static Scene scenes[3];
  if (!scenes[figure].ctx)
    scenes[figure] = makeScene(figure);
  return scenes[figure];
}

void BM_ObjectSearch(benchmark::State &state) {
  Scene &s = scene(Figure(state.range(0)));
  const QPoint at = s.spots[state.range(1)];
  int hx, hy;
  FigObject *found = nullptr;
  for (auto _ : state) {
    found = objectSearch(s.ctx.get(), at.x(), at.y(), &hx, &hy, nullptr);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(found ? "hit" : "miss");
}
BENCHMARK(BM_ObjectSearch)
    ->ArgNames({"figure", "spot"})
    ->ArgsProduct({{BigGrouped, BigUngrouped, Real}, {Miss, First, Last}})
    ->Unit(benchmark::kMillisecond);

void BM_SnapPointSearch(benchmark::State &state) {
  Scene &s = scene(Figure(state.range(0)));
  const QPoint at = s.spots[state.range(1)];
  const int tol = searchTolerance(s.ctx.get(), 5);
  FigPoint *found = nullptr;
  for (auto _ : state) {
    found = doPointSearchForSnapping(s.ctx.get(), nullptr, tol, at.x(), at.y());
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(found ? "hit" : "miss");
}
BENCHMARK(BM_SnapPointSearch)
    ->ArgNames({"figure", "spot"})
    ->ArgsProduct({{BigGrouped, BigUngrouped, Real}, {Miss, First, Last}})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace TRAZEL_UNITY_ID
