/*
 * Answers geometric questions about integer points: which segment of a point chain a position
 * falls on, and where an arc's centre, a tangent point or a turn lies. The two polyline searches
 * walk the chain from its start and leave the close test to close_to_vector, so the first matching
 * segment wins, not the nearest. The three-point direction test rests on compute_angle. No state
 * is kept and no object is changed; a found position is written only on success.
 */
#include "model/geom_helpers.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Widened to 64 bits before subtracting, since the difference of two far-apart ints can overflow.
// The bounds are inclusive.
bool withinSquare(int ax, int ay, int bx, int by, int tol) {
  return std::llabs(int64_t(ax) - bx) <= tol && std::llabs(int64_t(ay) - by) <= tol;
}

// Whether (px, py) lies outside the segment's box widened by tol, where
// close_to_vector finds nothing.
bool outsideSegmentBox(int x1, int y1, int x2, int y2, int px, int py, int tol) {
  return int64_t(px) < int64_t(std::min(x1, x2)) - tol ||
         int64_t(px) > int64_t(std::max(x1, x2)) + tol ||
         int64_t(py) < int64_t(std::min(y1, y2)) - tol ||
         int64_t(py) > int64_t(std::max(y1, y2)) + tol;
}

} // namespace

// The ends are tried before the line, so a position near a corner yields its exact coordinates and
// not a foot beside it. tol2 is a squared distance, which spares a square root.
bool close_to_vector(int x1, int y1, int x2, int y2, int px, int py, int tol, float tol2, int *fx,
                     int *fy) {
  if (withinSquare(px, py, x1, y1, tol)) {
    *fx = x1;
    *fy = y1;
    return true;
  }
  if (withinSquare(px, py, x2, y2, tol)) {
    *fx = x2;
    *fy = y2;
    return true;
  }
  const int64_t lox = int64_t(std::min(x1, x2)) - tol, hix = int64_t(std::max(x1, x2)) + tol;
  const int64_t loy = int64_t(std::min(y1, y2)) - tol, hiy = int64_t(std::max(y1, y2)) + tol;
  // The foot below is taken on the endless line through both ends; this box rejects positions far
  // beyond them.
  if (px < lox || px > hix || py < loy || py > hiy)
    return false;
  float footX, footY;
  // Also catches a segment of zero length, so the general case never divides by zero.
  if (x1 == x2) {
    footX = float(x1);
    footY = float(py);
  } else if (y1 == y2) {
    footX = float(px);
    footY = float(y1);
  } else {
    const float t = (float(x2) - float(x1)) / (float(y2) - float(y1));
    // u is the foot's y. For (0,0)-(10,10) and the position (4,6), t = 1 and u = (4 + 6) / 2 = 5:
    // the foot is (5,5), at squared distance 2.
    const float u = (((float(px) - float(x1)) + t * float(y1)) * t + float(py)) / (t * t + 1);
    footX = (u - float(y1)) * t + float(x1);
    footY = u;
  }
  const float ex = float(px) - footX, ey = float(py) - footY;
  if (tol2 > ex * ex + ey * ey) {
    *fx = round2(footX);
    *fy = round2(footY);
    return true;
  }
  return false;
}

bool close_to_polyline(FigLine *line, int x, int y, int tol, int endTol, int *fx, int *fy, int *x1,
                       int *y1, int *x2, int *y2) {
  if (line == nullptr || line->points == nullptr)
    return false;
  const FigPoint *first = line->points;
  // endTol applies to the first point only; the other points are matched with tol.
  if (withinSquare(x, y, first->x, first->y, endTol)) {
    const FigPoint *second = first->next ? first->next : first;
    *fx = *x1 = first->x;
    *fy = *y1 = first->y;
    *x2 = second->x;
    *y2 = second->y;
    return true;
  }
  const float tol2 = float(tol) * float(tol);
  for (const FigPoint *prev = first, *cur = first->next; cur != nullptr;
       prev = cur, cur = cur->next) {
    // Most segments of a large drawing lie far away: the same box test that
    // close_to_vector makes, without the call.
    if (outsideSegmentBox(prev->x, prev->y, cur->x, cur->y, x, y, tol))
      continue;
    if (close_to_vector(prev->x, prev->y, cur->x, cur->y, x, y, tol, tol2, fx, fy)) {
      *x1 = prev->x;
      *y1 = prev->y;
      *x2 = cur->x;
      *y2 = cur->y;
      return true;
    }
  }
  return false;
}

