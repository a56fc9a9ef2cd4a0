// Edits of a whole figure: the dense drawing-like figure of bench/realFigure.h
// at 10,000, 20,000, 80,000 and 155,000 objects (lines linked to a quarter of its
// pictures), everything selected, then one of
// - Delete (the Delete key's cut of the tagged objects), Cut (the clipboard's,
//   which keeps copies), a key move (the arrow keys' nudge), a drag (the
//   press on a tagged object, the first move that lifts the tagged objects,
//   two more moves and the release that drops them, through the select
//   mode's handlers), group (create compound), break (of the compound of
//   everything), flip (of that compound, up/down), rotate (of that compound
//   by 90 degrees, clockwise), scale (a press on its corner, two moves, the
//   release) and an attribute change (the update tool on that compound: pen
//   colour and depth; the line width page on it: what the page's control
//   runs); KeyMoveTargets is the key move of everything but the linked
//   lines, which follow their pictures; Paste is the paste of a copy of
//   everything (its press that places it, after one move), Align the
//   alignment of everything to the left edge of its box,
// each timed as its step, as its undo and as its redo; the kernel only, no
// canvas to paint into. Without a canvas the moves of a drag or a paste are
// the frames that clone what moves (a window floats an image of it instead
// when nothing outside follows). The times must grow with the objects, not
// faster. OpenedCompoundStep: the same steps on the members of the opened
// compound of everything.
// SingleObject: one small line drawn, one object moved by a nudge, one
// object deleted, on figures of 155,000 and 1.5 million objects, each timed
// as its step, as its undo and as its redo.
#include "bench/realFigure.h"
#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_compound.h"
#include "model/u_list.h"
#include "model/w_layers.h"
#include "modes/e_align.h"
#include "modes/e_clipboard.h"
#include "modes/e_compound.h"
#include "modes/e_flip.h"
#include "modes/e_rotate.h"
#include "modes/e_scale.h"
#include "modes/e_select.h"
#include "modes/e_update.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_attrUpdate.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/patterns.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <map>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

enum Step : int {
  Delete,
  Cut,
  KeyMove,
  Drag,
  Group,
  Break,
  Flip,
  Attribute,
  KeyMoveTargets,
  Rotate,
  Scale,
  AttributePage,
  Paste,
  Align
};
enum Phase : int { Do, Undo, Redo };

// Runs a step with the clock on for the phase measured: the step itself,
// its undo or its redo. The clock is off when it returns.
template <class Run>
void timePhase(benchmark::State &state, Phase phase, UndoQueue *queue, Run run) {
  if (phase != Do)
    state.PauseTiming();
  run();
  if (phase == Undo) {
    state.ResumeTiming();
    queue->undo();
  } else if (phase == Redo) {
    queue->undo();
    state.ResumeTiming();
    queue->redo();
  }
  state.PauseTiming();
}

// Lines linked to every fourth picture, from the middle of its right side.
void linkPictures(CFigContext *ctx, QSet<long> *linked) {
  QList<FigObject *> added;
  int boxes = 0;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->objectType != O_POLYLINE || obj->subType != T_PICTURE || boxes++ % 4 != 0)
      continue;
    auto *box = static_cast<FigLine *>(obj);
    FigPoint *p1 = box->getPoint(1), *p2 = box->getPoint(2);
    auto *l = new FigLine;
    l->subType = T_POLYLINE;
    l->id = ctx->getNextId();
    l->depth = obj->depth;
    FigPoint *last = nullptr;
    append_point(p1->x, (p1->y + p2->y) / 2, &last);
    l->points = last;
    append_point(p1->x + 600, (p1->y + p2->y) / 2 + 300, &last);
    l->points->link = new FigLink(box->id, l->points);
    l->points->link->targetLeftPointIdx = 1;
    l->points->link->targetRightPointIdx = 2;
    added.append(l);
    linked->insert(box->id);
  }
  ctx->drawing.objects.append(added);
}

struct Scene {
  CFigContext ctx;
  explicit Scene(int count) {
    set_colors();
    initializePatternBitmaps();
    installFontSubstitutions();
    // Lines are added to a quarter of the pictures (an eighth of the
    // objects): the count holds them.
    realfigure::build(&ctx, count - count / 32, 0, realfigure::DENSE);
    linesFrom = top()->size();
    linkPictures(&ctx, &linked);
    resolveLinkPoints(&ctx.drawing.objects);
    reset_depths(&ctx);
    add_depth(&ctx, &ctx.drawing.objects);
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 0.05f;
  }
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
  // The list the edits work in: the drawing, or the opened compound.
  QList<FigObject *> *root() { return ctx.getWorkingRoot(); }
  void tagAll() {
    for (FigObject *obj : std::as_const(*root()))
      obj->tagged = true;
  }
  // Everything but the linked lines (the tail of the list).
  void tagTargets() {
    for (qsizetype i = 0; i < root()->size(); ++i)
      root()->at(i)->tagged = i < linesFrom;
  }
  qsizetype linesFrom = 0; // where the linked lines begin
  QSet<long> linked;       // the ids of the pictures the lines link to
  void untagAll() {
    for (FigObject *obj : std::as_const(*root()))
      obj->tagged = false;
  }
};

