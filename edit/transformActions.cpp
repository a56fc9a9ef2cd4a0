#include "edit/transformActions.h"

#include "fig/u_scale_obj.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_flip.h"
#include "model/u_links.h"
#include "model/u_rotate.h"
#include "model/u_translate.h"

#include <QSet>

#include <optional>

namespace {

inline QList<FigObject *> *topOf(CFigContext *ctx) {
  return ctx ? &ctx->drawing.objects : nullptr;
}

inline bool knownKind(const FigObject *obj) {
  return obj && obj->objectType >= O_ELLIPSE && obj->objectType <= O_COMPOUND;
}

void addTree(FigObject *obj, QSet<FigObject *> &out) {
  if (!obj)
    return;
  out.insert(obj);
  if (FigCompound *c = asCompound(obj))
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        addTree(m, out);
}

// The objects of affected that do not move themselves. A line that moves
// along with its target already carries its linked points; following the
// target as well would move them twice.
QList<FigObject *> followersOf(const QList<FigObject *> &affected,
                               const QList<FigObject *> &moving) {
  QList<FigObject *> out;
  if (affected.isEmpty())
    return out;
  QSet<FigObject *> inside;
  for (FigObject *m : moving)
    addTree(m, inside);
  for (FigObject *a : affected)
    if (a && !inside.contains(a))
      out.append(a);
  return out;
}

// The links carried by the points of obj (of its members at any depth).
QList<FigLink *> ownLinks(FigObject *obj) {
  QList<FigLink *> links;
  if (FigPath *path = pathOf(obj)) {
    getAllLinks(path, links);
  } else if (FigCompound *c = asCompound(obj)) {
    getAllLinks(c->members, links);
  }
  return links;
}

// The ids of obj and of the objects inside it that some link names: no
// point can be linked to the others.
void collectIds(FigObject *obj, QSet<long> &ids) {
  if (!obj)
    return;
  if (obj->id != -1 && LinkTargetId::named(obj->id))
    ids.insert(obj->id);
  if (FigCompound *c = asCompound(obj))
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        collectIds(m, ids);
}

void saveCorners(StepGeometry &g, FigCompound *c) {
  g.savePoint(&c->upperLeft);
  g.savePoint(&c->lowerRight);
}

// The corners of the compounds a move's first execute measured are kept;
// a redo puts them back as measured instead of measuring again.
void keepMeasuredCorners(GeomSnapshot &after, bool &ranOnce, const QList<FigCompound *> &measured) {
  if (ranOnce) {
    after.restore();
    return;
  }
  // Each compound once: the moving ones and the holders of the lines
  // that follow them, which do not move themselves.
  for (FigCompound *c : measured) {
    after.saveNewPoint(&c->upperLeft);
    after.saveNewPoint(&c->lowerRight);
  }
  ranOnce = true;
}

// What following a turned or mirrored object may move: the lines and
// splines with points linked to it, and of those the ones inside compounds,
// whose compounds must be measured again once the points moved.
struct Followers {
  QList<FigObject *> owners; // borrows
  QList<FigObject *> held;   // borrows
};

// Saves the points of the lines and splines of list (inside compounds too,
// self left out) that are linked to one of ids, and the corners of the
// compound holding each such line. One walk.
void saveLinkedPoints(StepGeometry &g, QList<FigObject *> *list, const QSet<long> &ids,
                      const FigObject *self, FigCompound *holder, Followers &out) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj || obj == self)
      continue;
    if (FigPath *path = pathOf(obj)) {
      bool linked = false;
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link && ids.contains(p->link->targetObjId)) {
          g.savePoint(p);
          linked = true;
        }
      if (!linked)
        continue;
      out.owners.append(obj);
      if (holder) {
        saveCorners(g, holder);
        out.held.append(obj);
      }
    } else if (FigCompound *c = asCompound(obj)) {
      saveLinkedPoints(g, c->members, ids, self, c, out);
    }
  }
}

