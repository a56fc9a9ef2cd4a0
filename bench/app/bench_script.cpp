// Scripts run from the console on the real main window, each timed until
// its end has been reported, with the longest time the GUI thread went
// without handling events while it ran (freeze_ms, see freezeMeter.h).
//
// ScriptPolylines*: one script of 10,000 drawPolyline calls, each with a pen
// map, in an empty document and in the drawing-like 200,000-object figure of
// bench/realFigure.h, at zoom 1 scrolled to the middle of the figure. The
// time is the whole run: a new engine, the 10,000 calls (each pushing its
// pen through the attribute hub, creating its polyline and recording it as
// an undo step) and the one repaint of the canvas at its end.
//
// per_call_us: the run's time without its closing repaint (timed again
// after the run: redraw_ms) divided by the calls; it must not grow with the
// figure. rss_growth_mb: growth of the resident set over the first run
// (the 10,000 polylines and their undo steps). undo_steps: the undo queue's
// length after a run, which ends at its 10,000-step cap. The polylines are
// taken out again between iterations, outside the timing.
//
// ScriptHundredThousandPolylines: the script with 100,000 calls and no pen
// maps in the empty document, once. calls_freeze_ms: the longest freeze
// before the run's closing report and repaint.
//
// ScriptEndlessLoopClosed: a script that loops forever, stopped by closing
// the main window half a second after it started; the time runs until the
// run's end is reported. running_freeze_ms: the longest freeze before the
// closing; freeze_ms: with the closing.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/processMemory.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "scripting/scripting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int CALLS = 10000;
constexpr int MANY_CALLS = 100000;

// Lets the event loop run until the run under way has been reported.
void waitForScript() {
  while (scriptRunning())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// `calls` polylines of three points inside the visible part of a figure of
// the given extent, with a pen map that changes width and style on the way
// (with pens) or with the pen in force (without).
QString polylineScript(int centreX, int centreY, int calls = CALLS, bool pens = true) {
  const QString pen = pens ? QStringLiteral(",\n    pen: {width: 1 + i %% 3, lineStyle: i %% 2 ? "
                                            "'dashed' : 'solid', colors: {penColor: {index: i "
                                            "%% 8}}}")
                           : QString();
  return QStringLiteral("for (var i = 0; i < %1; i++) {\n"
                        "  var x = %2 + (i %% 100) * 60, y = %3 + Math.floor(i / 100) * 40;\n"
                        "  trazel.drawPolyline({points: [{x: x, y: y}, {x: x + 40, y: y + 20}, "
                        "{x: x + 20, y: y + 35}]%4});\n"
                        "}\n")
      .arg(calls)
      .arg(centreX - 3000)
      .arg(centreY - 2000)
      .arg(pen)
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
  // A paint under way starts over rather than reach the freed objects: the
  // next run lets the event loop turn.
  bumpGeometryStamp();
}

void runScript(benchmark::State &state, SessionKind kind, int calls = CALLS, bool pens = true) {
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
  const QString script = polylineScript(centreX, centreY, calls, pens);
  const double rssBefore = processmemory::residentMb();
  double rssGrowth = -1.0;
  qsizetype steps = 0;
  double runMs = 0.0;
  double redrawMs = 0.0;
  double longest = 0.0;
  double callsLongest = 0.0;
  double guiCpuMs = 0.0;
  FreezeMeter meter;
  // Each run starts on a finished view, as after a user's last step: a whole
  // paint still under way would start over at every slice of calls that
  // changes the drawing.
  doc->finishPaint();
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    meter.start();
    // The longest freeze before the run's closing report and repaint.
    if (!executeScript(ctx, script, QStringLiteral("console"), [&meter, &callsLongest] {
          callsLongest = std::max(callsLongest, meter.longestFreezeMs());
        })) {
      state.SkipWithError("the script did not start");
      break;
    }
    waitForScript();
    QCoreApplication::processEvents();
    meter.stop();
    runMs += double(clock.nsecsElapsed()) / 1e6;
    longest = std::max(longest, meter.longestFreezeMs());
    guiCpuMs += meter.guiCpuMs();
    state.PauseTiming();
    // The run ends with one repaint of the whole canvas; what it costs is
    // the figure's, not the calls'.
    clock.restart();
    doc->redisplayCanvas();
    redrawMs += double(clock.nsecsElapsed()) / 1e6;
    if (rssGrowth < 0.0)
      rssGrowth = processmemory::residentMb() - rssBefore;
    steps = ctx->undoQueue.undoList.size();
    const bool complete = ctx->drawing.objects.size() == before + calls;
    removeRun(ctx, before);
    doc->redisplayCanvas();
    doc->finishPaint();
    if (!complete) {
      state.SkipWithError("the script did not add its polylines");
      break;
    }
    state.ResumeTiming();
  }
  if (state.iterations() > 0) {
    const double runs = double(state.iterations());
    state.counters["per_call_us"] = (runMs - redrawMs) * 1000.0 / (double(calls) * runs);
    state.counters["redraw_ms"] = redrawMs / runs;
    state.counters["gui_cpu_ms"] = guiCpuMs / runs;
  }
  state.counters["freeze_ms"] = longest;
  state.counters["calls_freeze_ms"] = callsLongest;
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

void BM_ScriptHundredThousandPolylines(benchmark::State &state) {
  runScript(state, SessionKind::EmptyDocument, MANY_CALLS, false);
}

void BM_ScriptEndlessLoopClosed(benchmark::State &state) {
  // The program has one main window: this case's own.
  releaseSession();
  double longest = 0.0;
  // The longest freeze while the script ran, before the window was closed.
  double runningLongest = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    if (!startUp(s, QString())) {
      shutDown(s);
      state.SkipWithError("the main window did not start");
      break;
    }
    sized(s.window.get());
    FreezeMeter meter;
    state.ResumeTiming();
    meter.start();
    if (!executeScript(s.doc->figContext, QStringLiteral("while (true) {}"),
                       QStringLiteral("console"))) {
      state.SkipWithError("the script did not start");
      break;
    }
    QTimer::singleShot(500, s.window.get(), [&] {
      runningLongest = std::max(runningLongest, meter.longestFreezeMs());
      s.window->close();
    });
    waitForScript();
    meter.stop();
    longest = std::max(longest, meter.longestFreezeMs());
    state.PauseTiming();
    shutDown(s);
    state.ResumeTiming();
  }
  state.counters["freeze_ms"] = longest;
  state.counters["running_freeze_ms"] = runningLongest;
}

} // namespace

BENCHMARK(BM_ScriptPolylinesEmptyDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptPolylinesRealFigure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptPolylinesDenseFigure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptHundredThousandPolylines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScriptEndlessLoopClosed)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace TRAZEL_UNITY_ID
