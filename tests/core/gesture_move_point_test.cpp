// Moving one point by dragging it, driven without a window: the point
// handler of the press grabs the point, each move paints a live frame while
// the drawing keeps the real object, the release records one step (undo and
// redo exact), and a right press or a tool change leaves no trace.
#include "GestureDriver.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_compound.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/e_movept.h"
#include "modes/e_select.h"
#include "modes/mode.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using testsupport::makeBox;
using testsupport::makeLine;
using testsupport::makeSpline;
using testsupport::pointsOf;
using Kind = GestureDriver::Kind;

// Drags single points with fed pointer events and compares three views of the drawing: the real
// objects, the text written from them and the painted image. A test adds objects through the
// fixture, presses on a point with grabAndMove, which leaves the gesture open, and ends it with a
// release, a right press or a tool change. While the gesture is open the text must stay as it was
// and only the image may change. The image is a live buffer that a redraw paints over, so it is
// copied before each comparison. Constraint flags and the message line are globals and have to be
// reset between cases.
FigArc *makeArcThrough(long id, QPoint a, QPoint b, QPoint c, float cx, float cy) {
  auto *arc = new FigArc;
  arc->id = id;
  arc->point[0] = FigPoint(a.x(), a.y());
  arc->point[1] = FigPoint(b.x(), b.y());
  arc->point[2] = FigPoint(c.x(), c.y());
  arc->centerX = cx;
  arc->centerY = cy;
  arc->direction = 1;
  return arc;
}

// The centre is the midpoint of the two given points and the radii are half the spans, made
// positive so that the points may come in either order. From (1500, 1500) to (2100, 2100) gives
// centre 1800 and radius 300 on both axes.
FigEllipse *makeEllipseByDiameter(long id, int sx, int sy, int ex, int ey) {
  auto *e = new FigEllipse;
  e->id = id;
  e->subType = T_ELLIPSE_BY_DIA;
  e->start = FigPoint(sx, sy);
  e->end = FigPoint(ex, ey);
  e->center = FigPoint((sx + ex) / 2, (sy + ey) / 2);
  e->radii = FigPoint(std::abs(ex - sx) / 2, std::abs(ey - sy) / 2);
  return e;
}

class GestureMovePointTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The select mode grabs points with its press; gestures return to it.
    driver.selectCommand(cmd::SelectObjects);
  }
  // The constraint flags are globals, so one left set would bend the drags of later tests.
  void TearDown() override { resetConstraints(); }

public:
  // Public, as is nextId, because the table's build functions reach the fixture through a
  // reference to this base class; a test's derived class can't use protected members that way.
  template <class T> T *add(T *obj) {
    // Gives each object added here the same line width, whatever its maker left, before it enters
    // the list.
    obj->thickness = 1;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), obj);
    return obj;
  }
  long nextId() { return driver.ctx().getNextId(); }

protected:
  qsizetype steps() { return driver.ctx().undoQueue.undoList.size(); }
  // Press on the point, then the moves (no release).
  void grabAndMove(QPoint grab, const std::vector<QPoint> &moves) {
    // The press falls exactly on the point so that the search finds it. The gesture is still
    // running on return, and the caller must end it.
    driver.feed({{Kind::Move, grab.x(), grab.y()}, {Kind::Press, grab.x(), grab.y()}});
    for (const QPoint &p : moves)
      driver.feed({{Kind::Move, p.x(), p.y()}});
  }
  void release(QPoint p) { driver.feed({{Kind::Release, p.x(), p.y()}}); }
  // Repaints everything and returns a copy. It overwrites the driver's image, so a frame that is
  // to be compared must be copied before this is called.
  QImage fullRedraw() {
    driver.redraw();
    return driver.image().copy();
  }

  GestureDriver driver;
};

// ---- Frames and the step of each kind -----------------------------------------

