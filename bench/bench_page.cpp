// A figure of 200 page-sized objects (bench/pageFigure.h: thick dashed
// lines, arrowheads, fills and patterns, texts in every font), read back from
// its file and painted whole at zoom 1 and 80 pixels per inch into an image
// of its bounds (about 2,100 x 2,250 pixels), as figrender paints a figure;
// beside it the same file turned into a PNG by `fig2dev -L png`, which
// paints at the same resolution through GhostScript. Target: ours at least
// as fast as fig2dev.
#include "bench/benchFolder.h"
#include "bench/figurePaint.h"
#include "bench/pageFigure.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

namespace {

// The figure's file in the run's folder. TRAZEL_BENCH_PAGE_FIG=path writes
// it there as well, with its picture beside it, for a look at it or for
// timing other renderers on it.
const QString &pageFigurePath() {
  static const QString path = [] {
    const QString file = benchfolder::path() + QStringLiteral("/page-figure.fig");
    if (qEnvironmentVariableIsSet("TRAZEL_BENCH_PAGE_FIG"))
      pagefigure::write(qEnvironmentVariable("TRAZEL_BENCH_PAGE_FIG"));
    return pagefigure::write(file) ? file : QString();
  }();
  return path;
}

void BM_PageFigurePaintZoom1(benchmark::State &state) {
  figurepaint::prepare();
  figurepaint::Paint paint;
  if (!paint.read(pageFigurePath())) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  for (auto _ : state)
    paint.paint();
  state.counters["width"] = paint.width;
  state.counters["height"] = paint.height;
}

void BM_PageFigureFig2devPng(benchmark::State &state) {
  figurepaint::timeFig2devPng(state, pageFigurePath(),
                              {QStringLiteral("-L"), QStringLiteral("png")},
                              benchfolder::path() + QStringLiteral("/page-figure.png"), 120000);
}

} // namespace

BENCHMARK(BM_PageFigurePaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageFigureFig2devPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace TRAZEL_UNITY_ID
