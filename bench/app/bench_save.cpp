// Saving a figure of some 240 MB (1.4 million objects of the big figure's
// mix, built in the document rather than read) through File > Save of the
// main window on the offscreen platform. Each round marks the document
// modified and saves it over the file of the round before, its ".bak" copy
// included; the time runs until the action returns. freeze_ms is the
// longest time the window went without a turn in any round, gui_cpu_ms the
// GUI thread's processor time per round.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/bigFigure.h"
#include "model/FigContext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// About 240 MB written.
constexpr int SAVE_OBJECTS = 1400000;

void BM_SaveBigFigureFreeze(benchmark::State &state) {
  Session *s = session(SessionKind::EmptyDocument);
  if (!s || !s->doc) {
    state.SkipWithError("no main window");
    return;
  }
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  bigfigure::fill(ctx, SAVE_OBJECTS, bigfigure::Pictures::Present);
  const QString path = workDir() + QStringLiteral("/saved-big.fig");
  // The file the rounds save over, so that each makes its backup.
  if (!static_cast<EditorWindow *>(s->window.get())->saveDocumentAs(ctx, path) ||
      s->window->activeMdiChild() != doc) {
    ctx->resetModifiedflag();
    releaseSession();
    state.SkipWithError("the figure could not be saved");
    return;
  }
  double freeze = 0, busy = 0, cpu = 0;
  for (auto _ : state) {
    ctx->setModifiedflag();
    FreezeMeter meter;
    meter.start();
    s->window->ui.actionSave->trigger();
    meter.stop();
    freeze = std::max(freeze, meter.longestFreezeMs());
    busy += meter.busyMs();
    cpu += meter.guiCpuMs();
    if (ctx->modified) {
      state.SkipWithError("the figure was not saved");
      break;
    }
  }
  const double rounds = std::max<double>(1.0, static_cast<double>(state.iterations()));
  state.counters["freeze_ms"] = freeze;
  state.counters["busy_ms"] = busy / rounds;
  state.counters["gui_cpu_ms"] = cpu / rounds;
  state.counters["objects"] = SAVE_OBJECTS;
  state.counters["MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
  // The session goes with its 1.4 million objects; the next case starts
  // its own.
  ctx->resetModifiedflag();
  releaseSession();
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".bak"));
}

} // namespace

BENCHMARK(BM_SaveBigFigureFreeze)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace TRAZEL_UNITY_ID
