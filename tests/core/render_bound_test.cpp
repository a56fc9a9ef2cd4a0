// Bounding boxes of every object kind, with and without line widths and
// arrowheads, and of object lists.

#include "Builders.h"
#include "bench/realFigure.h"
#include "geom_shapes.h"
#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_geom.h"
#include "model/u_translate.h"
#include "render/gfx_lowlevel.h"
#include "render/u_arrow.h"
#include "render/u_bound.h"
#include "render/u_draw_spline.h"

#include <QPixmap>
#include <QRect>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

struct Bounds {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  bool operator==(const Bounds &o) const {
    return xmin == o.xmin && ymin == o.ymin && xmax == o.xmax && ymax == o.ymax;
  }
  bool contains(int x, int y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
  bool covers(const Bounds &o) const {
    return xmin <= o.xmin && ymin <= o.ymin && xmax >= o.xmax && ymax >= o.ymax;
  }
};

std::ostream &operator<<(std::ostream &os, const Bounds &b) {
  return os << "(" << b.xmin << ", " << b.ymin << ", " << b.xmax << ", " << b.ymax << ")";
}

Bounds boundsOf(CFigContext *ctx, FigObject *obj, bool withDescent, bool withWidth) {
  Bounds b{-777, -777, -777, -777};
  obj->getBounds(ctx, &b.xmin, &b.ymin, &b.xmax, &b.ymax, withDescent, withWidth);
  return b;
}

// 80 pixels per inch: kx = ky = 15.
struct BoundTest : ::testing::Test {
  CFigContext ctx;
  BoundTest() {
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
  }
};

// Paints an object alone, antialiased, with its box well inside the image.
// The box and the ink's box come back in image pixels.
struct Painted {
  QRect box, ink;
};

Painted paintAlone(FigObject *obj, float zoom) {
  CFigContext measure;
  measure.pixPerInchX = measure.pixPerInchY = 80.0f;
  measure.zoom = zoom;
  Bounds b = boundsOf(&measure, obj, true, true);
  const double s = 80.0 / 1200.0 * zoom;
  testsupport::Canvas canvas(int((b.xmax - b.xmin) * s) + 600, int((b.ymax - b.ymin) * s) + 600,
                             true);
  canvas.ctx.zoom = zoom;
  b = boundsOf(&canvas.ctx, obj, true, true);
  canvas.ctx.shiftX = int(std::floor(b.xmin * s)) - 300;
  canvas.ctx.shiftY = int(std::floor(b.ymin * s)) - 300;
  Painted p;
  p.box = QRect(QPoint(int(std::floor(b.xmin * s)) - canvas.ctx.shiftX,
                       int(std::floor(b.ymin * s)) - canvas.ctx.shiftY),
                QPoint(int(std::ceil(b.xmax * s)) - canvas.ctx.shiftX,
                       int(std::ceil(b.ymax * s)) - canvas.ctx.shiftY));
  obj->draw(&canvas.ctx);
  const QImage &image = canvas.finish();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
        p.ink |= QRect(x, y, 1, 1);
  return p;
}

std::string text(const QRect &r) {
  return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " +
         std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

// Arcs and ellipses ------------------------------------------------------------

TEST_F(BoundTest, ArcReachesTheAxisExtremesItPasses) {
  FigArc arc;
  arc.direction = 1;
  arc.point[0] = FigPoint(100, 0);
  arc.point[1] = FigPoint(0, -100);
  arc.point[2] = FigPoint(-100, 0);
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{-101, -101, 101, 0}));

  // Thickness 1: 15 units of width, 7 on each side.
  arc.thickness = 1;
  EXPECT_EQ(boundsOf(&ctx, &arc, false, true), (Bounds{-108, -108, 108, 7}));

  // Clockwise from the top to the right end: both extremes it passes.
  arc.thickness = 0;
  arc.direction = 0;
  arc.point[0] = FigPoint(0, -100);
  arc.point[1] = FigPoint(71, -71);
  arc.point[2] = FigPoint(100, 0);
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{0, -101, 101, 0}));
  // Counter-clockwise the same ends run the long way round; the start's
  // angle (a float just above a quarter turn) leaves the top to the start
  // point itself.
  arc.direction = 1;
  arc.point[1] = FigPoint(-71, 71);
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{-101, -100, 101, 101}));
}

TEST_F(BoundTest, PieWedgeIncludesItsCentre) {
  FigArc arc;
  arc.direction = 1;
  arc.point[0] = FigPoint(866, -500);
  arc.point[1] = FigPoint(707, -707);
  arc.point[2] = FigPoint(500, -866);
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{500, -866, 866, -500}));
  arc.subType = 1;
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{0, -866, 866, 0}));
}

TEST_F(BoundTest, ArcWithoutAUsableCentreIsBoundedByItsPoints) {
  FigArc arc;
  arc.point[0] = FigPoint(0, 0);
  arc.point[1] = FigPoint(50, 50);
  arc.point[2] = FigPoint(100, 100);
  arc.centerX = std::numeric_limits<float>::infinity();
  arc.centerY = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(boundsOf(&ctx, &arc, false, false), (Bounds{0, 0, 100, 100}));
}

TEST_F(BoundTest, AxisAlignedEllipse) {
  std::unique_ptr<FigEllipse> e(testsupport::makeEllipse(1, 1000, 1000, 300, 200));
  e->thickness = 2;
  EXPECT_EQ(boundsOf(&ctx, e.get(), false, true), (Bounds{685, 785, 1315, 1215}));
  EXPECT_EQ(boundsOf(&ctx, e.get(), false, false), (Bounds{700, 800, 1300, 1200}));
  // Thickness 1 adds 7.5 units, truncated.
  e->thickness = 1;
  EXPECT_EQ(boundsOf(&ctx, e.get(), false, true), (Bounds{692, 792, 1307, 1207}));
  // A radius of 0 leaves the centre.
  e->radii = FigPoint(0, 200);
  EXPECT_EQ(boundsOf(&ctx, e.get(), false, true), (Bounds{1000, 1000, 1000, 1000}));
}

