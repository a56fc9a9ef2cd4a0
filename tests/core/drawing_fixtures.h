#pragma once
// Small builders and checks shared by the depth, undo and action tests.

#include "Builders.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"

#include <QList>
#include <array>
#include <initializer_list>

namespace fixtures {

// Builders numbering objects from the document (-1 without one).
inline long nextId(CFigContext *ctx) {
  return ctx ? ctx->getNextId() : -1;
}

inline FigLine *makeLine(CFigContext *ctx, int depth, std::initializer_list<QPoint> pts,
                         int subType = 1) {
  FigLine *line = testsupport::makeLine(nextId(ctx), subType, pts);
  line->depth = depth;
  return line;
}

inline FigEllipse *makeEllipse(CFigContext *ctx, int depth, int cx = 0, int cy = 0) {
  auto *e = new FigEllipse;
  e->subType = 1;
  e->depth = depth;
  e->id = nextId(ctx);
  e->center = FigPoint(cx, cy);
  e->radii = FigPoint(100, 50);
  return e;
}

inline FigCompound *makeCompound(CFigContext *ctx, std::initializer_list<FigObject *> members) {
  return testsupport::makeCompound(nextId(ctx), members);
}

// Attaches a link from the point to the target (a polyline: segment 0-1).
inline FigLink *linkPoint(FigPoint *point, FigObject *target) {
  auto *path = target->objectType == O_POLYLINE ? static_cast<FigLine *>(target) : nullptr;
  return testsupport::linkTo(point, target, path, 0, 1);
}

// The counts a full walk of the drawing gives.
inline void recount(QList<FigObject *> *list, std::array<int, FIG_DEPTH_COUNT> &counts) {
  for (FigObject *obj : std::as_const(*list)) {
    if (obj->objectType == O_COMPOUND)
      recount(static_cast<FigCompound *>(obj)->members, counts);
    else
      counts[obj->depth]++;
  }
}

// Empty when the document's bookkeeping equals a recount, else what differs.
inline QString depthMismatch(CFigContext *ctx) {
  std::array<int, FIG_DEPTH_COUNT> counts{};
  recount(&ctx->drawing.objects, counts);
  QString out;
  int minD = -1, maxD = -1;
  for (int d = 0; d < FIG_DEPTH_COUNT; d++) {
    if (counts[d] != ctx->depthCounts[d])
      out +=
          QString("depth %1: kept %2, recount %3; ").arg(d).arg(ctx->depthCounts[d]).arg(counts[d]);
    if (counts[d]) {
      if (minD < 0)
        minD = d;
      maxD = d;
    }
  }
  if (ctx->minDepth != minD)
    out += QString("minDepth %1, expected %2; ").arg(ctx->minDepth).arg(minD);
  if (minD >= 0 && ctx->maxDepth != maxD)
    out += QString("maxDepth %1, expected %2; ").arg(ctx->maxDepth).arg(maxD);
  return out;
}

// Executes an action as the code making a change does and records it as a step.
inline void record(CFigContext *ctx, ActionItem *action) {
  if (action->resetCurObjectOnExecute() && action->object == ctx->curObject)
    ctx->curObject = nullptr;
  action->execute(ctx);
  ctx->undoQueue.addAction(action);
}

inline void recordStep(CFigContext *ctx, QList<ActionItem *> *step) {
  for (ActionItem *action : std::as_const(*step)) {
    if (action->resetCurObjectOnExecute() && action->object == ctx->curObject)
      ctx->curObject = nullptr;
    action->execute(ctx);
  }
  ctx->undoQueue.addActionList(step);
}

} // namespace fixtures
