/*
 * Carries out, undoes and redoes edits of single points and shape factors as steps that can be
 * replayed exactly. For point edits, the first execute detaches the links aimed at the object,
 * saves the geometry, makes the change and captures the outcome; undo and redo then swap between
 * the two saved states. Steps that insert or remove a point also change the chain themselves,
 * because the saved geometry is put back onto a chain that already has the right points. Two flags
 * steer this: one tells a first execute from a redo, the other says whether the change is in the
 * drawing now, which also decides who owns a point out of its chain. Setting a shape factor stands
 * apart and keeps just two numbers.
 */
#include "edit/pointActions.h"

#include "edit/smartLinks.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/u_points.h"
#include "model/u_relocate.h"

namespace {

// Null for a null object as well as for another type, so callers need a single test before using
// the result.
FigLine *asLine(FigObject *obj) {
  return obj && obj->objectType == O_POLYLINE ? static_cast<FigLine *>(obj) : nullptr;
}

FigSpline *asSpline(FigObject *obj) {
  return obj && obj->objectType == O_SPLINE ? static_cast<FigSpline *>(obj) : nullptr;
}

// Links aimed at a spline whose chain has just changed: a segment that used
// a point no longer in the chain is dropped (the link keeps its target, as
// links on splines without a segment do), and the indices of the others
// follow the chain, so that nothing refers to a point that may be freed and
// the file names the right segment.
void reindexSplineTargets(QList<FigPoint *> linked, FigSpline *s, FigPoint *gone) {
  // With gone null, as after an insertion, no segment is dropped and only the indices below are
  // renewed.
  for (FigPoint *p : std::as_const(linked)) {
    FigLink *link = p->link;
    if (!link || !gone)
      continue;
    if (link->targetLeftPoint == gone || link->targetRightPoint == gone) {
      // Both ends go together: a segment with one end left would name no place on the spline.
      link->targetLeftPoint = link->targetRightPoint = nullptr;
      link->targetLeftPointIdx = link->targetRightPointIdx = -1;
    }
  }
  // Links without a segment stay out of the index update, since they have no points to look up.
  QList<FigPoint *> seated;
  for (FigPoint *p : std::as_const(linked))
    if (p->link && p->link->targetLeftPoint)
      seated.append(p);
  updateLinkLRPointIndex(&seated, s);
}

} // namespace

// ---- PointAction

QList<FigObject *> *PointAction::topList(CFigContext *ctx) const {
  // parentList may be the member list of a compound, while linked points can sit anywhere in the
  // drawing; it serves only when there is no context.
  return ctx ? &ctx->drawing.objects : parentList;
}

void PointAction::beginChange(CFigContext *ctx) {
  // Detaching is repeated on redo because undo has reattached the links. It also has to come
  // before the loop below, which reads the linked points it gathered.
  links_.detach(topList(ctx), object);
  if (executedOnce_)
    return;
  // Saved once, before anything moves; saving again on redo would gain nothing, as undo restored
  // this very state.
  geometry_.saveObject(object);
  for (FigPoint *p : links_.points())
    geometry_.savePoint(p);
}

void PointAction::endFirstChange(CFigContext *ctx) {
  geometry_.captureAfter();
  links_.recordAfter();
  executedOnce_ = true;
  applied_ = true;
  // The undo queue measures the holding compound again on undo and redo;
  // doing it here too makes a first execute leave what a redo leaves.
  recalculateHolderBounds(ctx, object);
}

void PointAction::replayChange(CFigContext *ctx) {
  geometry_.restoreAfter();
  links_.replayAfter();
  applied_ = true;
  recalculateHolderBounds(ctx, object);
}

void PointAction::revertChange(CFigContext *ctx) {
  geometry_.restoreBefore();
  links_.reattach();
  applied_ = false;
  recalculateHolderBounds(ctx, object);
}

void PointAction::abandonChange() {
  // The executed flag is still false here, so a later execute counts as a first one again.
  links_.reattach();
}

QList<FigPoint *> PointAction::linkedPoints() const {
  return links_.points();
}

void PointAction::disposeAsUndo() {
  links_.freeOriginals();
}

// ---- MoveArcPointAction

MoveArcPointAction::MoveArcPointAction(FigArc *arc, QList<FigObject *> *list, int index, int x,
                                       int y)
    : pointIndex(index), dx(x), dy(y) {
  object = arc;
  parentList = list;
}