// Only ellipses and polylines (members of a compound too) carry linked
// points along.
Followers saveFollowingPoints(StepGeometry &g, CFigContext *ctx, FigObject *obj) {
  Followers out;
  if ((obj->objectType != O_ELLIPSE && obj->objectType != O_POLYLINE &&
       obj->objectType != O_COMPOUND) ||
      !LinkTargetId::anyNamed())
    return out;
  QSet<long> ids;
  collectIds(obj, ids);
  if (!ids.isEmpty())
    saveLinkedPoints(g, topOf(ctx), ids, obj, nullptr, out);
  return out;
}

// Saves the arcs of obj (at any depth): a move adds whole units to their
// real-valued centres, which single precision does not always take back.
// The moving objects are distinct trees: each arc is met once.
void saveArcs(GeomSnapshot &g, FigObject *obj) {
  if (!obj)
    return;
  if (obj->objectType == O_ARC) {
    g.saveNewObject(obj);
  } else if (FigCompound *c = asCompound(obj)) {
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        saveArcs(g, m);
  }
}

// Moves the points linked to target by (dx, dy) and returns the objects
// holding them, once each, in the order they were met.
QList<FigObject *> carryLinkedPoints(const LinkedPoints &linked, FigObject *target, int dx,
                                     int dy) {
  QList<FigObject *> moved;
  QSet<FigObject *> seen;
  linked.forEachLinkedTo(target, [&](FigPoint *p, FigObject *owner) {
    p->x += dx;
    p->y += dy;
    if (!seen.contains(owner)) {
      seen.insert(owner);
      moved.append(owner);
    }
  });
  return moved;
}

// What mirroring obj twice, or a quarter turn and the opposite one, do not
// give back: arcs whole (real-valued centres), the corners of compounds
// (measured), ellipses whole after a mirroring, and after a turn the angles
// of ellipses and texts (real-valued), at any depth, each handed to `take`
// (angle(obj), object(obj), point(p)) in one walk of one tree: each record
// is met once.
template <typename Take> void walkNotGivenBack(FigObject *obj, bool turned, Take &take) {
  if (!obj)
    return;
  switch (obj->objectType) {
  case O_TEXT:
    // A quarter turn gives its anchor back; only the angle is real-valued.
    if (turned)
      take.angle(obj);
    break;
  case O_ELLIPSE:
    // Its centre, start and end too; a mirroring changes its direction.
    if (turned)
      take.angle(obj);
    else
      take.object(obj);
    break;
  case O_ARC:
    take.object(obj);
    break;
  case O_COMPOUND: {
    auto *c = static_cast<FigCompound *>(obj);
    take.point(&c->upperLeft);
    take.point(&c->lowerRight);
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        walkNotGivenBack(m, turned, take);
    break;
  }
  default:
    break;
  }
}

// Saves what walkNotGivenBack finds as the first saves of the step, its
// room made once.
void saveNotGivenBackAtOnce(StepGeometry &g, FigObject *obj, bool turned) {
  struct Count {
    size_t records = 0, angles = 0, words = 0;
    void angle(FigObject *) { ++angles; }
    void object(FigObject *o) {
      ++records;
      words += GeomSnapshot::wordsOf(o);
    }
    void point(FigPoint *) { ++records; }
  } n;
  walkNotGivenBack(obj, turned, n);
  g.reserve(n.records, n.angles, n.words);
  struct Save {
    StepGeometry &g;
    void angle(FigObject *o) { g.saveNewAngle(o); }
    void object(FigObject *o) { g.saveNewObject(o); }
    void point(FigPoint *p) { g.saveNewPoint(p); }
  } save{g};
  walkNotGivenBack(obj, turned, save);
}

// Notes each link carried by the points of obj (of its members at any
// depth) with its anchoring flag as it is now.
void noteAnchoring(FigObject *obj, QList<QPair<FigLink *, bool>> &out) {
  if (FigPath *path = pathOf(obj)) {
    for (FigPoint *p = path->points; p; p = p->next)
      if (p->link)
        out.append({p->link, p->link->anchored});
  } else if (QList<FigObject *> *members = membersOf(obj)) {
    for (FigObject *m : std::as_const(*members))
      if (m)
        noteAnchoring(m, out);
  }
}

