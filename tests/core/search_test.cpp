// Picking with the mouse: the tolerance, the order in which kinds and objects
// win, the per-kind hit tests, the point and snap searches, the region test
// and tagging, at a normal view and at the largest zoom on a fine screen.
#include "Builders.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "modes/u_search.h"
#include "render/gfx_lowlevel.h"
#include "render/u_draw_spline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// A view and the tolerance expected in it. The tolerance is written out by hand rather than asked
// from searchTolerance, so the positions the tests derive from it do not depend on the function
// they check.
struct View {
  const char *name;
  float ppi;
  float zoom;
  int shiftX, shiftY;
  int tolerance; // two pixels in FIG units
};

// GoogleTest finds this overload through the namespace of View and prints the name in its
// messages; otherwise it would show the struct's raw bytes.
void PrintTo(const View &v, std::ostream *os) {
  *os << v.name;
}

// One pixel is 15 FIG units in the first view and an eighth of a unit in the
// second, where the tolerance would round to 0 without its floor.
const View views[] = {
    {"80 dpi, zoom 1", 80.0f, 1.0f, -20, -10, 30},
    {"96 dpi, zoom 99.99", 96.0f, 99.99f, 20000, 30000, 1},
};

// The shifts count pixels, not FIG units: a shift of 20000 in the second view, at an eighth of a
// unit per pixel, is a scroll of about 2500 units.
void applyView(CFigContext &ctx, const View &v) {
  ctx.pixPerInchX = ctx.pixPerInchY = v.ppi;
  ctx.zoom = v.zoom;
  ctx.shiftX = v.shiftX;
  ctx.shiftY = v.shiftY;
}

// What a handler was called with.
struct HandlerCall {
  int calls = 0;
  FigObject *obj = nullptr;
  int kind = -1, x = 0, y = 0, hitX = 0, hitY = 0;
  FigPoint *prev = nullptr, *point = nullptr;
  int index = -1;
  // Both recorders return this value, so a test sets it to false to act as a handler that refuses.
  // Assigning a new HandlerCall to seen puts it back to true.
  bool answer = true;
};
// The recorders are plain functions with no argument for a test's own data, so what they receive
// goes into this global. SetUp resets it; a test that counts calls after earlier searches must
// reset it again.
HandlerCall seen;

bool recordObject(CFigContext *, FigObject *obj, int kind, int x, int y, int hx, int hy) {
  seen.calls++;
  seen.obj = obj;
  seen.kind = kind;
  seen.x = x;
  seen.y = y;
  seen.hitX = hx;
  seen.hitY = hy;
  return seen.answer;
}

bool recordPoint(CFigContext *, FigObject *obj, int kind, int x, int y, int px, int py,
                 FigPoint *prev, FigPoint *point, int index) {
  seen.calls++;
  seen.obj = obj;
  seen.kind = kind;
  seen.x = x;
  seen.y = y;
  seen.hitX = px;
  seen.hitY = py;
  seen.prev = prev;
  seen.point = point;
  seen.index = index;
  return seen.answer;
}

// The screen points of a spline as painted.
std::vector<QPoint> curvePoints;
// This callback gets nothing but a point, so the points are gathered in a global as well.
bool collectCurvePoint(int x, int y) {
  curvePoints.emplace_back(x, y);
  return true;
}

// The list is cleared first, since points of an earlier spline would otherwise remain in it. The
// caller gets a copy that later calls leave alone.
std::vector<QPoint> paintedCurve(CFigContext &ctx, FigSpline *s) {
  curvePoints.clear();
  if (s->subType % 2)
    compute_closed_spline(&ctx, s, 0.5f, collectCurvePoint);
  else
    compute_open_spline(&ctx, s, 0.5f, collectCurvePoint);
  return curvePoints;
}

// The FIG position that the screen point of ctx's view shows.
QPoint figOf(const CFigContext &ctx, QPoint screen) {
  // Undoes the view: add the scroll, then divide by the scale. In the first view screen x 100
  // becomes (100 - 20) * 15 = 1200. The result is rounded to whole units, so at the largest zoom
  // several pixels share one position.
  return QPoint(round2((screen.x() + ctx.shiftX) / double(screenScaleX(&ctx))),
                round2((screen.y() + ctx.shiftY) / double(screenScaleY(&ctx))));
}

// Each TEST_P body runs once per view, with a fresh context. Both handler pointers are globals
// that outlive a test, so they are cleared before and after it.
class SearchTest : public ::testing::TestWithParam<View> {
protected:
  void SetUp() override {
    applyView(ctx, GetParam());
    seen = HandlerCall();
    manipulate_proc = nullptr;
    pointManipulate_proc = nullptr;
  }
  void TearDown() override {
    manipulate_proc = nullptr;
    pointManipulate_proc = nullptr;
  }
  // Appends at the end of the drawing, so the order of the add calls is the order of the list that
  // the searches walk. The object comes back with its own type, for a test to set further fields.
  template <class T> T *add(T *obj) {
    ctx.drawing.objects.append(obj);
    return obj;
  }
  // The search under the pointer with nothing excluded. The hit position is written on a miss too,
  // so it means something only when an object was returned.
  FigObject *hover(int x, int y, QPoint *hit = nullptr) {
    int hx = -1, hy = -1;
    FigObject *found = objectSearch(&ctx, x, y, &hx, &hy, nullptr);
    if (hit)
      *hit = QPoint(hx, hy);
    return found;
  }
  int tol() const { return GetParam().tolerance; }