Scene *scene(int count) {
  // One figure at a time: the largest takes gigabytes.
  static std::unique_ptr<Scene> kept;
  static int keptCount = 0;
  if (!kept || keptCount != count) {
    kept.reset();
    kept = std::make_unique<Scene>(count);
    keptCount = count;
  }
  resetEditorState();
  return kept.get();
}

FigObject *lastCompound(Scene *s) {
  FigObject *last = s->top()->isEmpty() ? nullptr : s->top()->last();
  return last && last->objectType == O_COMPOUND ? last : nullptr;
}

// Runs the step once as the window runs it (all selected before).
void runStep(Scene *s, Step step) {
  CFigContext *ctx = &s->ctx;
  switch (step) {
  case Delete: {
    s->tagAll();
    delete cutTaggedOjects(ctx); // the list only: the objects are the step's
    break;
  }
  case Cut: {
    s->tagAll();
    setClipboard(cutCopyTaggedOjects(ctx));
    break;
  }
  case KeyMove:
    s->tagAll();
    moveTaggedObjects(ctx, 150, 0);
    break;
  case KeyMoveTargets:
    s->tagTargets();
    moveTaggedObjects(ctx, 150, 0);
    break;
  case Drag: {
    s->tagAll();
    // The press hits the first object at its corner, the moves and the
    // release go where the select mode sends them.
    select_selected(ctx);
    FigObject *hit = s->root()->first();
    int x = 0, y = 0, x2 = 0, y2 = 0;
    hit->getBounds(ctx, &x, &y, &x2, &y2, false, false);
    tag_action(ctx, hit, hit->objectType, x, y, x, y);
    canvas_locmove_proc = init_object_dragging;
    init_object_dragging(ctx, x, y);
    canvas_locmove_proc2(ctx, ctx->movingObjects, x + 100, y + 50);
    canvas_locmove_proc2(ctx, ctx->movingObjects, x + 200, y + 100);
    canvas_leftbutUp_proc(ctx, x + 300, y + 150);
    break;
  }
  case Group:
    s->tagAll();
    create_compoundobject(ctx, 0, 0);
    break;
  case Break:
    s->untagAll();
    lastCompound(s)->tagged = true;
    break_compoundobject(ctx, 0, 0);
    break;
  case Flip:
    flip_ud_selected(ctx);
    init_flip(ctx, lastCompound(s), O_COMPOUND, 30000, 20000, 30000, 20000);
    break;
  case Attribute:
    // The update mask lets only the pen colour and the depth through.
    for (int i = 0; i < UPDATE_MASK_SIZE; ++i)
      updatelist[i] = i == ATTR_PEN_COLOR || i == ATTR_DEPTH;
    ctx->penColor = 4;
    cur_depth = 7;
    update_object(ctx, lastCompound(s), O_COMPOUND, 30000, 20000, 30000, 20000);
    break;
  case AttributePage:
    cur_linewidth = 3;
    update_object_to_current_attrs(ctx, lastCompound(s), attributesOf({ATTR_LINE_WIDTH}));
    break;
  case Paste:
    // The clipboard holds a copy of everything, made before the step.
    s->untagAll();
    previous_command = cur_command;
    clippaste_selected(ctx, 30000, 20000);
    canvas_locmove_proc2(ctx, ctx->movingObjects, 30150, 20075);
    canvas_leftbut_proc(ctx, 30300, 20150);
    break;
  case Align:
    s->tagAll();
    ctx->curObject = nullptr;
    cur_halign = 1;
    cur_valign = 0;
    align_tagged_objects(ctx);
    break;
  case Rotate:
    rotate_cw_selected(ctx);
    cur_rotnangle = 90;
    init_rotate(ctx, lastCompound(s), O_COMPOUND, 30000, 20000, 30000, 20000);
    break;
  case Scale: {
    scale_compound_selected(ctx);
    auto *c = static_cast<FigCompound *>(lastCompound(s));
    const int x = c->lowerRight.x, y = c->lowerRight.y;
    init_scale_compound(ctx, x, y);
    canvas_locmove_proc2(ctx, ctx->movingObjects, x + 600, y + 400);
    canvas_locmove_proc2(ctx, ctx->movingObjects, x + 1200, y + 800);
    canvas_leftbutUp_proc(ctx, x + 1200, y + 800);
    break;
  }
  }
}

