#include "model/ObjectFunctions.h"

#include "model/FigContext.h"
#include "model/workPacing.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Calls fn(point) for every linked point of every path in the tree.
template <typename Fn> void walkLinkedPoints(QList<FigObject *> *list, Fn &&fn) {
  walkTree(list, [&](FigObject *obj) {
    if (FigPath *path = pathOf(obj))
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link)
          fn(p);
  });
}

void dropLink(FigPoint *p) {
  delete p->link;
  p->link = nullptr;
}

} // namespace

// ---- flag setters

// Written only when set: the flag is cleared over whole drawings, where it
// is mostly clear already, and writing every object costs as much again as
// reading it.
void clearIgnoreFlag(FigObject *obj) {
  if (obj->ignore)
    obj->ignore = false;
}
void clearIgnoreFlags(QList<FigObject *> *list) {
  if (list && IgnoreFlag::setCount() > 0)
    walkTree(list, clearIgnoreFlag);
}
void setMarkedFlag(FigObject *obj) {
  obj->marked = 1;
}
void clearMarkedFlag(FigObject *obj) {
  obj->marked = 0;
}
void setTaggedFlag(FigObject *obj) {
  obj->tagged = true;
}
void clearTaggedFlag(FigObject *obj) {
  obj->tagged = false;
}
void copyTaggedFlagToIgnoreFlag(FigObject *obj) {
  obj->ignore = obj->tagged;
}

void setTexCallFailedFlag(FigObject *obj, bool failed) {
  if (obj && obj->objectType == O_TEXT)
    static_cast<FigText *>(obj)->texCallFailed = failed;
}

void disposeImages(FigObject *obj) {
  if (obj && obj->objectType == O_TEXT)
    static_cast<FigText *>(obj)->disposeImages();
}

// ---- traversal

void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *)) {
  walkTree(list, [&](FigObject *obj) { fn(obj); });
}

void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *, bool), bool arg) {
  walkTree(list, [&](FigObject *obj) { fn(obj, arg); });
}

void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *, int, int), int arg1,
                   int arg2) {
  walkTree(list, [&](FigObject *obj) { fn(obj, arg1, arg2); });
}

namespace {

// Up to this many objects tagged anywhere, a list is searched for them by
// its pointers alone: reading every object of a figure of millions, scattered
// in memory, costs several times a pass over the list.
constexpr std::size_t FEW_TAGGED = 64;
quint64 walksOfTags = 0;

// Calls found with each object of list that is one of the tagged objects
// (sorted), in list order, until it returns false.
template <typename Found>
void eachListed(const QList<FigObject *> &list, const std::vector<FigObject *> &tagged,
                Found found) {
  if (tagged.empty())
    return;
  const FigObject *low = tagged.front();
  const FigObject *high = tagged.back();
  for (FigObject *obj : list) {
    if (std::less<const FigObject *>()(obj, low) || std::less<const FigObject *>()(high, obj))
      continue;
    if (std::binary_search(tagged.cbegin(), tagged.cend(), obj, std::less<const FigObject *>()) &&
        !found(obj))
      return;
  }
}

std::vector<FigObject *> sortedTagged() {
  std::vector<FigObject *> tagged = TagFlag::taggedObjects();
  std::sort(tagged.begin(), tagged.end(), std::less<const FigObject *>());
  return tagged;
}

} // namespace

void set_tags(QList<FigObject *> *list, bool tagged) {
  if (!list)
    return;
  // Nothing tagged anywhere: nothing to clear.
  if (!tagged && TagFlag::setCount() == 0)
    return;
  if (!tagged && TagFlag::setCount() <= FEW_TAGGED) {
    // Every tagged object lies in the list itself: clearing those is all
    // the walk would do. One elsewhere (inside a compound, in the history)
    // and the tree is walked.
    QList<FigObject *> listed;
    taggedInList(list, &listed);
    if (std::size_t(listed.size()) == TagFlag::setCount()) {
      for (FigObject *obj : std::as_const(listed))
        obj->tagged = false;
      return;
    }
  }
  ++walksOfTags;
  // Written only where it changes, as the ignore flag.
  walkTree(list, [&](FigObject *obj) {
    if (obj->tagged != tagged)
      obj->tagged = tagged;
  });
}

quint64 taggedListWalks() {
  return walksOfTags;
}

