#include "modes/e_elastic.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "render/u_redraw.h"

#include <QHash>
#include <QRect>

#include <algorithm>

namespace {

// Where each object lies in the working root, found by pointer; -1 for an
// object that is not there. A frame runs at every pointer move, and finding
// the objects by id walks the whole drawing, compound members included,
// twice per frame.
QList<qsizetype> placesInRoot(QList<FigObject *> *root, const QList<FigObject *> &objects) {
  QList<qsizetype> places(objects.size(), -1);
  // Copies and pastes sit at the end of the list: a few objects are looked
  // for from there, many in one pass.
  if (objects.size() <= 8) {
    for (qsizetype i = 0; i < objects.size(); ++i)
      if (objects[i])
        places[i] = root->lastIndexOf(objects[i]);
    return places;
  }
  QHash<FigObject *, qsizetype> wanted;
  for (qsizetype i = 0; i < objects.size(); ++i)
    if (objects[i])
      wanted.insert(objects[i], i);
  for (qsizetype j = 0; j < root->size(); ++j)
    if (auto it = wanted.constFind(root->at(j)); it != wanted.constEnd())
      places[it.value()] = j;
  return places;
}

// Puts `incoming` (one entry per object of `outgoing`) into the drawing in
// place of `outgoing`: at the places found in the working root, elsewhere by
// id. An object without an id is never swapped.
void swapIn(CFigContext *ctx, const QList<qsizetype> &places, const QList<FigObject *> &outgoing,
            const QList<FigObject *> &incoming) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  QList<FigObject *> byId;
  for (qsizetype i = 0; i < outgoing.size(); ++i) {
    FigObject *in = incoming[i];
    if (!in || !outgoing[i] || outgoing[i]->id == -1)
      continue;
    if (places[i] >= 0 && root->at(places[i]) == outgoing[i])
      (*root)[places[i]] = in;
    else
      byId.append(in);
  }
  if (!byId.isEmpty())
    replaceObjectsById(ctx, &byId);
}

// The area a frame repaints: the objects' bounds (an ellipse's start and end
// points too, where its markers sit), the previous frame's widened by 5
// pixels, all by 4 pixels more. Null without objects.
QRect frameArea(CFigContext *ctx, const QList<FigObject *> &frame,
                const QList<FigObject *> &previous) {
  QRect area;
  bool seen = false;
  auto add = [&](FigObject *obj, int margin) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    obj->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
    QRect r(QPoint(x1, y1), QPoint(x2, y2));
    if (obj->objectType == O_ELLIPSE) {
      const auto *e = static_cast<const FigEllipse *>(obj);
      r |= QRect(QPoint(std::min(e->start.x, e->end.x), std::min(e->start.y, e->end.y)),
                 QPoint(std::max(e->start.x, e->end.x), std::max(e->start.y, e->end.y)));
    }
    r.adjust(-margin, -margin, margin, margin);
    area = seen ? area.united(r) : r;
    seen = true;
  };
  for (FigObject *obj : frame)
    if (obj)
      add(obj, 0);
  const int m5 = refreshMargin5(ctx);
  for (FigObject *obj : previous)
    if (obj)
      add(obj, m5);
  if (!seen)
    return QRect();
  const int m = refreshMargin(ctx);
  return area.adjusted(-m, -m, m, m);
}

} // namespace

void elastic_listframe(CFigContext *ctx, QList<FigObject *> *objects, bool withParentCompounds,
                       const ElasticFrameApply &apply) {
  (void)withParentCompounds; // no linked objects follow yet
  if (!ctx || !objects || objects->isEmpty())
    return;
  const QList<qsizetype> places = placesInRoot(ctx->getWorkingRoot(), *objects);
  QList<FigObject *> frame;
  cloneObjects(objects, &frame);
  swapIn(ctx, places, *objects, frame);
  QList<FigObject *> affected;
  apply(frame, affected);
  // The drawing now holds the changed clones: the old place is wiped and the
  // new one painted in one pass. Only the named objects changed, so the
  // boxes the other objects keep between repaints still hold.
  const QRect area = frameArea(ctx, frame, oldElasticObjectList);
  QList<FigObject *> named = frame + oldElasticObjectList;
  if (!area.isNull())
    refresh_area(ctx, area.left(), area.top(), area.right(), area.bottom(), &named, false);
  swapIn(ctx, places, frame, *objects);

  // This frame's clones, back out of the drawing, are the next frame's old
  // place.
  deleteObjectList(&oldElasticObjectList);
  oldElasticObjectList.swap(frame);
}

void elastic_moveobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  cur_x = x;
  cur_y = y;
  const int dx = x - fix_x;
  const int dy = y - fix_y;
  elastic_listframe(ctx, objects, true, [dx, dy](QList<FigObject *> &moving, QList<FigObject *> &) {
    for (FigObject *clone : std::as_const(moving))
      if (clone)
        translate_object(clone, dx, dy);
  });
}

QList<FigObject *> placeMovingClones(CFigContext *ctx, int x, int y) {
  QList<FigObject *> placed;
  QList<FigObject *> *moving = ctx ? ctx->movingObjects : nullptr;
  if (!moving || moving->isEmpty())
    return placed;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  for (FigObject *clone : std::as_const(*moving))
    list_delete(ctx, root, clone);
  const int dx = x - fix_x;
  const int dy = y - fix_y;
  auto *step = new QList<ActionItem *>;
  for (FigObject *clone : std::as_const(*moving)) {
    translate_object(clone, dx, dy);
    auto *action = new AddAction(clone, root);
    action->execute(ctx);
    step->append(action);
    placed.append(clone);
  }
  applyFunction(root, clearIgnoreFlag);
  for (FigObject *obj : std::as_const(placed)) {
    obj->tagged = true;
    obj->marked = 1;
  }
  refresh_obj_area(ctx, &oldElasticObjectList, &placed, nullptr);
  ctx->undoQueue.addActionList(step);
  return placed;
}
