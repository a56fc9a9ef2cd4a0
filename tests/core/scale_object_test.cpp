// Scaling objects about a centre: the point mapping, the kind rules
// (rounded-box radius, circles and ellipses, arcs, texts, anchored points)
// and the refusal of factors that cannot scale.

#include "Builders.h"
#include "TestEnvironment.h"

#include "fig/u_scale_obj.h"
#include "model/FigContext.h"

#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// Each row expects the centre plus the distance from it times the factor, rounded per axis. "About
// another centre" gives x = 100 + 200 * 0.5 = 200 and y = 200 + 100 * 3 = 500.
TEST(Scale, PointTable) {
  struct Case {
    const char *name;
    QPoint p;
    float sx, sy;
    QPoint c, expected;
  };
  // The last three kinds of row guard the arithmetic. 5 * 0.1 is a half and must go to 1, and -5 *
  // 0.1 to -1. 30000001 lies above 2^24, so a float cannot hold it exactly. In the last row the
  // distance is 4000000000, more than an int holds, and half of it added to -2000000000 must still
  // give 0.
  const Case cases[] = {
      {"doubled about the origin", {100, -50}, 2.0f, 2.0f, {0, 0}, {200, -100}},
      {"about another centre", {300, 300}, 0.5f, 3.0f, {100, 200}, {200, 500}},
      {"halves round away from zero", {5, -5}, 0.1f, 0.1f, {0, 0}, {1, -1}},
      {"mirrored", {130, 40}, -1.0f, 1.0f, {100, 0}, {70, 40}},
      {"factor 1 is exact far out",
       {30000001, -30000001},
       1.0f,
       1.0f,
       {0, 0},
       {30000001, -30000001}},
      {"centre and point far apart", {2000000000, 0}, 0.5f, 1.0f, {-2000000000, 0}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FigPoint p(c.p.x(), c.p.y());
    scale_point(&p, c.sx, c.sy, c.c.x(), c.c.y());
    EXPECT_EQ(QPoint(p.x, p.y), c.expected);
  }
}

// The radius follows the mean of the two factors' magnitudes, then is held between 1 and half the
// shorter side of the scaled box. 100 x 60 by 0.1 becomes 10 x 6, so a radius of 10 is cut to 3.
// Factors 2 and 1 have the mean 1.5 and give 150.
TEST(Scale, RoundedBoxRadius) {
  struct Case {
    const char *name;
    QPoint size;
    int radius;
    float sx, sy;
    int expected;
  };
  const Case cases[] = {
      {"500 x 300 by 0.1", {500, 300}, 100, 0.1f, 0.1f, 10},
      {"100 x 60 by 0.1: half the shorter side", {100, 60}, 100, 0.1f, 0.1f, 3},
      {"60 x 100 by 0.1: half the shorter side", {60, 100}, 100, 0.1f, 0.1f, 3},
      {"a radius rounding to 0 becomes 1", {5000, 3000}, 4, 0.1f, 0.1f, 1},
      {"mean of unequal factors", {1000, 1000}, 100, 2.0f, 1.0f, 150},
      {"a mirroring drag keeps the corners", {1000, 600}, 100, -1.0f, 1.0f, 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigLine> box(makeBox(1, 0, 0, c.size.x(), c.size.y()));
    box->subType = T_ARCBOX;
    box->radius = c.radius;
    scale_line(box.get(), c.sx, c.sy, 0, 0);
    EXPECT_EQ(box->radius, c.expected);
  }
}

// The scaled radii decide between circle and ellipse, while "by radius" or "by diameter" is kept.
// Radii 200 and 100 by 0.5 and 1 become 100 and 100, so that ellipse turns into a circle.
TEST(Scale, CirclesAndEllipsesChangeSubType) {
  struct Case {
    const char *name;
    int subType;
    QPoint radii;
    float sx, sy;
    int expected;
  };
  const Case cases[] = {
      {"circle by radius stretched", T_CIRCLE_BY_RAD, {100, 100}, 2.0f, 1.0f, T_ELLIPSE_BY_RAD},
      {"circle by diameter stretched", T_CIRCLE_BY_DIA, {100, 100}, 1.0f, 0.5f, T_ELLIPSE_BY_DIA},
      {"circle by radius evenly", T_CIRCLE_BY_RAD, {100, 100}, 3.0f, 3.0f, T_CIRCLE_BY_RAD},
      {"ellipse made round", T_ELLIPSE_BY_RAD, {200, 100}, 0.5f, 1.0f, T_CIRCLE_BY_RAD},
      {"ellipse by diameter made round", T_ELLIPSE_BY_DIA, {100, 300}, 3.0f, 1.0f, T_CIRCLE_BY_DIA},
      {"ellipse stays", T_ELLIPSE_BY_RAD, {200, 100}, 2.0f, 2.0f, T_ELLIPSE_BY_RAD},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigEllipse> e(makeEllipse(1, 100, 100, c.radii.x(), c.radii.y()));
    e->subType = c.subType;
    // An angle other than 0, so that a scaling which reset or changed it would show in the check
    // below.
    e->angle = 0.25f;
    scale_ellipse(e.get(), c.sx, c.sy, 0, 0);
    EXPECT_EQ(e->subType, c.expected);
    EXPECT_EQ(e->radii.x, std::abs(int(std::lround(c.radii.x() * c.sx))));
    EXPECT_EQ(e->angle, 0.25f);
  }
}

// Mirroring along one axis turns a clockwise arc into a counter-clockwise one, so direction has to
// flip along with the points. The centre's x goes from 100 to -100.
TEST(Scale, MirroredArcReversesDirection) {
  std::unique_ptr<FigArc> a(makeArc(1)); // (0,100) (100,0) (200,100), clockwise
  a->direction = 0;
  scale_arc(a.get(), -1.0f, 1.0f, 0, 0);
  EXPECT_EQ(a->direction, 1);
  EXPECT_EQ(a->centerX, -100.0f);
  EXPECT_EQ(a->centerY, 100.0f);
  // The counterpart: two positive factors leave the sense of turning alone, so direction stays at
  // 1.
  scale_arc(a.get(), 2.0f, 2.0f, 0, 0);
  EXPECT_EQ(a->direction, 1);
}

// Heights of 10 * 0.01 round to 0, which puts the three points on one line, and no circle runs
// through such points. The middle point is therefore moved by one unit and the centre worked out
// anew.
TEST(Scale, FlattenedArcIsNudgedApart) {
  std::unique_ptr<FigArc> a(makeArc(1));
  a->point[0] = FigPoint(0, 10);
  a->point[1] = FigPoint(10, 0);
  a->point[2] = FigPoint(20, 10);
  a->centerX = a->centerY = 10.0f;
  scale_arc(a.get(), 1.0f, 0.01f, 0, 0); // all three points land on y 0
  EXPECT_EQ(QPoint(a->point[0].x, a->point[0].y), QPoint(0, 0));
  // The middle point lay above the other two before scaling, and it moves up to -1, so the arc
  // still bulges to the same side and direction can stay 0.
  EXPECT_EQ(QPoint(a->point[1].x, a->point[1].y), QPoint(10, -1));
  EXPECT_EQ(QPoint(a->point[2].x, a->point[2].y), QPoint(20, 0));
  EXPECT_FLOAT_EQ(a->centerX, 10.0f);
  // The centre is equally far from (0, 0) and (10, -1): 100 + y * y = (y + 1) * (y + 1), which
  // gives y = 49.5.
  EXPECT_FLOAT_EQ(a->centerY, 49.5f);
  EXPECT_EQ(a->direction, 0);
}

class ScaleText : public HookedTest {};

TEST_F(ScaleText, RigidKeepsSizeOthersScaleByTheHorizontalFactor) {
  CFigContext ctx;
  struct Case {
    const char *name;
    int flags;
    float sx, sy;
    int expected;
  };
  const Case cases[] = {
      {"rigid", 1, 2.0f, 2.0f, 10},
      {"not rigid", 0, 2.0f, 5.0f, 20},
      {"special, not rigid", 2, 0.33f, 1.0f, 3},
      {"mirrored keeps a positive size", 0, -1.5f, 1.0f, 15},
      {"never below 1", 0, 0.01f, 1.0f, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigText> t(makeText(1, "Text", 100, 200));
    t->fontSize = 10;
    t->fontFlags = c.flags;
    scale_text(&ctx, t.get(), c.sx, c.sy, 0, 0);
    EXPECT_EQ(t->fontSize, c.expected);
    EXPECT_EQ(QPoint(t->x, t->y), QPoint(std::lround(100 * c.sx), std::lround(200 * c.sy)));
    // Only the rigid row expects the starting size of 10, and there the cached measurement is not
    // checked.
    if (c.expected != 10) {
      EXPECT_EQ(t->cachedZoom, ctx.zoom); // measured again
    }
  }
}

// The first point is linked to the box and anchored, so it keeps its place at (100, 50) while the
// free end is doubled to (600, 100).
TEST(Scale, AnchoredPointsStay) {
  std::unique_ptr<FigLine> box(makeBox(1, 0, 0, 100, 100));
  std::unique_ptr<FigLine> line(makeLine(2, T_POLYLINE, {{100, 50}, {300, 50}}));
  linkTo(line->points, box.get(), box.get(), 1, 2)->anchored = true;
  scale_line(line.get(), 2.0f, 2.0f, 0, 0);
  EXPECT_EQ(pointsOf(line.get()), (QList<QPoint>{{100, 50}, {600, 100}}));
}

// Every value scaling may change, members included.
QList<double> shapeOf(FigObject *obj) {
  QList<double> v{double(obj->objectType), double(obj->subType)};
  auto add = [&v](const FigPoint &p) { v << p.x << p.y; };
  switch (obj->objectType) {
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    add(e->center), add(e->radii), add(e->start), add(e->end);
    v << e->angle << e->direction;
    break;
  }
  case O_POLYLINE:
  case O_SPLINE:
    for (FigPoint *p = obj->objectType == O_POLYLINE ? static_cast<FigLine *>(obj)->points
                                                     : static_cast<FigSpline *>(obj)->points;
         p; p = p->next)
      add(*p);
    if (obj->objectType == O_POLYLINE)
      v << static_cast<FigLine *>(obj)->radius;
    break;
  case O_TEXT: {
    auto *t = static_cast<FigText *>(obj);
    v << t->x << t->y << t->fontSize << t->angle;
    break;
  }
  case O_ARC: {
    auto *a = static_cast<FigArc *>(obj);
    add(a->point[0]), add(a->point[1]), add(a->point[2]);
    v << a->centerX << a->centerY << a->direction;
    break;
  }
  case O_COMPOUND: {
    auto *c = static_cast<FigCompound *>(obj);
    add(c->upperLeft), add(c->lowerRight);
    // Members are flattened into the same list in their order, so one comparison of lists covers
    // nested compounds as well. as_const keeps the loop from detaching the shared Qt list.
    for (FigObject *m : std::as_const(*c->members))
      v << shapeOf(m);
    break;
  }
  default:
    break;
  }
  return v;
}

class ScaleObject : public HookedTest {};

TEST_F(ScaleObject, RefusesFactorsThatCannotScale) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each kind of bad value appears in both places, apart from negative zero. NaN and the
  // infinities are not equal to 0, so a plain comparison with 0 would let them through.
  const QPair<float, float> refused[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-0.0f, 2.0f}, {nan, 1.0f},
                                         {1.0f, nan},  {inf, 1.0f},  {1.0f, -inf}};
  CFigContext ctx;
  FigLine *rounded = makeBox(2, 10, 20, 400, 300);
  rounded->subType = T_ARCBOX;
  rounded->radius = 50;
  FigText *text = makeText(6, "t", 7, 8);
  text->fontSize = 12;
  // One member of each kind that shapeOf reads, so a change to any of them shows in the
  // comparison.
  FigCompound *c =
      makeCompound(1, {rounded, makeEllipse(3, 50, 60, 70, 80), makeArc(4),
                       makeSpline(5, T_CLOSED_APPROX, {{1, 2}, {30, 4}, {5, 60}}), text});
  c->upperLeft = FigPoint(-1, -2);
  c->lowerRight = FigPoint(401, 302);
  ctx.drawing.objects.append(c);
  const QList<double> before = shapeOf(c);
  for (const auto &f : refused) {
    SCOPED_TRACE(QString("%1 %2").arg(f.first).arg(f.second).toStdString());
    EXPECT_FALSE(valid_scale_factors(f.first, f.second));
    EXPECT_FALSE(scale_object(&ctx, c, f.first, f.second, 5, 5));
    // The members are also tried one by one, because a compound that refuses at once says nothing
    // about how each kind behaves when scaled directly.
    for (FigObject *m : std::as_const(*c->members))
      EXPECT_FALSE(scale_object(&ctx, m, f.first, f.second, 5, 5));
    // The same compound serves all rows, so it must be unchanged after each of them, not just at
    // the end.
    EXPECT_EQ(shapeOf(c), before);
  }
  // Negative and very small factors are valid: mirroring is allowed, and only values that are zero
  // or not finite are turned down.
  EXPECT_TRUE(valid_scale_factors(-2.0f, 0.001f));
  EXPECT_TRUE(scale_object(&ctx, c, -2.0f, 0.5f, 5, 5));
  EXPECT_NE(shapeOf(c), before);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