TEST_F(BoundTest, RotatedEllipseBoxHugsItsOutline) {
  struct Case {
    int cx, cy, rx, ry, thickness;
    double angle;
  } cases[] = {
      {1000, 1000, 300, 200, 0, 0.3},           {1000, 1000, 3000, 200, 1, 0.7},
      {-5000, 2500, 1000, 1500, 4, 1.0},        {0, -40000, 30000, 1200, 2, 1.3},
      {1000, 1000, 3000, 1500, 0, -0.5},        {1000, 1000, 250, 250, 3, 2.0},
      {-777, -333, 20000, 19000, 10, M_PI / 4}, {12, 34, 1, 5000, 1, 0.01},
  };
  for (const Case &c : cases) {
    FigEllipse e;
    e.center = FigPoint(c.cx, c.cy);
    e.radii = FigPoint(c.rx, c.ry);
    e.angle = float(c.angle);
    e.thickness = c.thickness;
    const double a = double(e.angle), cs = std::cos(a), sn = std::sin(a);
    // A radius-drawn ellipse: start at the centre, end on the outline.
    e.start = e.center;
    e.end = FigPoint(int(std::lround(c.cx + c.rx * cs)), int(std::lround(c.cy - c.rx * sn)));
    const Bounds b = boundsOf(&ctx, &e, false, true);

    // The outline at its angle and as painted, turned by whole degrees:
    // the box holds both and hugs the larger.
    double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
    const double painted = std::round(a * 180 / M_PI) * M_PI / 180;
    for (const double turn : {a, painted})
      for (int i = 0; i < 20000; ++i) {
        const double t = 2 * M_PI * i / 20000, tc = std::cos(turn), ts = std::sin(turn);
        const double x = c.cx + c.rx * std::cos(t) * tc + c.ry * std::sin(t) * ts;
        const double y = c.cy - c.rx * std::cos(t) * ts + c.ry * std::sin(t) * tc;
        EXPECT_TRUE(b.xmin <= x && x <= b.xmax && b.ymin <= y && y <= b.ymax)
            << "ellipse " << c.rx << "x" << c.ry << " at " << c.angle << ": (" << x << ", " << y
            << ") outside " << b;
        lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
        hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
      }
    const double slack = 2.0 + 0.5 * c.thickness * 15.0;
    EXPECT_GE(b.xmin, lo[0] - slack) << c.rx << "x" << c.ry << " " << b;
    EXPECT_GE(b.ymin, lo[1] - slack) << c.rx << "x" << c.ry << " " << b;
    EXPECT_LE(b.xmax, hi[0] + slack) << c.rx << "x" << c.ry << " " << b;
    EXPECT_LE(b.ymax, hi[1] + slack) << c.rx << "x" << c.ry << " " << b;
  }
}

TEST_F(BoundTest, RotatedEllipseBoxLeavesOutItsFrameCorners) {
  // The end point of an ellipse drawn by its radii is a corner of its
  // unrotated frame; once rotated, that corner lies far outside the ink.
  // Radii 1185 x 1998 at -1.2 rad: exact half extents 1905 x 1320.
  FigEllipse e;
  e.center = FigPoint(6000, 6000);
  e.radii = FigPoint(1185, 1998);
  e.angle = -1.2f;
  e.thickness = 2;
  e.start = e.center;
  e.end = FigPoint(6000 + 1185, 6000 + 1998);
  const Bounds b = boundsOf(&ctx, &e, false, true);
  const double c = std::cos(-1.2), s = std::sin(-1.2);
  const double hx = std::sqrt(1185.0 * 1185 * c * c + 1998.0 * 1998 * s * s) + 15;
  const double hy = std::sqrt(1185.0 * 1185 * s * s + 1998.0 * 1998 * c * c) + 15;
  // The exact extents, or a little more where the painting's whole-degree
  // turn reaches further.
  const Bounds exact{int(std::floor(6000 - hx)), int(std::floor(6000 - hy)),
                     int(std::ceil(6000 + hx)), int(std::ceil(6000 + hy))};
  EXPECT_TRUE(b.covers(exact)) << b << " " << exact;
  EXPECT_TRUE(
      (Bounds{exact.xmin - 20, exact.ymin - 20, exact.xmax + 20, exact.ymax + 20}).covers(b))
      << b << " " << exact;
  // Painted, its ink fills the box to within a pixel or two.
  const Painted p = paintAlone(&e, 1.0f);
  EXPECT_TRUE(p.box.adjusted(-1, -1, 1, 1).contains(p.ink)) << text(p.ink) << " " << text(p.box);
  EXPECT_TRUE(p.ink.adjusted(-2, -2, 2, 2).contains(p.box)) << text(p.ink) << " " << text(p.box);
}

// Polylines and splines --------------------------------------------------------

TEST_F(BoundTest, WithoutWidthOnlyThePointsCount) {
  FigLine line;
  line.thickness = 20;
  line.points = geomtest::makeChain({{10, 50}, {-30, 7}, {400, 90}});
  line.forwardArrow = testsupport::makeArrow(1, 1, 1, 1200, 2400);
  EXPECT_EQ(boundsOf(&ctx, &line, true, false), (Bounds{-30, 7, 400, 90}));
  FigLine empty;
  EXPECT_EQ(boundsOf(&ctx, &empty, true, true), (Bounds{0, 0, 0, 0}));
  EXPECT_EQ(boundsOf(&ctx, &empty, true, false), (Bounds{0, 0, 0, 0}));
}

