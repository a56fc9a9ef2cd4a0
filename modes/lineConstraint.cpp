/*
 * Computes where the free end of a segment lands under a direction constraint. constrainedLineEnd
 * picks a direction from the pointer's angle, then projects the pointer onto that line through the
 * fixed point; the LaTeX variant leaves the slope to latex_endpoint.
 */
#include "modes/lineConstraint.h"

#include "model/gfx_math.h"
#include "model/latex_slope.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

enum class Direction { Horizontal, Vertical, Rising, Falling };

// Sums of coordinates may leave the int range at the far edges of a drawing.
int clampToInt(int64_t v) {
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return int(v);
}

// dy counts upwards. dx is not 0.
Direction directionOf(int64_t dx, int64_t dy, bool manhattan, bool mountain) {
  // The quotient gives opposite pointers the same angle, between -90 and 90, so a line is chosen
  // rather than a heading. For dx = 10, dy = 3 it is about 16.7 degrees: horizontal when both
  // flags are set.
  const double degrees = std::atan(double(dy) / double(dx)) * 180.0 / M_PI;
  if (manhattan && mountain) {
    if (degrees < -67.5)
      return Direction::Vertical;
    if (degrees < -22.5)
      return Direction::Falling;
    if (degrees < 22.5)
      return Direction::Horizontal;
    if (degrees < 67.5)
      return Direction::Rising;
    return Direction::Vertical;
  }
  if (manhattan)
    return degrees >= -45.0 && degrees < 45.0 ? Direction::Horizontal : Direction::Vertical;
  return degrees < 0.0 ? Direction::Falling : Direction::Rising;
}

} // namespace

bool constrainedLineEnd(int fixX, int fixY, int x, int y, bool manhattan, bool mountain, int *ox,
                        int *oy) {
  // Widened before subtracting, as the difference of two ints may overflow.
  const int64_t dx = int64_t(x) - fixX;
  const int64_t dy = int64_t(fixY) - y;
  if (std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)) < 2.0)
    return false;
  if (!manhattan && !mountain) {
    *ox = x;
    *oy = y;
    return true;
  }
  Direction direction;
  // directionOf divides by dx, so a pointer straight above or below is settled here. With mountain
  // alone both diagonals are equally near, and Falling is taken.
  if (dx == 0)
    direction = manhattan ? Direction::Vertical : Direction::Falling;
  else
    direction = directionOf(dx, dy, manhattan, mountain);

  const int64_t ax = dx < 0 ? -dx : dx;
  const int64_t ay = dy < 0 ? -dy : dy;
  switch (direction) {
  case Direction::Horizontal:
    *ox = x;
    *oy = fixY;
    break;
  case Direction::Vertical:
    *ox = fixX;
    *oy = y;
    break;
  case Direction::Rising: // up and to the right on the screen
    // The longer extent follows the pointer and the other is derived from it. From (100, 100) with
    // the pointer at (130, 80), x stays 130 and y becomes 100 + 100 - 130 = 70.
    if (ax < ay) {
      *ox = clampToInt(int64_t(fixX) + fixY - y);
      *oy = y;
    } else {
      *ox = x;
      *oy = clampToInt(int64_t(fixX) + fixY - x);
    }
    break;
  case Direction::Falling: // down and to the right on the screen
    if (ax < ay) {
      *ox = clampToInt(int64_t(fixX) + y - fixY);
      *oy = y;
    } else {
      *ox = x;
      *oy = clampToInt(int64_t(fixY) + x - fixX);
    }
    break;
  }
  return true;
}

int latexStep(bool snapToGrid, double gridRound) {
  if (snapToGrid)
    return 1;
  const int step = round2(gridRound);
  return step < 1 ? 1 : step;
}

void latexLineEnd(int fixX, int fixY, int x, int y, bool arrow, int step, int *ox, int *oy) {
  latex_endpoint(fixX, fixY, x, y, ox, oy, arrow ? 1 : 0, step);
}
