// Geometry helpers: nearness to segments, polylines and rendered splines,
// arc centres, tangents, angles and turning direction.

#include "edit/splineSearch.h"
#include "geom_shapes.h"
#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "render/gfx_lowlevel.h"

#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// The helpers are checked against small shapes whose answers can be worked out by hand. They
// return whether there is a result and pass it back through pointers, so the tests read those
// values only after a success, or check that a failure left them alone. Tables cover the single
// segment, the arc centre and the angles, while the searches along polylines and splines also
// report which segment was hit. y grows downwards, as on the screen, which decides what counts as
// a counter-clockwise turn.
struct VectorCase {
  const char *name;
  QPoint p1, p2, pos;
  int tol;
  bool near;
  // This is compared only when near is true, so the rows that expect no hit leave it empty.
  QPoint found;
};

TEST(GeometryHelpers, CloseToVectorTable) {
  // For (3, 3) and a tolerance of 5 the foot would be (3, 0), but the start point is reported. The
  // diagonal rows share the foot (50, 50): (60, 40) is about 14.1 away and within 20, (70, 30) is
  // about 28.3 away. In the last row the x difference of 4294967294 does not fit an int, so it has
  // to be computed in a wider type.
  const VectorCase cases[] = {
      // The end-point square wins even where the foot would be nearer.
      {"near the start", {0, 0}, {100, 0}, {3, 3}, 5, true, {0, 0}},
      {"near the end", {0, 0}, {100, 0}, {104, -2}, 5, true, {100, 0}},
      {"distance equal to tol is not near", {0, 0}, {100, 0}, {50, 5}, 5, false, {}},
      {"just inside", {0, 0}, {100, 0}, {50, 4}, 5, true, {50, 0}},
      {"vertical", {0, 0}, {0, 100}, {3, 50}, 5, true, {0, 50}},
      {"diagonal foot", {0, 0}, {100, 100}, {60, 40}, 20, true, {50, 50}},
      {"diagonal too far", {0, 0}, {100, 100}, {70, 30}, 20, false, {}},
      {"outside the box", {0, 0}, {100, 0}, {200, 0}, 5, false, {}},
      {"extreme coordinates", {-2147483647, 0}, {2147483647, 0}, {0, 2}, 5, true, {0, 0}},
  };
  for (const VectorCase &c : cases) {
    SCOPED_TRACE(c.name);
    int fx = -99, fy = -99;
    EXPECT_EQ(close_to_vector(c.p1.x(), c.p1.y(), c.p2.x(), c.p2.y(), c.pos.x(), c.pos.y(), c.tol,
                              float(c.tol * c.tol), &fx, &fy),
              c.near);
    if (c.near) {
      EXPECT_EQ(QPoint(fx, fy), c.found);
    }
  }
}