TEST_F(BoundTest, ThickPolylinesHoldTheirStrokeWithEveryJoinAndCap) {
  // A closed polygon with sharp angles (one within the painter's miter limit,
  // one beyond it) and an open zigzag, width 8.
  const std::initializer_list<QPoint> polygon = {{3000, 3000}, {6000, 3600}, {3600, 4200},
                                                 {6600, 6600}, {2400, 4800}, {3000, 3000}};
  const std::initializer_list<QPoint> zigzag = {
      {3000, 3000}, {4200, 6000}, {4800, 3300}, {5100, 6300}, {7200, 4500}};
  for (int subType : {1, 3})
    for (int join = 0; join <= 2; ++join)
      for (int cap = 0; cap <= 2; ++cap)
        for (float zoom : {0.5f, 1.0f, 3.0f}) {
          auto line = geomtest::makeLine(subType, subType == 3 ? polygon : zigzag);
          line->thickness = 8;
          line->joinStyle = join;
          line->capStyle = cap;
          const Painted p = paintAlone(line.get(), zoom);
          const QRect allowed = p.box.adjusted(-1, -1, 1, 1);
          EXPECT_TRUE(allowed.contains(p.ink))
              << "sub-type " << subType << " join " << join << " cap " << cap << " zoom " << zoom
              << ": ink " << text(p.ink) << " box " << text(p.box);
          // Not much larger either: at most a quarter of the pen and two
          // pixels beyond the ink on any side.
          const int slack = int(8 * zoom / 4) + 2;
          EXPECT_TRUE(p.ink.adjusted(-slack, -slack, slack, slack).contains(p.box))
              << "sub-type " << subType << " join " << join << " cap " << cap << " zoom " << zoom
              << ": ink " << text(p.ink) << " box " << text(p.box);
        }
}

TEST_F(BoundTest, ClosedInterpolatedSplineBoxHoldsItsSwingingCurve) {
  // Twelve spread-out points: the curve through them swings far outside
  // their box, and the bounds must follow the curve.
  std::unique_ptr<FigSpline> spline(testsupport::makeSwingingSpline(1));
  for (float zoom : {0.5f, 1.0f, 3.0f}) {
    const Painted p = paintAlone(spline.get(), zoom);
    EXPECT_TRUE(p.box.adjusted(-1, -1, 1, 1).contains(p.ink))
        << "zoom " << zoom << ": ink " << text(p.ink) << " box " << text(p.box);
    const int slack = int(5 * zoom) + 2;
    EXPECT_TRUE(p.ink.adjusted(-slack, -slack, slack, slack).contains(p.box))
        << "zoom " << zoom << ": ink " << text(p.ink) << " box " << text(p.box);
  }
}

TEST_F(BoundTest, SplineGrowsByItsWholeThickness) {
  std::unique_ptr<FigSpline> s(
      geomtest::makeSpline(0, {{100, 100}, {500, 300}, {900, 100}}, {0, 1, 0}));
  s->thickness = 1;
  EXPECT_EQ(boundsOf(&ctx, s.get(), false, true), (Bounds{85, 85, 915, 315}));
  EXPECT_EQ(boundsOf(&ctx, s.get(), false, false), (Bounds{100, 100, 900, 300}));
}

TEST_F(BoundTest, InterpolatedSplinesWidenWhereTheyMayBulge) {
  std::unique_ptr<FigSpline> s(
      geomtest::makeSpline(2, {{0, 0}, {400, 800}, {800, 0}, {1200, 800}}, {0, -1, -1, 0}));
  Bounds b;
  // Points 2 and 3 (factor -1) spread by a quarter of their neighbours'
  // distance: (800 / 4, 0) each, which stays inside the points' box.
  general_spline_bound(s.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{0, 0, 1200, 800}));
  // Point 3 at (800, 100): point 2 spreads by (200, 25) and reaches y 825.
  s->points->next->next->y = 100;
  general_spline_bound(s.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{0, 0, 1200, 825}));
  // Point 2 at (-100, 800) reaches x -300.
  s->points->next->x = -100;
  general_spline_bound(s.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{-300, 0, 1200, 825}));
  approx_spline_bound(s.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{-100, 0, 1200, 800}));
}

// Arrowheads -------------------------------------------------------------------

// The head outlines the painting computes for an object: the flattened
// outline in the point buffer, then get_arrowpoints.
std::vector<QPoint> paintedHeads(CFigContext *ctx, FigObject *obj) {
  int kind = obj->objectType, skip = 0;
  if (auto *line = dynamic_cast<FigLine *>(obj)) {
    initPointListFromLine(ctx, line);
    kind = O_POLYLINE;
  } else if (auto *spline = dynamic_cast<FigSpline *>(obj)) {
    if (spline->subType % 2 != 0)
      compute_closed_spline(ctx, spline, 0.5f, add_point_to_list);
    else
      compute_open_spline(ctx, spline, 0.5f, add_point_to_list);
    kind = O_SPLINE;
    skip = 2;
  } else {
    kind = O_ARC;
  }
  QPoint ff[MAX_ARROW_FILL_POINTS], bf[MAX_ARROW_FILL_POINTS];
  QPoint fc[MAX_ARROW_CLIP_POINTS], bc[MAX_ARROW_CLIP_POINTS];
  int nff = 0, nbf = 0, nfc = 0, nbc = 0;
  nfpts = nbpts = 0;
  get_arrowpoints(ctx, obj, kind, polygon_points, skip, ff, &nff, bf, &nbf, fc, &nfc, bc, &nbc);
  std::vector<QPoint> all(farpts, farpts + nfpts);
  all.insert(all.end(), barpts, barpts + nbpts);
  return all;
}

