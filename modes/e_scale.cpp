#include "modes/e_scale.h"

#include "edit/kindSearch.h"
#include "edit/transformActions.h"
#include "fig/u_scale_obj.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_links.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/u_redraw.h"

#include <cmath>
#include <cstdlib>

namespace {

// The handle grabbed at the press.
enum class Handle { LeftEdge, TopEdge, RightEdge, BottomEdge, Corner };

Handle side = Handle::Corner;
// The grabbed corner at the press; fix_x, fix_y hold the opposite one.
int fromx = 0, fromy = 0;
// For a corner: the absolute cosine and sine of the direction from the
// fixed corner to the grabbed one.
double cosa = 0.0, sina = 0.0;

bool snapsToGrid() {
  return (gridPreferences.snapFlags & SNAP_TO_GRID) != 0;
}

// The factor that takes the grabbed coordinate from `from` to `to` about
// `fixed`, in single precision as the step records it. Along an axis without
// extent nothing can scale: 1.
float factor(int to, int fixed, int from) {
  if (from == fixed)
    return 1.0f;
  return float(double(to) - fixed) / float(double(from) - fixed);
}

// cur_x, cur_y for a pointer at (x, y).
void grabbedCorner(int x, int y) {
  if (snapsToGrid()) {
    cur_x = x;
    cur_y = y;
  } else {
    compute_adjustposition(x, y);
  }
}

// Repaints where the last frame showed the objects and where they are now,
// and forgets the frame. The lines linked to the objects are looked for in
// the drawing unless the caller has them.
void repaintOverLastFrame(CFigContext *ctx, QList<FigObject *> *objects,
                          const QList<FigObject *> *linked = nullptr) {
  QList<FigObject *> now = *objects + (linked ? *linked : followersOf(ctx, objects));
  refresh_obj_area(ctx, &oldElasticObjectList, &now, nullptr);
  deleteObjectList(&oldElasticObjectList);
}

// Back to waiting for a press, the moving list gone.
void endScaleGesture(CFigContext *ctx) {
  if (ctx) {
    delete ctx->movingObjects; // the list only: the compound belongs to the drawing
    ctx->movingObjects = nullptr;
  }
  deleteObjectList(&oldElasticObjectList);
  scale_compound_selected(ctx);
}

} // namespace

void registerScaleMode() {
  setModeEntry(cmd::Scale, scale_compound_selected);
}

void scale_compound_selected(CFigContext *) {
  clearCanvasHandlers();
  set_functions(nullptr, nullptr, nullptr, init_scale_compound, nullptr);
  reset_action_on();
}

void init_scale_compound(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  const int tol = searchTolerance(ctx, 2);
  int hx = 0, hy = 0;
  FigObject *found = compound_point_search(ctx, nullptr, x, y, tol, &hx, &hy);
  ctx->curObject = found;
  if (found) {
    const auto *c = static_cast<FigCompound *>(found);
    cur_x = hx;
    cur_y = hy;
    fix_x = c->upperLeft.x == cur_x ? c->lowerRight.x : c->upperLeft.x;
    fix_y = c->upperLeft.y == cur_y ? c->lowerRight.y : c->upperLeft.y;
    side = Handle::Corner;
    const double dx = std::fabs(double(cur_x) - fix_x);
    const double dy = std::fabs(double(cur_y) - fix_y);
    const double d = std::hypot(dx, dy);
    // A compound shrunk to a point has no direction: its corner stays.
    cosa = d > 0.0 ? dx / d : 0.0;
    sina = d > 0.0 ? dy / d : 0.0;
  } else {
    found = compound_search(ctx, x, y, tol, &hx, &hy, nullptr);
    ctx->curObject = found;
    if (!found)
      return;
    const auto *c = static_cast<FigCompound *>(found);
    const FigPoint ul = c->upperLeft, lr = c->lowerRight;
    if (hx == ul.x)
      side = Handle::LeftEdge;
    else if (hy == ul.y)
      side = Handle::TopEdge;
    else if (hx == lr.x)
      side = Handle::RightEdge;
    else if (hy == lr.y)
      side = Handle::BottomEdge;
    else
      return;
    const bool upperLeftMoves = side == Handle::LeftEdge || side == Handle::TopEdge;
    cur_x = upperLeftMoves ? ul.x : lr.x;
    cur_y = upperLeftMoves ? ul.y : lr.y;
    fix_x = upperLeftMoves ? lr.x : ul.x;
    fix_y = upperLeftMoves ? lr.y : ul.y;
  }
  fromx = cur_x;
  fromy = cur_y;

  delete ctx->movingObjects; // the list only
  ctx->movingObjects = new QList<FigObject *>{found};
  set_functions(nullptr, nullptr, nullptr, nullptr, cancel_scale_compound);
  canvas_locmove_proc2 = elastic_scaleobjects;
  canvas_leftbutUp_proc = fix_scalecompound;
  set_action_on();
  // The first frame wipes the compound and its linked lines where they are
  // now, however small it shows them.
  deleteObjectList(&oldElasticObjectList);
  QList<FigObject *> start = *ctx->movingObjects + followersOf(ctx, ctx->movingObjects);
  cloneObjects(&start, &oldElasticObjectList);
}

