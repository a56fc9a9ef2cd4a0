// Slopes and end points of lines the LaTeX picture environment can draw.

#include "model/latex_slope.h"

#include <QPoint>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Both results are non-negative whatever the signs: 12 and -18 give 6 and 36. A zero operand makes
// lcm 0, and for (0, 0) gcd is 0 as well, so dividing by gcd without a check would fail there.
TEST(LatexSlope, GcdAndLcm) {
  const struct {
    int a, b, gcd, lcm;
  } cases[] = {
      {0, 5, 5, 0},   {-4, 0, 4, 0}, {12, -18, 6, 36}, {4, 6, 2, 12},
      {-4, 6, 2, 12}, {7, 7, 7, 7},  {1, 50, 1, 50},   {0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    EXPECT_EQ(lcm(c.a, c.b), c.lcm) << c.a << ", " << c.b;
  }
}

struct SlopeCase {
  const char *name;
  // A non-zero arrow picks the smaller set of slopes LaTeX has for vectors.
  int dx, dy, arrow;
  int sx, sy;
};

// The nearest angle wins. Direction (10, 7) lies at 34.99 degrees, 1.30 from slope 3:2 (33.69) but
// 1.88 from 4:3 (36.87).
TEST(LatexSlope, SlopeTable) {
  const SlopeCase cases[] = {
      {"34.99 degrees, lines", 10, 7, 0, 3, 2},
      {"34.99 degrees, arrows", 10, 7, 1, 3, 2},
      {"signs follow the direction", -10, 7, 0, -3, 2},
      {"downwards", 10, -7, 0, 3, -2},
      {"vertical up", 0, -5, 0, 0, -1},
      {"no direction", 0, 0, 0, 0, 1},
      {"nearly flat", 100, 2, 0, 1, 0},
      {"shallow line", 100, 10, 0, 6, 1},
      // Arrows have no (6, 1): the flat slope is nearer than (4, 1).
      {"shallow arrow", 100, 10, 1, 1, 0},
      {"steep", 10, 100, 0, 1, 6},
      {"diagonal", -5, -5, 1, -1, -1},
      {"horizontal", 9, 0, 0, 1, 0},
  };
  for (const SlopeCase &c : cases) {
    SCOPED_TRACE(c.name);
    // 99 occurs in no expected slope, so an output left unwritten fails, even for the row without
    // a direction.
    int sx = 99, sy = 99;
    get_slope(c.dx, c.dy, &sx, &sy, c.arrow);
    EXPECT_EQ(QPoint(sx, sy), QPoint(c.sx, c.sy));
  }
}

struct EndpointCase {
  const char *name;
  QPoint from, towards;
  int arrow, step;
  QPoint end;
};

// The longer axis is rounded to whole slope multiples counted from the start point: 100 along 6:1
// becomes 17 * 6 = 102, with y = 17. With step 6 both coordinates must be multiples of 6, so x
// moves in units of 36: 600 becomes 17 * 36 = 612.
TEST(LatexSlope, EndpointTable) {
  const EndpointCase cases[] = {
      {"flat", {0, 0}, {100, 2}, 0, 1, {100, 0}},
      {"slope 6:1", {0, 0}, {100, 10}, 0, 1, {102, 17}},
      {"steep", {0, 0}, {10, 100}, 0, 1, {17, 102}},
      {"backwards", {0, 0}, {-100, -10}, 0, 1, {-102, -17}},
      {"from elsewhere", {1000, 2000}, {1100, 2010}, 0, 1, {1102, 2017}},
      {"grid step, rounded down", {0, 0}, {1020, 0}, 0, 50, {1000, 0}},
      {"grid step, rounded up", {0, 0}, {1030, 0}, 0, 50, {1050, 0}},
      {"step shared with the slope", {0, 0}, {600, 100}, 0, 6, {612, 102}},
      {"vertical", {0, 0}, {0, -77}, 0, 10, {0, -80}},
      // Without a grid the step is 0; it counts as 1.
      {"step 0", {0, 0}, {100, 10}, 0, 0, {102, 17}},
      {"negative step", {0, 0}, {100, 10}, 0, -5, {102, 17}},
      {"no length", {40, 40}, {40, 40}, 0, 0, {40, 40}},
  };
  for (const EndpointCase &c : cases) {
    SCOPED_TRACE(c.name);
    int ox = 0, oy = 0;
    latex_endpoint(c.from.x(), c.from.y(), c.towards.x(), c.towards.y(), &ox, &oy, c.arrow, c.step);
    EXPECT_EQ(QPoint(ox, oy), c.end);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