  CFigContext ctx;
};

} // namespace

// The expected value is pixels * 1200 / (ppi * zoom), rounded and at least 1. Five pixels at 80
// dpi and zoom 2 are 37.5 units, so 38; two pixels at 96 dpi and zoom 60 are 0.42, which rounds to
// 0 and is raised to 1.
TEST(SearchTolerance, TwoPixelsInFigUnitsNeverZero) {
  struct Case {
    float ppi, zoom;
    int pixels, expected;
  } cases[] = {
      {80, 1, 2, 30},     {80, 1, 1, 15}, {96, 1, 2, 25},  {80, 0.5f, 2, 60},
      {80, 2, 5, 38},     {96, 50, 2, 1}, {96, 60, 2, 1},  {96, 99.99f, 2, 1},
      {96, 99.99f, 1, 1}, {192, 8, 2, 2}, {192, 20, 1, 1}, {80, 99.99f, 5, 1},
  };
  for (const Case &c : cases) {
    CFigContext ctx;
    ctx.pixPerInchX = c.ppi;
    // Doubled on purpose: a tolerance taken from the vertical resolution would come out as 15
    // instead of 30 in the first row.
    ctx.pixPerInchY = 2 * c.ppi; // the horizontal resolution serves both axes
    ctx.zoom = c.zoom;
    EXPECT_EQ(searchTolerance(&ctx, c.pixels), c.expected)
        << c.ppi << " dpi, zoom " << c.zoom << ", " << c.pixels << " pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Views, SearchTest, ::testing::ValuesIn(views),
                         [](const ::testing::TestParamInfo<View> &info) {
                           // The names depend on the position in views, because the names there
                           // hold spaces and commas, which GoogleTest does not accept. A third
                           // view needs its own branch, since two tests of the same name are
                           // refused.
                           return info.index == 0 ? std::string("Normal")
                                                  : std::string("LargestZoom");
                         });

// The kind decides before the place in the list does, so the line is expected whether it comes
// after the ellipse or before it.
TEST_P(SearchTest, PolylineWinsOverEllipseWhateverTheDrawingOrder) {
  // The polyline runs through the ellipse's rightmost point.
  FigEllipse *e = add(makeEllipse(1, 3000, 3000, 600, 400));
  FigLine *l = add(makeLine(2, T_POLYLINE, {{3600, 2000}, {3600, 4000}}));
  for (int round = 0; round < 2; ++round) {
    manipulate_proc = recordObject;
    seen = HandlerCall();
    EXPECT_EQ(do_object_search(&ctx, 3600, 3000, nullptr), l);
    EXPECT_EQ(seen.obj, l);
    EXPECT_EQ(seen.kind, O_POLYLINE);
    EXPECT_EQ(QPoint(seen.hitX, seen.hitY), QPoint(3600, 3000));
    // The ellipse alone is found there too.
    int hx, hy;
    EXPECT_EQ(ellipse_search(&ctx, &ctx.drawing.objects, 3600, 3000, tol(), &hx, &hy, nullptr), e);
    // With two objects, moving the first behind the second reverses the list for the next round.
    ctx.drawing.objects.move(0, 1);
  }
}

// Within one kind the list order decides: both lines pass through (2000, 2000), and the one that
// comes first wins, as the swap shows.
TEST_P(SearchTest, EarlierOfTwoCrossingPolylines) {
  FigLine *a = add(makeLine(1, T_POLYLINE, {{1000, 2000}, {3000, 2000}}));
  FigLine *b = add(makeLine(2, T_POLYLINE, {{2000, 1000}, {2000, 3000}}));
  EXPECT_EQ(hover(2000, 2000), a);
  ctx.drawing.objects.swapItemsAt(0, 1);
  EXPECT_EQ(hover(2000, 2000), b);
  // Inside a box, away from its outline, nothing is hit.
  add(makeBox(3, 5000, 5000, 6000, 6000));
  EXPECT_EQ(hover(5500, 5500), nullptr);
  // Half the tolerance is 15 units in the first view. In the second, integer division makes it 0
  // and the position lies on the edge itself.
  FigObject *edge = hover(5500, 5000 + tol() / 2);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->id, 3);
  // One unit past the tolerance, 31 or 2 units inside the edge, is already a miss.
  EXPECT_EQ(hover(5500, 5000 + tol() + 1), nullptr);
}

