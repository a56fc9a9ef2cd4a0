#include "model/actions.h"

#include "model/FigContext.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/w_layers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Takes the compound's members out of list in one pass and returns, for each
// member taken, the place it had. Members are matched by pointer, each entry
// of the member list taking the first unmatched occurrence in the list.
QList<QPair<FigObject *, int>> takeMembers(QList<FigObject *> *list, FigCompound *c) {
  QList<QPair<FigObject *, int>> places;
  if (!c->members || c->members->isEmpty())
    return places;
  // Members gathered from the list keep its order: one walk takes them (an
  // object is in a list once). Only members in another order or not in the
  // list at all need the look-up below.
  {
    const QList<FigObject *> &members = *c->members;
    QList<FigObject *> kept;
    kept.reserve(list->size() - std::min(list->size(), members.size()));
    places.reserve(members.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < list->size(); i++) {
      FigObject *obj = list->at(i);
      if (next < members.size() && obj == members.at(next)) {
        places.append({obj, int(i)});
        ++next;
      } else {
        kept.append(obj);
      }
    }
    if (next == members.size()) {
      *list = std::move(kept);
      return places;
    }
    places.clear();
  }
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

// The places of a list of n slots that are still free, counted in
// logarithmic time: which free slot comes k-th, how many lie before one.
class FreeSlots {
public:
  explicit FreeSlots(int n) : tree_(size_t(n) + 1, 0) {
    for (int i = 1; i <= n; ++i) {
      tree_[size_t(i)] += 1;
      const int up = i + (i & -i);
      if (up <= n)
        tree_[size_t(up)] += tree_[size_t(i)];
    }
    top_ = 1;
    while (top_ * 2 <= n)
      top_ *= 2;
  }
  int n() const { return int(tree_.size()) - 1; }
  void take(int slot) {
    for (int i = slot + 1; i <= n(); i += i & -i)
      tree_[size_t(i)]--;
  }
  int freeBefore(int slot) const {
    int count = 0;
    for (int i = slot; i > 0; i -= i & -i)
      count += tree_[size_t(i)];
    return count;
  }
  // The k-th free slot, from 0.
  int kth(int k) const {
    int pos = 0, rest = k + 1;
    for (int step = top_; step > 0; step /= 2)
      if (pos + step <= n() && tree_[size_t(pos + step)] < rest) {
        pos += step;
        rest -= tree_[size_t(pos)];
      }
    return pos;
  }

private:
  std::vector<int> tree_;
  int top_ = 1;
};

// Puts back objects taken out of the list one after the other, given in
// the order they were taken with the place each had when taken. Put back one
// by one from the last, each goes to its place among those then in the list
// (the end when that is shorter), which fixes where each lies once all are
// back: one merge instead of one insertion into the list each.
void putBack(QList<FigObject *> *list, const QList<QPair<FigObject *, int>> &turns) {
  const int n = int(list->size() + turns.size());
  FreeSlots free(n);
  std::vector<FigObject *> merged(size_t(n), nullptr);
  std::vector<char> filled(size_t(n), 0);
  int done = 0;
  for (const auto &turn : turns) {
    // Slots still free at this turn: the list then held n - done objects.
    const int last = n - done - 1;
    const int place = free.kth(std::min(turn.second, last));
    free.take(place);
    merged[size_t(place)] = turn.first;
    filled[size_t(place)] = 1;
    done++;
  }
  int k = 0;
  for (FigObject *obj : std::as_const(*list)) {
    while (filled[size_t(k)])
      k++;
    merged[size_t(k++)] = obj;
  }
  *list = QList<FigObject *>(merged.cbegin(), merged.cend());
}

// The step's actions as DeleteActions on one list, or empty when it holds
// any other kind or more than one list.
QList<DeleteAction *> deletesOnOneList(const QList<ActionItem *> &step) {
  QList<DeleteAction *> deletes;
  deletes.reserve(step.size());
  for (ActionItem *action : step) {
    auto *d = dynamic_cast<DeleteAction *>(action);
    if (!d || !d->parentList ||
        (!deletes.isEmpty() && d->parentList != deletes.first()->parentList))
      return {};
    deletes.append(d);
  }
  return deletes;
}

// Calls fn with each id a link may name to reach obj: its own and, for a
// compound, those of every object inside it, in the order of the tree.
template <typename Fn> void forTargetIds(FigObject *obj, Fn &fn) {
  if (!obj)
    return;
  if (obj->id != -1)
    fn(obj->id);
  if (QList<FigObject *> *members = membersOf(obj))
    for (FigObject *m : std::as_const(*members))
      forTargetIds(m, fn);
}

// Finds for each deletion the links it detaches, as the deletions one after
// the other would: a link goes to the first deletion (in step order) whose
// object it names while the line carrying it is still in the drawing, is
// not that object or inside it, and lies inside no compound sharing the
// object's id. Turns whose place is -1 took nothing out and detach nothing.
class LinkSharing {
public:
  // found(turn, link) is told each link a turn detaches, once.
  LinkSharing(const QList<FigObject *> &objects, const std::vector<int> &places,
              const QHash<FigObject *, int> &turnOf,
              const std::function<void(int, FigLink *)> &found)
      : objects_(objects), places_(places), turnOf_(turnOf), found_(found) {
    for (int i = 0; i < objects.size(); ++i) {
      if (places[size_t(i)] < 0)
        continue;
      const auto file = [this, i](long id) {
        // An id no live link names detaches nothing: most deleted objects
        // are no line's target, and filing them all costs more than the
        // deletion itself.
        if (!LinkTargetId::named(id))
          return;
        QList<int> &turns = byId_[id];
        if (turns.isEmpty() || turns.last() != i)
          turns.append(i);
      };
      forTargetIds(objects[i], file);
    }
  }

  // Whether no deletion's object is named by a link: the walk would find
  // nothing to detach.
  bool nothingNamed() const { return byId_.isEmpty(); }

  void walk(QList<FigObject *> *list, int gone) {
    if (!list)
      return;
    for (FigObject *obj : std::as_const(*list)) {
      if (!obj)
        continue;
      int leaves = gone;
      auto it = turnOf_.constFind(obj);
      if (it != turnOf_.constEnd() && places_[size_t(it.value())] >= 0)
        leaves = std::min(leaves, it.value());
      if (FigPath *path = pathOf(obj)) {
        visit(path, leaves);
      } else if (QList<FigObject *> *m = membersOf(obj)) {
        holders_.push_back(obj->id);
        walk(m, leaves);
        holders_.pop_back();
      }
    }
  }

private:
  void visit(FigPath *path, int leaves) {
    for (FigPoint *p = path->points; p; p = p->next) {
      if (!p->link || p->link->targetObjId == -1)
        continue;
      auto it = byId_.constFind(p->link->targetObjId);
      if (it == byId_.constEnd())
        continue;
      for (int i : it.value()) {
        // From the turn the line leaves on (its own included) no later
        // deletion sees it.
        if (i >= leaves)
          break;
        if (insideCloneOf(objects_[i]))
          continue;
        if (!seen_.contains(p->link)) {
          seen_.insert(p->link);
          found_(i, p->link);
        }
        break;
      }
    }
  }

  bool insideCloneOf(FigObject *obj) const {
    if (obj->id == -1)
      return false;
    return std::find(holders_.cbegin(), holders_.cend(), obj->id) != holders_.cend();
  }

  const QList<FigObject *> &objects_;
  const std::vector<int> &places_;
  const QHash<FigObject *, int> &turnOf_;
  const std::function<void(int, FigLink *)> &found_;
  QHash<long, QList<int>> byId_; // target id -> turns of the deletions it names, ascending
  std::vector<long> holders_;    // ids of the compounds around the path walked
  QSet<FigLink *> seen_;         // links already given to a turn
};

// The places of the turns' objects when they lie in the list in the turns'
// order, each once, and the list holds none of them twice: the usual case (a
// selection gathered from the list), found by one merge walk without filing
// every object. False when that is not so, slot then undefined.
bool placesInListOrder(const QList<FigObject *> &list, const QList<FigObject *> &objects,
                       std::vector<int> *slot) {
  std::vector<FigObject *> sorted(objects.cbegin(), objects.cend());
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty() && !sorted.front())
    return false;
  if (std::adjacent_find(sorted.cbegin(), sorted.cend()) != sorted.cend())
    return false;
  slot->assign(size_t(objects.size()), -1);
  qsizetype next = 0;
  for (qsizetype k = 0; k < list.size(); ++k) {
    FigObject *obj = list.at(k);
    if (next < objects.size() && obj == objects.at(next)) {
      (*slot)[size_t(next++)] = int(k);
      continue;
    }
    // Out of order, or held twice.
    if (std::binary_search(sorted.cbegin(), sorted.cend(), obj))
      return false;
  }
  return next == objects.size();
}

