#include "modes/d_line.h"

#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/u_free.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"
#include "modes/u_newArrow.h"

namespace {

// Appends a point at (x, y) to the chain being traced, starting it when
// there is none.
void appendTracePoint(CFigContext *ctx, int x, int y) {
  auto *point = new FigPoint(x, y);
  if (ctx->tracePoints && ctx->traceTail)
    ctx->traceTail->next = point;
  else
    ctx->tracePoints = point;
  ctx->traceTail = point;
}

void setLastEditedPoint(int x, int y) {
  last_edited_point.x = x;
  last_edited_point.y = y;
}

} // namespace

void giveAutomaticArrows(CFigContext *ctx, FigObject *object) {
  if (!object)
    return;
  if (autoforwardarrow_mode)
    object->forwardArrow = new_arrow(ctx, cur_arrowthick, cur_farrowtype, object->thickness);
  if (autobackwardarrow_mode)
    object->backwardArrow = new_arrow(ctx, cur_arrowthick, cur_barrowtype, object->thickness);
}

void registerLineModes() {
  setModeEntry(cmd::Polyline, line_drawing_selected);
  setModeEntry(cmd::Polygon, line_drawing_selected);
  registerCancelCreateObjFunction(cancel_line_drawing);
}

void line_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_line_drawing, nullptr);
  reset_action_on();
  if (cur_command == cmd::Polygon) {
    min_num_points = 3;
    canvas_middlebut_proc = nullptr;
  } else {
    min_num_points = 1;
    num_point = 0;
    fix_x = fix_y = -1;
    // A right press before any left press makes a dot.
    canvas_middlebut_proc = create_lineobject;
  }
}

void init_line_drawing(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  ctx->curObject = nullptr;
  init_trace_drawing(ctx, x, y);
}

void init_trace_drawing(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  // A chain a document still holds from a trace that never ended goes now.
  free_points(ctx->tracePoints);
  ctx->tracePoints = ctx->traceTail = nullptr;
  appendTracePoint(ctx, x, y);
  set_action_on();
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  // The constraint in force now holds for the whole object.
  canvas_locmove_proc = lineMoveHandler();
  canvas_leftbut_proc = get_intermediatepoint;
  canvas_middlebut_save = create_lineobject;
  canvas_cancel_proc = cancel_line_drawing;
  num_point = 1;
  if (min_num_points <= 2)
    canvas_middlebut_proc = create_lineobject;
  elastic_line(ctx, x, y, x, y);
  elastic_proc = elastic_trace;
  setLastEditedPoint(x, y);
}

void get_intermediatepoint(CFigContext *ctx, int x, int y) {
  if (!ctx || !ctx->tracePoints)
    return;
  // The rubber line's end moves to the press under the constraint; the line
  // then stays on the canvas as the segment just fixed.
  CanvasProc move = canvas_locmove_proc ? canvas_locmove_proc : freehand_line;
  move(ctx, x, y);
  ++num_point;
  fix_x = cur_x;
  fix_y = cur_y;
  elastic_line(ctx, fix_x, fix_y, cur_x, cur_y);
  appendTracePoint(ctx, fix_x, fix_y);
  if (num_point == min_num_points - 1)
    canvas_middlebut_proc = canvas_middlebut_save;
  setLastEditedPoint(x, y);
}

void create_lineobject(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  if (num_point > 0 && ctx->tracePoints) {
    if (x != fix_x || y != fix_y)
      get_intermediatepoint(ctx, x, y);
    // The segments go too: the repaint of the new object's area need not
    // cover all of them.
    elastic_trace(ctx, fix_x, fix_y, cur_x, cur_y);
  } else {
    // A right press before any left press: a one-point polyline.
    free_points(ctx->tracePoints);
    ctx->tracePoints = ctx->traceTail = nullptr;
    appendTracePoint(ctx, x, y);
    num_point = 1;
    fix_x = cur_x = x;
    fix_y = cur_y = y;
  }
  FigPoint *chain = ctx->tracePoints;
  // The new object takes the chain.
  ctx->tracePoints = ctx->traceTail = nullptr;
  FigLine *line = nullptr;
  if (num_point == 1 || cur_command == cmd::Polyline) {
    line = createLineFromCurrentAttrs(ctx, T_POLYLINE, chain);
    if (num_point > 1)
      giveAutomaticArrows(ctx, line);
  } else {
    line = createLineFromCurrentAttrs(ctx, T_POLYGON, chain);
  }
  commitNewObject(ctx, line, line_drawing_selected);
}

void elastic_trace(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (!ctx)
    return;
  // Each fixed segment was left on the canvas as a rubber line of its own;
  // drawn again exactly so, it goes without a pixel left.
  for (FigPoint *p = ctx->tracePoints; p && p->next; p = p->next)
    elastic_line(ctx, p->x, p->y, p->next->x, p->next->y);
  elastic_line(ctx, x1, y1, x2, y2);
}

void abandonTrace(CFigContext *ctx) {
  if (!ctx)
    return;
  if (ctx->tracePoints) {
    elastic_trace(ctx, fix_x, fix_y, cur_x, cur_y);
    cur_x = fix_x;
    cur_y = fix_y;
  }
  free_points(ctx->tracePoints);
  ctx->tracePoints = ctx->traceTail = nullptr;
  num_point = 0;
}

void cancel_line_drawing(CFigContext *ctx, int, int) {
  abandonTrace(ctx);
  line_drawing_selected(ctx);
}

FigLine *createLineFromCurrentAttrs(CFigContext *ctx, int subType, FigPoint *points) {
  auto *line = new FigLine;
  setCreationValues(ctx, line);
  line->subType = subType;
  line->capStyle = cur_capstyle;
  line->joinStyle = cur_joinstyle;
  line->radius = 0;
  line->pic = nullptr;
  line->points = points;
  FigPoint *last = nullptr;
  for (FigPoint *p = points; p; p = p->next) {
    p->owner = line;
    last = p;
  }
  if (subType == T_POLYGON && points) {
    auto *closing = new FigPoint(points->x, points->y);
    closing->owner = line;
    last->next = closing;
    ++num_point;
  }
  return line;
}