// The last argument names an object to pass over, but it counts for polylines alone. With the
// first line excluded the second one is found; the ellipse is returned although it is the excluded
// object.
TEST_P(SearchTest, ExcludedObjectIsSkippedAmongPolylinesOnly) {
  FigLine *a = add(makeLine(1, T_POLYLINE, {{1000, 2000}, {3000, 2000}}));
  FigLine *b = add(makeLine(2, T_POLYLINE, {{2000, 1000}, {2000, 3000}}));
  int hx, hy;
  EXPECT_EQ(objectSearch(&ctx, 2000, 2000, &hx, &hy, a), b);
  FigEllipse *e = add(makeEllipse(3, 6000, 6000, 500, 500));
  EXPECT_EQ(objectSearch(&ctx, 6500, 6000, &hx, &hy, e), e);
}

TEST_P(SearchTest, TextOnlyAtAnchorAndTopHandle) {
  FigText *t = add(makeText(1, QStringLiteral("a rather long line of text"), 6000, 6000));
  t->fontSize = 12;
  // With this length the text runs from 6000 to 9000, so x 7500 below is in its middle, where a
  // click must still miss.
  t->length = 3000;
  // Twelve points as pixels of the view, in FIG units.
  const int h = GetParam().ppi == 80.0f ? 180 : 150;
  // The height h is 12 times 1200 / ppi: 12 * 15 = 180 at 80 dpi and 12 * 12.5 = 150 at 96 dpi.
  // The zoom drops out of it.
  QPoint hit;
  EXPECT_EQ(hover(6000, 6000, &hit), t);
  EXPECT_EQ(hit, QPoint(6000, 6000));
  // Off by the full tolerance on both axes at once and still a hit: the area around a handle is a
  // square, not a circle.
  EXPECT_EQ(hover(6000 + tol(), 6000 - h - tol(), &hit), t);
  EXPECT_EQ(hit, QPoint(6000, 6000 - h));
  EXPECT_EQ(hover(7500, 6000 - h / 2), nullptr);
  EXPECT_EQ(hover(6000 + tol() + 1, 6000), nullptr);
  // Turned a quarter counter-clockwise, the top handle lies left of the anchor.
  t->angle = float(M_PI / 2);
  // FIG's y grows downwards, so the handle that was h above the anchor lies h to its left after a
  // quarter turn counter-clockwise.
  EXPECT_EQ(hover(6000 - h, 6000, &hit), t);
  EXPECT_EQ(hit, QPoint(6000 - h, 6000));
}

TEST_P(SearchTest, EllipseCentreIsAHitWithoutDirection) {
  FigEllipse *e = add(makeEllipse(1, 3000, 3000, 600, 400));
  e->start = FigPoint(2400, 2600); // away from the centre
  QPoint hit;
  EXPECT_EQ(hover(3000, 3000, &hit), e);
  EXPECT_EQ(hit, QPoint(3000, 3000));
  // smart_point1 and smart_point2 hold the direction of the outline at the hit. The centre has
  // none, which is told by two equal points while the valid flag is still set.
  ASSERT_TRUE(smart_points_valid);
  EXPECT_EQ(smart_point1.x, smart_point2.x);
  EXPECT_EQ(smart_point1.y, smart_point2.y);
  // Even with no tolerance at all, distance 0 is a hit at the centre.
  int hx = -1, hy = -1;
  EXPECT_TRUE(isPointOnEllipse(e, 3000, 3000, 0, &hx, &hy));
  EXPECT_EQ(QPoint(hx, hy), QPoint(3000, 3000));
  // On the outline the direction is the tangent: vertical at the rightmost point.
  EXPECT_EQ(hover(3600, 3000, &hit), e);
  EXPECT_EQ(hit, QPoint(3600, 3000));
  ASSERT_TRUE(smart_points_valid);
  EXPECT_EQ(smart_point1.x, smart_point2.x);
  // The two points have to differ in y, or they would again stand for no direction.
  EXPECT_GE(std::abs(smart_point1.y - smart_point2.y), 2);
}

TEST_P(SearchTest, TurnedEllipseIsHitOnItsOwnOutline) {
  // A quarter turn counter-clockwise puts the long axis upright.
  FigEllipse *e = add(makeEllipse(1, 3000, 3000, 1000, 200));
  // Moves the start and end points away from every position tried below, so that a hit can come
  // from the turned outline alone.
  e->start = e->end = FigPoint(0, 0);
  e->angle = float(M_PI / 2);
  QPoint hit;
  // Turned upright, the outline reaches from y 2000 to 4000 and from x 2800 to 3200. (4000, 3000)
  // would lie on it only without the turn, so it must miss.
  EXPECT_EQ(hover(3000, 2000, &hit), e);
  EXPECT_EQ(hit, QPoint(3000, 2000));
  EXPECT_EQ(hover(4000, 3000), nullptr);
  EXPECT_EQ(hover(2800, 3000, &hit), e);
}