// Detaches the links of obj's own points, keeping the records in saved.
void detachOwnLinks(FigObject *obj, QList<FigLink *> &saved) {
  saved = ownLinks(obj);
  removeAllLinks(&saved, true);
}

} // namespace

// ---- TranslateAction

TranslateAction::TranslateAction(QList<FigObject *> *list, FigObject *obj, int ddx, int ddy,
                                 QList<FigObject *> *linked) {
  parentList = list;
  object = obj;
  dx = ddx;
  dy = ddy;
  if (linked && !linked->isEmpty()) {
    refreshObjects.append(*linked);
    affected.append(*linked);
  }
}

QList<FigObject *> TranslateAction::moving() const {
  if (!objects.isEmpty())
    return objects;
  QList<FigObject *> one;
  if (object)
    one.append(object);
  return one;
}

void TranslateAction::applyAnchoring() const {
  for (const auto &flag : anchoring_)
    flag.first->anchored = flag.second;
}

bool TranslateAction::execute(CFigContext *ctx) {
  if (executed_)
    return true;
  const QList<FigObject *> objs = moving();
  const bool first = !ranOnce_;
  QList<FigCompound *> measured; // compounds whose corners this move measures
  if (first) {
    followers_ = followersOf(affected, objs);
    for (FigObject *obj : objs) {
      saveArcs(before_, obj);
      if (FigCompound *c = asCompound(obj)) {
        before_.saveNewPoint(&c->upperLeft);
        before_.saveNewPoint(&c->lowerRight);
        measured.append(c);
      }
    }
  } else {
    applyAnchoring();
  }
  // The followers' linked points, filed once for all moving objects, and
  // the lines they belong to.
  std::optional<LinkedPoints> linked;
  QList<FigObject *> carried;
  QSet<FigObject *> carriedSeen;
  if (first && !objects.isEmpty()) {
    // All at once: the drawing is searched for the targets once, not once
    // per moving object.
    // The flags are noted as they are set, in the order the objects are
    // walked below.
    QList<FigObject *> all = objs;
    fix_links_before_translate(&all, parentList, &objects, &anchoring_);
  }
  for (FigObject *obj : objs) {
    if (!obj)
      continue;
    if (first && objects.isEmpty()) {
      fix_links_before_translate(obj, parentList);
      noteAnchoring(obj, anchoring_);
    }
    translate_object(obj, dx, dy);
    FigCompound *c = asCompound(obj);
    if (first && c)
      recomputeCompoundBounds(ctx, c);
    // No object listed to follow: no point of another object moves, and the
    // drawing need not be searched for one.
    if (followers_.isEmpty())
      continue;
    // Only the followers' points can move: they are looked up, not the
    // whole drawing searched.
    if (!linked)
      linked.emplace(&followers_);
    const QList<FigObject *> moved = carryLinkedPoints(*linked, obj, dx, dy);
    if (!first)
      continue;
    for (FigObject *m : moved)
      if (!carriedSeen.contains(m)) {
        carriedSeen.insert(m);
        carried.append(m);
      }
  }
  // The compounds around the lines carried along are measured once, when
  // every point has moved: measured after each moving object, they cost a
  // walk over the drawing each.
  if (first && !carried.isEmpty()) {
    QList<FigCompound *> holders;
    collectParentCompounds(ctx, &carried, &holders);
    for (FigCompound *h : std::as_const(holders)) {
      before_.savePoint(&h->upperLeft);
      before_.savePoint(&h->lowerRight);
      measured.append(h);
    }
    recalculateCompoundBoundsOfParents(ctx, &carried);
    QSet<FigObject *> listed;
    walkTree(&refreshObjects, [&listed](FigObject *o) { listed.insert(o); });
    for (FigCompound *h : std::as_const(holders))
      if (!listed.contains(h)) {
        refreshObjects.append(h);
        listed.insert(h);
      }
  }
  keepMeasuredCorners(after_, ranOnce_, measured);
  executed_ = true;
  return true;
}

bool TranslateAction::listMovedObjects(QList<FigObject *> *out) const {
  appendSharing(out, moving());
  appendSharing(out, affected);
  appendSharing(out, refreshObjects);
  return true;
}

