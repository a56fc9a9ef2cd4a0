// Figures of 200 and 3,000 page-sized crossing objects (bench/crossingFigure.h:
// polylines, polygons and splines strewn over the whole page, most filled
// with shades, tints and patterns, boxes, ellipses and arcs over most of it),
// read from their file and painted whole at zoom 1 and 80 pixels per inch
// into an antialiased image of their bounds (about 680 x 880 pixels), as
// figrender reads and paints a figure, each iteration from an empty store
// of kept outlines and coverage, as a program started for one paint has;
// beside them the same files turned into PNGs by `fig2dev -L png -S 4`,
// which reads and paints them at the same resolution through GhostScript,
// antialiased as the canvas is. Target: ours at least as fast as fig2dev.
// The Repaint cases paint the view again with everything kept from the
// paint before, as a window's repaint does (the Zoom2Window case a window
// on the middle of the page at zoom 2, whose shapes' coverage is more than
// the store of kept outlines holds); the EngineOnly cases paint with
// nothing kept, as the engine alone paints.
#include "bench/benchFolder.h"
#include "bench/crossingFigure.h"
#include "bench/figurePaint.h"
#include "render/strokeCache.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

using figurepaint::Paint;
using figurepaint::prepare;

// The figure of `count` objects in the run's folder; empty when it could not
// be written.
QString crossingFigurePath(int count) {
  static QMap<int, QString> paths;
  if (!paths.contains(count)) {
    const QString file = benchfolder::path() + QStringLiteral("/crossing-%1.fig").arg(count);
    paths.insert(count, crossingfigure::write(file, count) ? file : QString());
  }
  return paths.value(count);
}

// Each iteration reads the file and paints it once, from an empty store
// (with `kept` off: nothing kept at all).
void readAndPaint(benchmark::State &state, bool kept) {
  prepare();
  const int count = int(state.range(0));
  const QString path = crossingFigurePath(count);
  if (path.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  setKeptOutlinesEnabled(kept);
  int width = 0, height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setKeptOutlineBudget(-1);
    auto paint = std::make_unique<Paint>();
    state.ResumeTiming();
    if (!paint->read(path)) {
      state.SkipWithError("the figure could not be read");
      break;
    }
    paint->paint();
    width = paint->width;
    height = paint->height;
    state.PauseTiming();
    paint.reset();
    state.ResumeTiming();
  }
  setKeptOutlinesEnabled(true);
  state.counters["width"] = width;
  state.counters["height"] = height;
  state.counters["objects"] = count;
}

void BM_CrossingFigurePaintZoom1(benchmark::State &state) {
  readAndPaint(state, true);
}

void BM_CrossingFigurePaintZoom1EngineOnly(benchmark::State &state) {
  readAndPaint(state, false);
}

// The figure of state.range(0) objects read for repainting, from an empty
// store; false, with the state skipped, when it could not be.
bool readForRepaints(benchmark::State &state, Paint &paint) {
  prepare();
  setKeptOutlineBudget(-1);
  if (!paint.read(crossingFigurePath(int(state.range(0))))) {
    state.SkipWithError("the figure could not be written or read");
    return false;
  }
  return true;
}

// The view painted once untimed, reported as first_paint_ms, then again and
// again.
void timeRepaints(benchmark::State &state, Paint &paint) {
  QElapsedTimer first;
  first.start();
  paint.paint();
  state.counters["first_paint_ms"] = double(first.nsecsElapsed()) / 1e6;
  for (auto _ : state)
    paint.paint();
  state.counters["kept"] = double(keptOutlineCount());
}

void BM_CrossingFigureRepaintZoom1(benchmark::State &state) {
  Paint paint;
  if (readForRepaints(state, paint))
    timeRepaints(state, paint);
}

// A window of 1400 x 1000 pixels on the middle of the page at zoom 2, as
// after a zoom step in: the view painted once untimed, reported as
// first_paint_ms, then again and again. Each shape's coverage is four times
// as large as at zoom 1, more than the store holds in all.
void BM_CrossingFigureRepaintZoom2Window(benchmark::State &state) {
  Paint paint;
  if (!readForRepaints(state, paint))
    return;
  constexpr int width = 1400, height = 1000;
  paint.ctx.zoom = 2.0f;
  paint.ctx.shiftX = int(crossingfigure::PAGE_W * figurepaint::SCALE * 2) / 2 - width / 2;
  paint.ctx.shiftY = int(crossingfigure::PAGE_H * figurepaint::SCALE * 2) / 2 - height / 2;
  paint.paintInto(width, height);
  timeRepaints(state, paint);
}

void BM_CrossingFigureFig2devPng(benchmark::State &state) {
  const int count = int(state.range(0));
  const QString output = benchfolder::path() + QStringLiteral("/crossing-%1.png").arg(count);
  if (figurepaint::timeFig2devPng(
          state, crossingFigurePath(count),
          {QStringLiteral("-L"), QStringLiteral("png"), QStringLiteral("-S"), QStringLiteral("4")},
          output, 600000))
    state.counters["objects"] = count;
}

} // namespace

BENCHMARK(BM_CrossingFigurePaintZoom1)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CrossingFigurePaintZoom1EngineOnly)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CrossingFigureRepaintZoom1)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CrossingFigureRepaintZoom2Window)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CrossingFigureFig2devPng)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace TRAZEL_UNITY_ID
