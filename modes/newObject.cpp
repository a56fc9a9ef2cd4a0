/*
 * Gives a new object its starting attributes and later commits the finished one to the document as
 * an undoable action, ready for the next gesture.
 */
#include "modes/newObject.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"
#include "render/markers.h"
#include "render/u_redraw.h"

void setCreationValues(CFigContext *ctx, FigObject *object) {
  if (!ctx || !object)
    return;
  object->id = ctx->getNextId();
  object->depth = cur_depth;
  object->lineStyle = cur_linestyle;
  object->thickness = cur_linewidth;
  // Scales the style value with the line width: with cur_styleval 4, width 1 gives 2 * 4 * 0.5 = 4
  // and width 3 gives 8. Width 0 still gives 2, not zero.
  object->styleVal = float(cur_linewidth + 1) * cur_styleval * 0.5f;
  object->penColor = ctx->penColor;
  object->fillColor = ctx->fillColor;
  object->areaFill = ctx->areaFill;
  object->penStyle = 0;
  object->convertedFromSubType = -1;
  object->comment.clear();
  delete object->forwardArrow;
  object->forwardArrow = nullptr;
  delete object->backwardArrow;
  object->backwardArrow = nullptr;
  object->tagged = false;
  object->marked = 0;
  object->ignore = false;
}

void commitNewObject(CFigContext *ctx, FigObject *object, ModeEntry reenter,
                     const CommitSteps &steps) {
  if (!ctx || !object)
    return;
  // The caller has erased the band: the gesture is over. Left on, the
  // repaint below would draw the band again and leave it on the canvas.
  reset_action_on();
  QList<FigObject *> *root = ctx->getWorkingRoot();
  auto *action = new AddAction(object, root);
  action->execute(ctx);
  ctx->undoQueue.addAction(action);

  // Comes after the add and before the tagging below: the new object is already in the root, so
  // clearing later would untag it too.
  set_tags(root, false);
  if (steps.erasePointMarker)
    erase_pointmarker(ctx);
  object->tagged = true;
  object->marked = 2;
  if (steps.refresh)
    refresh_obj_area(ctx, object, false);
  ctx->curObject = object;
  if (steps.showAttributes)
    modehooks::showAttributesBar(ctx, object);
  // Runs last, once the new object is current, as the entry may set up the next gesture.
  if (reenter)
    reenter(ctx);
}