bool taggedInList(const QList<FigObject *> *list, QList<FigObject *> *out) {
  if (!list || TagFlag::setCount() == 0)
    return false;
  bool any = false;
  if (TagFlag::setCount() <= FEW_TAGGED) {
    eachListed(*list, sortedTagged(), [&](FigObject *obj) {
      any = true;
      if (out)
        out->append(obj);
      return out != nullptr;
    });
    return any;
  }
  ++walksOfTags;
  // Room for every object at once: a whole big figure's selection would
  // otherwise move its list a dozen times as it grows. Pages never written
  // cost nothing.
  if (out)
    out->reserve(out->size() + list->size());
  for (FigObject *obj : *list) {
    if (!obj || !obj->tagged)
      continue;
    any = true;
    if (!out)
      break;
    out->append(obj);
  }
  // A few tagged objects of a big figure keep no room for all of it.
  if (out && out->capacity() > 2 * out->size() + 1024)
    out->squeeze();
  return any;
}

// ---- tests

bool isInList(QList<FigObject *> *list, FigObject *obj, bool) {
  bool found = false;
  walkTree(list, [&](FigObject *o) {
    if (o == obj)
      found = true;
  });
  return found;
}

bool isInList(FigPoint *first, FigPoint *p) {
  if (!p)
    return false;
  for (FigPoint *q = first; q; q = q->next)
    if (q == p)
      return true;
  return false;
}

bool isInList(QList<FigLink *> *links, FigLink *link) {
  return links && links->contains(link);
}

bool isClosed(FigObject *obj) {
  if (!obj)
    return false;
  if (obj->objectType == O_POLYLINE)
    return obj->subType != T_POLYLINE;
  if (obj->objectType == O_SPLINE)
    return obj->subType == T_CLOSED_APPROX || obj->subType == T_CLOSED_INTERP ||
           obj->subType == T_CLOSED_XSPLINE;
  return false;
}

bool isEndpoint(FigPath *path, FigPoint *p) {
  if (!path || !p || !path->points)
    return false;
  return p == path->points || p == path->findPredecessor(nullptr);
}

bool isEndpoint(FigObject *obj, FigPoint *p) {
  if (!obj)
    return false;
  const bool openLine = obj->objectType == O_POLYLINE && obj->subType == T_POLYLINE;
  const bool openSpline = obj->objectType == O_SPLINE &&
                          (obj->subType == T_OPEN_APPROX || obj->subType == T_OPEN_INTERP ||
                           obj->subType == T_OPEN_XSPLINE);
  if (!openLine && !openSpline)
    return false;
  return isEndpoint(pathOf(obj), p);
}

bool moreThanOneTaggedObject(QList<FigObject *> *list) {
  if (!list)
    return false;
  int n = 0;
  for (FigObject *obj : std::as_const(*list))
    if (obj && obj->tagged && ++n >= 2)
      return true;
  return false;
}

bool isAnotherObjectTagged(QList<FigObject *> *list, FigObject *obj) {
  if (!list)
    return false;
  for (FigObject *o : std::as_const(*list))
    if (o && o != obj && o->tagged)
      return true;
  return false;
}

// ---- searches and counts

FigObject *findObjectById(QList<FigObject *> *list, long id) {
  if (!list || id == -1)
    return nullptr;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->id == id)
      return obj;
    if (FigObject *found = findObjectById(membersOf(obj), id))
      return found;
  }
  return nullptr;
}

FigCompound *getCompoundByObjectList(QList<FigObject *> *list, QList<FigObject *> *members) {
  if (!list || !members)
    return nullptr;
  for (FigObject *obj : std::as_const(*list)) {
    QList<FigObject *> *m = membersOf(obj);
    if (!m)
      continue;
    if (m == members)
      return static_cast<FigCompound *>(obj);
    if (FigCompound *found = getCompoundByObjectList(m, members))
      return found;
  }
  return nullptr;
}

FigCompound *getParentCompound(QList<FigObject *> *list, FigObject *obj) {
  if (!list || !obj)
    return nullptr;
  for (FigObject *o : std::as_const(*list)) {
    QList<FigObject *> *m = membersOf(o);
    if (!m)
      continue;
    if (m->contains(obj))
      return static_cast<FigCompound *>(o);
    if (FigCompound *found = getParentCompound(m, obj))
      return found;
  }
  return nullptr;
}

void getObjectsByType(QList<FigObject *> *list, int objectType, QList<FigObject *> &result) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list))
    if (obj && obj->objectType == objectType)
      result.append(obj);
}

int countObjects(QList<FigObject *> *list) {
  int n = 0;
  walkTree(list, [&](FigObject *obj) {
    if (obj->objectType != O_COMPOUND)
      n++;
  });
  return n;
}

