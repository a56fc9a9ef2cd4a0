// Rubber bands in the back buffer: every band drawn a second time at the same
// place gives back the image exactly, over painted objects too; move handlers
// leave nothing behind; the shapes land where the view puts them.
#include "Builders.h"
#include "render_canvas.h"

#include "model/editorState.h"
#include "modes/u_elastic.h"
#include "render/markers.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::inkBox;

namespace {

// At 80 pixels per inch and zoom 1 one pixel is 15 FIG units.
constexpr int PX = 15;

bool isWhite(QRgb c) {
  return (c & 0xffffff) == 0xffffff;
}

// Coloured objects under the bands: a filled box with a thick pen, a
// pattern-filled ellipse and a dashed polyline across both.
void paintObjects(Canvas &canvas) {
  std::unique_ptr<FigLine> box(makeBox(1, 300, 300, 2400, 2100));
  box->thickness = 4;
  box->penColor = 1;
  box->fillColor = 4;
  box->areaFill = 30;
  std::unique_ptr<FigEllipse> ellipse(makeEllipse(2, 1800, 1800, 1000, 600));
  ellipse->thickness = 2;
  ellipse->penColor = 2;
  ellipse->fillColor = 5;
  ellipse->areaFill = 45;
  std::unique_ptr<FigLine> line(makeLine(3, T_POLYLINE, {{0, 2900}, {1500, 0}, {2900, 2900}}));
  line->thickness = 3;
  line->lineStyle = 1;
  line->styleVal = 6.0f;
  line->penColor = 3;
  box->draw(&canvas.ctx);
  ellipse->draw(&canvas.ctx);
  line->draw(&canvas.ctx);
}

struct Band {
  const char *name;
  std::function<void(CFigContext *)> draw;
};

std::vector<Band> everyBand(FigPoint *chain, FigPoint *single) {
  return {
      {"line", [](CFigContext *c) { elastic_line(c, 150, 2700, 2850, 450); }},
      {"box", [](CFigContext *c) { elastic_box(c, 2700, 2400, 450, 600); }},
      {"dotted box", [](CFigContext *c) { elastic_dottedbox(c, 450, 600, 2700, 2400); }},
      {"triangle", [](CFigContext *c) { elastic_poly(c, 1500, 1500, 2400, 1200, 3); }},
      {"hexagon", [](CFigContext *c) { elastic_poly(c, 1500, 1500, 1500, 300, 6); }},
      {"one-corner polygon", [](CFigContext *c) { elastic_poly(c, 1500, 1500, 900, 900, 1); }},
      {"ellipse", [](CFigContext *c) { elastic_ellipse(c, 1500, 1500, 1200, 450, 0.0f); }},
      {"turned ellipse", [](CFigContext *c) { elastic_ellipse(c, 1400, 1600, 1200, 450, 0.6f); }},
      {"ellipse by radii", [](CFigContext *c) { elastic_ebr(c, 0, 0, 0, 0); }},
      {"ellipse by diameter", [](CFigContext *c) { elastic_ebd(c, 0, 0, 0, 0); }},
      {"circle by radius", [](CFigContext *c) { elastic_cbr(c, 0, 0, 0, 0); }},
      {"circle by diameter", [](CFigContext *c) { elastic_cbd(c, 0, 0, 0, 0); }},
      {"moved chain", [chain](CFigContext *c) { elastic_moveline(c, chain, 90, -60); }},
      {"moved single point", [single](CFigContext *c) { elastic_moveline(c, single, 90, -60); }},
  };
}

class RubberBandTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetEditorState();
    fix_x = 1200;
    fix_y = 1350;
    cur_x = 2250;
    cur_y = 2460;
    cur_angle = 0.4f;
  }
  void TearDown() override { resetEditorState(); }

  std::unique_ptr<FigLine> chain{makeLine(9, T_POLYLINE, {{300, 300}, {2400, 900}, {900, 2600}})};
  std::unique_ptr<FigLine> single{makeLine(10, T_POLYLINE, {{600, 600}})};
};

