// Point edits and line/spline conversions as undoable steps: every kind
// undoes to the very file it started from and redoes to the very file its
// first execute made, also after many cycles; links of other objects survive
// both ways.

#include "exact_undo.h"
#include "fig_test_util.h"

#include "edit/convertActions.h"
#include "edit/pointActions.h"
#include "fig/u_convert.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_msg.h"
#include "model/u_points.h"
#include "model/w_layers.h"

#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// Top level: a polygon (1) with a line (2) linked mid-way along its first
// side, a box (3) with a line (9) linked to its left side, an ellipse (4)
// with a line (5) linked to it, an arc (6), an open interpolating spline
// (7), a closed approximating spline with a factor 0.5 (8) and a line (14)
// linked to its second side, a free line (12) whose end is linked to the
// ellipse, a line (13) linked to the polygon (11) inside the compound (10).
QByteArray figure() {
  // Written by this program: ids and links are read as they stand.
  return "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n"
         "# Created by Trazel\n"
         "# METADATA <version>1.0</version>\n"
         "1200 2\n"
         "# METADATA <id>1</id>\n"
         "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 0 0 1000 0 1000 1000 0 1000 0 0\n"
         "# METADATA <id>2</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=1 targetLeftPointIdx=0/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 500 -500 500 0\n"
         "# METADATA <id>3</id>\n"
         "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 2000 0 3000 0 3000 1000 2000 1000 2000 0\n"
         "# METADATA <id>9</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=3 targetLeftPointIdx=3/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 1500 300 2000 300\n"
         "# METADATA <id>4</id>\n"
         "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 5000 500 100 100 5000 500 5100 600\n"
         "# METADATA <id>5</id>\n"
         "# METADATA <link srcPointIdx=0 targetObjId=4 targetLeftPointIdx=-1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 5100 500 5600 500\n"
         "# METADATA <id>6</id>\n"
         "5 1 0 1 0 7 50 -1 -1 0.000 0 0 0 0 7000.000 500.000 6500 500 7000 0 7500 500\n"
         "# METADATA <id>7</id>\n"
         "3 2 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n"
         "\t 0 2000 500 2500 1000 2000\n"
         "\t 0.000 -1.000 0.000\n"
         "# METADATA <id>8</id>\n"
         "3 1 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
         "\t 2000 2000 3000 2000 3000 3000 2000 3000\n"
         "\t 1.000 0.500 1.000 1.000\n"
         "# METADATA <id>12</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=4 targetLeftPointIdx=-1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 1500 1500 1900 1500\n"
         "# METADATA <id>13</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=11 targetLeftPointIdx=0/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 4500 1500 4500 2000\n"
         "# METADATA <id>14</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=8 targetLeftPointIdx=1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 3500 2500 3000 2500\n"
         "# METADATA <id>10</id>\n"
         "6 4000 2000 5000 3000\n"
         "# METADATA <id>11</id>\n"
         "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 4000 2000 5000 2000 5000 3000 4000 3000 4000 2000\n"
         "-6\n";
}

// The fixture loads the same figure into a fresh context for each test, so tests can change the
// drawing freely and name objects by the ids given in figure().
class PointActions : public HookedTest {
public:
  void SetUp() override {
    ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
    // Thirteen objects at top level: ids 1 to 10 and 12 to 14. Polygon 11 lives in compound 10's
    // member list and is not counted here.
    ASSERT_EQ(ctx.drawing.objects.size(), 13);
  }
  FigObject *byId(long id) { return findObjectById(&ctx.drawing.objects, id); }
  // The cast is unchecked, here and in spline(): the id must belong to an object of that type in
  // the figure, or the test reads the wrong memory layout.
  FigLine *line(long id) { return static_cast<FigLine *>(byId(id)); }
  FigSpline *spline(long id) { return static_cast<FigSpline *>(byId(id)); }
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
  // Tests compare whole files byte for byte, so a change that reaches the saved form shows up even
  // where no field is checked by hand.
  QByteArray saved(const char *name = "out.fig") {
    return figtest::writeBytes(&ctx, QString::fromLatin1(name));
  }