// The id walks run over every object of a figure being read: paced work lets
// the window answer between (and completes whatever it is told).
long getMaxId(QList<FigObject *> *list) {
  long maxId = 0;
  walkTree(list, [&](FigObject *obj) {
    pacing::step();
    if (obj->id > maxId)
      maxId = obj->id;
  });
  return maxId;
}

// ---- list editing

void removeObject(QList<FigObject *> *list, FigObject *obj) {
  if (list && obj)
    list->removeOne(obj);
}

void removeObjects(QList<FigObject *> *list, QList<FigObject *> *other) {
  if (!list || !other)
    return;
  // Iterate a copy: other may be list itself.
  const QList<FigObject *> entries = *other;
  for (FigObject *obj : entries)
    removeObject(list, obj);
}

void copyObjectList(QList<FigObject *> *from, QList<FigObject *> *to) {
  if (!from || !to)
    return;
  const QList<FigObject *> entries = *from;
  to->append(entries);
}

void deleteObjectList(QList<FigObject *> *list) {
  if (!list)
    return;
  // The list is emptied first, then the objects go in the order they were
  // made, the order their records lie in memory: a large drawing is taken
  // apart several times faster that way than back to front.
  const QList<FigObject *> objects = std::exchange(*list, QList<FigObject *>());
  // Taking apart a big figure takes many slices: paced work (a read given up)
  // lets the window answer between, and goes on to the end whatever it says.
  for (FigObject *obj : objects) {
    pacing::step();
    delete obj;
  }
}

namespace {

bool replaceInTree(QList<FigObject *> *list, FigObject *obj) {
  for (qsizetype i = 0; i < list->size(); i++) {
    FigObject *entry = list->at(i);
    if (!entry)
      continue;
    if (entry->id == obj->id) {
      (*list)[i] = obj;
      return true;
    }
    if (QList<FigObject *> *m = membersOf(entry))
      if (replaceInTree(m, obj))
        return true;
  }
  return false;
}

} // namespace

bool replaceObjectById(QList<FigObject *> *list, FigObject *obj) {
  if (!list || !obj || obj->id == -1)
    return false;
  return replaceInTree(list, obj);
}

namespace {

// Replaces, in one walk of the tree, the first entry carrying each id of
// `byId` with the object listed for it; returns how many were replaced. The
// walk ends once all are placed.
int replaceInOneWalk(QList<FigObject *> *list, QHash<long, FigObject *> &byId) {
  int n = 0;
  for (qsizetype i = 0; i < list->size() && !byId.isEmpty(); i++) {
    FigObject *entry = list->at(i);
    if (!entry)
      continue;
    if (auto it = byId.find(entry->id); it != byId.end()) {
      (*list)[i] = it.value();
      byId.erase(it);
      n++;
      continue;
    }
    if (QList<FigObject *> *m = membersOf(entry))
      n += replaceInOneWalk(m, byId);
  }
  return n;
}

} // namespace

int replaceObjectsById(CFigContext *ctx, QList<FigObject *> *list) {
  if (!ctx || !list)
    return 0;
  // A preview frame swaps its clones in and out by id: a walk of the drawing
  // for each of them costs their number times the drawing's size. One walk
  // places them all as the walks one after the other would, when no listed
  // object is a compound (whose members a later one could be looked for in)
  // and no id is listed twice; otherwise they are placed one by one.
  QHash<long, FigObject *> byId;
  bool oneWalk = list->size() > 1;
  for (FigObject *obj : std::as_const(*list)) {
    if (!oneWalk)
      break;
    if (!obj || obj->id == -1)
      continue;
    if (membersOf(obj) || byId.contains(obj->id))
      oneWalk = false;
    else
      byId.insert(obj->id, obj);
  }
  if (oneWalk)
    return byId.isEmpty() ? 0 : replaceInOneWalk(&ctx->drawing.objects, byId);
  int n = 0;
  for (FigObject *obj : std::as_const(*list))
    if (replaceObjectById(&ctx->drawing.objects, obj))
      n++;
  return n;
}

// ---- cloning

QList<FigObject *> *cloneObjects(QList<FigObject *> *list) {
  if (!list)
    return nullptr;
  auto *result = new QList<FigObject *>;
  result->reserve(list->size());
  for (FigObject *obj : std::as_const(*list))
    result->append(obj ? obj->clone() : nullptr);
  resolveLinkPoints(result);
  return result;
}

void cloneObjects(QList<FigObject *> *from, QList<FigObject *> *to) {
  if (!from || !to || from == to)
    return;
  deleteObjectList(to);
  for (FigObject *obj : std::as_const(*from))
    to->append(obj ? obj->clone() : nullptr);
  resolveLinkPoints(to);
}

