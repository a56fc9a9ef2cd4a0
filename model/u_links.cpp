#include "model/u_links.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/drawingIndex.h"
#include "model/gfx_math.h"
#include "model/u_flip.h"
#include "model/u_geom.h"
#include "model/u_rotate.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The ids a link may name to count as linking to obj: obj's own and, for a
// compound, those of every object inside it. Objects without id are never
// targets.
class TargetIds {
public:
  explicit TargetIds(FigObject *obj) {
    if (!obj)
      return;
    single_ = obj->id;
    if (membersOf(obj)) {
      compound_ = true;
      collect(obj);
    }
  }
  bool contains(long id) const {
    if (id == -1)
      return false;
    return compound_ ? ids_.contains(id) : id == single_;
  }
  bool empty() const { return compound_ ? ids_.isEmpty() : single_ == -1; }
  // Whether some link anywhere names one of the ids: if none does, no line
  // of any drawing links to the object.
  bool named() const {
    if (!compound_)
      return LinkTargetId::named(single_);
    return std::any_of(ids_.cbegin(), ids_.cend(), [](long id) { return LinkTargetId::named(id); });
  }
  // How many live links, wherever they lie, name one of the ids.
  int links() const {
    if (!compound_)
      return LinkTargetId::links(single_);
    int n = 0;
    for (long id : ids_)
      n += LinkTargetId::links(id);
    return n;
  }

private:
  // Only the ids some link names: a link's own id is always named, so the
  // others can match none, and a compound of a whole figure holds hundreds
  // of thousands of them.
  void collect(FigObject *obj) {
    if (!obj)
      return;
    if (obj->id != -1 && LinkTargetId::named(obj->id))
      ids_.insert(obj->id);
    if (QList<FigObject *> *m = membersOf(obj))
      for (FigObject *member : std::as_const(*m))
        collect(member);
  }
  long single_ = -1;
  bool compound_ = false;
  QSet<long> ids_;
};

// Calls fn(path, object) for every polyline and spline of the tree, in list
// order, compounds depth first. The object `skip` is left out with everything
// inside it, and so are compounds sharing its id (working clones of it): their
// links to it are links among the moving parts, not to them.
// The walk ends early once `done` says so (it never does by default).
template <typename Fn, typename Done = bool (*)()>
void walkPaths(
    QList<FigObject *> *list, FigObject *skip, Fn &&fn, Done &&done = [] { return false; }) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (done())
      return;
    if (!obj || obj == skip)
      continue;
    if (FigPath *path = pathOf(obj)) {
      fn(path, obj);
    } else if (QList<FigObject *> *m = membersOf(obj)) {
      if (skip && obj->id == skip->id && obj->id != -1)
        continue;
      walkPaths(m, skip, fn, done);
    }
  }
}

// Calls fn(point, object) for every point of the tree not yet in `moved`
// whose link links to target and whose object `admits` accepts, after
// recording it in `moved`.
template <typename Admits, typename Fn>
void forEachLinkedPointOf(FigObject *target, QList<FigObject *> *list, QList<FigPoint *> *moved,
                          Admits &&admits, Fn &&fn) {
  if (!target || !list)
    return;
  const TargetIds ids(target);
  if (ids.empty() || !ids.named())
    return;
  // Every live link naming the object counted, the walk ends when it has met
  // them all: the lines after the last one need not be read.
  const qsizetype links = ids.links();
  QSet<const FigLink *> met;
  walkPaths(
      list, target,
      [&](FigPath *path, FigObject *obj) {
        for (FigPoint *p = path->points; p; p = p->next) {
          if (!p->link || !ids.contains(p->link->targetObjId))
            continue;
          met.insert(p->link);
          if (!admits(obj))
            continue;
          if (moved) {
            if (moved->contains(p))
              continue;
            moved->append(p);
          }
          fn(p, obj);
        }
      },
      [&] { return met.size() >= links; });
}

