// Arrowheads: the outline, fill and clip polygons of every shape, the
// directions taken from lines, splines and arcs, degenerate inputs, the
// clipping of thick lines and the painting of heads.

#include "geom_shapes.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "render/gfx_lowlevel.h"
#include "render/paintMode.h"
#include "render/u_arrow.h"
#include "render/u_draw_spline.h"
#include "render_canvas.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

using Points = std::vector<QPoint>;

Points toVector(const QPoint *p, long n) {
  return n > 0 ? Points(p, p + n) : Points();
}

// A head's outline, fill and clip polygons from calc_arrow.
struct Head {
  QPoint points[MAX_ARROW_POINTS];
  QPoint fill[MAX_ARROW_FILL_POINTS];
  QPoint clip[MAX_ARROW_CLIP_POINTS];
  long n = 99;
  int nfill = 99, nclip = 99;

  Points outline() const { return toVector(points, n); }
  Points fillPolygon() const { return toVector(fill, nfill); }
  Points clipPolygon() const { return toVector(clip, nclip); }
};

FigArrow arrow(int type, int style, float thickness, float width, float height) {
  FigArrow a;
  a.type = type;
  a.style = style;
  a.thickness = thickness;
  a.width = width;
  a.height = height;
  return a;
}

// 80 pixels per inch: 15 FIG units a pixel at zoom 1.
struct ArrowTest : ::testing::Test {
  CFigContext ctx;
  ArrowTest() {
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
  }
  Head compute(FigArrow a, int x1, int y1, int x2, int y2, int lineThickness = 0) {
    Head h;
    calc_arrow(&ctx, x1, y1, x2, y2, lineThickness, &a, h.points, &h.n, h.fill, &h.nfill, h.clip,
               &h.nclip, 0);
    return h;
  }
};

// Width 120 and height 240 FIG units are 8 and 16 pixels; a head of
// thickness 0 is not moved back, so each outline point (X, Y) of a head at
// (100, 100) pointing right lies at (100 + 16 X, 100 + 8 Y).
struct ShapeCase {
  int type, style;
  Points outline;
  Points fill;
};

const ShapeCase shapeCases[] = {
    {0, 0, {{84, 104}, {100, 100}, {84, 96}}, {}},
    {0, 1, {}, {}},
    {1, 0, {{84, 104}, {100, 100}, {84, 96}, {84, 104}}, {}},
    {1, 1, {{84, 104}, {100, 100}, {84, 96}, {84, 104}}, {}},
    {2, 0, {{80, 104}, {100, 100}, {80, 96}, {84, 100}, {80, 104}}, {}},
    {2, 1, {{80, 104}, {100, 100}, {80, 96}, {84, 100}, {80, 104}}, {}},
    {3, 0, {{88, 104}, {100, 100}, {88, 96}, {84, 100}, {88, 104}}, {}},
    {3, 1, {{88, 104}, {100, 100}, {88, 96}, {84, 100}, {88, 104}}, {}},
    {4, 0, {{92, 104}, {100, 100}, {92, 96}, {84, 100}, {92, 104}}, {}},
    {4, 1, {{92, 104}, {100, 100}, {92, 96}, {84, 100}, {92, 104}}, {}},
    {7, 0, {{84, 104}, {100, 104}, {100, 96}, {84, 96}, {84, 104}}, {}},
    {7, 1, {{84, 104}, {100, 104}, {100, 96}, {84, 96}, {84, 104}}, {}},
    {8, 0, {{84, 100}, {100, 104}, {100, 96}, {84, 100}}, {}},
    {8, 1, {{84, 100}, {100, 104}, {100, 96}, {84, 100}}, {}},
    {9,
     0,
     {{80, 104}, {100, 100}, {80, 96}, {84, 100}, {80, 104}},
     {{80, 96}, {100, 100}, {84, 100}}},
    {9,
     1,
     {{80, 104}, {100, 100}, {80, 96}, {84, 100}, {80, 104}},
     {{80, 104}, {100, 100}, {84, 100}}},
    {10, 0, {{84, 104}, {100, 100}, {84, 100}, {84, 104}}, {}},
    {10, 1, {{84, 104}, {100, 100}, {84, 100}, {84, 104}}, {}},
    {11, 0, {{80, 104}, {100, 100}, {84, 100}, {80, 104}}, {}},
    {11, 1, {{80, 104}, {100, 100}, {84, 100}, {80, 104}}, {}},
    {12, 0, {{88, 104}, {100, 100}, {84, 100}, {88, 104}}, {}},
    {12, 1, {{88, 104}, {100, 100}, {84, 100}, {88, 104}}, {}},
    {13, 0, {{100, 104}, {84, 100}, {100, 96}}, {}},
    {13, 1, {{100, 104}, {100, 96}}, {}},
    {14, 0, {{100, 104}, {84, 104}, {84, 96}, {100, 96}}, {}},
    {14, 1, {{84, 104}, {100, 104}, {100, 96}, {84, 96}}, {}},
};

