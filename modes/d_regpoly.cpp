/*
 * Draws regular polygons in two presses and computes their corners by stepping an angle round the
 * centre. The first press stores the centre in fix_x and fix_y and starts the band; the second
 * erases it, builds a closed chain of points and commits a polygon that takes the chain. The band
 * and both chain builders read the shared cur_numsides when they run.
 */
#include "modes/d_regpoly.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/u_list.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The rubber polygon in the form the redraws call, so that a repaint during
// the gesture shows it again and the next move erases what is on screen.
void elastic_regpoly(CFigContext *ctx, int cx, int cy, int x, int y) {
  elastic_poly(ctx, cx, cy, x, y, cur_numsides);
}

// c + round2(v), kept in the int range: a script may ask for any radius.
int corner(int c, double v) {
  // Summed in 64 bits before clamping: 2147483000 plus 1000 gives 2147483647 instead of wrapping
  // to a negative coordinate.
  const long long sum = (long long)c + round2(v);
  return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

FigLine *createRegpolyFromCurrentAttrs(CFigContext *ctx) {
  auto *polygon = new FigLine;
  setCreationValues(ctx, polygon);
  polygon->penStyle = -1;
  polygon->subType = T_POLYGON;
  polygon->capStyle = cur_capstyle;
  polygon->joinStyle = cur_joinstyle;
  polygon->radius = 0;
  return polygon;
}

// With four sides, centre (0, 0) and press (100, 0), the chain is (100, 0), (0, -100), (-100, 0),
// (0, 100), (100, 0).
FigPoint *calculateRepolyPoints(int cx, int cy, int x, int y) {
  const int n = cur_numsides;
  if (n < 1)
    return nullptr;
  const double dx = double(x) - cx;
  const double dy = double(y) - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  const double start = compute_angle(dx, dy);
  FigPoint *last = nullptr;
  // The first corner is the press itself, not recomputed, so rounding cannot shift it; the loop
  // therefore starts at 1.
  FigPoint *first = append_point(x, y, &last);
  for (int i = 1; i < n; ++i) {
    double theta = start - i * 2.0 * M_PI / n;
    // Adding a full turn leaves the cosine and sine as they are, so the corner does not move.
    if (theta < 0.0)
      theta += 2.0 * M_PI;
    append_point(corner(cx, r * std::cos(theta)), corner(cy, r * std::sin(theta)), &last);
  }
  append_point(x, y, &last);
  return first;
}

FigPoint *calculateRepolyPoints(int cx, int cy, double r, double start) {
  const int n = cur_numsides;
  if (n < 1)
    return nullptr;
  FigPoint *last = nullptr;
  FigPoint *first = nullptr;
  for (int i = 0; i < n; ++i) {
    double theta = i * 2.0 * M_PI / n + start;
    if (theta < 0.0)
      theta += 2.0 * M_PI;
    FigPoint *p =
        append_point(corner(cx, r * std::cos(theta)), corner(cy, r * std::sin(theta)), &last);
    if (!first)
      first = p;
  }
  // Closing with the stored corner, already rounded and clamped, makes both ends match exactly;
  // first is set because n is at least 1.
  append_point(first->x, first->y, &last);
  return first;
}

void regpoly_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_regpoly_drawing, nullptr);
  reset_action_on();
}

void init_regpoly_drawing(CFigContext *ctx, int x, int y) {
  if (ctx)
    ctx->curObject = nullptr;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  set_functions(nullptr, nullptr, resizing_poly, create_regpoly, cancel_regpoly);
  elastic_regpoly(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  elastic_proc = elastic_regpoly;
}

void create_regpoly(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  // A polygon needs a radius: the band stays as it is and the gesture goes
  // on.
  if (x == fix_x && y == fix_y)
    return;
  elastic_regpoly(ctx, fix_x, fix_y, cur_x, cur_y);
  FigPoint *points = calculateRepolyPoints(fix_x, fix_y, x, y);
  // Null means cur_numsides is below 1; the band is already gone and no line has been made, so
  // entering the mode again is enough.
  if (!points) {
    regpoly_drawing_selected(ctx);
    return;
  }
  FigLine *polygon = createRegpolyFromCurrentAttrs(ctx);
  polygon->points = points;
  commitNewObject(ctx, polygon, regpoly_drawing_selected);
}

void cancel_regpoly(CFigContext *ctx, int, int) {
  elastic_regpoly(ctx, fix_x, fix_y, cur_x, cur_y);
  regpoly_drawing_selected(ctx);
}
