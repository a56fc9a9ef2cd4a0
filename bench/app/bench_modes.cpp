// Drawing and copying with the mouse on the 200,000-object figures (the
// generated one of bench/bigFigure.h and the drawing-like one of
// bench/realFigure.h), in a 1920 x 1080 main window at zoom 1 scrolled to
// the middle of the figure. Mouse events go to the document's viewport as a
// user's do; each time runs until the event has been handled, the viewport
// repaint included. The handler_ms counter gives the mode's own share of a
// move: its move handlers alone, inside the paint bracket.
//
// PointerMove: one pointer move while a polyline is traced (one point fixed)
// and while a box is dragged open: the rubber band is erased and drawn again,
// no object is repainted, so the time must not grow with the figure.
// Commit: the press that finishes a box (the second corner) or a polyline
// (the right press after two points): the new object joins the drawing as
// one undo step and its area is repainted; undone between iterations.
// CopyPreview: one pointer move while a copy of one object follows the
// pointer (a polyline; in the generated figure, whose objects all lie in
// compounds of ten, one such compound): the previous frame wiped and the
// copy painted at its new place.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/settings.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// The session's document in a 1920 x 1080 main window at zoom 1, scrolled to
// the middle of the figure, with no gesture and no mode. Null (and the case
// skipped) when the figure did not start.
QTChildFrm *prepare(benchmark::State &state, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return nullptr;
  }
  QTChildFrm *doc = s->doc;
  cancelGestureInProgress(doc);
  clearCanvasHandlers();
  sized(s->window.get());
  setView(doc, 1.0f);
  CFigContext *ctx = doc->figContext;
  state.counters["viewport_w"] = doc->viewport()->width();
  state.counters["viewport_h"] = doc->viewport()->height();
  state.counters["objects"] = ctx->drawing.objects.size();
  return doc;
}

// Chooses a tool on the palette as a user does (its marker step included);
// false when no mode is registered for it.
bool enterMode(benchmark::State &state, QTChildFrm *, int command) {
  if (!modeEntryFor(command)) {
    state.SkipWithError("no mode is registered for the command");
    return false;
  }
  switchCommand(command);
  return cur_command == command;
}

// Ends what a case left behind: a gesture still running is cancelled and
// steps it recorded are undone, so that the next case finds the figure as
// it was read.
void restore(QTChildFrm *doc, qsizetype steps) {
  cancelGestureInProgress(doc);
  while (doc->figContext->undoQueue.undoList.size() > steps)
    doc->undo();
  doc->figContext->undoQueue.clearRedoList();
  clearCanvasHandlers();
  cur_command = cmd::None;
  QCoreApplication::processEvents();
}

// The FIG position a viewport pixel stands for.
QPoint figOf(CFigContext *ctx, QPoint pixel) {
  const double kx = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const double ky = ctx->pixPerInchY / 1200.0 * ctx->zoom;
  return QPoint(qRound((pixel.x() + ctx->shiftX) / kx), qRound((pixel.y() + ctx->shiftY) / ky));
}

// The mode's own share of a pointer move: its move handlers called inside a
// paint bracket as the window calls them, without the window's other work
// (coordinates, rulers, the object under the pointer, the viewport repaint).
// Mean milliseconds over `count` moves alternating between a and b.
double handlerShareMs(QTChildFrm *doc, QPoint a, QPoint b, int count) {
  CFigContext *ctx = doc->figContext;
  const QPoint fa = figOf(ctx, a), fb = figOf(ctx, b);
  QElapsedTimer clock;
  qint64 total = 0;
  for (int i = 0; i < count; ++i) {
    const QPoint at = i % 2 ? fb : fa;
    doc->beginPaint();
    // As the window's move event sets it: the drawing tools' bands without
    // antialiasing.
    doc->painter.setRenderHint(QPainter::Antialiasing,
                               otherPreferencesData.antialiasing && useAntialiasing(cur_command));
    clock.start();
    if (canvas_locmove_proc)
      canvas_locmove_proc(ctx, at.x(), at.y());
    if (canvas_locmove_proc2)
      canvas_locmove_proc2(ctx, ctx->movingObjects, at.x(), at.y());
    total += clock.nsecsElapsed();
    if (doc->painter.isActive())
      doc->painter.end();
  }
  return double(total) / count / 1e6;
}