struct KindCase {
  // One kind of object with the point to drag. The grab position must equal a stored point of the
  // object that build returns.
  const char *what;
  // Adds the objects; returns the object whose point is dragged.
  std::function<FigObject *(GestureMovePointTest &)> build;
  QPoint grab;
  std::vector<QPoint> moves; // the last one is where the release happens
  // Checks the real objects after the release.
  std::function<void(FigObject *)> check;
};

// The last frame and the screen after the release are both compared with a full repaint of the
// final drawing. If they match, the frames predicted the result and the release left no stale
// pixels.
TEST_F(GestureMovePointTest, FramesShowTheResultAndTheReleaseIsOneExactStep) {
  // Declared outside the table because one function of the box row fills it and another reads it,
  // both by reference. It is set only while that row runs.
  FigLine *box = nullptr; // the target of a linked line, for the box case
  const std::vector<KindCase> cases{
      {"polyline inner point",
       [](GestureMovePointTest &t) -> FigObject * {
         return t.add(makeLine(t.nextId(), T_POLYLINE, {{300, 300}, {900, 900}, {300, 1500}}));
       },
       {900, 900},
       {{1200, 1050}, {1800, 1200}},
       [](FigObject *o) {
         EXPECT_EQ(pointsOf(static_cast<FigLine *>(o)),
                   (QList<QPoint>{{300, 300}, {1800, 1200}, {300, 1500}}));
       }},
      {"box corner with a line linked to its right side",
       [&box](GestureMovePointTest &t) -> FigObject * {
         box = t.add(makeBox(t.nextId(), 1500, 1500, 3000, 2400));
         FigLine *line = t.add(makeLine(t.nextId(), T_POLYLINE, {{4500, 1950}, {3000, 1950}}));
         // Puts the line's end on the side between corners 1 and 2, x = 3000, whose lower corner
         // is the one dragged. The line must follow the side, which the image and text comparisons
         // cover.
         testsupport::linkTo(line->points->next, box, box, 1, 2);
         return box;
       },
       {3000, 2400},
       {{3300, 2700}, {3600, 3000}},
       [&box](FigObject *) {
         // Moving corner 2 to (3600, 3000) gives corner 1 its x and corner 3 its y, while the
         // opposite corner stays. That keeps the sides horizontal and vertical.
         EXPECT_EQ(
             pointsOf(box),
             (QList<QPoint>{{1500, 1500}, {3600, 1500}, {3600, 3000}, {1500, 3000}, {1500, 1500}}));
       }},
      {"polygon first point moves its closing repeat",
       [](GestureMovePointTest &t) -> FigObject * {
         // The first and last stored points share one place and must move together, or the polygon
         // would open.
         return t.add(makeLine(t.nextId(), T_POLYGON,
                               {{1500, 1500}, {3000, 1500}, {2250, 3000}, {1500, 1500}}));
       },
       {1500, 1500},
       {{1200, 1200}, {900, 900}},
       [](FigObject *o) {
         EXPECT_EQ(pointsOf(static_cast<FigLine *>(o)),
                   (QList<QPoint>{{900, 900}, {3000, 1500}, {2250, 3000}, {900, 900}}));
       }},
      {"spline point",
       [](GestureMovePointTest &t) -> FigObject * {
         return t.add(
             makeSpline(t.nextId(), T_OPEN_APPROX, {{300, 3000}, {1500, 1500}, {3000, 3000}}));
       },
       {1500, 1500},
       {{1650, 1200}, {1800, 900}},
       [](FigObject *o) {
         EXPECT_EQ(pointsOf(static_cast<FigSpline *>(o)),
                   (QList<QPoint>{{300, 3000}, {1800, 900}, {3000, 3000}}));
       }},
      {"arc middle point",
       [](GestureMovePointTest &t) -> FigObject * {
         return t.add(
             makeArcThrough(t.nextId(), {1500, 3000}, {3000, 1500}, {4500, 3000}, 3000, 3000));
       },
       {3000, 1500},
       {{3000, 1800}, {3000, 2100}},
       [](FigObject *o) {
         // The ends must stay where they were: only the dragged middle point may differ.
         auto *arc = static_cast<FigArc *>(o);
         EXPECT_EQ(QPoint(arc->point[1].x, arc->point[1].y), QPoint(3000, 2100));
         EXPECT_EQ(QPoint(arc->point[0].x, arc->point[0].y), QPoint(1500, 3000));
       }},
      {"ellipse by diameter: the centre follows by half",
       [](GestureMovePointTest &t) -> FigObject * {
         return t.add(makeEllipseByDiameter(t.nextId(), 1500, 1500, 2100, 2100));
       },
       {2100, 2100},
       {{2250, 2250}, {2400, 2400}},
       [](FigObject *o) {
         // The end moves by 300, from 2100 to 2400, so the centre moves by 150 to 1950 and the
         // radii grow from 300 to (2400 - 1500) / 2 = 450.
         auto *e = static_cast<FigEllipse *>(o);
         EXPECT_EQ(QPoint(e->center.x, e->center.y), QPoint(1950, 1950));
         EXPECT_EQ(QPoint(e->radii.x, e->radii.y), QPoint(450, 450));
       }},
  };
  for (const KindCase &c : cases) {
    SCOPED_TRACE(c.what);
    GestureDriver &d = driver;
    // The rows share one driver, so objects, undo list and modified flag are all reset here; the
    // checks for 0 steps before and 1 step after the release count from this point. Object
    // pointers of earlier rows are invalid from here on.
    deleteObjectList(d.ctx().getWorkingRoot());
    d.ctx().undoQueue.clearUndoList();
    d.ctx().resetModifiedflag();
    FigObject *obj = c.build(*this);
    fullRedraw();
    const QString before = d.figText();

    grabAndMove(c.grab, c.moves);
    // The press on a point switches from the select command to the move point command by itself;
    // the release switches back.
    EXPECT_EQ(cur_command, cmd::MovePoint);
    EXPECT_TRUE(gestureInProgress());
    EXPECT_EQ(d.figText(), before) << "frames leave the real objects alone";
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(d.ctx().modified);
    // Copied before the release, which paints into the same buffer.
    const QImage lastFrame = d.image().copy();

    release(c.moves.back());
    EXPECT_FALSE(gestureInProgress());
    EXPECT_EQ(cur_command, cmd::SelectObjects);
    ASSERT_EQ(steps(), 1);
    EXPECT_TRUE(d.ctx().modified);
    c.check(obj);
    // The frames are drawn from temporary objects, and none may remain listed once the real object
    // has changed.
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
    EXPECT_EQ(d.ctx().previewObject, nullptr);
    const QImage released = d.image().copy();
    const QImage full = fullRedraw();
    EXPECT_TRUE(lastFrame == full) << "the last frame showed what the release made";
    EXPECT_TRUE(released == full) << "the release left the screen as a redraw paints it";

    const QString after = d.figText();
    EXPECT_NE(after, before);
    d.redraw(); // undo and redo repaint through the painter
    d.ctx().undoQueue.undo();
    EXPECT_EQ(d.figText(), before);
    d.ctx().undoQueue.redo();
    EXPECT_EQ(d.figText(), after);
  }
}