// Moving carries linked points along and sets which links stay anchored;
// no link is made or dropped.
bool TranslateAction::keepsLinks() const {
  return true;
}

bool TranslateAction::undo(CFigContext *) {
  if (!executed_)
    return true;
  applyAnchoring();
  const QList<FigObject *> objs = moving();
  std::optional<LinkedPoints> linked;
  // Whole-unit moves give the same result in any order: the objects are
  // walked as they lie in memory, which on a whole big figure takes a
  // fraction of the time a walk from the last one does.
  for (FigObject *obj : objs) {
    if (!obj)
      continue;
    translate_object(obj, -dx, -dy);
    if (followers_.isEmpty())
      continue;
    if (!linked)
      linked.emplace(&followers_);
    carryLinkedPoints(*linked, obj, -dx, -dy);
  }
  before_.restore();
  executed_ = false;
  return true;
}

// ---- SpreadMoveAction

void SpreadMoveAction::add(FigObject *obj, int dx, int dy) {
  if (objects.isEmpty())
    object = obj;
  objects.append(obj);
  offsets_.append(QPoint(dx, dy));
}

void SpreadMoveAction::take(QList<FigObject *> objs, QList<QPoint> offsets) {
  objects = std::move(objs);
  offsets_ = std::move(offsets);
  object = objects.isEmpty() ? nullptr : objects.first();
}

void SpreadMoveAction::reserve(qsizetype count) {
  objects.reserve(count);
  offsets_.reserve(count);
}

bool SpreadMoveAction::execute(CFigContext *ctx) {
  if (executed_)
    return true;
  const bool first = !ranOnce_;
  QList<FigCompound *> measured;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    FigObject *obj = objects.at(i);
    if (first) {
      saveArcs(before_, obj);
      if (FigCompound *c = asCompound(obj)) {
        before_.saveNewPoint(&c->upperLeft);
        before_.saveNewPoint(&c->lowerRight);
        measured.append(c);
      }
    }
    translate_object(obj, offsets_.at(i).x(), offsets_.at(i).y());
    FigCompound *c = asCompound(obj);
    if (first && c)
      recomputeCompoundBounds(ctx, c);
  }
  keepMeasuredCorners(after_, ranOnce_, measured);
  executed_ = true;
  return true;
}

bool SpreadMoveAction::undo(CFigContext *) {
  if (!executed_)
    return true;
  // In memory order, as TranslateAction::undo.
  for (qsizetype i = 0; i < objects.size(); ++i)
    translate_object(objects.at(i), -offsets_.at(i).x(), -offsets_.at(i).y());
  before_.restore();
  executed_ = false;
  return true;
}

bool SpreadMoveAction::listMovedObjects(QList<FigObject *> *out) const {
  appendSharing(out, objects);
  return true;
}

// Its objects carry no link and none follows them.
bool SpreadMoveAction::keepsLinks() const {
  return true;
}

// ---- ScaleAction

bool ScaleAction::execute(CFigContext *ctx) {
  if (!valid_scale_factors(sx, sy))
    return false;
  if (executed_)
    return true;
  if (geometry_.isCaptured()) {
    geometry_.restoreAfter();
    executed_ = true;
    return true;
  }
  QList<FigObject *> followers = followersOf(affected, objects);
  if (!preview) {
    for (FigObject *obj : std::as_const(objects))
      geometry_.saveObject(obj);
    for (FigObject *obj : std::as_const(followers))
      geometry_.saveObject(obj);
    QList<FigCompound *> holders;
    collectParentCompounds(ctx, &followers, &holders);
    for (FigCompound *h : std::as_const(holders))
      saveCorners(geometry_, h);
  }
  for (FigObject *obj : std::as_const(objects)) {
    if (!obj)
      continue;
    fix_links_before_translate(obj, parentList, &objects);
    scale_object(ctx, obj, sx, sy, cx, cy);
    if (followers.isEmpty())
      continue;
    QList<FigObject *> moved;
    QList<FigPoint *> done;
    adjust_links_scale(obj, sx, sy, cx, cy, &followers, &moved, &done);
    recalculateCompoundBoundsOfParents(ctx, &moved);
  }
  if (!preview)
    geometry_.captureAfter();
  executed_ = true;
  return true;
}

