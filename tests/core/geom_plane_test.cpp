// Plane geometry: intersections, outlines, joins and bounds of thick
// polylines, stretching, rotation, angles and ellipse points.

#include "geom_shapes.h"
#include "model/u_geom.h"

#include <QPoint>
#include <QRect>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// A result of 0 means the lines cross, 1 that a segment has no length, 2 that they are parallel. t
// and u are the positions of the crossing along the first and second segment, as fractions of
// their lengths.
struct IntersectionCase {
  const char *name;
  int x1, y1, x2, y2, x3, y3, x4, y4;
  int result;
  int ix, iy;
  double t, u;
};

// Segments count as endless lines, so a caller that needs a real crossing must check that t and u
// lie in 0..1. For "beyond both segments" the crossing (20, 0) gives t = 20 / 10 = 2 and u = (0 -
// 5) / 5 = -1. In the huge case a difference reaches 4000000000, more than a 32-bit int holds.
TEST(PlaneGeometry, IntersectionTable) {
  const IntersectionCase cases[] = {
      {"crossing", 0, 0, 10, 0, 5, -5, 5, 5, 0, 5, 0, 0.5, 0.5},
      {"halves round away from zero", 0, 0, 3, 1, 0, 1, 3, 0, 0, 2, 1, 0.5, 0.5},
      {"negative halves", 0, 0, -3, -1, 0, -1, -3, 0, 0, -2, -1, 0.5, 0.5},
      {"beyond both segments", 0, 0, 10, 0, 20, 5, 20, 10, 0, 20, 0, 2.0, -1.0},
      {"vertical first line measures t on y", 0, 0, 0, 10, -5, 4, 5, 4, 0, 0, 4, 0.4, 0.5},
      {"huge coordinates", -2000000000, 0, 2000000000, 0, 0, -2000000000, 0, 2000000000, 0, 0, 0,
       0.5, 0.5},
      {"parallel", 0, 0, 10, 0, 0, 5, 10, 5, 2, 777, 777, 0.0, 0.0},
      {"first segment has no length", 3, 3, 3, 3, 0, 0, 10, 10, 1, 777, 777, 0.0, 0.0},
      {"second segment has no length", 0, 0, 10, 10, 4, 4, 4, 4, 1, 777, 777, 0.0, 0.0},
  };
  for (const IntersectionCase &c : cases) {
    SCOPED_TRACE(c.name);
    // On failure the two kinds of output differ: ix and iy keep their old 777, while t and u are
    // reset from 9 to 0.
    int ix = 777, iy = 777;
    double t = 9.0, u = 9.0;
    EXPECT_EQ(intersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &ix, &iy, &t, &u),
              c.result);
    EXPECT_EQ(ix, c.ix);
    EXPECT_EQ(iy, c.iy);
    EXPECT_DOUBLE_EQ(t, c.t);
    EXPECT_DOUBLE_EQ(u, c.u);
  }
}

struct OutlineCase {
  const char *name;
  long x1, y1, x2, y2;
  float width;
  // The first two corners belong to the start of the line, the last two to its end.
  QPoint corners[4];
};

// Each corner lies half a width off the line, at right angles to it, and is then rounded. Width 10
// on the diagonal gives 5 / sqrt(2) = 3.54 per axis, so 4. A line without length has no direction
// and yields the corners of one diagonal, twice.
TEST(PlaneGeometry, OutlineTable) {
  const OutlineCase cases[] = {
      {"horizontal", 0, 0, 100, 0, 10, {{0, -5}, {0, 5}, {100, 5}, {100, -5}}},
      {"half pixel rounds outward", 0, 0, 100, 0, 5, {{0, -3}, {0, 3}, {100, 3}, {100, -3}}},
      {"diagonal", 0, 0, 100, 100, 10, {{4, -4}, {-4, 4}, {96, 104}, {104, 96}}},
      {"zero length", 10, 10, 10, 10, 4, {{8, 8}, {12, 12}, {8, 8}, {12, 12}}},
  };
  for (const OutlineCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The fifth point repeats the first to close the outline, so the array needs room for five.
    QPoint out[5];
    calc_outline(c.x1, c.y1, c.x2, c.y2, out, c.width);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(out[i], c.corners[i]) << "corner " << i;
    EXPECT_EQ(out[4], out[0]);
  }
}

