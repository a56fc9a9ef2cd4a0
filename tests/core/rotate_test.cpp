// Turning objects: points, the exact quarter turn, angles of texts and
// ellipses, arcs, the kind rules for boxes and pictures and compounds.

#include "Builders.h"
#include "TestEnvironment.h"

#include "model/FigContext.h"
#include "model/u_msg.h"
#include "model/u_rotate.h"

#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// Turns p about c by angle degrees. Positive is clockwise on screen, where y grows downward, so a
// quarter turn takes an offset (dx, dy) to (-dy, dx).
struct TurnCase {
  const char *name;
  QPoint p, c;
  int angle;
  QPoint expected;
};

TEST(Rotate, PointTable) {
  // Results are rounded to the nearest integer: 100 * cos 30 is 86.6 and becomes 87. In the last
  // row the offset is 4000000000, more than an int holds. The turned y would be that large, so it
  // is held at 2147483647 instead of wrapping round.
  const TurnCase cases[] = {
      {"30 clockwise", {100, 0}, {0, 0}, 30, {87, 50}},
      {"30 counter-clockwise", {100, 0}, {0, 0}, -30, {87, -50}},
      {"quarter clockwise goes below", {100, 0}, {0, 0}, 90, {0, 100}},
      {"quarter counter-clockwise goes above", {100, 0}, {0, 0}, -90, {0, -100}},
      {"half turn", {100, 0}, {0, 0}, 180, {-100, 0}},
      {"full turn", {130, -70}, {10, 20}, 360, {130, -70}},
      {"about another centre", {1100, 1000}, {1000, 1000}, 90, {1000, 1100}},
      {"the centre stays", {50, 60}, {50, 60}, 45, {50, 60}},
      {"no step", {123, 457}, {0, 0}, 0, {123, 457}},
      {"far from the centre", {2000000000, 0}, {-2000000000, 0}, 90, {-2000000000, 2147483647}},
  };
  // Both forms, two plain ints and a FigPoint, must agree on each row.
  for (const TurnCase &c : cases) {
    SCOPED_TRACE(c.name);
    int x = c.p.x(), y = c.p.y();
    rotate_xy(&x, &y, c.c.x(), c.c.y(), c.angle);
    EXPECT_EQ(QPoint(x, y), c.expected);
    FigPoint p(c.p.x(), c.p.y());
    rotate_pos(&p, c.c.x(), c.c.y(), c.angle);
    EXPECT_EQ(QPoint(p.x, p.y), c.expected);
  }
}

// Compared without tolerance, because a quarter turn only swaps and negates integer offsets. About
// (123, -45) by 90, the point (17, 3) goes to (75, -151), (229, -93), (171, 61) and back to (17,
// 3).
TEST(Rotate, QuarterTurnsComeBackExactly) {
  for (int step : {90, -90}) {
    SCOPED_TRACE(step);
    std::unique_ptr<FigLine> line(
        makeLine(1, T_POLYLINE, {{17, 3}, {1001, -77}, {-345, 9999}, {4, 4}}));
    std::unique_ptr<FigSpline> spline(makeSpline(2, T_OPEN_APPROX, {{3, 5}, {-911, 77}, {60, 1}}));
    const QList<QPoint> lineBefore = pointsOf(line.get());
    const QList<QPoint> splineBefore = pointsOf(spline.get());
    for (int i = 0; i < 4; ++i) {
      rotate_line(nullptr, line.get(), 123, -45, step);
      rotate_spline(spline.get(), 123, -45, step);
    }
    EXPECT_EQ(pointsOf(line.get()), lineBefore);
    EXPECT_EQ(pointsOf(spline.get()), splineBefore);
  }
}

// A text stores its angle in radians growing counter-clockwise, the opposite sense to the step in
// degrees. A step of -90 therefore adds pi/2, while the base point turns like any other point.
TEST(Rotate, TextAngle) {
  std::unique_ptr<FigText> t(makeText(1, "A", 100, 0));
  rotate_text(t.get(), 0, 0, -90);
  EXPECT_FLOAT_EQ(t->angle, float(M_PI / 2));
  EXPECT_EQ(QPoint(t->x, t->y), QPoint(0, -100));
  for (int i = 0; i < 3; ++i)
    rotate_text(t.get(), 0, 0, -90);
  // Four quarter turns add up to 2 pi, which must come back as exactly 0, not as a tiny remainder
  // or a full circle.
  EXPECT_EQ(t->angle, 0.0f);
  EXPECT_EQ(QPoint(t->x, t->y), QPoint(100, 0));

  // Clockwise from 0 wraps to the top of the range.
  rotate_text(t.get(), 0, 0, 30);
  // 0 - pi/6 is negative, so a full circle is added, giving about 5.76.
  EXPECT_NEAR(t->angle, 2 * M_PI - M_PI / 6, 1e-5);
  EXPECT_EQ(t->subType, T_LEFT_JUSTIFIED);
}

