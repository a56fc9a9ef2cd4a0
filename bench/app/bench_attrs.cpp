// The attribute hub in the program's main window (1920 x 1080, zoom 1).
//
// UpdateToolbars: one re-announcement of every current attribute to all 17
// attribute pages, as selecting an object makes it; the attributes switch
// between two objects' sets, so every widget takes a new value each time.
// slot_entries: hub slot calls the pages' answers make per announcement
// (each is dropped at once).
//
// LineWidthChange/Big and /Thousand: a line-width box bound to the hub as
// the pages bind theirs takes a new value while a compound of ten objects of
// the generated figure (200,000 or 1,000 objects) is current and on screen;
// timed from the box's change signal to the recorded undo step and the
// delivered repaint of the document window.
// slot_entries, applies: hub slot calls and object updates per change.
// repaint_share: the part of the viewport the repaint covered;
// object_share: the part the object's area covers.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "modes/mode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// Scrolls so that the object's upper-left corner is near the view's corner.
QRect showObject(QTChildFrm *doc, FigObject *obj) {
  CFigContext *ctx = doc->figContext;
  ctx->zoom = 1.0f;
  int x0, y0, x1, y1;
  obj->getBounds(ctx, &x0, &y0, &x1, &y1, true, true);
  const double scale = double(ctx->pixPerInchX) / 1200.0;
  doc->updateSliders();
  const int x = int(x0 * scale) - 100, y = int(y0 * scale) - 100;
  doc->setSliderPositions(x, y);
  ctx->shiftX = doc->horizontalScrollBar()->value();
  ctx->shiftY = doc->verticalScrollBar()->value();
  doc->updateRulers(-ctx->shiftX, -ctx->shiftY);
  doc->redisplayCanvas();
  QCoreApplication::processEvents();
  return QRect(QPoint(int(x0 * scale) - ctx->shiftX, int(y0 * scale) - ctx->shiftY),
               QPoint(int(x1 * scale) - ctx->shiftX, int(y1 * scale) - ctx->shiftY));
}

double share(const QRect &r, const QSize &viewport) {
  const QRect inView = r & QRect(QPoint(0, 0), viewport);
  return double(inView.width()) * inView.height() / (double(viewport.width()) * viewport.height());
}

void updateToolbars(benchmark::State &state) {
  Session *s = session(SessionKind::EmptyDocument);
  if (!s) {
    state.SkipWithError("the window did not start");
    return;
  }
  sized(s->window.get());
  AttrsToolbarHandler *hub = s->window->attrsHandler;
  const int entries = hub->slotEntries();
  bool second = false;
  for (auto _ : state) {
    state.PauseTiming();
    second = !second;
    cur_depth = second ? 60 : 50;
    cur_linewidth = second ? 3 : 1;
    cur_linestyle = second ? 1 : 0;
    cur_styleval = second ? 2.6667f : 4.0f;
    cur_capstyle = cur_joinstyle = second ? 1 : 0;
    cur_arctype = second ? 1 : 0;
    autobackwardarrow_mode = autoforwardarrow_mode = second;
    cur_barrowtype = cur_farrowtype = second ? 4 : 0;
    cur_boxtype = second ? T_ARCBOX : T_BOX;
    cur_boxradius = second ? 20 : 7;
    cur_numsides = second ? 8 : 6;
    cur_ellipseangle = cur_textangle = second ? 0.5f : 0.0f;
    cur_fontsize = second ? 14 : 12;
    cur_textjust = second ? 1 : 0;
    cur_textflags = second ? 5 : 4;
    state.ResumeTiming();
    hub->updateToolbars();
  }
  resetEditorState();
  hub->updateToolbars();
  state.counters["slot_entries"] =
      double(hub->slotEntries() - entries) / double(state.iterations());
}

void lineWidthChange(benchmark::State &state, int objects) {
  Session own;
  Session *s = nullptr;
  if (objects == 0) {
    s = session(SessionKind::BigFigure);
  } else {
    releaseSession();
    const QString &file = generatedFigure(objects);
    if (!file.isEmpty() && startUp(own, file))
      s = &own;
  }
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    if (s == &own)
      shutDown(own);
    return;
  }
  sized(s->window.get());
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  clearCanvasHandlers();
  FigObject *obj = ctx->drawing.objects.isEmpty() ? nullptr : ctx->drawing.objects.first();
  if (!obj) {
    state.SkipWithError("the figure is empty");
    return;
  }
  const QRect objectRect = showObject(doc, obj);
  const QSize viewport = doc->viewport()->size();
  AttrsToolbarHandler *hub = s->window->attrsHandler;
  QSpinBox box;
  box.setRange(0, 100000);
  pagebinding::bindLineWidth(&box, hub);
  ctx->curObject = obj;
  autoforwardarrow_mode = autobackwardarrow_mode = false;
  hub->updateToolbars();

  const int entries = hub->slotEntries(), applies = hub->applyCount();
  double painted = 0.0;
  int width = 5;
  for (auto _ : state) {
    const qsizetype steps = ctx->undoQueue.undoList.size();
    RepaintRegion region(doc->viewport());
    width = width == 5 ? 6 : 5;
    box.setValue(width);
    const bool repainted = region.waitForPaint();
    if (ctx->undoQueue.undoList.size() != steps + 1 || !repainted) {
      state.SkipWithError("the change recorded no step or did not repaint");
      break;
    }
    state.PauseTiming();
    painted = std::max(painted, share(region.painted, viewport));
    state.ResumeTiming();
  }
  const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["objects"] = countObjects(&ctx->drawing.objects);
  state.counters["slot_entries"] = double(hub->slotEntries() - entries) / n;
  state.counters["applies"] = double(hub->applyCount() - applies) / n;
  state.counters["repaint_share"] = painted;
  state.counters["object_share"] = share(objectRect, viewport);
  ctx->curObject = nullptr;
  while (!ctx->undoQueue.undoList.isEmpty())
    doc->undo();
  ctx->undoQueue.clearRedoList();
  resetEditorState();
  if (s == &own)
    shutDown(own);
}

} // namespace

BENCHMARK(updateToolbars)->Name("UpdateToolbars")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lineWidthChange, Big, 0)
    ->Name("LineWidthChange/Big")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(lineWidthChange, Thousand, 1000)
    ->Name("LineWidthChange/Thousand")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace TRAZEL_UNITY_ID
