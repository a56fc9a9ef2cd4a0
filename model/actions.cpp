#include "model/actions.h"

#include "model/FigContext.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/w_layers.h"

#include <QHash>
#include <QSet>

namespace {

// Takes the compound's members out of list in one pass and returns, for each
// member taken, the place it had. Members are matched by pointer, each entry
// of the member list taking the first unmatched occurrence in the list.
QList<QPair<FigObject *, int>> takeMembers(QList<FigObject *> *list, FigCompound *c) {
  QList<QPair<FigObject *, int>> places;
  if (!c->members || c->members->isEmpty())
    return places;
  QHash<FigObject *, int> wanted;
  wanted.reserve(c->members->size());
  for (FigObject *m : std::as_const(*c->members))
    wanted[m]++;
  QList<FigObject *> kept;
  kept.reserve(list->size());
  for (int i = 0; i < list->size(); i++) {
    FigObject *obj = list->at(i);
    auto it = wanted.find(obj);
    if (it != wanted.end() && it.value() > 0) {
      it.value()--;
      places.append({obj, i});
    } else {
      kept.append(obj);
    }
  }
  *list = std::move(kept);
  return places;
}

// Puts objects back at the places they had (ascending places into the list
// they were taken from), then appends the rest in order.
void restorePlaces(QList<FigObject *> *list, const QList<QPair<FigObject *, int>> &places,
                   const QList<FigObject *> &rest) {
  QList<FigObject *> merged;
  merged.reserve(list->size() + places.size() + rest.size());
  int j = 0;
  auto it = list->cbegin();
  for (;;) {
    if (j < places.size() && places[j].second <= merged.size()) {
      merged.append(places[j++].first);
      continue;
    }
    if (it == list->cend())
      break;
    merged.append(*it++);
  }
  while (j < places.size())
    merged.append(places[j++].first);
  merged.append(rest);
  *list = std::move(merged);
}

} // namespace

// ---- ActionItem

ActionItem::~ActionItem() = default;

bool ActionItem::execute(CFigContext *) {
  return true;
}

bool ActionItem::undo(CFigContext *) {
  return true;
}

void ActionItem::disposeAsUndo() {}

void ActionItem::disposeAsRedo() {}

QList<FigObject *> *ActionItem::getRefreshObjects() {
  return &refreshObjects;
}

bool ActionItem::resetCurObjectOnExecute() {
  return false;
}

bool ActionItem::resetCurObjectOnUndo() {
  return false;
}

bool ActionItem::listMovedObjects(QList<FigObject *> *) const {
  return false;
}

bool ActionItem::keepsLinks() const {
  return false;
}

// ---- AddAction

AddAction::AddAction(FigObject *obj, QList<FigObject *> *list) {
  object = obj;
  parentList = list;
}

bool AddAction::execute(CFigContext *ctx) {
  if (object)
    list_add(ctx, parentList, object);
  return true;
}

bool AddAction::undo(CFigContext *ctx) {
  if (!object)
    return true;
  // An added compound may have been opened since: the working root must not
  // stay inside it once it leaves the drawing.
  close_compounds_leaving(ctx, object, false);
  list_delete(ctx, parentList, object);
  return true;
}

void AddAction::disposeAsRedo() {
  delete object;
  object = nullptr;
}

bool AddAction::resetCurObjectOnUndo() {
  return true;
}

// Adding or taking out moves no point; the object's own box is kept or found
// as any new object's.
bool AddAction::listMovedObjects(QList<FigObject *> *out) const {
  out->append(object);
  return true;
}

// ---- DeleteAction

DeleteAction::DeleteAction(FigObject *obj, QList<FigObject *> *list) {
  object = obj;
  parentList = list;
}

bool DeleteAction::execute(CFigContext *ctx) {
  removedLinks.clear();
  if (!object)
    return true;
  close_compounds_leaving(ctx, object, false);
  formerIndex = list_delete(ctx, parentList, object);
  if (formerIndex < 0 || !ctx)
    return true;
  findLinksThatConnectTo(&ctx->drawing.objects, object, &removedLinks);
  removeAllLinks(&removedLinks, true);
  return true;
}

bool DeleteAction::undo(CFigContext *ctx) {
  // Nothing was taken out: nothing to put back.
  if (!object || formerIndex < 0)
    return true;
  list_insert(ctx, parentList, formerIndex, object);
  restoreLinks(&removedLinks);
  return true;
}

