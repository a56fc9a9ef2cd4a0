// The program's busy time after the ordinary steps of a session on the
// drawing-like figure of bench/realFigure.h, in its REAL and DENSE layouts
// (Real and Dense in the names), in a 1920 x 1080 main window at zoom 1
// scrolled to the middle of the figure. Each step is timed until the event
// loop has stayed idle for a second: the time ends with the last stretch of
// work the step left behind (queued repaints, timers, picture loads).
// - OpenToIdle: the program's start-up with the figure, up to the first
//   paint (window_ms) and on until nothing is left to do;
// - WholeRedraw: a whole redraw of the view, the yardstick of the steps;
// - ToolChoice: the polyline tool chosen after the select tool (every
//   object's markers taken away), the select tool after the polyline tool
//   (the markers shown again) and the delete tool after the select tool
//   (every object marked, none tagged);
// - PolylineFinish: the right press that finishes a polyline of two points;
//   Undo and Redo: that polyline undone and redone (the window's undo and
//   redo, as Ctrl+Z and Ctrl+Y run them);
// - Resize: the main window made 20 pixels narrower and lower, and back;
// - HugeSingle: on the dense figure of 1.5 million objects (a window of its
//   own), one polyline finished, the middle object of the drawing nudged by
//   the Right key and deleted by the Delete key (tagged alone, in the select
//   tool), each as the step, its undo or its redo.
// objects_painted counts the objects the step's repaints painted; freeze_ms
// is the longest time in the step that the event loop got no turn (the
// longest of the iterations), the manual time the whole busy time. HugeSingle
// also gives that busy time as idle_ms and the GUI thread's processor time
// in it as gui_cpu_ms (means over the iterations), and freeze_cpu_ms the GUI
// thread's processor time in its longest stretch without a turn, which a
// loaded host does not stretch.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/u_undo.h"
#include "modes/mode.h"
#include "render/redrawCount.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// Stretches of work shorter than this (a cursor blink) do not count.
constexpr qint64 BUSY_NS = 5'000'000;
// Idle this long, the step is over.
constexpr qint64 QUIET_MS = 1000;
// A step still busy after this long is cut short.
constexpr qint64 LIMIT_MS = 300000;

// The processor time of the calling thread: a wait that sleeps takes none.
qint64 threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs the event loop until it has stayed idle for QUIET_MS and returns the
// milliseconds from clock's start to the end of the last stretch of work
// (at least the time already elapsed when called). The loop sleeps until an
// event comes or the timer wakes it: a wait that polled without sleeping
// would take the one core from the window's own worker threads while they
// paint. A turn of the loop that took the processor for longer than BUSY_NS
// is a stretch of work.
double busyUntilIdle(const QElapsedTimer &clock) {
  QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  qint64 lastBusyEnd = clock.nsecsElapsed();
  QTimer wake;
  wake.setSingleShot(true);
  while (clock.nsecsElapsed() - lastBusyEnd < QUIET_MS * 1'000'000 && clock.elapsed() < LIMIT_MS) {
    const qint64 cpuBefore = threadCpuNs();
    wake.start(100);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (threadCpuNs() - cpuBefore > BUSY_NS)
      lastBusyEnd = clock.nsecsElapsed();
  }
  return double(lastBusyEnd) / 1e6;
}

void settle() {
  QElapsedTimer clock;
  clock.start();
  busyUntilIdle(clock);
}

SessionKind kindOf(int dense) {
  return dense ? SessionKind::DenseFigure : SessionKind::RealFigure;
}

// The session's document in the 1920 x 1080 main window at zoom 1, scrolled
// to the middle of the figure, in the select tool, settled.
QTChildFrm *prepare(benchmark::State &state) {
  Session *s = session(kindOf(int(state.range(0))));
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return nullptr;
  }
  QTChildFrm *doc = s->doc;
  cancelGestureInProgress(doc);
  sized(s->window.get());
  setView(doc, 1.0f);
  switchCommand(cmd::SelectObjects);
  settle();
  state.counters["viewport_w"] = doc->viewport()->width();
  state.counters["viewport_h"] = doc->viewport()->height();
  return doc;
}