  CFigContext ctx;
};

// ---- The chain edits on their own

TEST(PointChains, PolygonHeadInsertionAndFirstPointDeletionStayClosed) {
  // A polygon stores its first point again as its last, so four corners make a chain of five
  // points. The edits below must keep both ends equal.
  std::unique_ptr<FigLine> poly(
      makeLine(1, T_POLYGON, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
  auto *head = new FigPoint(-200, 500);
  // A null predecessor means insertion at the head. The closing point then has to move from (0, 0)
  // to (-200, 500) as well.
  addPoint(poly.get(), nullptr, head);
  EXPECT_EQ(pointsOf(poly.get()),
            (QList<QPoint>{{-200, 500}, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {-200, 500}}));
  // Inserted again: already there, nothing happens.
  addPoint(poly.get(), poly->getPoint(2), head);
  EXPECT_EQ(poly->getNumPoints(), 6);

  // A new last point becomes the first point's position too.
  auto *tail = new FigPoint(-300, 400);
  // Index 5 is the closing point of the six, so the tail goes behind it. The head record itself is
  // moved to (-300, 400) to keep the chain closed.
  addPoint(poly.get(), poly->getPoint(5), tail);
  EXPECT_EQ(pointsOf(poly.get()).first(), QPoint(-300, 400));
  EXPECT_EQ(pointsOf(poly.get()).last(), QPoint(-300, 400));
  // deletePoint only unlinks the record. The caller still owns it, which is why each removal here
  // is followed by a delete.
  deletePoint(poly.get(), tail);
  EXPECT_EQ(pointsOf(poly.get()).last(), QPoint(-300, 400))
      << "the predecessor takes the head's place";
  delete tail;

  // With the head gone, (0, 0) is first again and the closing point is moved back onto it, which
  // restores the five points of the start.
  deletePoint(poly.get(), head);
  EXPECT_EQ(pointsOf(poly.get()),
            (QList<QPoint>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
  EXPECT_EQ(head->next, poly->points) << "a removed point keeps its successor";
  delete head;

  // Keep the pointer before the call: deletePoint moves poly->points on to the next record, and
  // this one could no longer be reached for the delete.
  FigPoint *first = poly->points;
  deletePoint(poly.get(), first);
  // Three corners are left. The closing point, which stood at (0, 0), now repeats the new first
  // point (1000, 0).
  EXPECT_EQ(pointsOf(poly.get()), (QList<QPoint>{{1000, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}));
  delete first;
}

// Walks the factor chain itself instead of counting points, so a factor too many or too few shows
// in the size of the list.
QList<double> factorsOf(const FigSpline *s) {
  QList<double> out;
  for (FigShapeFactor *f = s->shapeFactors; f; f = f->next)
    out << f->value;
  return out;
}

TEST(PointChains, SplineFactorsTable) {
  struct Case {
    const char *name;
    int subType;
    int prevIndex; // -1: insert first
    // Factors after the insertion. For an open spline a new end gets 0.0 and the former end turns
    // interior: {0, -1, 0} becomes {0, -1, -1, 0}. In the closed cases the old factors just shift
    // to make room.
    QList<double> expected;
  };
  // Three points with factors a, b, c chosen per sub-type below.
  const Case cases[] = {
      {"open interpolating, new last point", T_OPEN_INTERP, 2, {0.0, -1.0, -1.0, 0.0}},
      {"open interpolating, new first point", T_OPEN_INTERP, -1, {0.0, -1.0, -1.0, 0.0}},
      {"open approximating, interior", T_OPEN_APPROX, 0, {0.0, 1.0, 1.0, 0.0}},
      {"closed approximating, after the first", T_CLOSED_APPROX, 0, {1.0, 1.0, 0.5, 1.0}},
      {"closed interpolating, new first point", T_CLOSED_INTERP, -1, {-1.0, 1.0, 0.5, 1.0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Open sub-types have even numbers and closed ones odd; 0 and 1 are the approximating pair,
    // whose interior factor is 1.0 where the interpolating ones have -1.0.
    const bool open = (c.subType & 1) == 0;
    const double interior = c.subType <= 1 ? 1.0 : -1.0;
    // The closed splines carry a 0.5 in the middle as a marker: it must still belong to the point
    // (100, 100) after the insertion, at index 2 instead of 1.
    std::unique_ptr<FigSpline> s(makeSpline(1, c.subType, {{0, 0}, {100, 100}, {200, 0}},
                                            open ? std::initializer_list<double>{0.0, interior, 0.0}
                                                 : std::initializer_list<double>{1.0, 0.5, 1.0}));
    FigPoint *prev = c.prevIndex < 0 ? nullptr : s->getPoint(c.prevIndex);
    auto *p = new FigPoint(50, 50);
    // The spline version takes both neighbours. The successor is the old head when inserting
    // first, and null when the predecessor is the last point.
    addPoint(s.get(), prev, p, prev ? prev->next : s->points);
    EXPECT_EQ(factorsOf(s.get()), c.expected);
    EXPECT_EQ(s->getNumPoints(), 4);
    // Taking it out leaves one factor per point and 0.0 at open ends.
    deletePoint(s.get(), prev, p);
    delete p;
    // Point and factor have to go together. When an end is removed, the neighbour that becomes the
    // new end must turn from 1.0 or -1.0 into 0.0.
    EXPECT_EQ(factorsOf(s.get()).size(), 3);
    if (open) {
      EXPECT_EQ(factorsOf(s.get()).first(), 0.0);
      EXPECT_EQ(factorsOf(s.get()).last(), 0.0);
    }
  }
}

// ---- Exact undo over every kind

struct UndoCase {
  const char *name;
  // Builds the step's action on the loaded figure.
  std::function<ActionItem *(PointActions *)> make;
};

// Combines the loaded figure with a table row, so each row starts from an untouched drawing and
// cannot be disturbed by the one before.
class PointExactUndo : public PointActions, public ::testing::WithParamInterface<UndoCase> {};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const UndoCase &c, std::ostream *os) {
  *os << c.name;
}

TEST_P(PointExactUndo, UndoGivesTheFileBackAndRedoTheFirstExecute) {
  // Saved before the action is built, so a constructor that already changed the drawing would be
  // caught too.
  const QByteArray before = saved("before.fig");
  ASSERT_FALSE(before.isEmpty());
  ActionItem *action = GetParam().make(this);
  ASSERT_TRUE(action->execute(&ctx));
  // The helper receives a step that has been executed once; the bytes in before are the state its
  // undo has to reach.
  figtest::expectExactUndo(&ctx, new QList<ActionItem *>{action}, before);
}

// The rows hold functions rather than actions because the table is set up before any figure is
// loaded. The objects can be looked up only while a test runs.
const UndoCase undoCases[] = {
    {"arc middle point",
     [](PointActions *t) {
       auto *a = static_cast<FigArc *>(t->byId(6));
       // Point 1 goes from (7000, 0) to (7037, -113); the last two arguments are offsets, not a
       // target position.
       return new MoveArcPointAction(a, t->top(), 1, 37, -113);
     }},
    {"ellipse end past the centre",
     [](PointActions *t) {
       auto *e = static_cast<FigEllipse *>(t->byId(4));
       return new MoveEllipsePointAction(e, t->top(), 1, -150, 33);
     }},
    {"polygon vertex with a linked line",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       return new MoveLinePointAction(l, t->top(), l->getPoint(1), 37, -211, false);
     }},
    {"polygon first point",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       // The first point is stored twice, so both ends of the chain have to move to (10, 0) and
       // back.
       return new MoveLinePointAction(l, t->top(), l->points, 10, 0, false);
     }},
    {"box corner across the opposite one",
     [](PointActions *t) {
       FigLine *l = t->line(3);
       return new MoveLinePointAction(l, t->top(), l->points, 1333, 777, false);
     }},
    {"linked end of a line pulled away",
     [](PointActions *t) {
       FigLine *l = t->line(2);
       // The end goes from (500, 0) to (500, -300), well off the polygon's side, with connecting
       // switched on.
       return new MoveLinePointAction(l, t->top(), l->getPoint(1), 0, -300, true);
     }},
    {"free end dropped on a box",
     [](PointActions *t) {
       FigLine *l = t->line(12);
       // This end is already linked to the ellipse, so the step replaces one link by another and
       // its undo must bring the first one back.
       return new MoveLinePointAction(l, t->top(), l->getPoint(1), 90, -1000, true);
     }},
    {"spline point",
     [](PointActions *t) {
       FigSpline *s = t->spline(7);
       return new MoveSplinePointAction(s, t->top(), s->getPoint(1), -77, 19, false);
     }},
    {"point at the head of a polygon",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       return new AddLinePointAction(l, t->top(), nullptr, new FigPoint(-200, 500));
     }},
    {"point on a linked side",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       return new AddLinePointAction(l, t->top(), l->points, new FigPoint(700, 0));
     }},
    {"first point of a polygon taken out",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       // A null predecessor marks the point as the head. The closing point has to follow the new
       // first corner.
       return new DeleteLinePointAction(l, t->top(), nullptr, l->points);
     }},
    {"end of a linked side taken out",
     [](PointActions *t) {
       FigLine *l = t->line(1);
       return new DeleteLinePointAction(l, t->top(), l->getPoint(0), l->getPoint(1));
     }},
    {"linked end of an open line taken out",
     [](PointActions *t) {
       FigLine *l = t->line(9);
       return new DeleteLinePointAction(l, t->top(), l->getPoint(0), l->getPoint(1));
     }},
    {"new last point of an open spline",
     [](PointActions *t) {
       FigSpline *s = t->spline(7);
       // Index 2 is the last point and the successor is null, so the point is appended and the old
       // end's factor changes too.
       return new AddSplinePointAction(s, t->top(), s->getPoint(2), new FigPoint(1500, 2500),
                                       nullptr);
     }},
    {"spline point with factor 0.5 taken out",
     [](PointActions *t) {
       FigSpline *s = t->spline(8);
       return new DeleteSplinePointAction(s, t->top(), s->getPoint(0), s->getPoint(1));
     }},
    {"last point of an open spline taken out",
     [](PointActions *t) {
       FigSpline *s = t->spline(7);
       // Point 1 becomes the end of the open spline: its -1.0 has to turn into 0.0, and back again
       // on undo.
       return new DeleteSplinePointAction(s, t->top(), s->getPoint(1), s->getPoint(2));
     }},
    {"shape factor",
     [](PointActions *t) {
       FigSpline *s = t->spline(8);
       // The action gets the address of the value inside the factor record, so that record must
       // stay the same one as long as the step can be undone. The factor goes from 1.0 to 0.25.
       return new ChangeShapeFactorAction(s, t->top(), &s->getShapeFactor(2)->value, 0.25, 1.0);
     }},
    {"polygon to spline",
     [](PointActions *t) { return new ConvertLineToSplineAction(t->line(1), t->top()); }},
    {"spline to polygon",
     [](PointActions *t) { return new ConvertSplineToLineAction(t->spline(8), t->top()); }},
    {"polygon inside a compound to spline",
     [](PointActions *t) {
       auto *c = static_cast<FigCompound *>(t->byId(10));
       // The list passed is the compound's own member list, because the converted object must take
       // the polygon's place there and not at top level.
       return new ConvertLineToSplineAction(static_cast<FigLine *>(c->members->first()),
                                            c->members);
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PointExactUndo, ::testing::ValuesIn(undoCases));

// ---- Faults of the plain inverse

TEST_F(PointActions, EllipseRadiusComesBackAfterAMovePastTheCentre) {
  auto *e = static_cast<FigEllipse *>(byId(4));
  ASSERT_EQ(e->radii.x, 100);
  // The end starts 100 right of the centre and lands 50 left of it. The radius is kept as 50
  // without the sign, so the opposite offset cannot lead back to 100.
  auto *a = new MoveEllipsePointAction(e, top(), 1, -150, 0);
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  EXPECT_EQ(e->radii.x, 50);
  ctx.undoQueue.undo();
  EXPECT_EQ(e->radii.x, 100) << "not 200, as a move back by +150 would give";
}

TEST_F(PointActions, RefusedArcMoveChangesNothing) {
  const QByteArray before = saved();
  auto *arc = static_cast<FigArc *>(byId(6));
  // The middle point onto the chord: no circle through the three points.
  MoveArcPointAction a(arc, top(), 1, 0, 500);
  EXPECT_FALSE(a.execute(&ctx));
  EXPECT_EQ(saved(), before);
  EXPECT_FALSE(a.undo(&ctx)) << "nothing to take back";
  EXPECT_EQ(saved(), before);
}

TEST_F(PointActions, DeletedSplinePointComesBackWithItsOwnFactor) {
  FigSpline *s = spline(8);
  // The address is kept, not just the value, so that the last check can tell the original record
  // from a new one that also holds 0.5.
  FigShapeFactor *half = s->getShapeFactor(1);
  ASSERT_EQ(half->value, 0.5);
  auto *a = new DeleteSplinePointAction(s, top(), s->getPoint(0), s->getPoint(1));
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  EXPECT_EQ(factorsOf(s), (QList<double>{1.0, 1.0, 1.0}));
  ctx.undoQueue.undo();
  EXPECT_EQ(factorsOf(s), (QList<double>{1.0, 0.5, 1.0, 1.0}));
  EXPECT_EQ(s->getShapeFactor(1), half) << "the very record, which other steps may refer to";
}

// A link seated on a side that used the removed point must not keep
// pointing at it: the point is freed with the step.
TEST_F(PointActions, LinksOnARemovedSplinePointLoseTheirSegment) {
  FigSpline *s = spline(8);
  FigPoint *src = line(14)->getPoint(1);
  ASSERT_TRUE(src->link);
  ASSERT_EQ(src->link->targetLeftPoint, s->getPoint(1));
  auto *a = new DeleteSplinePointAction(s, top(), s->getPoint(0), s->getPoint(1));
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  ctx.undoQueue.clearUndoList(); // the removed point is freed now
  ASSERT_TRUE(src->link);
  // The link still targets spline 8 as a whole. Only the segment is dropped: null pointer in
  // memory, -1 for the index there and in the file.
  EXPECT_EQ(src->link->targetObjId, 8);
  EXPECT_EQ(src->link->targetLeftPoint, nullptr);
  EXPECT_EQ(src->link->targetLeftPointIdx, -1);
  EXPECT_TRUE(saved().contains("<link srcPointIdx=1 targetObjId=8 targetLeftPointIdx=-1/>"));
}

TEST_F(PointActions, NewEndOfAnOpenInterpolatingSplineGetsZero) {
  FigSpline *s = spline(7);
  auto *a = new AddSplinePointAction(s, top(), s->getPoint(2), new FigPoint(1500, 2500), nullptr);
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  // The former last point had 0.0 and turns interior with -1.0, and the new end takes the 0.0.
  // This is the table's first case, run through the action.
  EXPECT_EQ(factorsOf(s), (QList<double>{0.0, -1.0, -1.0, 0.0}));
}

// Links on both sides of a removed polygon corner go to the side that
// replaces them; undo gives the points their very records back.
TEST_F(PointActions, RemovedCornerMergesTheSidesOfItsLinks) {
  auto *poly = makeLine(60, T_POLYGON, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
  auto *a = makeLine(61, T_POLYLINE, {{1500, 500}, {1000, 500}});
  auto *b = makeLine(62, T_POLYLINE, {{500, 1500}, {500, 1000}});
  // The two links sit on neighbouring sides that share corner 2: one from (1000, 0) to (1000,
  // 1000), the other from there to (0, 1000).
  FigLink *onRight = linkTo(a->getPoint(1), poly, poly, 1, 2);
  FigLink *onBottom = linkTo(b->getPoint(1), poly, poly, 2, 3);
  for (FigObject *o :
       {static_cast<FigObject *>(poly), static_cast<FigObject *>(a), static_cast<FigObject *>(b)})
    list_add(&ctx, top(), o);
  // Saved after the three objects are added, since the undo leads back to this state and not to
  // the loaded figure.
  const QByteArray before = saved("before.fig");

  FigPoint *corner = poly->getPoint(2);
  auto *del = new DeleteLinePointAction(poly, top(), poly->getPoint(1), corner);
  ASSERT_TRUE(del->execute(&ctx));
  ctx.undoQueue.addAction(del);
  for (FigLine *l : {a, b}) {
    // Read from the point again rather than through onRight or onBottom, because the step may
    // attach other records while it is in force.
    FigLink *link = l->getPoint(1)->link;
    ASSERT_TRUE(link);
    EXPECT_EQ(link->targetLeftPoint, poly->getPoint(1));
    // Index 2 is now the former point 3, (0, 1000), so both links share the side that runs there
    // from (1000, 0).
    EXPECT_EQ(link->targetRightPoint, poly->getPoint(2));
    EXPECT_EQ(link->targetLeftPointIdx, 1);
    EXPECT_EQ(link->targetRightPointIdx, 2);
  }

  ctx.undoQueue.undo();
  EXPECT_EQ(a->getPoint(1)->link, onRight);
  EXPECT_EQ(b->getPoint(1)->link, onBottom);
  // The removed corner is still alive in the action and goes back into the chain as the same
  // record, so the old links' pointers are valid again.
  EXPECT_EQ(onRight->targetRightPoint, corner);
  EXPECT_EQ(onBottom->targetLeftPoint, corner);
  EXPECT_EQ(saved("undone.fig"), before);
}

// ---- Ends dropped on objects

TEST_F(PointActions, DroppedEndLinksAndUndoPutsTheOldLinkBack) {
  FigLine *l = line(12);
  FigPoint *end = l->getPoint(1);
  FigLink *old = end->link;
  ASSERT_TRUE(old);
  ASSERT_EQ(old->targetObjId, 4);
  // 10 units left of the box's left side: within the two pixels of zoom 1.
  auto *a = new MoveLinePointAction(l, top(), end, 90, -1000, true);
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  ASSERT_TRUE(end->link);
  EXPECT_EQ(end->link->targetObjId, 3);
  // The offset alone gives (1990, 500). Attaching moves the end the remaining 10 units onto the
  // side at x = 2000.
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(2000, 500)) << "placed on the side";
  // The flag is cleared once a link has been made, so later runs of this step do not search for a
  // target again.
  EXPECT_FALSE(a->connectEndPoint);
  const QByteArray linked = saved("linked.fig");

  ctx.undoQueue.undo();
  EXPECT_EQ(end->link, old) << "the old record, not a copy";
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(1900, 1500));

  // Zoomed far in, a search would find nothing within two pixels now: redo
  // must re-attach what the first execute made.
  ctx.zoom = 100.0f;
  ctx.undoQueue.redo();
  ASSERT_TRUE(end->link);
  EXPECT_EQ(end->link->targetObjId, 3);
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(2000, 500));
  EXPECT_EQ(saved("relinked.fig"), linked);
}

TEST_F(PointActions, MiddlePointAttachesNothingAndKeepsTheFlag) {
  // The line is owned here, not by the drawing, so it has to leave the list before this pointer
  // frees it; see the last statement.
  std::unique_ptr<FigLine> l(makeLine(50, T_POLYLINE, {{1500, 500}, {1990, 500}, {1500, 900}}));
  list_add(&ctx, top(), l.get());
  // The point goes to (1995, 500), 5 units from the box and thus closer than the end that links in
  // the test above. Being a middle point is what keeps it free.
  MoveLinePointAction a(l.get(), top(), l->getPoint(1), 5, 0, true);
  ASSERT_TRUE(a.execute(&ctx));
  EXPECT_FALSE(l->getPoint(1)->link);
  EXPECT_TRUE(a.connectEndPoint);
  list_delete(&ctx, top(), l.get());
}

// ---- Conversions

TEST_F(PointActions, PolygonToSplineAndBackKeepsWhatIdentifiesIt) {
  const QByteArray before = saved("before.fig");
  FigLine *poly = line(1);
  // The place in the list has to be kept through both conversions, since the saved file depends on
  // the order of objects.
  const int place = int(top()->indexOf(poly));
  FigLink *incoming = line(2)->getPoint(1)->link;
  ASSERT_TRUE(incoming);

  auto *toSpline = new ConvertLineToSplineAction(poly, top());
  ASSERT_TRUE(toSpline->execute(&ctx));
  ctx.undoQueue.addAction(toSpline);
  // execute() replaces the action's object with the result, so the spline can be fetched from
  // there only after it has run.
  auto *s = static_cast<FigSpline *>(toSpline->object);
  ASSERT_EQ(s->objectType, O_SPLINE);
  EXPECT_EQ(s->subType, T_CLOSED_INTERP);
  EXPECT_EQ(top()->indexOf(s), place);
  EXPECT_EQ(byId(1), s);
  // The link aimed at the polygon sits on the spline, without a segment:
  // nothing refers to the polygon's chain any more.
  FigLink *onSpline = line(2)->getPoint(1)->link;
  ASSERT_TRUE(onSpline);
  EXPECT_EQ(onSpline->targetObjId, 1);
  EXPECT_EQ(onSpline->targetLeftPoint, nullptr);
  EXPECT_EQ(onSpline->targetLeftPointIdx, -1);
  EXPECT_EQ(onSpline->targetRightPointIdx, -1);

  auto *toLine = new ConvertSplineToLineAction(s, top());
  ASSERT_TRUE(toLine->execute(&ctx));
  ctx.undoQueue.addAction(toLine);
  auto *back = static_cast<FigLine *>(toLine->object);
  EXPECT_EQ(back->subType, T_POLYGON);
  EXPECT_EQ(back->id, 1);
  EXPECT_EQ(top()->indexOf(back), place);
  EXPECT_EQ(pointsOf(back), (QList<QPoint>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
  FigLink *onLine = line(2)->getPoint(1)->link;
  ASSERT_TRUE(onLine);
  // The link had lost its segment on the spline. Its end at (500, 0) lies between points 0 and 1
  // of the new polygon, and that side is taken up again.
  EXPECT_EQ(onLine->targetLeftPoint, back->getPoint(0));
  EXPECT_EQ(onLine->targetRightPoint, back->getPoint(1));
  const QByteArray converted = saved("converted.fig");
  EXPECT_TRUE(
      converted.contains("# METADATA <link srcPointIdx=1 targetObjId=1 targetLeftPointIdx=0/>"));

  // The second step was built on the spline the first one made, so they must be undone in reverse
  // order, which the queue does.
  ctx.undoQueue.undo();
  ctx.undoQueue.undo();
  EXPECT_EQ(line(2)->getPoint(1)->link, incoming) << "the very record comes back";
  // poly is out of the drawing after the first step but not freed, so the original link can point
  // into its chain again.
  EXPECT_EQ(incoming->targetLeftPoint, poly->getPoint(0));
  EXPECT_EQ(saved("undone.fig"), before);
}

TEST_F(PointActions, ClosedApproximatingSplineComesBackAsItsOwnKind) {
  FigSpline *s = spline(8);
  // The conversion functions return new objects that are not put into the drawing, so the test
  // owns them and spline 8 stays where it is.
  std::unique_ptr<FigLine> l(spline_line(&ctx, s));
  EXPECT_EQ(l->subType, T_POLYGON);
  EXPECT_EQ(l->radius, 7);
  // The line remembers the kind it came from. line_spline() uses it here, whereas polygon 1, which
  // was drawn as one, becomes an interpolating spline.
  EXPECT_EQ(l->convertedFromSubType, T_CLOSED_APPROX);
  // The spline stores its four points once; the polygon starts with the last of them, (2000,
  // 3000), and repeats it at the end. The way back has to drop that extra point to give the same
  // order.
  EXPECT_EQ(pointsOf(l.get()),
            (QList<QPoint>{{2000, 3000}, {2000, 2000}, {3000, 2000}, {3000, 3000}, {2000, 3000}}));
  std::unique_ptr<FigSpline> again(line_spline(&ctx, l.get()));
  EXPECT_EQ(again->subType, T_CLOSED_APPROX);
  EXPECT_EQ(pointsOf(again.get()), pointsOf(s));
}

TEST_F(PointActions, TwoPointsMakeNoSplineAndNoStep) {
  const QByteArray before = saved();
  // message_line is shared by all tests, so text left by an earlier one could otherwise satisfy
  // the check below.
  message_line.clear();
  ConvertLineToSplineAction a(line(2), top());
  EXPECT_FALSE(a.execute(&ctx));
  EXPECT_EQ(message_line, QStringLiteral("Not enough points for a spline!"));
  // A refused conversion must leave the action on the original line, and its undo must report that
  // there is nothing to take back.
  EXPECT_EQ(a.object, line(2));
  EXPECT_EQ(saved(), before);
  EXPECT_FALSE(a.undo(&ctx));
  EXPECT_EQ(saved(), before);
}

// The compound is opened for the conversion and closed before the undo: the
// step works on the list the polygon lives in, not on whatever is being
// edited, so the drawing never holds both objects.
TEST_F(PointActions, ConversionInsideACompoundUndoneAfterClosingIt) {
  const QByteArray before = saved("before.fig");
  auto *c = static_cast<FigCompound *>(byId(10));
  open_compound(&ctx, c);
  FigLine *poly = static_cast<FigLine *>(c->members->first());
  // While the compound is open the working root is its member list. The action has to remember
  // this list, because the working root changes on closing.
  auto *a = new ConvertLineToSplineAction(poly, ctx.getWorkingRoot());
  ASSERT_TRUE(a->execute(&ctx));
  ctx.undoQueue.addAction(a);
  close_compound(&ctx, false);
  // From here on a step that asked for the working root would act on the top-level list, where the
  // polygon is not.
  ASSERT_EQ(ctx.getWorkingRoot(), top());

  ctx.undoQueue.undo();
  EXPECT_EQ(c->members->size(), 1);
  EXPECT_EQ(c->members->first(), poly);
  // Were the polygon put back at top level with the spline still in the compound, this count would
  // no longer be 13.
  EXPECT_EQ(countObjects(top()), 13);
  EXPECT_EQ(saved("undone.fig"), before);
  // Redo also runs with the compound closed and must still put the spline into the compound's
  // list.
  ctx.undoQueue.redo();
  EXPECT_EQ(c->members->first()->objectType, O_SPLINE);
  EXPECT_EQ(countObjects(top()), 13);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