QList<FigObject *> *cloneObjectsAndMaintainLinks(CFigContext *ctx, QList<FigObject *> *list) {
  if (!list)
    return nullptr;
  QList<FigObject *> *clones = cloneObjects(list);
  QMap<long, long> map;
  assignNewIDs(ctx, clones, &map);
  maintainLinks(clones, map);
  return clones;
}

QList<FigObject *> *cloneObjectsAndMaintainLinks(CFigContext *ctx, FigObject *obj) {
  QList<FigObject *> single;
  single.append(obj);
  return cloneObjectsAndMaintainLinks(ctx, &single);
}

// ---- ids and links

long renumberObjectIds(QList<FigObject *> *list, long last) {
  walkTree(list, [&](FigObject *obj) {
    pacing::step();
    obj->id = ++last;
  });
  return last;
}

long completeObjectIds(QList<FigObject *> *list, long last) {
  walkTree(list, [&](FigObject *obj) {
    pacing::step();
    if (obj->id == -1)
      obj->id = ++last;
  });
  return last;
}

bool checkObjectIds(QList<FigObject *> *list, QSet<long> *seen) {
  if (!list)
    return true;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->id == -1 || seen->contains(obj->id))
      return false;
    seen->insert(obj->id);
    if (!checkObjectIds(membersOf(obj), seen))
      return false;
  }
  return true;
}

void assignNewIDs(CFigContext *ctx, QList<FigObject *> *list, QMap<long, long> *map) {
  walkTree(list, [&](FigObject *obj) {
    const long newId = ctx->getNextId();
    // No link may name -1, so an object without an id maps nothing.
    if (map && obj->id != -1)
      map->insert(obj->id, newId);
    obj->id = newId;
  });
}

void getIDs(QList<FigObject *> *list, QMap<long, long> &map) {
  walkTree(list, [&](FigObject *obj) { map.insert(obj->id, obj->id); });
}

void maintainLinks(QList<FigObject *> *list, QMap<long, long> &map) {
  walkLinkedPoints(list, [&](FigPoint *p) {
    auto it = map.constFind(p->link->targetObjId);
    if (it == map.constEnd())
      dropLink(p);
    else
      p->link->targetObjId = it.value();
  });
  // The surviving links name objects of this tree; their segment points must
  // belong to those objects, not to the ones they were copied from.
  resolveLinkPoints(list);
}

void deleteDanglingLinks(QList<FigObject *> *targets, QList<FigObject *> *list, bool taggedOnly) {
  // The targets' ids are gathered at the first link met: most objects
  // carry none.
  QMap<long, long> ids;
  bool gathered = false;
  std::function<void(QList<FigObject *> *)> visit = [&](QList<FigObject *> *l) {
    if (!l)
      return;
    for (FigObject *obj : std::as_const(*l)) {
      if (!obj || (taggedOnly && !obj->tagged))
        continue;
      if (FigPath *path = pathOf(obj))
        for (FigPoint *p = path->points; p; p = p->next) {
          if (!p->link)
            continue;
          if (!gathered) {
            getIDs(targets, ids);
            gathered = true;
          }
          if (!ids.contains(p->link->targetObjId))
            dropLink(p);
        }
      visit(membersOf(obj));
    }
  };
  visit(list);
}

void resolveLinkPoints(QList<FigObject *> *list) {
  if (!list)
    return;
  // First object per id in pre-order, as findObjectById would find it;
  // gathered at the first linked point: most objects carry none.
  QHash<long, FigObject *> byId;
  bool gathered = false;
  walkLinkedPoints(list, [&](FigPoint *p) {
    if (!gathered) {
      walkTree(list, [&](FigObject *obj) {
        if (obj->id != -1 && !byId.contains(obj->id))
          byId.insert(obj->id, obj);
      });
      gathered = true;
    }
    FigLink *link = p->link;
    FigObject *target = byId.value(link->targetObjId, nullptr);
    if (!target)
      return;
    FigPath *path = pathOf(target);
    if (!path) {
      link->targetLeftPoint = nullptr;
      link->targetRightPoint = nullptr;
      return;
    }
    FigPoint *left = path->getPoint(link->targetLeftPointIdx);
    FigPoint *right = path->getPoint(link->targetRightPointIdx);
    if ((link->targetLeftPointIdx != -1 && !left) || (link->targetRightPointIdx != -1 && !right)) {
      dropLink(p);
      return;
    }
    link->targetLeftPoint = left;
    link->targetRightPoint = right;
  });
}