bool MoveArcPointAction::execute(CFigContext *ctx) {
  // A step already applied is refused; executing it twice would detach links that are already
  // detached.
  if (applied_ || !object || object->objectType != O_ARC)
    return false;
  auto *arc = static_cast<FigArc *>(object);
  // Comes ahead of the redo test because both paths need the links detached first.
  beginChange(ctx);
  if (executedOnce_) {
    replayChange(ctx);
    return true;
  }
  // A refused move leaves the arc as it was: nothing to record.
  if (!relocate_arcpoint(topList(ctx), arc, dx, dy, pointIndex)) {
    abandonChange();
    return false;
  }
  endFirstChange(ctx);
  return true;
}

bool MoveArcPointAction::undo(CFigContext *ctx) {
  // Also covers a step whose execute was refused: it never set the flag, so there is nothing to
  // revert.
  if (!applied_)
    return false;
  revertChange(ctx);
  return true;
}

// ---- MoveEllipsePointAction

MoveEllipsePointAction::MoveEllipsePointAction(FigEllipse *e, QList<FigObject *> *list, int index,
                                               int x, int y)
    : pointIndex(index), dx(x), dy(y) {
  object = e;
  parentList = list;
}

bool MoveEllipsePointAction::execute(CFigContext *ctx) {
  if (applied_ || !object || object->objectType != O_ELLIPSE)
    return false;
  beginChange(ctx);
  if (executedOnce_) {
    replayChange(ctx);
    return true;
  }
  relocate_ellipsepoint(topList(ctx), static_cast<FigEllipse *>(object), dx, dy, pointIndex);
  endFirstChange(ctx);
  return true;
}

bool MoveEllipsePointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  revertChange(ctx);
  return true;
}

// ---- MovePathPointAction

void MovePathPointAction::swapOwnLink() {
  // Exchanges the link on the point with the saved one. Say the point carries A and nothing is
  // saved: the first execute saves A and leaves the point bare, after which a new link B may be
  // made. Undo puts A back and saves B; redo puts B back and saves A. Clearing the list drops the
  // pointers without freeing the records, which now belong to the point.
  FigLink *held = point->link;
  point->link = nullptr;
  restoreLinks(&savedLinks);
  savedLinks.clear();
  if (held)
    savedLinks.append(held);
}

bool MovePathPointAction::execute(CFigContext *ctx) {
  if (applied_ || !object || !point)
    return false;
  beginChange(ctx);
  if (executedOnce_) {
    replayChange(ctx);
    swapOwnLink();
    return true;
  }
  relocate(topList(ctx));
  swapOwnLink();
  if (connectEndPoint && ctx && isLinkableSourceObject(object) && isEndpoint(object, point)) {
    // The point carries no link here: the swap above took it off.
    point->link = makeConnection(ctx, parentList, point, object);
    // Cleared even when the search found no target: the attempt itself is what was asked for.
    connectEndPoint = false;
  }
  // Has to follow the connection, so that the captured state includes any shift of the point onto
  // its target.
  endFirstChange(ctx);
  return true;
}

bool MovePathPointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  revertChange(ctx);
  swapOwnLink();
  return true;
}

void MovePathPointAction::disposeAsUndo() {
  PointAction::disposeAsUndo();
  qDeleteAll(savedLinks);
  savedLinks.clear();
}

// The base disposal is not called: in the undone state the links aimed at the object are back on
// their points, and just the link made by this step is left over.
void MovePathPointAction::disposeAsRedo() {
  qDeleteAll(savedLinks);
  savedLinks.clear();
}

MoveLinePointAction::MoveLinePointAction(FigLine *line, QList<FigObject *> *list, FigPoint *p,
                                         int x, int y, bool connect) {
  object = line;
  parentList = list;
  point = p;
  dx = x;
  dy = y;
  connectEndPoint = connect;
}

void MoveLinePointAction::relocate(QList<FigObject *> *top) {
  FigLine *line = asLine(object);
  if (!line)
    return;
  // These subtypes must keep right angles, so moving one corner has to carry its neighbours along.
  if (line->subType == T_BOX || line->subType == T_ARCBOX || line->subType == T_PICTURE)
    relocate_boxpoint(top, line, dx, dy, point);
  else
    relocate_linepoint(top, line, dx, dy, point);
}

MoveSplinePointAction::MoveSplinePointAction(FigSpline *s, QList<FigObject *> *list, FigPoint *p,
                                             int x, int y, bool connect) {
  object = s;
  parentList = list;
  point = p;
  dx = x;
  dy = y;
  connectEndPoint = connect;
}

