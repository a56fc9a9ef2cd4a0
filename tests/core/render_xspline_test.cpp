// The X-spline engine: which points reach the callback, how many per
// segment, stopping early, and splines it must refuse.

#include "geom_shapes.h"
#include "model/FigContext.h"
#include "render/u_draw_spline.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

// Everything the callback received, duplicates included.
std::vector<QPoint> received;
// When set, the callback stops the evaluation at its first point.
bool stopAtFirst = false;

bool record(int x, int y) {
  received.emplace_back(x, y);
  if (stopAtFirst)
    done = true;
  return true;
}

class XSpline : public ::testing::Test {
protected:
  void SetUp() override {
    // 1200 pixels per inch: screen pixels equal FIG units.
    ctx.pixPerInchX = ctx.pixPerInchY = 1200;
    ctx.zoom = 1;
    received.clear();
    stopAtFirst = false;
  }
  void TearDown() override { stopAtFirst = false; }

  bool open(FigSpline *s, float precision = 0.5f) {
    received.clear();
    return compute_open_spline(&ctx, s, precision, record);
  }
  bool closed(FigSpline *s, float precision = 0.5f) {
    received.clear();
    return compute_closed_spline(&ctx, s, precision, record);
  }

  CFigContext ctx;
};

TEST_F(XSpline, CornerFactorsYieldTheControlPoints) {
  auto three = geomtest::makeSpline(4, {{0, 0}, {100, 50}, {200, 0}}, {0, 0, 0});
  ASSERT_TRUE(open(three.get()));
  EXPECT_EQ(received, (std::vector<QPoint>{{0, 0}, {100, 50}, {200, 0}}));

  // Two points: the last one is handed twice and stored once.
  auto two = geomtest::makeSpline(4, {{0, 0}, {30, 40}}, {0, 0});
  init_pointlist();
  ASSERT_TRUE(compute_open_spline(&ctx, two.get(), 0.5f, add_point_to_list));
  EXPECT_EQ(npoints, 2);
  EXPECT_EQ(polygon_points[0], QPoint(0, 0));
  EXPECT_EQ(polygon_points[1], QPoint(30, 40));
  ASSERT_TRUE(open(two.get()));
  EXPECT_EQ(received, (std::vector<QPoint>{{0, 0}, {30, 40}, {30, 40}}));
}

TEST_F(XSpline, ControlPointsAreConvertedToScreenPixels) {
  ctx.pixPerInchX = ctx.pixPerInchY = 80;
  ctx.shiftX = 10;
  auto spline = geomtest::makeSpline(4, {{0, 0}, {1200, 600}, {2400, 0}}, {0, 0, 0});
  ASSERT_TRUE(open(spline.get()));
  EXPECT_EQ(received, (std::vector<QPoint>{{-10, 0}, {70, 40}, {150, 0}}));
}

TEST_F(XSpline, CoarsestStepGivesFivePointsPerSegment) {
  // A precision this large makes every step exceed 0.2, which is the cap.
  auto spline = geomtest::makeSpline(0, {{0, 0}, {300, 0}}, {1, 1});
  ASSERT_TRUE(open(spline.get(), 10.0f));
  EXPECT_EQ(received.size(), 2u * 5u + 1u);
}

TEST_F(XSpline, StraightSegmentStepFollowsItsLength) {
  // 400 pixels on a straight chord: sqrt(400) / 2 = 10 steps of 0.05, so
  // the first segment yields 20 points; stopping after it hands p3 again.
  auto spline = geomtest::makeSpline(2, {{0, 0}, {400, 0}}, {-1, -1});
  stopAtFirst = true;
  ASSERT_TRUE(open(spline.get()));
  ASSERT_EQ(received.size(), 21u);
  EXPECT_EQ(received.front(), QPoint(0, 0));
  EXPECT_EQ(received.back(), QPoint(400, 0));
  for (size_t i = 1; i + 1 < received.size(); ++i) {
    EXPECT_EQ(received[i].y(), 0);
    EXPECT_GT(received[i].x(), received[i - 1].x());
  }
}

TEST_F(XSpline, DoneStopsAnOpenSplineAfterTheFirstSegment) {
  auto spline = geomtest::makeSpline(4, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {0, 0, 0, 0});
  stopAtFirst = true;
  ASSERT_TRUE(open(spline.get()));
  // The first window is (P0, P0, P1, P2): its point, then its p3.
  EXPECT_EQ(received, (std::vector<QPoint>{{0, 0}, {100, 100}}));
}

