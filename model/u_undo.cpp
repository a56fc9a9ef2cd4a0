#include "model/u_undo.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/gfx_math.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/u_compound.h"

#include <QHash>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Disposes of a step's actions from the last to the first and frees the step.
void disposeStep(QList<ActionItem *> *step, bool asUndo) {
  while (!step->isEmpty()) {
    ActionItem *action = step->takeLast();
    if (asUndo)
      action->disposeAsUndo();
    else
      action->disposeAsRedo();
    delete action;
  }
  delete step;
}

// What the step covered before it runs: the erase list.
QList<FigObject *> objectsBefore(QList<ActionItem *> *step) {
  QList<FigObject *> list;
  for (ActionItem *action : std::as_const(*step)) {
    appendSharing(&list, action->objects);
    // A multi-object action usually names its first object as its object
    // too: listed once, the erase list of a whole figure's move equals the
    // redraw list, and the repaint need not file both in a set.
    if (action->object &&
        (action->objects.isEmpty() || action->objects.constFirst() != action->object))
      list.append(action->object);
    if (QList<FigObject *> *more = action->getRefreshObjects())
      appendSharing(&list, *more);
  }
  return list;
}

// What the step covers after it ran: the redraw list. Inside an opened
// compound the compound's whole area is repainted instead of the objects;
// a list is looked up and its compound measured once per step, which gives
// what measuring it again for each of its objects would.
QList<FigObject *> objectsAfter(CFigContext *ctx, QList<ActionItem *> *step) {
  QList<FigObject *> list;
  QSet<FigObject *> listed; // what list holds, members of its compounds included
  qsizetype named = 0;
  int lists = 0; // the lists the step names objects in
  for (ActionItem *action : std::as_const(*step)) {
    named += action->objects.size() + 1;
    lists += !action->objects.isEmpty() || action->object;
    if (const QList<FigObject *> *more = action->getRefreshObjects()) {
      named += more->size();
      lists += !more->isEmpty();
    }
  }
  // Only the objects of multi-object actions are looked up in it: a step
  // without any (a change of a whole compound) need not gather every
  // member of a big figure. Nor need a step that names its objects in one
  // list (a move of the selection): what an object listed twice there adds
  // is only the area it covers once more.
  const bool lookedUp =
      lists > 1 && std::any_of(step->cbegin(), step->cend(),
                               [](const ActionItem *action) { return !action->objects.isEmpty(); });
  list.reserve(named);
  if (lookedUp)
    listed.reserve(named);
  auto note = [&listed, lookedUp](FigObject *obj) {
    if (!lookedUp || !obj || listed.contains(obj))
      return;
    listed.insert(obj);
    walkTree(membersOf(obj), [&listed](FigObject *member) { listed.insert(member); });
  };
  QHash<QList<FigObject *> *, bool> inCompound;
  auto ofCompound = [&](FigObject *obj, QList<FigObject *> *parent) {
    auto it = inCompound.constFind(parent);
    if (it != inCompound.constEnd())
      return it.value();
    const bool found = checkForUpdateCompoundArea(ctx, obj, parent) != nullptr;
    inCompound.insert(parent, found);
    return found;
  };
  for (ActionItem *action : std::as_const(*step)) {
    QList<FigObject *> *more = action->getRefreshObjects();
    recalculateCompoundBoundsOfParents(ctx, more);
    if (!action->objects.isEmpty()) {
      for (FigObject *o : std::as_const(action->objects)) {
        if (listed.contains(o))
          continue;
        if (ofCompound(o, action->parentList))
          continue;
        list.append(o);
        note(o);
      }
    } else if (action->object && !ofCompound(action->object, action->parentList)) {
      list.append(action->object);
      note(action->object);
    }
    if (more) {
      list.append(*more);
      for (FigObject *o : std::as_const(*more))
        note(o);
    }
  }
  return list;
}

// The marker walk below is the part of an undo or redo that grows with the
// drawing; it writes a flag only where it changes so that untouched objects
// are only read.
void markTree(QList<FigObject *> *list, int marked) {
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->marked != marked)
      obj->marked = marked;
    if (obj->objectType == O_COMPOUND)
      markTree(static_cast<FigCompound *>(obj)->members, marked);
  }
}

