// Steps timed until the program is idle with every preview shown (see
// idleSteps.h).
#include "bench/app/idleSteps.h"

#include "app/QTChildFrm.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "modes/e_clipboard.h"
#include "render/figAreas.h"
#include "render/texBatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace appbench {

namespace {
constexpr qint64 LIMIT_MS = 600000;
} // namespace

bool idleWithPreviews(QTChildFrm *doc) {
  const TexPreviewBatch *batch = texPreviewBatch(doc->figContext, false);
  return !doc->wholeRedrawUnderWay() && !doc->areaRepaintsPending() && (!batch || batch->idle()) &&
         !clipboardBusy();
}

bool idleAgain(QTChildFrm *doc) {
  QElapsedTimer clock;
  clock.start();
  // Sleeps until something happens, as the window's own event loop does:
  // with a time limit processEvents spins, and would take the processor
  // from the preview programs the program waits for. The timer wakes the
  // loop to look again.
  QTimer wake;
  wake.start(5);
  while (!idleWithPreviews(doc) && clock.elapsed() < LIMIT_MS)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  return idleWithPreviews(doc);
}

PreviewCount previewsInView(QTChildFrm *doc) {
  CFigContext *ctx = doc->figContext;
  const QRect view = figAreaOfScreen(ctx, doc->backBuffer->rect());
  const int resolution = round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom));
  PreviewCount count;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->objectType != O_TEXT)
      continue;
    auto *t = static_cast<FigText *>(obj);
    if (!(t->fontFlags & 2) || !view.contains(t->x, t->y))
      continue;
    if (t->texCallFailed)
      ++count.failed;
    else if (!t->images[0].contains(resolution))
      ++count.missing;
  }
  return count;
}

void reportIdleStep(benchmark::State &state, const FreezeMeter &freeze, double idleMs,
                    QTChildFrm *doc) {
  state.SetIterationTime(idleMs / 1000.0);
  // Over several iterations: the longest freeze of them all, the mean times.
  benchmark::Counter &freezeMs = state.counters["freeze_ms"];
  freezeMs = std::max(freezeMs.value, freeze.longestFreezeMs());
  // The GUI thread's own work in its longest stretch: a freeze far above
  // it was the host's other work on the core, not the program's.
  benchmark::Counter &freezeCpuMs = state.counters["freeze_cpu_ms"];
  freezeCpuMs = std::max(freezeCpuMs.value, freeze.longestFreezeCpuMs());
  for (const auto &[name, ms] :
       {std::pair("idle_ms", idleMs), std::pair("gui_cpu_ms", freeze.guiCpuMs())}) {
    benchmark::Counter &mean = state.counters[name];
    mean = benchmark::Counter(mean.value + ms, benchmark::Counter::kAvgIterations);
  }
  const PreviewCount previews = doc ? previewsInView(doc) : PreviewCount{-1, -1};
  state.counters["previews_missing"] = previews.missing;
  state.counters["previews_failed"] = previews.failed;
}

void openUntilIdle(benchmark::State &state, const QString &file) {
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  startSized();
  for (auto _ : state) {
    Session s;
    FreezeMeter freeze;
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    // A window that is not shown yet has nothing to answer: the longest
    // freeze counts from the show, and building the window is timed apart.
    double builtMs = 0;
    const bool shown = startUp(s, file,
                               [&] {
                                 builtMs = clock.nsecsElapsed() / 1e6;
                                 freeze.start();
                               }) &&
                       s.doc;
    const double windowMs = clock.nsecsElapsed() / 1e6;
    const bool settled = shown && idleAgain(s.doc);
    const double idleMs = clock.nsecsElapsed() / 1e6;
    freeze.stop();
    reportIdleStep(state, freeze, idleMs, s.doc);
    state.counters["window_ms"] = windowMs;
    state.counters["built_ms"] = builtMs;
    shutDown(s);
    if (!settled) {
      state.SkipWithError("the program never became idle");
      break;
    }
  }
}

} // namespace appbench
