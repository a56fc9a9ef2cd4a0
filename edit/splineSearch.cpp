// Hit testing of a spline against its painted curve.
#include "edit/splineSearch.h"

#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/globals.h"
#include "render/u_draw_spline.h"

#include <cmath>

// The spline search hands this module's point callback to the X-spline
// evaluation, which takes a plain function: the search state therefore lives
// here for the duration of one evaluation.
namespace {

struct SplineSearch {
  int targetX = 0, targetY = 0;
  int tol = 0;
  bool firstPoint = true;
  int prevX = 0, prevY = 0;
  int foundX = 0, foundY = 0;
  int segX1 = 0, segY1 = 0, segX2 = 0, segY2 = 0;
};

SplineSearch search;

bool splineSearchPoint(int x, int y) {
  // The evaluation hands one more point after it was stopped; the first hit
  // stands.
  if (done)
    return true;
  if (search.firstPoint) {
    search.firstPoint = false;
    search.prevX = x;
    search.prevY = y;
    return true;
  }
  const float dx = float(x) - float(search.prevX), dy = float(y) - float(search.prevY);
  const float len2 = dx * dx + dy * dy;
  if (len2 > 0) {
    const float len = std::sqrt(len2);
    const float nx = -dy / len, ny = dx / len;
    const float ex = float(search.targetX) - float(search.prevX);
    const float ey = float(search.targetY) - float(search.prevY);
    const float d = nx * ex + ny * ey;
    const float tol = float(search.tol);
    if (std::fabs(d) <= tol) {
      const float tol2 = tol * tol;
      const float cx = float(search.targetX) - float(x), cy = float(search.targetY) - float(y);
      const float s = (dx * ex + dy * ey) / len2;
      if (tol2 >= ex * ex + ey * ey || tol2 >= cx * cx + cy * cy || (s >= 0 && s <= 1)) {
        search.foundX = round2(float(search.targetX) - nx * d);
        search.foundY = round2(float(search.targetY) - ny * d);
        search.segX1 = search.prevX;
        search.segY1 = search.prevY;
        search.segX2 = x;
        search.segY2 = y;
        done = true;
      }
    }
  }
  search.prevX = x;
  search.prevY = y;
  return true;
}

} // namespace

bool close_to_spline(CFigContext *ctx, FigSpline *spline, int x, int y, int tol, int *fx, int *fy,
                     int *x1, int *y1, int *x2, int *y2) {
  if (ctx == nullptr || spline == nullptr)
    return false;
  search = SplineSearch();
  search.targetX = x;
  search.targetY = y;
  search.tol = tol;
  const bool evaluated = (spline->subType % 2 != 0)
                             ? compute_closed_spline(ctx, spline, 0.5f, splineSearchPoint)
                             : compute_open_spline(ctx, spline, 0.5f, splineSearchPoint);
  if (!evaluated || !done)
    return false;
  *fx = search.foundX;
  *fy = search.foundY;
  *x1 = search.segX1;
  *y1 = search.segY1;
  *x2 = search.segX2;
  *y2 = search.segY2;
  return true;
}