// The list without the objects at the places of placesInListOrder.
QList<FigObject *> leftInListOrder(const QList<FigObject *> &list, const std::vector<int> &slot) {
  QList<FigObject *> kept;
  kept.reserve(list.size() - qsizetype(slot.size()));
  size_t next = 0;
  for (qsizetype k = 0; k < list.size(); ++k) {
    if (next < slot.size() && slot[next] == k) {
      ++next;
      continue;
    }
    kept.append(list.at(k));
  }
  return kept;
}

// Where the object of each of the turns lies in the list (-1: not there,
// or named by an earlier turn too). False
// when the list holds one of them twice: it leaves one place per turn, so
// the actions must run one by one.
bool placesOfTurns(const QList<FigObject *> &list, const QHash<FigObject *, int> &turnOf,
                   qsizetype turns, std::vector<int> *slot) {
  slot->assign(size_t(turns), -1);
  for (qsizetype k = 0; k < list.size(); ++k) {
    auto it = turnOf.constFind(list.at(k));
    if (it == turnOf.constEnd())
      continue;
    if ((*slot)[size_t(it.value())] >= 0)
      return false;
    (*slot)[size_t(it.value())] = int(k);
  }
  return true;
}

// The list without the objects the turns found in it (see placesOfTurns),
// with room for `room` objects.
QList<FigObject *> leftByTurns(const QList<FigObject *> &list,
                               const QHash<FigObject *, int> &turnOf, const std::vector<int> &slot,
                               qsizetype room) {
  QList<FigObject *> kept;
  kept.reserve(room);
  for (FigObject *obj : list) {
    auto it = turnOf.constFind(obj);
    if (it == turnOf.constEnd() || slot[size_t(it.value())] < 0)
      kept.append(obj);
  }
  return kept;
}

