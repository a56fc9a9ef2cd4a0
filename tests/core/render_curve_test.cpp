// The pixel stepper for arcs and rounded boxes.

#include "model/FigContext.h"
#include "render/curve.h"
#include "render/gfx_lowlevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<QPoint> bufferContents() {
  return std::vector<QPoint>(polygon_points, polygon_points + npoints);
}

bool neighbours(const QPoint &a, const QPoint &b) {
  return a != b && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

class CurveStepper : public ::testing::Test {
protected:
  void SetUp() override {
    ctx.pixPerInchX = ctx.pixPerInchY = 80;
    ctx.zoom = 1;
    ctx.shiftX = ctx.shiftY = 0;
    init_pointlist();
  }
  void TearDown() override { init_pointlist(); }

  CFigContext ctx;
};

struct ArcCase {
  const char *name;
  QPoint start, end; // relative to the centre, y up
  int direction;
  QPoint centre;    // screen pixels
  int stepX, stepY; // sign of the screen steps along the walk (0: any)
};

TEST_F(CurveStepper, QuarterCircleTable) {
  const ArcCase cases[] = {
      {"counter-clockwise, up and left", {100, 0}, {0, 100}, 1, {200, 200}, -1, -1},
      {"clockwise, down and left", {100, 0}, {0, -100}, 0, {200, 200}, -1, 1},
      {"counter-clockwise from the top", {0, 100}, {-100, 0}, 1, {200, 200}, -1, 1},
      {"clockwise from the left", {-100, 0}, {0, 100}, 0, {300, 300}, 1, -1},
  };
  for (const ArcCase &c : cases) {
    SCOPED_TRACE(c.name);
    init_pointlist();
    curve(&ctx, c.start.x(), c.start.y(), c.end.x(), c.end.y(), false, c.direction, 100, 100,
          c.centre.x(), c.centre.y(), false);
    const std::vector<QPoint> pts = bufferContents();
    ASSERT_GE(pts.size(), 100u);
    const QPoint endPixel(c.centre.x() + c.end.x(), c.centre.y() - c.end.y());
    EXPECT_EQ(pts.front(), QPoint(c.centre.x() + c.start.x(), c.centre.y() - c.start.y()));
    int inWindow = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const QPoint rel = pts[i] - c.centre;
      EXPECT_NEAR(std::hypot(rel.x(), rel.y()), 100.0, 1.0) << i;
      if (i == 0)
        continue;
      EXPECT_TRUE(neighbours(pts[i - 1], pts[i])) << i;
      const QPoint step = pts[i] - pts[i - 1];
      EXPECT_NE(step.x(), -c.stepX) << i;
      EXPECT_NE(step.y(), -c.stepY) << i;
      if (std::abs(pts[i].x() - endPixel.x()) < 3 && std::abs(pts[i].y() - endPixel.y()) < 3 &&
          pts[i] != endPixel)
        ++inWindow;
    }
    // The walk ends on the third pixel inside the 5 x 5 window about the end.
    EXPECT_EQ(inWindow, 3);
    EXPECT_LE(std::abs(pts.back().x() - endPixel.x()), 2);
    EXPECT_LE(std::abs(pts.back().y() - endPixel.y()), 2);
  }
}

TEST_F(CurveStepper, FullCircleEndsOnItsStart) {
  curve(&ctx, 50, 0, 50, 0, false, 1, 50, 50, 100, 100, false);
  const std::vector<QPoint> pts = bufferContents();
  ASSERT_GT(pts.size(), 200u);
  EXPECT_EQ(pts.front(), QPoint(150, 100));
  EXPECT_EQ(pts.back(), QPoint(150, 100));
  int xmin = 1000, xmax = -1000, ymin = 1000, ymax = -1000;
  for (const QPoint &p : pts) {
    xmin = std::min(xmin, p.x());
    xmax = std::max(xmax, p.x());
    ymin = std::min(ymin, p.y());
    ymax = std::max(ymax, p.y());
  }
  EXPECT_EQ(QRect(QPoint(xmin, ymin), QPoint(xmax, ymax)), QRect(QPoint(50, 50), QPoint(150, 150)));
}

