// The tangent and normal modes.
#include "modes/e_tangent.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/gfx_math.h"
#include "model/u_list.h"
#include "model/u_msg.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_newArrow.h"
#include "modes/u_search.h"

#include <cmath>

namespace {

// Both modes install the same click handler, and the `tangent` flag is what tells them apart when
// tangent_or_normal runs, so each entry has to set it.
void enterMode(bool tangentMode) {
  init_searchproc_left(tangent_or_normal);
  init_searchproc_middle(nullptr);
  set_functions(nullptr, nullptr, nullptr, object_search_left, nullptr);
  tangent = tangentMode;
}

} // namespace

void tangent_selected(CFigContext *) {
  enterMode(true);
}

void normal_selected(CFigContext *) {
  enterMode(false);
}

bool tangent_or_normal(CFigContext *ctx, FigObject *hit, int, int, int, int hitX, int hitY) {
  if (!ctx || !hit || !smart_points_valid)
    return false;
  // The two smart points span the direction of the curve at the hit; only their difference is
  // used, never their position. The line itself is centred on (hitX, hitY).
  const float dx = float(smart_point2.x) - float(smart_point1.x);
  const float dy = float(smart_point2.y) - float(smart_point1.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two points this close give no direction worth drawing along.
  if ((dx == 0.0f && dy == 0.0f) || length < 2.0f) {
    put_msg("%s", "singularity, can't draw tangent/normal");
    return false;
  }
  const float unit = float(ctx->metric ? FIG_UNITS_PER_CM : FIG_UNITS_PER_INCH);
  // Half the wanted length, because the line extends this far to both sides of the hit point.
  const float half = cur_tangnormlen * unit * 0.5f;
  // The return above leaves length at 2 or more, so these divisions never meet zero.
  const float ux = dx * half / length;
  const float uy = dy * half / length;
  if (tangent) {
    tangent_normal_line(ctx, hitX, hitY, ux, uy);
    put_msg("%s", "added tangent");
  } else {
    // A quarter turn of the tangent offset: (30, 40) becomes (-40, 30), equally long and
    // perpendicular.
    tangent_normal_line(ctx, hitX, hitY, -uy, ux);
    put_msg("%s", "added normal");
  }
  return true;
}

void tangent_normal_line(CFigContext *ctx, int x, int y, float dx, float dy) {
  if (!ctx)
    return;
  // Rounded once and then both subtracted and added, so the hit point stays the exact middle of
  // the line.
  const int ex = round2(double(dx));
  const int ey = round2(double(dy));
  auto *line = new FigLine;
  setCreationValues(ctx, line);
  line->subType = T_POLYLINE;
  line->capStyle = cur_capstyle;
  line->joinStyle = cur_joinstyle;
  line->radius = 0;
  FigPoint *last = nullptr;
  line->points = append_point(x - ex, y - ey, &last);
  append_point(x, y, &last);
  append_point(x + ex, y + ey, &last);
  if (autoforwardarrow_mode)
    line->forwardArrow = new_arrow(ctx, cur_arrowthick, cur_farrowtype, line->thickness);
  if (autobackwardarrow_mode)
    line->backwardArrow = new_arrow(ctx, cur_arrowthick, cur_barrowtype, line->thickness);
  // The attribute page stays and the mode with it.
  CommitSteps steps;
  steps.showAttributes = false;
  commitNewObject(ctx, line, nullptr, steps);
}