// Takes objects out of list as deleting them one after the other would:
// each turn's object leaves from the place it had when its turn came
// (places[i], -1 when it was not there or an earlier turn took it), and
// every link it detaches is told to found. Depth counts follow, the detached
// links leave their points, and an opened compound that leaves is closed.
// False when the list holds one of them twice: nothing is done then.
bool deleteInTurns(CFigContext *ctx, QList<FigObject *> *list, const QList<FigObject *> &objects,
                   std::vector<int> *places, const std::function<void(int, FigLink *)> &found) {
  // Which turn takes each object out: the first naming it; a later one
  // finds it gone. Filed only when the objects do not simply lie in the
  // list in the turns' order, or when links must be told apart by turn.
  QHash<FigObject *, int> turnOf;
  const auto fileTurns = [&turnOf, &objects] {
    turnOf.reserve(objects.size());
    for (qsizetype i = objects.size() - 1; i >= 0; --i)
      if (FigObject *obj = objects[i])
        turnOf.insert(obj, int(i));
  };
  std::vector<int> slot;
  const bool inListOrder = placesInListOrder(*list, objects, &slot);
  if (!inListOrder) {
    fileTurns();
    if (!placesOfTurns(*list, turnOf, objects.size(), &slot))
      return false;
  }
  for (FigObject *obj : objects)
    if (obj)
      close_compounds_leaving(ctx, obj, false);
  // Each one's place in the list as it was when its turn came.
  places->assign(size_t(objects.size()), -1);
  QList<FigObject *> taken;
  taken.reserve(objects.size());
  if (inListOrder) {
    // Every earlier turn took an object that lay before this one.
    for (qsizetype i = 0; i < objects.size(); ++i)
      (*places)[size_t(i)] = slot[size_t(i)] - int(i);
    taken = objects;
  } else {
    FreeSlots free(int(list->size()));
    for (qsizetype i = 0; i < objects.size(); ++i) {
      if (slot[size_t(i)] < 0)
        continue;
      (*places)[size_t(i)] = free.freeBefore(slot[size_t(i)]);
      free.take(slot[size_t(i)]);
      taken.append(objects[i]);
    }
  }
  // The lines of the drawing are walked while the deleted objects still lie
  // in it, to tell which turn takes each line out.
  QList<FigLink *> detached;
  const std::function<void(int, FigLink *)> note = [&](int turn, FigLink *link) {
    detached.append(link);
    found(turn, link);
  };
  LinkSharing sharing(objects, *places, turnOf, note);
  if (!sharing.nothingNamed()) {
    if (turnOf.isEmpty())
      fileTurns();
    sharing.walk(&ctx->drawing.objects, int(objects.size()));
  }
  // Ask before removing: a compound's own member list is searched from the
  // drawing, which must still hold it.
  const bool counted = list_in_drawing(ctx, list);
  *list = inListOrder ? leftInListOrder(*list, slot)
                      : leftByTurns(*list, turnOf, slot, list->size() - taken.size());
  if (counted)
    remove_depth(ctx, &taken);
  removeAllLinks(&detached, true);
  return true;
}