template <typename Fn>
void forEachLinkedPoint(FigObject *target, QList<FigObject *> *list, QList<FigPoint *> *moved,
                        Fn &&fn) {
  forEachLinkedPointOf(
      target, list, moved, [](FigObject *) { return true; }, fn);
}

void noteChanged(QList<FigObject *> *changed, FigObject *obj) {
  if (changed && !changed->contains(obj))
    changed->append(obj);
}

void collectTree(QList<FigObject *> *list, QSet<FigObject *> &out) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    out.insert(obj);
    collectTree(membersOf(obj), out);
  }
}

// The first object of a tree carrying each id, as findObjectById finds it,
// gathered in one walk on the first question: every linked point of a moved
// object asks for its target, and a walk per point costs the drawing's size
// each.
class FirstById {
public:
  explicit FirstById(QList<FigObject *> *list) : list_(list) {}
  FigObject *find(long id) {
    if (id == -1)
      return nullptr;
    if (!built_) {
      add(list_);
      built_ = true;
    }
    return table_.value(id, nullptr);
  }

private:
  void add(QList<FigObject *> *list) {
    if (!list)
      return;
    for (FigObject *obj : std::as_const(*list)) {
      if (!obj)
        continue;
      if (!table_.contains(obj->id))
        table_.insert(obj->id, obj);
      add(membersOf(obj));
    }
  }
  QList<FigObject *> *list_; // borrows
  QHash<long, FigObject *> table_;
  bool built_ = false;
};

// Sets `anchored` on every link obj's points (members' at any depth) carry.
// `mayMove(id)` false tells at once that the target with that id stays,
// without looking it up; otherwise the target is looked up and asked.
// With `noted`, each link is appended to it with the flag set, in the
// order of the walk.
template <typename MayMove>
void fixLinks(FigObject *obj, FirstById &targets, MayMove &&mayMove,
              const std::function<bool(FigObject *)> &targetMoves,
              QList<QPair<FigLink *, bool>> *noted = nullptr) {
  if (!obj)
    return;
  if (FigPath *path = pathOf(obj)) {
    for (FigPoint *p = path->points; p; p = p->next) {
      if (!p->link)
        continue;
      if (!mayMove(p->link->targetObjId)) {
        p->link->anchored = true;
      } else {
        FigObject *target = targets.find(p->link->targetObjId);
        p->link->anchored = !target || !targetMoves(target);
      }
      if (noted)
        noted->append({p->link, p->link->anchored});
    }
  } else if (QList<FigObject *> *m = membersOf(obj)) {
    for (FigObject *member : std::as_const(*m))
      fixLinks(member, targets, mayMove, targetMoves, noted);
  }
}

// 1 - t^2 with t clamped to [-1, 1]: a point turned into the ellipse's axes
// can end a unit beyond its height by rounding.
double ellipseRoot(double t) {
  if (t > 1.0)
    t = 1.0;
  else if (t < -1.0)
    t = -1.0;
  return std::sqrt(1.0 - t * t);
}

} // namespace

bool isLinkableSourceObject(FigObject *object) {
  if (!object)
    return false;
  if (object->objectType == O_POLYLINE)
    return object->subType == T_POLYLINE;
  if (object->objectType == O_SPLINE)
    return object->subType == T_OPEN_APPROX || object->subType == T_OPEN_INTERP;
  return false;
}

bool isLinkableTargetObject(FigObject *object) {
  if (!object)
    return false;
  switch (object->objectType) {
  case O_ELLIPSE:
    return true;
  case O_POLYLINE:
    return object->subType != T_POLYLINE;
  case O_SPLINE:
    return object->subType != T_OPEN_APPROX && object->subType != T_OPEN_INTERP;
  default:
    return false;
  }
}

// ---- Collecting and detaching -----------------------------------------------