struct LineBoundsCase {
  const char *name;
  std::vector<QPoint> points;
  bool joinLastToFirst;
  float width;
  // 0 is miter, 1 round, 2 bevel and 3 no join.
  int joinStyle;
  int xmin, ymin, xmax, ymax;
};

// The miter of the sharp turn at (100, 0) would run far to the right; five widths of 10 cap it at
// x = 150, where no join leaves 100. Closing the right angle with round joins moves ymax from 100
// to 105. One point becomes a square of the line width: 10 - 2.5 gives 8 and 10 + 2.5 gives 13.
TEST(PlaneGeometry, LineBoundsTable) {
  const std::vector<QPoint> rightAngle = {{0, 0}, {100, 0}, {100, 100}};
  const std::vector<QPoint> sharp = {{0, 0}, {100, 0}, {0, 5}};
  const LineBoundsCase cases[] = {
      {"right angle, miter", rightAngle, false, 10, 0, 0, -5, 105, 100},
      {"right angle, round", rightAngle, false, 10, 1, 0, -5, 105, 100},
      {"right angle, bevel", rightAngle, false, 10, 2, 0, -5, 105, 100},
      {"right angle, no joins", rightAngle, false, 10, 3, 0, -5, 105, 100},
      {"closing round join", rightAngle, true, 10, 1, 0, -5, 105, 105},
      {"sharp miter limited to five widths", sharp, false, 10, 0, 0, -5, 150, 10},
      {"sharp turn without joins", sharp, false, 10, 3, 0, -5, 100, 10},
      {"one point", {{10, 20}}, false, 5, 0, 8, 18, 13, 23},
  };
  for (const LineBoundsCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QPoint> pts = c.points;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    calc_linebounds(pts.data(), long(pts.size()), c.joinLastToFirst, c.width, c.joinStyle, &xmin,
                    &ymin, &xmax, &ymax);
    EXPECT_EQ(xmin, c.xmin);
    EXPECT_EQ(ymin, c.ymin);
    EXPECT_EQ(xmax, c.xmax);
    EXPECT_EQ(ymax, c.ymax);
  }
}

TEST(PlaneGeometry, LineBoundsOfDegenerateInput) {
  int xmin = 1, ymin = 1, xmax = 1, ymax = 1;
  // With a count of 0 the null array is accepted and the bounds become 0 instead of keeping their
  // old 1.
  calc_linebounds(nullptr, 0, true, 10, 0, &xmin, &ymin, &xmax, &ymax);
  EXPECT_EQ(QRect(QPoint(xmin, ymin), QPoint(xmax, ymax)), QRect(QPoint(0, 0), QPoint(0, 0)));

  // Repeated points give zero-length segments; every join style copes.
  QPoint same[] = {{50, 50}, {50, 50}, {50, 50}, {60, 50}};
  // Only the least extent is checked, as join styles may reach differently: half the width around
  // (50, 50) and x = 60 must be covered.
  for (int style = 0; style <= 3; ++style) {
    calc_linebounds(same, 4, true, 10, style, &xmin, &ymin, &xmax, &ymax);
    EXPECT_LE(xmin, 45);
    EXPECT_GE(xmax, 60);
    EXPECT_LE(ymin, 45);
    EXPECT_GE(ymax, 55);
  }
}