TEST_F(ArrowTest, TableShapesPointingRight) {
  for (const ShapeCase &c : shapeCases) {
    const Head h = compute(arrow(c.type, c.style, 0, 120, 240), 20, 100, 100, 100);
    EXPECT_EQ(h.outline(), c.outline) << "type " << c.type << " style " << c.style;
    EXPECT_EQ(h.fillPolygon(), c.fill) << "type " << c.type << " style " << c.style;
  }
}

TEST_F(ArrowTest, HeadsTurnWithTheLine) {
  struct Case {
    int x1, y1;
    Points outline;
  } cases[] = {
      // Up the screen, down, to the left.
      {100, 300, {{104, 120}, {100, 100}, {96, 120}, {100, 116}, {104, 120}}},
      {100, -50, {{96, 80}, {100, 100}, {104, 80}, {100, 84}, {96, 80}}},
      {300, 100, {{120, 96}, {100, 100}, {120, 104}, {116, 100}, {120, 96}}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(compute(arrow(2, 0, 0, 120, 240), c.x1, c.y1, 100, 100).outline(), c.outline)
        << c.x1 << "," << c.y1;

  // At 45 degrees the tip stays on the end point and the barbs lie
  // symmetrically about the line.
  const Head d = compute(arrow(1, 0, 0, 120, 240), 0, 0, 100, 100);
  ASSERT_EQ(d.n, 4);
  EXPECT_EQ(d.points[1], QPoint(100, 100));
  EXPECT_EQ(d.points[0].x(), d.points[2].y());
  EXPECT_EQ(d.points[0].y(), d.points[2].x());
  EXPECT_LT(d.points[0].x() + d.points[0].y(), 200);
}

TEST_F(ArrowTest, ThickHeadsMoveBackByTheirTipFactor) {
  struct Case {
    int type, style;
    float thickness;
    Points outline;
  } cases[] = {
      // factor 2.1: 2 / (2 sin(atan(8 / (2.1 * 16)))) = 4.32 pixels back.
      {1, 1, 2.0f, {{80, 104}, {96, 100}, {80, 96}, {80, 104}}},
      // factor 0: half the thickness.
      {7, 0, 2.0f, {{83, 104}, {99, 104}, {99, 96}, {83, 96}, {83, 104}}},
      // negative factor: not at all.
      {13, 0, 4.0f, {{100, 104}, {84, 100}, {100, 96}}},
      // half heads shift across the line by (int thickness - thickness) / 2
      // in units: round2(15 * -0.5 * 0.5) = -4, and move back 1.27 pixels.
      {10, 0, 0.5f, {{83, 108}, {99, 104}, {83, 104}, {83, 108}}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(compute(arrow(c.type, c.style, c.thickness, 120, 240), 20, 100, 100, 100).outline(),
              c.outline)
        << "type " << c.type;
}

TEST_F(ArrowTest, ClipPolygonCoversTheHeadAndTheLineBand) {
  // halfthick = round2(zoom * lineThickness / 2 + 1).
  const Head thin = compute(arrow(1, 0, 0, 120, 240), 20, 100, 100, 100, 2);
  EXPECT_EQ(thin.clipPolygon(),
            (Points{{84, 104}, {100, 100}, {84, 96}, {84, 96}, {100, 98}, {100, 102}, {84, 104}}));
  const Head wide = compute(arrow(1, 0, 0, 120, 240), 20, 100, 100, 100, 20);
  EXPECT_EQ(wide.clipPolygon(),
            (Points{{84, 104}, {100, 100}, {84, 96}, {84, 89}, {100, 89}, {100, 111}, {84, 111}}));
  // The reversed triangle has no clip: the line shows under it.
  const Head none = compute(arrow(8, 0, 0, 120, 240), 20, 100, 100, 100, 20);
  EXPECT_EQ(none.n, 4);
  EXPECT_EQ(none.nclip, 0);
}

TEST_F(ArrowTest, CircleHeadsSpanTheHeightBehindTheTip) {
  const Head circle = compute(arrow(5, 0, 0, 120, 240), 20, 100, 100, 100);
  ASSERT_GT(circle.n, 20);
  ASSERT_LE(circle.n, 40);
  QRect box;
  for (const QPoint &p : circle.outline()) {
    box |= QRect(p, QSize(1, 1));
    EXPECT_NEAR(std::hypot(p.x() - 92.0, p.y() - 100.0), 8.0, 1.0) << p.x() << "," << p.y();
  }
  EXPECT_EQ(box, QRect(QPoint(84, 92), QPoint(100, 108)));
  EXPECT_EQ(circle.outline().front(), circle.outline().back());
  EXPECT_EQ(circle.nfill, 0);
  EXPECT_EQ(circle.nclip, 5);

  // The half circle is centred on the tip and bulges back along the line.
  const Head half = compute(arrow(6, 1, 0, 120, 240), 20, 100, 100, 100);
  ASSERT_GT(half.n, 10);
  for (const QPoint &p : half.outline()) {
    EXPECT_LE(p.x(), 100);
    EXPECT_NEAR(std::hypot(p.x() - 100.0, p.y() - 100.0), 8.0, 1.0);
  }
  EXPECT_EQ(half.points[0], QPoint(100, 92));
  EXPECT_EQ(half.points[half.n - 1], QPoint(100, 108));
}

TEST_F(ArrowTest, CircleHeadsFitTheBuffersAtEveryZoom) {
  EXPECT_EQ(circleArrowPointCount(1.0f), 40);
  EXPECT_EQ(circleArrowPointCount(42.0f), 51);
  EXPECT_EQ(circleArrowPointCount(99.99f), MAX_ARROW_POINTS);
  EXPECT_EQ(circleArrowPointCount(1000.0f), MAX_ARROW_POINTS);
  for (float zoom : {42.0f, 60.0f, 99.99f, 400.0f}) {
    ctx.zoom = zoom;
    for (int type : {5, 6}) {
      FigLine line;
      line.forwardArrow = new FigArrow(arrow(type, 0, 1, 240, 480));
      line.backwardArrow = new FigArrow(arrow(type, 1, 1, 240, 480));
      line.points = geomtest::makeChain({{0, 0}, {3000, 2000}});
      ASSERT_TRUE(initPointListFromLine(&ctx, &line));
      QPoint ff[MAX_ARROW_FILL_POINTS], bf[MAX_ARROW_FILL_POINTS];
      QPoint fc[MAX_ARROW_CLIP_POINTS], bc[MAX_ARROW_CLIP_POINTS];
      int nff = 0, nbf = 0, nfc = 0, nbc = 0;
      get_arrowpoints(&ctx, &line, O_POLYLINE, polygon_points, 0, ff, &nff, bf, &nbf, fc, &nfc, bc,
                      &nbc);
      EXPECT_GT(nfpts, 40) << zoom;
      EXPECT_LE(nfpts, MAX_ARROW_POINTS) << zoom;
      EXPECT_GT(nbpts, 40) << zoom;
      EXPECT_LE(nbpts, MAX_ARROW_POINTS) << zoom;
      // The last point is the first of the circle again, on its far side.
      if (type == 5) {
        EXPECT_EQ(farpts[0], farpts[nfpts - 1]);
      }
    }
  }
}

TEST_F(ArrowTest, DegenerateInputsGiveNoHead) {
  struct Case {
    const char *what;
    FigArrow head;
    int x1, y1, x2, y2;
    float zoom;
  } cases[] = {
      {"width 0", arrow(1, 1, 1, 0, 240), 20, 100, 100, 100, 1.0f},
      {"height 0", arrow(1, 1, 1, 120, 0), 20, 100, 100, 100, 1.0f},
      {"width below half a pixel", arrow(2, 0, 1, 7, 240), 20, 100, 100, 100, 1.0f},
      {"height below half a pixel at a small zoom", arrow(2, 0, 1, 120, 240), 20, 100, 100, 100,
       0.01f},
      {"coinciding points", arrow(1, 0, 1, 120, 240), 100, 100, 100, 100, 1.0f},
      {"coinciding points, circle", arrow(5, 0, 1, 120, 240), 7, 7, 7, 7, 1.0f},
      {"both sizes 0, half circle", arrow(6, 0, 1, 0, 0), 0, 0, 50, 0, 1.0f},
      {"zoom 0", arrow(1, 0, 1, 120, 240), 20, 100, 100, 100, 0.0f},
  };
  for (const Case &c : cases) {
    ctx.zoom = c.zoom;
    const Head h = compute(c.head, c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(h.n, 0) << c.what;
    EXPECT_EQ(h.nfill, 0) << c.what;
    EXPECT_EQ(h.nclip, 0) << c.what;
  }
  // Without a head or a context the counts are cleared as well.
  Head h;
  calc_arrow(&ctx, 0, 0, 10, 0, 1, nullptr, h.points, &h.n, h.fill, &h.nfill, h.clip, &h.nclip, 0);
  EXPECT_EQ(h.n + h.nfill + h.nclip, 0);
  FigArrow a = arrow(1, 0, 1, 120, 240);
  Head k;
  calc_arrow(nullptr, 0, 0, 10, 0, 1, &a, k.points, &k.n, k.fill, &k.nfill, k.clip, &k.nclip, 0);
  EXPECT_EQ(k.n + k.nfill + k.nclip, 0);
}

TEST_F(ArrowTest, RowsOutsideTheTableFallBackToTheFirst) {
  EXPECT_EQ(&arrowShape(15, 0), &arrow_shapes[0]);
  EXPECT_EQ(&arrowShape(-1, 0), &arrow_shapes[0]);
  EXPECT_EQ(&arrowShape(0, -3), &arrow_shapes[0]);
  EXPECT_EQ(&arrowShape(14, 1), &arrow_shapes[29]);
  const Head h = compute(arrow(40, 0, 0, 120, 240), 20, 100, 100, 100);
  EXPECT_EQ(h.outline(), shapeCases[0].outline);
}

// Lines and splines ------------------------------------------------------------

struct PathHeads {
  QPoint ff[MAX_ARROW_FILL_POINTS], bf[MAX_ARROW_FILL_POINTS];
  QPoint fc[MAX_ARROW_CLIP_POINTS], bc[MAX_ARROW_CLIP_POINTS];
  int nff = 99, nbf = 99, nfc = 99, nbc = 99;
  void run(CFigContext *ctx, FigObject *obj, int kind, int skip) {
    get_arrowpoints(ctx, obj, kind, polygon_points, skip, ff, &nff, bf, &nbf, fc, &nfc, bc, &nbc);
  }
};

TEST_F(ArrowTest, LineHeadsTakeTheirDirectionFromTheNeighbourPoints) {
  FigLine line;
  line.forwardArrow = new FigArrow(arrow(1, 0, 0, 120, 240));
  line.backwardArrow = new FigArrow(arrow(2, 0, 0, 120, 240));
  init_pointlist();
  for (QPoint p :
       {QPoint(0, 0), QPoint(0, 100), QPoint(100, 100), QPoint(200, 100), QPoint(300, 300)})
    add_point_to_list(p.x(), p.y());
  struct Case {
    int skip;
    QPoint forwardFrom, backwardFrom;
  } cases[] = {{0, {200, 100}, {0, 100}},
               {2, {0, 100}, {200, 100}},
               {4, {200, 100}, {0, 100}},
               {-1, {200, 100}, {0, 100}}};
  for (const Case &c : cases) {
    PathHeads heads;
    heads.run(&ctx, &line, O_POLYLINE, c.skip);
    const Head f = compute(*line.forwardArrow, c.forwardFrom.x(), c.forwardFrom.y(), 300, 300);
    const Head b = compute(*line.backwardArrow, c.backwardFrom.x(), c.backwardFrom.y(), 0, 0);
    EXPECT_EQ(toVector(farpts, nfpts), f.outline()) << "skip " << c.skip;
    EXPECT_EQ(toVector(barpts, nbpts), b.outline()) << "skip " << c.skip;
    EXPECT_EQ(toVector(heads.fc, heads.nfc), f.clipPolygon());
    EXPECT_EQ(toVector(heads.bc, heads.nbc), b.clipPolygon());
  }
}

TEST_F(ArrowTest, LineCollapsedToOnePixelGetsNoHead) {
  // Both points fall on pixel (0, 0) at zoom 1; at zoom 0.01 a long line too.
  struct Case {
    float zoom;
    QPoint a, b;
  } cases[] = {{1.0f, {0, 0}, {7, 7}}, {0.01f, {0, 0}, {700, 0}}, {1.0f, {30, 30}, {30, 30}}};
  for (const Case &c : cases) {
    ctx.zoom = c.zoom;
    FigLine line;
    line.forwardArrow = new FigArrow(arrow(1, 1, 1, 120, 240));
    line.backwardArrow = new FigArrow(arrow(1, 1, 1, 120, 240));
    line.points = geomtest::makeChain({c.a, c.b});
    ASSERT_TRUE(initPointListFromLine(&ctx, &line));
    ASSERT_EQ(npoints, 1);
    nfpts = nbpts = 99;
    PathHeads heads;
    heads.run(&ctx, &line, O_POLYLINE, 0);
    EXPECT_EQ(nfpts, 0);
    EXPECT_EQ(nbpts, 0);
    EXPECT_EQ(heads.nfc + heads.nbc + heads.nff + heads.nbf, 0);
  }
  // An empty buffer and a missing path likewise.
  FigLine line;
  line.forwardArrow = new FigArrow(arrow(1, 1, 1, 120, 240));
  init_pointlist();
  nfpts = 99;
  PathHeads heads;
  heads.run(&ctx, &line, O_POLYLINE, 2);
  EXPECT_EQ(nfpts, 0);
  nfpts = 99;
  get_arrowpoints(&ctx, &line, O_SPLINE, nullptr, 0, heads.ff, &heads.nff, heads.bf, &heads.nbf,
                  heads.fc, &heads.nfc, heads.bc, &heads.nbc);
  EXPECT_EQ(nfpts, 0);
}

TEST_F(ArrowTest, AbsentHeadsLeaveTheirOutputsAlone) {
  FigLine line;
  line.forwardArrow = new FigArrow(arrow(1, 0, 0, 120, 240));
  init_pointlist();
  add_point_to_list(0, 0);
  add_point_to_list(100, 0);
  nbpts = 77;
  PathHeads heads;
  heads.run(&ctx, &line, O_POLYLINE, 0);
  EXPECT_EQ(nfpts, 4);
  EXPECT_EQ(nbpts, 77);
  EXPECT_EQ(heads.nbf, 99);
  EXPECT_EQ(heads.nbc, 99);
}

// Arcs -------------------------------------------------------------------------

TEST_F(ArrowTest, ArcHeadsFollowTheTangentAtEachEnd) {
  // A counter-clockwise half circle over the centre (1500, 1500), radius
  // 1500: from the right end over the top to the left end. Screen: centre
  // (100, 100), radius 100.
  FigArc arc;
  arc.direction = 1;
  arc.centerX = arc.centerY = 1500.0f;
  arc.point[0] = FigPoint(3000, 1500);
  arc.point[1] = FigPoint(1500, 0);
  arc.point[2] = FigPoint(0, 1500);
  arc.forwardArrow = new FigArrow(arrow(9, 0, 0, 120, 240));
  arc.backwardArrow = new FigArrow(arrow(9, 1, 0, 120, 240));
  PathHeads heads;
  heads.run(&ctx, &arc, O_ARC, 0);
  // The forward head at the left end points down the screen, the backward
  // head at the right end likewise (the arc leaves it upwards).
  EXPECT_EQ(toVector(farpts, nfpts), compute(*arc.forwardArrow, 0, 0, 0, 100).outline());
  EXPECT_EQ(toVector(barpts, nbpts), compute(*arc.backwardArrow, 200, 0, 200, 100).outline());
  // Each end has its own fill polygon, near its own end.
  ASSERT_EQ(heads.nff, 3);
  ASSERT_EQ(heads.nbf, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::abs(heads.ff[i].x() - 0), 4);
    EXPECT_LE(std::abs(heads.bf[i].x() - 200), 4);
  }

  // Clockwise the directions swap.
  arc.direction = 0;
  heads.run(&ctx, &arc, O_ARC, 0);
  EXPECT_EQ(toVector(farpts, nfpts), compute(*arc.forwardArrow, 0, 200, 0, 100).outline());
  EXPECT_EQ(toVector(barpts, nbpts), compute(*arc.backwardArrow, 200, 200, 200, 100).outline());
}

TEST_F(ArrowTest, ArcWithItsCentreOnAnEndGetsNoHead) {
  FigArc arc;
  arc.centerX = 0.0f;
  arc.centerY = 0.0f;
  arc.point[0] = FigPoint(0, 0);
  arc.point[2] = FigPoint(0, 0);
  arc.forwardArrow = new FigArrow(arrow(1, 0, 1, 120, 240));
  arc.backwardArrow = new FigArrow(arrow(5, 0, 1, 120, 240));
  nfpts = nbpts = 99;
  PathHeads heads;
  heads.run(&ctx, &arc, O_ARC, 0);
  EXPECT_EQ(nfpts, 0);
  EXPECT_EQ(nbpts, 0);
  // An arc kind code on an object that is no arc gives no heads.
  FigLine line;
  line.forwardArrow = new FigArrow(arrow(1, 0, 1, 120, 240));
  nfpts = 99;
  heads.run(&ctx, &line, O_ARC, 0);
  EXPECT_EQ(nfpts, 0);
}

// Clipping and painting --------------------------------------------------------

TEST_F(ArrowTest, OnlyLinesWiderThanOnePixelAreClipped) {
  rendertest::Canvas canvas(200, 200);
  // The head reaches from x 100 to its tip at 180; the line band is 11
  // pixels to each side. The clip takes away what of the band lies outside
  // the narrowing head (the head's own fill covers the rest).
  const Head h = compute(arrow(1, 1, 0, 600, 1200), 0, 100, 180, 100, 20);
  QPoint *clip = const_cast<QPoint *>(h.clip);
  QRegion saved;
  // Thickness 1 is one pixel at 80 pixels per inch.
  EXPECT_FALSE(setArrowClipping(&canvas.ctx, clip, h.nclip, nullptr, 0, 1, saved));
  EXPECT_FALSE(canvas.painter->hasClipping());
  EXPECT_TRUE(setArrowClipping(&canvas.ctx, clip, h.nclip, nullptr, 0, 2, saved));
  EXPECT_TRUE(saved.isEmpty());
  const QRegion region = canvas.painter->clipRegion();
  EXPECT_FALSE(region.contains(QPoint(160, 108))); // band outside the head
  EXPECT_FALSE(region.contains(QPoint(160, 91)));
  EXPECT_TRUE(region.contains(QPoint(160, 100))); // under the head
  EXPECT_TRUE(region.contains(QPoint(50, 108)));  // the line before the head
  EXPECT_TRUE(region.contains(QPoint(150, 180))); // elsewhere

  // A thick line painted under the clip keeps out of the band beside the
  // tip.
  QPen pen(Qt::black);
  pen.setWidth(22);
  pen.setCapStyle(Qt::FlatCap);
  canvas.painter->setPen(pen);
  canvas.painter->drawLine(0, 100, 180, 100);
  canvas.painter->setClipping(false);
  EXPECT_EQ(canvas.at(50, 108), 0x000000u);
  EXPECT_EQ(canvas.at(160, 100), 0x000000u);
  EXPECT_EQ(canvas.at(160, 108), 0xffffffu);
  EXPECT_EQ(canvas.at(175, 92), 0xffffffu);
}

// Heads of a line as wide as a file allows reach millions of pixels beyond
// the canvas: the part of them on the canvas is still cut out.
TEST_F(ArrowTest, HeadsReachingFarBeyondTheCanvasAreStillCutOut) {
  rendertest::Canvas canvas(200, 200);
  QPoint huge[] = {{100, -5000000}, {100, 5000000}, {-10000000, 0}, {100, -5000000}};
  QRegion saved;
  EXPECT_TRUE(setArrowClipping(&canvas.ctx, huge, 4, nullptr, 0, 2, saved));
  const QRegion region = canvas.painter->clipRegion();
  EXPECT_FALSE(region.contains(QPoint(50, 50)));
  EXPECT_FALSE(region.contains(QPoint(2, 190)));
  EXPECT_TRUE(region.contains(QPoint(150, 50)));
}

TEST_F(ArrowTest, PaintedHeadsFillByStyleAndPenColour) {
  struct Case {
    int style, penColor;
    QRgb inside, outline;
  } cases[] = {
      // Colour 4 is red, 7 white.
      {0, -1, 0xffffff, 0x000000}, {0, 0, 0xffffff, 0x000000}, {0, 4, 0xffffff, 0xff0000},
      {0, 7, 0xffffff, 0xffffff},  {1, 4, 0xff0000, 0xff0000}, {1, 0, 0x000000, 0x000000},
  };
  for (const Case &c : cases) {
    rendertest::Canvas canvas(200, 200);
    const Head h = compute(arrow(1, c.style, 1, 600, 1200), 20, 100, 180, 100);
    FigLine line;
    line.thickness = 1;
    line.penColor = c.penColor;
    FigArrow a = arrow(1, c.style, 1, 600, 1200);
    draw_arrow32(&canvas.ctx, &line, &a, const_cast<QPoint *>(h.points), h.n, nullptr, 0,
                 PaintNormal);
    // Behind the tip on the axis: inside; the base edge: outline.
    EXPECT_EQ(canvas.at(150, 100), c.inside) << c.style << " " << c.penColor;
    EXPECT_EQ(canvas.at(h.points[0].x(), 100), c.outline) << c.style << " " << c.penColor;
  }
}

TEST_F(ArrowTest, HalfFilledHeadsFillTheirOwnSide) {
  for (int style : {0, 1}) {
    rendertest::Canvas canvas(200, 200);
    FigLine line;
    line.thickness = 1;
    line.penColor = 0;
    FigArrow a = arrow(9, style, 1, 600, 1200);
    const Head h = compute(a, 20, 100, 180, 100);
    draw_arrow32(&canvas.ctx, &line, &a, const_cast<QPoint *>(h.points), h.n,
                 const_cast<QPoint *>(h.fill), h.nfill, PaintNormal);
    // Style 0 fills the side of negative Y (above the axis on the screen).
    const QRgb above = canvas.at(150, 97), below = canvas.at(150, 103);
    EXPECT_EQ(above, style == 0 ? 0x000000u : 0xffffffu) << style;
    EXPECT_EQ(below, style == 0 ? 0xffffffu : 0x000000u) << style;
  }
}

TEST_F(ArrowTest, NothingIsPaintedForAZeroThicknessLineOrAnEmptyHead) {
  rendertest::Canvas canvas(200, 200);
  FigLine line;
  line.thickness = 0;
  FigArrow a = arrow(1, 1, 1, 600, 1200);
  const Head h = compute(a, 20, 100, 180, 100);
  draw_arrow32(&canvas.ctx, &line, &a, const_cast<QPoint *>(h.points), h.n, nullptr, 0,
               PaintNormal);
  line.thickness = 1;
  draw_arrow32(&canvas.ctx, &line, &a, const_cast<QPoint *>(h.points), 0, nullptr, 0, PaintNormal);
  // Type 0 style 1 has no outline at all.
  FigArrow none = arrow(0, 1, 1, 600, 1200);
  const Head empty = compute(none, 20, 100, 180, 100);
  EXPECT_EQ(empty.n, 0);
  draw_arrow32(&canvas.ctx, &line, &none, const_cast<QPoint *>(empty.points), empty.n, nullptr, 0,
               PaintNormal);
  EXPECT_TRUE(rendertest::inkBox(canvas.finish()).isNull());
}

} // namespace

// Objects whose heads narrow the clip paint the same pixels whatever was
// painted before them: here a dashed arc with a pattern fill and heads at
// both ends, after a dashed line with a head far from it, on one painter as
// a redraw paints them and with a fresh painter for the arc. The view puts
// the arc across the canvas's left edge, inside it, and half off it.
TEST(ArrowClip, ObjectWithHeadsPaintsTheSameWhateverCameBefore) {
  auto *a = new FigArc;
  a->subType = T_OPEN_ARC;
  a->direction = 1;
  a->lineStyle = 3;
  a->styleVal = 6.0f;
  a->thickness = 5;
  a->penColor = 9;
  a->fillColor = 30;
  a->areaFill = 53;
  a->centerX = 116619.0f;
  a->centerY = 92105.0f;
  a->point[0] = FigPoint(116771, 91755);
  a->point[1] = FigPoint(116357, 91828);
  a->point[2] = FigPoint(116262, 92238);
  a->forwardArrow = testsupport::makeArrow(10, 0, 2.0f, 64.0f, 214.0f);
  a->backwardArrow = testsupport::makeArrow(11, 0, 3.0f, 100.0f, 196.0f);
  const std::unique_ptr<FigArc> arc(a);
  std::unique_ptr<FigLine> line(testsupport::makeLine(2, T_POLYLINE,
                                                      {{121607, 91242},
                                                       {121708, 91269},
                                                       {121809, 91370},
                                                       {121911, 91070},
                                                       {122012, 90966},
                                                       {122113, 91134},
                                                       {122215, 90433},
                                                       {122316, 90558},
                                                       {122417, 91113},
                                                       {122519, 90947},
                                                       {122620, 91048},
                                                       {122721, 89978},
                                                       {122823, 90696},
                                                       {122924, 90446},
                                                       {123025, 90312},
                                                       {123127, 90057}}));
  line->lineStyle = 5;
  line->styleVal = 8.0f;
  line->thickness = 5;
  line->penColor = 17;
  line->fillColor = 30;
  line->areaFill = 22;
  line->joinStyle = 2;
  line->capStyle = 2;
  line->forwardArrow = testsupport::makeArrow(2, 0, 3.0f, 109.0f, 181.0f);
  for (const int shiftX : {7740, 7700, 7790})
    for (const bool antialias : {true, false}) {
      // One painter for both objects, as a redraw paints them...
      rendertest::Canvas together(484, 394, antialias);
      // ...and a fresh painter for the arc.
      rendertest::Canvas apart(484, 394, antialias);
      for (rendertest::Canvas *c : {&together, &apart}) {
        c->ctx.shiftX = shiftX;
        c->ctx.shiftY = 5785;
        line->draw(&c->ctx);
      }
      arc->draw(&together.ctx);
      apart.finish();
      apart.painter = std::make_unique<QPainter>(&apart.image);
      apart.painter->setRenderHint(QPainter::Antialiasing, antialias);
      apart.ctx.setPainter(apart.painter.get());
      arc->draw(&apart.ctx);
      EXPECT_EQ(together.finish(), apart.finish())
          << "shift " << shiftX << ", antialiasing " << antialias;
    }
}

} // namespace TRAZEL_UNITY_ID
