/*
 * Makes a box from two presses on opposite corners. The first fixes one corner in fix_x, fix_y and
 * starts a rubber box reaching to cur_x, cur_y; the second erases that and commits a closed
 * FigLine. Cancelling erases the band and waits for a new first corner.
 */
#include "modes/d_box.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_list.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"

FigLine *createBoxFromCurrentAttrs(CFigContext *ctx) {
  auto *box = new FigLine;
  setCreationValues(ctx, box);
  box->subType = cur_boxtype;
  // Both kinds carry the current radius; a plain box only stores it.
  box->radius = cur_boxradius;
  box->capStyle = cur_capstyle;
  box->joinStyle = cur_joinstyle;
  return box;
}

void box_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_box_drawing, nullptr);
  reset_action_on();
}

void init_box_drawing(CFigContext *ctx, int x, int y) {
  if (ctx)
    ctx->curObject = nullptr;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  set_functions(nullptr, nullptr, resizing_box, create_boxobject, cancel_box_drawing);
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  elastic_proc = elastic_box;
  last_edited_point.x = x;
  last_edited_point.y = y;
}

void create_boxobject(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  // Erased with cur_x, cur_y, where the band was last drawn, since the press may lie elsewhere.
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  FigLine *box = createBoxFromCurrentAttrs(ctx);
  FigPoint *last = nullptr;
  // The corners run round and repeat the first: presses at 10,20 and 50,60 give 10,20; 50,20;
  // 50,60; 10,60; 10,20.
  box->points = append_point(fix_x, fix_y, &last);
  append_point(x, fix_y, &last);
  append_point(x, y, &last);
  append_point(fix_x, y, &last);
  append_point(fix_x, fix_y, &last);
  commitNewObject(ctx, box, box_drawing_selected);
}

void cancel_box_drawing(CFigContext *ctx, int, int) {
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  box_drawing_selected(ctx);
}
