// How long the window goes without handling events ("freeze") while the
// LaTeX previews of a large drawing arrive, and how long until the program
// is idle with every preview in the view shown, on the dense drawing-like
// figure of bench/realFigure.h (200,000 objects) with a tenth or half of its
// texts LaTeX texts (a few of them LaTeX rejects), typeset by the real
// latex, dvips and gs, in a 1920 x 1080 main window:
// - Open: the program's start-up with the figure;
// - ZoomOut: Ctrl+- from the settled view (zoom 1 in the middle of the
//   figure), the step back in untimed;
// - Escape: Escape pressed while the whole redraw of a zoom step paints.
// Each step is timed until the view is painted, no preview program runs or
// waits, and no repaint of an area waits (idle_ms); freeze_ms is the
// longest stretch without handling events from the step on, and
// previews_missing counts the LaTeX texts of the view still shown plain.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/figAreas.h"
#include "render/texBatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr qint64 LIMIT_MS = 600000;

bool areasWaiting(QTChildFrm *doc) {
  return doc->areaRepaintsPending();
}

bool idle(QTChildFrm *doc) {
  const TexPreviewBatch *batch = texPreviewBatch(doc->figContext, false);
  return !doc->wholeRedrawUnderWay() && !areasWaiting(doc) && (!batch || batch->idle());
}

// Runs the event loop until the document is idle; false when it never is.
bool idleAgain(QTChildFrm *doc) {
  QElapsedTimer clock;
  clock.start();
  while (!idle(doc) && clock.elapsed() < LIMIT_MS)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return idle(doc);
}

// The LaTeX texts anchored in the view that show no preview at the view's
// resolution and have not failed.
int previewsMissing(QTChildFrm *doc) {
  CFigContext *ctx = doc->figContext;
  const QRect view = figAreaOfScreen(ctx, doc->backBuffer->rect());
  const int resolution = round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom));
  int missing = 0;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->objectType != O_TEXT)
      continue;
    auto *t = static_cast<FigText *>(obj);
    if ((t->fontFlags & 2) && !t->texCallFailed && view.contains(t->x, t->y) &&
        !t->images[0].contains(resolution))
      ++missing;
  }
  return missing;
}

void report(benchmark::State &state, const FreezeMeter &freeze, double idleMs, QTChildFrm *doc) {
  state.SetIterationTime(idleMs / 1000.0);
  state.counters["freeze_ms"] = freeze.longestFreezeMs();
  state.counters["idle_ms"] = idleMs;
  state.counters["gui_cpu_ms"] = freeze.guiCpuMs();
  state.counters["previews_missing"] = doc ? previewsMissing(doc) : -1;
}

const QString &figureFile(benchmark::State &state) {
  return generatedRealFigure(realfigure::OBJECT_COUNT, int(state.range(0)), true);
}

void BM_LatexOpen(benchmark::State &state) {
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  const QString &file = figureFile(state);
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  for (auto _ : state) {
    Session s;
    FreezeMeter freeze;
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    const bool shown = startUp(s, file) && s.doc;
    const double windowMs = clock.nsecsElapsed() / 1e6;
    const bool settled = shown && idleAgain(s.doc);
    const double idleMs = clock.nsecsElapsed() / 1e6;
    freeze.stop();
    report(state, freeze, idleMs, s.doc);
    state.counters["window_ms"] = windowMs;
    shutDown(s);
    if (!settled) {
      state.SkipWithError("the program never became idle");
      break;
    }
  }
}

// Times `step` on the settled figure until the program is idle again;
// `after` runs untimed after it (and is waited for).
template <typename Step, typename After>
void latexSteps(benchmark::State &state, Step step, After after) {
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  const QString &file = figureFile(state);
  releaseSession();
  Session s;
  if (file.isEmpty() || !startUp(s, file) || !s.doc) {
    state.SkipWithError("the figure did not start");
    return;
  }
  QTChildFrm *doc = s.doc;
  sized(s.window.get());
  setView(doc, 1.0f);
  idleAgain(doc);
  for (auto _ : state) {
    FreezeMeter freeze;
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    step(doc);
    const bool settled = idleAgain(doc);
    const double idleMs = clock.nsecsElapsed() / 1e6;
    freeze.stop();
    report(state, freeze, idleMs, doc);
    if (!settled) {
      state.SkipWithError("the program never became idle");
      break;
    }
    after(doc);
    idleAgain(doc);
  }
  shutDown(s);
}

void BM_LatexZoomOut(benchmark::State &state) {
  latexSteps(
      state, [](QTChildFrm *doc) { doc->zoomOut(); }, [](QTChildFrm *doc) { doc->zoomIn(); });
}

void BM_LatexEscape(benchmark::State &state) {
  latexSteps(
      state,
      [](QTChildFrm *doc) {
        doc->zoomOut();
        QCoreApplication::postEvent(
            doc, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      },
      [](QTChildFrm *doc) { doc->zoomIn(); });
}

void onBothShares(benchmark::internal::Benchmark *b) {
  b->ArgNames({"latex_share"})
      ->Arg(10)
      ->Arg(50)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

} // namespace

BENCHMARK(BM_LatexOpen)->Apply(onBothShares);
BENCHMARK(BM_LatexZoomOut)->Apply(onBothShares);
BENCHMARK(BM_LatexEscape)->Apply(onBothShares);

} // namespace TRAZEL_UNITY_ID
