// The pixel stepper for arcs and rounded boxes.

#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "render/curve.h"
#include "render/gfx_lowlevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace TRAZEL_UNITY_ID {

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

  // An end point far off the circle is never reached: the walk stops where
  // it passes the end's angle (45 degrees here).
  init_pointlist();
  curve(&ctx, 10, 0, 500, 500, false, 1, 10, 10, 0, 0, false);
  ASSERT_GT(npoints, 2);
  ASSERT_LT(npoints, 20);
  const QPoint last = polygon_points[npoints - 1];
  EXPECT_LE(std::abs(last.x() + last.y()), 2) << last.x() << ", " << last.y();
  EXPECT_NEAR(std::hypot(last.x(), last.y()), 10.0, 1.0);

  // An end at the centre gives the walk no angle to stop at: one revolution.
  init_pointlist();
  curve(&ctx, 40, 0, 0, 0, false, 1, 40, 40, 0, 0, false);
  EXPECT_LT(npoints, 4 * 80 + 40);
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

// An arc as the arc painter hands it to the stepper: three integer points on
// a circle, the centre recomputed from them in single precision, the radius
// and the relative points rounded to FIG units.
struct PaintedArc {
  int xstart, ystart, xend, yend, radius, cx, cy, direction;
  double sweep;    // radians, in the walking direction
  double lengthPx; // on the screen
};

bool makePaintedArc(std::mt19937 &rng, float scale, PaintedArc *arc) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double r = 2.0 + 3000.0 * unit(rng) * unit(rng);
  const double mx = 20000.0 * unit(rng), my = 20000.0 * unit(rng);
  const double from = 2.0 * M_PI * unit(rng);
  const double sweep = (0.05 + 1.9 * unit(rng)) * M_PI;
  const double sense = unit(rng) < 0.5 ? 1.0 : -1.0;
  int px[3], py[3];
  for (int i = 0; i < 3; ++i) {
    const double t = from + sense * sweep * i / 2.0;
    px[i] = round2(mx + r * std::cos(t));
    py[i] = round2(my - r * std::sin(t)); // FIG y grows downwards
  }
  float cx = 0, cy = 0;
  if (!compute_arccenter(px[0], py[0], px[1], py[1], px[2], py[2], &cx, &cy))
    return false;
  const float dx1 = float(px[0]) - cx, dy1 = cy - float(py[0]);
  const float dx3 = float(px[2]) - cx, dy3 = cy - float(py[2]);
  // Counter-clockwise with y upwards when the turn from the first to the
  // last point through the middle one is positive.
  const double turn =
      double(px[1] - px[0]) * double(py[1] - py[2]) - double(py[0] - py[1]) * double(px[2] - px[1]);
  if (turn == 0)
    return false;
  arc->direction = turn > 0 ? 1 : 0;
  arc->xstart = round2(dx1);
  arc->ystart = round2(dy1);
  arc->xend = round2(dx3);
  arc->yend = round2(dy3);
  arc->radius = round2(std::sqrt(double(dx1) * dx1 + double(dy1) * dy1));
  arc->cx = round2(cx);
  arc->cy = round2(cy);
  arc->sweep = sweep;
  arc->lengthPx = sweep * r * scale;
  return arc->radius > 0;
}

TEST_F(CurveStepper, RandomArcsStopAtTheirEndAtEveryZoom) {
  std::mt19937 rng(20261214);
  for (float zoom : {1.0f, 10.0f, 99.99f}) {
    ctx.zoom = zoom;
    const float s = screenScaleX(&ctx);
    int walked = 0, offWindow = 0;
    for (int attempt = 0; attempt < 600; ++attempt) {
      PaintedArc arc;
      if (!makePaintedArc(rng, s, &arc) || arc.lengthPx > 50000)
        continue;
      ++walked;
      init_pointlist();
      curve(&ctx, arc.xstart, arc.ystart, arc.xend, arc.yend, false, arc.direction, arc.radius,
            arc.radius, arc.cx, arc.cy, true);
      SCOPED_TRACE(::testing::Message()
                   << "zoom " << zoom << " arc " << attempt << " length " << arc.lengthPx);
      ASSERT_LT(npoints, MAX_POLYGON_POINTS);
      // The walk covers the arc once: between length / sqrt 2 (all
      // diagonal steps) and the length itself, give or take its ends.
      EXPECT_GE(double(npoints), arc.lengthPx / std::sqrt(2.0) - 8);
      EXPECT_LE(double(npoints), arc.lengthPx + 8);

      const QPoint centre(scaleToScreen(s, float(arc.cx)), scaleToScreen(s, float(arc.cy)));
      const QPoint start(scaleToScreen(s, float(arc.xstart)), scaleToScreen(s, float(arc.ystart)));
      const QPoint end(scaleToScreen(s, float(arc.xend)), scaleToScreen(s, float(arc.yend)));
      const QPoint lastScreen = polygon_points[npoints - 1] - centre;
      const QPoint last(lastScreen.x(), -lastScreen.y()); // y upwards, like start and end
      // The walk ends in the 5 x 5 window about the end pixel, or, when it
      // passes the end off that window, on the first pixel past the end's
      // ray: less than a diagonal step across it, ahead of the centre, and
      // off the end pixel by no more than that lies off the walked circle.
      const QPoint fromEnd = last - end;
      if (std::max(std::abs(fromEnd.x()), std::abs(fromEnd.y())) <= 2)
        continue;
      const double endLength = std::hypot(end.x(), end.y());
      if (endLength < 5.0)
        continue; // too few pixels round to speak of angles
      const double across = (double(end.x()) * last.y() - double(end.y()) * last.x()) / endLength;
      EXPECT_LT(std::fabs(across), 1.5);
      EXPECT_GT(double(end.x()) * last.x() + double(end.y()) * last.y(), 0.0);
      const double offCircle = std::fabs(std::hypot(start.x(), start.y()) - endLength);
      EXPECT_LE(std::hypot(fromEnd.x(), fromEnd.y()), offCircle + 1.5);
      ++offWindow;
    }
    EXPECT_GT(walked, 300) << zoom;
    // At the largest zoom many ends lie off the walked circle.
    if (zoom > 99) {
      EXPECT_GT(offWindow, 50);
    }
  }
}

TEST_F(CurveStepper, FullCircleStopsAfterOneRevolution) {
  ctx.zoom = 99.99f;
  const float s = screenScaleX(&ctx);
  for (int r : {1, 7, 150, 1200}) {
    SCOPED_TRACE(r);
    const double radiusPx = r * double(s);
    // Start and end coincide, and an end one FIG unit out on the same ray.
    for (int endX : {r, r + 1}) {
      init_pointlist();
      curve(&ctx, r, 0, endX, 0, false, 1, r, r, 5000, 5000, true);
      EXPECT_GE(double(npoints), 2 * M_PI * radiusPx / std::sqrt(2.0) - 4);
      EXPECT_LE(double(npoints), 2 * M_PI * radiusPx + 8);
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
