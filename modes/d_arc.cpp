/*
 * Collects three presses in arcPoints and builds a FigArc from them. The stages hand over through
 * set_functions: arc_drawing_selected waits for the start, init_arc_drawing passes later presses
 * to get_arcpoint, and the third goes on to create_arcobject. They share num_point and the rubber
 * line's fixed end (fix_x, fix_y) and moving end (cur_x, cur_y). Lines are erased by drawing them
 * again, so these values must match what is on the canvas.
 */
#include "modes/d_arc.h"

#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "modes/modeEntries.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"
#include "modes/u_newArrow.h"

namespace {

void setArcPoint(int index, int x, int y) {
  arcPoints[index].x = x;
  arcPoints[index].y = y;
}

void chord(CFigContext *ctx, int from, int to) {
  elastic_line(ctx, arcPoints[from].x, arcPoints[from].y, arcPoints[to].x, arcPoints[to].y);
}

void rubberLine(CFigContext *ctx) {
  elastic_line(ctx, fix_x, fix_y, cur_x, cur_y);
}

// What the gesture shows, in the form the redraws call while it runs: the
// rubber line and, once two points are fixed, the first chord, which the
// next erase would otherwise leave behind after a repaint.
void elastic_arc(CFigContext *ctx, int, int, int, int) {
  if (num_point == 2)
    chord(ctx, 0, 1);
  rubberLine(ctx);
}

} // namespace

FigArc *createArcFromCurrentAttrs(CFigContext *ctx) {
  auto *arc = new FigArc;
  setCreationValues(ctx, arc);
  arc->objectType = O_ARC;
  arc->subType = cur_arctype;
  arc->capStyle = cur_capstyle;
  // Reads the shared arcPoints, so all three must be stored before this function is called.
  arc->direction = compute_direction(arcPoints[0], arcPoints[1], arcPoints[2]) ? 1 : 0;
  if (autoforwardarrow_mode)
    arc->forwardArrow = new_arrow(ctx, cur_arrowthick, cur_farrowtype, arc->thickness);
  if (autobackwardarrow_mode)
    arc->backwardArrow = new_arrow(ctx, cur_arrowthick, cur_barrowtype, arc->thickness);
  return arc;
}

void arc_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_arc_drawing, nullptr);
  reset_action_on();
}

void init_arc_drawing(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  setArcPoint(0, x, y);
  ctx->curObject = nullptr;
  num_point = 1;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  set_functions(nullptr, nullptr, freehand_line, get_arcpoint, cancel_arc_drawing);
  rubberLine(ctx);
  set_action_on();
  elastic_proc = elastic_arc;
}

void get_arcpoint(CFigContext *ctx, int x, int y) {
  if (x == fix_x && y == fix_y)
    return;
  if (num_point == 2) {
    create_arcobject(ctx, x, y);
    return;
  }
  // Erases the line to the last pointer position, then draws the chord to the press itself, which
  // stays.
  rubberLine(ctx);
  elastic_line(ctx, fix_x, fix_y, x, y);
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  setArcPoint(num_point, x, y);
  ++num_point;
  rubberLine(ctx);
}

void create_arcobject(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  rubberLine(ctx);
  elastic_line(ctx, fix_x, fix_y, x, y);
  cur_x = x;
  cur_y = y;
  setArcPoint(2, x, y);
  num_point = 3;
  // Both chords are erased here: the first dates from the second press, the other was drawn just
  // above with the same ends.
  chord(ctx, 0, 1);
  chord(ctx, 1, 2);

  float cx = 0.0f, cy = 0.0f;
  // Tested before the arc is allocated, so giving up here leaves nothing to free.
  if (!compute_arccenter(arcPoints[0], arcPoints[1], arcPoints[2], &cx, &cy)) {
    arc_drawing_selected(ctx);
    return;
  }
  FigArc *arc = createArcFromCurrentAttrs(ctx);
  arc->centerX = cx;
  arc->centerY = cy;
  for (int i = 0; i < 3; ++i) {
    arc->point[i].x = arcPoints[i].x;
    arc->point[i].y = arcPoints[i].y;
  }
  commitNewObject(ctx, arc, arc_drawing_selected);
}

void cancel_arc_drawing(CFigContext *ctx, int, int) {
  // With only the start fixed there is no chord yet, and drawing it would leave a line behind.
  if (num_point == 2)
    chord(ctx, 0, 1);
  rubberLine(ctx);
  arc_drawing_selected(ctx);
}

void registerArcMode() {
  registerCancelCreateObjFunction(cancel_arc_drawing);
  setModeEntry(cmd::CircularArc, arc_drawing_selected);
}
