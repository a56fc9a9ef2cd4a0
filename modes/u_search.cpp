// The mouse searches of the modes over the working root.
#include "modes/u_search.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/w_layers.h"
#include "render/markers.h"

ObjectHandler handlerproc_left = nullptr;
ObjectHandler handlerproc_middle = nullptr;
PointHandler pointHandlerproc_left = nullptr;
ObjectHandler manipulate_proc = nullptr;
PointHandler pointManipulate_proc = nullptr;

// Only stores the handler for later. A search started afterwards copies it into manipulate_proc,
// so registering a handler in the middle of a search does not change the one already chosen.
void init_searchproc_left(ObjectHandler handler) {
  handlerproc_left = handler;
}

void init_searchproc_middle(ObjectHandler handler) {
  handlerproc_middle = handler;
}

void initPoint_searchproc_left(PointHandler handler) {
  pointHandlerproc_left = handler;
}

void object_search_left(CFigContext *ctx, int x, int y) {
  // The left and middle searches share one slot, so each entry loads its own handler before
  // searching. The slot keeps that value afterwards, and a later direct call of do_object_search
  // uses the handler of whichever button searched last.
  manipulate_proc = handlerproc_left;
  do_object_search(ctx, x, y, nullptr);
}

void object_search_middle(CFigContext *ctx, int x, int y) {
  manipulate_proc = handlerproc_middle;
  do_object_search(ctx, x, y, nullptr);
}

void point_search_left(CFigContext *ctx, int x, int y) {
  pointManipulate_proc = pointHandlerproc_left;
  do_point_search(ctx, x, y);
}

FigObject *do_object_search(CFigContext *ctx, int x, int y, FigObject *except) {
  // Without a handler the search is skipped altogether, so null here does not prove that the
  // position is empty.
  if (manipulate_proc == nullptr || ctx == nullptr)
    return nullptr;
  int hitX = 0, hitY = 0;
  FigObject *found = search_all_kinds(ctx, x, y, searchTolerance(ctx), &hitX, &hitY, except);
  if (found) {
    // The handler's return value is ignored: the object found is returned even when the handler
    // refuses it, unlike in do_point_search.
    manipulate_proc(ctx, found, found->objectType, x, y, hitX, hitY);
    return found;
  }
  // A miss is reported too, with a null object and 0, 0 as the hit point, so handlers must test
  // the object before using it.
  manipulate_proc(ctx, nullptr, O_POLYLINE, x, y, 0, 0);
  return nullptr;
}

FigObject *objectSearch(CFigContext *ctx, int x, int y, int *hitX, int *hitY, FigObject *except) {
  if (ctx == nullptr)
    return nullptr;
  int hx = 0, hy = 0;
  FigObject *found = search_all_kinds(ctx, x, y, searchTolerance(ctx), &hx, &hy, except);
  // On a miss the caller's hitX and hitY keep their old values. On a hit both are written, so
  // neither pointer may be null.
  if (found) {
    *hitX = hx;
    *hitY = hy;
  }
  return found;
}

FigObject *do_point_search(CFigContext *ctx, int x, int y) {
  if (ctx == nullptr)
    return nullptr;
  // The order of the array is the order of the search, and the count passed below must match its
  // length.
  static const int order[] = {O_POLYLINE, O_ELLIPSE, O_ARC, O_SPLINE, O_COMPOUND};
  PointHit hit;
  const bool found =
      point_search_in_order(ctx, order, 5, nullptr, x, y, searchTolerance(ctx), nullptr, &hit);
  if (pointManipulate_proc == nullptr)
    return found ? hit.object : nullptr;
  if (!found) {
    pointManipulate_proc(ctx, nullptr, O_POLYLINE, x, y, 0, 0, nullptr, nullptr, 0);
    return nullptr;
  }
  return pointManipulate_proc(ctx, hit.object, hit.kind, x, y, hit.x, hit.y, hit.prev, hit.point,
                              hit.index)
             ? hit.object
             : nullptr;
}

FigPoint *doPointSearchForSnapping(CFigContext *ctx, FigObject *skip, int tolerance, int x, int y) {
  static const int order[] = {O_POLYLINE, O_ARC, O_SPLINE};
  PointHit hit;
  if (!point_search_in_order(ctx, order, 3, skip, x, y, tolerance, checkObjectForSnapping, &hit))
    return nullptr;
  return hit.point;
}

namespace {

bool onActiveDepth(const CFigContext *ctx, const FigObject *obj) {
  // The range test comes first because depth indexes activeLayers. A depth outside 0 to
  // FIG_DEPTH_COUNT - 1 counts as active.
  return obj->depth < 0 || obj->depth >= FIG_DEPTH_COUNT || ctx->activeLayers[obj->depth];
}

bool insideRegion(CFigContext *ctx, FigObject *obj, int xmin, int ymin, int xmax, int ymax) {
  if (obj->objectType == O_COMPOUND) {
    auto *c = static_cast<FigCompound *>(obj);
    // A compound is judged by its members' layers, not by a depth of its own: one active member is
    // enough. The comparisons include the edges, so a box from 10 to 50 lies inside a region from
    // 10 to 50.
    return any_active_in_compound(ctx, c) && c->upperLeft.x >= xmin && c->upperLeft.y >= ymin &&
           c->lowerRight.x <= xmax && c->lowerRight.y <= ymax;
  }
  if (!onActiveDepth(ctx, obj))
    return false;
  int left, top, right, bottom;
  obj->getBounds(ctx, &left, &top, &right, &bottom, true, true);
  return left >= xmin && top >= ymin && right <= xmax && bottom <= ymax;
}

} // namespace

void tag_obj_in_region(CFigContext *ctx, int xmin, int ymin, int xmax, int ymax) {
  if (ctx == nullptr)
    return;
  // Only the root's direct entries are visited, so a compound is flipped as a whole. With A tagged
  // and B untagged in the region, A ends untagged and B tagged; a second call with the same region
  // restores both.
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (insideRegion(ctx, obj, xmin, ymin, xmax, ymax))
      obj->tagged = !obj->tagged;
}

void getObjectsInRegion(CFigContext *ctx, QList<FigObject *> *out, int xmin, int ymin, int xmax,
                        int ymax) {
  if (ctx == nullptr || out == nullptr)
    return;
  for (FigObject *obj : *ctx->getWorkingRoot())
    if (insideRegion(ctx, obj, xmin, ymin, xmax, ymax))
      out->append(obj);
}

bool tag_object(CFigContext *ctx, FigObject *obj) {
  if (ctx == nullptr || obj == nullptr)
    return false;
  const bool wasTagged = obj->tagged;
  obj->tagged = true;
  // mark_current_object receives only the context, so the object has to be made current before
  // that call.
  ctx->curObject = obj;
  if (!wasTagged)
    mark_current_object(ctx);
  return true;
}

bool tag_object_alter(CFigContext *ctx, FigObject *obj) {
  if (ctx == nullptr || obj == nullptr)
    return false;
  ctx->curObject = obj;
  if (obj->tagged) {
    obj->tagged = false;
    // The repaint draws the markers an object's state asks for.
    obj->marked = 0;
    unmark_current_object(ctx);
  } else {
    obj->tagged = true;
    mark_current_object(ctx);
  }
  return true;
}
