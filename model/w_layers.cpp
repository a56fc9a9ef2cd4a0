#include "model/w_layers.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/workPacing.h"

#include <QHash>

namespace {

void rescanRange(CFigContext *ctx) {
  ctx->minDepth = -1;
  ctx->maxDepth = -1;
  for (int d = 0; d < FIG_DEPTH_COUNT; d++)
    if (ctx->depthCounts[d] != 0) {
      ctx->minDepth = d;
      break;
    }
  if (ctx->minDepth == -1)
    return;
  for (int d = FIG_DEPTH_COUNT - 1; d >= 0; d--)
    if (ctx->depthCounts[d] != 0) {
      ctx->maxDepth = d;
      break;
    }
}

// Counts one object on a depth (delta +1 or -1). Returns whether the depth
// became occupied or empty, which is what the layers panel shows.
bool countOne(CFigContext *ctx, int depth, int delta) {
  if (!ctx || depth < 0 || depth >= FIG_DEPTH_COUNT)
    return false;
  int &count = ctx->depthCounts[depth];
  if (delta < 0 && count <= 0)
    return false;
  count += delta;
  const bool changed = delta > 0 ? count == 1 : count == 0;
  if (changed)
    rescanRange(ctx);
  return changed;
}

// Counts every non-compound object of the tree; returns whether any depth
// became occupied or empty.
bool countTree(CFigContext *ctx, QList<FigObject *> *list, int delta) {
  bool changed = false;
  if (!list)
    return false;
  for (FigObject *obj : std::as_const(*list)) {
    // Counting a figure just read lets the window answer between objects.
    pacing::step();
    if (!obj)
      continue;
    if (QList<FigObject *> *m = membersOf(obj))
      changed |= countTree(ctx, m, delta);
    else
      changed |= countOne(ctx, obj->depth, delta);
  }
  return changed;
}

// Counts one object of any kind (a compound through its members).
bool countObject(CFigContext *ctx, FigObject *obj, int delta) {
  if (QList<FigObject *> *m = membersOf(obj))
    return countTree(ctx, m, delta);
  return countOne(ctx, obj->depth, delta);
}

// Bulk counting asks the panel once at the end, and only when the set of
// occupied depths changed.
void countObjectWithOneUpdate(CFigContext *ctx, FigObject *obj, int delta) {
  defer_update_layers++;
  const bool changed = countObject(ctx, obj, delta);
  defer_update_layers--;
  if (changed)
    update_layers(ctx);
}

bool anyActive(CFigContext *ctx, QList<FigObject *> *list) {
  if (!list)
    return false;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (QList<FigObject *> *m = membersOf(obj)) {
      if (anyActive(ctx, m))
        return true;
    } else if (obj->depth >= 0 && obj->depth < FIG_DEPTH_COUNT && ctx->activeLayers[obj->depth]) {
      return true;
    }
  }
  return false;
}

} // namespace

void reset_layers(CFigContext *ctx) {
  for (bool &active : ctx->activeLayers)
    active = true;
}

void reset_depths(CFigContext *ctx) {
  for (int &count : ctx->depthCounts)
    count = 0;
  ctx->minDepth = -1;
  ctx->maxDepth = -1;
}

void update_layers(CFigContext *ctx) {
  if (defer_update_layers == 0)
    hooks::layersChanged(ctx);
}

void add_depth(CFigContext *ctx, int, int depth) {
  if (countOne(ctx, depth, +1))
    update_layers(ctx);
}

void remove_depth(CFigContext *ctx, int, int depth) {
  if (countOne(ctx, depth, -1))
    update_layers(ctx);
}

void add_depth(CFigContext *ctx, QList<FigObject *> *list) {
  if (!ctx || !list)
    return;
  defer_update_layers++;
  const bool changed = countTree(ctx, list, +1);
  defer_update_layers--;
  if (changed)
    update_layers(ctx);
}

void remove_depth(CFigContext *ctx, QList<FigObject *> *list) {
  if (!ctx || !list)
    return;
  defer_update_layers++;
  const bool changed = countTree(ctx, list, -1);
  defer_update_layers--;
  if (changed)
    update_layers(ctx);
}

void remove_compound_depth(CFigContext *ctx, FigCompound *compound) {
  if (compound)
    remove_depth(ctx, compound->members);
}

bool list_in_drawing(CFigContext *ctx, QList<FigObject *> *list) {
  if (!ctx || !list)
    return false;
  if (list == &ctx->drawing.objects)
    return true;
  // The opened compound always lies in the drawing: whatever takes a compound
  // out of the drawing closes it first.
  if (list == ctx->workingRoot)
    return true;
  return getCompoundByObjectList(&ctx->drawing.objects, list) != nullptr;
}