// Puts back objects deleted in turns (see deleteInTurns) at their places and
// counts their depths again; the links are the caller's.
void undeleteTurns(CFigContext *ctx, QList<FigObject *> *list, const QList<FigObject *> &objects,
                   const std::vector<int> &places) {
  QList<QPair<FigObject *, int>> turns;
  QList<FigObject *> returning;
  turns.reserve(objects.size());
  returning.reserve(objects.size());
  for (qsizetype i = 0; i < objects.size(); ++i)
    if (objects[i] && size_t(i) < places.size() && places[size_t(i)] >= 0) {
      turns.append({objects[i], places[size_t(i)]});
      returning.append(objects[i]);
    }
  putBack(list, turns);
  if (list_in_drawing(ctx, list))
    add_depth(ctx, &returning);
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
  // The history is linear: a redo meets the drawing its undo left, in which
  // the links found by the first run are back on their points.
  const bool again = linksKnown_;
  linksKnown_ = false;
  if (!again)
    removedLinks.clear();
  if (!object)
    return true;
  close_compounds_leaving(ctx, object, false);
  formerIndex = list_delete(ctx, parentList, object);
  if (formerIndex < 0 || !ctx) {
    removedLinks.clear(); // none were detached: none are this action's
    return true;
  }
  if (!again)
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
  linksKnown_ = true;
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

// Taking out or putting back moves no point: the links detached leave the
// lines they held where they are.
bool DeleteAction::listMovedObjects(QList<FigObject *> *out) const {
  out->append(object);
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
  if (c->members && !c->members->isEmpty() && *parentList == *c->members) {
    formerPlaces.clear();
    formerWholeList = *c->members;
    parentList->clear();
    parentList->append(c);
    return true;
  }
  formerWholeList.clear();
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
  if (!formerWholeList.isEmpty()) {
    // The members still as taken: they come first, as their places were the
    // first ones, and what joined the list since follows.
    if (*c->members == formerWholeList) {
      QList<FigObject *> merged = formerWholeList;
      if (!parentList->isEmpty())
        merged.append(*parentList);
      *parentList = std::move(merged);
      if (ctx && ctx->curObject == c)
        ctx->curObject = nullptr;
      return true;
    }
    for (qsizetype i = 0; i < formerWholeList.size(); ++i)
      formerPlaces.append({formerWholeList.at(i), int(i)});
    formerWholeList.clear();
  }
  // Back to the former places; only members the compound still holds go back,
  // and a member without a recorded place goes to the end. Most often every
  // member has its place, in the members' order.
  bool asTaken = formerPlaces.size() == c->members->size();
  for (qsizetype i = 0; asTaken && i < formerPlaces.size(); ++i)
    asTaken = formerPlaces.at(i).first == c->members->at(i);
  if (asTaken) {
    restorePlaces(parentList, formerPlaces, {});
    if (ctx && ctx->curObject == c)
      ctx->curObject = nullptr;
    return true;
  }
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

// ---- Many deletions at once

bool executeDeletesTogether(CFigContext *ctx, const QList<ActionItem *> &step) {
  const QList<DeleteAction *> deletes = deletesOnOneList(step);
  if (!ctx || deletes.isEmpty())
    return false;
  QList<FigObject *> objects;
  objects.reserve(deletes.size());
  for (DeleteAction *d : deletes)
    objects.append(d->object);
  std::vector<int> places;
  std::vector<std::pair<int, FigLink *>> detached;
  const auto found = [&detached](int turn, FigLink *link) { detached.push_back({turn, link}); };
  if (!deleteInTurns(ctx, deletes.first()->parentList, objects, &places, found))
    return false;
  for (qsizetype i = 0; i < deletes.size(); ++i) {
    deletes[i]->formerIndex = places[size_t(i)];
    deletes[i]->removedLinks.clear();
  }
  for (const auto &[turn, link] : detached)
    deletes[turn]->removedLinks.append(link);
  return true;
}

bool undoDeletesTogether(CFigContext *ctx, const QList<ActionItem *> &step) {
  const QList<DeleteAction *> deletes = deletesOnOneList(step);
  if (deletes.isEmpty())
    return false;
  QList<FigObject *> objects;
  std::vector<int> places;
  objects.reserve(deletes.size());
  places.reserve(size_t(deletes.size()));
  for (DeleteAction *d : deletes) {
    objects.append(d->object);
    places.push_back(d->formerIndex);
  }
  undeleteTurns(ctx, deletes.first()->parentList, objects, places);
  for (auto it = deletes.crbegin(); it != deletes.crend(); ++it)
    if ((*it)->object && (*it)->formerIndex >= 0)
      restoreLinks(&(*it)->removedLinks);
  return true;
}

// ---- DeleteObjectsAction

DeleteObjectsAction::DeleteObjectsAction(const QList<FigObject *> &objs, QList<FigObject *> *list) {
  objects = objs;
  parentList = list;
}

bool DeleteObjectsAction::execute(CFigContext *ctx) {
  removedLinks.clear();
  if (!parentList)
    return true;
  if (!ctx) {
    formerIndices.assign(size_t(objects.size()), -1);
    for (qsizetype i = 0; i < objects.size(); ++i)
      formerIndices[size_t(i)] = list_delete(nullptr, parentList, objects[i]);
    return true;
  }
  const auto found = [this](int, FigLink *link) { removedLinks.append(link); };
  if (deleteInTurns(ctx, parentList, objects, &formerIndices, found))
    return true;
  // The list holds one of them twice: one after the other, as single
  // deletions would.
  formerIndices.assign(size_t(objects.size()), -1);
  for (qsizetype i = 0; i < objects.size(); ++i) {
    FigObject *obj = objects[i];
    if (!obj)
      continue;
    close_compounds_leaving(ctx, obj, false);
    formerIndices[size_t(i)] = list_delete(ctx, parentList, obj);
    if (formerIndices[size_t(i)] < 0)
      continue;
    QList<FigLink *> links;
    findLinksThatConnectTo(&ctx->drawing.objects, obj, &links);
    removeAllLinks(&links, true);
    removedLinks.append(links);
  }
  return true;
}

DeleteObjectsAction::~DeleteObjectsAction() {
  letObjectsLeave();
}

void DeleteObjectsAction::letObjectsLeave() {
  if (!beforeObjectsLeave)
    return;
  // Cleared first: the reader may drop its hold from within the call.
  const std::function<void()> call = std::move(beforeObjectsLeave);
  beforeObjectsLeave = nullptr;
  call();
}

bool DeleteObjectsAction::undo(CFigContext *ctx) {
  letObjectsLeave();
  if (!parentList)
    return true;
  undeleteTurns(ctx, parentList, objects, formerIndices);
  restoreLinks(&removedLinks);
  return true;
}

void DeleteObjectsAction::disposeAsUndo() {
  letObjectsLeave();
  // An object that execute did not find in its list is not this action's to free.
  for (qsizetype i = 0; i < objects.size(); ++i)
    if (size_t(i) < formerIndices.size() && formerIndices[size_t(i)] >= 0)
      delete objects[i];
  objects.clear();
  formerIndices.clear();
  for (FigLink *link : std::as_const(removedLinks))
    delete link;
  removedLinks.clear();
}

// ---- Many compounds broken at once

bool executeBreaksTogether(CFigContext *ctx, const QList<ActionItem *> &step) {
  QList<BreakCompoundAction *> breaks;
  QHash<FigObject *, int> turnOf;
  for (ActionItem *action : step) {
    auto *b = dynamic_cast<BreakCompoundAction *>(action);
    FigCompound *c = b ? asCompound(b->object) : nullptr;
    if (!c || !b->parentList ||
        (!breaks.isEmpty() && b->parentList != breaks.first()->parentList) || turnOf.contains(c))
      return false;
    turnOf.insert(c, int(breaks.size()));
    breaks.append(b);
  }
  if (breaks.isEmpty())
    return false;
  // A compound held by another of the step would be found among the members
  // that one brings: the actions run one by one.
  for (BreakCompoundAction *b : breaks)
    for (FigObject *m : std::as_const(*asCompound(b->object)->members))
      if (turnOf.contains(m))
        return false;
  QList<FigObject *> *list = breaks.first()->parentList;
  std::vector<int> slot;
  if (!placesOfTurns(*list, turnOf, breaks.size(), &slot))
    return false;
  for (BreakCompoundAction *b : breaks)
    close_compounds_leaving(ctx, b->object, true);
  // Each one's place as it was when its turn came: the members appended
  // before lie behind every compound still to be broken.
  FreeSlots free(int(list->size()));
  for (int i = 0; i < breaks.size(); ++i) {
    breaks[i]->formerIndex = -1;
    if (slot[size_t(i)] < 0)
      continue;
    breaks[i]->formerIndex = free.freeBefore(slot[size_t(i)]);
    free.take(slot[size_t(i)]);
  }
  QList<FigObject *> kept = leftByTurns(*list, turnOf, slot, list->size());
  for (BreakCompoundAction *b : breaks)
    if (b->formerIndex >= 0)
      kept.append(*asCompound(b->object)->members);
  *list = std::move(kept);
  return true;
}

bool undoBreaksTogether(CFigContext *, const QList<ActionItem *> &step) {
  QList<BreakCompoundAction *> breaks;
  for (ActionItem *action : step) {
    auto *b = dynamic_cast<BreakCompoundAction *>(action);
    if (!b || !asCompound(b->object) || !b->parentList ||
        (!breaks.isEmpty() && b->parentList != breaks.first()->parentList))
      return false;
    breaks.append(b);
  }
  if (breaks.isEmpty())
    return false;
  QList<FigObject *> *list = breaks.first()->parentList;
  // The members the step appended are still the list's tail in the usual
  // case; otherwise the actions run one by one.
  qsizetype tail = 0;
  for (BreakCompoundAction *b : breaks)
    if (b->formerIndex >= 0)
      tail += asCompound(b->object)->members->size();
  if (tail > list->size())
    return false;
  qsizetype at = list->size() - tail;
  for (BreakCompoundAction *b : breaks) {
    if (b->formerIndex < 0)
      continue;
    const QList<FigObject *> &members = *asCompound(b->object)->members;
    if (!std::equal(members.cbegin(), members.cend(), list->cbegin() + at))
      return false;
    at += members.size();
  }
  list->resize(list->size() - tail);
  QList<QPair<FigObject *, int>> turns;
  for (BreakCompoundAction *b : breaks)
    if (b->formerIndex >= 0)
      turns.append({b->object, b->formerIndex});
  putBack(list, turns);
  return true;
}
