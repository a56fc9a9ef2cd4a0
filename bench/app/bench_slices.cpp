// How long the window goes without handling events ("freeze") while a large
// drawing is shown, and how long until the view is fully painted, on the
// dense drawing-like figure of bench/realFigure.h (200,000 objects) and on
// 3,000 page-sized crossing objects (bench/crossingFigure.h), in a 1920 x
// 1080 main window:
// - Open: the program's start-up with the figure up to the whole view
//   painted (freeze_ms from the start, reading the file included;
//   paint_freeze_ms from the first paint of the window on);
// - ZoomIn, ZoomOut: one zoom step (the window's own zoomIn / zoomOut), each
//   from the settled view (dense: zoom 1 in the middle of the figure;
//   crossing: as it opens);
// - Resize: the main window 20 pixels narrower and lower, or back;
// - Escape: Escape pressed while a whole redraw paints (answer_ms: from the
//   key event posted to its handling), until the view is painted;
// - Close: the document window closed while its first paint goes on, until
//   it is gone.
// The manual time is the time until the view is painted (or the window
// gone); painted_ms says the same as a counter.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr qint64 LIMIT_MS = 300000;

enum Figure : int { Dense = 0, Crossing = 1 };

const QString &figureFile(Figure figure) {
  if (figure == Dense)
    return generatedRealFigure(realfigure::OBJECT_COUNT, 0, true);
  return generatedCrossingFigure(CROSSING_OBJECTS);
}

// Runs the event loop until the document's whole redraw is done; false when
// it never ends.
bool paintEnds(QTChildFrm *doc) {
  QElapsedTimer clock;
  clock.start();
  while (doc->wholeRedrawUnderWay() && clock.elapsed() < LIMIT_MS)
    QCoreApplication::processEvents();
  return !doc->wholeRedrawUnderWay();
}

// Notes when a posted key event reaches its receiver.
class KeyArrival : public QObject {
public:
  QElapsedTimer clock;
  qint64 arrivedNs = -1;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::KeyPress && arrivedNs < 0)
      arrivedNs = clock.nsecsElapsed();
    return false;
  }
};

void report(benchmark::State &state, const FreezeMeter &freeze, double paintedMs) {
  state.SetIterationTime(paintedMs / 1000.0);
  state.counters["freeze_ms"] = freeze.longestFreezeMs();
  state.counters["painted_ms"] = paintedMs;
  state.counters["gui_cpu_ms"] = freeze.guiCpuMs();
}

void BM_SlicedOpen(benchmark::State &state) {
  const QString &file = figureFile(Figure(state.range(0)));
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  for (auto _ : state) {
    Session s;
    FreezeMeter freeze, paintFreeze;
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    const bool shown = startUp(s, file);
    const double windowMs = clock.nsecsElapsed() / 1e6;
    paintFreeze.start();
    const bool painted = shown && s.doc && paintEnds(s.doc);
    const double paintedMs = clock.nsecsElapsed() / 1e6;
    freeze.stop();
    paintFreeze.stop();
    report(state, freeze, paintedMs);
    state.counters["window_ms"] = windowMs;
    state.counters["paint_freeze_ms"] = paintFreeze.longestFreezeMs();
    shutDown(s);
    if (!painted) {
      state.SkipWithError("the document was not painted");
      break;
    }
  }
}

// The session of the figure, sized and settled; null when it did not start.
QTChildFrm *settledDocument(benchmark::State &state, Session &s) {
  const Figure figure = Figure(state.range(0));
  const QString &file = figureFile(figure);
  if (file.isEmpty() || !startUp(s, file) || !s.doc) {
    state.SkipWithError("the figure did not start");
    return nullptr;
  }
  sized(s.window.get());
  if (figure == Dense)
    setView(s.doc, 1.0f);
  paintEnds(s.doc);
  return s.doc;
}

