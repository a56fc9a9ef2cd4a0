/*
 * Picks the conversion action from the object's type and runs it between two repaints, one without
 * the old object and one with the result.
 */
#include "modes/e_convert.h"

#include "edit/convertActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/u_redraw.h"

#include <memory>

int do_convert_line_spline(CFigContext *ctx, FigObject *obj, int, int, int, int, int) {
  if (!ctx || !obj)
    return 0;
  const bool line =
      obj->objectType == O_POLYLINE && (obj->subType == T_POLYLINE || obj->subType == T_POLYGON);
  if (!line && obj->objectType != O_SPLINE)
    return 0;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  std::unique_ptr<ConvertAction> action;
  if (line)
    action = std::make_unique<ConvertLineToSplineAction>(static_cast<FigLine *>(obj), root);
  else
    action = std::make_unique<ConvertSplineToLineAction>(static_cast<FigSpline *>(obj), root);
  refresh_obj_area(ctx, obj, true);
  FigObject *result = obj;
  // On success the action names the new object, read before release() hands the action to the undo
  // queue. On failure the unique_ptr frees the action and obj stays the result.
  if (action->execute(ctx)) {
    result = action->object;
    ctx->undoQueue.addAction(action.release());
  }
  // A failed conversion changed nothing: no step to undo, no modified mark.
  result->marked = 1;
  result->tagged = true;
  ctx->curObject = result;
  refresh_obj_area(ctx, result, false);
  return 0;
}