void BM_OpenToIdle(benchmark::State &state) {
  const QString &file = generatedRealFigure(realfigure::OBJECT_COUNT, 0, state.range(0) != 0);
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  FreezeMeter freeze;
  double longest = 0;
  for (auto _ : state) {
    Session s;
    const quint64 painted = redrawnObjectCount();
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    const bool ok = startUp(s, file);
    const double windowMs = double(clock.nsecsElapsed()) / 1e6;
    const double idleMs = busyUntilIdle(clock);
    freeze.stop();
    longest = std::max(longest, freeze.longestFreezeMs());
    state.SetIterationTime(idleMs / 1000.0);
    state.counters["freeze_ms"] = longest;
    state.counters["window_ms"] = windowMs;
    state.counters["objects_painted"] = double(redrawnObjectCount() - painted);
    state.counters["resize_redraws"] = s.doc ? s.doc->resizeRedraws : 0;
    shutDown(s);
    if (!ok) {
      state.SkipWithError("the document was not painted");
      break;
    }
  }
}

// Times `step` until the loop is idle; `before` runs untimed first.
template <typename Before, typename Step>
void timedSteps(benchmark::State &state, Before before, Step step) {
  QTChildFrm *doc = prepare(state);
  if (!doc)
    return;
  FreezeMeter freeze;
  double longest = 0;
  for (auto _ : state) {
    before(doc);
    settle();
    const quint64 painted = redrawnObjectCount();
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    step(doc);
    state.SetIterationTime(busyUntilIdle(clock) / 1000.0);
    freeze.stop();
    longest = std::max(longest, freeze.longestFreezeMs());
    state.counters["freeze_ms"] = longest;
    state.counters["objects_painted"] = double(redrawnObjectCount() - painted);
  }
  cancelGestureInProgress(doc);
  switchCommand(cmd::SelectObjects);
  settle();
}

void BM_WholeRedraw(benchmark::State &state) {
  timedSteps(
      state, [](QTChildFrm *) {}, [](QTChildFrm *doc) { doc->redisplayCanvas(); });
}

enum Tools : int { SelectToPolyline = 0, PolylineToSelect = 1, SelectToDelete = 2 };

void BM_ToolChoice(benchmark::State &state) {
  const Tools tools = Tools(state.range(1));
  const int from = tools == PolylineToSelect ? cmd::Polyline : cmd::SelectObjects;
  const int to = tools == SelectToPolyline   ? cmd::Polyline
                 : tools == PolylineToSelect ? cmd::SelectObjects
                                             : cmd::Delete;
  timedSteps(
      state, [from](QTChildFrm *) { switchCommand(from); },
      [to](QTChildFrm *) { switchCommand(to); });
}

// The presses of a two-point polyline in the middle of the view, up to the
// finishing right press.
void tracePolyline(QTChildFrm *doc) {
  const QPoint centre(doc->viewport()->width() / 2, doc->viewport()->height() / 2);
  switchCommand(cmd::Polyline);
  click(doc, centre);
  moveTo(doc, centre + QPoint(120, 40));
  click(doc, centre + QPoint(120, 40));
  moveTo(doc, centre + QPoint(240, 160));
}

void finishPolyline(QTChildFrm *doc) {
  const QPoint centre(doc->viewport()->width() / 2, doc->viewport()->height() / 2);
  click(doc, centre + QPoint(240, 160), Qt::RightButton);
}

enum History : int { Finish = 0, Undo = 1, Redo = 2 };

void BM_PolylineHistory(benchmark::State &state) {
  const History what = History(state.range(1));
  qsizetype steps = -1;
  timedSteps(
      state,
      [what, &steps](QTChildFrm *doc) {
        UndoQueue &queue = doc->figContext->undoQueue;
        if (steps < 0)
          steps = queue.undoList.size();
        // What the iteration before left.
        while (queue.undoList.size() > steps)
          doc->undo();
        queue.clearRedoList();
        tracePolyline(doc);
        if (what != Finish)
          finishPolyline(doc);
        if (what == Redo)
          doc->undo();
      },
      [what](QTChildFrm *doc) {
        if (what == Finish)
          finishPolyline(doc);
        else if (what == Undo)
          doc->undo();
        else
          doc->redo();
      });
  Session *s = session(kindOf(int(state.range(0))));
  if (s && s->doc && steps >= 0) {
    UndoQueue &queue = s->doc->figContext->undoQueue;
    while (queue.undoList.size() > steps)
      s->doc->undo();
    queue.clearRedoList();
    s->doc->figContext->resetModifiedflag();
    settle();
  }
}