// Times `step` until the view is painted again; `after` runs untimed after
// each iteration (and its paint is waited for).
template <typename Step, typename After>
void viewSteps(benchmark::State &state, Step step, After after) {
  releaseSession();
  Session s;
  QTChildFrm *doc = settledDocument(state, s);
  if (doc) {
    FreezeMeter freeze;
    double longest = 0;
    for (auto _ : state) {
      QElapsedTimer clock;
      clock.start();
      freeze.start();
      const unsigned starts = doc->wholePaintStarts;
      step(s, doc);
      const bool painted = paintEnds(doc);
      state.counters["paint_starts"] = doc->wholePaintStarts - starts;
      const double paintedMs = clock.nsecsElapsed() / 1e6;
      freeze.stop();
      longest = std::max(longest, freeze.longestFreezeMs());
      report(state, freeze, paintedMs);
      state.counters["freeze_ms"] = longest;
      if (!painted) {
        state.SkipWithError("the view was not painted");
        break;
      }
      after(s, doc);
      paintEnds(doc);
    }
  }
  shutDown(s);
}

// The step back to the settled view is not timed.
void BM_SlicedZoomStep(benchmark::State &state) {
  const bool in = state.range(1) != 0;
  auto zoom = [](QTChildFrm *doc, bool closer) {
    if (closer)
      doc->zoomIn();
    else
      doc->zoomOut();
  };
  viewSteps(
      state, [&](Session &, QTChildFrm *doc) { zoom(doc, in); },
      [&](Session &, QTChildFrm *doc) { zoom(doc, !in); });
}

void BM_SlicedResize(benchmark::State &state) {
  viewSteps(
      state, [](Session &s, QTChildFrm *) { s.window->resize(QSize(1900, 1060)); },
      [](Session &s, QTChildFrm *) { s.window->resize(QSize(1920, 1080)); });
}

void BM_SlicedEscape(benchmark::State &state) {
  KeyArrival arrival;
  double answerMs = 0;
  viewSteps(
      state,
      [&](Session &, QTChildFrm *doc) {
        doc->redisplayCanvas();
        arrival.arrivedNs = -1;
        arrival.clock.start();
        doc->installEventFilter(&arrival);
        QCoreApplication::postEvent(
            doc, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QElapsedTimer limit;
        limit.start();
        while (arrival.arrivedNs < 0 && limit.elapsed() < LIMIT_MS)
          QCoreApplication::processEvents();
        doc->removeEventFilter(&arrival);
        answerMs = std::max(answerMs, arrival.arrivedNs / 1e6);
      },
      [](Session &, QTChildFrm *) {});
  state.counters["answer_ms"] = answerMs;
}

void BM_SlicedClose(benchmark::State &state) {
  const QString &file = figureFile(Figure(state.range(0)));
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    const bool shown = startUp(s, file) && s.doc;
    const bool underWay = shown && s.doc->wholeRedrawUnderWay();
    state.ResumeTiming();
    FreezeMeter freeze;
    QElapsedTimer clock;
    clock.start();
    freeze.start();
    QPointer<QTChildFrm> doc(s.doc);
    if (shown)
      s.window->closeActiveChild();
    while (doc && clock.elapsed() < LIMIT_MS) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    const double goneMs = clock.nsecsElapsed() / 1e6;
    freeze.stop();
    report(state, freeze, goneMs);
    state.counters["paint_under_way"] = underWay ? 1 : 0;
    state.PauseTiming();
    s.doc = nullptr;
    shutDown(s);
    state.ResumeTiming();
    if (!shown || doc) {
      state.SkipWithError("the document did not close");
      break;
    }
  }
}

// Each figure once, one run each, in the step's own (manual) time.
void onBothFigures(benchmark::internal::Benchmark *b) {
  b->ArgNames({"crossing"})
      ->Arg(Dense)
      ->Arg(Crossing)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

} // namespace

BENCHMARK(BM_SlicedOpen)->Apply(onBothFigures);
BENCHMARK(BM_SlicedZoomStep)
    ->ArgNames({"crossing", "in"})
    ->ArgsProduct({{Dense, Crossing}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SlicedResize)->Apply(onBothFigures);
BENCHMARK(BM_SlicedEscape)->Apply(onBothFigures);
BENCHMARK(BM_SlicedClose)->Apply(onBothFigures);

} // namespace TRAZEL_UNITY_ID