void compute_adjustposition(int x, int y) {
  switch (side) {
  case Handle::LeftEdge:
  case Handle::RightEdge:
    cur_x = x;
    break;
  case Handle::TopEdge:
  case Handle::BottomEdge:
    cur_y = y;
    break;
  case Handle::Corner: {
    const double d = std::hypot(double(x) - fix_x, double(y) - fix_y);
    const int ax = round2(cosa * d);
    const int ay = round2(sina * d);
    cur_x = x >= fix_x ? fix_x + ax : fix_x - ax;
    cur_y = y >= fix_y ? fix_y + ay : fix_y - ay;
    break;
  }
  }
}

void elastic_scaleobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  const int lastX = cur_x, lastY = cur_y;
  grabbedCorner(x, y);
  const float sx = factor(cur_x, fix_x, fromx);
  const float sy = factor(cur_y, fix_y, fromy);
  if (!valid_scale_factors(sx, sy)) {
    // The screen keeps the last frame, and the corner with it.
    cur_x = lastX;
    cur_y = lastY;
    return;
  }
  const int cx = fix_x, cy = fix_y;
  elastic_listframe(
      ctx, objects, false,
      [ctx, sx, sy, cx, cy](QList<FigObject *> &moving, QList<FigObject *> &affected) {
        ScaleAction scale;
        scale.preview = true;
        scale.parentList = ctx->getWorkingRoot();
        scale.objects = moving;
        scale.refreshObjects = affected;
        scale.affected = affected;
        scale.sx = sx;
        scale.sy = sy;
        scale.cx = cx;
        scale.cy = cy;
        scale.execute(ctx);
      });
}

void fix_scalecompound(CFigContext *ctx, int x, int y) {
  QList<FigObject *> *objects = ctx ? ctx->movingObjects : nullptr;
  if (!objects || objects->isEmpty()) {
    endScaleGesture(ctx);
    return;
  }
  grabbedCorner(x, y);
  const float sx = factor(cur_x, fix_x, fromx);
  const float sy = factor(cur_y, fix_y, fromy);
  if (!valid_scale_factors(sx, sy) || (sx == 1.0f && sy == 1.0f)) {
    // Nothing to record: the compound is shown as it is.
    repaintOverLastFrame(ctx, objects);
    endScaleGesture(ctx);
    return;
  }
  const QList<FigObject *> linked = followersOf(ctx, objects);
  auto *scale = new ScaleAction;
  scale->parentList = ctx->getWorkingRoot();
  scale->objects = *objects;
  scale->refreshObjects = linked;
  scale->affected = linked;
  scale->sx = sx;
  scale->sy = sy;
  scale->cx = fix_x;
  scale->cy = fix_y;
  if (scale->execute(ctx))
    ctx->undoQueue.addAction(scale);
  else
    delete scale;
  // Scaling keeps every link: the lines linked before are the ones linked now.
  repaintOverLastFrame(ctx, objects, &linked);
  endScaleGesture(ctx);
}

void cancel_scale_compound(CFigContext *ctx, int, int) {
  if (ctx && ctx->movingObjects && !ctx->movingObjects->isEmpty())
    repaintOverLastFrame(ctx, ctx->movingObjects);
  endScaleGesture(ctx);
}