TEST_F(XSpline, ClosedSplineOfThreePoints) {
  auto spline = geomtest::makeSpline(5, {{0, 0}, {100, 0}, {50, 80}}, {0, 0, 0});
  ASSERT_TRUE(closed(spline.get()));
  // Three segments starting at P1, P2, P0, then the first curve point again.
  EXPECT_EQ(received, (std::vector<QPoint>{{100, 0}, {50, 80}, {0, 0}, {100, 0}}));

  stopAtFirst = true;
  ASSERT_TRUE(closed(spline.get()));
  EXPECT_EQ(received, (std::vector<QPoint>{{100, 0}, {100, 0}}));
}

TEST_F(XSpline, InterpolatingSplinePassesThroughItsPoints) {
  const std::vector<QPoint> control = {{0, 0}, {100, 100}, {200, 0}, {300, 100}};
  auto spline =
      geomtest::makeSpline(3, {{0, 0}, {100, 100}, {200, 0}, {300, 100}}, {-1, -1, -1, -1});
  ASSERT_TRUE(closed(spline.get()));
  for (const QPoint &p : control)
    EXPECT_NE(std::find(received.begin(), received.end(), p), received.end())
        << p.x() << ", " << p.y();
  EXPECT_EQ(received.front(), received.back());
}

TEST_F(XSpline, ApproximatingSplineStaysInsideItsPoints) {
  auto spline = geomtest::makeSpline(0, {{0, 0}, {100, 300}, {200, 0}, {300, 300}}, {0, 1, 1, 0});
  ASSERT_TRUE(open(spline.get()));
  const QRect hull(QPoint(0, 0), QPoint(300, 300));
  bool reachesMiddlePoint = false;
  for (const QPoint &p : received) {
    EXPECT_TRUE(hull.contains(p)) << p.x() << ", " << p.y();
    reachesMiddlePoint = reachesMiddlePoint || p == QPoint(100, 300);
  }
  EXPECT_FALSE(reachesMiddlePoint);
  EXPECT_EQ(received.front(), QPoint(0, 0));
  EXPECT_EQ(received.back(), QPoint(300, 300));
  // The curve is continuous: neighbouring points lie close together.
  for (size_t i = 1; i < received.size(); ++i)
    EXPECT_LE((received[i] - received[i - 1]).manhattanLength(), 40);
}

TEST_F(XSpline, RefusesWhatItCannotEvaluate) {
  auto onePoint = geomtest::makeSpline(0, {{0, 0}}, {0});
  auto closedTwo = geomtest::makeSpline(1, {{0, 0}, {10, 10}}, {0, 0});
  auto shortFactors = geomtest::makeSpline(0, {{0, 0}, {10, 10}, {20, 0}}, {0, 0});
  FigSpline empty;
  add_point_to_list(1, 1);
  done = true;
  EXPECT_FALSE(open(onePoint.get()));
  EXPECT_FALSE(closed(closedTwo.get()));
  EXPECT_FALSE(open(shortFactors.get()));
  EXPECT_FALSE(closed(shortFactors.get()));
  EXPECT_FALSE(open(&empty));
  EXPECT_FALSE(compute_open_spline(nullptr, onePoint.get(), 0.5f, record));
  EXPECT_FALSE(compute_open_spline(&ctx, shortFactors.get(), 0.5f, nullptr));
  EXPECT_TRUE(received.empty());
  // The buffer and the abort flag are reset all the same.
  EXPECT_EQ(npoints, 0);
  EXPECT_FALSE(done);
}

TEST_F(XSpline, WildShapeFactorsGiveFinitePointsNearTheSpline) {
  auto spline = geomtest::makeSpline(4, {{0, 0}, {100, 100}, {200, 0}}, {7.5, -40, std::nan("")});
  ASSERT_TRUE(open(spline.get()));
  ASSERT_FALSE(received.empty());
  const QRect near(QPoint(-200, -200), QPoint(400, 400));
  for (const QPoint &p : received)
    EXPECT_TRUE(near.contains(p)) << p.x() << ", " << p.y();
}

bool refuse(int x, int y) {
  received.emplace_back(x, y);
  return false;
}

TEST_F(XSpline, CallbackResultDoesNotStopTheEvaluation) {
  // A full point buffer refuses points; the curve is evaluated to its end.
  auto spline = geomtest::makeSpline(4, {{0, 0}, {100, 50}, {200, 0}}, {0, 0, 0});
  received.clear();
  ASSERT_TRUE(compute_open_spline(&ctx, spline.get(), 0.5f, refuse));
  EXPECT_EQ(received, (std::vector<QPoint>{{0, 0}, {100, 50}, {200, 0}}));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