void BM_Resize(benchmark::State &state) {
  bool smaller = true;
  timedSteps(
      state, [](QTChildFrm *) {},
      [&smaller](QTChildFrm *doc) {
        QWidget *window = doc->window();
        window->resize(smaller ? QSize(1900, 1060) : QSize(1920, 1080));
        smaller = !smaller;
      });
}

enum HugeStep : int { HugeDraw = 0, HugeNudge = 1, HugeDelete = 2 };

void tagMiddle(QTChildFrm *doc) {
  QList<FigObject *> &top = doc->figContext->drawing.objects;
  for (FigObject *obj : std::as_const(top))
    if (obj->tagged)
      obj->tagged = false;
  top.at(top.size() / 2)->tagged = true;
}

void runHugeStep(QTChildFrm *doc, HugeStep step) {
  switch (step) {
  case HugeDraw:
    finishPolyline(doc);
    break;
  case HugeNudge:
    pressKey(doc, Qt::Key_Right);
    break;
  case HugeDelete:
    pressKey(doc, Qt::Key_Delete);
    break;
  }
}

void BM_HugeSingle(benchmark::State &state) {
  const HugeStep step = HugeStep(state.range(0));
  const History phase = History(state.range(1));
  Session *s = session(SessionKind::HugeDenseFigure);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return;
  }
  QTChildFrm *doc = s->doc;
  sized(s->window.get());
  setView(doc, 1.0f);
  switchCommand(cmd::SelectObjects);
  settle();
  UndoQueue &queue = doc->figContext->undoQueue;
  const qsizetype steps = queue.undoList.size();
  FreezeMeter freeze;
  double longest = 0;
  double longestCpu = 0;
  double idleMs = 0;
  double guiCpuMs = 0;
  int runs = 0;
  for (auto _ : state) {
    // The step (untimed unless it is the one measured), as the window runs it.
    auto prepareStep = [&] {
      if (step == HugeDraw) {
        tracePolyline(doc);
      } else {
        switchCommand(cmd::SelectObjects);
        tagMiddle(doc);
      }
    };
    prepareStep();
    settle();
    if (phase != Finish) {
      runHugeStep(doc, step);
      settle();
      if (phase == Redo) {
        doc->undo();
        settle();
      }
    }
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    if (phase == Finish)
      runHugeStep(doc, step);
    else if (phase == Undo)
      doc->undo();
    else
      doc->redo();
    const double busyMs = busyUntilIdle(clock);
    state.SetIterationTime(busyMs / 1000.0);
    freeze.stop();
    longest = std::max(longest, freeze.longestFreezeMs());
    longestCpu = std::max(longestCpu, freeze.longestFreezeCpuMs());
    idleMs += busyMs;
    guiCpuMs += freeze.guiCpuMs();
    ++runs;
    state.counters["freeze_ms"] = longest;
    state.counters["freeze_cpu_ms"] = longestCpu;
    state.counters["idle_ms"] = idleMs / runs;
    state.counters["gui_cpu_ms"] = guiCpuMs / runs;
    state.counters["recorded"] = double(queue.undoList.size() - steps);
    while (queue.undoList.size() > steps)
      doc->undo();
    queue.clearRedoList();
    cancelGestureInProgress(doc);
    switchCommand(cmd::SelectObjects);
    settle();
  }
}

} // namespace

BENCHMARK(BM_OpenToIdle)
    ->ArgNames({"dense"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_WholeRedraw)
    ->ArgNames({"dense"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_ToolChoice)
    ->ArgNames({"dense", "tools"})
    ->ArgsProduct({{0, 1}, {SelectToPolyline, PolylineToSelect, SelectToDelete}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PolylineHistory)
    ->ArgNames({"dense", "step"})
    ->ArgsProduct({{0, 1}, {Finish, Undo, Redo}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Resize)
    ->ArgNames({"dense"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_HugeSingle)
    ->ArgNames({"step", "phase"})
    ->ArgsProduct({{HugeDraw, HugeNudge, HugeDelete}, {Finish, Undo, Redo}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace TRAZEL_UNITY_ID