void getAllLinks(FigPath *path, QList<FigLink *> &out) {
  if (!path)
    return;
  for (FigPoint *p = path->points; p; p = p->next)
    if (p->link)
      out.append(p->link);
}

void getAllLinks(QList<FigObject *> *list, QList<FigLink *> &out) {
  walkPaths(list, nullptr, [&](FigPath *path, FigObject *) { getAllLinks(path, out); });
}

void getLinksInObject(FigPath *path, QList<FigLink *> &out) {
  getAllLinks(path, out);
}

void removeAllLinks(FigPath *path, bool keep) {
  if (!path)
    return;
  for (FigPoint *p = path->points; p; p = p->next) {
    if (!p->link)
      continue;
    if (!keep)
      delete p->link;
    p->link = nullptr;
  }
}

void removeAllLinks(QList<FigLink *> *links, bool keep) {
  if (!links)
    return;
  for (FigLink *link : std::as_const(*links)) {
    if (!link)
      continue;
    if (link->srcPoint && link->srcPoint->link == link)
      link->srcPoint->link = nullptr;
    if (!keep)
      delete link;
  }
}

void removeAllLinks(QList<FigObject *> *list, bool keep) {
  walkPaths(list, nullptr, [&](FigPath *path, FigObject *) { removeAllLinks(path, keep); });
}

void restoreLinks(QList<FigLink *> *links) {
  if (!links)
    return;
  for (FigLink *link : std::as_const(*links))
    if (link && link->srcPoint)
      link->srcPoint->link = link;
}

// ---- Who links to an object -------------------------------------------------

void findObjectsThatConnectTo(QList<FigObject *> *list, FigObject *obj,
                              QList<FigObject *> *result) {
  if (!result || !LinkTargetId::anyNamed())
    return;
  forEachLinkedPoint(obj, list, nullptr, [&](FigPoint *, FigObject *owner) {
    if (!result->contains(owner))
      result->append(owner);
  });
}

void collectWorkingObjects4MovePoint(QList<FigObject *> *list, FigObject *obj,
                                     QList<FigObject *> *result) {
  findObjectsThatConnectTo(list, obj, result);
}

void collectWorkingObjects4Translate(QList<FigObject *> *list, FigObject *obj,
                                     QList<FigObject *> *result) {
  findObjectsThatConnectTo(list, obj, result);
}

