// Costs of the drawing model on large drawings: cloning and destroying a whole
// drawing, recounting its depths, and undo/redo of a one-object step, which
// must not grow with the drawing beyond the passes every undo makes over it.

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/u_translate.h"
#include "model/u_undo.h"
#include "model/w_layers.h"
#include "tests/support/Builders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

FigPoint *chain(int x, int y, int n) {
  FigPoint *first = nullptr, *last = nullptr;
  for (int i = 0; i < n; i++) {
    auto *p = new FigPoint(x + 100 * i, y + 37 * (i % 3));
    if (last)
      last->next = p;
    else
      first = p;
    last = p;
  }
  return first;
}

// One object of kind i % 6: polyline, spline, ellipse, text, arc or a
// compound of a polyline and an ellipse. Every tenth polyline is linked to
// the ellipse made just before it.
FigObject *makeObject(CFigContext *ctx, int i, FigObject *lastEllipse) {
  const int x = (i * 53) % 40000, y = (i * 97) % 30000, depth = (i * 7) % 1000;
  FigObject *obj = nullptr;
  switch (i % 6) {
  case 0: {
    auto *l = new FigLine;
    l->subType = 1;
    l->points = chain(x, y, 4);
    if (lastEllipse && i % 60 == 0) {
      l->points->link = new FigLink(lastEllipse->id, l->points);
    }
    obj = l;
    break;
  }
  case 1: {
    auto *s = new FigSpline;
    s->subType = 0;
    s->points = chain(x, y, 5);
    FigShapeFactor *lastF = nullptr;
    for (int k = 0; k < 5; k++) {
      auto *f = new FigShapeFactor;
      f->value = (k == 0 || k == 4) ? 0.0 : 1.0;
      if (lastF)
        lastF->next = f;
      else
        s->shapeFactors = f;
      lastF = f;
    }
    obj = s;
    break;
  }
  case 2: {
    auto *e = new FigEllipse;
    e->subType = 1;
    e->center = FigPoint(x, y);
    e->radii = FigPoint(300, 200);
    obj = e;
    break;
  }
  case 3: {
    auto *t = new FigText;
    t->x = x;
    t->y = y;
    t->text = QStringLiteral("label");
    obj = t;
    break;
  }
  case 4: {
    auto *a = new FigArc;
    a->point[0] = FigPoint(x, y);
    a->point[1] = FigPoint(x + 100, y + 100);
    a->point[2] = FigPoint(x + 200, y);
    a->centerX = float(x + 100);
    a->centerY = float(y);
    obj = a;
    break;
  }
  default: {
    auto *c = new FigCompound;
    auto *l = new FigLine;
    l->subType = 1;
    l->points = chain(x, y, 3);
    l->depth = depth;
    l->id = ctx->getNextId();
    auto *e = new FigEllipse;
    e->center = FigPoint(x, y);
    e->radii = FigPoint(50, 50);
    e->depth = (depth + 1) % 1000;
    e->id = ctx->getNextId();
    c->members->append(l);
    c->members->append(e);
    obj = c;
    break;
  }
  }
  obj->depth = depth;
  obj->id = ctx->getNextId();
  return obj;
}

// A document holding n top-level objects, counted on their depths.
std::unique_ptr<CFigContext> makeDocument(int n) {
  auto ctx = std::make_unique<CFigContext>();
  QList<FigObject *> &objects = ctx->drawing.objects;
  objects.reserve(n);
  FigObject *lastEllipse = nullptr;
  for (int i = 0; i < n; i++) {
    FigObject *obj = makeObject(ctx.get(), i, lastEllipse);
    if (obj->objectType == O_ELLIPSE)
      lastEllipse = obj;
    objects.append(obj);
  }
  add_depth(ctx.get(), &objects);
  return ctx;
}

CFigContext *document(int n) {
  // Built once per size and kept for the whole run.
  static std::unique_ptr<CFigContext> small, large;
  std::unique_ptr<CFigContext> &slot = n <= 1000 ? small : large;
  if (!slot)
    slot = makeDocument(n);
  return slot.get();
}

void BM_CloneAndDestroyDrawing(benchmark::State &state) {
  CFigContext *ctx = document(int(state.range(0)));
  for (auto _ : state) {
    QList<FigObject *> *copy = cloneObjects(&ctx->drawing.objects);
    benchmark::DoNotOptimize(copy->data());
    deleteObjectList(copy);
    delete copy;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CloneAndDestroyDrawing)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RecountDepths(benchmark::State &state) {
  CFigContext *ctx = document(int(state.range(0)));
  for (auto _ : state) {
    reset_depths(ctx);
    add_depth(ctx, &ctx->drawing.objects);
    benchmark::DoNotOptimize(ctx->depthCounts);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecountDepths)->Arg(200000)->Unit(benchmark::kMillisecond);

// A move as a deletion of the object and the addition of a moved copy, one
// step; each iteration is one undo and one redo of it.
void BM_UndoRedoMoveAsDeleteAdd(benchmark::State &state) {
  CFigContext *ctx = document(int(state.range(0)));
  QList<FigObject *> *top = &ctx->drawing.objects;
  FigObject *original = top->at(top->size() / 2);
  FigObject *moved = original->clone();
  translate_object(moved, 120, 0);
  auto *step = new QList<ActionItem *>{new DeleteAction(original, top), new AddAction(moved, top)};
  executeActions(ctx, step);
  ctx->undoQueue.addActionList(step);
  for (auto _ : state) {
    ctx->undoQueue.undo();
    ctx->undoQueue.redo();
  }
  // Leave the drawing as it was for the next run.
  ctx->undoQueue.undo();
  ctx->undoQueue.clearRedoList();
  ctx->undoQueue.clearUndoList();
}
BENCHMARK(BM_UndoRedoMoveAsDeleteAdd)
    ->Arg(1000)
    ->Arg(200000)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_UndoRedoMoveInPlace(benchmark::State &state) {
  CFigContext *ctx = document(int(state.range(0)));
  QList<FigObject *> *top = &ctx->drawing.objects;
  auto *move = new testsupport::MoveInPlace(top->at(top->size() / 2), top, 120, 0);
  move->execute(ctx);
  ctx->undoQueue.addAction(move);
  for (auto _ : state) {
    ctx->undoQueue.undo();
    ctx->undoQueue.redo();
  }
  ctx->undoQueue.undo();
  ctx->undoQueue.clearRedoList();
  ctx->undoQueue.clearUndoList();
}
BENCHMARK(BM_UndoRedoMoveInPlace)
    ->Arg(1000)
    ->Arg(200000)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace TRAZEL_UNITY_ID