// The objects of a step whose points may have moved (members of compounds
// included); false when an action of the step cannot say. An object may
// come more than once (an action listing a compound and its members):
// noting it twice does no harm, and sorting out the repeats of a whole big
// figure would cost more than the step itself.
bool movedObjectsOf(QList<ActionItem *> *step, std::vector<FigObject *> *out) {
  // Each action's list apart: a list an action keeps is shared, not copied.
  std::vector<QList<FigObject *>> lists;
  lists.reserve(size_t(step->size()));
  size_t count = 0;
  for (ActionItem *action : std::as_const(*step)) {
    if (!action)
      continue;
    QList<FigObject *> listed;
    if (!action->listMovedObjects(&listed))
      return false;
    count += size_t(listed.size());
    lists.push_back(std::move(listed));
  }
  out->reserve(count);
  for (QList<FigObject *> &listed : lists)
    walkTree(&listed, [out](FigObject *obj) { out->push_back(obj); });
  return true;
}

// A step bumps the geometry stamp unless it names every object whose points
// it moved: then only those objects' kept boxes are let go, and they are
// noted for what else is kept about where objects lie, which a walk over the
// whole drawing would otherwise find again after every step.
void noteStep(QList<ActionItem *> *step) {
  std::vector<FigObject *> moved;
  if (!movedObjectsOf(step, &moved)) {
    bumpGeometryStamp();
    return;
  }
  bool linksKept = true;
  for (ActionItem *action : std::as_const(*step))
    linksKept = linksKept && action && action->keepsLinks();
  noteMovedObjects(std::move(moved), linksKept);
}

// Repaints what the step covered before it runs.
void eraseBefore(CFigContext *ctx, QList<ActionItem *> *step) {
  const QList<FigObject *> erase = objectsBefore(step);
  // No object of the drawing may stay left out of the repaint; the flags
  // set are cleared where they are, wherever their objects lie now.
  IgnoreFlag::clearAll();
  hooks::refreshObjects(ctx, erase, true);
}

// After the step: no object of the drawing is left out of a repaint any more,
// the objects of the working root show markers as the marker switch says, and
// what the step covers now is repainted.
void redrawAfter(CFigContext *ctx, QList<ActionItem *> *step) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  const int marked = pointmarker_shown ? 1 : 0;
  IgnoreFlag::clearAll();
  markTree(root, marked);
  const QList<FigObject *> redraw = objectsAfter(ctx, step);
  hooks::refreshObjects(ctx, redraw, false);
}

} // namespace

UndoQueue::UndoQueue(CFigContext *owner, int maxSteps) : context(owner), maxEntries(maxSteps) {}

UndoQueue::~UndoQueue() {
  // Quietly: the document is going away, nobody is to look at it now.
  while (!undoList.isEmpty())
    disposeStep(undoList.takeLast(), true);
  while (!redoList.isEmpty())
    disposeStep(redoList.takeLast(), false);
}

void UndoQueue::addAction(ActionItem *action) {
  if (!action)
    return;
  addActionList(new QList<ActionItem *>{action});
}

void UndoQueue::addActionList(QList<ActionItem *> *actions) {
  if (!actions)
    return;
  // The step's actions have run: boxes kept from points may be out of date,
  // and so may the box of a compound opened for editing.
  noteStep(actions);
  recalculateOpenCompoundBounds(context);
  undoList.append(actions);
  if (undoList.size() > maxEntries)
    disposeStep(undoList.takeFirst(), true);
  if (context)
    context->setModifiedflag();
  while (!redoList.isEmpty())
    disposeStep(redoList.takeLast(), false);
  hooks::historyChanged(context);
}

void UndoQueue::removeFirstElement() {
  if (undoList.isEmpty())
    return;
  disposeStep(undoList.takeFirst(), true);
  hooks::historyChanged(context);
}