TEST_F(BoundTest, BoundsCoverTheHeadsAsPaintedAtEveryZoom) {
  auto withHeads = [](FigObject *obj, int forwardType, int backwardType) {
    obj->thickness = 3;
    obj->forwardArrow = testsupport::makeArrow(forwardType, 1, 2, 600, 1200);
    obj->backwardArrow = testsupport::makeArrow(backwardType, 0, 2, 600, 1200);
    return obj;
  };
  std::vector<std::unique_ptr<FigObject>> objects;
  {
    auto line = geomtest::makeLine(1, {{3000, 3000}, {6000, 3300}, {6300, 6000}});
    objects.emplace_back(withHeads(line.release(), 1, 5));
    auto interpolated =
        geomtest::makeSpline(2, {{3000, 3000}, {6000, 2000}, {4000, 6000}}, {0, -1, 0});
    objects.emplace_back(withHeads(interpolated.release(), 2, 6));
    auto xspline = geomtest::makeSpline(4, {{3000, 3000}, {6000, 2000}, {4000, 6000}, {7000, 7000}},
                                        {0, 1, -0.5, 0});
    objects.emplace_back(withHeads(xspline.release(), 9, 14));
    auto approx = geomtest::makeSpline(0, {{3000, 3000}, {6000, 2000}, {4000, 6000}}, {0, 1, 0});
    objects.emplace_back(withHeads(approx.release(), 4, 12));
    auto *arc = new FigArc;
    arc->objectType = O_ARC;
    arc->direction = 1;
    arc->centerX = arc->centerY = 5000.0f;
    arc->point[0] = FigPoint(7000, 5000);
    arc->point[1] = FigPoint(5000, 3000);
    arc->point[2] = FigPoint(3000, 5000);
    objects.emplace_back(withHeads(arc, 3, 7));
  }
  struct View {
    float zoom;
    int shiftX, shiftY;
  } views[] = {{1.0f, 0, 0}, {4.0f, 0, 0}, {4.0f, 370, -120}, {1.0f, -50, 80}};
  for (const View &view : views) {
    ctx.zoom = view.zoom;
    ctx.shiftX = view.shiftX;
    ctx.shiftY = view.shiftY;
    const float fx = 1200.0f / ctx.pixPerInchX / ctx.zoom;
    for (auto &obj : objects) {
      const Bounds plain = boundsOf(&ctx, obj.get(), false, false);
      const Bounds full = boundsOf(&ctx, obj.get(), false, true);
      EXPECT_TRUE(full.covers(plain));
      const std::vector<QPoint> heads = paintedHeads(&ctx, obj.get());
      ASSERT_GT(heads.size(), 6u);
      bool beyond = false;
      for (const QPoint &p : heads) {
        const int x = round2(double(fx * float(p.x() + view.shiftX)));
        const int y = round2(double(fx * float(p.y() + view.shiftY)));
        EXPECT_TRUE(full.contains(x, y))
            << "kind " << obj->objectType << " subtype " << obj->subType << " zoom " << view.zoom
            << ": (" << x << ", " << y << ") outside " << full;
        beyond = beyond || !plain.contains(x, y);
      }
      // The line's circle head reaches back behind its start, the arc's
      // heads beyond its ends; a spline's may lie inside its points' box.
      if (obj->objectType != O_SPLINE) {
        EXPECT_TRUE(beyond) << "kind " << obj->objectType;
      }
    }
  }
}

TEST_F(BoundTest, SplineHeadsAreBoundWhereTheCurveEnds) {
  // Splines of every kind with random points and factors: the heads are
  // painted on the flattened curve, whose end directions differ from the
  // control polygon's, so the bounds must measure them there too.
  std::mt19937 random(7);
  auto coordinate = [&random] { return int(random() % 6000); };
  for (int i = 0; i < 300; ++i) {
    auto spline = std::make_unique<FigSpline>();
    spline->subType = i % 6;
    const int count = 3 + int(random() % 4);
    FigPoint *last = nullptr;
    FigShapeFactor *lastFactor = nullptr;
    for (int k = 0; k < count; ++k) {
      auto *p = new FigPoint(coordinate(), coordinate());
      auto *f = new FigShapeFactor;
      const bool end = spline->subType % 2 == 0 && (k == 0 || k == count - 1);
      f->value = end ? 0.0 : double(int(random() % 201) - 100) / 100.0;
      (last ? last->next : spline->points) = p;
      (lastFactor ? lastFactor->next : spline->shapeFactors) = f;
      last = p;
      lastFactor = f;
    }
    spline->thickness = 1;
    spline->forwardArrow = testsupport::makeArrow(1, 1, 1, 600, 1200);
    spline->backwardArrow = testsupport::makeArrow(2, 0, 1, 600, 1200);
    for (float zoom : {1.0f, 4.0f}) {
      ctx.zoom = zoom;
      const Bounds full = boundsOf(&ctx, spline.get(), false, true);
      const float f = 1200.0f / ctx.pixPerInchX / ctx.zoom;
      for (const QPoint &p : paintedHeads(&ctx, spline.get())) {
        const int x = round2(double(f * float(p.x()))), y = round2(double(f * float(p.y())));
        ASSERT_TRUE(full.contains(x, y))
            << "spline " << i << " sub-type " << spline->subType << " zoom " << zoom << ": (" << x
            << ", " << y << ") outside " << full;
      }
    }
  }
}

