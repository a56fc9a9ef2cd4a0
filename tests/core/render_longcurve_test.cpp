// Curves too long for the point buffer at high zoom: what the painter gets
// must show the same where the document is visible and end where the curve
// ends.

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/curve.h"
#include "render/curve_writer.h"
#include "render/gfx_lowlevel.h"
#include "render/u_draw_spline.h"
#include "render_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int VIEW_W = 240, VIEW_H = 180;

// Every distinct point the generator hands out, in order.
std::vector<QPoint> unlimited;
bool collect(int x, int y) {
  if (unlimited.empty() || unlimited.back() != QPoint(x, y))
    unlimited.emplace_back(x, y);
  return true;
}

std::vector<QPoint> buffer() {
  return std::vector<QPoint>(polygon_points, polygon_points + npoints);
}

// A long wavy spline: 150 FIG units between points, a mixture of corner,
// approximated and interpolated points; `through` is interpolated. A zigzag
// spline swings 2000 units up and down every 8 units across instead.
std::unique_ptr<FigSpline> wavySpline(int subType, int count, int through, bool zigzag = false) {
  auto spline = std::make_unique<FigSpline>();
  spline->subType = subType;
  const double factors[] = {0.0, 1.0, -1.0, 0.5, -0.5};
  FigPoint *lastPoint = nullptr;
  FigShapeFactor *lastFactor = nullptr;
  for (int i = 0; i < count; ++i) {
    auto *p = zigzag ? new FigPoint(i * 8, (i % 2) * 2000 + (i % 3) * 30)
                     : new FigPoint(i * 150, 900 + int(800 * std::sin(i * 0.7)) + (i % 3) * 100);
    auto *f = new FigShapeFactor;
    f->value = i == through ? -1.0 : factors[i % 5];
    if (lastPoint == nullptr) {
      spline->points = p;
      spline->shapeFactors = f;
    } else {
      lastPoint->next = p;
      lastFactor->next = f;
    }
    lastPoint = p;
    lastFactor = f;
  }
  return spline;
}

// The polyline painted and filled, as the painters do. Stroking several
// hundred thousand points with a wide pen is slow; wide pens are safe anyway
// as nothing is left out within far more than a pen width of the view.
QImage paint(const std::vector<QPoint> &points, bool fill = true, int pen = 3) {
  QImage image(VIEW_W, VIEW_H, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setBrush(QColor(200, 0, 0));
  p.setPen(Qt::NoPen);
  if (fill)
    p.drawPolygon(points.data(), int(points.size()));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
  p.drawPolyline(points.data(), int(points.size()));
  p.end();
  return image;
}

long countInk(const QImage &image) {
  long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ink += (image.pixel(x, y) & 0xffffff) != 0xffffff;
  return ink;
}

// The buffer is the unlimited curve with some points left out; each left
// out stretch lies beyond one side of the kept area, and so does its chord.
void expectShortenedFrom(const std::vector<QPoint> &full, const std::vector<QPoint> &kept,
                         const QRect &area) {
  ASSERT_FALSE(kept.empty());
  size_t at = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    size_t next = at;
    while (next < full.size() && full[next] != kept[i])
      ++next;
    ASSERT_LT(next, full.size()) << "point " << i << " is not on the curve";
    if (i > 0 && next > at + 1) {
      // Left out: full[at + 1 .. next - 1]; all of at..next beyond one side.
      bool left = true, right = true, above = true, below = true;
      for (size_t j = at; j <= next; ++j) {
        left = left && full[j].x() < area.left();
        right = right && full[j].x() > area.right();
        above = above && full[j].y() < area.top();
        below = below && full[j].y() > area.bottom();
      }
      EXPECT_TRUE(left || right || above || below) << "stretch " << at << " to " << next;
    }
    at = next;
  }
  EXPECT_EQ(at, full.size() - 1);
}

struct LongSplineCase {
  const char *name;
  int subType; // 0 open, 1 closed
  int count;
  bool zigzag;
  bool paintBoth;
};

class LongCurves : public ::testing::Test {
protected:
  void SetUp() override {
    canvas = std::make_unique<rendertest::Canvas>(VIEW_W, VIEW_H);
    ctx().zoom = 99.99f;
    unlimited.clear();
    init_pointlist();
  }
  void TearDown() override { init_pointlist(); }

  CFigContext &ctx() { return canvas->ctx; }
  // Scrolls so that the FIG point (x, y) shows in the middle of the view.
  void centreOn(int x, int y) {
    ctx().shiftX = 0;
    ctx().shiftY = 0;
    const QPoint s = toScreen(&ctx(), x, y);
    ctx().shiftX = s.x() - VIEW_W / 2;
    ctx().shiftY = s.y() - VIEW_H / 2;
  }

  std::unique_ptr<rendertest::Canvas> canvas; // owns
};

