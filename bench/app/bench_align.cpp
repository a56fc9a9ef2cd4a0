// Aligning and updating on the 200,000-object figures (the generated one of
// bench/bigFigure.h and the drawing-like one of bench/realFigure.h) in a
// 1920 x 1080 main window at zoom 1.
//
// AlignLeftAll: every top-level object tagged as Select All tags it, then the
// main window's "Align left": one step of a move per object, their areas
// repainted, the viewport repainted. Undone between iterations.
// UpdateCompound: the Update tool's handler on a compound of 10,000 objects
// (of the compounds of ten in the generated figure) whose every leaf differs from the current line
// width and pen colour, as the click's search hands it over, inside the
// paint bracket the window opens for the press: one step of a change per
// leaf and attribute, the compound's area repainted. Undone between
// iterations.
//
// rss_growth_mb: growth of the resident set over the whole case (the steps
// are undone and dropped with the redo list in between, so a leak shows).
// step_mb: growth of the resident set across the first step, its actions
// and their saved geometry included.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/processMemory.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/e_update.h"
#include "modes/mode.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

QTChildFrm *prepare(benchmark::State &state, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return nullptr;
  }
  QTChildFrm *doc = s->doc;
  clearCanvasHandlers();
  sized(s->window.get());
  setView(doc, 1.0f);
  state.counters["objects"] = countObjects(&doc->figContext->drawing.objects);
  return doc;
}

void undoTo(QTChildFrm *doc, qsizetype steps) {
  while (doc->figContext->undoQueue.undoList.size() > steps)
    doc->undo();
  doc->figContext->undoQueue.clearRedoList();
  QCoreApplication::processEvents();
}

void alignLeftAll(benchmark::State &state, SessionKind kind) {
  QTChildFrm *doc = prepare(state, kind);
  if (!doc)
    return;
  Session *s = session(kind);
  CFigContext *ctx = doc->figContext;
  cur_command = cmd::SelectObjects;
  s->window->selectAll();
  ctx->curObject = nullptr;
  const qsizetype steps = ctx->undoQueue.undoList.size();
  const double rssBefore = processmemory::residentMb();
  double stepMb = -1.0;
  for (auto _ : state) {
    const double before = processmemory::residentMb();
    s->window->alignLeft();
    QCoreApplication::processEvents();
    state.PauseTiming();
    if (stepMb < 0)
      stepMb = processmemory::residentMb() - before;
    const bool recorded = ctx->undoQueue.undoList.size() == steps + 1;
    if (recorded)
      state.counters["moves"] = double(ctx->undoQueue.undoList.last()->size());
    undoTo(doc, steps);
    state.ResumeTiming();
    if (!recorded) {
      state.SkipWithError("the alignment recorded no step");
      break;
    }
  }
  state.counters["step_mb"] = stepMb;
  state.counters["rss_growth_mb"] = processmemory::residentMb() - rssBefore;
  set_tags(&ctx->drawing.objects, false);
  cur_command = cmd::None;
}

// The first top-level objects gathered into one compound until it holds
// `leaves` objects below it; returns it, or null.
FigCompound *groupLeaves(CFigContext *ctx, int leaves) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  auto *group = new FigCompound;
  group->id = ctx->getNextId();
  int count = 0;
  while (!top->isEmpty() && count < leaves) {
    FigObject *obj = top->first();
    count +=
        obj->objectType == O_COMPOUND ? countObjects(static_cast<FigCompound *>(obj)->members) : 1;
    list_delete(ctx, top, obj);
    group->members->append(obj);
  }
  if (count < leaves) {
    for (int i = 0; i < group->members->size(); ++i)
      list_insert(ctx, top, i, group->members->at(i));
    group->members->clear();
    delete group;
    return nullptr;
  }
  group->getBounds(ctx, &group->upperLeft.x, &group->upperLeft.y, &group->lowerRight.x,
                   &group->lowerRight.y, true, true);
  list_add(ctx, top, group);
  return group;
}

void ungroup(CFigContext *ctx, FigCompound *group) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  list_delete(ctx, top, group);
  // Back at the front, in their order, as the figure was read.
  for (int i = 0; i < group->members->size(); ++i)
    list_insert(ctx, top, i, group->members->at(i));
  group->members->clear();
  delete group;
}

void updateCompound(benchmark::State &state, SessionKind kind) {
  QTChildFrm *doc = prepare(state, kind);
  if (!doc)
    return;
  CFigContext *ctx = doc->figContext;
  FigCompound *group = groupLeaves(ctx, 10000);
  if (!group) {
    state.SkipWithError("the figure has too few compounds");
    return;
  }
  state.counters["leaves"] = countObjects(group->members);
  const qsizetype steps = ctx->undoQueue.undoList.size();
  // Every leaf differs in width (no leaf has 8) and in pen colour (none
  // has colour 33); the arrowheads stay out.
  cur_linewidth = 8;
  ctx->penColor = 33;
  autoforwardarrow_mode = autobackwardarrow_mode = false;
  update_selected(ctx);
  const double rssBefore = processmemory::residentMb();
  double stepMb = -1.0;
  const int x = group->upperLeft.x, y = group->upperLeft.y;
  for (auto _ : state) {
    const double before = processmemory::residentMb();
    doc->beginPaint();
    update_object(ctx, group, O_COMPOUND, x, y, x, y);
    doc->endPaint();
    state.PauseTiming();
    if (stepMb < 0)
      stepMb = processmemory::residentMb() - before;
    const bool recorded = ctx->undoQueue.undoList.size() == steps + 1;
    if (recorded)
      state.counters["changes"] = double(ctx->undoQueue.undoList.last()->size());
    undoTo(doc, steps);
    state.ResumeTiming();
    if (!recorded) {
      state.SkipWithError("the update recorded no step");
      break;
    }
  }
  state.counters["step_mb"] = stepMb;
  state.counters["rss_growth_mb"] = processmemory::residentMb() - rssBefore;
  clearCanvasHandlers();
  resetEditorState();
  ctx->penColor = 0;
  ungroup(ctx, group);
  doc->redisplayCanvas();
}

} // namespace

BENCHMARK_CAPTURE(alignLeftAll, Big, SessionKind::BigFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(alignLeftAll, Real, SessionKind::RealFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(alignLeftAll, Dense, SessionKind::DenseFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(updateCompound, Big, SessionKind::BigFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(updateCompound, Real, SessionKind::RealFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(updateCompound, Dense, SessionKind::DenseFigure)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace TRAZEL_UNITY_ID
