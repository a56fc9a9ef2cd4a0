#include "modes/e_reshape.h"

#include "modes/modeHooks.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_links.h"
#include "modes/mode.h"
#include "render/u_redraw.h"

namespace {

// A frame's point move runs without the document: its action searches
// linked points only among the frame's own clones (`frame`) and measures no
// compound, so the real objects, their link records and the bounds of the
// compounds that hold them stay exactly as they are while the pointer moves.
template <class Action> bool runOnClones(Action &action) {
  const bool changed = action.execute(nullptr);
  // The link records the move took off the clones' points belong to the
  // clones alone.
  action.disposeAsUndo();
  return changed;
}

// The last part of the multi-object frames: the clones (changed, in the
// drawing in place of `real`) are painted over the previous frame's area,
// kept for the next frame, and the real objects go back.
void finishListFrame(CFigContext *ctx, QList<FigObject *> &real, QList<FigObject *> &clones) {
  replaceObjectsById(ctx, &clones);
  refresh_obj_area(ctx, &clones, &oldElasticObjectList, nullptr);
  replaceObjectsById(ctx, &real);
  cloneObjects(&clones, &oldElasticObjectList);
  deleteObjectList(&clones);
}

// The last part of the single-object frames: the changed clone is painted
// over the previous frame (the real object the first time) and kept as the
// previous frame of the next one.
void finishSingleFrame(CFigContext *ctx, FigObject *real, FigObject *clone) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  if (!replaceObjectById(top, clone)) {
    delete clone;
    return;
  }
  refresh_obj_area(ctx, clone, ctx->previewObject ? ctx->previewObject : real, nullptr);
  replaceObjectById(top, real);
  delete ctx->previewObject;
  ctx->previewObject = clone;
}

} // namespace

QList<FigObject *> objectWithLinked(CFigContext *ctx, FigObject *obj) {
  QList<FigObject *> real{obj};
  collectWorkingObjects4MovePoint(&ctx->drawing.objects, obj, &real);
  return real;
}

void reshaping_line(CFigContext *ctx, int x, int y) {
  if (!ctx || !moved_pos || !ctx->curObject || ctx->curObject->objectType != O_POLYLINE)
    return;
  auto *line = static_cast<FigLine *>(ctx->curObject);
  cur_x = x;
  cur_y = y;
  const int index = line->getIndex(moved_pos);
  if (index < 0)
    return;
  QList<FigObject *> real = objectWithLinked(ctx, line);
  QList<FigObject *> clones;
  cloneObjects(&real, &clones);
  auto *lineClone = static_cast<FigLine *>(clones.first());
  FigPoint *point = lineClone->getPoint(index);
  if (!point) {
    deleteObjectList(&clones);
    return;
  }
  // Linking a dropped end point belongs to the release alone.
  MoveLinePointAction action(lineClone, &clones, point, x - moved_pos->x, y - moved_pos->y, false);
  action.refreshObjects = clones.mid(1);
  runOnClones(action);
  finishListFrame(ctx, real, clones);
}

void reshaping_spline(CFigContext *ctx, int x, int y) {
  if (!ctx || !moved_pos || !ctx->curObject || ctx->curObject->objectType != O_SPLINE)
    return;
  auto *spline = static_cast<FigSpline *>(ctx->curObject);
  cur_x = x;
  cur_y = y;
  const int index = spline->getIndex(moved_pos);
  if (index < 0)
    return;
  auto *clone = static_cast<FigSpline *>(spline->clone());
  FigPoint *point = clone->getPoint(index);
  if (!point) {
    delete clone;
    return;
  }
  // Points linked to a spline do not follow its points: the clone moves
  // alone.
  QList<FigObject *> frame{clone};
  MoveSplinePointAction action(clone, &frame, point, x - moved_pos->x, y - moved_pos->y, false);
  runOnClones(action);
  finishSingleFrame(ctx, spline, clone);
}

void reshaping_arc(CFigContext *ctx, int x, int y) {
  if (!ctx || !ctx->curObject || ctx->curObject->objectType != O_ARC || movedpoint_num < 0 ||
      movedpoint_num > 2)
    return;
  auto *arc = static_cast<FigArc *>(ctx->curObject);
  cur_x = x;
  cur_y = y;
  const FigPoint &grabbed = arc->point[movedpoint_num];
  auto *clone = static_cast<FigArc *>(arc->clone());
  QList<FigObject *> frame{clone};
  MoveArcPointAction action(clone, &frame, movedpoint_num, x - grabbed.x, y - grabbed.y);
  // Three points on one line define no circle: the screen keeps the last
  // frame that did.
  if (!runOnClones(action)) {
    delete clone;
    return;
  }
  finishSingleFrame(ctx, arc, clone);
}

void reshaping_ellipse(CFigContext *ctx, int x, int y) {
  if (!ctx || !moved_pos || !ctx->curObject || ctx->curObject->objectType != O_ELLIPSE)
    return;
  cur_x = x;
  cur_y = y;
  QList<FigObject *> real = objectWithLinked(ctx, ctx->curObject);
  QList<FigObject *> clones;
  cloneObjects(&real, &clones);
  auto *ellipseClone = static_cast<FigEllipse *>(clones.first());
  MoveEllipsePointAction action(ellipseClone, &clones, movedpoint_num, x - moved_pos->x,
                                y - moved_pos->y);
  action.refreshObjects = clones.mid(1);
  runOnClones(action);
  modehooks::showEllipseCoords(ctx, ellipseClone);
  finishListFrame(ctx, real, clones);
}
