// Start-up and repaint times of the window side on the offscreen platform.
// Start-up builds the main window as the program does (run + startSession)
// and runs the event loop until the document's viewport has been painted.
// The repaint cases time one scroll step (the scroll bar's single step) and
// one zoom step (zoomIn / zoomOut, alternating so the view stays put) on the
// 200,000-object figures (bench/bigFigure.h, and the drawing-like one of
// bench/realFigure.h in the RealFigure cases) at zoom 0.1, 1 and 10, each
// until the repaint done; the object cases repaint the area of one top-level
// object as an edit does.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/bigFigure.h"
#include "bench/processMemory.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/texBatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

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

// Zoom In steps, and as many Zoom Out steps back, of the zoom walk.
constexpr int ZOOM_WALK_STEPS = 30;

// Times one step per iteration and waits for its repaint; step(forward)
// alternates direction so the view returns where it started.
template <typename Step>
void repaintCase(benchmark::State &state, SessionKind kind, float zoom, Step step) {
  Session *s = session(kind);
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
void scrollStep(benchmark::State &state, SessionKind kind, float zoom) {
  int step = 0;
  bool viaBar = true;
  repaintCase(state, kind, zoom, [&](QTChildFrm *doc, bool forward) {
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
    doc->scrollCanvasTo(doc->figContext->shiftX + (forward ? step : -step),
                        doc->figContext->shiftY);
  });
  state.counters["step_px"] = step;
  state.counters["via_scroll_bar"] = viaBar ? 1 : 0;
}

void zoomStep(benchmark::State &state, SessionKind kind, float zoom) {
  repaintCase(state, kind, zoom, [](QTChildFrm *doc, bool forward) {
    if (forward)
      doc->zoomIn();
    else
      doc->zoomOut();
  });
}

// Zoom steps in one direction from `zoom` (Zoom In or Zoom Out pressed again
// and again), each to a zoom the window has not shown before: nothing kept
// for the zoom before (text images, laid-out texts, line outlines, flattened
// splines) serves it, as it does in the alternating steps above.
void newZoomSteps(benchmark::State &state, SessionKind kind, float zoom, bool in) {
  repaintCase(state, kind, zoom, [in](QTChildFrm *doc, bool) {
    if (in)
      doc->zoomIn();
    else
      doc->zoomOut();
  });
}

// Thirty Zoom In steps from zoom 1 and thirty Zoom Out steps back, as a
// session of close work does: every zoom on the way in is new. Reports the
// growth of the resident memory over the walk.
void zoomWalk(benchmark::State &state, SessionKind kind) {
  const long before = processmemory::residentKiB();
  int steps = 0;
  repaintCase(state, kind, 1.0f, [&steps](QTChildFrm *doc, bool) {
    if (steps++ < ZOOM_WALK_STEPS)
      doc->zoomIn();
    else
      doc->zoomOut();
  });
  state.counters["resident_growth_MB"] = (processmemory::residentKiB() - before) / 1024.0;
}

// The repaint an edit of one object makes: the area of one compound in the
// middle of the drawing, at zoom 1 and 0.1.
void objectRepaint(benchmark::State &state, SessionKind kind, float zoom) {
  Session *s = session(kind);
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

void BM_ScrollStepZoom01(benchmark::State &state) {
  scrollStep(state, SessionKind::BigFigure, 0.1f);
}
void BM_ScrollStepZoom1(benchmark::State &state) {
  scrollStep(state, SessionKind::BigFigure, 1.0f);
}
void BM_ScrollStepZoom10(benchmark::State &state) {
  scrollStep(state, SessionKind::BigFigure, 10.0f);
}
void BM_ZoomStepZoom01(benchmark::State &state) {
  zoomStep(state, SessionKind::BigFigure, 0.1f);
}
void BM_ZoomStepZoom1(benchmark::State &state) {
  zoomStep(state, SessionKind::BigFigure, 1.0f);
}
void BM_ZoomStepZoom10(benchmark::State &state) {
  zoomStep(state, SessionKind::BigFigure, 10.0f);
}
// A figure of 1,000 LaTeX texts (formulas in every LaTeX font) packed into
// the first screen at zoom 1, written once.
const QString &latexFigure() {
  static const QString path = [] {
    const QString file = workDir() + QStringLiteral("/latex-1000.fig");
    CFigContext ctx;
    for (int i = 0; i < 1000; ++i) {
      auto *t = new FigText;
      t->id = ctx.getNextId();
      t->fontFlags = 2;
      t->font = i % 6;
      t->fontSize = 8 + i % 5;
      t->depth = 50;
      t->x = 300 + (i % 25) * 480;
      t->y = 400 + (i / 25) * 220;
      t->text = QStringLiteral("$x_{%1}^2+\\alpha$").arg(i);
      pf_textwidth(&ctx, t, 1.0);
      ctx.drawing.objects.append(t);
    }
    return write_file(&ctx, file) ? file : QString();
  }();
  return path;
}

// Start-up with the 1,000 LaTeX texts: the window shows with plain texts
// (window_ms), then the previews arrive in the background while the window
// keeps painting (previews_ms, repaints in between, texts previewed).
void BM_LatexFigureStartUp(benchmark::State &state) {
  const QString &file = latexFigure();
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  for (auto _ : state) {
    Session s;
    QElapsedTimer clock;
    clock.start();
    const bool ok = startUp(s, file);
    const double windowMs = clock.elapsed();
    if (!ok || !s.doc) {
      state.SkipWithError("the document was not painted");
      shutDown(s);
      break;
    }
    CFigContext *ctx = s.doc->figContext;
    TexPreviewBatch *batch = texPreviewBatch(ctx, false);
    PaintWatch watch;
    int repaints = 0;
    while (batch && !batch->idle() && clock.elapsed() < 120000) {
      watch.painted = nullptr;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
      if (watch.painted)
        ++repaints;
    }
    const double previewsMs = clock.elapsed();
    // A last paint puts the final images into the texts.
    s.doc->redisplayCanvas();
    QCoreApplication::processEvents();
    const float res = ctx->pixPerInchX * ctx->zoom;
    int previewed = 0;
    for (FigObject *o : std::as_const(ctx->drawing.objects))
      if (o->objectType == O_TEXT && static_cast<FigText *>(o)->images[0].contains(qRound(res)))
        ++previewed;
    state.counters["window_ms"] = windowMs;
    state.counters["previews_ms"] = previewsMs;
    state.counters["repaints_between"] = repaints;
    state.counters["previewed"] = previewed;
    state.PauseTiming();
    shutDown(s);
    state.ResumeTiming();
  }
}

void BM_ObjectRepaintZoom01(benchmark::State &state) {
  objectRepaint(state, SessionKind::BigFigure, 0.1f);
}
void BM_ObjectRepaintZoom1(benchmark::State &state) {
  objectRepaint(state, SessionKind::BigFigure, 1.0f);
}
void BM_RealFigureScrollStepZoom01(benchmark::State &state) {
  scrollStep(state, SessionKind::RealFigure, 0.1f);
}
void BM_DenseFigureScrollStepZoom01(benchmark::State &state) {
  scrollStep(state, SessionKind::DenseFigure, 0.1f);
}
void BM_RealFigureScrollStepZoom1(benchmark::State &state) {
  scrollStep(state, SessionKind::RealFigure, 1.0f);
}
void BM_DenseFigureScrollStepZoom1(benchmark::State &state) {
  scrollStep(state, SessionKind::DenseFigure, 1.0f);
}
void BM_RealFigureScrollStepZoom10(benchmark::State &state) {
  scrollStep(state, SessionKind::RealFigure, 10.0f);
}
void BM_DenseFigureScrollStepZoom10(benchmark::State &state) {
  scrollStep(state, SessionKind::DenseFigure, 10.0f);
}
void BM_RealFigureZoomStepZoom01(benchmark::State &state) {
  zoomStep(state, SessionKind::RealFigure, 0.1f);
}
void BM_DenseFigureZoomStepZoom01(benchmark::State &state) {
  zoomStep(state, SessionKind::DenseFigure, 0.1f);
}
void BM_RealFigureZoomStepZoom1(benchmark::State &state) {
  zoomStep(state, SessionKind::RealFigure, 1.0f);
}
void BM_DenseFigureZoomStepZoom1(benchmark::State &state) {
  zoomStep(state, SessionKind::DenseFigure, 1.0f);
}
void BM_RealFigureZoomStepZoom10(benchmark::State &state) {
  zoomStep(state, SessionKind::RealFigure, 10.0f);
}
void BM_DenseFigureZoomStepZoom10(benchmark::State &state) {
  zoomStep(state, SessionKind::DenseFigure, 10.0f);
}
void BM_RealFigureZoomWalk(benchmark::State &state) {
  zoomWalk(state, SessionKind::RealFigure);
}
void BM_DenseFigureZoomWalk(benchmark::State &state) {
  zoomWalk(state, SessionKind::DenseFigure);
}
void BM_RealFigureObjectRepaintZoom01(benchmark::State &state) {
  objectRepaint(state, SessionKind::RealFigure, 0.1f);
}
void BM_DenseFigureObjectRepaintZoom01(benchmark::State &state) {
  objectRepaint(state, SessionKind::DenseFigure, 0.1f);
}
void BM_RealFigureObjectRepaintZoom1(benchmark::State &state) {
  objectRepaint(state, SessionKind::RealFigure, 1.0f);
}
void BM_DenseFigureObjectRepaintZoom1(benchmark::State &state) {
  objectRepaint(state, SessionKind::DenseFigure, 1.0f);
}
void BM_RealFigureNewZoomInZoom01(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 0.1f, true);
}
void BM_DenseFigureNewZoomInZoom01(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 0.1f, true);
}
void BM_RealFigureNewZoomOutZoom01(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 0.1f, false);
}
void BM_DenseFigureNewZoomOutZoom01(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 0.1f, false);
}
void BM_RealFigureNewZoomInZoom1(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 1.0f, true);
}
void BM_DenseFigureNewZoomInZoom1(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 1.0f, true);
}
void BM_RealFigureNewZoomOutZoom1(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 1.0f, false);
}
void BM_DenseFigureNewZoomOutZoom1(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 1.0f, false);
}
void BM_RealFigureNewZoomInZoom10(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 10.0f, true);
}
void BM_DenseFigureNewZoomInZoom10(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 10.0f, true);
}
void BM_RealFigureNewZoomOutZoom10(benchmark::State &state) {
  newZoomSteps(state, SessionKind::RealFigure, 10.0f, false);
}
void BM_DenseFigureNewZoomOutZoom10(benchmark::State &state) {
  newZoomSteps(state, SessionKind::DenseFigure, 10.0f, false);
}

} // namespace