// ---- What the release lands on -------------------------------------------------

TEST_F(GestureMovePointTest, AnEndPointDroppedNearABoxIsLinkedOnItsOutline) {
  // The box must be in the drawing before the drop, as it is the target that the released end
  // looks for.
  FigLine *box = add(makeBox(nextId(), 1500, 1500, 3000, 2400));
  FigLine *line = add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}}));
  const QString before = driver.figText();
  // 15 units (one pixel) right of the box's left side: within two pixels.
  grabAndMove({900, 900}, {{1200, 1500}, {1515, 2010}});
  release({1515, 2010});
  ASSERT_EQ(steps(), 1);
  // The release was 15 units to the right of the side at x = 1500. The end lands on the side
  // itself, so x becomes 1500 and y stays 2010.
  FigPoint *end = line->points->next;
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(1500, 2010));
  ASSERT_NE(end->link, nullptr);
  EXPECT_EQ(end->link->targetObjId, box->id);
  const QString linked = driver.figText();

  driver.redraw(); // undo and redo repaint through the painter
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(QPoint(line->points->next->x, line->points->next->y), QPoint(900, 900));
  // Undo must take back the link along with the position; a link left behind would still tie the
  // line to the box.
  EXPECT_EQ(line->points->next->link, nullptr);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), linked);
  ASSERT_NE(line->points->next->link, nullptr);
  EXPECT_EQ(line->points->next->link->targetObjId, box->id);
  EXPECT_TRUE(driver.image() == fullRedraw());
}