TEST_F(CurveStepper, PieWedgeClosesThroughTheCentre) {
  curve(&ctx, 100, 0, 0, 100, true, 1, 100, 100, 200, 200, false);
  const std::vector<QPoint> pts = bufferContents();
  ASSERT_GE(pts.size(), 3u);
  EXPECT_EQ(pts[pts.size() - 2], QPoint(200, 200));
  EXPECT_EQ(pts.back(), QPoint(300, 200));
}

TEST_F(CurveStepper, ScaledArcUsesTheViewOfTheDocument) {
  ctx.shiftX = 10;
  ctx.shiftY = 20;
  // Radius 1500 FIG units is 100 pixels at 80 pixels per inch.
  curve(&ctx, 1500, 0, 0, 1500, false, 1, 1500, 1500, 3000, 3000, true);
  const std::vector<QPoint> pts = bufferContents();
  ASSERT_FALSE(pts.empty());
  EXPECT_EQ(pts.front(), QPoint(290, 180));
  EXPECT_LE(std::abs(pts.back().x() - 190), 2);
  EXPECT_LE(std::abs(pts.back().y() - 80), 2);
}

TEST_F(CurveStepper, DegenerateInputs) {
  curve(&ctx, 100, 0, 0, 100, false, 1, 0, 100, 0, 0, false);
  EXPECT_EQ(npoints, 0);
  curve(&ctx, 100, 0, 0, 100, false, 1, 100, 0, 0, 0, false);
  EXPECT_EQ(npoints, 0);
  curve(nullptr, 100, 0, 0, 100, false, 1, 100, 100, 0, 0, false);
  EXPECT_EQ(npoints, 0);

  // A radius below half a pixel is no curve to walk: its end pixels only.
  curve(&ctx, 7, 0, 0, 7, true, 1, 7, 7, 1200, 1200, true);
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{80, 80}}));

  // An end point off the circle is never reached: the walk ends when the
  // buffer is full.
  init_pointlist();
  curve(&ctx, 10, 0, 500, 500, false, 1, 10, 10, 0, 0, false);
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);
}

TEST_F(CurveStepper, FullBufferEndsTheWalk) {
  for (long i = 0; i < MAX_POLYGON_POINTS - 10; ++i)
    add_point_to_list(int(i), -5);
  curve(&ctx, 100, 0, -100, 0, false, 1, 100, 100, 0, 0, false);
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);
}

TEST_F(CurveStepper, RoundedBoxOutline) {
  calculate_arcbox(&ctx, 0, 0, 1200, 600, 150, 1);
  const std::vector<QPoint> pts = bufferContents();
  ASSERT_FALSE(pts.empty());
  EXPECT_EQ(pts.front(), QPoint(0, 30));
  const std::vector<QPoint> passes = {{0, 10},  {10, 0},  {70, 0},  {80, 10},
                                      {80, 30}, {70, 40}, {10, 40}, {0, 30}};
  auto at = pts.begin() + 1;
  for (const QPoint &p : passes) {
    at = std::find(at, pts.end(), p);
    ASSERT_NE(at, pts.end()) << "missing " << p.x() << ", " << p.y();
  }
  for (size_t i = 1; i < pts.size(); ++i) {
    EXPECT_GE(pts[i].x(), 0);
    EXPECT_LE(pts[i].x(), 80);
    EXPECT_GE(pts[i].y(), 0);
    EXPECT_LE(pts[i].y(), 40);
  }
  EXPECT_LE((pts.back() - QPoint(0, 30)).manhattanLength(), 1);
}

TEST_F(CurveStepper, RoundedBoxWithTinyCornersStaysABox) {
  calculate_arcbox(&ctx, 0, 0, 1200, 600, 3, 1);
  const std::vector<QPoint> pts = bufferContents();
  ASSERT_FALSE(pts.empty());
  EXPECT_LT(pts.size(), 20u);
  for (const QPoint &p : pts) {
    EXPECT_GE(p.x(), 0);
    EXPECT_LE(p.x(), 80);
    EXPECT_GE(p.y(), 0);
    EXPECT_LE(p.y(), 40);
  }
}

} // namespace
