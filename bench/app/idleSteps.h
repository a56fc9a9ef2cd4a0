#pragma once
// Steps of the window benchmarks timed until the program is idle with every
// LaTeX preview in the view shown: no whole redraw under way, no repaint of
// an area waiting, the preview batch idle, no cut's copies still being made. Each step reports its
// idle time as the manual time (idle_ms), the longest stretch without handling events (freeze_ms),
// the GUI thread's processor time (gui_cpu_ms), the LaTeX texts of the view still shown plain
// (previews_missing) and those LaTeX failed (previews_failed).

#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"

#include <QElapsedTimer>
#include <QString>
#include <benchmark/benchmark.h>

class QTChildFrm;

namespace appbench {

// Whether the document is idle with every preview in the view shown.
bool idleWithPreviews(QTChildFrm *doc);
// Runs the event loop until the document is idle; false when it never is.
bool idleAgain(QTChildFrm *doc);
// The LaTeX texts anchored in the view that show no preview at the view's
// resolution and have not failed, and those that LaTeX failed.
struct PreviewCount {
  int missing = 0;
  int failed = 0;
};
PreviewCount previewsInView(QTChildFrm *doc);
// The counters of one step (freeze_ms and beside it freeze_cpu_ms, the
// GUI thread's processor time in its longest stretch); doc null when the
// step lost the document.
void reportIdleStep(benchmark::State &state, const FreezeMeter &freeze, double idleMs,
                    QTChildFrm *doc);

// Each iteration the program's start-up with `file` in the main window of
// the benchmarks' size, with LaTeX previews on, until it is idle;
// window_ms is the time to the first paint, built_ms the time to build the
// main window before it shows; freeze_ms and gui_cpu_ms count from the show.
void openUntilIdle(benchmark::State &state, const QString &file);

// Times `step` on the settled document until the program is idle again;
// `after` runs untimed after it (and is waited for).
template <typename Step, typename After>
void idleSteps(benchmark::State &state, QTChildFrm *doc, Step step, After after) {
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
    reportIdleStep(state, freeze, idleMs, doc);
    if (!settled) {
      state.SkipWithError("the program never became idle");
      break;
    }
    after(doc);
    idleAgain(doc);
  }
}

} // namespace appbench