// The outline of the previous segment comes from its own calc_outline call and ends where the
// current one starts. A previous outline of (-1, -1) corners means there is no such segment.
// Refusals leave out untouched, which the 7s show.
TEST(PlaneGeometry, JoinPointsNeedAPreviousSegmentAndAKnownStyle) {
  QPoint prev[5], cur[5], out[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
  calc_outline(0, 0, 100, 0, prev, 10);
  calc_outline(100, 0, 100, 100, cur, 10);
  EXPECT_FALSE(calc_joinpoints(cur, 100, 0, prev, 3, 10, out));
  EXPECT_FALSE(calc_joinpoints(cur, 100, 0, prev, 4, 10, out));
  QPoint none[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  EXPECT_FALSE(calc_joinpoints(cur, 100, 0, none, 1, 10, out));
  EXPECT_EQ(out[0], QPoint(7, 7));

  // A round join is spanned by four points half a width, 5, around the shared point (100, 0).
  ASSERT_TRUE(calc_joinpoints(cur, 100, 0, prev, 1, 10, out));
  EXPECT_EQ(out[0], QPoint(95, 0));
  EXPECT_EQ(out[1], QPoint(100, -5));
  EXPECT_EQ(out[2], QPoint(105, 0));
  EXPECT_EQ(out[3], QPoint(100, 5));

  ASSERT_TRUE(calc_joinpoints(cur, 100, 0, prev, 0, 10, out));
  EXPECT_EQ(out[0], QPoint(105, -5)); // the miter corner on the outer side
  EXPECT_EQ(out[2], QPoint(100, 0));

  // The bevel joins the outer corner at the end of the first segment, (100, -5), to the one at the
  // start of the second, (105, 0).
  ASSERT_TRUE(calc_joinpoints(cur, 100, 0, prev, 2, 10, out));
  EXPECT_EQ(out[0], QPoint(100, -5));
  EXPECT_EQ(out[1], QPoint(105, 0));
}

// The edges of both segments are parallel here, so they have no single meeting point to use as a
// miter corner.
TEST(PlaneGeometry, StraightContinuationHasNoMiter) {
  QPoint prev[5], cur[5], out[4];
  calc_outline(0, 0, 100, 0, prev, 10);
  calc_outline(100, 0, 200, 0, cur, 10);
  EXPECT_FALSE(calc_joinpoints(cur, 100, 0, prev, 0, 10, out));
  // Turning straight back on itself has none either.
  calc_outline(100, 0, 0, 0, cur, 10);
  EXPECT_FALSE(calc_joinpoints(cur, 100, 0, prev, 0, 10, out));
}

struct LengthenCase {
  const char *name;
  QPoint p1, p2;
  double f;
  bool atStart, atEnd;
  QPoint r1, r2;
};

// With both flags set the start moves first, and the end is then scaled from the line already
// lengthened: (0, 10) becomes (-10, 10), whose length of 20 doubles to 40 and puts the end at 30.
TEST(PlaneGeometry, LengthenLineTable) {
  const LengthenCase cases[] = {
      {"double from the start", {0, 0}, {10, 0}, 2, false, true, {0, 0}, {20, 0}},
      {"double towards the start", {0, 0}, {10, 0}, 2, true, false, {-10, 0}, {10, 0}},
      {"both ends scale twice", {0, 0}, {10, 0}, 2, true, true, {-10, 0}, {30, 0}},
      {"rounded", {0, 0}, {3, 0}, 1.5, false, true, {0, 0}, {5, 0}},
      {"shrink diagonal", {0, 0}, {30, 40}, 0.5, false, true, {0, 0}, {15, 20}},
      {"no length", {5, 5}, {5, 5}, 3, true, true, {5, 5}, {5, 5}},
  };
  for (const LengthenCase &c : cases) {
    SCOPED_TRACE(c.name);
    int x1 = c.p1.x(), y1 = c.p1.y(), x2 = c.p2.x(), y2 = c.p2.y();
    lengthen_line(&x1, &y1, &x2, &y2, c.f, c.atStart, c.atEnd);
    EXPECT_EQ(QPoint(x1, y1), c.r1);
    EXPECT_EQ(QPoint(x2, y2), c.r2);
  }
}

// The amount is a length added at each chosen end, not a factor. A (30, 40) line is 50 long, so 10
// more scales it by 1.2 to (36, 48). Without length there is no direction, and the points stay.
TEST(PlaneGeometry, LengthenDash) {
  int x1 = 0, y1 = 0, x2 = 10, y2 = 0;
  lengthen_dash(&x1, &y1, &x2, &y2, 5, true, true);
  EXPECT_EQ(QPoint(x1, y1), QPoint(-5, 0));
  EXPECT_EQ(QPoint(x2, y2), QPoint(15, 0));

  x1 = 0, y1 = 0, x2 = 30, y2 = 40;
  lengthen_dash(&x1, &y1, &x2, &y2, 10, false, true);
  EXPECT_EQ(QPoint(x1, y1), QPoint(0, 0));
  EXPECT_EQ(QPoint(x2, y2), QPoint(36, 48));

  x1 = 4, y1 = 4, x2 = 4, y2 = 4;
  lengthen_dash(&x1, &y1, &x2, &y2, 10, true, true);
  EXPECT_EQ(QPoint(x1, y1), QPoint(4, 4));
  EXPECT_EQ(QPoint(x2, y2), QPoint(4, 4));
}

// Halves round away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
TEST(PlaneGeometry, PointByFactorAndLimit) {
  int x = 0, y = 0;
  getPointByFactor(0, 0, 10, 5, 0.5, &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(5, 3));
  getPointByFactor(0, 0, -10, -5, 0.5, &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(-5, -3));

  // Only the size is capped, at 5 here; the sign survives.
  EXPECT_DOUBLE_EQ(limitValue(0, 3, 5), 3);
  EXPECT_DOUBLE_EQ(limitValue(0, 10, 5), 5);
  EXPECT_DOUBLE_EQ(limitValue(0, -10, 5), -5);
  EXPECT_DOUBLE_EQ(limitValue(0, 5, 5), 5);
}

TEST(PlaneGeometry, RotatePoint) {
  int x = 0, y = 0;
  rotatePoint(0, 0, 100, 0, &x, &y, M_PI / 2);
  EXPECT_EQ(QPoint(x, y), QPoint(0, -100)); // counter-clockwise on the y-down canvas
  rotatePoint(10, 10, 110, 10, &x, &y, M_PI);
  EXPECT_EQ(QPoint(x, y), QPoint(-90, 10));
  rotatePoint(0, 0, 3, 0, &x, &y, M_PI / 4);
  EXPECT_EQ(QPoint(x, y), QPoint(2, -2));
}

struct AngleCase {
  const char *name;
  int vx, vy, wx, wy;
  double angle;
};

// Positive angles run counter-clockwise as seen on the y-down canvas, so turning from x to +y is
// negative. Opposite vectors give +pi, not -pi.
TEST(PlaneGeometry, AngleTable) {
  const AngleCase cases[] = {
      {"equal vectors", 3, 7, 3, 7, 0.0},
      {"equal long vectors", 123457, 98765, 123457, 98765, 0.0},
      {"x then y", 1, 0, 0, 1, -M_PI / 2},
      {"x then minus y", 1, 0, 0, -1, M_PI / 2},
      {"opposite", 5, 5, -5, -5, M_PI},
      {"zero vector", 0, 0, 1, 0, 0.0},
  };
  for (const AngleCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The first vector starts at (10, 10) and the second at the origin: only their directions may
    // matter.
    const double a = getAngle(10, 10, 10 + c.vx, 10 + c.vy, 0, 0, c.wx, c.wy);
    // For equal vectors rounding can push a cosine just above 1, and acos of that would be NaN.
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_NEAR(a, c.angle, 1e-9);
  }
  EXPECT_DOUBLE_EQ(getCrossProduct(1, 2, 3, 4), 1 * 4 - 2 * 3);
}

TEST(PlaneGeometry, SignAndFlips) {
  EXPECT_EQ(sign(-7), -1);
  EXPECT_EQ(sign(0), 0);
  EXPECT_EQ(sign(9), 1);

  // A flip means the end lies on the other side of the center: x offset +50 against -40. The
  // differing sizes do not count.
  FigEllipse a, b;
  a.center = FigPoint(100, 100);
  a.end = FigPoint(150, 130);
  b.center = FigPoint(100, 100);
  b.end = FigPoint(60, 130);
  EXPECT_TRUE(isFlippedX(&a, &b));
  EXPECT_FALSE(isFlippedY(&a, &b));
  b.end = FigPoint(160, 70);
  EXPECT_FALSE(isFlippedX(&a, &b));
  EXPECT_TRUE(isFlippedY(&a, &b));
}

// The flag picks the root: true gives the larger coordinate, false the smaller. With radius 10 and
// offset 6 the other offset is 8. A failure also returns 0, which can be a valid coordinate, so
// callers must look at ok.
TEST(PlaneGeometry, EllipsePoints) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(getEllipseY(0, 0, 10, 10, 6, true, &ok), 8);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(getEllipseY(100, 50, 10, 20, 100, false, &ok), 30);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(getEllipseX(0, 0, 10, 10, 6, false, &ok), -8);
  EXPECT_TRUE(ok);

  // ok is set back to true before each failing call, so the function itself has to clear it.
  ok = true;
  EXPECT_DOUBLE_EQ(getEllipseY(0, 0, 10, 10, 11, true, &ok), 0);
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_DOUBLE_EQ(getEllipseX(0, 0, 10, 10, -11, true, &ok), 0);
  EXPECT_FALSE(ok);
  // A flat ellipse has no points to offer, not a NaN.
  ok = true;
  EXPECT_DOUBLE_EQ(getEllipseY(0, 0, 0, 10, 0, true, &ok), 0);
  EXPECT_FALSE(ok);

  EXPECT_DOUBLE_EQ(getTangentOnEllipseAngle(0, 0, 10, 10, 10, 0), M_PI / 2);
  EXPECT_DOUBLE_EQ(getTangentOnEllipseAngle(0, 0, 10, 10, 0, 10), 0);
  // The point need not lie on the ellipse. The slope is x * ry² / (y * rx²) = 10 * 100 / (10 *
  // 400) = 0.25.
  EXPECT_NEAR(getTangentOnEllipseAngle(0, 0, 20, 10, 10, 10), std::atan(0.25), 1e-12);
  EXPECT_DOUBLE_EQ(getTangentOnEllipseAngle(5, 5, 10, 10, 5, 5), 0);
}

// The first is the leg opposite the angle, 10 * sin(30°), the second the adjacent one, 10 *
// cos(60°).
TEST(PlaneGeometry, TriangleLegsAndSecondPoint) {
  EXPECT_NEAR(getAforCandAngle(10, M_PI / 6), 5, 1e-12);
  EXPECT_NEAR(getBforCandAngle(10, M_PI / 3), 5, 1e-12);

  int ex = 0, ey = 0;
  get2ndPointForLine(0, 0, M_PI / 2, 100, &ex, &ey);
  EXPECT_EQ(QPoint(ex, ey), QPoint(0, -100));
  get2ndPointForLine(0, 0, 0, 100.9, &ex, &ey);
  EXPECT_EQ(QPoint(ex, ey), QPoint(100, 0)); // truncated, not rounded
  get2ndPointForLine(0, 0, M_PI, 100.9, &ex, &ey);
  EXPECT_EQ(QPoint(ex, ey), QPoint(-100, 0)); // toward zero
}

TEST(PlaneGeometry, PointArrayStopsAtCapacity) {
  auto line = geomtest::makeLine(1, {{1, 2}, {3, 4}, {5, 6}});
  QPoint pts[3];
  long n = -1;
  getPointArray(line.get(), pts, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(pts[2], QPoint(5, 6));
  QPoint two[2];
  // n reports the points stored, not those the line has, so a caller can detect the end of valid
  // entries but not that points were left out.
  getPointArray(line.get(), two, &n, 2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(two[1], QPoint(3, 4));
  FigLine empty;
  getPointArray(&empty, pts, &n);
  EXPECT_EQ(n, 0);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