// Times one step, its undo or its redo on the whole figure, or, with
// inside, on all members of the compound of everything, opened.
void timeStep(benchmark::State &state, bool inside) {
  const int count = int(state.range(0));
  const Step step = Step(state.range(1));
  const Phase phase = Phase(state.range(2));
  Scene *s = scene(count);
  CFigContext *ctx = &s->ctx;
  if (inside) {
    s->tagAll();
    create_compoundobject(ctx, 0, 0);
    s->untagAll();
    open_compound(ctx, static_cast<FigCompound *>(lastCompound(s)));
  }
  // Break, flip and the update work on the compound of everything, made
  // here as a step of its own and undone at the end.
  const bool onCompound = step == Break || step == Flip || step == Attribute || step == Rotate ||
                          step == Scale || step == AttributePage;
  if (onCompound) {
    s->tagAll();
    create_compoundobject(ctx, 0, 0);
  }
  if (step == Paste) {
    QList<FigObject *> all = *s->root();
    QList<FigObject *> *clones = cloneObjects(&all);
    deleteDanglingLinks(clones, clones, false);
    setClipboard(clones);
  }
  const qsizetype steps = ctx->undoQueue.undoList.size();
  bool recorded = true;
  for (auto _ : state) {
    timePhase(state, phase, &ctx->undoQueue, [&] {
      runStep(s, step);
      recorded = recorded && ctx->undoQueue.undoList.size() == steps + 1;
    });
    while (ctx->undoQueue.undoList.size() > steps)
      ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
    if (step != Paste)
      setClipboard(nullptr);
    state.ResumeTiming();
  }
  if (onCompound) {
    ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
  }
  setClipboard(nullptr);
  s->untagAll();
  if (inside) {
    close_compound(ctx, false);
    ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
  }
  resetEditorState();
  clearCanvasHandlers();
  state.counters["objects"] = double(s->top()->size());
  if (!recorded)
    state.SkipWithError("the step recorded no undo step");
}
void BM_WholeFigureStep(benchmark::State &state) {
  timeStep(state, false);
}
BENCHMARK(BM_WholeFigureStep)
    ->ArgNames({"objects", "step", "phase"})
    ->ArgsProduct({{10000, 20000, 80000, 155000},
                   {Delete, Cut, KeyMove, Drag, Group, Break, Flip, Attribute, KeyMoveTargets,
                    Rotate, Scale, AttributePage, Paste, Align},
                   {Do, Undo, Redo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The steps that work on the tagged objects, inside an opened compound
// that holds the whole figure: its corners follow every change.
void BM_OpenedCompoundStep(benchmark::State &state) {
  timeStep(state, true);
}
BENCHMARK(BM_OpenedCompoundStep)
    ->ArgNames({"objects", "step", "phase"})
    ->ArgsProduct({{10000, 20000, 155000},
                   {Delete, Cut, KeyMove, Drag, Group, KeyMoveTargets, Paste, Align},
                   {Do, Undo, Redo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

enum Single : int { Draw, Move, Remove, MoveLinked, RemoveLinked };

// One object on a huge figure: a small line drawn beside the middle object
// (commitNewObject), that object nudged, that object deleted (as the delete
// mode's click); MoveLinked and RemoveLinked nudge and delete a picture near
// the middle that a line links to. The phase says which of the step, its undo
// or its redo is timed.
void runSingle(CFigContext *ctx, Single what, FigObject *one) {
  switch (what) {
  case Draw: {
    auto *line = new FigLine;
    line->subType = T_POLYLINE;
    line->id = ctx->getNextId();
    line->depth = 50;
    FigPoint *last = nullptr;
    append_point(30000, 20000, &last);
    line->points = last;
    append_point(30600, 20450, &last);
    CommitSteps commit;
    commit.showAttributes = false;
    commitNewObject(ctx, line, nullptr, commit);
    break;
  }
  case Move:
  case MoveLinked:
    one->tagged = true;
    moveTaggedObjects(ctx, 150, 0);
    one->tagged = false;
    break;
  case Remove:
  case RemoveLinked: {
    QList<FigObject *> *root = ctx->getWorkingRoot();
    auto *action = new DeleteAction(one, root);
    action->execute(ctx);
    ctx->undoQueue.addAction(action);
    break;
  }
  }
}

void BM_SingleObject(benchmark::State &state) {
  const int count = int(state.range(0));
  const Single what = Single(state.range(1));
  const Phase phase = Phase(state.range(2));
  Scene *s = scene(count);
  CFigContext *ctx = &s->ctx;
  qsizetype at = s->top()->size() / 2;
  if (what == MoveLinked || what == RemoveLinked)
    while (at < s->top()->size() && !s->linked.contains(s->top()->at(at)->id))
      ++at;
  if (at >= s->top()->size()) {
    state.SkipWithError("no linked object");
    return;
  }
  FigObject *one = s->top()->at(at);
  const qsizetype steps = ctx->undoQueue.undoList.size();
  for (auto _ : state) {
    timePhase(state, phase, &ctx->undoQueue, [&] { runSingle(ctx, what, one); });
    while (ctx->undoQueue.undoList.size() > steps)
      ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
    state.ResumeTiming();
  }
  resetEditorState();
  clearCanvasHandlers();
}
BENCHMARK(BM_SingleObject)
    ->ArgNames({"objects", "what", "phase"})
    ->ArgsProduct({{155000, 1500000},
                   {Draw, Move, Remove, MoveLinked, RemoveLinked},
                   {Do, Undo, Redo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

} // namespace TRAZEL_UNITY_ID