TEST_F(RubberBandTest, EveryBandDrawnTwiceLeavesTheImageAsItWas) {
  for (const Band &band : everyBand(chain->points, single->points)) {
    SCOPED_TRACE(band.name);
    Canvas canvas(200, 200);
    paintObjects(canvas);
    const QImage before = canvas.finish().copy();
    ASSERT_GT(before.pixel(100, 60) & 0xffffff, 0u) << "the objects are painted in colour";

    canvas.restart();
    band.draw(&canvas.ctx);
    const QImage once = canvas.finish().copy();
    EXPECT_NE(once, before) << "the band shows";

    canvas.restart();
    band.draw(&canvas.ctx);
    EXPECT_EQ(canvas.painter->compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_TRUE(canvas.painter->transform().isIdentity());
    EXPECT_EQ(canvas.finish(), before);
  }
}

// Every move handler erases the band it drew on the previous move: after a
// walk of the pointer, erasing the last band gives back the image.
TEST_F(RubberBandTest, MoveHandlersLeaveNothingBehind) {
  const struct {
    const char *name;
    CanvasProc move;
    ElasticProc band;
  } cases[] = {
      {"freehand", freehand_line, elastic_line},
      {"latex", latex_line, elastic_line},
      {"constrained", constrainedangle_line, elastic_line},
      {"box", resizing_box, elastic_box},
      {"dotted box", resizing_dottedbox, elastic_dottedbox},
      {"ellipse by radii", resizing_ebr, elastic_ebr},
      {"ellipse by diameter", resizing_ebd, elastic_ebd},
      {"circle by radius", resizing_cbr, elastic_cbr},
      {"circle by diameter", resizing_cbd, elastic_cbd},
      {"regular polygon", resizing_poly, nullptr},
  };
  manhattan_mode = mountain_mode = 1;
  cur_numsides = 5;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 200);
    paintObjects(canvas);
    const QImage before = canvas.finish().copy();
    canvas.restart();
    fix_x = cur_x = 1500;
    fix_y = cur_y = 1500;
    auto draw = [&] {
      if (c.band)
        c.band(&canvas.ctx, fix_x, fix_y, cur_x, cur_y);
      else
        elastic_poly(&canvas.ctx, fix_x, fix_y, cur_x, cur_y, cur_numsides);
    };
    draw();
    for (QPoint p : {QPoint(1700, 1600), QPoint(2600, 800), QPoint(400, 700), QPoint(1501, 1500),
                     QPoint(900, 2700)})
      c.move(&canvas.ctx, p.x(), p.y());
    EXPECT_NE(canvas.finish(), before) << "the last band shows";
    canvas.restart();
    draw();
    EXPECT_EQ(canvas.finish(), before);
  }
}

TEST_F(RubberBandTest, ZeroSizeEllipsesAndCirclesDrawNothing) {
  Canvas canvas(200, 200);
  paintObjects(canvas);
  const QImage before = canvas.finish().copy();
  canvas.restart();
  elastic_ellipse(&canvas.ctx, 1500, 1500, 0, 600, 0.0f);
  elastic_ellipse(&canvas.ctx, 1500, 1500, 600, 0, 0.3f);
  elastic_ellipse(&canvas.ctx, 1500, 1500, 0, 0, 0.0f);
  // The second point on the first.
  cur_x = fix_x;
  cur_y = fix_y;
  for (ElasticProc band : {elastic_ebr, elastic_ebd, elastic_cbr, elastic_cbd})
    band(&canvas.ctx, fix_x, fix_y, cur_x, cur_y);
  // Flat along one axis: one radius is 0.
  cur_y = fix_y + 900;
  elastic_ebr(&canvas.ctx, fix_x, fix_y, cur_x, cur_y);
  elastic_ebd(&canvas.ctx, fix_x, fix_y, cur_x, cur_y);
  EXPECT_EQ(canvas.finish(), before);
}

// The edges of a band meet without inverting a corner twice.
TEST_F(RubberBandTest, CornersAreInvertedOnce) {
  Canvas box(100, 100);
  elastic_box(&box.ctx, 10 * PX, 20 * PX, 70 * PX, 80 * PX);
  for (QPoint corner : {QPoint(10, 20), QPoint(70, 20), QPoint(70, 80), QPoint(10, 80)})
    EXPECT_FALSE(isWhite(box.finish().pixel(corner))) << corner.x() << "," << corner.y();

  Canvas moved(100, 100);
  std::unique_ptr<FigLine> wedge(makeLine(11, T_POLYLINE, {{300, 1200}, {600, 450}, {900, 1200}}));
  elastic_moveline(&moved.ctx, wedge->points, 150, 0);
  EXPECT_FALSE(isWhite(moved.finish().pixel(50, 30))) << "the moved chain's corner";
}

TEST_F(RubberBandTest, BoxesSpanTheirCorners) {
  for (bool dotted : {false, true}) {
    SCOPED_TRACE(dotted ? "dotted" : "solid");
    Canvas canvas(100, 100);
    (dotted ? elastic_dottedbox : elastic_box)(&canvas.ctx, 70 * PX, 80 * PX, 10 * PX, 20 * PX);
    EXPECT_EQ(inkBox(canvas.finish()), QRect(QPoint(10, 20), QPoint(70, 80)));
  }
}