void MoveSplinePointAction::relocate(QList<FigObject *> *top) {
  if (FigSpline *s = asSpline(object))
    relocate_splinepoint(top, s, dx, dy, point);
}

// ---- AddLinePointAction

AddLinePointAction::AddLinePointAction(FigLine *line, QList<FigObject *> *list, FigPoint *prev,
                                       FigPoint *p)
    : prevPoint(prev), point(p) {
  object = line;
  parentList = list;
}

bool AddLinePointAction::execute(CFigContext *ctx) {
  FigLine *line = asLine(object);
  // A point already in the chain is refused, as linking it in twice would corrupt the chain.
  if (applied_ || !line || !point || line->getIndex(point) >= 0)
    return false;
  if (prevPoint && line->getIndex(prevPoint) < 0)
    return false;
  beginChange(ctx);
  // Follows the saving of the geometry, so the state before lacks the new point, and precedes the
  // replay, which expects it in the chain.
  addPoint(line, prevPoint, point);
  if (executedOnce_) {
    replayChange(ctx);
    return true;
  }
  // Links aimed at the segment just split are seated on the part their
  // point lies on; a search that finds another object changes nothing.
  QList<FigPoint *> collected;
  findPointsThatConnectTo(parentList, line, &collected);
  for (FigPoint *p : std::as_const(collected)) {
    FigLink *link = p->link;
    if (!link || !ctx)
      continue;
    // After the insertion the old segment ran from prevPoint to point->next. With P put between A
    // and B, a link on A-B matches, while one on the segment ending at A does not and is skipped.
    if (link->targetLeftPoint != prevPoint && link->targetRightPoint != point->next)
      continue;
    // The search can move the point onto whatever it finds, so its position is kept for the case
    // where the hit is another object.
    const int x = p->x, y = p->y;
    FigLink *found = makeConnection(ctx, parentList, p, p->owner);
    if (found && found->targetObjId == line->id) {
      // Just the segment is taken over; the existing link record stays on the point and the one
      // made by the search is discarded below.
      link->targetLeftPoint = found->targetLeftPoint;
      link->targetLeftPointIdx = found->targetLeftPointIdx;
      link->targetRightPoint = found->targetRightPoint;
      link->targetRightPointIdx = found->targetRightPointIdx;
    } else {
      p->x = x;
      p->y = y;
    }
    delete found;
  }
  // Links on segments beyond the new point need this too: their points are the same but stand one
  // place further along.
  updateLinkLRPointIndex(&collected, line);
  endFirstChange(ctx);
  return true;
}

bool AddLinePointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  // The chain is shortened first, so that the saved geometry meets the same points it was taken
  // from. The point itself survives for redo.
  deletePoint(asLine(object), point);
  revertChange(ctx);
  return true;
}

void AddLinePointAction::disposeAsRedo() {
  // Not yet executed or undone: the point is out of the chain.
  if (!applied_) {
    delete point;
    point = nullptr;
  }
}

// ---- DeleteLinePointAction

DeleteLinePointAction::DeleteLinePointAction(FigLine *line, QList<FigObject *> *list,
                                             FigPoint *prev, FigPoint *p)
    : prevPoint(prev), point(p) {
  object = line;
  parentList = list;
}

bool DeleteLinePointAction::execute(CFigContext *ctx) {
  FigLine *line = asLine(object);
  if (applied_ || !line || !point || line->getIndex(point) < 0)
    return false;
  // Undo reinserts the point after prevPoint, so a wrong predecessor would bring it back in
  // another place.
  if (line->findPredecessor(point) != prevPoint)
    return false;
  beginChange(ctx);
  if (executedOnce_) {
    deletePoint(line, point);
    replayChange(ctx);
    return true;
  }
  // Runs while the point is still in the chain, since its neighbours are needed to find a
  // replacement segment.
  if (ctx)
    updateLinks4removedPoint(ctx, line, line, line->subType == T_POLYLINE, point);
  QList<FigPoint *> collected;
  findPointsThatConnectTo(parentList, line, &collected);
  deletePoint(line, point);
  // Counted after the removal, so the indices describe the shortened chain.
  updateLinkLRPointIndex(&collected, line);
  endFirstChange(ctx);
  return true;
}

bool DeleteLinePointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  addPoint(asLine(object), prevPoint, point);
  revertChange(ctx);
  return true;
}