TEST_F(GestureMovePointTest, AnInnerPointDroppedOnABoxLandsOnItsOutlineUnlinked) {
  add(makeBox(nextId(), 1500, 1500, 3000, 2400));
  // Same drop as in the test above, but with a middle point: it is pulled to the outline in the
  // same way, yet only an end of the polyline gets a link.
  FigLine *line = add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}, {300, 1500}}));
  grabAndMove({900, 900}, {{1200, 1500}, {1515, 2010}});
  release({1515, 2010});
  ASSERT_EQ(steps(), 1);
  FigPoint *inner = line->points->next;
  EXPECT_EQ(QPoint(inner->x, inner->y), QPoint(1500, 2010));
  EXPECT_EQ(inner->link, nullptr);
}

TEST_F(GestureMovePointTest, ABoxCornerDraggedAcrossTheOppositeOneLeavesAnAxisAlignedBox) {
  // The dragged corner starts at (1500, 1500) and passes the fixed opposite corner (3000, 2400),
  // so the box turns over. The result spans x from 3000 to 3600 and y from 2400 to 3000.
  FigLine *box = add(makeBox(nextId(), 1500, 1500, 3000, 2400));
  grabAndMove({1500, 1500}, {{2400, 2100}, {3600, 3000}});
  release({3600, 3000});
  ASSERT_EQ(steps(), 1);
  const QList<QPoint> pts = pointsOf(box);
  ASSERT_EQ(pts.size(), 5);
  EXPECT_EQ(pts.first(), pts.last());
  // Each pair of neighbours must share an x or a y. The sorted comparison below can't see a wrong
  // order of the corners, so the sides are checked here.
  for (int i = 0; i + 1 < pts.size(); ++i)
    EXPECT_TRUE(pts[i].x() == pts[i + 1].x() || pts[i].y() == pts[i + 1].y())
        << "side " << i << " is neither horizontal nor vertical";
  // Leaves out the closing repeat and sorts the four corners by x and then y, so the check doesn't
  // depend on which corner is stored first.
  QList<QPoint> corners = pts.mid(0, 4);
  std::sort(corners.begin(), corners.end(),
            [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
  EXPECT_EQ(corners, (QList<QPoint>{{3000, 2400}, {3000, 3000}, {3600, 2400}, {3600, 3000}}));
}

TEST_F(GestureMovePointTest,
       AnArcPointOnTheLineThroughTheOthersKeepsTheLastFrameAndRecordsNothing) {
  add(makeArcThrough(nextId(), {1500, 3000}, {3000, 1500}, {4500, 3000}, 3000, 3000));
  const QString before = driver.figText();
  fullRedraw();
  // Both moves keep the middle point off the line y = 3000, so they paint real frames to compare
  // with. No circle passes through three points on one line, so the move that follows has no arc
  // to show.
  grabAndMove({3000, 1500}, {{3000, 1650}, {3000, 1800}});
  const QImage valid = driver.image().copy();
  // (3000, 3000) lies on the line through the two other points.
  driver.feed({{Kind::Move, 3000, 3000}});
  EXPECT_TRUE(driver.image() == valid) << "the screen keeps the last valid frame";
  release({3000, 3000});
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified) << "a refused move leaves no modified mark";
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(driver.ctx().previewObject, nullptr);
  // The last frame showed a bent arc that was never recorded, so the release has to paint the
  // original again.
  EXPECT_TRUE(driver.image() == fullRedraw()) << "the screen shows the arc as it is";
}

TEST_F(GestureMovePointTest, AConstrainedEndPointLandsWhereTheRubberLineShowedItAndLeavesNoBand) {
  struct Constraint {
    const char *what;
    // Points at the global mode flag that the row switches on, so one loop body serves both
    // constraints.
    int *flag;
    QPoint release;
    QPoint landed;
  };
  // Both results are measured from the grabbed place (900, 900). Manhattan: (1500, 990) is 600
  // across and 90 down, so the smaller part is dropped and y stays 900. Mountain: (1500, 1560) is
  // 600 across and 660 down, so both take the larger, 660, which gives (1560, 1560).
  const std::vector<Constraint> cases{
      {"manhattan", &manhattan_mode, {1500, 990}, {1500, 900}},
      {"mountain", &mountain_mode, {1500, 1560}, {1560, 1560}},
  };
  for (const Constraint &c : cases) {
    SCOPED_TRACE(c.what);
    deleteObjectList(driver.ctx().getWorkingRoot());
    // Clears the flag of the row before, so that exactly one constraint is active.
    resetConstraints();
    *c.flag = 1;
    FigLine *line = add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}}));
    fullRedraw();
    grabAndMove({900, 900}, {{1200, 960}, c.release});
    // cur_x and cur_y hold the constrained position, not the raw pointer. The released point must
    // land on the same place.
    EXPECT_EQ(QPoint(cur_x, cur_y), c.landed) << "the rubber line's end";
    release(c.release);
    FigPoint *end = line->points->next;
    EXPECT_EQ(QPoint(end->x, end->y), c.landed);
    EXPECT_EQ(elastic_proc, nullptr);
    EXPECT_TRUE(driver.image() == fullRedraw()) << "no rubber line left, the line redrawn";
  }
}

