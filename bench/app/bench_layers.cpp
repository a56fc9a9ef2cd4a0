// The layers panel on the real main window.
//
// DrawLayerButtons: the panel rebuilds its list for a document whose objects
// occupy all 1,000 depths (the drawing-like figure of bench/realFigure.h,
// 10,000 objects, counted into the document as reading does); the time is
// one rebuild, as after a depth becomes occupied or a window gets focus.
// LoadOver1000Depths: that figure, written to disk, is opened through the
// program's own open path (as a file named on the command line) into the
// running main window; the time runs until the new document has been
// painted, the depth list of 1,000 entries included. The window is closed
// again outside the timing.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "attributes/LayersToolbar.h"
#include "bench/app/appBench.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/w_layers.h"

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int OBJECTS = 10000;
constexpr int LATEX_SHARE = 10;

int occupiedDepths(const CFigContext *ctx) {
  int occupied = 0;
  for (int count : ctx->depthCounts)
    occupied += count > 0;
  return occupied;
}

void BM_LayersDrawLayerButtons(benchmark::State &state) {
  Session *s = session(SessionKind::EmptyDocument);
  if (!s) {
    state.SkipWithError("the main window did not start");
    return;
  }
  // A document the panel is asked about, held outside any window: the
  // rebuild reads only its depth bookkeeping.
  CFigContext ctx(nullptr);
  realfigure::build(&ctx, OBJECTS, LATEX_SHARE);
  add_depth(&ctx, &ctx.drawing.objects);
  if (occupiedDepths(&ctx) != FIG_DEPTH_COUNT) {
    state.SkipWithError("the figure does not occupy every depth");
    return;
  }
  LayersToolbar *panel = s->window->layersPanel;
  for (auto _ : state) {
    panel->drawLayerButtons(&ctx);
    benchmark::DoNotOptimize(panel->list()->count());
  }
  if (panel->list()->count() != FIG_DEPTH_COUNT)
    state.SkipWithError("the list does not show every depth");
  state.counters["depths"] = panel->list()->count();
  panel->drawLayerButtons(s->window->activeDocument());
}
BENCHMARK(BM_LayersDrawLayerButtons)->Unit(benchmark::kMillisecond);

void BM_LayersLoadOver1000Depths(benchmark::State &state) {
  Session *s = session(SessionKind::EmptyDocument);
  const QString &file = generatedRealFigure(OBJECTS, LATEX_SHARE);
  if (!s || file.isEmpty()) {
    state.SkipWithError("the main window did not start or the figure was not written");
    return;
  }
  const QByteArray name = QFile::encodeName(file);
  int listed = 0;
  for (auto _ : state) {
    PaintWatch watch;
    watch.wantFile = true;
    s->window->openFile(name.constData());
    if (!waitForPaint(watch)) {
      state.SkipWithError("the opened figure was not painted");
      return;
    }
    state.PauseTiming();
    listed = s->window->layersPanel->list()->count();
    QTChildFrm *doc = watch.painted;
    doc->figContext->resetModifiedflag();
    if (QWidget *sub = s->window->findSubWindow(doc))
      sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (listed != FIG_DEPTH_COUNT)
    state.SkipWithError("the list does not show every depth");
  state.counters["depths"] = listed;
}
BENCHMARK(BM_LayersLoadOver1000Depths)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace TRAZEL_UNITY_ID
