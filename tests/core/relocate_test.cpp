// Moving one point of an object, and the points of other objects linked to
// it that follow each moved vertex (point moves, turns and mirrorings).

#include "Builders.h"
#include "TestEnvironment.h"
#include "fig_test_util.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_flip.h"
#include "model/u_relocate.h"
#include "model/u_rotate.h"

#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// Whether the chain is a closed axis-aligned rectangle.
bool isAxisAlignedBox(const QList<QPoint> &pts) {
  // The size test runs first, so first() and last() are not reached on an empty list. Five points
  // are the four corners plus the closing repeat of the first.
  if (pts.size() != 5 || pts.first() != pts.last())
    return false;
  // One shared coordinate per step is enough, so a box squeezed to zero width or height still
  // passes. Starting from the closing repeat, the last step checked is the edge from point 3 back
  // to the start.
  for (int i = 0; i + 1 < pts.size(); ++i)
    if (pts[i].x() != pts[i + 1].x() && pts[i].y() != pts[i + 1].y())
      return false;
  return true;
}

// The grabbed corner shares one coordinate with each neighbour, and that coordinate must follow.
// Moving corner 0 by (-100, -50) gives (1000, 0) the new y, making (1000, -50), and (0, 500) the
// new x, making (-100, 500). The opposite corner stays put.
TEST(Relocate, BoxCornerTable) {
  struct Case {
    const char *name;
    // Index into the chain, 0 to 4, where 4 is the closing repeat of corner 0 and must act like
    // it.
    int corner;
    QPoint d;
    // The order of the points survives a crossing: after the move by (1500, 800) the chain still
    // starts at the grabbed corner, although that is now the lower right one.
    QList<QPoint> expected;
  };
  // The box (0,0) (1000,0) (1000,500) (0,500) (0,0).
  const Case cases[] = {
      {"upper-left outward",
       0,
       {-100, -50},
       {{-100, -50}, {1000, -50}, {1000, 500}, {-100, 500}, {-100, -50}}},
      {"upper-left across the opposite corner",
       0,
       {1500, 800},
       {{1500, 800}, {1000, 800}, {1000, 500}, {1500, 500}, {1500, 800}}},
      {"lower-right across the opposite corner",
       2,
       {-1300, -700},
       {{0, 0}, {-300, 0}, {-300, -200}, {0, -200}, {0, 0}}},
      {"the closing repeat grabbed",
       4,
       {10, 20},
       {{10, 20}, {1000, 20}, {1000, 500}, {10, 500}, {10, 20}}},
      {"upper-right sideways", 1, {300, 0}, {{0, 0}, {1300, 0}, {1300, 500}, {0, 500}, {0, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigLine> box(makeBox(1, 0, 0, 1000, 500));
    // The null list means that no linked points are looked for, so only the box itself is under
    // test.
    relocate_boxpoint(nullptr, box.get(), c.d.x(), c.d.y(), box->getPoint(c.corner));
    EXPECT_EQ(pointsOf(box.get()), c.expected);
    EXPECT_TRUE(isAxisAlignedBox(pointsOf(box.get())));
    // Moved back, it is the box it was.
    relocate_boxpoint(nullptr, box.get(), -c.d.x(), -c.d.y(), box->getPoint(c.corner));
    // The comparison is exact, order included, so a crossing must neither reorder the points nor
    // lose a unit.
    EXPECT_EQ(pointsOf(box.get()),
              (QList<QPoint>{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}}));
  }
}

// Each axis on which the corner passes the opposite one toggles the mirroring, so two crossings
// cancel: a move by (1100, 600) passes both 1000 and 500 and leaves flipped at 0.
TEST(Relocate, PictureMirroredPerAxisPassed) {
  struct Case {
    const char *name;
    int corner;
    QPoint d;
    int flipped;
  };
  // Corner 0 must travel more than 1000 across or 500 down to pass. Reaching the opposite side
  // exactly, as -1000 from corner 2 does, is no crossing, while -501 upwards is one unit past.
  const Case cases[] = {
      {"inside both axes", 0, {900, 400}, 0},
      {"past horizontally", 0, {1100, 0}, 1},
      {"past vertically", 0, {0, 600}, 1},
      {"past both", 0, {1100, 600}, 0},
      {"outward", 0, {-2000, -2000}, 0},
      {"lower-right past to the left", 2, {-1200, 0}, 1},
      {"lower-right past upwards", 2, {0, -501}, 1},
      {"lower-right exactly onto the left side", 2, {-1000, 0}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigLine> pic(makeBox(1, 0, 0, 1000, 500));
    pic->subType = T_PICTURE;
    pic->pic = new FigPic;
    relocate_boxpoint(nullptr, pic.get(), c.d.x(), c.d.y(), pic->getPoint(c.corner));
    EXPECT_EQ(pic->pic->flipped, c.flipped);
  }
}

TEST(Relocate, PolygonFirstPointMovesItsClosingRepeat) {
  std::unique_ptr<FigLine> poly(makeLine(1, T_POLYGON, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
  relocate_linepoint(nullptr, poly.get(), -5, 7, poly->points);
  EXPECT_EQ(pointsOf(poly.get()), (QList<QPoint>{{-5, 7}, {100, 0}, {100, 100}, {-5, 7}}));

  // This polyline also ends where it starts, but its subtype makes it open, so the last point must
  // stay at (0, 0) when the first one moves.
  std::unique_ptr<FigLine> open(makeLine(2, T_POLYLINE, {{0, 0}, {100, 0}, {0, 0}}));
  relocate_linepoint(nullptr, open.get(), -5, 7, open->points);
  EXPECT_EQ(pointsOf(open.get()), (QList<QPoint>{{-5, 7}, {100, 0}, {0, 0}}));

  // A point of another chain is not this polyline's.
  std::unique_ptr<FigLine> other(makeLine(3, T_POLYLINE, {{1, 1}, {2, 2}}));
  // The point is handed over by pointer, so nothing in the call's types ties it to the line. The
  // pointer has to be found in the line's own chain before anything moves.
  relocate_linepoint(nullptr, open.get(), 50, 50, other->points);
  EXPECT_EQ(pointsOf(other.get()), (QList<QPoint>{{1, 1}, {2, 2}}));
}

// The chain of a closed spline carries no closing repeat, so a single entry changes even though
// the curve is closed.
TEST(Relocate, SplinePointAlone) {
  std::unique_ptr<FigSpline> s(makeSpline(1, T_CLOSED_XSPLINE, {{0, 0}, {100, 0}, {50, 80}}));
  relocate_splinepoint(nullptr, s.get(), 3, -4, s->getPoint(1));
  EXPECT_EQ(pointsOf(s.get()), (QList<QPoint>{{0, 0}, {103, -4}, {50, 80}}));
}

TEST(Relocate, ArcPoint) {
  std::unique_ptr<FigArc> a(makeArc(1)); // (0,100) (100,0) (200,100)
  a->direction = 0;
  // Onto the line through the other two: refused, nothing changes.
  EXPECT_FALSE(relocate_arcpoint(nullptr, a.get(), 0, 100, 1));
  // Point 1 would have landed on (100, 100), between (0, 100) and (200, 100), and no circle passes
  // through three points on a line.
  EXPECT_EQ(QPoint(a->point[1].x, a->point[1].y), QPoint(100, 0));
  EXPECT_EQ(a->centerX, 100.0f);
  EXPECT_FALSE(relocate_arcpoint(nullptr, a.get(), 200, 0, 0)); // onto point 2
  // The arc has points 0 to 2, so index 3 is refused through the return value.
  EXPECT_FALSE(relocate_arcpoint(nullptr, a.get(), 1, 1, 3));
  // Through to the other side: the arc now bends the other way.
  ASSERT_TRUE(relocate_arcpoint(nullptr, a.get(), 0, 200, 1));
  EXPECT_EQ(QPoint(a->point[1].x, a->point[1].y), QPoint(100, 200));
  // The circle through (0, 100), (100, 200) and (200, 100) has the same centre as before, so the
  // direction is what tells the two arcs apart.
  EXPECT_FLOAT_EQ(a->centerX, 100.0f);
  EXPECT_FLOAT_EQ(a->centerY, 100.0f);
  EXPECT_EQ(a->direction, 1);
}

TEST(Relocate, EllipseBySubType) {
  struct Case {
    const char *name;
    // Index 0 moves the start, 1 the end. With -1 the end moves by d and the start by the
    // opposite, which keeps the centre.
    int subType, index;
    QPoint d;
    // By diameter, the expected centre shifts by half of d, cut towards zero: 101 and -3 give 1000
    // + 50 and 1000 - 1. The radii are half the distance between the ends, also cut: (1201 - 900)
    // / 2 is 150 and (1047 - 950) / 2 is 48.
    QPoint center, radii, start, end;
  };
  // Each starts as centre (1000, 1000), radii (100, 50), start (1000, 1000)
  // (by radius) or (900, 950) (by diameter), end (1100, 1050).
  const Case cases[] = {
      {"by radii",
       T_ELLIPSE_BY_RAD,
       1,
       {-150, 20},
       {1000, 1000},
       {50, 70},
       {1000, 1000},
       {950, 1070}},
      {"by diameter, end",
       T_ELLIPSE_BY_DIA,
       1,
       {101, -3},
       {1050, 999},
       {150, 48},
       {900, 950},
       {1201, 1047}},
      {"by diameter, start",
       T_ELLIPSE_BY_DIA,
       0,
       {-7, 9},
       {997, 1004},
       {103, 45},
       {893, 959},
       {1100, 1050}},
      {"by diameter, both ends",
       T_ELLIPSE_BY_DIA,
       -1,
       {10, 20},
       {1000, 1000},
       {110, 70},
       {890, 930},
       {1110, 1070}},
      {"circle by radius keeps its centre",
       T_CIRCLE_BY_RAD,
       1,
       {200, -50},
       {1000, 1000},
       {300, 300},
       {1000, 1000},
       {1300, 1000}},
      {"circle by diameter",
       T_CIRCLE_BY_DIA,
       1,
       {-3, -101},
       {999, 950},
       {98, 98},
       {900, 950},
       {1097, 949}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FigEllipse> e(makeEllipse(1, 1000, 1000, 100, 50));
    e->subType = c.subType;
    // By diameter the start is the corner opposite the end, centre minus radii, instead of the
    // centre.
    if (c.subType == T_ELLIPSE_BY_DIA || c.subType == T_CIRCLE_BY_DIA)
      e->start = FigPoint(900, 950);
    relocate_ellipsepoint(nullptr, e.get(), c.d.x(), c.d.y(), c.index);
    EXPECT_EQ(QPoint(e->center.x, e->center.y), c.center);
    EXPECT_EQ(QPoint(e->radii.x, e->radii.y), c.radii);
    EXPECT_EQ(QPoint(e->start.x, e->start.y), c.start);
    EXPECT_EQ(QPoint(e->end.x, e->end.y), c.end);
  }
}

// --- Linked points follow --------------------------------------------------

// A box with a line linked at the middle of each side, in a document whose
// drawing holds them all.
struct BoxWithMidSideLinks {
  CFigContext ctx;
  // Clear of negative coordinates, which the reader would move back.
  FigLine *box = makeBox(1, 3000, 3000, 4000, 3600);
  // In side order, and borrowed: the drawing's list holds the same pointers, and the destructor
  // frees them through it.
  QList<FigLine *> lines;

  // The box goes in first, so the line of a side sits at index side + 1 of the drawing, which the
  // reopening check relies on.
  BoxWithMidSideLinks() {
    ctx.drawing.objects.append(box);
    const QPoint mids[] = {{3500, 3000}, {4000, 3300}, {3500, 3600}, {3000, 3300}};
    for (int side = 0; side < 4; ++side) {
      FigLine *l = makeLine(10 + side, T_POLYLINE, {mids[side], {8000, 8000}});
      // The last side is linked to points 3 and 0, not to the closing repeat at index 4.
      linkTo(l->points, box, box, side, side == 3 ? 0 : side + 1);
      ctx.drawing.objects.append(l);
      lines.append(l);
    }
  }
  ~BoxWithMidSideLinks() { deleteObjectList(&ctx.drawing.objects); }

  // Saved and reopened, every line keeps its end and its link to the side.
  void expectSurvivesReopening() {
    const QByteArray bytes = figtest::writeBytes(&ctx, QStringLiteral("midside.fig"));
    CFigContext reopened;
    // A failing ASSERT leaves this helper but not the test that called it, which goes on with its
    // next case.
    ASSERT_TRUE(figtest::loadBytes(&reopened, bytes, QStringLiteral("midside.fig")));
    ASSERT_EQ(reopened.drawing.objects.size(), 5);
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(testing::Message() << "side " << side);
      auto *line = static_cast<FigLine *>(reopened.drawing.objects[side + 1]);
      EXPECT_EQ(pointsOf(line), pointsOf(lines[side]));
      ASSERT_NE(line->points->link, nullptr);
      EXPECT_EQ(line->points->link->targetObjId, 1);
      EXPECT_EQ(line->points->link->targetLeftPointIdx, side);
      EXPECT_EQ(line->points->link->targetRightPointIdx, side == 3 ? 0 : side + 1);
    }
  }
  QList<FigObject *> *list() { return &ctx.drawing.objects; }

  // Each linked end is within two units of the middle of its side: every
  // vertex step rounds the point twice, and the turned vertices are rounded
  // themselves.
  void expectMidSide() {
    // Twice the coordinate is compared with the sum of the side's ends, which avoids halves: a
    // difference of 4 here is two units. Side 3 reads the closing repeat as its second end, so no
    // wrap is needed.
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(testing::Message() << "side " << side);
      const FigPoint *a = box->getPoint(side), *b = box->getPoint(side + 1);
      const FigPoint *p = lines[side]->points;
      EXPECT_LE(std::abs(2 * p->x - (a->x + b->x)), 4) << p->x << "," << p->y;
      EXPECT_LE(std::abs(2 * p->y - (a->y + b->y)), 4) << p->x << "," << p->y;
      // The far ends never move.
      EXPECT_EQ(QPoint(lines[side]->getPoint(1)->x, lines[side]->getPoint(1)->y),
                QPoint(8000, 8000));
    }
  }
};

TEST(RelocateLinks, MidSideStaysMidSideAfterACornerMove) {
  struct Case {
    int corner;
    QPoint d;
  };
  // The last row carries corner 2 from (4000, 3600) to (2600, 2700), past corner 0 on both axes,
  // so the links must hold through a crossing too.
  const Case cases[] = {{0, {-100, -50}}, {1, {200, -300}}, {2, {150, 250}},
                        {3, {-400, 100}}, {4, {10, 20}},    {2, {-1400, -900}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "corner " << c.corner << " by " << c.d.x() << "," << c.d.y());
    // A fresh drawing for each case keeps moves and rounding from adding up across rows.
    BoxWithMidSideLinks f;
    relocate_boxpoint(f.list(), f.box, c.d.x(), c.d.y(), f.box->getPoint(c.corner));
    f.expectMidSide();
    f.expectSurvivesReopening();
  }
}

TEST(RelocateLinks, MidSideStaysMidSideAfterATurnAndAFlip) {
  const int angles[] = {30, -30, 90, 45};
  for (int angle : angles) {
    SCOPED_TRACE(angle);
    BoxWithMidSideLinks f;
    rotate_object(&f.ctx, f.box, 3200, 2700, angle);
    // A rectangle turned by another angle no longer has axis-aligned sides, so it cannot remain a
    // box.
    if (angle % 90 != 0) {
      EXPECT_EQ(f.box->subType, T_POLYGON);
    }
    f.expectMidSide();
    f.expectSurvivesReopening();
  }
  const int axes[] = {FLIP_UP_DOWN, FLIP_LEFT_RIGHT};
  for (int axis : axes) {
    SCOPED_TRACE(axis);
    BoxWithMidSideLinks f;
    // Turned first, so that the flip works on slanted sides with already rounded vertices.
    rotate_object(&f.ctx, f.box, 3000, 3000, 30);
    flip_line(f.list(), f.box, 3700, 3100, axis);
    f.expectMidSide();
    f.expectSurvivesReopening();
  }
}

TEST(RelocateLinks, PointOnASideFollowsAVertexDrag) {
  // (400,0) on the side (0,0)-(1000,0): the vertex dragged to (1000,1000).
  CFigContext ctx;
  // The linked point lies at 0.4 of the side from (0, 0), and keeps that share: 0.4 of the way to
  // (1000, 1000) is (400, 400).
  FigLine *polygon = makeLine(1, T_POLYGON, {{0, 0}, {1000, 0}, {500, -800}, {0, 0}});
  FigLine *line = makeLine(2, T_POLYLINE, {{400, 0}, {400, -500}});
  linkTo(line->points, polygon, polygon, 0, 1);
  ctx.drawing.objects << polygon << line;
  relocate_linepoint(&ctx.drawing.objects, polygon, 0, 1000, polygon->getPoint(1));
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{400, 400}, {400, -500}}));
  // Without a list nothing else moves.
  relocate_linepoint(nullptr, polygon, 0, -1000, polygon->getPoint(1));
  // The vertex is back at (1000, 0), yet the line keeps its place, since linked points are reached
  // through the list.
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{400, 400}, {400, -500}}));
  deleteObjectList(&ctx.drawing.objects);
}

