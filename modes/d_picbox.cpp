#include "modes/d_picbox.h"

#include "edit/pointActions.h"
#include "fig/f_picobj.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/u_links.h"
#include "model/u_list.h"
#include "model/u_undo.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"

#include <cstdlib>

namespace {

// Moves the actions of every step after `step` into it, in order. Nothing
// when `step` is no longer in the undo list.
void joinLaterSteps(UndoQueue *queue, QList<ActionItem *> *step) {
  const int at = queue->undoList.indexOf(step);
  if (at < 0)
    return;
  while (queue->undoList.size() > at + 1) {
    QList<ActionItem *> *later = queue->undoList.takeAt(at + 1);
    step->append(*later);
    delete later;
  }
}

} // namespace

FigLine *createPicFromCurrentAttrs(CFigContext *ctx) {
  auto *box = new FigLine;
  setCreationValues(ctx, box);
  box->subType = T_PICTURE;
  // The frame of a picture is not drawn: no line, no fill.
  box->areaFill = -1;
  box->lineStyle = 0;
  box->thickness = 0;
  box->styleVal = 0.0f;
  box->capStyle = 0;
  box->joinStyle = 0;
  box->radius = 0;
  box->pic = new FigPic;
  box->pic->fileName = QStringLiteral("<empty>");
  return box;
}

void picobj_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_picobj_drawing, nullptr);
  reset_action_on();
}

void init_picobj_drawing(CFigContext *ctx, int x, int y) {
  if (ctx)
    ctx->curObject = nullptr;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  set_functions(nullptr, nullptr, resizing_dottedbox, create_picobj, cancel_picobj);
  elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  elastic_proc = elastic_dottedbox;
  last_edited_point.x = x;
  last_edited_point.y = y;
}

void create_picobj(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
  canvas_locmove_proc = nullptr;
  FigLine *box = createPicFromCurrentAttrs(ctx);
  // Turning the other way round from the box mode's chain.
  FigPoint *last = nullptr;
  box->points = append_point(fix_x, fix_y, &last);
  append_point(fix_x, y, &last);
  append_point(x, y, &last);
  append_point(x, fix_y, &last);
  append_point(fix_x, fix_y, &last);
  // Until a file is read the picture's size is the box's on the screen.
  get_box_dimension_scale_down(ctx, box, &box->pic->imageWidth, &box->pic->imageHeight);
  CommitSteps steps;
  steps.refresh = false;
  commitNewObject(ctx, box, nullptr, steps);
  // The dialog is modal over the canvas: the screen must show the new box,
  // not the band, before it opens.
  hooks::refreshObjects(ctx, {box}, false);
  QList<ActionItem *> *creation =
      ctx->undoQueue.undoList.isEmpty() ? nullptr : ctx->undoQueue.undoList.last();
  modehooks::runPictureDialog(ctx, box);
  // The file chosen and any resizing in the dialog belong to the step that
  // made the box: one undo takes the whole new picture away, redo brings it
  // back as the dialog left it. Nothing but the dialog adds steps while it
  // runs, so every step after the creation is one of its own.
  if (creation)
    joinLaterSteps(&ctx->undoQueue, creation);
  picobj_drawing_selected(ctx);
}

void cancel_picobj(CFigContext *ctx, int, int) {
  elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
  picobj_drawing_selected(ctx);
}

bool resizePic(CFigContext *ctx, FigLine *box, int width, int height) {
  // Only the rectangular kinds keep their shape when one corner moves.
  const bool rectangular =
      box && (box->subType == T_PICTURE || box->subType == T_BOX || box->subType == T_ARCBOX);
  FigPoint *p0 = rectangular ? box->points : nullptr;
  FigPoint *p2 = p0 && p0->next ? p0->next->next : nullptr;
  if (!ctx || !p2)
    return false;
  // The corner opposite the first ends width and height away from it on
  // the side it is on now. A size that would take the corner past what a figure keeps is refused
  // rather than overflowing (a large percentage of a large box).
  const qint64 newX = p2->x > p0->x ? qint64(p0->x) + width : qint64(p0->x) - width;
  const qint64 newY = p2->y > p0->y ? qint64(p0->y) + height : qint64(p0->y) - height;
  if (std::llabs(newX) > FIG_COORD_LIMIT || std::llabs(newY) > FIG_COORD_LIMIT)
    return false;
  const int dx = int(newX - p2->x);
  const int dy = int(newY - p2->y);
  QList<FigObject *> *root = ctx->getWorkingRoot();
  auto *action = new MoveLinePointAction(box, root, p2, dx, dy, true);
  collectWorkingObjects4MovePoint(root, box, &action->refreshObjects);
  if (!action->execute(ctx)) {
    delete action;
    return false;
  }
  ctx->undoQueue.addAction(action);
  return true;
}