void list_add(CFigContext *ctx, QList<FigObject *> *list, FigObject *obj) {
  if (!list)
    return;
  list_insert(ctx, list, int(list->size()), obj);
}

void list_insert(CFigContext *ctx, QList<FigObject *> *list, int index, FigObject *obj) {
  if (!list)
    return;
  if (index < 0 || index > list->size())
    index = int(list->size());
  list->insert(index, obj);
  if (obj && list_in_drawing(ctx, list))
    countObjectWithOneUpdate(ctx, obj, +1);
}

int list_delete(CFigContext *ctx, QList<FigObject *> *list, FigObject *obj) {
  if (!list || !obj)
    return -1;
  // An object is in a list once; the one taken out is mostly the last added.
  const int index = int(list->lastIndexOf(obj));
  if (index < 0)
    return -1;
  // Ask before removing: a compound's own member list is searched from the
  // drawing, which must still hold it.
  const bool counted = list_in_drawing(ctx, list);
  list->remove(index);
  if (counted)
    countObjectWithOneUpdate(ctx, obj, -1);
  return index;
}

void removeAll(QList<FigObject *> *list, QList<FigObject *> *others) {
  if (!list || !others || others->isEmpty())
    return;
  if (others->size() < 8) {
    for (FigObject *obj : std::as_const(*others))
      list->removeOne(obj);
    return;
  }
  // Removing the first occurrence of each entry in turn leaves the same list
  // as dropping, per value, as many leading occurrences as others holds: one
  // pass instead of one search per entry.
  QHash<FigObject *, int> toRemove;
  toRemove.reserve(others->size());
  for (FigObject *obj : std::as_const(*others))
    toRemove[obj]++;
  QList<FigObject *> kept;
  kept.reserve(list->size());
  for (FigObject *obj : std::as_const(*list)) {
    auto it = toRemove.find(obj);
    if (it != toRemove.end() && it.value() > 0)
      it.value()--;
    else
      kept.append(obj);
  }
  *list = std::move(kept);
}

void removeObjects(QList<FigObject *> *list, FigCompound *c) {
  if (list && c)
    removeAll(list, c->members);
}

void addObjects(QList<FigObject *> *list, FigCompound *c) {
  if (list && c && c->members)
    list->append(*c->members);
}

void toggle_layer(CFigContext *ctx, int depth, bool show) {
  if (!ctx || ctx->minDepth == -1 || depth < ctx->minDepth || depth > ctx->maxDepth)
    return;
  ctx->activeLayers[depth] = show;
  if (!ctx->frame)
    return;
  bool anyInFront = false;
  for (int d = 0; d < depth && !anyInFront; d++)
    anyInFront = ctx->activeLayers[d];
  if (show && !anyInFront)
    // Nothing visible lies in front of the depth: drawing its objects over
    // the canvas is enough.
    hooks::redisplayObjectList(ctx, ctx->getWorkingRoot(), depth);
  else
    hooks::redisplayCanvas(ctx);
}

bool any_active_in_compound(CFigContext *ctx, FigCompound *compound) {
  if (!ctx || !compound)
    return false;
  return anyActive(ctx, compound->members);
}

namespace {

bool holdsLeaf(QList<FigObject *> *list) {
  if (!list)
    return false;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    QList<FigObject *> *members = membersOf(obj);
    if (!members || holdsLeaf(members))
      return true;
  }
  return false;
}

// Untags the object and everything below it; tagged markers become the
// markers every object shows while point markers are on.
void letGo(FigObject *obj) {
  const int plain = pointmarker_shown ? 1 : 0;
  auto release = [plain](FigObject *o) {
    o->tagged = false;
    if (o->marked == 2)
      o->marked = plain;
  };
  release(obj);
  walkTree(membersOf(obj), release);
}

void releaseHidden(CFigContext *ctx, QList<FigObject *> *list) {
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (object_on_hidden_depth(ctx, obj))
      letGo(obj);
    else if (QList<FigObject *> *members = membersOf(obj))
      releaseHidden(ctx, members);
  }
}

} // namespace

bool object_on_hidden_depth(CFigContext *ctx, const FigObject *obj) {
  if (!ctx || !obj)
    return false;
  if (obj->objectType == O_COMPOUND) {
    QList<FigObject *> *members = static_cast<const FigCompound *>(obj)->members;
    return holdsLeaf(members) && !anyActive(ctx, members);
  }
  return obj->depth >= 0 && obj->depth < FIG_DEPTH_COUNT && !ctx->activeLayers[obj->depth];
}

bool release_hidden_objects(CFigContext *ctx) {
  if (!ctx)
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  if (root)
    releaseHidden(ctx, root);
  if (!ctx->curObject || !object_on_hidden_depth(ctx, ctx->curObject))
    return false;
  letGo(ctx->curObject);
  ctx->curObject = nullptr;
  return true;
}