TEST_F(LongCurves, SplineKeepsItsVisiblePartAndItsEnd) {
  const LongSplineCase cases[] = {{"open", 0, 6000, false, false},
                                  {"closed", 1, 6000, false, false},
                                  {"zigzag through the view", 0, 3000, true, true}};
  for (const LongSplineCase &c : cases) {
    SCOPED_TRACE(c.name);
    auto spline = wavySpline(c.subType, c.count, c.count / 2, c.zigzag);
    const FigPoint *middle = spline->points;
    for (int i = 0; i < c.count / 2; ++i)
      middle = middle->next;
    centreOn(middle->x, c.zigzag ? 1000 : middle->y);
    auto generate = [&](bool (*callback)(int, int)) {
      return c.subType % 2 ? compute_closed_spline(&ctx(), spline.get(), 0.5f, callback)
                           : compute_open_spline(&ctx(), spline.get(), 0.5f, callback);
    };

    unlimited.clear();
    ASSERT_TRUE(generate(collect));
    ASSERT_GT(long(unlimited.size()), 2 * MAX_POLYGON_POINTS);
    ASSERT_TRUE(generate(add_point_to_list));
    const std::vector<QPoint> painted = buffer();
    ASSERT_LT(npoints, MAX_POLYGON_POINTS);

    // Both ends as they are: the arrowheads take their direction there.
    ASSERT_GE(painted.size(), 16u);
    EXPECT_TRUE(std::equal(painted.begin(), painted.begin() + 8, unlimited.begin()));
    EXPECT_TRUE(std::equal(painted.end() - 8, painted.end(), unlimited.end() - 8));
    expectShortenedFrom(unlimited, painted, curveKeepArea(&ctx()));

    // Painting the whole unshortened curve is slow; one case shows it.
    if (c.paintBoth) {
      const QImage expected = paint(unlimited, true, 1);
      EXPECT_GT(countInk(expected), 500);
      EXPECT_TRUE(paint(painted, true, 1) == expected);
    }
  }
}

TEST_F(LongCurves, ShortSplineIsLeftAsItIs) {
  auto spline = wavySpline(0, 40, 20);
  const FigPoint *middle = spline->points;
  for (int i = 0; i < 20; ++i)
    middle = middle->next;
  centreOn(middle->x, middle->y);
  ASSERT_TRUE(compute_open_spline(&ctx(), spline.get(), 0.5f, collect));
  ASSERT_LT(long(unlimited.size()), MAX_POLYGON_POINTS);
  ASSERT_TRUE(compute_open_spline(&ctx(), spline.get(), 0.5f, add_point_to_list));
  EXPECT_EQ(buffer(), unlimited);
}

TEST_F(LongCurves, WithoutAPainterTheBufferIsCutAsBefore) {
  auto spline = wavySpline(0, 6000, 3000);
  ctx().setPainter(nullptr);
  ASSERT_TRUE(compute_open_spline(&ctx(), spline.get(), 0.5f, collect));
  ASSERT_TRUE(compute_open_spline(&ctx(), spline.get(), 0.5f, add_point_to_list));
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);
  EXPECT_TRUE(std::equal(polygon_points, polygon_points + npoints, unlimited.begin()));
}

TEST_F(LongCurves, ArcKeepsItsVisiblePartAndItsEnd) {
  // Radius 30000 units is 200000 pixels at this zoom: three quarters of the
  // circle are nearly a million pixels. The view shows the arc near its
  // start, where the buffer cut at its capacity is still the whole walk.
  const int r = 30000, cx = 40000, cy = 40000;
  const float s = screenScaleX(&ctx());
  const double radiusPx = r * double(s);
  for (int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    // 20 degrees from the start, in the walking direction (y up).
    const double at = direction ? 0.35 : -0.35;
    centreOn(cx + int(r * std::cos(at)), cy - int(r * std::sin(at)));
    const int endY = direction ? -r : r;
    auto walk = [&] {
      init_pointlist();
      curve(&ctx(), r, 0, 0, endY, false, direction, r, r, cx, cy, true);
    };

    QPainter *painter = ctx().painter;
    ctx().setPainter(nullptr);
    walk();
    ctx().setPainter(painter);
    ASSERT_EQ(npoints, MAX_POLYGON_POINTS);
    const std::vector<QPoint> prefix = buffer();

    walk();
    const std::vector<QPoint> painted = buffer();
    ASSERT_LT(npoints, MAX_POLYGON_POINTS);
    const QImage expected = paint(prefix, false);
    EXPECT_GT(countInk(expected), 500);
    EXPECT_TRUE(paint(painted, false) == expected);

    // Every kept pixel lies on the circle; near the view they are the walk's
    // own neighbouring pixels; the walk ends at the end point.
    const QPoint centre = toScreen(&ctx(), cx, cy);
    const QRect area = curveKeepArea(&ctx());
    for (size_t i = 0; i < painted.size(); ++i) {
      const QPoint d = painted[i] - centre;
      ASSERT_NEAR(std::hypot(d.x(), d.y()), radiusPx, 1.0) << i;
      if (i > 0 && (area.contains(painted[i]) || area.contains(painted[i - 1]))) {
        const QPoint step = painted[i] - painted[i - 1];
        ASSERT_LE(std::max(std::abs(step.x()), std::abs(step.y())), 1) << i;
      }
    }
    const QPoint end = toScreen(&ctx(), cx, cy - endY);
    EXPECT_LE((painted.back() - end).manhattanLength(), 3);
  }
}

TEST_F(LongCurves, LargeRoundedBoxEndsWhereItStarted) {
  // Corners of radius 20000 units: each about 200000 pixels long.
  centreOn(0, 30000);
  calculate_arcbox(&ctx(), 0, 0, 60000, 60000, 20000, 1);
  ASSERT_LT(npoints, MAX_POLYGON_POINTS);
  const std::vector<QPoint> painted = buffer();
  EXPECT_EQ(painted.front(), toScreen(&ctx(), 0, 40000));
  EXPECT_LE((painted.back() - painted.front()).manhattanLength(), 1);
  // The straight edges' points in order: they follow corners that were
  // shortened.
  auto from = painted.begin();
  for (const QPoint &p : {QPoint(40000, 0), QPoint(60000, 40000), QPoint(20000, 60000)}) {
    from = std::find(from, painted.end(), toScreen(&ctx(), p.x(), p.y()));
    EXPECT_NE(from, painted.end()) << p.x() << ", " << p.y();
  }
  EXPECT_GT(countInk(paint(painted, false)), 500);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