TEST_F(GestureMovePointTest, APolygonGrabbedAtItsClosingRepeatStaysClosed) {
  FigLine *polygon =
      add(makeLine(nextId(), T_POLYGON, {{1500, 1500}, {3000, 1500}, {2250, 3000}, {1500, 1500}}));
  // Index 3 is the repeat of point 0. Its handler is called directly, so the test decides which of
  // the two coinciding points is grabbed; a press at (1500, 1500) would leave that to the search.
  FigPoint *closing = polygon->getPoint(3);
  // A search may hand over the repeat, which lies on the first point.
  ASSERT_TRUE(tagPointMovept_action(&driver.ctx(), polygon, O_POLYLINE, 1500, 1500, 1500, 1500,
                                    polygon->getPoint(2), closing, 3));
  // The handler has already started the gesture, so no press is fed.
  driver.feed({{Kind::Move, 1200, 1200}, {Kind::Move, 900, 900}, {Kind::Release, 900, 900}});
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(pointsOf(polygon), (QList<QPoint>{{900, 900}, {3000, 1500}, {2250, 3000}, {900, 900}}));
}

TEST_F(GestureMovePointTest, AReleaseWhereThePointStartedRecordsNothing) {
  add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}, {300, 1500}}));
  const QString before = driver.figText();
  // The point really leaves its place and comes back, so what counts is the final position and not
  // whether the pointer moved.
  grabAndMove({900, 900}, {{1200, 1200}, {900, 900}});
  release({900, 900});
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(GestureMovePointTest, WithAnotherObjectTaggedAPressOnAPointDragsTheObjectInstead) {
  FigLine *tagged = add(makeBox(nextId(), 3000, 3000, 4500, 4500));
  tagged->tagged = true;
  FigLine *line = add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}}));
  // The drag goes from (900, 900) to (1500, 1500), and both of the line's points shift by that
  // (600, 600): (300, 300) becomes (900, 900).
  grabAndMove({900, 900}, {{1200, 1200}, {1500, 1500}});
  // Checked before the release, since a finished gesture returns to the select command and would
  // hide a wrong mode.
  EXPECT_NE(cur_command, cmd::MovePoint);
  release({1500, 1500});
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{900, 900}, {1500, 1500}})) << "the whole line moved";
  EXPECT_FALSE(tagged->tagged);
}