void DeleteLinePointAction::disposeAsUndo() {
  PointAction::disposeAsUndo();
  // Once undone, the point is part of the polyline again and must not be freed here.
  if (applied_) {
    delete point;
    point = nullptr;
  }
}

// ---- AddSplinePointAction

AddSplinePointAction::AddSplinePointAction(FigSpline *s, QList<FigObject *> *list, FigPoint *prev,
                                           FigPoint *p, FigPoint *next)
    : prevPoint(prev), point(p), nextPoint(next) {
  object = s;
  parentList = list;
}

bool AddSplinePointAction::execute(CFigContext *ctx) {
  FigSpline *s = asSpline(object);
  if (applied_ || !s || !point || s->getIndex(point) >= 0)
    return false;
  if (prevPoint && s->getIndex(prevPoint) < 0)
    return false;
  beginChange(ctx);
  if (executedOnce_) {
    // Redo links in the same factor record instead of calling addPoint, which would create another
    // one and leave factor_ without an owner.
    relinkSplinePoint(s, prevPoint, point, factorAfter_, factor_);
    replayChange(ctx);
    return true;
  }
  addPoint(s, prevPoint, point, nextPoint);
  // Factors run parallel to points: a point inserted at index 2 has factor 2 and follows factor 1.
  // At index 0 there is no factor before it, and factorAfter_ is null.
  const int at = s->getIndex(point);
  factor_ = s->getShapeFactor(at);
  factorAfter_ = s->getShapeFactor(at - 1);
  reindexSplineTargets(linkedPoints(), s, nullptr);
  endFirstChange(ctx);
  return true;
}

bool AddSplinePointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  unlinkSplinePoint(asSpline(object), point, factor_);
  revertChange(ctx);
  return true;
}

void AddSplinePointAction::disposeAsRedo() {
  if (!applied_) {
    delete point;
    point = nullptr;
    delete factor_;
    factor_ = nullptr;
  }
}

// ---- DeleteSplinePointAction

DeleteSplinePointAction::DeleteSplinePointAction(FigSpline *s, QList<FigObject *> *list,
                                                 FigPoint *prev, FigPoint *p)
    : prevPoint(prev), point(p) {
  object = s;
  parentList = list;
}

bool DeleteSplinePointAction::execute(CFigContext *ctx) {
  FigSpline *s = asSpline(object);
  if (applied_ || !s || !point || s->getIndex(point) < 0)
    return false;
  if (s->findPredecessor(point) != prevPoint)
    return false;
  beginChange(ctx);
  if (executedOnce_) {
    unlinkSplinePoint(s, point, factor_);
    replayChange(ctx);
    return true;
  }
  // Hands back the removed factor and the one before it, which undo needs to restore both chains.
  deletePoint(s, prevPoint, point, &factor_, &factorAfter_);
  // The removed point is passed as gone while it still exists; links on either segment that used
  // it lose their segment but keep the spline as target.
  reindexSplineTargets(linkedPoints(), s, point);
  endFirstChange(ctx);
  return true;
}

bool DeleteSplinePointAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  // The very point and factor record go back, and the saved values with
  // them: the factor is the one the point had, not a default.
  relinkSplinePoint(asSpline(object), prevPoint, point, factorAfter_, factor_);
  revertChange(ctx);
  return true;
}

void DeleteSplinePointAction::disposeAsUndo() {
  PointAction::disposeAsUndo();
  if (applied_) {
    delete point;
    point = nullptr;
    delete factor_;
    factor_ = nullptr;
  }
}

// ---- ChangeShapeFactorAction

ChangeShapeFactorAction::ChangeShapeFactorAction(FigSpline *s, QList<FigObject *> *list,
                                                 double *value, double next, double old)
    : factor(value), newValue(next), oldValue(old) {
  object = s;
  parentList = list;
}

bool ChangeShapeFactorAction::execute(CFigContext *) {
  if (!factor)
    return false;
  // The value found replaces the one given to the constructor. It is read once, so executing again
  // cannot overwrite it with newValue.
  if (!executedOnce_)
    oldValue = *factor;
  executedOnce_ = true;
  *factor = newValue;
  return true;
}

bool ChangeShapeFactorAction::undo(CFigContext *) {
  // Before a first execute oldValue is not yet known to match the spline, so nothing is written.
  if (!factor || !executedOnce_)
    return false;
  *factor = oldValue;
  return true;
}