TEST(GeometryHelpers, CloseToPolyline) {
  auto line = geomtest::makeLine(1, {{0, 0}, {100, 0}, {100, 100}});
  int fx, fy, x1, y1, x2, y2;
  // The first point has its own tolerance.
  ASSERT_TRUE(close_to_polyline(line.get(), 8, 8, 2, 10, &fx, &fy, &x1, &y1, &x2, &y2));
  // The point (8, 8) is out of reach for the general tolerance of 2, but within the 10 that
  // applies to the first point.
  EXPECT_EQ(QPoint(fx, fy), QPoint(0, 0));
  // Even when the first point itself is hit, the second pair holds the end of the segment that
  // starts there.
  EXPECT_EQ(QPoint(x2, y2), QPoint(100, 0));

  ASSERT_TRUE(close_to_polyline(line.get(), 102, 60, 5, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  // The second segment is vertical at x 100, so the foot of (102, 60) keeps the y of 60.
  EXPECT_EQ(QPoint(fx, fy), QPoint(100, 60));
  EXPECT_EQ(QPoint(x1, y1), QPoint(100, 0));
  EXPECT_EQ(QPoint(x2, y2), QPoint(100, 100));

  EXPECT_FALSE(close_to_polyline(line.get(), 50, 50, 5, 5, &fx, &fy, &x1, &y1, &x2, &y2));

  auto single = geomtest::makeLine(1, {{10, 10}});
  ASSERT_TRUE(close_to_polyline(single.get(), 11, 9, 2, 2, &fx, &fy, &x1, &y1, &x2, &y2));
  // A line of one point has no segment, and its only point is returned in the second pair.
  EXPECT_EQ(QPoint(x2, y2), QPoint(10, 10));
  EXPECT_FALSE(close_to_polyline(single.get(), 50, 50, 2, 2, &fx, &fy, &x1, &y1, &x2, &y2));

  // A line without points must be refused before its first point is read.
  FigLine empty;
  EXPECT_FALSE(close_to_polyline(&empty, 0, 0, 5, 5, &fx, &fy, &x1, &y1, &x2, &y2));
}

TEST(GeometryHelpers, LineSegmentSearchReportsTheClosingPointAsFirst) {
  const auto corners = {QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100),
                        QPoint(0, 0)};
  // The fifth point repeats the first. The same five points are used below as an open line, so
  // only the subtype makes the difference.
  auto box = geomtest::makeLine(2, corners);
  FigPoint *left = nullptr, *right = nullptr;
  int leftIdx = -1, rightIdx = -1, fx = 0, fy = 0;
  ASSERT_TRUE(line_segment_search(nullptr, box.get(), &left, &right, &leftIdx, &rightIdx, 2, 50, 3,
                                  &fx, &fy));
  // (2, 50) is next to the left side, which runs from point 3 to point 4. In a closed shape point
  // 4 is the first point again, so index 0 and the head of the chain are reported.
  EXPECT_EQ(leftIdx, 3);
  EXPECT_EQ(left, box->getPoint(3));
  EXPECT_EQ(rightIdx, 0);
  EXPECT_EQ(right, box->points);
  EXPECT_EQ(QPoint(fx, fy), QPoint(0, 50));

  // The same chain as an open polyline keeps the last point.
  auto open = geomtest::makeLine(1, corners);
  ASSERT_TRUE(line_segment_search(nullptr, open.get(), &left, &right, &leftIdx, &rightIdx, 2, 50, 3,
                                  &fx, &fy));
  // An open line does not join its ends, so the last point remains a point of its own although it
  // lies on the first.
  EXPECT_EQ(rightIdx, 4);
  EXPECT_EQ(right, open->getPoint(4));

  ASSERT_TRUE(line_segment_search(nullptr, box.get(), &left, &right, &leftIdx, &rightIdx, 1, -1, 3,
                                  &fx, &fy));
  // (1, -1) is close to the corner where the first and the last side meet. The first side along
  // the chain wins, which gives the indices 0 and 1.
  EXPECT_EQ(left, box->points);
  EXPECT_EQ(right, box->getPoint(1));
  EXPECT_EQ(leftIdx, 0);
  EXPECT_EQ(rightIdx, 1);

  EXPECT_FALSE(line_segment_search(nullptr, box.get(), &left, &right, &leftIdx, &rightIdx, 50, 50,
                                   3, &fx, &fy));
  FigLine empty;
  EXPECT_FALSE(
      line_segment_search(nullptr, &empty, &left, &right, &leftIdx, &rightIdx, 0, 0, 3, &fx, &fy));
}

struct ArcCentreCase {
  const char *name;
  QPoint p1, p2, p3;
  bool ok;
  // The expected centre matters only when ok is true. In the other rows the outputs must keep the
  // values they had before the call.
  float cx, cy;
};

TEST(GeometryHelpers, ArcCentreTable) {
  // In the mirrored chords row the centre (0, 125) is 125 from the first point, and also from
  // (100, 50), as the root of 100 squared plus 75 squared. The remaining rows cover points on one
  // line in different orders and points that coincide, neither of which fixes a single circle.
  const ArcCentreCase cases[] = {
      {"half circle", {0, 0}, {10, 10}, {20, 0}, true, 10, 0},
      // Both chords rise equally steeply from p1: a valid arc.
      {"mirrored chords", {0, 0}, {100, 50}, {-100, 50}, true, 0, 125},
      {"vertical first and last", {0, 0}, {50, 50}, {0, 100}, true, 0, 50},
      {"collinear", {0, 0}, {10, 0}, {20, 0}, false, 0, 0},
      {"collinear, first point in the middle", {0, 0}, {10, 0}, {-10, 0}, false, 0, 0},
      {"collinear diagonal, first in the middle", {0, 0}, {10, 10}, {-20, -20}, false, 0, 0},
      {"first equals second", {5, 5}, {5, 5}, {20, 0}, false, 0, 0},
      {"first equals last", {5, 5}, {10, 0}, {5, 5}, false, 0, 0},
      {"second equals last", {5, 5}, {10, 0}, {10, 0}, false, 0, 0},
      {"all equal", {5, 5}, {5, 5}, {5, 5}, false, 0, 0},
  };
  for (const ArcCentreCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The start value is not an expected centre in any row, so a write on failure would show up
    // below.
    float cx = -1234, cy = -1234;
    const FigPoint p1(c.p1.x(), c.p1.y()), p2(c.p2.x(), c.p2.y()), p3(c.p3.x(), c.p3.y());
    EXPECT_EQ(compute_arccenter(p1, p2, p3, &cx, &cy), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(cx + 0.0f, c.cx);
      EXPECT_FLOAT_EQ(cy, c.cy);
    } else {
      EXPECT_EQ(cx, -1234);
      EXPECT_EQ(cy, -1234);
    }
  }
}

TEST(GeometryHelpers, ArcCentreIsAlwaysFinite) {
  float cx = 0, cy = 0;
  // The value fits an int, but the distance of 4000000000 between the first and the last point
  // does not. Either answer is accepted; an accepted arc must have a finite centre.
  const int big = 2000000000;
  if (compute_arccenter(-big, 0, 0, big, big, 0, &cx, &cy)) {
    EXPECT_TRUE(std::isfinite(cx));
    EXPECT_TRUE(std::isfinite(cy));
  }
  // Nearly collinear points count as collinear.
  EXPECT_FALSE(compute_arccenter(0, 0, 1000, 1, 2000, 0, &cx, &cy));
}

TEST(GeometryHelpers, NormalAngleAndDirection) {
  int ox = 0, oy = 0;
  // The result is the second point moved at right angles to the line by the line's own length:
  // (100, 0) becomes (100, 100) for direction 1 and (100, -100) for direction 0.
  compute_normal(0, 0, 100, 0, 1, &ox, &oy);
  EXPECT_EQ(QPoint(ox, oy), QPoint(100, 100));
  compute_normal(0, 0, 100, 0, 0, &ox, &oy);
  EXPECT_EQ(QPoint(ox, oy), QPoint(100, -100));
  compute_normal(0.5f, 0, 10, 0, 0, &ox, &oy);
  EXPECT_EQ(QPoint(ox, oy), QPoint(10, -10)); // -9.5 rounds away from zero

  // Angles run from 0 up to, but not including, a full turn, so (-1, -1) gives 5/4 of pi where
  // atan2 would give a negative angle. A vector of length zero has no angle, and the function
  // returns 3/2 of pi for it.
  const struct {
    double dx, dy, angle;
  } angles[] = {
      {0, 0, 3 * M_PI / 2},
      {-1, 0, M_PI},
      {0, 1, M_PI / 2},
      {0, -1, 3 * M_PI / 2},
      {1, 0, 0},
      {1, 1, M_PI / 4},
      {-1, 1, 3 * M_PI / 4},
      {-1, -1, 5 * M_PI / 4},
      {1, -1, 7 * M_PI / 4},
  };
  for (const auto &a : angles)
    EXPECT_NEAR(compute_angle(a.dx, a.dy), a.angle, 1e-12) << a.dx << ", " << a.dy;

  // Up on the screen after going right is a counter-clockwise turn.
  EXPECT_TRUE(compute_direction(FigPoint(0, 0), FigPoint(100, 0), FigPoint(100, -100)));
  EXPECT_FALSE(compute_direction(FigPoint(0, 0), FigPoint(100, 0), FigPoint(100, 100)));
  // Going left and then down the screen also turns counter-clockwise, so the answer does not
  // depend on the first direction alone.
  EXPECT_TRUE(compute_direction(0, 0, -100, 0, -100, 100));
  EXPECT_FALSE(compute_direction(0, 0, -100, 0, -100, -100));
}

// The spline search works on the curve in screen pixels; at 1200 pixels per
// inch and zoom 1 those equal FIG units.
class SplineSearch : public ::testing::Test {
protected:
  // Both resolutions and the zoom are needed for the scale of 1; with another value the expected
  // points below would have to be converted.
  void SetUp() override {
    ctx.pixPerInchX = ctx.pixPerInchY = 1200;
    ctx.zoom = 1;
  }
  CFigContext ctx;
  // The calls of a test share these outputs, so a check after a failed call could see the values
  // of an earlier one.
  int fx = 0, fy = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

TEST_F(SplineSearch, FindsTheFirstNearSegmentOfTheCurve) {
  // Shape factors of 0 make the curve follow its corners, so the rendered segments are the two
  // straight sides and the results can be exact.
  auto spline = geomtest::makeSpline(4, {{0, 0}, {100, 0}, {100, 100}}, {0, 0, 0});
  ASSERT_TRUE(close_to_spline(&ctx, spline.get(), 50, 3, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  EXPECT_EQ(QPoint(fx, fy), QPoint(50, 0));
  EXPECT_EQ(QPoint(x1, y1), QPoint(0, 0));
  EXPECT_EQ(QPoint(x2, y2), QPoint(100, 0));

  ASSERT_TRUE(close_to_spline(&ctx, spline.get(), 103, 50, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  EXPECT_EQ(QPoint(fx, fy), QPoint(100, 50));
  EXPECT_EQ(QPoint(x1, y1), QPoint(100, 0));
  EXPECT_EQ(QPoint(x2, y2), QPoint(100, 100));

  // Near the corner both segments qualify; the first along the curve wins.
  ASSERT_TRUE(close_to_spline(&ctx, spline.get(), 98, 2, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  EXPECT_EQ(QPoint(x2, y2), QPoint(100, 0));
  EXPECT_EQ(QPoint(fx, fy), QPoint(98, 0));

  // Near an end point the foot may lie beyond the segment.
  ASSERT_TRUE(close_to_spline(&ctx, spline.get(), -3, 0, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  // close_to_vector would move such a hit to the end point (0, 0); this search returns the foot on
  // the extended line as it is.
  EXPECT_EQ(QPoint(fx, fy), QPoint(-3, 0));

  EXPECT_FALSE(close_to_spline(&ctx, spline.get(), 50, 50, 5, &fx, &fy, &x1, &y1, &x2, &y2));
}

TEST_F(SplineSearch, FollowsTheCurveNotTheControlPolygon) {
  // An interpolating spline passes through its middle point.
  auto spline = geomtest::makeSpline(2, {{0, 0}, {100, 100}, {200, 0}}, {0, -1, 0});
  ASSERT_TRUE(close_to_spline(&ctx, spline.get(), 100, 102, 3, &fx, &fy, &x1, &y1, &x2, &y2));
  // The curve is drawn as short straight pieces and the hit is a foot on one of them, so it may
  // miss the exact peak by a little.
  EXPECT_NEAR(fx, 100, 2);
  EXPECT_NEAR(fy, 100, 2);
  // An approximating spline does not reach its middle point.
  auto approx = geomtest::makeSpline(0, {{0, 0}, {100, 100}, {200, 0}}, {0, 1, 0});
  // The query is the middle control point itself, so a search along the control points instead of
  // the curve would wrongly succeed.
  EXPECT_FALSE(close_to_spline(&ctx, approx.get(), 100, 100, 3, &fx, &fy, &x1, &y1, &x2, &y2));
}

TEST_F(SplineSearch, RefusesSplinesThatCannotBeEvaluated) {
  // The query point (0, 0) is a control point in each of these cases, so a false result comes from
  // the refusal and not from the distance. One point gives no curve, a closed spline needs more
  // than two, and points without shape factors cannot be evaluated.
  auto onePoint = geomtest::makeSpline(0, {{0, 0}}, {0});
  EXPECT_FALSE(close_to_spline(&ctx, onePoint.get(), 0, 0, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  auto closedTwo = geomtest::makeSpline(1, {{0, 0}, {10, 0}}, {0, 0});
  EXPECT_FALSE(close_to_spline(&ctx, closedTwo.get(), 0, 0, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  auto noFactors = geomtest::makeSpline(0, {{0, 0}, {10, 0}}, {});
  EXPECT_FALSE(close_to_spline(&ctx, noFactors.get(), 0, 0, 5, &fx, &fy, &x1, &y1, &x2, &y2));
  EXPECT_FALSE(close_to_spline(&ctx, nullptr, 0, 0, 5, &fx, &fy, &x1, &y1, &x2, &y2));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