TEST_F(GestureMovePointTest, ARadiusEllipsesStartAwayFromItsCentreDoesNotMove) {
  // A file may put a radius-defined ellipse's start elsewhere than at its
  // centre; the start still is the centre the radii are measured from.
  auto *e = add(testsupport::makeEllipse(nextId(), 1800, 1800, 600, 300));
  // Moves the start 300 units away from the centre (1800, 1800), so the press hits the start and
  // nothing else of the ellipse.
  e->start = FigPoint(1500, 1500);
  const QString before = driver.figText();
  // Cleared first so that the text checked below can only come from this press.
  message_line.clear();
  grabAndMove({1500, 1500}, {{1650, 1650}, {2100, 2100}});
  EXPECT_EQ(message_line, QStringLiteral("Cannot move CENTER point"));
  EXPECT_FALSE(gestureInProgress());
  release({2100, 2100});
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(cur_command, cmd::SelectObjects);
}

TEST_F(GestureMovePointTest, AnXSplineEndDroppedOnABoxLandsOnItsOutlineUnlinked) {
  add(makeBox(nextId(), 1500, 1500, 3000, 2400));
  // The point dragged is an end, which on a polyline would be linked by the same drop. On this
  // spline it is only pulled to the outline.
  FigSpline *s = add(makeSpline(nextId(), T_OPEN_XSPLINE, {{300, 300}, {600, 1200}, {900, 900}}));
  grabAndMove({900, 900}, {{1200, 1500}, {1515, 2010}});
  release({1515, 2010});
  ASSERT_EQ(steps(), 1);
  FigPoint *end = s->points->next->next;
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(1500, 2010));
  EXPECT_EQ(end->link, nullptr);
}

TEST_F(GestureMovePointTest, InAnOpenedCompoundFramesLeaveTheHolderAloneAndTheReleaseMeasuresIt) {
  FigLine *member = makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}, {300, 1500}});
  // The member reaches the drawing inside the compound and not through add, so its line width is
  // set here.
  member->thickness = 1;
  FigCompound *holder = testsupport::makeCompound(nextId(), {member});
  // The bounds are set by hand to the extent of the member's points, x 300 to 900 and y 300 to
  // 1500, to give the checks below a known start.
  holder->upperLeft = FigPoint(300, 300);
  holder->lowerRight = FigPoint(900, 1500);
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), holder);
  // Once the compound is open, the press reaches the member's point. Without that the drags below
  // would not be about a member at all, so the test stops here on failure.
  ASSERT_GT(open_compound(&driver.ctx(), holder), 0);
  const QString before = driver.figText();

  grabAndMove({900, 900}, {{1500, 1200}, {2100, 1200}});
  EXPECT_EQ(QPoint(holder->lowerRight.x, holder->lowerRight.y), QPoint(900, 1500))
      << "a frame measures no compound";
  driver.feed({{Kind::Press, 2100, 1200, Qt::RightButton}});
  EXPECT_EQ(driver.figText(), before);

  // The same drag again after the cancel, which also shows that the cancelled gesture left the
  // point where it can be grabbed once more.
  grabAndMove({900, 900}, {{1500, 1200}, {2100, 1200}});
  release({2100, 1200});
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(QPoint(member->points->next->x, member->points->next->y), QPoint(2100, 1200));
  // At least 2100 and not exactly that, so bounds that add a margin around the points pass as
  // well.
  EXPECT_GE(holder->lowerRight.x, 2100) << "the holder's bounds follow the member";
}