// Centre, size and turn of the ellipse band on the screen: the view's scroll
// and zoom apply, and a positive angle turns counter-clockwise.
TEST_F(RubberBandTest, EllipseBandSitsWhereTheViewShowsIt) {
  const struct {
    const char *name;
    float zoom;
    int shift;
    float angle;
    QRect ink;
  } cases[] = {
      {"flat", 1.0f, 0, 0.0f, QRect(QPoint(60, 80), QPoint(140, 120))},
      {"scrolled", 1.0f, 20, 0.0f, QRect(QPoint(40, 60), QPoint(120, 100))},
      {"zoomed", 0.5f, 0, 0.0f, QRect(QPoint(30, 40), QPoint(70, 60))},
      {"upright", 1.0f, 0, float(M_PI / 2), QRect(QPoint(80, 60), QPoint(120, 140))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 200);
    canvas.ctx.zoom = c.zoom;
    canvas.ctx.shiftX = canvas.ctx.shiftY = c.shift;
    elastic_ellipse(&canvas.ctx, 100 * PX, 100 * PX, 40 * PX, 20 * PX, c.angle);
    const QRect ink = inkBox(canvas.finish());
    EXPECT_LE(std::abs(ink.left() - c.ink.left()), 1) << ink.left();
    EXPECT_LE(std::abs(ink.right() - c.ink.right()), 1) << ink.right();
    EXPECT_LE(std::abs(ink.top() - c.ink.top()), 1) << ink.top();
    EXPECT_LE(std::abs(ink.bottom() - c.ink.bottom()), 1) << ink.bottom();
  }
}

// A turned ellipse leans the way the screen angle says: at +30 degrees the
// right end of its long axis rises.
TEST_F(RubberBandTest, EllipseBandTurnsCounterClockwise) {
  Canvas canvas(200, 200);
  elastic_ellipse(&canvas.ctx, 100 * PX, 100 * PX, 60 * PX, 10 * PX, float(M_PI / 6));
  const QImage &image = canvas.finish();
  // The long axis' ends lie 60 px from the centre along 30 degrees upwards:
  // near (152, 70) and (48, 130).
  bool upperRight = false, lowerRight = false;
  for (int y = 60; y <= 80; ++y)
    for (int x = 140; x <= 160; ++x)
      upperRight |= !isWhite(image.pixel(x, y));
  for (int y = 120; y <= 140; ++y)
    for (int x = 140; x <= 160; ++x)
      lowerRight |= !isWhite(image.pixel(x, y));
  EXPECT_TRUE(upperRight);
  EXPECT_FALSE(lowerRight);
}

// The regular polygon's corners: the first at the given point, the others
// spaced evenly about the centre.
TEST_F(RubberBandTest, PolygonBandHasItsCornersAroundTheCentre) {
  Canvas canvas(200, 200);
  elastic_poly(&canvas.ctx, 100 * PX, 100 * PX, 140 * PX, 100 * PX, 4);
  const QImage &image = canvas.finish();
  EXPECT_EQ(inkBox(image), QRect(QPoint(60, 60), QPoint(140, 140)));
  for (QPoint p : {QPoint(140, 100), QPoint(100, 60), QPoint(60, 100), QPoint(100, 140),
                   QPoint(120, 80), QPoint(80, 120)})
    EXPECT_FALSE(isWhite(image.pixel(p))) << p.x() << "," << p.y();
  EXPECT_TRUE(isWhite(image.pixel(100, 100))) << "an outline, not a fill";
}

TEST_F(RubberBandTest, NothingIsDrawnWithoutAPainter) {
  CFigContext ctx;
  elastic_line(&ctx, 0, 0, 100, 100);
  elastic_ellipse(&ctx, 0, 0, 100, 100, 0.0f);
  elastic_poly(&ctx, 0, 0, 100, 100, 1);
  elastic_moveline(nullptr, nullptr, 0, 0);
  resizing_box(&ctx, 300, 400);
  EXPECT_EQ(cur_x, 300) << "the move handler still follows the pointer";
  EXPECT_EQ(cur_y, 400);
}

} // namespace

// A press paints with the antialiasing preference, the moves and the cancel
// that erase its band without: a band must cover the same pixels either way,
// and leave the painter's own setting as it found it.
TEST_F(RubberBandTest, ABandDrawnWithAntialiasingOnIsErasedWithItOff) {
  std::vector<Band> bands = everyBand(chain->points, single->points);
  bands.push_back({"centre cross", [](CFigContext *c) { center_marker(c, 1510, 1490); }});
  for (const Band &band : bands) {
    SCOPED_TRACE(band.name);
    Canvas canvas(200, 200);
    paintObjects(canvas);
    const QImage before = canvas.finish().copy();

    canvas.restart();
    canvas.painter->setRenderHint(QPainter::Antialiasing, true);
    band.draw(&canvas.ctx);
    EXPECT_TRUE(canvas.painter->testRenderHint(QPainter::Antialiasing));
    canvas.finish();

    canvas.restart();
    canvas.painter->setRenderHint(QPainter::Antialiasing, false);
    band.draw(&canvas.ctx);
    EXPECT_FALSE(canvas.painter->testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(canvas.finish(), before);
  }
}

} // namespace TRAZEL_UNITY_ID