TEST_P(SearchTest, ArcIsHitOnItsPaintedCurve) {
  // A half circle of radius 600 about (1500, 6000), running over the top from left to right.
  FigArc *a = add(makeArc(1));
  a->point[0] = FigPoint(900, 6000);
  a->point[1] = FigPoint(1500, 5400);
  a->point[2] = FigPoint(2100, 6000);
  a->centerX = 1500.0f;
  a->centerY = 6000.0f;
  a->direction = 0;
  QPoint hit;
  EXPECT_EQ(hover(1500, 5400, &hit), a);
  // The hit is a position on the curve as painted, which need not be the exact point of the
  // circle, so it is compared within the tolerance.
  EXPECT_LE(std::abs(hit.x() - 1500), tol());
  EXPECT_LE(std::abs(hit.y() - 5400), tol());
  // The direction is perpendicular to the radius: horizontal at the top.
  ASSERT_TRUE(smart_points_valid);
  EXPECT_LE(std::abs(smart_point1.y - smart_point2.y), tol());
  EXPECT_GE(std::abs(smart_point1.x - smart_point2.x), 500);
  // The lower half of the circle is not part of the arc.
  EXPECT_EQ(hover(1500, 6600), nullptr);
}

TEST_P(SearchTest, SplineIsHitOnItsPaintedCurve) {
  FigSpline *s = add(makeSpline(1, T_OPEN_APPROX, {{1000, 1000}, {2000, 3000}, {3000, 1000}}));
  // The position to try is taken from the painted curve itself, so no formula for the spline is
  // repeated here. The size is asserted first because the middle element is read next.
  const std::vector<QPoint> curve = paintedCurve(ctx, s);
  ASSERT_GT(curve.size(), 4u);
  const QPoint middle = figOf(ctx, curve[curve.size() / 2]);
  QPoint hit;
  EXPECT_EQ(hover(middle.x(), middle.y(), &hit), s);
  EXPECT_LE(std::abs(hit.x() - middle.x()), tol());
  EXPECT_LE(std::abs(hit.y() - middle.y()), tol());
  EXPECT_TRUE(smart_points_valid);
  // The middle control point lies off the approximating curve.
  EXPECT_EQ(hover(2000, 2900), nullptr);
}

// The curve leaves the box around its own points. A search that first rules out objects by that
// box would miss it there.
TEST_P(SearchTest, SplineSwingingFarOutsideItsPointsIsHitThere) {
  FigSpline *s = add(makeSwingingSpline(1));
  int xmin = INT_MAX, ymin = INT_MAX, xmax = INT_MIN, ymax = INT_MIN;
  for (FigPoint *p = s->points; p; p = p->next) {
    xmin = std::min(xmin, p->x);
    ymin = std::min(ymin, p->y);
    xmax = std::max(xmax, p->x);
    ymax = std::max(ymax, p->y);
  }
  // The curve point furthest outside the box of the spline's points.
  QPoint far;
  int outside = INT_MIN;
  for (const QPoint &c : paintedCurve(ctx, s)) {
    const QPoint f = figOf(ctx, c);
    // How far f lies outside the box: the largest of the four distances past a side. It is
    // negative inside the box, and with xmin 100 and f.x 60 it is at least 40.
    const int by = std::max({xmin - f.x(), f.x() - xmax, ymin - f.y(), f.y() - ymax});
    if (by > outside) {
      outside = by;
      far = f;
    }
  }
  // If the built spline did not swing well clear of its points, the hit below would say nothing
  // about the case meant here.
  ASSERT_GT(outside, 10 * tol());
  EXPECT_EQ(hover(far.x(), far.y()), s);
}

// activeLayers is indexed by depth, and switching an entry off hides the objects on it from
// picking. A compound is hidden only when all its members are.
TEST_P(SearchTest, HiddenDepthsAreNeverHit) {
  FigLine *l = add(makeLine(1, T_POLYLINE, {{1000, 1000}, {3000, 1000}}));
  l->depth = 50;
  FigLine *inner1 = makeLine(3, T_POLYLINE, {{0, 0}, {100, 100}});
  FigLine *inner2 = makeLine(4, T_POLYLINE, {{0, 0}, {100, 0}});
  inner1->depth = 50;
  inner2->depth = 60;
  FigCompound *c = add(makeCompound(2, {inner1, inner2}));
  // The corners are set far from the members, so a hit at (5000, 5500) is on the compound's left
  // edge and cannot come from a member line.
  c->upperLeft = FigPoint(5000, 5000);
  c->lowerRight = FigPoint(6000, 6000);
  ctx.activeLayers[50] = false;
  EXPECT_EQ(hover(2000, 1000), nullptr);
  // One member on a shown depth keeps the compound pickable.
  EXPECT_EQ(hover(5000, 5500), c);
  ctx.activeLayers[60] = false;
  EXPECT_EQ(hover(5000, 5500), nullptr);
  int px, py;
  FigPoint *prev, *point;
  // The point searches are called directly with both depths off, since they have to skip hidden
  // objects on their own.
  EXPECT_EQ(line_point_search(&ctx, nullptr, 1000, 1000, tol(), &px, &py, &prev, &point), nullptr);
  EXPECT_EQ(compound_point_search(&ctx, nullptr, 5000, 5000, tol(), &px, &py), nullptr);
  ctx.activeLayers[50] = true;
  EXPECT_EQ(hover(2000, 1000), l);
}