TEST_F(BoundTest, HeadsThatCannotBeComputedAddNothing) {
  struct Case {
    const char *what;
    int type, style;
    float width, height;
    std::initializer_list<QPoint> points;
  } cases[] = {
      {"width 0", 1, 1, 0, 1200, {{30000, 30000}, {31000, 30000}}},
      {"height 0", 1, 1, 600, 0, {{30000, 30000}, {31000, 30000}}},
      {"no outline (type 0 style 1)", 0, 1, 600, 1200, {{30000, 30000}, {31000, 30000}}},
      {"points on one pixel", 1, 1, 600, 1200, {{30000, 30000}, {30005, 30005}}},
      {"one point", 1, 1, 600, 1200, {{30000, 30000}}},
  };
  for (const Case &c : cases) {
    FigLine line;
    line.subType = 1;
    line.thickness = 1;
    line.points = geomtest::makeChain(c.points);
    const Bounds bare = boundsOf(&ctx, &line, false, true);
    line.forwardArrow = testsupport::makeArrow(c.type, c.style, 1, c.width, c.height);
    line.backwardArrow = testsupport::makeArrow(c.type, c.style, 1, c.width, c.height);
    EXPECT_EQ(boundsOf(&ctx, &line, false, true), bare) << c.what;
  }
}

TEST_F(BoundTest, LongCurvesKeepTheirEndHeadAtHighZoom) {
  // 6001 points 100 units apart along y = 0, then a last step straight
  // down: at zoom 99.99 the curve has far more points than the point buffer
  // holds. The forward head points down at the true end and so reaches
  // sideways beyond the curve's last point.
  const int count = 6000;
  auto spline = std::make_unique<FigSpline>();
  spline->subType = 2;
  FigPoint *last = nullptr;
  FigShapeFactor *lastFactor = nullptr;
  for (int i = 0; i <= count + 1; ++i) {
    auto *p = new FigPoint(i <= count ? i * 100 : count * 100, i <= count ? 0 : 3000);
    auto *f = new FigShapeFactor;
    f->value = (i == 0 || i == count + 1) ? 0.0 : -1.0;
    (last ? last->next : spline->points) = p;
    (lastFactor ? lastFactor->next : spline->shapeFactors) = f;
    last = p;
    lastFactor = f;
  }
  spline->thickness = 1;
  spline->forwardArrow = testsupport::makeArrow(1, 1, 1, 1200, 1200);
  ctx.zoom = 99.99f;

  static long evaluated = 0;
  evaluated = 0;
  compute_open_spline(&ctx, spline.get(), 0.5f, [](int, int) {
    ++evaluated;
    return true;
  });
  ASSERT_GT(evaluated, MAX_POLYGON_POINTS);

  const Bounds b = boundsOf(&ctx, spline.get(), false, true);
  EXPECT_GE(b.xmax, count * 100 + 550) << b;
  EXPECT_LE(b.xmax, count * 100 + 700) << b;
  EXPECT_GE(b.ymax, 3000) << b;
}

// Texts ------------------------------------------------------------------------

TEST_F(BoundTest, TextBoxFollowsJustificationDescentAndRotation) {
  FigText text;
  text.x = 5000;
  text.y = 2000;
  text.fontSize = 12;
  text.width = 1000;
  text.descent = 5; // pixels: 75 units
  text.cachedZoom = ctx.zoom;
  // o = round2((12 - 5) * 15) = 105: the box reaches 105 above the baseline
  // plus the descent.
  struct Case {
    int justification;
    bool withDescent;
    Bounds expected;
  } cases[] = {
      {1, true, {4500, 1895, 5500, 2075}},
      {1, false, {4500, 1820, 5500, 2000}},
      {0, true, {5000, 1895, 6000, 2075}},
      {2, false, {4000, 1820, 5000, 2000}},
  };
  for (const Case &c : cases) {
    text.subType = c.justification;
    EXPECT_EQ(boundsOf(&ctx, &text, c.withDescent, true), c.expected) << c.justification;
    // Texts ignore the line-width flag.
    EXPECT_EQ(boundsOf(&ctx, &text, c.withDescent, false), c.expected) << c.justification;
  }
  // A quarter turn counter-clockwise: the text runs upwards from its anchor.
  text.subType = 0;
  text.angle = float(M_PI / 2);
  EXPECT_EQ(boundsOf(&ctx, &text, true, true), (Bounds{4895, 1000, 5075, 2000}));
}

TEST_F(BoundTest, RenderedLatexTextTakesItsImageSize) {
  const bool saved = texViewPreferencesData.renderSpecialTextUsingTex;
  FigText text;
  text.x = 100;
  text.y = 1000;
  text.fontSize = 12;
  text.width = 1000;
  text.descent = 5;
  text.cachedZoom = ctx.zoom;
  text.images[1].insert(80, new QPixmap(40, 20)); // 600 x 300 units
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  EXPECT_EQ(boundsOf(&ctx, &text, true, true), (Bounds{100, 775, 700, 1075}));
  texViewPreferencesData.renderSpecialTextUsingTex = false;
  EXPECT_EQ(boundsOf(&ctx, &text, true, true), (Bounds{100, 895, 1100, 1075}));
  texViewPreferencesData.renderSpecialTextUsingTex = saved;
}

// Lists and compounds ----------------------------------------------------------