void collectWorkingObjects4Translate(QList<FigObject *> *list, QList<FigObject *> *moving,
                                     QList<FigObject *> *result) {
  if (!result || !moving || !list || !LinkTargetId::anyNamed())
    return;
  // The ids each moving object stands for: a plain object its own, a
  // compound those inside it.
  // Only ids some link names are filed: objects no link names have no
  // followers, and most moving objects are no line's target.
  QHash<long, QList<qsizetype>> owners; // target id -> indices into moving
  for (qsizetype i = 0; i < moving->size(); ++i) {
    FigObject *obj = moving->at(i);
    if (!obj)
      continue;
    if (!membersOf(obj)) {
      if (obj->id != -1 && LinkTargetId::named(obj->id))
        owners[obj->id].append(i);
      continue;
    }
    QSet<long> ids;
    std::function<void(FigObject *)> collect = [&](FigObject *o) {
      if (!o)
        return;
      if (o->id != -1 && LinkTargetId::named(o->id))
        ids.insert(o->id);
      if (QList<FigObject *> *m = membersOf(o))
        for (FigObject *member : std::as_const(*m))
          collect(member);
    };
    collect(obj);
    for (long id : std::as_const(ids))
      owners[id].append(i);
  }
  if (owners.isEmpty())
    return;
  const QList<long> ids = owners.keys();
  // The lines that can link to them, from the index kept for the drawing
  // when it can say; else the walk below finds them. A few objects (a nudge
  // of one) are looked for by the walk rather than by building the index.
  QList<FigObject *> indexed;
  const bool few = moving->size() <= drawingindex::FEW_FOR_BUILDING;
  const bool fromIndex =
      !owners.isEmpty() && (few ? drawingindex::keptLinkSources(list, ids, &indexed)
                                : drawingindex::linkSources(list, ids, &indexed));
  if (moving->size() == 1 && !fromIndex) {
    QList<FigObject *> found;
    findObjectsThatConnectTo(list, moving->first(), &found);
    QSet<FigObject *> movingTree;
    collectTree(moving, movingTree);
    for (FigObject *obj : std::as_const(found))
      if (!movingTree.contains(obj) && !result->contains(obj))
        result->append(obj);
    return;
  }
  // One walk over the drawing for all of `moving`, where a walk per moving
  // object (findObjectsThatConnectTo) costs the drawing's size times their
  // number at every preview frame of a drag. It finds what those walks found
  // together, in their order: a line comes with the first moving object it
  // links to, in tree order within it.
  if (owners.isEmpty())
    return;
  QSet<FigObject *> movingTree;
  collectTree(moving, movingTree);

  struct Hit {
    qsizetype first; // the first moving object the line links to
    qsizetype order; // its place in the walk
    FigObject *obj;
  };
  std::vector<Hit> hits;
  std::vector<FigObject *> holders; // the compounds around the object walked
  // A path is searched for a moving object unless it is that object or lies
  // inside it or inside a compound sharing its id (a working clone of it).
  auto searchedFor = [&](FigObject *target, FigObject *obj) {
    if (obj == target)
      return false;
    for (FigObject *h : holders)
      if (h == target || (h->id == target->id && h->id != -1))
        return false;
    return true;
  };
  auto visitPath = [&](FigPath *path, FigObject *obj) {
    qsizetype first = -1;
    for (FigPoint *p = path->points; p; p = p->next) {
      if (!p->link)
        continue;
      auto it = owners.constFind(p->link->targetObjId);
      if (it == owners.constEnd())
        continue;
      for (qsizetype i : it.value())
        if ((first < 0 || i < first) && searchedFor(moving->at(i), obj))
          first = i;
    }
    if (first >= 0 && !movingTree.contains(obj))
      hits.push_back({first, qsizetype(hits.size()), obj});
  };
  std::function<void(QList<FigObject *> *)> walk = [&](QList<FigObject *> *objects) {
    for (FigObject *obj : std::as_const(*objects)) {
      if (!obj)
        continue;
      if (FigPath *path = pathOf(obj)) {
        visitPath(path, obj);
      } else if (QList<FigObject *> *m = membersOf(obj)) {
        holders.push_back(obj);
        walk(m);
        holders.pop_back();
      }
    }
  };
  bool walked = false;
  if (fromIndex) {
    // The same visits, in the same order, for the lines the index names,
    // each with the compounds around it.
    walked = true;
    for (FigObject *obj : std::as_const(indexed)) {
      holders.clear();
      drawingindex::Place place;
      bool placed = drawingindex::placeOf(list, obj, &place);
      for (FigCompound *h = place.holder; placed && h; h = place.holder) {
        holders.insert(holders.begin(), h);
        placed = drawingindex::placeOf(list, h, &place);
      }
      if (!placed) {
        walked = false;
        break;
      }
      visitPath(pathOf(obj), obj);
    }
    holders.clear();
  }
  if (!walked) {
    hits.clear();
    walk(list);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit &a, const Hit &b) { return a.first < b.first; });
  QSet<FigObject *> seen(result->cbegin(), result->cend());
  for (const Hit &hit : hits)
    if (!seen.contains(hit.obj)) {
      seen.insert(hit.obj);
      result->append(hit.obj);
    }
}

bool findLinksThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigLink *> *out) {
  if (!out)
    return false;
  QSet<FigLink *> seen(out->cbegin(), out->cend());
  forEachLinkedPoint(obj, list, nullptr, [&](FigPoint *p, FigObject *) {
    if (!seen.contains(p->link)) {
      seen.insert(p->link);
      out->append(p->link);
    }
  });
  return !out->isEmpty();
}

void findPointsThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigPoint *> *out) {
  if (!out)
    return;
  QSet<FigPoint *> seen(out->cbegin(), out->cend());
  forEachLinkedPoint(obj, list, nullptr, [&](FigPoint *p, FigObject *owner) {
    p->owner = owner;
    if (!seen.contains(p)) {
      seen.insert(p);
      out->append(p);
    }
  });
}

LinkedPoints::LinkedPoints(QList<FigObject *> *list) {
  QList<FigObject *> holders;
  walk(list, holders);
}

void LinkedPoints::walk(QList<FigObject *> *list, QList<FigObject *> &holders) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (FigPath *path = pathOf(obj)) {
      for (FigPoint *p = path->points; p; p = p->next) {
        if (!p->link || p->link->targetObjId == -1)
          continue;
        byId_[p->link->targetObjId].append(int(entries_.size()));
        entries_.push_back({int(entries_.size()), p, obj, holders});
      }
    } else if (QList<FigObject *> *m = membersOf(obj)) {
      holders.append(obj);
      walk(m, holders);
      holders.removeLast();
    }
  }
}

QList<const LinkedPoints::Entry *> LinkedPoints::entriesFor(FigObject *target) const {
  QList<const Entry *> out;
  if (!target)
    return out;
  const TargetIds ids(target);
  if (ids.empty())
    return out;
  QList<int> found;
  auto gather = [&](long id) {
    auto it = byId_.constFind(id);
    if (it != byId_.constEnd())
      found.append(it.value());
  };
  if (membersOf(target))
    walkTree(membersOf(target), [&](FigObject *obj) {
      if (obj->id != -1 && obj->id != target->id)
        gather(obj->id);
    });
  gather(target->id);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (int k : std::as_const(found)) {
    const Entry &e = entries_[size_t(k)];
    // What the walk leaves out: the target itself, what lies inside it, and
    // compounds sharing its id.
    if (e.owner == target)
      continue;
    bool inside = false;
    for (FigObject *h : e.holders)
      if (h == target || (target->id != -1 && h->id == target->id))
        inside = true;
    if (!inside && ids.contains(e.point->link->targetObjId))
      out.append(&e);
  }
  return out;
}

// ---- Segment bookkeeping of polyline targets --------------------------------

void updateLinks4removedPoint(CFigContext *ctx, FigObject *obj, FigPath *path, bool openPolyline,
                              FigPoint *point) {
  if (!ctx || !obj || !path || !point || path->getIndex(point) < 0)
    return;
  QList<FigPoint *> linked;
  findPointsThatConnectTo(ctx->getWorkingRoot(), obj, &linked);
  FigPoint *last = path->points;
  while (last && last->next)
    last = last->next;
  for (FigPoint *p : std::as_const(linked)) {
    FigLink *link = p->link;
    if (link->targetLeftPoint == point) {
      if (point == path->points) {
        if (openPolyline) {
          delete link;
          p->link = nullptr;
        } else {
          // The segment closing the shape now runs from the last distinct
          // vertex to the point that becomes first.
          link->targetLeftPoint = path->findPredecessor(last);
          link->targetRightPoint = point->next;
          link->targetRightPointIdx = 0;
        }
      } else {
        link->targetLeftPoint = path->findPredecessor(point);
      }
    } else if (link->targetRightPoint == point) {
      if (point->next) {
        if (!openPolyline && point->next == last)
          link->targetRightPoint = path->points;
        else
          link->targetRightPoint = point->next;
      } else if (openPolyline) {
        delete link;
        p->link = nullptr;
      }
    }
  }
}

