// Start-up and repaint times of the window side on the offscreen platform.
// Start-up builds the main window as the program does (run + startSession)
// and runs the event loop until the document's viewport has been painted.
// The repaint cases time one scroll step (the scroll bar's single step) and
// one zoom step (zoomIn / zoomOut, alternating so the view stays put) on the
// 200,000-object figure at zoom 0.1, 1 and 10, each until the repaint done;
// the object cases repaint the area of one compound as an edit does.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/bigFigure.h"
#include "model/FigContext.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace appbench {

namespace {

void startUpCase(benchmark::State &state, const QString &file) {
  // The program has one main window at a time.
  releaseSession();
  for (auto _ : state) {
    Session s;
    const bool ok = startUp(s, file);
    state.PauseTiming();
    shutDown(s);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the document was not painted");
      break;
    }
  }
}

void BM_StartUpEmptyDocument(benchmark::State &state) {
  startUpCase(state, QString());
}

void BM_StartUpBigFigure(benchmark::State &state) {
  const QString &file = generatedFigure(bigfigure::OBJECT_COUNT);
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  startUpCase(state, file);
  state.counters["objects"] = bigfigure::OBJECT_COUNT;
}

// Sets the zoom directly and scrolls to the middle of the scroll ranges.
void setView(QTChildFrm *doc, float zoom) {
  CFigContext *ctx = doc->figContext;
  ctx->zoom = zoom;
  ctx->shiftX = ctx->shiftY = 0;
  doc->updateSliders();
  QScrollBar *h = doc->horizontalScrollBar(), *v = doc->verticalScrollBar();
  const int x = (h->minimum() + h->maximum()) / 2, y = (v->minimum() + v->maximum()) / 2;
  doc->setSliderPositions(x, y);
  ctx->shiftX = x;
  ctx->shiftY = y;
  doc->updateRulers(-x, -y);
  doc->redisplayCanvas();
  QCoreApplication::processEvents();
}

// Times one step per iteration and waits for its repaint; step(forward)
// alternates direction so the view returns where it started.
template <typename Step> void repaintCase(benchmark::State &state, float zoom, Step step) {
  Session *s = session(SessionKind::BigFigure);
  if (!s || !s->doc) {
    state.SkipWithError("the big figure did not start");
    return;
  }
  setView(s->doc, zoom);
  PaintWatch watch;
  bool forward = true;
  for (auto _ : state) {
    watch.painted = nullptr;
    step(s->doc, forward);
    if (!waitForPaint(watch)) {
      state.SkipWithError("no repaint");
      break;
    }
    // Rulers and scroll bars repaint too before the step is over.
    QCoreApplication::processEvents();
    forward = !forward;
  }
}

// One single step of the scroll bar with room to move (horizontal first).
// Where neither has room (the page fits the window), the step does what a
// scroll-bar step does to the document: shift and redraw.
void scrollStep(benchmark::State &state, float zoom) {
  int step = 0;
  bool viaBar = true;
  repaintCase(state, zoom, [&](QTChildFrm *doc, bool forward) {
    QScrollBar *bar = doc->horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
      bar = doc->verticalScrollBar();
    step = bar->singleStep();
    if (bar->maximum() > bar->minimum()) {
      int target = bar->value() + (forward ? step : -step);
      if (target > bar->maximum() || target < bar->minimum())
        target = bar->value() + (forward ? -step : step);
      bar->setValue(target);
      return;
    }
    viaBar = false;
    doc->figContext->shiftX += forward ? step : -step;
    doc->redisplayCanvas();
  });
  state.counters["step_px"] = step;
  state.counters["via_scroll_bar"] = viaBar ? 1 : 0;
}

void zoomStep(benchmark::State &state, float zoom) {
  repaintCase(state, zoom, [](QTChildFrm *doc, bool forward) {
    if (forward)
      doc->zoomIn();
    else
      doc->zoomOut();
  });
}

// The repaint an edit of one object makes: the area of one compound in the
// middle of the drawing, at zoom 1 and 0.1.
void objectRepaint(benchmark::State &state, float zoom) {
  Session *s = session(SessionKind::BigFigure);
  if (!s || !s->doc || s->doc->figContext->drawing.objects.isEmpty()) {
    state.SkipWithError("the big figure did not start");
    return;
  }
  setView(s->doc, zoom);
  QList<FigObject *> &objects = s->doc->figContext->drawing.objects;
  FigObject *object = objects.at(objects.size() / 2);
  for (auto _ : state)
    s->doc->refreshObjArea(object, false);
}

void BM_ObjectRepaintZoom01(benchmark::State &state) {
  objectRepaint(state, 0.1f);
}
void BM_ObjectRepaintZoom1(benchmark::State &state) {
  objectRepaint(state, 1.0f);
}

void BM_ScrollStepZoom01(benchmark::State &state) {
  scrollStep(state, 0.1f);
}
void BM_ScrollStepZoom1(benchmark::State &state) {
  scrollStep(state, 1.0f);
}
void BM_ScrollStepZoom10(benchmark::State &state) {
  scrollStep(state, 10.0f);
}
void BM_ZoomStepZoom01(benchmark::State &state) {
  zoomStep(state, 0.1f);
}
void BM_ZoomStepZoom1(benchmark::State &state) {
  zoomStep(state, 1.0f);
}
void BM_ZoomStepZoom10(benchmark::State &state) {
  zoomStep(state, 10.0f);
}

} // namespace

} // namespace appbench

using namespace appbench;
BENCHMARK(BM_StartUpEmptyDocument)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpBigFigure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ObjectRepaintZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ObjectRepaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
