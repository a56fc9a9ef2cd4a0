// Paint modes, pen widths and dash patterns, area fills and the rubber-band
// pens, checked on the painter state and on rendered images.
#include "TestEnvironment.h"
#include "fig/f_read.h"
#include "model/ObjectFunctions.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"
#include "render/globals.h"
#include "render/paintMode.h"
#include "render/u_redraw.h"
#include "render_canvas.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace rendertest;

namespace {

// Paint modes ---------------------------------------------------------------

TEST(PaintModes, LayerModeFollowsTheDepthAndTheDocumentMode) {
  // The default document mode is not set here: with depth 50 still active the object is painted
  // normally. The document mode decides only after the depth has been switched off below.
  CFigContext ctx;
  FigLine line;
  line.depth = 50;
  EXPECT_EQ(getPaintMode(&ctx, &line), PaintNormal);
  ctx.activeLayers[50] = false;
  ctx.paintMode = PaintDimmed;
  EXPECT_EQ(getPaintMode(&ctx, &line), PaintDimmed);
  ctx.paintMode = PaintGrayed;
  EXPECT_EQ(getPaintMode(&ctx, &line), PaintGrayed);
  // Hidden depths are skipped by the redraw; painted anyway they are grey.
  ctx.paintMode = PaintHidden;
  EXPECT_EQ(getPaintMode(&ctx, &line), PaintGrayed);
  // Only depth 50 was switched off. An object at depth 1000 is painted normally even while the
  // document mode is PaintHidden.
  line.depth = 1000;
  EXPECT_EQ(getPaintMode(&ctx, &line), PaintNormal);
}

TEST(PaintModes, OutsideAnOpenedCompoundTheViewModeApplies) {
  // Among the modes 3, 10, 11 and 12 the larger of the two wins: 10 seen with view 11 gives 11,
  // and 11 seen with view 10 stays 11. A view outside that set changes nothing, so 11 with view 99
  // stays 11 where a plain maximum would give 99.
  struct Case {
    int mode, view, expected;
  } cases[] = {
      {3, 3, 3},    {3, 10, 10},  {3, 11, 11},  {3, 12, 12},  {10, 3, 10},
      {11, 3, 11},  {10, 12, 12}, {11, 12, 12}, {10, 10, 10}, {11, 10, 11},
      {10, 11, 11}, {11, 11, 11}, {10, 7, 10},  {11, 99, 11},
  };
  for (const Case &c : cases)
    EXPECT_EQ(outsideCompoundMode(c.mode, c.view), c.expected) << c.mode << " " << c.view;
}

TEST(PaintModes, MembersOfTheOpenedCompoundKeepTheirLayerMode) {
  CFigContext ctx;
  auto *outside = new FigLine;
  auto *compound = new FigCompound;
  auto *inner = new FigCompound;
  auto *member = new FigLine;
  auto *deep = new FigLine;
  // A tree two levels deep: `deep` sits in `inner`, which sits in `compound`, while `outside` is a
  // sibling of `compound`. This separates direct members from nested ones.
  inner->members->append(deep);
  compound->members->append(member);
  compound->members->append(inner);
  ctx.drawing.objects << outside << compound;

  // No compound open: nothing changes.
  EXPECT_EQ(isOutsideOpenedCurrentCompound(&ctx, outside, PaintNormal), PaintNormal);
  // The open compound is identified by its member list, not by the compound object. Nested members
  // count as inside as well, so `deep` keeps the mode passed in.
  ctx.workingRoot = compound->members;
  EXPECT_EQ(isOutsideOpenedCurrentCompound(&ctx, member, PaintNormal), PaintNormal);
  EXPECT_EQ(isOutsideOpenedCurrentCompound(&ctx, deep, PaintGrayed), PaintGrayed);
  // Outside, the view mode (dimmed unless the preferences say otherwise).
  EXPECT_EQ(isOutsideOpenedCurrentCompound(&ctx, outside, PaintNormal), PaintDimmed);
  // Grey outranks the dimmed view mode: an object that is already grey must not become dimmed
  // because a compound is open.
  EXPECT_EQ(isOutsideOpenedCurrentCompound(&ctx, outside, PaintGrayed), PaintGrayed);
}

// Pens ----------------------------------------------------------------------

TEST(Pens, ThicknessScalesWithZoomAndNeverVanishes) {
  CFigContext ctx;
  // At 80 pixels per inch one thickness unit is one pixel at zoom 1, so the expected width is
  // thickness times zoom, rounded: 5 at 0.5 is 2.5 and gives 3. A positive thickness stays at
  // least 1, as 1 at zoom 0.1 shows, while 0 stays 0 at either zoom and -2 comes back unchanged.
  ctx.pixPerInchY = 80.0f;
  struct Case {
    int t;
    float zoom;
    int expected;
  } cases[] = {{1, 1.0f, 1}, {2, 1.0f, 2},   {3, 2.0f, 6},  {1, 0.25f, 1},
               {0, 1.0f, 0}, {0, 4.0f, 0},   {5, 0.5f, 3},  {4, 0.75f, 3},
               {1, 0.1f, 1}, {10, 1.5f, 15}, {-2, 1.0f, -2}};
  for (const Case &c : cases)
    EXPECT_EQ(getThickness(&ctx, c.t, c.zoom), c.expected) << c.t << " at " << c.zoom;
  // The factor is now 96 / 80 = 1.2, so a thickness of 5 gives exactly 6 pixels.
  ctx.pixPerInchY = 96.0f;
  EXPECT_EQ(getThickness(&ctx, 1, 1.0f), 1); // 1.2
  EXPECT_EQ(getThickness(&ctx, 5, 1.0f), 6);
}

TEST(Pens, DashPatternsAreInPenWidths) {
  QPen dotted;
  // Qt counts dash patterns in pen widths, so lengths are divided by the thickness: with thickness
  // 2 a dot of 1 becomes 0.5 and a gap of 4 becomes 2.
  setDashAndCapStyle(dotted, 2, 2, 4.0f, 0);
  EXPECT_EQ(dotted.dashPattern(), QList<qreal>({0.5, 2.0}));
  EXPECT_EQ(dotted.capStyle(), Qt::FlatCap);

  QPen dashDot;
  // The dash is 8 / 4 = 2 pen widths and each gap is 0.53 of it, 1.06. The dot stays at 0.1 pen
  // widths however thick the line is; its long decimal form is the float 0.1f widened to double,
  // which the exact comparison needs.
  setDashAndCapStyle(dashDot, 4, 3, 8.0f, 1);
  EXPECT_EQ(dashDot.dashPattern(), QList<qreal>({2.0, 1.06, 0.10000000149011612, 1.06}));
  EXPECT_EQ(dashDot.capStyle(), Qt::RoundCap);

  QPen dashed;
  // Thickness 0 divides like 1, so the style value 6 arrives unchanged as both dash and gap.
  setDashAndCapStyle(dashed, 0, 1, 6.0f, 2);
  EXPECT_EQ(dashed.dashPattern(), QList<qreal>({6.0, 6.0}));
  EXPECT_EQ(dashed.capStyle(), Qt::SquareCap);

  QPen twoDots;
  // The gaps are fractions of the dash of 10: 0.48 next to the dash and 0.333 between the two
  // dots.
  setDashAndCapStyle(twoDots, 1, 4, 10.0f, 0);
  const qreal dot = 0.10000000149011612;
  EXPECT_EQ(twoDots.dashPattern(), QList<qreal>({10.0, 4.8, dot, 3.33, dot, 4.8}));

  QPen threeDots;
  // With three dots the gap before them is 0.44 of the dash and the one after them 0.43, so the
  // pattern is not symmetric.
  setDashAndCapStyle(threeDots, 1, 5, 10.0f, 0);
  EXPECT_EQ(threeDots.dashPattern(), QList<qreal>({10.0, 4.4, dot, 3.0, dot, 3.0, dot, 4.3}));

  // A line style outside 0 to 5 leaves the pen solid, but the cap is still applied. Cap style 3
  // gives the square cap, as 2 does.
  for (int style : {-1, 6}) {
    QPen pen;
    setDashAndCapStyle(pen, 2, style, 4.0f, 3);
    EXPECT_EQ(pen.style(), Qt::SolidLine) << style;
    EXPECT_EQ(pen.capStyle(), Qt::SquareCap) << style;
  }
  QPen solid;
  // The pen starts out dashed, so the check fails if line style 0 merely leaves the pen alone
  // instead of making it solid.
  solid.setStyle(Qt::DashLine);
  setDashAndCapStyle(solid, 2, 0, 4.0f, 0);
  EXPECT_EQ(solid.style(), Qt::SolidLine);
}

// No length, no dashes: the pen stays solid, with the cap it was given.
TEST(Pens, DashStylesWithoutALengthStaySolid) {
  for (int style = 1; style <= 5; ++style)
    for (float styleVal : {0.0f, -2.0f}) {
      QPen pen;
      setDashAndCapStyle(pen, 2, style, styleVal, 1);
      EXPECT_EQ(pen.style(), Qt::SolidLine) << style << " " << styleVal;
      EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
      QPen ellipse;
      // The ellipse pens go through a function of their own, so the rule is checked there too,
      // here with thickness 0.
      setDashStyle(ellipse, 0, style, styleVal, true);
      EXPECT_EQ(ellipse.style(), Qt::SolidLine) << style << " " << styleVal;
    }
}

TEST(Pens, EllipseCapsFollowTheLineStyle) {
  // Here no cap style is passed in; the cap comes from the line style. Dots are round when the
  // last argument is true and flat when it is false, while dashed and solid lines get flat caps.
  QPen dashed;
  setDashStyle(dashed, 1, 1, 4.0f, true);
  EXPECT_EQ(dashed.capStyle(), Qt::FlatCap);
  QPen dotted;
  setDashStyle(dotted, 1, 2, 4.0f, true);
  EXPECT_EQ(dotted.capStyle(), Qt::RoundCap);
  QPen flatDots;
  setDashStyle(flatDots, 1, 2, 4.0f, false);
  EXPECT_EQ(flatDots.capStyle(), Qt::FlatCap);
  QPen solid;
  setDashStyle(solid, 1, 0, 4.0f, true);
  EXPECT_EQ(solid.capStyle(), Qt::FlatCap);
  EXPECT_EQ(solid.style(), Qt::SolidLine);
  QPen other;
  // A new QPen has a square cap, so for an unknown line style the pen looks as if its cap had not
  // been touched.
  setDashStyle(other, 1, 9, 4.0f, true);
  EXPECT_EQ(other.capStyle(), Qt::SquareCap);
}

TEST(Pens, JoinsFollowTheJoinStyle) {
  QPen miter, round, bevel, other;
  setLineJoin(miter, 0);
  setLineJoin(round, 1);
  setLineJoin(bevel, 2);
  // The pen is given a round join first because a new QPen has a bevel join: an unknown join style
  // must leave the existing join, not fall back to a default.
  other.setJoinStyle(Qt::RoundJoin);
  setLineJoin(other, 5);
  EXPECT_EQ(miter.joinStyle(), Qt::MiterJoin);
  // Qt's own default limit is 2, so this value shows that the limit is set together with the join.
  EXPECT_EQ(miter.miterLimit(), 3.0);
  EXPECT_EQ(round.joinStyle(), Qt::RoundJoin);
  EXPECT_EQ(bevel.joinStyle(), Qt::BevelJoin);
  EXPECT_EQ(other.joinStyle(), Qt::RoundJoin);
}

// A horizontal line from x 10 to 390 on row 50, painted as an arrowhead
// outline is.
QImage strokeLine(int thickness, float zoom, int lineStyle, float styleVal, int capStyle) {
  Canvas canvas(400, 100);
  canvas.ctx.zoom = zoom;
  QPoint points[2] = {QPoint(10, 50), QPoint(390, 50)};
  // Fill style -1 leaves only the stroke. The last two arguments are the pen colour, 0 for black,
  // and the fill colour, which has no effect here.
  pw_polygon(&canvas.ctx, points, 2, PaintNormal, thickness, lineStyle, styleVal, 0, capStyle, -1,
             0, 7);
  return canvas.finish();
}

TEST(RenderedPens, LineWidthIsThePixelThickness) {
  struct Case {
    int t;
    float zoom;
  } cases[] = {{1, 1.0f}, {2, 1.0f}, {3, 2.0f}, {1, 0.25f}, {5, 0.5f}, {4, 0.75f}, {6, 1.5f}};
  CFigContext ctx;
  for (const Case &c : cases) {
    const QImage image = strokeLine(c.t, c.zoom, 0, 0.0f, 0);
    const QRect box = inkBox(image);
    EXPECT_EQ(box.height(), getThickness(&ctx, c.t, c.zoom)) << c.t << " at " << c.zoom;
    EXPECT_EQ(box.left(), 10);
    // With a flat cap the line covers x from 10 up to but not including 390, so the last inked
    // column is 389. A square cap would widen the box at both ends.
    EXPECT_EQ(box.right(), 389);
    EXPECT_EQ(image.pixel(200, 50) & 0xffffff, 0u);
  }
}

TEST(RenderedPens, DashLengthsCoverTheStyleValueAtTheZoom) {
  // Dash and period in pixels: the pattern counts pen widths, so a style
  // value of s (1/80 inch) is s pixels at zoom 1 and 80 pixels per inch,
  // whatever the thickness; where the pen width is rounded the dashes scale
  // with it (thickness 3 at zoom 0.5 is a 2-pixel pen, dashes 12 / 3 x 2).
  struct Case {
    int t;
    float zoom;
    int style;
    float styleVal;
    double dash;
    // Worked example for the two-dot style with thickness 1 at zoom 1.5: the pen rounds to 2
    // pixels, so a dash of 20 pen widths is 40 pixels, not 30. The period is 20 + 9.6 + 0.1 + 6.66
    // + 0.1 + 9.6 = 46.06 pen widths, or 92.12 pixels.
    double period;
  } cases[] = {
      {1, 1.0f, 1, 8.0f, 8, 16},     {2, 1.0f, 1, 8.0f, 8, 16},      {1, 2.0f, 1, 8.0f, 16, 32},
      {3, 0.5f, 1, 12.0f, 8, 16},    {1, 1.0f, 3, 20.0f, 20, 41.3},  {2, 1.0f, 3, 20.0f, 20, 41.5},
      {1, 2.0f, 3, 20.0f, 40, 82.6}, {1, 1.0f, 4, 20.0f, 20, 46.06}, {1, 1.5f, 4, 20.0f, 40, 92.12},
      {1, 1.0f, 5, 20.0f, 20, 49.7}, {2, 1.0f, 5, 20.0f, 20, 50.0},
  };
  for (const Case &c : cases) {
    const QImage image = strokeLine(c.t, c.zoom, c.style, c.styleVal, 0);
    // Holds start and length of each dash. Runs of up to 3 pixels are the dots of the dash-dot
    // styles and are dropped, so neighbouring entries are one whole period apart.
    std::vector<std::pair<int, int>> dashes;
    for (const auto &run : inkRuns(image, 50, 0, 399))
      if (run.second > 3)
        dashes.push_back(run);
    ASSERT_GE(dashes.size(), 3u) << c.style;
    const std::string what = "style " + std::to_string(c.style) + " t " + std::to_string(c.t) +
                             " zoom " + std::to_string(c.zoom);
    // The pattern begins with its dash at the start of the line, so the first dash is not cut
    // short.
    EXPECT_EQ(dashes[0].first, 10) << what;
    EXPECT_NEAR(dashes[0].second, c.dash, 1.0) << what;
    EXPECT_NEAR(dashes[1].second, c.dash, 1.0) << what;
    // Measured over two periods, which halves the effect of rounding to whole pixels on each one.
    EXPECT_NEAR(dashes[2].first - dashes[0].first, 2 * c.period, 1.0) << what;
  }
}

TEST(RenderedPens, DotsRepeatAtTheStyleValue) {
  // Thickness 1 and style value 4 give a dot of one pixel and a gap of four, so the dots stand 5
  // pixels apart. The line of 380 pixels has room for about 76 of them.
  const QImage image = strokeLine(1, 1.0f, 2, 4.0f, 0);
  const auto runs = inkRuns(image, 50, 0, 399);
  ASSERT_GT(runs.size(), 50u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(runs[i].first, 10 + 5 * static_cast<int>(i));
    EXPECT_EQ(runs[i].second, 1);
  }
}

TEST(RenderedPens, ZeroThicknessWithoutFillDrawsNothing) {
  Canvas canvas;
  QPoint points[3] = {QPoint(10, 10), QPoint(100, 10), QPoint(100, 100)};
  // A QPen of width 0 draws a one-pixel hairline, so a zero thickness has to skip the stroke
  // altogether.
  pw_polygon(&canvas.ctx, points, 3, PaintNormal, 0, 0, 0.0f, 0, 0, -1, 0, 7);
  EXPECT_TRUE(inkBox(canvas.finish()).isNull());
}

TEST(RenderedPens, PolygonIsFilledThenStrokedInThePaintMode) {
  Canvas canvas;
  QPoint points[5] = {QPoint(20, 20), QPoint(120, 20), QPoint(120, 120), QPoint(20, 120),
                      QPoint(20, 20)};
  // Pen colour 1 is blue and fill colour 4 is red. Dimming keeps the full channel and raises the
  // empty ones to 0xcc. The pixel at (70, 20) lies on the edge shared by fill and outline, so
  // finding blue there shows that the stroke is painted last.
  pw_polygon(&canvas.ctx, points, 5, PaintDimmed, 1, 0, 0.0f, 0, 0, 20, 1, 4);
  EXPECT_EQ(canvas.at(70, 70), 0xffccccu); // dimmed red fill
  EXPECT_EQ(canvas.at(70, 20), 0xccccffu); // dimmed blue outline
}

// Fills ---------------------------------------------------------------------

QPoint square[4] = {QPoint(20, 20), QPoint(100, 20), QPoint(100, 100), QPoint(20, 100)};

TEST(RenderedFills, ShadesAndTintsOfTheFillColour) {
  struct Case {
    // For a colour, fill 20 is the full colour, 10 is half way to black, 30 is half way to white
    // and 40 is white. The default colour -1 runs from white at 0 to black at 20: fill 5 is a
    // quarter of the way, so 255 x 0.75 gives 0xbf.
    int fillColor, areaFill, mode;
    unsigned int expected;
  } cases[] = {
      {4, 20, PaintNormal, 0xff0000},  {4, 10, PaintNormal, 0x800000},
      {4, 30, PaintNormal, 0xff7f7f},  {4, 40, PaintNormal, 0xffffff},
      {-1, 20, PaintNormal, 0x000000}, {-1, 5, PaintNormal, 0xbfbfbf},
      {4, 20, PaintDimmed, 0xffcccc},  {4, 20, PaintGrayed, 0xbfbfbf},
  };
  for (const Case &c : cases) {
    Canvas canvas(120, 120);
    fillPolygon(&canvas.ctx, 1, c.fillColor, c.areaFill, c.mode, square, 4);
    EXPECT_EQ(canvas.at(60, 60), c.expected) << c.fillColor << " " << c.areaFill;
    EXPECT_EQ(canvas.at(10, 10), 0xffffffu);
  }
}

TEST(RenderedFills, NoFillLeavesTheImage) {
  Canvas canvas(120, 120);
  fillPolygon(&canvas.ctx, 1, 4, -1, PaintNormal, square, 4);
  EXPECT_TRUE(inkBox(canvas.finish()).isNull());
}

TEST(RenderedFills, PatternInThePenColourOverTheFullFillColour) {
  Canvas canvas(120, 120);
  FigLine line;
  line.penColor = 1;  // blue marks
  line.fillColor = 4; // over red
  // Fill styles from 41 on are patterns, and 41 is pattern index 0, the index asked of
  // patternBitSet below.
  line.areaFill = 41;
  fillPolygon(&canvas.ctx, &line, PaintNormal, square, 4);
  const QImage &image = canvas.finish();
  // Five pixels are left out along each side, so only the inside of the square is compared.
  for (int y = 25; y < 95; ++y)
    for (int x = 25; x < 95; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xffffff, patternBitSet(0, x, y) ? 0x0000ffu : 0xff0000u)
          << x << "," << y;
}

TEST(RenderedFills, EveryPatternMarksExactlyItsCellBits) {
  for (int n = 0; n < PATTERN_COUNT; ++n) {
    Canvas canvas(120, 120);
    // Red pattern over white.
    fillPolygon(&canvas.ctx, 4, 7, FIRST_PATTERN_FILL + n, PaintNormal, square, 4);
    const QImage &image = canvas.finish();
    // Counts the set bits, since a pattern without any would match an unpainted canvas and pass
    // the pixel comparison.
    int marks = 0;
    for (int y = 20; y < 100; ++y)
      for (int x = 20; x < 100; ++x) {
        // The bits are looked up by canvas coordinates, not from the corner of the square:
        // patterns are anchored to the canvas, so neighbouring shapes with the same pattern join
        // without a seam.
        const bool bit = patternBitSet(n, x, y);
        marks += bit;
        ASSERT_EQ(image.pixel(x, y) & 0xffffff, bit ? 0xff0000u : 0xffffffu)
            << "pattern " << n << " at " << x << "," << y;
      }
    EXPECT_GT(marks, 0) << n;
  }
}

TEST(RenderedFills, PatternImagesRepeatTheirCell) {
  // Pattern 50 (vertical lines): every fourth column from column 2 on.
  const QImage image = patternImage(9);
  ASSERT_EQ(image.size(), QSize(32, 32));
  ASSERT_EQ(image.depth(), 1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      EXPECT_EQ(image.pixelIndex(x, y), x % 4 == 2 ? 1 : 0);
  // Pattern 47 (horizontal bricks), rows 0 and 8 full.
  const QImage bricks = patternImage(6);
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(bricks.pixelIndex(x, 0), 1);
    EXPECT_EQ(bricks.pixelIndex(x, 8), 1);
    EXPECT_EQ(bricks.pixelIndex(x, 16), 1);
  }
  // Between the full rows the upright joint is at column 0 in row 3 but at column 8 in row 11:
  // each course of bricks is shifted by half a brick.
  EXPECT_EQ(bricks.pixelIndex(0, 3), 1);
  EXPECT_EQ(bricks.pixelIndex(8, 3), 0);
  EXPECT_EQ(bricks.pixelIndex(8, 11), 1);
  // An index below 0 or past the last pattern gives a null image.
  EXPECT_TRUE(patternImage(22).isNull());
  EXPECT_TRUE(patternImage(-1).isNull());
}

TEST(RenderedFills, DefaultPenColourDrawsABlackPattern) {
  Canvas canvas(120, 120);
  // Pen colour -1 is the default colour and paints black marks. Fill style 44 is pattern index 3.
  fillPolygon(&canvas.ctx, -1, 7, 44, PaintNormal, square, 4);
  const QImage &image = canvas.finish();
  for (int x = 20; x < 100; ++x)
    EXPECT_EQ(image.pixel(x, 40) & 0xffffff, patternBitSet(3, x, 40) ? 0u : 0xffffffu) << x;
}

TEST(RenderedFills, EllipseFillSpansItsRadiiAboutTheCentre) {
  Canvas canvas(200, 200);
  FigEllipse ellipse;
  ellipse.radii = FigPoint(600, 300); // 40 by 20 pixels
  ellipse.fillColor = 2;
  ellipse.areaFill = 20;
  // The fill is drawn about the painter's origin, so the caller has to move the origin to the
  // centre of the ellipse first.
  canvas.painter->translate(100, 100);
  fillEllipse(&canvas.ctx, &ellipse, PaintNormal, true);
  canvas.painter->resetTransform();
  // The rectangle is x 60 to 139 and y 80 to 119; the ellipse touches its
  // edges.
  const QRect box = inkBox(canvas.finish());
  EXPECT_TRUE(QRect(60, 80, 80, 40).contains(box)) << box.x() << "," << box.y();
  // One pixel may be missing on each side of the 80 by 40 rectangle, where the curve only grazes
  // the edge.
  EXPECT_GE(box.width(), 78);
  EXPECT_GE(box.height(), 38);
  EXPECT_EQ(canvas.at(100, 100), 0x00ff00u);
  EXPECT_EQ(canvas.at(62, 82), 0xffffffu); // corner of the rectangle: outside
}

TEST(RenderedFills, RectFillMirrorsTheSecondCorner) {
  Canvas canvas(40, 40);
  // The second x, 5, lies left of the first, so it is mirrored about it: 10 + (10 - 5) = 15. Both
  // corners are painted, which makes the result x 10 to 15 and y 10 to 20.
  RectFill(canvas.painter.get(), 10, 10, 5, 20, QColor(Qt::black));
  EXPECT_EQ(inkBox(canvas.finish()), QRect(QPoint(10, 10), QPoint(15, 20)));
}

TEST(RenderedFills, ClearCanvasIncludesBothCorners) {
  Canvas canvas(40, 40);
  QColor grey(100, 100, 100);
  clear_canvas(&canvas.ctx, grey, 3, 4, 20, 30);
  EXPECT_EQ(inkBox(canvas.finish()), QRect(QPoint(3, 4), QPoint(20, 30)));
  EXPECT_EQ(canvas.at(20, 30), 0x646464u);
  CFigContext withoutPainter;
  clear_canvas(&withoutPainter, grey, 0, 0, 10, 10); // nothing to paint with
}

// Rubber bands --------------------------------------------------------------

// A busy picture: colour gradients, a filled shape and text.
void paintBusyPicture(QPainter &p, int w, int h) {
  // Neighbouring pixels get different colours, so a band that restores only some colour values
  // shows up in the comparison.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.fillRect(x, y, 1, 1, QColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
  p.setBrush(QColor(30, 200, 90));
  p.drawEllipse(20, 30, 90, 60);
}

TEST(RubberBand, DrawingTheSameBandTwiceRestoresTheImage) {
  for (bool antialias : {false, true})
    for (int style : {0, 11, 2})
      for (int rasterMode : {1, 4}) {
        Canvas canvas(160, 120, antialias);
        paintBusyPicture(*canvas.painter, 160, 120);
        canvas.finish();
        // A deep copy, because painting goes on in the canvas image afterwards.
        const QImage before = canvas.image.copy();
        canvas.restart();
        // A newly begun QPainter has default render hints, so antialiasing is set again. The bands
        // must be drawn under the same hint both times to cancel.
        canvas.painter->setRenderHint(QPainter::Antialiasing, antialias);
        pw_vector(&canvas.ctx, 150, 120, 2100, 1650, style, rasterMode);
        pw_vector(&canvas.ctx, 0, 1500, 2300, 300, style, rasterMode);
        canvas.finish();
        const QImage once = canvas.image.copy();
        // Without this check, bands that draw nothing at all would pass as restoring the image.
        EXPECT_NE(once, before) << "style " << style;
        canvas.restart();
        canvas.painter->setRenderHint(QPainter::Antialiasing, antialias);
        // The same two bands in reverse order: inverting twice restores a pixel whichever band
        // comes first, also where they cross.
        pw_vector(&canvas.ctx, 0, 1500, 2300, 300, style, rasterMode);
        pw_vector(&canvas.ctx, 150, 120, 2100, 1650, style, rasterMode);
        // The inverting mode must not outlast the call, or whatever is painted next would be
        // inverted too.
        EXPECT_EQ(canvas.painter->compositionMode(), QPainter::CompositionMode_SourceOver);
        EXPECT_EQ(canvas.finish(), before)
            << "style " << style << " raster " << rasterMode << " antialias " << antialias;
      }
}

TEST(RubberBand, InvertsOnePixelAtTheScreenPositionOfTheFigPoint) {
  Canvas canvas(100, 40);
  canvas.ctx.shiftX = 30;
  pw_vector(&canvas.ctx, 1200, 0, 1200, 450, 0, 1); // x 80 - 30 = 50, y 0 to 30
  const QImage &image = canvas.finish();
  // The flat cap leaves out the end point, so the band covers rows 0 to 29 and not row 30.
  EXPECT_EQ(inkBox(image), QRect(50, 0, 1, 30));
  EXPECT_EQ(image.pixel(50, 10) & 0xffffff, 0u); // white inverted to black
}

TEST(RubberBand, PlainRasterModePaintsBlackAndStays) {
  Canvas canvas(100, 40);
  // Drawn twice on purpose: in raster mode 3 the second line does not cancel the first. In pixels
  // it runs from 150 / 15 = 10 to 1200 / 15 = 80, without the end point.
  pw_vector(&canvas.ctx, 150, 150, 1200, 150, 0, 3);
  pw_vector(&canvas.ctx, 150, 150, 1200, 150, 0, 3);
  const QImage &image = canvas.finish();
  EXPECT_EQ(inkBox(image), QRect(10, 10, 70, 1));
  EXPECT_EQ(image.pixel(40, 10) & 0xffffff, 0u);
}

TEST(RubberBand, PensAreBlackOnePixelFlatAndMitred) {
  Canvas canvas;
  QPainter *p = canvas.painter.get();
  elasticMode(p, 1);
  // This operation combines the inverted source with the destination by XOR. A black source
  // inverts to all ones, which flips every colour bit beneath, so the pen has to be black.
  EXPECT_EQ(p->compositionMode(), QPainter::RasterOp_NotSourceXorDestination);
  EXPECT_EQ(p->pen().color(), QColor(Qt::black));
  EXPECT_EQ(p->pen().width(), 1);
  EXPECT_EQ(p->pen().capStyle(), Qt::FlatCap);
  EXPECT_EQ(p->pen().joinStyle(), Qt::MiterJoin);
  EXPECT_EQ(p->pen().style(), Qt::SolidLine);
  rubberMode(p, 4);
  EXPECT_EQ(p->compositionMode(), QPainter::RasterOp_NotSourceXorDestination);
  EXPECT_EQ(p->pen().style(), Qt::DashDotLine);
  // The painter is still in the inverting mode from the calls before, so raster mode 3 has to
  // switch back to plain painting, not just leave the mode alone.
  dottedMode(p, 3);
  EXPECT_EQ(p->compositionMode(), QPainter::CompositionMode_SourceOver);
  EXPECT_EQ(p->pen().dashPattern(), QList<qreal>({3.0, 3.0}));
}

// Outlines filled and stroked in one call ----------------------------------

// A closed outline over every kind of fill, thin and wide, solid and dashed,
// painted by pw_polygon, against its fill and stroke painted apart by the
// painter alone with no clip. The painter is left without a clip, and a
// clip of the caller's own stays.
TEST(RenderedOutlines, OneCallPaintsWhatFillAndStrokeApartPaint) {
  // The sixth point repeats the first, which closes the outline.
  QPoint star[] = {{20, 30}, {100, 12}, {70, 95}, {35, 60}, {88, 70}, {20, 30}};
  struct Case {
    // The cases cover plain fills, patterns from 41 to 62, a stroke without a fill (-1) and a fill
    // without a stroke (thickness 0).
    int thickness, lineStyle, areaFill;
    bool ownClip;
  } cases[] = {
      {1, 0, 20, false}, {1, 1, 35, false}, {1, 2, 41, false}, {1, 3, 50, false},
      {3, 1, 20, false}, {4, 2, 45, false}, {2, 0, 10, false}, {1, 4, -1, false},
      {1, 1, 20, true},  {1, 0, 60, true},  {6, 5, 62, false}, {0, 0, 20, false},
  };
  for (const Case &c : cases) {
    Canvas drawn(120, 110);
    if (c.ownClip)
      drawn.painter->setClipRect(QRect(10, 10, 90, 80));
    pw_polygon(&drawn.ctx, star, 6, PaintNormal, c.thickness, c.lineStyle, 4.0f, 0, 0, c.areaFill,
               4, 2);
    // Any clip set during the call must be gone afterwards, and a clip set by the caller must
    // survive with the same rectangle.
    EXPECT_EQ(drawn.painter->hasClipping(), c.ownClip) << c.thickness << " " << c.lineStyle;
    if (c.ownClip) {
      EXPECT_EQ(drawn.painter->clipBoundingRect().toAlignedRect(), QRect(10, 10, 90, 80));
    }

    Canvas apart(120, 110);
    if (c.ownClip)
      apart.painter->setClipRect(QRect(10, 10, 90, 80));
    // Fill before stroke, the order pw_polygon has to match: the other way round the fill would
    // cover the inner half of the outline.
    if (c.areaFill != -1)
      fillPolygon(&apart.ctx, 4, 2, c.areaFill, PaintNormal, star, 6);
    const int width = getThickness(&apart.ctx, c.thickness, 1.0f);
    if (width > 0) {
      QPen pen(QColor(255, 0, 0));
      pen.setWidth(width);
      // The dash pattern takes the thickness in document units, not the pixel width: Qt multiplies
      // it by the pen width, which already contains the zoom.
      setDashAndCapStyle(pen, c.thickness, c.lineStyle, 4.0f, 0);
      setLineJoin(pen, 0);
      apart.painter->setPen(pen);
      apart.painter->setBrush(Qt::NoBrush);
      // Only five points, as drawPolygon closes the outline itself; the repeated point is not
      // needed.
      apart.painter->drawPolygon(star, 5);
    }
    EXPECT_EQ(drawn.finish(), apart.finish())
        << c.thickness << " " << c.lineStyle << " " << c.areaFill << " " << c.ownClip;
  }
}

} // namespace