void UndoQueue::clearUndoList() {
  if (undoList.isEmpty())
    return;
  while (!undoList.isEmpty())
    disposeStep(undoList.takeLast(), true);
  hooks::historyChanged(context);
}

void UndoQueue::clearRedoList() {
  if (redoList.isEmpty())
    return;
  while (!redoList.isEmpty())
    disposeStep(redoList.takeLast(), false);
  hooks::historyChanged(context);
}

void UndoQueue::undo() {
  if (undoList.isEmpty())
    return;
  QList<ActionItem *> *step = undoList.takeLast();
  CFigContext *ctx = context;
  // What the step covers before and after is painted once, when it is over.
  const hooks::GatheredRepaints gathered(ctx);
  if (ctx)
    eraseBefore(ctx, step);
  if (step->size() > 1 && (undoDeletesTogether(ctx, *step) || undoBreaksTogether(ctx, *step))) {
    // Neither kind clears the current object on undo.
    if (ctx)
      ctx->setModifiedflag();
  } else {
    for (auto it = step->crbegin(); it != step->crend(); ++it) {
      ActionItem *action = *it;
      if (ctx && action->resetCurObjectOnUndo() && action->object == ctx->curObject)
        ctx->curObject = nullptr;
      action->undo(ctx);
      if (ctx)
        ctx->setModifiedflag();
    }
  }
  noteStep(step);
  recalculateOpenCompoundBounds(ctx);
  redoList.append(step);
  if (ctx)
    redrawAfter(ctx, step);
  hooks::historyChanged(ctx);
}

void UndoQueue::redo() {
  if (redoList.isEmpty())
    return;
  QList<ActionItem *> *step = redoList.takeLast();
  CFigContext *ctx = context;
  const hooks::GatheredRepaints gathered(ctx);
  if (ctx)
    eraseBefore(ctx, step);
  // Each deletion or break lets go of the current object when it is its
  // object.
  if (step->size() > 1 && ctx &&
      (executeDeletesTogether(ctx, *step) || executeBreaksTogether(ctx, *step))) {
    ctx->setModifiedflag();
  } else {
    for (ActionItem *action : std::as_const(*step)) {
      if (ctx && action->resetCurObjectOnExecute() && action->object == ctx->curObject)
        ctx->curObject = nullptr;
      action->execute(ctx);
      if (ctx)
        ctx->setModifiedflag();
    }
  }
  noteStep(step);
  recalculateOpenCompoundBounds(ctx);
  // The step limit is not applied here: redo only moves a step back.
  undoList.append(step);
  if (ctx)
    redrawAfter(ctx, step);
  hooks::historyChanged(ctx);
}

void executeActions(CFigContext *ctx, QList<ActionItem *> *actions) {
  if (!actions)
    return;
  for (ActionItem *action : std::as_const(*actions))
    if (action)
      action->execute(ctx);
  bumpGeometryStamp();
}

void getChangedObjects(QList<ActionItem *> *actions, QList<FigObject *> *out) {
  if (!actions || !out)
    return;
  for (ActionItem *action : std::as_const(*actions))
    out->append(action ? action->object : nullptr);
}

FigCompound *checkForUpdateCompoundArea(CFigContext *ctx, FigObject *, QList<FigObject *> *list) {
  if (!ctx || !list || list == &ctx->drawing.objects)
    return nullptr;
  FigCompound *c = getCompoundByObjectList(&ctx->drawing.objects, list);
  if (!c)
    return nullptr;
  const QRect before(QPoint(c->upperLeft.x, c->upperLeft.y),
                     QPoint(c->lowerRight.x, c->lowerRight.y));
  recomputeCompoundBounds(ctx, c);
  const QRect after(QPoint(c->upperLeft.x, c->upperLeft.y),
                    QPoint(c->lowerRight.x, c->lowerRight.y));
  const QRect area = before | after;
  // Four screen pixels at zoom 1, whatever the zoom.
  const int margin = round2(1200.0 / ctx->pixPerInchX * 4);
  hooks::refreshArea(ctx, area.left() - margin, area.top() - margin, area.right() + margin,
                     area.bottom() + margin);
  return c;
}