TEST(RelocateLinks, EllipsePointsFollowATurnAFlipAndAResize) {
  CFigContext ctx;
  FigEllipse *e = makeEllipse(1, 0, 0, 100, 50);
  FigLine *line = makeLine(2, T_POLYLINE, {{100, 0}, {1000, 1000}});
  // An ellipse has no vertices to name, so the link carries no target line and -1 for both
  // indices.
  linkTo(line->points, e, nullptr, -1, -1);
  ctx.drawing.objects << e << line;
  relocate_ellipsepoint(&ctx.drawing.objects, e, 100, 0, 1); // radii 200, 50
  EXPECT_EQ(pointsOf(line).first(), QPoint(200, 0));
  rotate_object(&ctx, e, 0, 0, 90);
  EXPECT_EQ(pointsOf(line).first(), QPoint(0, 200));
  // Mirroring about y = 50 takes the y of 200 left by the turn to 2 * 50 - 200 = -100. The steps
  // build on each other, so their order matters.
  flip_ellipse(&ctx.drawing.objects, e, 0, 50, FLIP_UP_DOWN);
  EXPECT_EQ(pointsOf(line).first(), QPoint(0, -100));
  EXPECT_EQ(pointsOf(line).last(), QPoint(1000, 1000));
  deleteObjectList(&ctx.drawing.objects);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