bool ScaleAction::undo(CFigContext *) {
  if (!executed_)
    return true;
  geometry_.restoreBefore();
  executed_ = false;
  return true;
}

// ---- RotateAction and FlipAction

bool OwnLinksDetachingAction::execute(CFigContext *ctx) {
  if (executed_)
    return true;
  if (!accepts())
    return false;
  const bool first = !ranOnce_;
  Followers followers;
  if (first) {
    repeats_ = byRepetition();
    if (repeats_)
      saveRest(geometry_);
    else
      geometry_.saveObject(object);
    if (!freshCopy)
      followers = saveFollowingPoints(geometry_, ctx, object);
  }
  detachOwnLinks(object, savedLinks);
  if (first) {
    // Only the lines found linked are searched for the points that follow.
    QList<FigObject *> *linked = followers.owners.isEmpty() ? nullptr : &followers.owners;
    if (!apply(ctx, linked)) {
      // What was made of the whole units is taken back as undo does; the
      // parts left unchanged were saved whole.
      if (repeats_)
        undoWholeUnits();
      geometry_.restoreBefore();
      geometry_.clear();
      restoreLinks(&savedLinks);
      savedLinks.clear();
      return false;
    }
    // Lines inside compounds whose linked points followed: their compounds
    // are measured again.
    recalculateCompoundBoundsOfParents(ctx, &followers.held);
    // The state the change left is saved by the first undo, which finds the
    // drawing just so: a step the user never takes back does not pay for
    // saving a whole big figure a second time.
    ranOnce_ = true;
  } else {
    if (repeats_)
      redoWholeUnits();
    geometry_.restoreAfter();
  }
  executed_ = true;
  return true;
}

bool OwnLinksDetachingAction::undo(CFigContext *) {
  if (!executed_)
    return true;
  if (!geometry_.isCaptured())
    geometry_.captureAfter();
  if (repeats_)
    undoWholeUnits();
  geometry_.restoreBefore();
  restoreLinks(&savedLinks);
  executed_ = false;
  return true;
}

void OwnLinksDetachingAction::disposeAsUndo() {
  if (executed_)
    qDeleteAll(savedLinks);
  savedLinks.clear();
}

bool OwnLinksDetachingAction::listMovedObjects(QList<FigObject *> *out) const {
  if (!freshCopy)
    return false;
  out->append(object);
  return true;
}

bool RotateAction::accepts() const {
  if (!knownKind(object))
    return false;
  if (FigCompound *c = asCompound(object))
    return valid_rot_angle(c->members, angle);
  return true;
}

bool RotateAction::apply(CFigContext *ctx, QList<FigObject *> *linked) {
  // Something left unturned means nothing is turned.
  return rotate_object(ctx, linked, object, cx, cy, angle);
}

bool RotateAction::byRepetition() const {
  return (angle == 90 || angle == -90) && quarterTurnUndoesItself(object, cx, cy);
}

void RotateAction::saveRest(StepGeometry &g) {
  saveNotGivenBackAtOnce(g, object, true);
}

void RotateAction::redoWholeUnits() {
  quarterTurnWholeUnits(object, cx, cy, angle > 0 ? 1 : -1);
}

void RotateAction::undoWholeUnits() {
  quarterTurnWholeUnits(object, cx, cy, angle > 0 ? -1 : 1);
}

bool FlipAction::accepts() const {
  return knownKind(object) && (axis == FLIP_UP_DOWN || axis == FLIP_LEFT_RIGHT);
}

bool FlipAction::apply(CFigContext *ctx, QList<FigObject *> *linked) {
  flip_object(ctx, linked, object, x, y, axis);
  return true;
}

bool FlipAction::byRepetition() const {
  return mirroringUndoesItself(object, x, y, axis);
}

void FlipAction::saveRest(StepGeometry &g) {
  saveNotGivenBackAtOnce(g, object, false);
}

void FlipAction::redoWholeUnits() {
  mirrorWholeUnits(object, x, y, axis);
}
