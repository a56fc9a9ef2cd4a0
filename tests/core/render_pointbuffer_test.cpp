// The screen point buffer and the conversion of FIG units to screen pixels.

#include "geom_shapes.h"
#include "model/FigContext.h"
#include "render/gfx_lowlevel.h"

#include <QPolygon>
#include <gtest/gtest.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

// Copies the filled part of the global polygon_points, its first npoints entries, so a test can
// compare the whole sequence at once. The tests share that buffer, so each one that fills it calls
// init_pointlist() first.
std::vector<QPoint> bufferContents() {
  return std::vector<QPoint>(polygon_points, polygon_points + npoints);
}

TEST(PointBuffer, ConsecutiveDuplicatesCollapse) {
  init_pointlist();
  // A collapsed repeat still returns true, though npoints does not grow; false is kept for a full
  // buffer.
  EXPECT_TRUE(add_point_to_list(5, 5));
  EXPECT_TRUE(add_point_to_list(5, 5));
  EXPECT_EQ(npoints, 1);

  init_pointlist();
  add_point_to_list(5, 5);
  add_point_to_list(6, 5);
  // Only the last stored point is compared: (6, 5) lies between, so the second (5, 5) is kept.
  add_point_to_list(5, 5);
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{5, 5}, {6, 5}, {5, 5}}));
  EXPECT_EQ(lastlistpx, 5);
  EXPECT_EQ(lastlistpy, 5);
}

TEST(PointBuffer, FirstPointAfterInitIsAlwaysStored) {
  init_pointlist();
  // (-1, -1) is a legal point and must not be mistaken for a marker of an empty buffer.
  add_point_to_list(-1, -1);
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{-1, -1}}));

  // Emptying the buffer by hand also forgets the last point.
  add_point_to_list(3, 4);
  npoints = 0;
  add_point_to_list(3, 4);
  EXPECT_EQ(npoints, 1);
}

TEST(PointBuffer, FullBufferRefusesFurtherPoints) {
  init_pointlist();
  // Using i as x makes each point differ from the one before, so none collapses and the buffer
  // fills exactly.
  for (long i = 0; i < MAX_POLYGON_POINTS; ++i)
    ASSERT_TRUE(add_point_to_list(int(i), 0));
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);
  EXPECT_FALSE(add_point_to_list(-5, -5));
  // This equals the last stored point, yet the result is false: being full outweighs the duplicate
  // rule.
  EXPECT_FALSE(add_point_to_list(int(MAX_POLYGON_POINTS - 1), 0));
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);

  CFigContext ctx;
  add_point_to_list_scale(&ctx, 1200, 1200);
  EXPECT_EQ(npoints, MAX_POLYGON_POINTS);
  EXPECT_EQ(polygon_points[MAX_POLYGON_POINTS - 1], QPoint(int(MAX_POLYGON_POINTS - 1), 0));
  init_pointlist();
}

struct ConversionCase {
  const char *name;
  float pixPerInch, zoom;
  int shift;
  int fig;
  int screen;
};

TEST(PointBuffer, FigToScreenTable) {
  const ConversionCase cases[] = {
      {"one inch", 80, 1, 0, 1200, 80},
      {"scrolled", 80, 1, 30, 1200, 50},
      {"below half a pixel", 80, 1, 0, 7, 0},
      {"above half a pixel", 80, 1, 0, 8, 1},
      {"negative rounds away from zero", 80, 1, 0, -8, -1},
      {"zoomed in", 80, 2, 0, 1200, 160},
      {"zoomed out", 80, 0.5f, 10, 1200, 30},
      {"72 dpi", 72, 1, 0, 1200, 72},
      {"far beyond the screen stays an int", 80, 1000, 0, 2000000000, 1000000000},
  };
  for (const ConversionCase &c : cases) {
    SCOPED_TRACE(c.name);
    // 1200 FIG units make an inch: 1200 * 80 * 0.5 / 1200 = 40, less a shift of 10, gives 30. The
    // last case would reach about 1.3e11 and is held at 1000000000.
    EXPECT_EQ(figToScreen(screenScale(c.pixPerInch, c.zoom), c.fig, c.shift), c.screen);
  }
  EXPECT_EQ(scaleToScreen(screenScale(80, 1), 150), 10);
}