// The radii are measured along the ellipse's own axes, so a quarter turn must not swap them; the
// angle alone carries the turn, here from pi/6 to 2 pi/3.
TEST(Rotate, EllipseKeepsRadiiAndTurnsItsAngle) {
  std::unique_ptr<FigEllipse> e(makeEllipse(1, 1000, 0, 300, 100));
  e->angle = float(M_PI / 6);
  rotate_ellipse(e.get(), 0, 0, -90);
  EXPECT_EQ(QPoint(e->center.x, e->center.y), QPoint(0, -1000));
  EXPECT_EQ(QPoint(e->radii.x, e->radii.y), QPoint(300, 100));
  EXPECT_NEAR(e->angle, M_PI / 6 + M_PI / 2, 1e-5);
  rotate_ellipse(e.get(), 0, 0, 90);
  EXPECT_EQ(QPoint(e->center.x, e->center.y), QPoint(1000, 0));
  EXPECT_NEAR(e->angle, M_PI / 6, 1e-5);
}

// Turning never mirrors, so the direction flag stays. The centre follows the same rule as the
// points: (100, 100) goes to (-100, 100).
TEST(Rotate, ArcQuarterTurnIsExactAndKeepsDirection) {
  std::unique_ptr<FigArc> a(makeArc(1)); // (0,100) (100,0) (200,100) about (100,100)
  a->direction = 1;
  rotate_arc(a.get(), 0, 0, 90);
  EXPECT_EQ(QPoint(a->point[0].x, a->point[0].y), QPoint(-100, 0));
  EXPECT_EQ(QPoint(a->point[1].x, a->point[1].y), QPoint(0, 100));
  EXPECT_EQ(QPoint(a->point[2].x, a->point[2].y), QPoint(-100, 200));
  EXPECT_EQ(a->centerX, -100.0f);
  EXPECT_EQ(a->centerY, 100.0f);
  EXPECT_EQ(a->direction, 1);
}

TEST(Rotate, ArcOtherStepRecomputesCentreAndDirection) {
  std::unique_ptr<FigArc> a(makeArc(1));
  a->direction = 0; // (0,100) over the top to (200,100) is clockwise on screen
  rotate_arc(a.get(), 0, 0, 30);
  EXPECT_EQ(a->direction, 0);
  // The turned points are rounded to integers, so the circle through them is only near the
  // original one, hence the tolerance of one unit.
  for (const FigPoint &p : a->point)
    EXPECT_NEAR(std::hypot(p.x - a->centerX, p.y - a->centerY), 100.0, 1.0);
  // The turned old centre serves as reference: (100, 100) by 30 gives (36.6, 136.6), rounded to
  // (37, 137).
  int cx = 100, cy = 100;
  rotate_xy(&cx, &cy, 0, 0, 30);
  EXPECT_NEAR(a->centerX, cx, 1.0);
  EXPECT_NEAR(a->centerY, cy, 1.0);
}

// Turned by 30 about (0, 0), the points (0, 0), (1, 1), (1, 2) lie on a line.
FigArc *arcThatTurnsFlat(long id) {
  // By 30, (1, 1) becomes (0.37, 1.37) and rounds to (0, 1), and (1, 2) becomes (-0.13, 2.23) and
  // rounds to (0, 2). With (0, 0) fixed, all three have x = 0, and no circle passes through them.
  FigArc *a = makeArc(id);
  a->point[0] = FigPoint(0, 0);
  a->point[1] = FigPoint(1, 1);
  a->point[2] = FigPoint(1, 2);
  a->centerX = -1.5f;
  a->centerY = 1.5f;
  a->direction = 1;
  return a;
}

TEST(Rotate, ArcWhoseCentreFailsIsLeftAndSaysSo) {
  std::unique_ptr<FigArc> a(arcThatTurnsFlat(1));
  // A failed turn must leave the arc as it was, not half turned. The quarter turn below then
  // starts from the original points, which it maps exactly and so keeps off a common line.
  EXPECT_FALSE(rotate_arc(a.get(), 0, 0, 30));
  EXPECT_EQ(QPoint(a->point[1].x, a->point[1].y), QPoint(1, 1));
  EXPECT_EQ(a->centerX, -1.5f);
  EXPECT_EQ(a->direction, 1);
  EXPECT_TRUE(rotate_arc(a.get(), 0, 0, 90));

  CFigContext ctx;
  std::unique_ptr<FigCompound> c(
      makeCompound(3, {makeLine(2, T_POLYLINE, {{0, 0}, {100, 0}}), arcThatTurnsFlat(4)}));
  // One member that cannot turn is enough to make the result for the whole compound false, even
  // though the line before it can turn.
  EXPECT_FALSE(rotate_object(&ctx, c.get(), 0, 0, 30)) << "a member stayed unturned";
  EXPECT_TRUE(rotate_object(&ctx, c.get(), 0, 0, 90));
}