TEST_F(BoundTest, CompoundsAndListsUniteTheirMembers) {
  auto *inner = testsupport::makeCompound(2, {testsupport::makeLine(3, 1, {{-50, 10}, {0, 0}}),
                                              testsupport::makeBox(4, 100, 100, 200, 300)});
  auto *outer = testsupport::makeCompound(1, {inner, testsupport::makeLine(5, 1, {{500, -20}})});
  auto *empty = testsupport::makeCompound(6, {});
  testsupport::OwnedList list{outer, empty, testsupport::makeLine(7, 1, {{1000, 1000}})};
  EXPECT_EQ(boundsOf(&ctx, outer, false, false), (Bounds{-50, -20, 500, 300}));
  EXPECT_EQ(boundsOf(&ctx, empty, false, false), (Bounds{0, 0, 0, 0}));
  // Callers store a compound's box in its own corners.
  outer->getBounds(&ctx, &outer->upperLeft.x, &outer->upperLeft.y, &outer->lowerRight.x,
                   &outer->lowerRight.y, false, false);
  EXPECT_EQ(outer->upperLeft.x, -50);
  EXPECT_EQ(outer->lowerRight.y, 300);

  Bounds b;
  objectlist_bound(&ctx, list.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax, false, false, false);
  // The empty compound counts as the box (0, 0, 0, 0).
  EXPECT_EQ(b, (Bounds{-50, -20, 1000, 1000}));

  tagged_objects_bound(&ctx, list.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{0, 0, 0, 0}));
  list.list[2]->tagged = true;
  tagged_objects_bound(&ctx, list.get(), &b.xmin, &b.ymin, &b.xmax, &b.ymax);
  EXPECT_EQ(b, (Bounds{1000, 1000, 1000, 1000}));
  objectlist_bound(&ctx, nullptr, &b.xmin, &b.ymin, &b.xmax, &b.ymax, false, true, true);
  EXPECT_EQ(b, (Bounds{0, 0, 0, 0}));
}

TEST_F(BoundTest, DrawingBoundsCoverEveryTopLevelObject) {
  ctx.drawing.objects << testsupport::makeLine(1, 1, {{10, 20}, {30, 40}})
                      << testsupport::makeEllipse(2, -100, 0, 50, 50);
  Bounds b;
  ctx.drawing.getBounds(&ctx, &b.xmin, &b.ymin, &b.xmax, &b.ymax, false, false);
  EXPECT_EQ(b, (Bounds{-150, -50, 30, 50}));
  CFigContext emptyDoc;
  emptyDoc.drawing.getBounds(&emptyDoc, &b.xmin, &b.ymin, &b.xmax, &b.ymax, true, true);
  EXPECT_EQ(b, (Bounds{0, 0, 0, 0}));
}

// Every kind of head, thin ones whose tip moves far back among them.
template <typename Pick> FigArrow *randomArrow(Pick &pick) {
  return testsupport::makeArrow(pick(15), pick(2), float(pick(7)), float(1 + pick(240)),
                                float(1 + pick(300)));
}

// A line of any kind: open, of 2 to openPoints + 1 points, or closed, of 4 to 7
// corners, thin or thick, with any join, cap and style.
template <typename Pick, typename Point>
FigLine *randomLine(Pick &pick, Point &point, int openPoints) {
  const int subType = 1 + pick(5);
  const int n = subType == 1 ? 2 + pick(openPoints) : 4 + pick(4);
  QList<QPoint> points;
  for (int k = 0; k < n; ++k)
    points << point();
  if (subType != 1)
    points << points.first();
  auto *line = new FigLine;
  line->subType = subType;
  line->points = testsupport::chainOf(points);
  line->thickness = pick(4) ? pick(9) : 40;
  line->joinStyle = pick(3);
  line->capStyle = pick(3);
  line->lineStyle = pick(3) - 1;
  return line;
}