// ---- Cancels leave no trace ------------------------------------------------------

struct CancelCase {
  const char *what;
  QPoint grab;
  QPoint to;
  // Off unless a row sets it, so the rows without a constraint leave it out.
  bool manhattan = false;
};

// Runs the six drags with both ways of ending, twelve scenes in all, each rebuilt from nothing so
// that leftovers of one can't hide in the next.
TEST_F(GestureMovePointTest, RightPressAndToolChangeLeaveNoTrace) {
  const std::vector<CancelCase> cases{
      {"polyline inner point", {900, 900}, {1800, 1200}},
      {"box corner", {3000, 2400}, {3600, 3300}},
      {"spline point", {1500, 4500}, {1800, 3900}},
      {"arc point", {4500, 3000}, {4800, 3300}},
      {"ellipse end", {5100, 5100}, {5400, 5550}},
      {"polyline end under manhattan", {300, 300}, {900, 360}, true},
  };
  enum class How { RightPress, ToolChange };
  for (How how : {How::RightPress, How::ToolChange}) {
    for (const CancelCase &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (how == How::RightPress ? ", right press" : ", tool"));
      deleteObjectList(driver.ctx().getWorkingRoot());
      driver.ctx().undoQueue.clearUndoList();
      driver.ctx().resetModifiedflag();
      resetConstraints();
      manhattan_mode = c.manhattan ? 1 : 0;
      // Selected again in each round, so that a round always starts in the command whose press
      // grabs points, however the last one ended.
      driver.selectCommand(cmd::SelectObjects);
      FigLine *box = add(makeBox(nextId(), 1500, 1500, 3000, 2400));
      FigLine *line = add(makeLine(nextId(), T_POLYLINE, {{300, 300}, {900, 900}, {3000, 1950}}));
      // Ties the line to the box's right side at (3000, 1950). Dragging the box corner then takes
      // the line along in the frames, and a cancel has to put back both.
      testsupport::linkTo(line->points->next->next, box, box, 1, 2);
      add(makeSpline(nextId(), T_OPEN_APPROX, {{300, 3600}, {1500, 4500}, {3000, 3600}}));
      add(makeArcThrough(nextId(), {4500, 3000}, {5250, 2250}, {6000, 3000}, 5250, 3000));
      add(makeEllipseByDiameter(nextId(), 4500, 4500, 5100, 5100));
      const QString before = driver.figText();
      fullRedraw();

      // Goes through the halfway point first, so at least two frames are painted: from (900, 900)
      // to (1800, 1200) by way of (1350, 1050).
      grabAndMove(c.grab, {{(c.grab.x() + c.to.x()) / 2, (c.grab.y() + c.to.y()) / 2}, c.to});
      // Without a running gesture the checks after the cancel would pass with nothing tested, so
      // the test stops here.
      ASSERT_TRUE(gestureInProgress());
      if (how == How::RightPress)
        driver.feed({{Kind::Press, c.to.x(), c.to.y(), Qt::RightButton}});
      else
        driver.selectCommand(cmd::SelectObjects);
      EXPECT_FALSE(gestureInProgress());
      EXPECT_EQ(driver.figText(), before);
      EXPECT_EQ(steps(), 0);
      EXPECT_FALSE(driver.ctx().modified);
      EXPECT_TRUE(oldElasticObjectList.isEmpty()) << "no clone left";
      EXPECT_EQ(driver.ctx().previewObject, nullptr) << "no clone left";
      EXPECT_EQ(elastic_proc, nullptr);
      // Copied before fullRedraw paints over the buffer; comparing after that would set the
      // repaint against itself.
      const QImage left = driver.image().copy();
      EXPECT_TRUE(left == fullRedraw()) << "nothing of the gesture left on the screen";
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