TEST(PointBuffer, DocumentViewConversion) {
  CFigContext ctx;
  ctx.pixPerInchX = 80;
  ctx.pixPerInchY = 120;
  ctx.zoom = 1;
  ctx.shiftX = 30;
  ctx.shiftY = 10;
  EXPECT_EQ(toScreen(&ctx, 1200, 1200), QPoint(50, 110));
  EXPECT_EQ(toScreenX(&ctx, 7), -30);
  EXPECT_EQ(toScreenY(&ctx, 0), -10);

  init_pointlist();
  add_point_to_list_scale(&ctx, 1200, 1200);
  // 1201 scales to 80.07 across and 120.1 down, which round to 80 and 120, so (50, 110) comes out
  // again and collapses.
  add_point_to_list_scale(&ctx, 1201, 1201); // the same pixel
  add_point_to_list_scale(&ctx, 2400, 1200);
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{50, 110}, {130, 110}}));
}

TEST(PointBuffer, LineIntoBuffer) {
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80;
  ctx.zoom = 1;

  init_pointlist();
  add_point_to_list(9, 9);
  FigLine empty;
  // A line without points returns false and leaves the earlier buffer contents in place.
  EXPECT_FALSE(initPointListFromLine(&ctx, &empty));
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{9, 9}}));

  // 7 units are 0.47 pixel and round to 0, so the second point collapses onto the first, as does
  // the repeated end. The old (9, 9) is gone: success starts the list afresh.
  auto line = geomtest::makeLine(1, {{0, 0}, {7, 0}, {1200, 600}, {1200, 600}});
  EXPECT_TRUE(initPointListFromLine(&ctx, line.get()));
  EXPECT_EQ(bufferContents(), (std::vector<QPoint>{{0, 0}, {80, 40}}));
}

TEST(PointBuffer, RemoveDuplicates) {
  QPoint pts[] = {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1}};
  // Works in place and returns the new length; only entries below it count.
  EXPECT_EQ(removeDuplicates(pts, 5), 3);
  EXPECT_EQ(pts[0], QPoint(1, 1));
  EXPECT_EQ(pts[1], QPoint(2, 2));
  EXPECT_EQ(pts[2], QPoint(1, 1));

  QPoint one[] = {{4, 4}};
  EXPECT_EQ(removeDuplicates(one, 1), 1);
  EXPECT_EQ(removeDuplicates(one, 0), 0);
  EXPECT_EQ(removeDuplicates(nullptr, 0), 0);
}

TEST(PointBuffer, CopyAndPolygon) {
  QPoint from[] = {{1, 2}, {3, 4}, {5, 6}};
  QPoint to[] = {{0, 0}, {0, 0}, {0, 0}};
  copy_pointarray(from, to, 0);
  EXPECT_EQ(to[0], QPoint(0, 0));
  copy_pointarray(from, to, 3);
  EXPECT_EQ(to[2], QPoint(5, 6));
  // Overlapping ranges: shift the points one place up.
  copy_pointarray(from, from + 1, 2);
  // A plain forward copy would have spread (1, 2) into from[2] as well.
  EXPECT_EQ(from[1], QPoint(1, 2));
  EXPECT_EQ(from[2], QPoint(3, 4));

  QPolygon polygon;
  polygon << QPoint(9, 9);
  toPolygon(polygon, to, 3);
  EXPECT_EQ(polygon, QPolygon({QPoint(9, 9), QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)}));
  // A negative count appends nothing, so the size stays 4.
  toPolygon(polygon, to, -1);
  EXPECT_EQ(polygon.size(), 4);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