// The box of a list measures exactly only the objects that may reach one of
// its edges; it must equal the union of every object's exact box. Crowded lists of every line and
// spline kind, thick pens with sharp miters, every shape factor, heads, ellipses and texts, at
// several zooms and resolutions, near the origin and far out.
TEST_F(BoundTest, ListBoxOfStoredCompoundsEqualsTheUnionOfEveryExactBox) {
  std::mt19937 random(42);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const double factors[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
  int estimated = 0;
  for (int trial = 0; trial < 600; ++trial) {
    ctx.zoom = std::array<float, 5>{0.1f, 0.37f, 1.0f, 2.5f, 7.0f}[std::size_t(pick(5))];
    ctx.pixPerInchX = ctx.pixPerInchY = pick(2) ? 80.0f : 96.3f;
    const int origin = std::array<int, 3>{0, -4000000, 25000000}[std::size_t(pick(3))];
    const int spread = 200 + pick(4000);
    auto point = [&] { return QPoint(origin + pick(spread), origin + pick(spread)); };
    auto randomHead = [&] { return randomArrow(pick); };
    testsupport::OwnedList list;
    const int count = 2 + pick(30);
    for (int i = 0; i < count; ++i) {
      const int kind = pick(8);
      if (kind <= 3) {
        FigLine *line = randomLine(pick, point, 6);
        if (pick(4) == 0)
          line->forwardArrow = randomHead();
        if (pick(6) == 0)
          line->backwardArrow = randomHead();
        list.list << line;
      } else if (kind <= 5) {
        const int subType = pick(6);
        const int n = 3 + pick(6);
        auto *spline = new FigSpline;
        spline->subType = subType;
        QList<QPoint> points;
        for (int k = 0; k < n; ++k)
          points << point();
        spline->points = testsupport::chainOf(points);
        FigShapeFactor *last = nullptr;
        for (int k = 0; k < n; ++k) {
          auto *f = new FigShapeFactor;
          f->value = subType <= 1 ? 1.0 : subType <= 3 ? -1.0 : factors[pick(5)];
          (last ? last->next : spline->shapeFactors) = f;
          last = f;
        }
        spline->thickness = pick(9);
        if (pick(5) == 0)
          spline->backwardArrow = randomHead();
        if (pick(5) == 0)
          spline->forwardArrow = randomHead();
        list.list << spline;
      } else if (kind == 6) {
        const QPoint c = point();
        list.list << testsupport::makeEllipse(i, c.x(), c.y(), 10 + pick(300), 10 + pick(300));
      } else {
        const QPoint at = point();
        list.list << testsupport::makeText(i, QStringLiteral("Bounds"), at.x(), at.y());
      }
    }
    if (pick(4) == 0) {
      // A compound of the first objects, its corners stored as a read stores
      // them.
      auto *group = new FigCompound;
      const int members = 1 + pick(int(list.list.size()));
      for (int m = 0; m < members; ++m)
        group->members->append(list.list.takeFirst());
      group->getBounds(&ctx, &group->upperLeft.x, &group->upperLeft.y, &group->lowerRight.x,
                       &group->lowerRight.y, false, true);
      list.list.prepend(group);
    }
    for (FigObject *obj : std::as_const(list.list)) {
      int x0, y0, x1, y1, reach;
      estimated += obj->innerBounds(&ctx, &x0, &y0, &x1, &y1, &reach);
    }
    for (const bool withDescent : {false, true}) {
      Bounds full;
      bool first = true;
      for (FigObject *obj : std::as_const(list.list)) {
        const Bounds b = boundsOf(&ctx, obj, withDescent, true);
        full = first ? b
                     : Bounds{std::min(full.xmin, b.xmin), std::min(full.ymin, b.ymin),
                              std::max(full.xmax, b.xmax), std::max(full.ymax, b.ymax)};
        first = false;
      }
      Bounds fast;
      if (withDescent)
        objectlist_bound(&ctx, list.get(), &fast.xmin, &fast.ymin, &fast.xmax, &fast.ymax, false,
                         true, true);
      else
        objectlist_bound_stored_compounds(&ctx, list.get(), &fast.xmin, &fast.ymin, &fast.xmax,
                                          &fast.ymax);
      ASSERT_EQ(fast, full) << "trial " << trial << " zoom " << ctx.zoom << " origin " << origin
                            << " descent " << withDescent;
    }
  }
  // Most lines and splines take the cheap box.
  EXPECT_GT(estimated, 3000);
}

// The sides of a box measured on their own are those of the whole box: for
// lines and splines only the curve segments and heads that may reach a
// named side are worked out. Every side mask on lines, splines of every
// kind and shape factor (mixed ones among them), heads on either end, arcs,
// ellipses, texts and nested compounds, at several zooms, resolutions and
// scroll positions, near the origin and far out; then the dense drawing
// the benchmarks align.
TEST_F(BoundTest, NamedSidesEqualThoseOfTheWholeBox) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const double factors[] = {-1.0, -0.5, 0.0, 0.3, 0.5, 1.0};
  auto check = [&](FigObject *obj, const std::string &what) {
    const Bounds whole = boundsOf(&ctx, obj, false, true);
    for (unsigned sides = 1; sides <= ALL_SIDES; ++sides) {
      Bounds b{-777, -777, -777, -777};
      bound_sides(&ctx, obj, sides, &b.xmin, &b.ymin, &b.xmax, &b.ymax);
      const std::string at = what + " sides " + std::to_string(sides) + " zoom " +
                             std::to_string(ctx.zoom) + " shift " + std::to_string(ctx.shiftX);
      const Bounds named{
          sides & SIDE_XMIN ? b.xmin : whole.xmin, sides & SIDE_YMIN ? b.ymin : whole.ymin,
          sides & SIDE_XMAX ? b.xmax : whole.xmax, sides & SIDE_YMAX ? b.ymax : whole.ymax};
      ASSERT_EQ(named, whole) << at;
    }
  };
  for (int trial = 0; trial < 400; ++trial) {
    ctx.zoom = std::array<float, 5>{0.1f, 0.37f, 1.0f, 2.5f, 7.0f}[std::size_t(pick(5))];
    ctx.pixPerInchX = ctx.pixPerInchY = pick(2) ? 80.0f : 96.3f;
    ctx.shiftX = pick(3) ? 0 : pick(5000) - 2500;
    ctx.shiftY = pick(3) ? 0 : pick(5000) - 2500;
    const int origin = std::array<int, 3>{0, -4000000, 25000000}[std::size_t(pick(3))];
    const int spread = 200 + pick(6000);
    auto point = [&] { return QPoint(origin + pick(spread), origin + pick(spread)); };
    auto randomHead = [&] { return randomArrow(pick); };
    testsupport::OwnedList list;
    for (int i = 0; i < 12; ++i) {
      const int kind = pick(9);
      FigObject *obj = nullptr;
      if (kind <= 2) {
        FigLine *line = randomLine(pick, point, 8);
        obj = line;
      } else if (kind <= 5) {
        const int subType = pick(6);
        const int n = 3 + pick(12);
        auto *spline = new FigSpline;
        spline->subType = subType;
        QList<QPoint> points;
        for (int k = 0; k < n; ++k)
          points << point();
        spline->points = testsupport::chainOf(points);
        FigShapeFactor *last = nullptr;
        const bool mixed = pick(2);
        for (int k = 0; k < n; ++k) {
          auto *f = new FigShapeFactor;
          f->value = mixed                    ? factors[pick(6)]
                     : subType <= 1           ? 1.0
                     : subType <= 3           ? -1.0
                     : (k == 0 || k == n - 1) ? 0.0
                                              : 0.5;
          (last ? last->next : spline->shapeFactors) = f;
          last = f;
        }
        spline->thickness = pick(9);
        spline->capStyle = pick(3);
        obj = spline;
      } else if (kind == 6) {
        auto *arc = testsupport::makeArc(i);
        const QPoint at = point();
        translate_object(arc, at.x(), at.y());
        arc->thickness = pick(9);
        arc->capStyle = pick(3);
        obj = arc;
      } else if (kind == 7) {
        const QPoint c = point();
        obj = testsupport::makeEllipse(i, c.x(), c.y(), 10 + pick(300), 10 + pick(300));
      } else {
        const QPoint at = point();
        obj = testsupport::makeText(i, QStringLiteral("Sides"), at.x(), at.y());
      }
      if (obj->objectType != O_ELLIPSE && obj->objectType != O_TEXT) {
        if (pick(3) == 0)
          obj->forwardArrow = randomHead();
        if (pick(4) == 0)
          obj->backwardArrow = randomHead();
      }
      list.list << obj;
    }
    for (FigObject *obj : std::as_const(list.list))
      check(obj, "trial " + std::to_string(trial) + " kind " + std::to_string(obj->objectType));
    // Compounds, one inside another.
    auto *inner = new FigCompound;
    for (int m = 0; m < 3; ++m)
      inner->members->append(list.list.takeFirst());
    auto *outer = new FigCompound;
    outer->members->append(inner);
    for (int m = 0; m < 3; ++m)
      outer->members->append(list.list.takeFirst());
    list.list << outer;
    check(outer, "trial " + std::to_string(trial) + " compound");
  }
  // The drawing the window benchmarks align, scrolled.
  ctx.zoom = 1.0f;
  ctx.pixPerInchX = ctx.pixPerInchY = 96.0f;
  ctx.shiftX = 1234;
  ctx.shiftY = -567;
  realfigure::build(&ctx, 3000, 0, realfigure::DENSE);
  for (FigObject *obj : std::as_const(ctx.drawing.objects))
    check(obj, "dense " + std::to_string(obj->id));
}

