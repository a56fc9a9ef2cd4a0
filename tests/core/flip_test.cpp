// Mirroring objects: points about a line, arcs, ellipses, pictures, and the
// corners of a mirrored compound.

#include "Builders.h"
#include "TestEnvironment.h"

#include "model/FigContext.h"
#include "model/u_flip.h"

#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// The tests flip objects in place about a point and an axis and compare them with coordinates
// worked out by hand. A coordinate v mirrored about c becomes 2c - v; FLIP_UP_DOWN changes y and
// FLIP_LEFT_RIGHT changes x, so the other coordinate of the centre has no effect. Single objects
// are held by a unique_ptr, while the compound with members goes into the context's drawing.
TEST(Flip, PolylineTable) {
  struct Case {
    const char *name;
    QPoint centre;
    int axis;
    QList<QPoint> expected;
  };
  // About y 500, the heights 300, 0 and 500 become 700, 1000 and 500. About x 100, 250 becomes -50
  // and -30 becomes 230.
  const Case cases[] = {
      {"up/down about y 500", {40, 500}, FLIP_UP_DOWN, {{100, 700}, {250, 1000}, {-30, 500}}},
      {"left/right about x 100", {100, 7}, FLIP_LEFT_RIGHT, {{100, 300}, {-50, 0}, {230, 500}}},
      {"unknown axis changes nothing", {100, 7}, 3, {{100, 300}, {250, 0}, {-30, 500}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigLine> line(makeLine(1, T_POLYLINE, {{100, 300}, {250, 0}, {-30, 500}}));
    flip_line(nullptr, line.get(), c.centre.x(), c.centre.y(), c.axis);
    EXPECT_EQ(pointsOf(line.get()), c.expected);
  }
}

TEST(Flip, ArcReversesAndMirroringTwiceRestores) {
  for (int axis : {FLIP_UP_DOWN, FLIP_LEFT_RIGHT}) {
    SCOPED_TRACE(axis);
    std::unique_ptr<FigArc> a(makeArc(1));
    a->direction = 0;
    flip_arc(a.get(), 30, 500, axis);
    // A mirror image turns the other way round, so the direction has to change along with the
    // points.
    EXPECT_EQ(a->direction, 1);
    // The points and the centre must move together: each point still lies at the radius of 100
    // from the new centre.
    for (const FigPoint &p : a->point)
      EXPECT_NEAR(std::hypot(p.x - a->centerX, p.y - a->centerY), 100.0, 1e-3);
    // The arc starts with its centre at (100, 100), which gives 2 * 500 - 100 = 900 or 2 * 30 -
    // 100 = -40.
    if (axis == FLIP_UP_DOWN)
      EXPECT_EQ(a->centerY, 900.0f);
    else
      EXPECT_EQ(a->centerX, -40.0f);
    flip_arc(a.get(), 30, 500, axis);
    std::unique_ptr<FigArc> original(makeArc(1));
    EXPECT_EQ(a->direction, 0);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(QPoint(a->point[i].x, a->point[i].y),
                QPoint(original->point[i].x, original->point[i].y));
    EXPECT_EQ(a->centerX, original->centerX);
    EXPECT_EQ(a->centerY, original->centerY);
  }
}

TEST(Flip, EllipseAngleIsMirrored) {
  struct Case {
    const char *name;
    int degrees, axis;
    int expectedDegrees;
    QPoint centre;
  };
  // Both axes negate the angle and bring it back into the range from 0: 30 becomes 330 and 90
  // becomes 270, but 0 stays 0. The centre (400, 100) moves to x 2 * 100 - 400 = -200 or to y
  // -100.
  const Case cases[] = {
      {"30 left/right", 30, FLIP_LEFT_RIGHT, 330, {-200, 100}},
      {"30 up/down", 30, FLIP_UP_DOWN, 330, {400, -100}},
      {"0 left/right", 0, FLIP_LEFT_RIGHT, 0, {-200, 100}},
      {"90 up/down", 90, FLIP_UP_DOWN, 270, {400, -100}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigEllipse> e(makeEllipse(1, 400, 100, 300, 120));
    e->angle = float(c.degrees * M_PI / 180.0);
    flip_ellipse(nullptr, e.get(), 100, 0, c.axis);
    EXPECT_NEAR(e->angle * 180.0 / M_PI, c.expectedDegrees % 360, 0.01)
        << "or near 360: " << e->angle;
    // Whole units only at angles 0 and 90; elsewhere the turns round.
    EXPECT_NEAR(e->center.x, c.centre.x(), 1);
    EXPECT_NEAR(e->center.y, c.centre.y(), 1);
    EXPECT_EQ(QPoint(e->radii.x, e->radii.y), QPoint(300, 120));
    EXPECT_EQ(e->direction, 0);
  }
}

TEST(Flip, PictureFlippedFlagTogglesOnEitherAxis) {
  for (int axis : {FLIP_UP_DOWN, FLIP_LEFT_RIGHT}) {
    std::unique_ptr<FigLine> pic(makeBox(1, 0, 0, 400, 200));
    pic->subType = T_PICTURE;
    pic->pic = new FigPic;
    flip_line(nullptr, pic.get(), 0, 0, axis);
    // The flag does not record the axis: one flip on either axis sets it, and a second clears it.
    EXPECT_EQ(pic->pic->flipped, 1);
    flip_line(nullptr, pic.get(), 0, 0, axis);
    EXPECT_EQ(pic->pic->flipped, 0);
    EXPECT_EQ(pic->subType, T_PICTURE);
  }
}

TEST(Flip, TextKeepsAngleAndJustification) {
  std::unique_ptr<FigText> t(makeText(1, "abc", 100, 300));
  t->angle = 0.5f;
  // Only the base point moves, y going from 300 to 700. The letters are not mirrored, so the angle
  // must stay exactly equal.
  flip_text(t.get(), 0, 500, FLIP_UP_DOWN);
  EXPECT_EQ(QPoint(t->x, t->y), QPoint(100, 700));
  EXPECT_EQ(t->angle, 0.5f);
  EXPECT_EQ(t->subType, T_LEFT_JUSTIFIED);
}

class FlipCompound : public HookedTest {};

// A left-justified text is not symmetric about its base point: the corners of
// a mirrored compound come from the mirrored members, not the mirrored box.
TEST_F(FlipCompound, CornersAreMeasuredAgain) {
  CFigContext ctx;
  FigText *text = makeText(2, "Wide text here", 1000, 1000);
  text->fontSize = 12;
  FigCompound *c = makeCompound(1, {text, makeLine(3, T_POLYLINE, {{1000, 1000}, {1100, 1200}})});
  ctx.drawing.objects.append(c);
  // The corners are measured straight into the compound first, so that flip_compound starts from
  // correct ones.
  c->getBounds(&ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
               true);
  const int width = c->lowerRight.x - c->upperLeft.x;
  ASSERT_GT(width, 200); // the text reaches well beyond the line
  // This is the left edge that mirroring the old box would give. The text still runs to the right
  // from its new base at x 0, so the true left edge is set by the line, which now reaches to about
  // -100.
  const int mirroredLeft = 2 * 500 - c->lowerRight.x;

  flip_compound(&ctx, c, 500, 0, FLIP_LEFT_RIGHT);
  int x0, y0, x1, y1;
  c->getBounds(&ctx, &x0, &y0, &x1, &y1, false, true);
  EXPECT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(x0, y0));
  EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(x1, y1));
  EXPECT_NE(c->upperLeft.x, mirroredLeft);
  EXPECT_EQ(QPoint(text->x, text->y), QPoint(0, 1000));
}

TEST_F(FlipCompound, EmptyCompoundMirrorsItsCorners) {
  CFigContext ctx;
  std::unique_ptr<FigCompound> c(makeCompound(1, {}));
  c->upperLeft = FigPoint(100, 200);
  c->lowerRight = FigPoint(300, 400);
  // With no members to measure, the corners themselves are mirrored: y 200 becomes 800 and 400
  // becomes 600. They then trade places, so that the upper left corner keeps the smaller y.
  flip_compound(&ctx, c.get(), 0, 500, FLIP_UP_DOWN);
  EXPECT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(100, 600));
  EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(300, 800));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