TEST_P(SearchTest, OpenCompoundLimitsTheSearch) {
  FigLine *outside = add(makeLine(1, T_POLYLINE, {{1000, 1000}, {3000, 1000}}));
  FigLine *member = makeLine(3, T_POLYLINE, {{1000, 2000}, {3000, 2000}});
  FigCompound *c = add(makeCompound(2, {member}));
  c->upperLeft = FigPoint(1000, 2000);
  c->lowerRight = FigPoint(3000, 2000);
  // Closed, the compound is found as a whole, never through its member.
  EXPECT_EQ(hover(2000, 2000), c);
  // Opening a compound means pointing the working root at its member list. Searches and tagging
  // then see that list only, and the rest of the drawing is out of reach.
  ctx.workingRoot = c->members;
  EXPECT_EQ(hover(2000, 2000), member);
  EXPECT_EQ(hover(2000, 1000), nullptr);
  tag_obj_in_region(&ctx, 0, 0, 10000, 10000);
  EXPECT_FALSE(outside->tagged);
  EXPECT_TRUE(member->tagged);
  // The root points into the compound, so it is cleared before the context and its objects go
  // away.
  ctx.workingRoot = nullptr;
}

// do_object_search needs a handler: with none set it returns nothing even right over a line. Set
// manipulate_proc before relying on its result.
TEST_P(SearchTest, ObjectSearchWithoutHandlerSearchesNothing) {
  add(makeLine(1, T_POLYLINE, {{1000, 1000}, {3000, 1000}}));
  manipulate_proc = nullptr;
  EXPECT_EQ(do_object_search(&ctx, 2000, 1000, nullptr), nullptr);
  // A miss calls the handler with no object and kind 2.
  manipulate_proc = recordObject;
  EXPECT_EQ(do_object_search(&ctx, 9000, 9000, nullptr), nullptr);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.obj, nullptr);
  EXPECT_EQ(seen.kind, O_POLYLINE);
  // The handler's answer does not change the result.
  seen.answer = false;
  EXPECT_NE(do_object_search(&ctx, 2000, 1000, nullptr), nullptr);
}

// Unlike do_object_search, the point search heeds its handler: an answer of false turns the hit
// into no object. It works without a handler too.
TEST_P(SearchTest, PointSearchOrderAndClosedPolygonStart) {
  FigLine *polygon =
      add(makeLine(1, T_POLYGON, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 1000}}));
  FigEllipse *e = add(makeEllipse(2, 5000, 5000, 300, 300));
  pointManipulate_proc = recordPoint;
  EXPECT_EQ(do_point_search(&ctx, 1000, 1000 + tol()), polygon);
  EXPECT_EQ(seen.kind, O_POLYLINE);
  // The polygon's first and last points share one position. The first in the chain is reported, so
  // there is no previous point.
  EXPECT_EQ(seen.point, polygon->points);
  EXPECT_EQ(seen.prev, nullptr);
  EXPECT_EQ(do_point_search(&ctx, 2000, 2000), polygon);
  EXPECT_EQ(seen.prev, polygon->points->next);
  // Ellipse end point: index 1.
  EXPECT_EQ(do_point_search(&ctx, 5300, 5300), e);
  EXPECT_EQ(seen.kind, O_ELLIPSE);
  // The end point lies at the centre plus the radii, (5300, 5300), and the handler gets the
  // address of the field inside the ellipse, so a change through it reaches the object.
  EXPECT_EQ(seen.point, &e->end);
  EXPECT_EQ(seen.index, 1);
  // A refusing handler: no object.
  seen.answer = false;
  EXPECT_EQ(do_point_search(&ctx, 2000, 2000), nullptr);
  // Without a handler the hit is still reported.
  pointManipulate_proc = nullptr;
  EXPECT_EQ(do_point_search(&ctx, 2000, 2000), polygon);
  pointManipulate_proc = recordPoint;
  // Starts the count again at 0 and lets the handler agree once more; a miss must then call it
  // exactly once.
  seen = HandlerCall();
  EXPECT_EQ(do_point_search(&ctx, 9000, 9000), nullptr);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.kind, O_POLYLINE);
}

TEST_P(SearchTest, CompoundCornersLeftBeforeRight) {
  FigCompound *c = add(makeCompound(1, {makeLine(2, T_POLYLINE, {{0, 0}, {10, 10}})}));
  c->upperLeft = FigPoint(1000, 1000);
  c->lowerRight = FigPoint(3000, 2000);
  pointManipulate_proc = recordPoint;
  // The lower left corner is not stored: it combines the x of upperLeft with the y of lowerRight.
  // That is why the handler gets a position but no FigPoint.
  EXPECT_EQ(do_point_search(&ctx, 1000, 2000), c);
  EXPECT_EQ(seen.kind, O_COMPOUND);
  EXPECT_EQ(QPoint(seen.hitX, seen.hitY), QPoint(1000, 2000));
  EXPECT_EQ(seen.point, nullptr);
  EXPECT_EQ(do_point_search(&ctx, 3000, 1000), c);
  EXPECT_EQ(QPoint(seen.hitX, seen.hitY), QPoint(3000, 1000));
  // Middle of the left edge: no corner.
  EXPECT_EQ(do_point_search(&ctx, 1000, 1500), nullptr);
}