void updateLinkLRPointIndex(QList<FigPoint *> *points, FigPath *path) {
  if (!points || !path)
    return;
  for (FigPoint *p : std::as_const(*points)) {
    if (!p || !p->link)
      continue;
    p->link->targetLeftPointIdx = path->getIndex(p->link->targetLeftPoint);
    p->link->targetRightPointIdx = path->getIndex(p->link->targetRightPoint);
  }
}

// ---- Before a move ----------------------------------------------------------

void fix_links_before_translate(FigObject *obj, QList<FigObject *> *list) {
  FirstById targets(list);
  fixLinks(
      obj, targets, [](long) { return true; },
      [](FigObject *target) { return bool(target->tagged); });
}

void fix_links_before_translate(FigObject *obj, QList<FigObject *> *list,
                                QList<FigObject *> *moving) {
  QList<FigObject *> one{obj};
  fix_links_before_translate(&one, list, moving);
}

void fix_links_before_translate(QList<FigObject *> *objs, QList<FigObject *> *list,
                                QList<FigObject *> *moving, QList<QPair<FigLink *, bool>> *noted) {
  if (!objs)
    return;
  // A target that moves is in the moving tree, so it carries one of its
  // ids; a link naming none of them is anchored without a look-up. Both
  // sets are made at the first link met: most moves carry none.
  QSet<FigObject *> movingTree;
  QSet<long> movingIds;
  bool built = false;
  auto build = [&] {
    if (built)
      return;
    built = true;
    collectTree(moving, movingTree);
    for (FigObject *m : std::as_const(movingTree))
      movingIds.insert(m->id);
  };
  FirstById targets(list);
  for (FigObject *obj : std::as_const(*objs))
    fixLinks(
        obj, targets,
        [&](long id) {
          build();
          return movingIds.contains(id);
        },
        [&](FigObject *target) {
          build();
          return movingTree.contains(target);
        },
        noted);
}

// ---- Followers --------------------------------------------------------------

void adjust_links_translate(FigObject *target, QList<FigObject *> *list, int dx, int dy,
                            QList<FigObject *> *changed, QList<FigObject *> *affected,
                            QList<FigPoint *> *moved) {
  // Built on the first linked point only: most calls find none.
  QSet<FigObject *> admitted;
  bool admittedBuilt = false;
  auto isAffected = [&](FigObject *obj) {
    if (!affected)
      return true;
    if (!admittedBuilt) {
      collectTree(affected, admitted);
      admittedBuilt = true;
    }
    return admitted.contains(obj);
  };
  forEachLinkedPointOf(target, list, moved, isAffected, [&](FigPoint *p, FigObject *owner) {
    p->x += dx;
    p->y += dy;
    noteChanged(changed, owner);
  });
}

void adjust_links_scale(FigObject *target, float sx, float sy, int cx, int cy,
                        QList<FigObject *> *list, QList<FigObject *> *changed,
                        QList<FigPoint *> *moved) {
  forEachLinkedPoint(target, list, moved, [&](FigPoint *p, FigObject *owner) {
    scale_point(p, sx, sy, cx, cy);
    noteChanged(changed, owner);
  });
}

void adjust_links_rotate_ellipse(FigEllipse *target, int cx, int cy, int angle,
                                 QList<FigObject *> *list, QList<FigObject *> *changed,
                                 QList<FigPoint *> *moved) {
  forEachLinkedPoint(target, list, moved, [&](FigPoint *p, FigObject *owner) {
    rotate_pos(p, cx, cy, angle);
    noteChanged(changed, owner);
  });
}

void adjust_links_flip_ellipse(FigEllipse *target, int x0, int y0, int axis,
                               QList<FigObject *> *list, QList<FigObject *> *changed,
                               QList<FigPoint *> *moved) {
  if (axis != FLIP_UP_DOWN && axis != FLIP_LEFT_RIGHT)
    return;
  forEachLinkedPoint(target, list, moved, [&](FigPoint *p, FigObject *owner) {
    if (axis == FLIP_UP_DOWN)
      p->y = round2(2.0 * y0 - p->y);
    else
      p->x = round2(2.0 * x0 - p->x);
    noteChanged(changed, owner);
  });
}

