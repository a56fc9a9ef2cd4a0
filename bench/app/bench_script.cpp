// One script of 10,000 drawPolyline calls, each with a pen map, run from the
// console on the real main window: in an empty document and in the
// drawing-like 200,000-object figure of bench/realFigure.h, at zoom 1
// scrolled to the middle of the figure. The time is the whole run: a new
// engine, the 10,000 calls (each pushing its pen through the attribute hub,
// creating its polyline and recording it as an undo step) and the one
// repaint of the canvas at its end.
//
// per_call_us: the run's time without its closing repaint (timed again
// after the run: redraw_ms) divided by the calls; it must not grow with the
// figure. rss_growth_mb: growth of the resident set over the first run
// (the 10,000 polylines and their undo steps). undo_steps: the undo queue's
// length after a run, which ends at its 10,000-step cap. The polylines are
// taken out again between iterations, outside the timing.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/processMemory.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "scripting/scripting.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int CALLS = 10000;

// Polylines of three points inside the visible part of a figure of the
// given extent, with a pen map that changes width and style on the way.
QString polylineScript(int centreX, int centreY) {
  return QStringLiteral("for (var i = 0; i < %1; i++) {\n"
                        "  var x = %2 + (i %% 100) * 60, y = %3 + Math.floor(i / 100) * 40;\n"
                        "  trazel.drawPolyline({points: [{x: x, y: y}, {x: x + 40, y: y + 20}, "
                        "{x: x + 20, y: y + 35}],\n"
                        "    pen: {width: 1 + i %% 3, lineStyle: i %% 2 ? 'dashed' : 'solid', "
                        "colors: {penColor: {index: i %% 8}}}});\n"
                        "}\n")
      .arg(CALLS)
      .arg(centreX - 3000)
      .arg(centreY - 2000)
      .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Takes the run's polylines out again: the undo steps first (their objects
// stay), then the objects, and the depth counts are made anew.
void removeRun(CFigContext *ctx, qsizetype before) {
  ctx->undoQueue.clearUndoList();
  QList<FigObject *> &objects = ctx->drawing.objects;
  while (objects.size() > before)
    delete objects.takeLast();
  reset_depths(ctx);
  add_depth(ctx, &objects);
  ctx->curObject = nullptr;
}

void runScript(benchmark::State &state, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the main window did not start");
    return;
  }
  sized(s->window.get());
  QTChildFrm *doc = s->doc;
  setView(doc, 1.0f);
  clearCanvasHandlers();
  CFigContext *ctx = doc->figContext;
  ctx->undoQueue.clearUndoList();
  const qsizetype before = ctx->drawing.objects.size();
  // The middle of the visible part, in FIG units.
  const int centreX = int((ctx->shiftX + doc->viewport()->width() / 2) * 15);
  const int centreY = int((ctx->shiftY + doc->viewport()->height() / 2) * 15);
  const QString script = polylineScript(centreX, centreY);
  const double rssBefore = processmemory::residentMb();
  double rssGrowth = -1.0;
  qsizetype steps = 0;
  double runMs = 0.0;
  double redrawMs = 0.0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    executeScript(ctx, script, QStringLiteral("console"));
    runMs += double(clock.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    // The run ends with one repaint of the whole canvas; what it costs is
    // the figure's, not the calls'.
    clock.restart();
    doc->redisplayCanvas();
    redrawMs += double(clock.nsecsElapsed()) / 1e6;
    if (rssGrowth < 0.0)
      rssGrowth = processmemory::residentMb() - rssBefore;
    steps = ctx->undoQueue.undoList.size();
    if (ctx->drawing.objects.size() != before + CALLS)
      state.SkipWithError("the script did not add its polylines");
    removeRun(ctx, before);
    state.ResumeTiming();
  }
  if (state.iterations() > 0) {
    const double runs = double(state.iterations());
    state.counters["per_call_us"] = (runMs - redrawMs) * 1000.0 / (double(CALLS) * runs);
    state.counters["redraw_ms"] = redrawMs / runs;
  }
  state.counters["rss_growth_mb"] = rssGrowth;
  state.counters["undo_steps"] = double(steps);
  state.counters["objects_before"] = double(before);
}

void BM_ScriptPolylinesEmptyDocument(benchmark::State &state) {
  runScript(state, SessionKind::EmptyDocument);
}

void BM_ScriptPolylinesRealFigure(benchmark::State &state) {
  runScript(state, SessionKind::RealFigure);
}
void BM_ScriptPolylinesDenseFigure(benchmark::State &state) {
  runScript(state, SessionKind::DenseFigure);
}

} // namespace

BENCHMARK(BM_ScriptPolylinesEmptyDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptPolylinesRealFigure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptPolylinesDenseFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace TRAZEL_UNITY_ID