bool line_segment_search(CFigContext *ctx, FigLine *line, FigPoint **left, FigPoint **right,
                         int *leftIdx, int *rightIdx, int x, int y, int tol, int *fx, int *fy) {
  (void)ctx;
  *leftIdx = 0;
  *rightIdx = 1;
  if (line == nullptr || line->points == nullptr)
    return false;
  FigPoint *first = line->points;
  // On a chain of one point, *right comes back null although *rightIdx is 1.
  if (withinSquare(first->x, first->y, x, y, tol)) {
    *fx = first->x;
    *fy = first->y;
    *left = first;
    *right = first->next;
    return true;
  }
  const float tol2 = float(tol) * float(tol);
  // k is the index of prev. In a closed chain of five points the last segment has k = 3, and its
  // right index 4 becomes 0.
  int k = 0;
  for (FigPoint *prev = first, *cur = first->next; cur != nullptr;
       prev = cur, cur = cur->next, ++k) {
    if (!close_to_vector(prev->x, prev->y, cur->x, cur->y, x, y, tol, tol2, fx, fy))
      continue;
    *leftIdx = k;
    *rightIdx = k + 1;
    *left = prev;
    *right = cur;
    // The closing point of a closed polyline repeats the first point: links
    // refer to the first one.
    if (isClosed(line) && line->getNumPoints() == *rightIdx + 1) {
      *right = first;
      *rightIdx = 0;
    }
    return true;
  }
  return false;
}

bool compute_arccenter(int x1, int y1, int x2, int y2, int x3, int y3, float *cx, float *cy) {
  if ((x1 == x2 && y1 == y2) || (x1 == x3 && y1 == y3) || (x2 == x3 && y2 == y3))
    return false;
  const double dx12 = double(int64_t(x1) - x2), dy12 = double(int64_t(y1) - y2);
  const double dx13 = double(int64_t(x1) - x3), dy13 = double(int64_t(y1) - y3);
  // The sine of the angle at p1 between the chords to p2 and p3 is 0 for
  // collinear points, whichever of them lies in the middle.
  const double cross = dx12 * dy13 - dy12 * dx13;
  // Dividing by both chord lengths would give the sine, so the limit of 0.01, about 0.57 degrees,
  // holds at any size.
  if (std::fabs(cross) < 0.01 * std::hypot(dx12, dy12) * std::hypot(dx13, dy13))
    return false;
  const double t = double(x3) * x3 + double(y3) * y3;
  const double u = double(x1) * x1 + double(y1) * y1;
  const double v = double(x2) * x2 + double(y2) * y2;
  const double yc = ((t - u) * dx12 - (v - u) * dx13) / (2 * (dy12 * dx13 - dx12 * dy13));
  // If x1 equals x3, x2 must differ, or the points would be collinear and already rejected.
  const double xc =
      (x1 != x3) ? (2 * yc * dy13 + t - u) / (-2 * dx13) : (2 * yc * dy12 + v - u) / (-2 * dx12);
  const float fx = float(xc), fy = float(yc);
  if (!std::isfinite(fx) || !std::isfinite(fy))
    return false;
  *cx = fx;
  *cy = fy;
  return true;
}

bool compute_arccenter(const FigPoint &p1, const FigPoint &p2, const FigPoint &p3, float *cx,
                       float *cy) {
  return compute_arccenter(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, cx, cy);
}

// Turns the radius by a quarter and adds it to the point, giving a tangent point one radius away.
// With centre (0,0) and point (10,0), a non-zero dir gives (10,10), zero gives (10,-10).
void compute_normal(float cx, float cy, int x, int y, int dir, int *ox, int *oy) {
  const float fx = float(x), fy = float(y);
  if (dir != 0) {
    *ox = round2(fx - (fy - cy));
    *oy = round2(fy - (cx - fx));
  } else {
    *ox = round2(fx + (fy - cy));
    *oy = round2(fy + (cx - fx));
  }
}

// Angles run from 0 to 2 pi; atan covers only half the circle, so the signs pick the quadrant. A
// zero vector gives 3 pi / 2.
double compute_angle(double dx, double dy) {
  if (dx == 0)
    return dy > 0 ? M_PI_2 : 3 * M_PI_2;
  if (dy == 0)
    return dx > 0 ? 0.0 : M_PI;
  double a = std::atan(dy / dx);
  if (dx < 0)
    a += M_PI;
  else if (dy < 0)
    a += 2 * M_PI;
  return a;
}

// True for a counterclockwise turn as seen with y growing downward, hence the swapped y
// differences. A step from 3 pi / 2 to 0 gives d = -3 pi / 2, a left turn across the wrap; going
// straight on gives false.
bool compute_direction(int x1, int y1, int x2, int y2, int x3, int y3) {
  const double a = compute_angle(double(x2) - x1, double(y1) - y2);
  const double b = compute_angle(double(x3) - x2, double(y2) - y3);
  const double d = b - a;
  return (d > 0 && d < M_PI) || d < -M_PI;
}

bool compute_direction(const FigPoint &p1, const FigPoint &p2, const FigPoint &p3) {
  return compute_direction(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}
