/*
 * Turns pointer positions and object edges into grid positions. A plain point is rounded axis by
 * axis. A drag counts whole grid steps from its anchor, then adds the correction that puts an edge
 * of the tagged objects' box on a line, and a single snap pushes such an edge on to a line and
 * returns only the offset. Outputs stay untouched when the grid step is unusable. The only state
 * kept here is the installed point search and a running count of box measurements.
 */
#include "edit/gridSnap.h"

#include "edit/kindSearch.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/settings.h"
#include "render/grid.h"

#include <algorithm>
#include <cmath>

SnapPointSearch snapPointSearch = nullptr;

namespace {

// v rounded to the nearest multiple of step (shifted by offset), halves away
// from zero.
double roundAxis(double v, double step, double half, double offset) {
  // fmod keeps the sign of its first argument, so negative positions mirror positive ones: with
  // step 10 and half 5, 17 leaves 7 and becomes 20, while -17 leaves -7 and becomes -20.
  const double r = std::fmod(v + offset, step);
  if (std::fabs(r) < half)
    return v - r;
  return v >= 0.0 ? v - r + step : v - r - step;
}

quint64 snapMeasures = 0;

int edgeX(Orientation horizontal, int xmin, int xmax) {
  if (horizontal == ORIENT_LEFT)
    return xmin;
  if (horizontal == ORIENT_RIGHT)
    return xmax;
  return 0;
}

int edgeY(Orientation vertical, int ymin, int ymax) {
  if (vertical == ORIENT_TOP)
    return ymin;
  if (vertical == ORIENT_BOTTOM)
    return ymax;
  return 0;
}

} // namespace

// --- Rounding --------------------------------------------------------------

TaggedSnapBox measureTaggedSnapBox(CFigContext *ctx) {
  ++snapMeasures;
  TaggedSnapBox box;
  const bool withLineWidth = gridPreferences.snapToGridUsingLineWidth;
  const QList<FigObject *> *list = ctx->getWorkingRoot();
  for (FigObject *obj : *list) {
    if (!obj || !obj->tagged)
      continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    obj->getBounds(ctx, &x0, &y0, &x1, &y1, true, withLineWidth);
    // The first tagged object replaces the zero box; merging with it would drag the origin into
    // the bounds.
    if (!box.any) {
      box = TaggedSnapBox{true, x0, y0, x1, y1};
    } else {
      box.xmin = std::min(box.xmin, x0);
      box.ymin = std::min(box.ymin, y0);
      box.xmax = std::max(box.xmax, x1);
      box.ymax = std::max(box.ymax, y1);
    }
  }
  return box;
}

quint64 taggedSnapMeasures() {
  return snapMeasures;
}

void roundCoords(CFigContext *ctx, int *x, int *y) {
  if (!activeGrid(ctx) || !(gridPreferences.snapFlags & SNAP_TO_GRID))
    return;
  double step = 0.0;
  double half = 0.0;
  getGridRoundHalf(ctx, &step, &half);
  // Must come before the rounding, as fmod by a zero step gives NaN.
  if (!usableGridStep(step))
    return;
  double vx = *x;
  double vy = *y;
  // Odd columns sit half a step off in y, so x has to be rounded first. With step 100 and half 50,
  // y = 120 becomes 100 in an even column and 150 in an odd one.
  if (isIsoGrid(ctx->gridIndex)) {
    const double column = ISO_COLUMN_FACTOR * step;
    vx = roundAxis(vx, column, ISO_COLUMN_FACTOR * half, 0.0);
    // The column number is taken to the nearest whole number first: x / column
    // can come out a hair below an even number, which the plain remainder test
    // would call odd.
    const bool oddColumn = std::fmod(std::round(vx / column), 2.0) != 0.0;
    vy = roundAxis(vy, step, half, oddColumn ? half : 0.0);
  } else {
    vx = roundAxis(vx, step, half, 0.0);
    vy = roundAxis(vy, step, half, 0.0);
  }
  *x = round2(vx);
  *y = round2(vy);
}

