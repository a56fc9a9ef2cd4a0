// How long the window goes without handling events ("freeze") and how long
// until the program is idle with every LaTeX preview in the view shown, on
// the page-sized crossing figure of bench/crossingFigure.h (3,000 objects
// that each cross nearly the whole page) with 400 more texts strewn over the
// page, half of them LaTeX formulas (a few of them LaTeX rejects), typeset
// by the real latex, dvips and gs, in a 1920 x 1080 main window:
// - Open: the program's start-up with the figure;
// - ZoomIn, ZoomOut: one zoom step (the window's own Ctrl++ and Ctrl+-) from
//   the settled view as the figure opens, the step back untimed;
// - Resize: the main window made 1600 x 900, the way back untimed;
// - Escape: Escape pressed while the whole redraw of a zoom step in paints;
// - Edit: one small plain text under the page-sized objects (the deepest in
//   the view), tagged alone in the select tool as a click tags it: moved by
//   the Right key, given another pen colour from the Colors dialog, deleted
//   by the Delete key, and that deletion undone (the window's undo, as
//   Ctrl+Z runs it), each undone or redone untimed afterwards.
// Each step is timed until the view is painted, no preview program runs or
// waits, and no repaint of an area waits (idle_ms); freeze_ms is the
// longest stretch without handling events from the step on, gui_cpu_ms the
// GUI thread's processor time, and previews_missing counts the LaTeX texts
// of the view still shown plain.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "bench/app/appBench.h"
#include "bench/app/idleSteps.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/settings.h"
#include "model/u_undo.h"
#include "modes/mode.h"
#include "preferences/FigColorDlg.h"
#include "render/figAreas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

// The long-lived window on the figure, sized and settled as it opened; null
// (the case skipped) when it did not start.
Session *crossingSession(benchmark::State &state) {
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  Session *s = session(SessionKind::LatexCrossingFigure);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return nullptr;
  }
  cancelGestureInProgress(s->doc);
  sized(s->window.get());
  switchCommand(cmd::SelectObjects);
  return s;
}

template <typename Step, typename After>
void viewSteps(benchmark::State &state, Step step, After after) {
  if (Session *s = crossingSession(state))
    idleSteps(state, s->doc, step, after);
}

void BM_CrossingLatexOpen(benchmark::State &state) {
  openUntilIdle(state,
                generatedCrossingFigure(CROSSING_OBJECTS, CROSSING_TEXTS, CROSSING_LATEX_SHARE));
}

void BM_CrossingLatexZoomIn(benchmark::State &state) {
  viewSteps(
      state, [](QTChildFrm *doc) { doc->zoomIn(); }, [](QTChildFrm *doc) { doc->zoomOut(); });
}

void BM_CrossingLatexZoomOut(benchmark::State &state) {
  viewSteps(
      state, [](QTChildFrm *doc) { doc->zoomOut(); }, [](QTChildFrm *doc) { doc->zoomIn(); });
}

void BM_CrossingLatexResize(benchmark::State &state) {
  viewSteps(
      state, [](QTChildFrm *doc) { doc->window()->resize(QSize(1600, 900)); },
      [](QTChildFrm *doc) { doc->window()->resize(QSize(1920, 1080)); });
}

void BM_CrossingLatexEscape(benchmark::State &state) {
  viewSteps(
      state,
      [](QTChildFrm *doc) {
        doc->zoomIn();
        QCoreApplication::postEvent(
            doc, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      },
      [](QTChildFrm *doc) { doc->zoomOut(); });
}

// The deepest top-level plain text anchored in the view: a small object
// that the page-sized objects above it cross. Null when there is none.
FigText *smallObjectUnderneath(QTChildFrm *doc) {
  CFigContext *ctx = doc->figContext;
  const QRect view = figAreaOfScreen(ctx, doc->backBuffer->rect());
  FigText *deepest = nullptr;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->objectType != O_TEXT)
      continue;
    auto *t = static_cast<FigText *>(obj);
    if (!(t->fontFlags & 2) && view.contains(t->x, t->y) && (!deepest || t->depth > deepest->depth))
      deepest = t;
  }
  return deepest;
}

// Tags obj alone and makes it the current object, as a click on it in the
// select tool does.
void selectAlone(CFigContext *ctx, FigObject *obj) {
  set_tags(&ctx->drawing.objects, false);
  obj->tagged = true;
  ctx->curObject = obj;
}

enum EditStep : int { Move = 0, Colour = 1, Delete = 2, Undo = 3 };

void BM_CrossingLatexEdit(benchmark::State &state) {
  const EditStep what = EditStep(state.range(0));
  Session *s = crossingSession(state);
  if (!s)
    return;
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  FigColorDlg *colors = s->window->colorDlg;
  if (what == Colour && colors->boundContext() != ctx) {
    state.SkipWithError("the colour dialog is not bound to the figure");
    return;
  }
  idleAgain(doc);
  FigText *text = smallObjectUnderneath(doc);
  if (!text) {
    state.SkipWithError("no plain text in the view");
    return;
  }
  UndoQueue &queue = ctx->undoQueue;
  const qsizetype steps = queue.undoList.size();
  // Only the pen colour differs from the current attributes the dialog
  // applies.
  ctx->fillColor = text->fillColor;
  ctx->areaFill = text->areaFill;
  const int pen = text->color == 1 ? 2 : 1;
  selectAlone(ctx, text);
  if (what == Undo)
    pressKey(doc, Qt::Key_Delete);
  idleSteps(
      state, doc,
      [what, colors, pen](QTChildFrm *doc) {
        switch (what) {
        case Move:
          pressKey(doc, Qt::Key_Right);
          break;
        case Colour:
          colors->onPencol(pen);
          break;
        case Delete:
          pressKey(doc, Qt::Key_Delete);
          break;
        case Undo:
          doc->undo();
          break;
        }
      },
      [&state, what, ctx, text, x = text->x, pen](QTChildFrm *doc) {
        const bool listed = ctx->drawing.objects.contains(text);
        const bool done = what == Move     ? listed && text->x != x
                          : what == Colour ? listed && text->color == pen
                          : what == Delete ? !listed
                                           : listed;
        if (!done)
          state.SkipWithError("the step did not change the text");
        if (what == Undo) {
          selectAlone(ctx, text);
          pressKey(doc, Qt::Key_Delete);
        } else {
          doc->undo();
          selectAlone(ctx, text);
        }
      });
  while (queue.undoList.size() > steps)
    doc->undo();
  queue.clearRedoList();
  set_tags(&ctx->drawing.objects, false);
  ctx->curObject = nullptr;
  ctx->resetModifiedflag();
  idleAgain(doc);
}

void oneRun(benchmark::internal::Benchmark *b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK(BM_CrossingLatexOpen)->Apply(oneRun);
BENCHMARK(BM_CrossingLatexZoomIn)->Apply(oneRun);
BENCHMARK(BM_CrossingLatexZoomOut)->Apply(oneRun);
BENCHMARK(BM_CrossingLatexResize)->Apply(oneRun);
BENCHMARK(BM_CrossingLatexEscape)->Apply(oneRun);
BENCHMARK(BM_CrossingLatexEdit)
    ->ArgNames({"step"})
    ->Arg(Move)
    ->Arg(Colour)
    ->Arg(Delete)
    ->Arg(Undo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace TRAZEL_UNITY_ID