// A cheap box lies inside the exact box (line width and heads, with and
// without descent), and the exact box inside the cheap one widened by its
// reach: splines with shape factors anywhere from -1 to 1 and arcs of every
// kind, with heads and thick pens, at several zooms and resolutions, near
// the origin and far out. Most of them take the cheap box.
TEST_F(BoundTest, ACheapBoxLiesInTheExactBoxAndItsReachHoldsTheExactBox) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto between = [&](double lo, double hi) {
    return lo + (hi - lo) * double(random()) / double(std::mt19937::max());
  };
  auto randomHead = [&] { return randomArrow(pick); };
  int splines = 0, arcs = 0, cheapSplines = 0, cheapArcs = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    ctx.zoom = std::array<float, 5>{0.1f, 0.37f, 1.0f, 2.5f, 7.0f}[std::size_t(pick(5))];
    ctx.pixPerInchX = ctx.pixPerInchY = pick(2) ? 80.0f : 96.3f;
    const int origin = std::array<int, 3>{0, -4000000, 6000000}[std::size_t(pick(3))];
    const int spread = 200 + pick(6000);
    std::unique_ptr<FigObject> obj;
    if (pick(2)) {
      auto *spline = new FigSpline;
      obj.reset(spline);
      spline->subType = pick(6);
      const int n = 2 + pick(7);
      QList<QPoint> points;
      for (int k = 0; k < n; ++k)
        points << QPoint(origin + pick(spread), origin + pick(spread));
      spline->points = testsupport::chainOf(points);
      FigShapeFactor *last = nullptr;
      for (int k = 0; k < n; ++k) {
        auto *f = new FigShapeFactor;
        f->value = pick(3) == 0 ? -1.0 : between(-1.0, 1.0);
        if ((spline->subType & 1) == 0 && (k == 0 || k == n - 1))
          f->value = 0.0;
        (last ? last->next : spline->shapeFactors) = f;
        last = f;
      }
      spline->capStyle = pick(3);
      ++splines;
    } else {
      auto *arc = new FigArc;
      obj.reset(arc);
      arc->subType = 1 + pick(2);
      arc->direction = pick(2);
      arc->capStyle = pick(3);
      const double r = 20 + pick(spread);
      const double cx = origin + pick(spread), cy = origin + pick(spread);
      const double a = between(0, 2 * M_PI), b = a + between(0.05, 6.2);
      for (int k = 0; k < 3; ++k) {
        const double t = a + (b - a) * k / 2.0;
        arc->point[k] = FigPoint(round2(cx + r * std::cos(t)), round2(cy - r * std::sin(t)));
      }
      float fx = 0.0f, fy = 0.0f;
      if (!compute_arccenter(arc->point[0], arc->point[1], arc->point[2], &fx, &fy))
        continue;
      arc->centerX = fx;
      arc->centerY = fy;
      ++arcs;
    }
    obj->thickness = pick(4) ? pick(9) : 40;
    if (pick(3) == 0)
      obj->forwardArrow = randomHead();
    if (pick(3) == 0)
      obj->backwardArrow = randomHead();
    Bounds inner;
    int reach = 0;
    if (!obj->innerBounds(&ctx, &inner.xmin, &inner.ymin, &inner.xmax, &inner.ymax, &reach))
      continue;
    (obj->objectType == O_ARC ? cheapArcs : cheapSplines)++;
    const Bounds widened{inner.xmin - reach, inner.ymin - reach, inner.xmax + reach,
                         inner.ymax + reach};
    for (const bool withDescent : {false, true}) {
      const Bounds exact = boundsOf(&ctx, obj.get(), withDescent, true);
      ASSERT_TRUE(exact.covers(inner))
          << "trial " << trial << " exact " << exact << " inner " << inner << " zoom " << ctx.zoom;
      ASSERT_TRUE(widened.covers(exact)) << "trial " << trial << " exact " << exact << " inner "
                                         << inner << " reach " << reach << " zoom " << ctx.zoom;
    }
  }
  EXPECT_GT(cheapSplines, splines * 9 / 10);
  EXPECT_GT(cheapArcs, arcs * 9 / 10);
}

TEST(ExtendBounds, MovesEveryEdgeOutwards) {
  int x0 = 10, y0 = 10, x1 = 20, y1 = 20;
  extendBounds(&x0, &y0, &x1, &y1, 4);
  EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{6, 6, 24, 24}));
  QRect r(QPoint(10, 10), QPoint(20, 20));
  extendBounds(&r, 4);
  EXPECT_EQ(r, QRect(QPoint(6, 6), QPoint(24, 24)));
  extendBounds(&r, -4);
  EXPECT_EQ(r, QRect(QPoint(10, 10), QPoint(20, 20)));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