void DeleteAction::disposeAsUndo() {
  // An object that execute did not find in its list is not this action's to free.
  if (formerIndex >= 0) {
    delete object;
    object = nullptr;
  }
  for (FigLink *link : std::as_const(removedLinks))
    delete link;
  removedLinks.clear();
}

bool DeleteAction::resetCurObjectOnExecute() {
  return true;
}

// ---- CreateCompoundAction

CreateCompoundAction::CreateCompoundAction(FigCompound *compound, QList<FigObject *> *list) {
  object = compound;
  parentList = list;
}

bool CreateCompoundAction::execute(CFigContext *ctx) {
  FigCompound *c = asCompound(object);
  if (!c || !parentList)
    return true;
  formerPlaces = takeMembers(parentList, c);
  parentList->append(c);
  // Members taken from the list stay in the drawing's tree, now below the
  // compound, so their counts stand. A member that was not in the list joins
  // the drawing here.
  if (c->members && formerPlaces.size() != c->members->size() && list_in_drawing(ctx, parentList)) {
    QSet<FigObject *> placed;
    for (const auto &place : std::as_const(formerPlaces))
      placed.insert(place.first);
    QList<FigObject *> joined;
    for (FigObject *m : std::as_const(*c->members))
      if (m && !placed.contains(m))
        joined.append(m);
    add_depth(ctx, &joined);
  }
  return true;
}

bool CreateCompoundAction::undo(CFigContext *ctx) {
  FigCompound *c = asCompound(object);
  if (!c || !parentList)
    return true;
  close_compounds_leaving(ctx, c, true);
  const int index = int(parentList->indexOf(c));
  if (index >= 0)
    parentList->remove(index);
  // Back to the former places; only members the compound still holds go back,
  // and a member without a recorded place goes to the end.
  QSet<FigObject *> members(c->members->cbegin(), c->members->cend());
  QList<QPair<FigObject *, int>> places;
  QSet<FigObject *> placed;
  for (const auto &place : std::as_const(formerPlaces))
    if (members.contains(place.first) && !placed.contains(place.first)) {
      places.append(place);
      placed.insert(place.first);
    }
  QList<FigObject *> rest;
  for (FigObject *m : std::as_const(*c->members))
    if (!placed.contains(m))
      rest.append(m);
  restorePlaces(parentList, places, rest);
  if (ctx && ctx->curObject == c)
    ctx->curObject = nullptr;
  return true;
}

void CreateCompoundAction::disposeAsRedo() {
  if (FigCompound *c = asCompound(object)) {
    if (c->members)
      c->members->clear();
  }
  delete object;
  object = nullptr;
}

bool CreateCompoundAction::resetCurObjectOnUndo() {
  return true;
}

// ---- BreakCompoundAction

BreakCompoundAction::BreakCompoundAction(FigCompound *compound, QList<FigObject *> *list) {
  object = compound;
  parentList = list;
}

bool BreakCompoundAction::execute(CFigContext *ctx) {
  FigCompound *c = asCompound(object);
  formerIndex = -1;
  if (!c || !parentList)
    return true;
  close_compounds_leaving(ctx, c, true);
  formerIndex = int(parentList->indexOf(c));
  if (formerIndex < 0)
    return true;
  // The members move from below the compound into the same list: the depth
  // counts stand.
  parentList->remove(formerIndex);
  addObjects(parentList, c);
  return true;
}

bool BreakCompoundAction::undo(CFigContext *) {
  FigCompound *c = asCompound(object);
  if (!c || !parentList || formerIndex < 0)
    return true;
  const qsizetype n = c->members ? c->members->size() : 0;
  // The members were appended: in the usual case they are still the tail.
  if (n > 0 && parentList->size() >= n &&
      std::equal(c->members->cbegin(), c->members->cend(), parentList->cend() - n))
    parentList->resize(parentList->size() - n);
  else
    removeObjects(parentList, c);
  parentList->insert(qMin<qsizetype>(formerIndex, parentList->size()), c);
  return true;
}

void BreakCompoundAction::disposeAsUndo() {
  // Only a compound that execute took out of its list belongs to the action.
  if (formerIndex < 0)
    return;
  if (FigCompound *c = asCompound(object)) {
    if (c->members)
      c->members->clear();
  }
  delete object;
  object = nullptr;
}

bool BreakCompoundAction::resetCurObjectOnExecute() {
  return true;
}
