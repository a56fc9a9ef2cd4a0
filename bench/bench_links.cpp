// "Create Smart Links" on the objects of bench/bigFigure.h without their
// compounds (the first n of them, every kind, one METADATA-style link in ten)
// and on n objects of the realistic figure (bench/realFigure.h),
// at 80 pixels per inch and zoom 1: the step's first execute, which detaches
// the old links and searches a target for both ends of every open polyline
// and open spline among the objects near it.
#include "bench/bigFigure.h"
#include "bench/realFigure.h"
#include "edit/linkActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/w_layers.h"
#include "render/colorFunctions.h"
#include "render/patterns.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

struct Ungrouped {
  CFigContext ctx;
  QImage image{1600, 1200, QImage::Format_RGB32};
  QPainter painter;

  Ungrouped(int count, bool realistic) {
    set_colors();
    initializePatternBitmaps();
    if (realistic) {
      realfigure::build(&ctx, count);
    } else {
      long lastBox = 0;
      ctx.drawing.objects.reserve(count);
      for (int i = 0; i < count; ++i)
        ctx.drawing.objects.append(
            bigfigure::makeObject(&ctx, i, &lastBox, bigfigure::Pictures::Present));
    }
    resolveLinkPoints(&ctx.drawing.objects);
    reset_depths(&ctx);
    add_depth(&ctx, &ctx.drawing.objects);
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
    painter.begin(&image);
    ctx.setPainter(&painter);
  }
  ~Ungrouped() {
    ctx.setPainter(nullptr);
    painter.end();
  }
};

void runCreateSmartLinks(benchmark::State &state, bool realistic) {
  const int count = int(state.range(0));
  qsizetype made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Ungrouped>(count, realistic);
    CreateSmartLinksForDrawingAction action(&scene->ctx.drawing.objects);
    state.ResumeTiming();
    action.execute(&scene->ctx);
    state.PauseTiming();
    made = action.newLinks.size();
    action.disposeAsUndo();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
  state.counters["links"] = double(made);
}

void BM_CreateSmartLinksUngrouped(benchmark::State &state) {
  runCreateSmartLinks(state, false);
}

void BM_CreateSmartLinksRealistic(benchmark::State &state) {
  runCreateSmartLinks(state, true);
}

} // namespace

BENCHMARK(BM_CreateSmartLinksUngrouped)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CreateSmartLinksRealistic)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace TRAZEL_UNITY_ID