void follow_vertex_links(QList<FigObject *> *list, FigLine *line, int index, int dx, int dy) {
  if (!list || (dx == 0 && dy == 0))
    return;
  QList<FigPoint *> moved;
  adjust_links_move_point(line, index, list, dx, dy, nullptr, &moved);
}

void adjust_links_move_point(FigLine *target, int k, QList<FigObject *> *list, int dx, int dy,
                             QList<FigObject *> *changed, QList<FigPoint *> *moved) {
  if (!target)
    return;
  const FigPoint *m = target->getPoint(k);
  if (!m)
    return;
  const int mx = m->x, my = m->y;
  const int ox = round2(double(mx) - dx), oy = round2(double(my) - dy);
  forEachLinkedPoint(target, list, moved, [&](FigPoint *p, FigObject *owner) {
    const FigLink *link = p->link;
    const FigPoint *left = target->getPoint(link->targetLeftPointIdx);
    const FigPoint *right = target->getPoint(link->targetRightPointIdx);
    const FigPoint *fixed = nullptr;
    if (link->targetLeftPointIdx == k)
      fixed = right;
    else if (link->targetRightPointIdx == k)
      fixed = left;
    if (!fixed)
      return;
    int fx = fixed->x, fy = fixed->y;
    const double oldLength = std::hypot(double(ox) - fx, double(oy) - fy);
    // Two coincident vertices carry no direction: the point stays.
    if (oldLength == 0.0)
      return;
    const double f = std::hypot(double(mx) - fx, double(my) - fy) / oldLength;
    int px = p->x, py = p->y;
    lengthen_line(&fx, &fy, &px, &py, f, false, true);
    const double theta = getAngle(fx, fy, ox, oy, fx, fy, mx, my);
    rotatePoint(fx, fy, px, py, &p->x, &p->y, theta);
    noteChanged(changed, owner);
  });
}

void adjust_links_resize_ellipse(FigEllipse *target, FigEllipse *before, QList<FigObject *> *list,
                                 QList<FigObject *> *changed, QList<FigPoint *> *moved) {
  if (!target || !before)
    return;
  const int a = round2(double(before->angle) * 180.0 / M_PI);
  const int ocx = before->center.x, ocy = before->center.y;
  const double ory = before->radii.y;
  const double ncx = target->center.x, ncy = target->center.y;
  const double nrx = target->radii.x, nry = target->radii.y;
  const bool mirrorable =
      (target->subType == T_ELLIPSE_BY_RAD || target->subType == T_ELLIPSE_BY_DIA) &&
      before->angle == 0.0f;
  forEachLinkedPoint(target, list, moved, [&](FigPoint *p, FigObject *owner) {
    // Without the old height or the new width the point has no place on the
    // new outline: it stays.
    if (ory == 0.0 || nrx == 0.0)
      return;
    FigPoint q(p->x, p->y);
    rotate_pos(&q, ocx, ocy, a); // into the old ellipse's own axes
    bool right = q.x > ocx, below = q.y > ocy;
    if (mirrorable) {
      if (isFlippedX(before, target))
        right = !right;
      if (isFlippedY(before, target))
        below = !below;
    }
    const double dxr = nrx * ellipseRoot((double(q.y) - ocy) / ory);
    const double x = right ? ncx + dxr : ncx - dxr;
    const double dyr = nry * ellipseRoot((x - ncx) / nrx);
    const double y = below ? ncy + dyr : ncy - dyr;
    q.x = round2(x);
    q.y = round2(y);
    rotate_pos(&q, ocx, ocy, -a);
    p->x = q.x;
    p->y = q.y;
    noteChanged(changed, owner);
  });
}
