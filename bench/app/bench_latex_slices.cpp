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
#include "bench/app/idleSteps.h"
#include "bench/realFigure.h"
#include "model/settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

const QString &figureFile(benchmark::State &state) {
  return generatedRealFigure(realfigure::OBJECT_COUNT, int(state.range(0)), true);
}

void BM_LatexOpen(benchmark::State &state) {
  openUntilIdle(state, figureFile(state));
}

// Times `step` on the settled figure (zoom 1 in its middle) until the
// program is idle again; `after` runs untimed after it.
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
  sized(s.window.get());
  setView(s.doc, 1.0f);
  idleSteps(state, s.doc, step, after);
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