// Times pointer moves, alternating between two nearby positions, while the
// gesture that `begin` started is in progress.
template <typename Begin>
void pointerMoveCase(benchmark::State &state, SessionKind kind, int command, Begin begin) {
  QTChildFrm *doc = prepare(state, kind);
  if (!doc || !enterMode(state, doc, command))
    return;
  const qsizetype steps = doc->figContext->undoQueue.undoList.size();
  const QPoint centre(doc->viewport()->width() / 2, doc->viewport()->height() / 2);
  begin(doc, centre);
  if (!gestureInProgress()) {
    state.SkipWithError("the gesture did not start");
    restore(doc, steps);
    return;
  }
  const QPoint a = centre + QPoint(300, 200), b = centre + QPoint(310, 212);
  bool forward = true;
  for (auto _ : state) {
    moveTo(doc, forward ? a : b);
    forward = !forward;
  }
  state.counters["handler_ms"] = handlerShareMs(doc, a, b, 200);
  restore(doc, steps);
}

void polylineMove(benchmark::State &state, SessionKind kind) {
  pointerMoveCase(state, kind, cmd::Polyline, [](QTChildFrm *doc, QPoint at) { click(doc, at); });
}

void boxMove(benchmark::State &state, SessionKind kind) {
  pointerMoveCase(state, kind, cmd::Box, [](QTChildFrm *doc, QPoint at) { click(doc, at); });
}

// Times the press that finishes an object; `prepareGesture` runs the presses
// before it, untimed, and the object is undone after each iteration.
template <typename Prepare>
void commitCase(benchmark::State &state, SessionKind kind, int command, Prepare prepareGesture,
                Qt::MouseButton finishing) {
  QTChildFrm *doc = prepare(state, kind);
  if (!doc || !enterMode(state, doc, command))
    return;
  CFigContext *ctx = doc->figContext;
  const qsizetype steps = ctx->undoQueue.undoList.size();
  const QPoint centre(doc->viewport()->width() / 2, doc->viewport()->height() / 2);
  const QPoint end = centre + QPoint(240, 160);
  for (auto _ : state) {
    state.PauseTiming();
    prepareGesture(doc, centre);
    moveTo(doc, end);
    state.ResumeTiming();
    click(doc, end, finishing);
    state.PauseTiming();
    const bool committed = ctx->undoQueue.undoList.size() == steps + 1;
    restore(doc, steps);
    if (!enterMode(state, doc, command))
      break;
    state.ResumeTiming();
    if (!committed) {
      state.SkipWithError("the press did not commit an object");
      break;
    }
  }
  restore(doc, steps);
}

void boxCommit(benchmark::State &state, SessionKind kind) {
  commitCase(
      state, kind, cmd::Box, [](QTChildFrm *doc, QPoint at) { click(doc, at); }, Qt::LeftButton);
}

void polylineCommit(benchmark::State &state, SessionKind kind) {
  commitCase(
      state, kind, cmd::Polyline,
      [](QTChildFrm *doc, QPoint at) {
        click(doc, at);
        moveTo(doc, at + QPoint(120, 0));
        click(doc, at + QPoint(120, 0));
      },
      Qt::RightButton);
}

// The screen position of a FIG position in the document's view.
QPoint pixelOf(CFigContext *ctx, int x, int y) {
  const double kx = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const double ky = ctx->pixPerInchY / 1200.0 * ctx->zoom;
  return QPoint(qRound(x * kx) - ctx->shiftX, qRound(y * ky) - ctx->shiftY);
}

