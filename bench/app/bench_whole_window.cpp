// Edits of everything in the window: the dense drawing-like figure of
// bench/realFigure.h (no LaTeX texts, pictures included) at 10,000, 20,000
// and 200,000 objects (155,000 of them top-level) in a 1920 x 1080 main
// window at zoom 1, everything selected as Select All selects it, then one
// of Delete (the key), Cut, a key move (Right), group (Create compound),
// break (of the compound of everything) and align left, each through the
// window's own commands, a drag of the selection with the mouse in the
// select mode, and three clicks on the compound of everything (made before
// the clock runs, its upper left corner scrolled into view): one in the
// up/down flip mode, one with the Update tool letting only the pen colour
// through, the current pen colour differing from that of most objects, and
// one in the rotate mode (a quarter turn). Each is timed as its step,
// its undo and its redo until the program is idle (idle_ms), with the longest time the event loop
// got no turn (freeze_ms) and the GUI thread's processor time (gui_cpu_ms).
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "attributes/AttrsToolbarHandler.h"
#include "bench/app/appBench.h"
#include "bench/app/idleSteps.h"
#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

enum Step : int { Delete, Cut, KeyMove, Group, Break, Align, Drag, Flip, PenColor, Rotate };
enum Phase : int { Do, Undo, Redo };

void selectEverything(Session *s) {
  modehooks::switchCommand(cmd::SelectObjects);
  s->window->selectAll();
}

// Where the step starts: everything selected, or for the clicks on the
// compound its mode entered.
void prepareStep(Session *s, int step) {
  if (step == Flip)
    modehooks::switchCommand(cmd::FlipXaxis);
  else if (step == PenColor)
    modehooks::switchCommand(cmd::Update);
  else if (step == Rotate)
    modehooks::switchCommand(cmd::Rotate90);
  else
    selectEverything(s);
}

QPoint pixelOf(const CFigContext *ctx, int x, int y) {
  const double kx = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const double ky = ctx->pixPerInchY / 1200.0 * ctx->zoom;
  return QPoint(qRound(x * kx) - ctx->shiftX, qRound(y * ky) - ctx->shiftY);
}

// The first point of a tagged top-level polyline inside the view, where a
// press drags the whole selection; (-1, -1) when there is none.
QPoint grabPoint(QTChildFrm *doc) {
  const CFigContext *ctx = doc->figContext;
  const QRect view = doc->viewport()->rect().adjusted(100, 100, -100, -100);
  for (const FigObject *obj : std::as_const(ctx->drawing.objects))
    if (obj->tagged && obj->objectType == O_POLYLINE && static_cast<const FigLine *>(obj)->points) {
      const FigPoint *p = static_cast<const FigLine *>(obj)->points;
      const QPoint at = pixelOf(ctx, p->x, p->y);
      if (view.contains(at))
        return at;
    }
  return QPoint(-1, -1);
}

// Press, two moves and the release of the left button, as a user's drag.
void drag(QTChildFrm *doc) {
  const QPoint grab = grabPoint(doc);
  const Qt::MouseButton left = Qt::LeftButton;
  mouse(doc, QEvent::MouseButtonPress, grab, left, left);
  mouse(doc, QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, left);
  QCoreApplication::processEvents();
  mouse(doc, QEvent::MouseMove, grab + QPoint(40, 20), Qt::NoButton, left);
  QCoreApplication::processEvents();
  mouse(doc, QEvent::MouseButtonRelease, grab + QPoint(40, 20), left, Qt::NoButton);
}

// The only top-level object, the compound of everything: its upper left
// corner on the view, where a click in a mode picks it.
QPoint compoundCorner(QTChildFrm *doc) {
  const CFigContext *ctx = doc->figContext;
  if (ctx->drawing.objects.size() != 1 || ctx->drawing.objects.first()->objectType != O_COMPOUND)
    return QPoint(-1, -1);
  const auto *c = static_cast<const FigCompound *>(ctx->drawing.objects.first());
  return pixelOf(ctx, c->upperLeft.x, c->upperLeft.y);
}

// Scrolls the compound's upper left corner to (200, 200) of the view.
void showCompoundCorner(QTChildFrm *doc) {
  const QPoint corner = compoundCorner(doc);
  const CFigContext *ctx = doc->figContext;
  doc->scrollCanvasTo(ctx->shiftX + corner.x() - 200, ctx->shiftY + corner.y() - 200);
  idleAgain(doc);
}

void runStep(Session *s, int step) {
  switch (step) {
  case Drag:
    drag(s->doc);
    break;
  case Flip:
  case PenColor:
  case Rotate:
    click(s->doc, compoundCorner(s->doc));
    break;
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
  // Break, flip and the update work on the compound of everything, made
  // before the clock runs.
  const bool onCompound = step == Break || step == Flip || step == PenColor || step == Rotate;
  if (onCompound) {
    selectEverything(s);
    s->window->onCreateCompound();
  }
  if (step == Flip || step == PenColor || step == Rotate)
    showCompoundCorner(doc);
  // Only the pen colour goes through the Update tool; the figure's colours
  // run through the first 32, so most objects change.
  bool savedMask[UPDATE_MASK_SIZE];
  std::copy(updatelist, updatelist + UPDATE_MASK_SIZE, savedMask);
  const int savedPen = ctx->penColor;
  if (step == PenColor) {
    std::fill(updatelist, updatelist + UPDATE_MASK_SIZE, false);
    updatelist[ATTR_PEN_COLOR] = true;
    s->window->attrsHandler->onColors(4, ctx->fillColor, ctx->areaFill);
  }
  const qsizetype before = ctx->undoQueue.undoList.size();
  const auto again = [&] {
    idleAgain(doc);
    prepareStep(s, step);
  };
  const auto doStep = [&](QTChildFrm *) { runStep(s, step); };
  const auto undo = [&](QTChildFrm *) { s->window->undo(); };
  const auto undoAgain = [&](QTChildFrm *) {
    s->window->undo();
    again();
  };
  const auto redo = [&](QTChildFrm *) { s->window->redo(); };
  prepareStep(s, step);
  if (phase == Do) {
    idleSteps(state, doc, doStep, undoAgain);
  } else {
    // The step undone or redone starts from the view as the user sees it,
    // painted whole, as the timed step itself does.
    idleAgain(doc);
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
  std::copy(savedMask, savedMask + UPDATE_MASK_SIZE, updatelist);
  s->window->attrsHandler->onColors(savedPen, ctx->fillColor, ctx->areaFill);
  modehooks::switchCommand(cmd::SelectObjects);
  setView(doc, 1.0f);
  setClipboard(nullptr);
  set_tags(&ctx->drawing.objects, false);
  idleAgain(doc);
}

} // namespace

BENCHMARK(BM_WholeWindowStep)
    ->ArgNames({"objects", "step", "phase"})
    ->ArgsProduct({{10000, 20000, 200000},
                   {Delete, Cut, KeyMove, Group, Break, Align, Drag, Flip, PenColor, Rotate},
                   {Do, Undo, Redo}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace TRAZEL_UNITY_ID