class RotateObject : public HookedTest {};

TEST_F(RotateObject, BoxesAndPicturesByKind) {
  struct Case {
    const char *name;
    int subType, angle;
    bool turned;
    int subTypeAfter;
    const char *message;
  };
  // Multiples of 90, negative ones included, keep the kind. At other angles a plain box turns into
  // a polygon, while rounded boxes and pictures stay put and leave a message.
  const Case cases[] = {
      {"box by 90 stays a box", T_BOX, 90, true, T_BOX, ""},
      {"box by 30 becomes a polygon", T_BOX, 30, true, T_POLYGON, "Converted box into polygon!"},
      {"rounded box by 180", T_ARCBOX, 180, true, T_ARCBOX, ""},
      {"rounded box by 45 refused", T_ARCBOX, 45, false, T_ARCBOX,
       "This object can't be rotated by angles other than 90 degrees!"},
      {"picture by -270", T_PICTURE, -270, true, T_PICTURE, ""},
      {"picture by 45 refused", T_PICTURE, 45, false, T_PICTURE,
       "This object can't be rotated by angles other than 90 degrees!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The message line outlives a row, so without clearing it a row expecting no message would see
    // the previous one.
    message_line.clear();
    CFigContext ctx;
    FigLine *box = makeBox(1, 0, 0, 400, 200);
    box->subType = c.subType;
    box->radius = 7;
    ctx.drawing.objects.append(box);
    const QList<QPoint> before = pointsOf(box);
    EXPECT_EQ(rotate_object(&ctx, box, 0, 0, c.angle), c.turned);
    // The centre is a corner of the box, so none of these turns can map the box onto itself and
    // hide a change.
    EXPECT_EQ(pointsOf(box) != before, c.turned);
    EXPECT_EQ(box->subType, c.subTypeAfter);
    // The radius of 7 is dropped only when the box becomes a polygon.
    EXPECT_EQ(box->radius, c.subTypeAfter == T_POLYGON ? 0 : 7);
    EXPECT_EQ(message_line, QString(c.message));
  }
}

TEST(Rotate, ValidAngleForCompounds) {
  OwnedList plain{makeBox(1, 0, 0, 10, 10), makeText(2, "t", 0, 0)};
  FigLine *rounded = makeBox(3, 0, 0, 10, 10);
  rounded->subType = T_ARCBOX;
  FigLine *picture = makeBox(4, 0, 0, 10, 10);
  picture->subType = T_PICTURE;
  OwnedList withRounded{rounded};
  // The picture lies two compounds deep behind a plain box, so the check has to descend through
  // both levels.
  OwnedList nested{makeBox(5, 0, 0, 1, 1), makeCompound(6, {makeCompound(7, {picture})})};
  struct Case {
    const char *name;
    QList<FigObject *> *members;
    int angle;
    bool valid;
  };
  const Case cases[] = {
      {"plain by 45", plain.get(), 45, true},
      {"rounded box by 90", withRounded.get(), 90, true},
      {"rounded box by -180", withRounded.get(), -180, true},
      {"rounded box by 45", withRounded.get(), 45, false},
      {"nested picture by 270", nested.get(), 270, true},
      {"nested picture by 30", nested.get(), 30, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(valid_rot_angle(c.members, c.angle), c.valid);
  }
}

TEST(Rotate, CompoundCornersFollowTheMembers) {
  CFigContext ctx;
  FigCompound *c =
      makeCompound(1, {makeBox(2, 0, 0, 400, 200), makeLine(3, T_POLYLINE, {{0, 0}, {100, 300}})});
  ctx.drawing.objects.append(c);
  // Stores the corners from before the turn, so that corners left stale by rotate_object would
  // differ from those measured afterwards.
  c->getBounds(&ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
               true);
  rotate_object(&ctx, c, 0, 0, 90);
  int x0, y0, x1, y1;
  c->getBounds(&ctx, &x0, &y0, &x1, &y1, false, true);
  EXPECT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(x0, y0));
  EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(x1, y1));
  // The line's end at y = 300 lands at x = -300. This also rules out a turn that did nothing,
  // which the two comparisons above would let through.
  EXPECT_LT(c->upperLeft.x, -250); // the members now lie left of the centre
}

} // namespace

} // namespace TRAZEL_UNITY_ID
