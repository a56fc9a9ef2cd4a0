// The arrow keys' nudge in a 1920 x 1080 main window on the 200,000-object
// figures (the generated one of bench/bigFigure.h and the drawing-like one of
// bench/realFigure.h) at zoom 1, scrolled to the middle of the figure: one
// key press that moves the tagged top-level object nearest the middle of the
// view by one pixel, right and back, each an undo step, timed until the key
// has been handled with the repaints of the object's old and new area. The
// steps are undone afterwards.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>
#include <limits>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// The top-level object whose box's middle lies nearest the middle of the
// view; null for an empty drawing.
FigObject *nearestTheMiddle(QTChildFrm *doc) {
  CFigContext *ctx = doc->figContext;
  const double kx = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const double ky = ctx->pixPerInchY / 1200.0 * ctx->zoom;
  const QPoint mid((doc->viewport()->width() / 2 + ctx->shiftX) / kx,
                   (doc->viewport()->height() / 2 + ctx->shiftY) / ky);
  FigObject *best = nullptr;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    int x1, y1, x2, y2;
    obj->getBounds(ctx, &x1, &y1, &x2, &y2, false, false);
    const qint64 dx = (x1 + x2) / 2 - mid.x(), dy = (y1 + y2) / 2 - mid.y();
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = obj;
    }
  }
  return best;
}

void nudgeCase(benchmark::State &state, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return;
  }
  QTChildFrm *doc = s->doc;
  cancelGestureInProgress(doc);
  clearCanvasHandlers();
  sized(s->window.get());
  setView(doc, 1.0f);
  if (!modeEntryFor(cmd::SelectObjects)) {
    state.SkipWithError("no select mode is registered");
    return;
  }
  switchCommand(cmd::SelectObjects);
  CFigContext *ctx = doc->figContext;
  FigObject *obj = nearestTheMiddle(doc);
  if (!obj) {
    state.SkipWithError("the drawing is empty");
    return;
  }
  set_tags(&ctx->drawing.objects, false);
  obj->tagged = true;
  const qsizetype steps = ctx->undoQueue.undoList.size();
  bool right = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(doc, &press);
    right = !right;
  }
  state.counters["steps"] = double(ctx->undoQueue.undoList.size() - steps);
  state.counters["objects"] = double(ctx->drawing.objects.size());
  while (ctx->undoQueue.undoList.size() > steps)
    doc->undo();
  ctx->undoQueue.clearRedoList();
  obj->tagged = false;
  clearCanvasHandlers();
  cur_command = cmd::None;
  QCoreApplication::processEvents();
}

void BM_Nudge(benchmark::State &state) {
  nudgeCase(state, SessionKind::BigFigure);
}
void BM_RealFigureNudge(benchmark::State &state) {
  nudgeCase(state, SessionKind::RealFigure);
}
void BM_DenseFigureNudge(benchmark::State &state) {
  nudgeCase(state, SessionKind::DenseFigure);
}

} // namespace

BENCHMARK(BM_Nudge)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RealFigureNudge)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_DenseFigureNudge)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace TRAZEL_UNITY_ID
