// Edits of everything in the window: the dense drawing-like figure of
// bench/realFigure.h (no LaTeX texts, pictures included) at 10,000, 20,000
// and 200,000 objects (155,000 of them top-level) in a 1920 x 1080 main
// window at zoom 1, everything selected as Select All selects it, then one
// of Delete (the key), Cut, a key move (Right), group (Create compound),
// break (of the compound of everything) and align left, each through the
// window's own commands. Each is timed as its step, its undo and its redo
// until the program is idle (idle_ms), with the longest time the event loop
// got no turn (freeze_ms) and the GUI thread's processor time (gui_cpu_ms).
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/app/idleSteps.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

enum Step : int { Delete, Cut, KeyMove, Group, Break, Align };
enum Phase : int { Do, Undo, Redo };

void selectEverything(Session *s) {
  modehooks::switchCommand(cmd::SelectObjects);
  s->window->selectAll();
}

void runStep(Session *s, int step) {
  switch (step) {
  case Delete:
    pressKey(s->doc, Qt::Key_Delete);
    break;
  case Cut:
    s->window->cut();
    break;
  case KeyMove:
    pressKey(s->doc, Qt::Key_Right);
    break;
  case Group:
    s->window->onCreateCompound();
    break;
  case Break:
    s->window->onBreakCompound();
    break;
  default:
    s->window->alignLeft();
    break;
  }
}

void BM_WholeWindowStep(benchmark::State &state) {
  const int objects = int(state.range(0));
  const int step = int(state.range(1));
  const int phase = int(state.range(2));
  Session *s = denseSession(objects);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return;
  }
  QTChildFrm *doc = s->doc;
  sized(s->window.get());
  setView(doc, 1.0f);
  CFigContext *ctx = doc->figContext;
  const qsizetype start = ctx->undoQueue.undoList.size();
  const auto back = [&] {
    while (ctx->undoQueue.undoList.size() > start)
      s->window->undo();
    ctx->undoQueue.clearRedoList();
  };
  // Break works on the compound of everything, made before the clock runs.
  if (step == Break) {
    selectEverything(s);
    s->window->onCreateCompound();
  }
  const qsizetype before = ctx->undoQueue.undoList.size();
  const auto again = [&] {
    idleAgain(doc);
    selectEverything(s);
  };
  const auto doStep = [&](QTChildFrm *) { runStep(s, step); };
  const auto undo = [&](QTChildFrm *) { s->window->undo(); };
  const auto undoAgain = [&](QTChildFrm *) {
    s->window->undo();
    again();
  };
  const auto redo = [&](QTChildFrm *) { s->window->redo(); };
  selectEverything(s);
  if (phase == Do) {
    idleSteps(state, doc, doStep, undoAgain);
  } else {
    runStep(s, step);
    if (phase == Undo) {
      idleSteps(state, doc, undo, redo);
    } else {
      undoAgain(doc);
      idleSteps(state, doc, redo, undoAgain);
    }
  }
  if (ctx->undoQueue.undoList.size() < before && phase == Do)
    state.SkipWithError("the step recorded no undo step");
  state.counters["top_level"] = double(ctx->drawing.objects.size());
  back();
  setClipboard(nullptr);
  set_tags(&ctx->drawing.objects, false);
  idleAgain(doc);
}

} // namespace

BENCHMARK(BM_WholeWindowStep)
    ->ArgNames({"objects", "step", "phase"})
    ->ArgsProduct({{10000, 20000, 200000},
                   {Delete, Cut, KeyMove, Group, Break, Align},
                   {Do, Undo, Redo}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace TRAZEL_UNITY_ID