BENCHMARK(BM_StartUpEmptyDocument)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpBigFigure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LatexFigureStartUp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ObjectRepaintZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ObjectRepaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureScrollStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureScrollStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureScrollStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureScrollStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureScrollStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureScrollStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureZoomStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureZoomStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureZoomStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureZoomStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureZoomStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureZoomStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
// Four steps each: from 0.1 in (0.11 to 0.14) and out (0.09 to 0.06), and
// likewise from 1 and 10; the alternating cases above never show these.
BENCHMARK(BM_RealFigureNewZoomInZoom01)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomInZoom01)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureNewZoomOutZoom01)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomOutZoom01)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureNewZoomInZoom1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomInZoom1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureNewZoomOutZoom1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomOutZoom1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureNewZoomInZoom10)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomInZoom10)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureNewZoomOutZoom10)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DenseFigureNewZoomOutZoom10)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RealFigureZoomWalk)->Unit(benchmark::kMillisecond)->Iterations(2 * ZOOM_WALK_STEPS);
BENCHMARK(BM_DenseFigureZoomWalk)->Unit(benchmark::kMillisecond)->Iterations(2 * ZOOM_WALK_STEPS);
BENCHMARK(BM_RealFigureObjectRepaintZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureObjectRepaintZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RealFigureObjectRepaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DenseFigureObjectRepaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace TRAZEL_UNITY_ID