void copyPreview(benchmark::State &state, SessionKind kind) {
  QTChildFrm *doc = prepare(state, kind);
  if (!doc || !enterMode(state, doc, cmd::Copy))
    return;
  CFigContext *ctx = doc->figContext;
  const qsizetype steps = ctx->undoQueue.undoList.size();
  const QRect view = doc->viewport()->rect().adjusted(100, 100, -100, -100);
  // Top-level open polylines (pressed on their first point) and compounds
  // (on their upper left corner) near the middle of the view, nearest first;
  // the first press that picks one of them starts the copy. The generated
  // figure holds compounds of ten only, the drawing-like one loose objects
  // too: there a single polyline is copied.
  const QPoint middle = view.center();
  const bool loose = std::any_of(ctx->drawing.objects.cbegin(), ctx->drawing.objects.cend(),
                                 [](FigObject *o) { return o->objectType == O_POLYLINE; });
  QList<QPair<int, QPoint>> candidates;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    QPoint at;
    if (obj->objectType == O_POLYLINE && obj->subType == T_POLYLINE) {
      FigPoint *first = static_cast<FigLine *>(obj)->points;
      if (!first)
        continue;
      at = pixelOf(ctx, first->x, first->y);
    } else if (obj->objectType == O_COMPOUND && !loose) {
      auto *c = static_cast<FigCompound *>(obj);
      at = pixelOf(ctx, c->upperLeft.x, c->upperLeft.y);
    } else {
      continue;
    }
    if (view.contains(at))
      candidates.append({(at - middle).manhattanLength(), at});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  QPoint pick;
  bool picked = false;
  for (qsizetype i = 0; i < candidates.size() && i < 50 && !picked; ++i) {
    pick = candidates[i].second;
    click(doc, pick);
    picked = gestureInProgress() && ctx->movingObjects && ctx->movingObjects->size() == 1 &&
             (!loose || ctx->movingObjects->first()->objectType != O_COMPOUND);
    if (!picked && gestureInProgress())
      click(doc, pick, Qt::RightButton);
  }
  if (!picked) {
    state.SkipWithError("no single object was picked for copying");
    restore(doc, steps);
    return;
  }
  FigObject *copied = ctx->movingObjects->first();
  state.counters["copied_kind"] = copied->objectType;
  state.counters["copied_members"] = membersOf(copied) ? membersOf(copied)->size() : 0;
  const QPoint a = pick + QPoint(150, 100), b = pick + QPoint(162, 110);
  bool forward = true;
  for (auto _ : state) {
    moveTo(doc, forward ? a : b);
    forward = !forward;
  }
  state.counters["handler_ms"] = handlerShareMs(doc, a, b, 100);
  click(doc, b, Qt::RightButton);
  restore(doc, steps);
}

void BM_PolylinePointerMove(benchmark::State &state) {
  polylineMove(state, SessionKind::BigFigure);
}
void BM_BoxPointerMove(benchmark::State &state) {
  boxMove(state, SessionKind::BigFigure);
}
void BM_BoxCommit(benchmark::State &state) {
  boxCommit(state, SessionKind::BigFigure);
}
void BM_PolylineCommit(benchmark::State &state) {
  polylineCommit(state, SessionKind::BigFigure);
}
void BM_CopyPreviewFrame(benchmark::State &state) {
  copyPreview(state, SessionKind::BigFigure);
}
void BM_RealFigurePolylinePointerMove(benchmark::State &state) {
  polylineMove(state, SessionKind::RealFigure);
}
void BM_DenseFigurePolylinePointerMove(benchmark::State &state) {
  polylineMove(state, SessionKind::DenseFigure);
}
void BM_RealFigureBoxPointerMove(benchmark::State &state) {
  boxMove(state, SessionKind::RealFigure);
}
void BM_DenseFigureBoxPointerMove(benchmark::State &state) {
  boxMove(state, SessionKind::DenseFigure);
}
void BM_RealFigureBoxCommit(benchmark::State &state) {
  boxCommit(state, SessionKind::RealFigure);
}
void BM_DenseFigureBoxCommit(benchmark::State &state) {
  boxCommit(state, SessionKind::DenseFigure);
}
void BM_RealFigurePolylineCommit(benchmark::State &state) {
  polylineCommit(state, SessionKind::RealFigure);
}
void BM_DenseFigurePolylineCommit(benchmark::State &state) {
  polylineCommit(state, SessionKind::DenseFigure);
}
void BM_RealFigureCopyPreviewFrame(benchmark::State &state) {
  copyPreview(state, SessionKind::RealFigure);
}
void BM_DenseFigureCopyPreviewFrame(benchmark::State &state) {
  copyPreview(state, SessionKind::DenseFigure);
}

} // namespace

BENCHMARK(BM_PolylinePointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BoxPointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BoxCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PolylineCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CopyPreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_RealFigurePolylinePointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_DenseFigurePolylinePointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_RealFigureBoxPointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_DenseFigureBoxPointerMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_RealFigureBoxCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DenseFigureBoxCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RealFigurePolylineCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DenseFigurePolylineCommit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RealFigureCopyPreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_DenseFigureCopyPreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace TRAZEL_UNITY_ID