// A point is a target for snapping only if the drawn line passes through it. Ellipse points,
// compound corners, texts and control points off the curve are left out, and so is the object
// being edited.
TEST_P(SearchTest, SnapOnlyToPointsOnDrawnLines) {
  FigLine *current = add(makeLine(1, T_POLYLINE, {{500, 500}, {800, 500}}));
  FigEllipse *e = add(makeEllipse(2, 3000, 3000, 300, 300));
  FigSpline *approx = add(makeSpline(3, T_OPEN_APPROX, {{4000, 1000}, {4500, 2000}, {5000, 1000}}));
  FigSpline *interp =
      add(makeSpline(4, T_OPEN_INTERP, {{6000, 1000}, {6500, 2000}, {7000, 1000}}, {0, -1, 0}));
  FigSpline *closed =
      add(makeSpline(5, T_CLOSED_APPROX, {{8000, 1000}, {8500, 2000}, {9000, 1000}}, {1, 1, 1}));
  FigArc *arc = add(makeArc(6));
  FigText *text = add(makeText(7, QStringLiteral("t"), 9500, 9500));
  FigCompound *c = add(makeCompound(8, {makeLine(9, T_POLYLINE, {{0, 0}, {10, 10}})}));
  c->upperLeft = FigPoint(11000, 11000);
  c->lowerRight = FigPoint(12000, 12000);
  (void)closed;
  (void)text;
  const int t = tol();
  // The pointer itself is compared, not its position, so the search must return the very point in
  // the object's chain or array.
  struct Case {
    int x, y;
    FigPoint *expected;
  } cases[] = {
      {500, 500, nullptr},               // the excluded object
      {3000, 3000, nullptr},             // ellipse start point
      {3300, 3300, nullptr},             // ellipse end point
      {4000, 1000, approx->points},      // end of an open approximating spline
      {4500, 2000, nullptr},             // its middle point is off the curve
      {5000, 1000, approx->getPoint(2)}, //
      {6500, 2000, interp->getPoint(1)}, // interpolating: every point
      {8500, 2000, nullptr},             // closed approximating: none
      {100, 0, &arc->point[1]},          // arc points
      {9500, 9500, nullptr},             // texts are no targets
      {11000, 11000, nullptr},           // nor compound corners
  };
  // Each position is moved by the full tolerance on both axes, so every hit in the table is at the
  // limit of what still counts.
  for (const Case &k : cases)
    EXPECT_EQ(doPointSearchForSnapping(&ctx, current, t, k.x + t, k.y - t), k.expected)
        << k.x << "," << k.y;
  // With nothing excluded, the first row's position does find a point, so it was the exclusion
  // that hid it.
  EXPECT_EQ(doPointSearchForSnapping(&ctx, nullptr, t, 500, 500), current->points);
  EXPECT_EQ(doPointSearchForSnapping(&ctx, current, t, 4000 + t + 1, 1000), nullptr);
  (void)e;
}

TEST_P(SearchTest, RegionFlipsTagsAndCountsArrowheadsAndWidth) {
  // A rectangle 0..10000; the lines run 30 units above its lower edge.
  FigLine *plain = add(makeLine(1, T_POLYLINE, {{1000, 9970}, {5000, 9970}}));
  plain->thickness = 1;
  FigLine *arrowed = add(makeLine(2, T_POLYLINE, {{6000, 9970}, {9000, 9970}}));
  arrowed->thickness = 1;
  // The shaft alone would fit, as the plain line shows; the arrowhead reaches past the edge 30
  // units below. The thick line further down fails in the same way through its width.
  arrowed->forwardArrow = makeArrow(1, 1, 1, 120, 240);
  FigLine *wide = add(makeLine(3, T_POLYLINE, {{1000, 9970}, {5000, 9970}}));
  wide->thickness = 8;
  FigLine *tagged = add(makeLine(4, T_POLYLINE, {{1000, 4000}, {2000, 4000}}));
  tagged->tagged = true;
  FigLine *outside = add(makeLine(5, T_POLYLINE, {{1000, 11000}, {2000, 11000}}));
  FigCompound *c = add(makeCompound(6, {makeLine(7, T_POLYLINE, {{0, 0}, {20000, 0}})}));
  c->upperLeft = FigPoint(0, 5000); // its stored corners decide, not its members
  c->lowerRight = FigPoint(10000, 6000);

  QList<FigObject *> inside;
  getObjectsInRegion(&ctx, &inside, 0, 0, 10000, 10000);
  // The lists are compared in order: objects come back as they stand in the drawing, and one
  // already tagged is included like the others.
  EXPECT_EQ(inside, (QList<FigObject *>{plain, tagged, c}));

  tag_obj_in_region(&ctx, 0, 0, 10000, 10000);
  EXPECT_TRUE(plain->tagged);
  EXPECT_FALSE(arrowed->tagged);
  EXPECT_FALSE(wide->tagged);
  EXPECT_FALSE(tagged->tagged); // was tagged: flipped off
  EXPECT_FALSE(outside->tagged);
  EXPECT_TRUE(c->tagged);
  // The edges themselves count as inside.
  tag_obj_in_region(&ctx, 1000, 4000, 2000, 4000);
  // Tagged by hand, flipped off by the first call and on again by this one, whose region is no
  // larger than the line's own two points.
  EXPECT_TRUE(tagged->tagged);
}