bool roundCoordsToObjectPoint(CFigContext *ctx, int *x, int *y) {
  if (!ctx || !(gridPreferences.snapFlags & SNAP_TO_VERTEX) || !snapPointSearch)
    return false;
  const int tolerance = searchTolerance(ctx, 5);
  // The current object is skipped so that it does not snap to its own points.
  const FigPoint *point = snapPointSearch(ctx, ctx->curObject, tolerance, *x, *y);
  if (!point)
    return false;
  *x = point->x;
  *y = point->y;
  // Also true when the position already lay exactly on the point.
  return true;
}

void roundCoordsSnapCurObjectToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical,
                                    int fixX, int fixY, int *x, int *y,
                                    const TaggedSnapBox *known) {
  if (!activeGrid(ctx))
    return;
  if (horizontal == ORIENT_CENTER && vertical == ORIENT_CENTER) {
    roundCoords(ctx, x, y);
    return;
  }
  const TaggedSnapBox box = known ? *known : measureTaggedSnapBox(ctx);
  if (!box.any) {
    roundCoords(ctx, x, y);
    return;
  }
  const double ex = edgeX(horizontal, box.xmin, box.xmax);
  const double ey = edgeY(vertical, box.ymin, box.ymax);
  const double step = getGridRound(ctx);
  if (!usableGridStep(step))
    return;
  const double sx = isIsoGrid(ctx->gridIndex) ? step * ISO_COLUMN_FACTOR : step;

  int ax = fixX;
  int ay = fixY;
  // Steps are counted from the rounded anchor, but the result is offset from the raw one, since
  // the objects move by the difference between pointer and raw anchor.
  roundCoords(ctx, &ax, &ay);

  const double signX = *x > fixX ? 1.0 : -1.0;
  // Half a step towards the drag before truncating gives the nearest whole step count. With step
  // 100, anchor 100, pointer 230 and edge 460, nx is 1 and rx is 60, so x becomes 240 and the edge
  // moves by 140 to 600.
  const double nx = std::trunc((*x + signX * sx / 2.0 - ax) / sx);
  const double rx = distanceAboveGridLine(ex, sx);
  if (rx > sx / 2.0)
    *x = fixX + round2(nx * sx + sx - rx);
  else
    *x = fixX + round2(nx * sx - rx);

  const double signY = *y > fixY ? 1.0 : -1.0;
  const double ny = std::trunc((*y + signY * step / 2.0 - ay) / step);
  const double ry = distanceAboveGridLine(ey, step);
  const int w = ry > step / 2.0 ? round2(step - ry) : round2(-ry);
  *y = fixY + round2(ny * step + w);
}

void snapObjectsToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical, int *dx,
                       int *dy) {
  // Early returns leave dx and dy unwritten, so the caller must set them beforehand.
  if (!ctx)
    return;
  const TaggedSnapBox box = measureTaggedSnapBox(ctx);
  const int ex = edgeX(horizontal, box.xmin, box.xmax);
  const int ey = edgeY(vertical, box.ymin, box.ymax);
  const double step = getGridRound(ctx);
  if (!usableGridStep(step))
    return;
  const bool iso = isIsoGrid(ctx->gridIndex);
  const double sx = iso ? step * ISO_COLUMN_FACTOR : step;
  const int d = (horizontal == ORIENT_RIGHT || vertical == ORIENT_BOTTOM) ? 1 : -1;

  const double rx = distanceAboveGridLine(ex, sx);
  int fx = round2(horizontal == ORIENT_RIGHT ? sx - rx : -rx);
  // An edge within one unit of its target line counts as being on it and moves a whole step
  // instead, so repeating the snap keeps advancing.
  if (fx >= -1 && fx <= 1)
    fx = d * round2(sx);
  int nx = ex + fx;

  const double ry = distanceAboveGridLine(ey, step);
  int fy = round2(vertical == ORIENT_BOTTOM ? step - ry : -ry);
  if (fy >= -1 && fy <= 1)
    fy = d * round2(step);
  int ny = ey + fy;

  // Removes the unit left by that tolerance when grid snapping is on: a left edge at 501 with step
  // 100 goes to 401, then 400. Isometric grids are left out because roundCoords would shift y by
  // the column's parity.
  if (!iso)
    roundCoords(ctx, &nx, &ny);
  *dx = nx - ex;
  *dy = ny - ey;
}