namespace {
QStringList *qtWarnings = nullptr; // borrows: the list of the test running
// Qt takes a plain function pointer as message handler, which cannot capture a local list, so the
// list is reached through the pointer above. Messages arriving while it is null are dropped.
void recordQtMessage(QtMsgType, const QMessageLogContext &, const QString &text) {
  if (qtWarnings)
    *qtWarnings << text;
}
} // namespace

// The widest line a figure holds (100000, 1/80 inch each) is far wider than
// any pen Qt takes: it is painted with the widest one, not as a hairline.
TEST(RenderedPens, TheWidestLineOfAFileIsPaintedAsWideAsQtPaints) {
  const QString path = testsupport::tempPath(QStringLiteral("widest-line.fig"));
  ASSERT_TRUE(testsupport::writeFile(
      path, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
            "2 1 0 100000 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 1200 2400 1200\n"));
  Canvas canvas(200, 200);
  ASSERT_TRUE(load_file(&canvas.ctx, path));
  ASSERT_EQ(canvas.ctx.drawing.objects.size(), 1);
  // Reading keeps the thickness as it stands in the file; the limit applies only when it is turned
  // into pixels.
  EXPECT_EQ(canvas.ctx.drawing.objects.first()->thickness, 100000);
  // At zoom 1 the width would be 100000 pixels and is capped at 32767. At zoom 0.01 it is 1000,
  // below the cap, and stays exact.
  EXPECT_EQ(getThickness(&canvas.ctx, 100000, 1.0f), 32767);
  EXPECT_EQ(getThickness(&canvas.ctx, 100000, 0.01f), 1000);

  QStringList warnings;
  qtWarnings = &warnings;
  // The handler is in place only during the redraw. It is put back and the pointer cleared before
  // the checks, so no later message can reach the local list once the test has returned.
  const QtMessageHandler previous = qInstallMessageHandler(recordQtMessage);
  redisplay_objects(&canvas.ctx);
  qInstallMessageHandler(previous);
  qtWarnings = nullptr;
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
  // The line along y = 80 pixels, from x = 0 to 160 with butt ends, covers
  // the canvas from top to bottom.
  EXPECT_EQ(canvas.at(100, 0), 0u);
  // Half of 32767 pixels lies on each side of y = 80, far past both canvas edges. A hairline would
  // leave these rows white.
  EXPECT_EQ(canvas.at(100, 199), 0u);
  EXPECT_EQ(canvas.at(150, 199), 0u);
}

} // namespace TRAZEL_UNITY_ID