// tag_object sets the tag and makes the object current, and returns false for no object.
// tag_object_alter flips the tag on each call. The marked field has to follow the tag every time.
TEST(SearchTagging, TagAndAlterMakeTheObjectCurrent) {
  Canvas canvas;
  FigLine *l = makeLine(1, T_POLYLINE, {{100, 100}, {1000, 100}});
  canvas.ctx.drawing.objects.append(l);
  EXPECT_FALSE(tag_object(&canvas.ctx, nullptr));
  EXPECT_TRUE(tag_object(&canvas.ctx, l));
  EXPECT_TRUE(l->tagged);
  EXPECT_EQ(canvas.ctx.curObject, l);
  EXPECT_NE(l->marked, 0);
  EXPECT_TRUE(tag_object_alter(&canvas.ctx, l));
  EXPECT_FALSE(l->tagged);
  EXPECT_EQ(l->marked, 0);
  EXPECT_TRUE(tag_object_alter(&canvas.ctx, l));
  EXPECT_TRUE(l->tagged);
  EXPECT_NE(l->marked, 0);
}

namespace {

// The reference: each kind's search in turn over the working root.
FigObject *kindByKind(CFigContext *ctx, int x, int y, int tol, int *px, int *py) {
  // The first kind with a hit ends the search, even if an object of a later kind is nearer. Each
  // search may also set the smart points, so after the call they belong to the hit returned.
  QList<FigObject *> *root = ctx->getWorkingRoot();
  if (FigObject *o = line_search(ctx, root, x, y, tol, px, py, nullptr))
    return o;
  if (FigObject *o = ellipse_search(ctx, root, x, y, tol, px, py, nullptr))
    return o;
  if (FigObject *o = arc_search(ctx, x, y, tol, px, py, nullptr))
    return o;
  if (FigObject *o = spline_search(ctx, root, x, y, tol, px, py, nullptr))
    return o;
  if (FigObject *o = compound_search(ctx, x, y, tol, px, py, nullptr))
    return o;
  return text_search(ctx, x, y, tol, px, py, nullptr);
}

// A crowded figure of every kind, overlapping, in a deterministic mix.
void crowd(CFigContext &ctx) {
  // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same figure on
  // each run. One more or one fewer call of next changes everything drawn after it.
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after few steps, so they are shifted out before the
    // remainder is taken.
    return int((seed >> 8) % unsigned(n));
  };
  for (int i = 0; i < 120; ++i) {
    const int x = next(3000), y = next(3000), w = 100 + next(900), h = 100 + next(900);
    FigObject *o = nullptr;
    // Seven kinds in rotation give 17 or 18 objects of each among the 120.
    switch (i % 7) {
    case 0:
      o = makeLine(i + 1, T_POLYLINE, {{x, y}, {x + w, y + h}, {x + w, y}});
      break;
    case 1:
      o = makeBox(i + 1, x, y, x + w, y + h);
      break;
    case 2: {
      FigEllipse *e = makeEllipse(i + 1, x, y, w / 2, h / 2);
      // 0 to 6.27 radians in hundredths, almost a full turn.
      e->angle = float(next(628)) / 100.0f;
      o = e;
      break;
    }
    case 3: {
      FigArc *a = makeArc(i + 1);
      a->point[0] = FigPoint(x - w / 2, y);
      a->point[1] = FigPoint(x, y - w / 2);
      a->point[2] = FigPoint(x + w / 2, y);
      a->centerX = float(x);
      a->centerY = float(y);
      a->direction = 0;
      o = a;
      break;
    }
    case 4:
      // i rises by 7 between splines, so odd and even alternate and both subtypes occur. The
      // middle factors are -1 for the interpolating one and 1 for the approximating one, with 0 at
      // the ends.
      o = makeSpline(i + 1, i % 2 ? T_OPEN_INTERP : T_OPEN_APPROX,
                     {{x, y}, {x + w / 2, y + h}, {x + w, y}, {x + w, y + h}},
                     {0, i % 2 ? -1.0 : 1.0, i % 2 ? -1.0 : 1.0, 0});
      break;
    case 5: {
      // Member ids begin at 1000, clear of the ids 1 to 120 of the top-level objects.
      FigCompound *c = makeCompound(i + 1, {makeLine(1000 + i, T_POLYLINE, {{x, y}, {x + w, y}})});
      c->upperLeft = FigPoint(x, y);
      c->lowerRight = FigPoint(x + w, y + h);
      o = c;
      break;
    }
    default: {
      FigText *t = makeText(i + 1, QStringLiteral("text"), x, y);
      t->fontSize = 10 + next(20);
      o = t;
      break;
    }
    }
    // Depths run from 0 to 2 and layer 2 is switched off below, so hidden objects lie among the
    // shown ones and both ways of searching have to skip them.
    o->depth = next(3);
    ctx.drawing.objects.append(o);
  }
  ctx.activeLayers[2] = false;
}

} // namespace

TEST_P(SearchTest, OneWalkFindsWhatTheKindsInTurnFind) {
  crowd(ctx);
  // Positions on a grid and on every object point, so that most kinds hit
  // somewhere and many positions hit several objects.
  QList<QPoint> positions;
  // Objects start between 0 and 2999 and are at most 999 wide or high, so the grid reaches past
  // the figure on all sides and includes misses.
  for (int x = -200; x < 4200; x += 37)
    for (int y = -200; y < 4200; y += 41)
      positions << QPoint(x, y);
  for (FigObject *o : ctx.drawing.objects)
    if (auto *path = dynamic_cast<FigPath *>(o))
      for (FigPoint *p = path->points; p; p = p->next)
        positions << QPoint(p->x, p->y);
  int hits = 0;
  for (const QPoint &p : positions) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    FigObject *expected = kindByKind(&ctx, p.x(), p.y(), tol(), &ax, &ay);
    // The smart points are globals that the next search overwrites, so the reference's values are
    // copied before search_all_kinds runs.
    const bool expectedValid = smart_points_valid;
    const QPoint e1(smart_point1.x, smart_point1.y), e2(smart_point2.x, smart_point2.y);
    FigObject *found = search_all_kinds(&ctx, p.x(), p.y(), tol(), &bx, &by, nullptr);
    // An assertion rather than an expectation, so the first difference ends the test instead of
    // thousands of positions reporting it.
    ASSERT_EQ(found, expected) << p.x() << "," << p.y();
    ASSERT_EQ(smart_points_valid, expectedValid) << p.x() << "," << p.y();
    if (!found)
      continue;
    ++hits;
    ASSERT_EQ(QPoint(bx, by), QPoint(ax, ay)) << p.x() << "," << p.y();
    if (expectedValid) {
      ASSERT_EQ(QPoint(smart_point1.x, smart_point1.y), e1);
      ASSERT_EQ(QPoint(smart_point2.x, smart_point2.y), e2);
    }
  }
  // Two searches that both found nothing would agree everywhere; this makes sure that real hits
  // were compared.
  EXPECT_GT(hits, 100);
}

TEST_P(SearchTest, OnePointWalkFindsWhatTheKindsInTurnFind) {
  crowd(ctx);
  // Index 4 is a spline by the rotation in crowd. Both searches have to pass over it.
  FigObject *skip = ctx.drawing.objects[4];
  // The order has to match the chain of searches below. Texts are missing because that chain has
  // no point search for them. The 5 passed further down is the length of this array.
  static const int order[] = {O_POLYLINE, O_ELLIPSE, O_ARC, O_SPLINE, O_COMPOUND};
  int hits = 0;
  for (int x = -200; x < 4200; x += 13) {
    for (int y = -200; y < 4200; y += 17) {
      // A tolerance of 1 at the largest zoom would seldom hit on a grid of 13 by 17 units, so at
      // least 30 is used in both views.
      const int t = std::max(tol(), 30);
      int px, py, index = 0;
      FigPoint *prev = nullptr, *point = nullptr;
      FigObject *expected = line_point_search(&ctx, skip, x, y, t, &px, &py, &prev, &point);
      if (!expected)
        expected = ellipse_point_search(&ctx, skip, x, y, t, &px, &py, &point, &index);
      if (!expected)
        expected = arc_point_search(&ctx, skip, x, y, t, &px, &py, &point, &index);
      if (!expected)
        expected = spline_point_search(&ctx, skip, x, y, t, &px, &py, &prev, &point);
      if (!expected)
        expected = compound_point_search(&ctx, skip, x, y, t, &px, &py);
      PointHit hit;
      const bool found = point_search_in_order(&ctx, order, 5, skip, x, y, t, nullptr, &hit);
      ASSERT_EQ(found ? hit.object : nullptr, expected) << x << "," << y;
      if (!found)
        continue;
      ++hits;
      ASSERT_EQ(QPoint(hit.x, hit.y), QPoint(px, py));
      // compound_point_search hands back no point, so for compounds there is nothing to compare
      // beyond the object and the position.
      if (expected->objectType != O_COMPOUND) {
        ASSERT_EQ(hit.point, point);
      }
    }
  }
  EXPECT_GT(hits, 20);
}

} // namespace TRAZEL_UNITY_ID
