// The add point mode driven without a window: a press on a segment puts a
// point in, the drag takes it to the release position, and the insertion and
// the move are one undo step; every way of ending the gesture early leaves
// the drawing, the history and the gesture state as they were.
#include "GestureDriver.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/e_addpt.h"
#include "modes/mode.h"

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

// Values come in list order, which matches the order of the points, so a factor that went in at
// the wrong place shows up.
QList<double> factorsOf(const FigSpline *s) {
  QList<double> values;
  for (FigShapeFactor *f = s->shapeFactors; f; f = f->next)
    values.append(f->value);
  return values;
}

// A closed polygon stores its first point again at the end: four corners, five points. Insertions
// must keep that last point equal to the first.
FigLine *square(long id) {
  return makeLine(id, T_POLYGON, {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {300, 300}});
}

// What a gesture that ended without a trace must leave: no pending step, no
// flag, no handler of the drag, no preview clones.
void expectIdle(GestureDriver &driver) {
  // The pending step and the gesture flag would hold back later edits if they outlived the
  // gesture.
  EXPECT_EQ(driver.ctx().pendingActions, nullptr);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(moved_pos, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  // The press handler stays installed, because the mode remains selected and the next press may
  // start another insertion. Only the handlers of the drag itself must be gone.
  EXPECT_EQ(canvas_leftbut_proc, &init_add_point);
  EXPECT_EQ(canvas_leftbutUp_proc, nullptr);
  EXPECT_EQ(canvas_locmove_proc, nullptr);
  EXPECT_EQ(canvas_cancel_proc, nullptr);
  EXPECT_EQ(driver.ctx().previewObject, nullptr);
}

// The screen as a full redraw of the document paints it.
QImage fullRedraw(GestureDriver &driver) {
  driver.redraw();
  // The deep copy keeps the pixels as they are now; painting done later by the driver cannot alter
  // it.
  return driver.image().copy();
}

struct Insertion {
  const char *what;
  // A function instead of an object, since each run needs a fresh one with an id from its own
  // document.
  std::function<FigObject *(long id)> make;
  QPoint press;
  QPoint release;
  QList<QPoint> after;
  QList<double> factorsAfter; // splines only
};

// Which side of a pressed end point the new point goes to depends on the shape. Open shapes grow
// at that end, while closed ones take the point after the first, so the start of the shape stays
// where it was.
TEST(GestureAddPoint, PressDragReleaseIsOneStepUndoneAndRedone) {
  const std::vector<Insertion> cases{
      {"middle of a segment of an open polyline",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}, {900, 900}});
       },
       {600, 300},
       {600, 100},
       {{300, 300}, {600, 100}, {900, 300}, {900, 900}},
       {}},
      {"first point of an open polyline: a new head",
       [](long id) {
         // The press hits the existing head. The new point is put before it and dragged away, so
         // (300, 300) stays in place as the second point.
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}});
       },
       {300, 300},
       {200, 150},
       {{200, 150}, {300, 300}, {900, 300}},
       {}},
      {"last point of an open polyline: a new last point",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}});
       },
       {900, 300},
       {1100, 500},
       {{300, 300}, {900, 300}, {1100, 500}},
       {}},
      {"first point of a polygon: after it, still closed",
       square,
       {300, 300},
       {600, 150},
       {{300, 300}, {600, 150}, {900, 300}, {900, 900}, {300, 900}, {300, 300}},
       {}},
      {"last side of a polygon, up to the closing point: still closed",
       square,
       {300, 600},
       {150, 600},
       {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {150, 600}, {300, 300}},
       {}},
      {"a press a few units beside the segment puts the point on it",
       [](long id) {
         // The press is 10 units off the line. The point still ends at the release position (500,
         // 400) exactly: the 10 units are not carried along as an offset.
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}});
       },
       {500, 310},
       {500, 400},
       {{300, 300}, {500, 400}, {900, 300}},
       {}},
      {"middle of an open approximated spline",
       [](long id) {
         // The pressed side joins the second and third points, so the new factor goes between 1
         // and 0 and takes the inner value 1. The ends keep their 0.
         return makeSpline(id, T_OPEN_APPROX, {{300, 300}, {900, 300}, {900, 900}},
                           {0.0, 1.0, 0.0});
       },
       {900, 600},
       {1000, 600},
       {{300, 300}, {900, 300}, {1000, 600}, {900, 900}},
       {0.0, 1.0, 1.0, 0.0}},
      {"last point of an open interpolated spline: 0 at the new end, -1 before it",
       [](long id) {
         // The old end becomes an inner point, so its factor has to change from 0 to -1 while the
         // new end gets the 0. Undo must therefore restore a factor as well as remove a point.
         return makeSpline(id, T_OPEN_INTERP, {{300, 300}, {600, 900}, {900, 300}},
                           {0.0, -1.0, 0.0});
       },
       {900, 300},
       {1200, 300},
       {{300, 300}, {600, 900}, {900, 300}, {1200, 300}},
       {0.0, -1.0, -1.0, 0.0}},
      {"first point of a closed approximated spline: after it, +1",
       [](long id) {
         // Unlike a polygon, a closed spline does not repeat its first point: four corners are
         // four points, each with its own factor.
         return makeSpline(id, T_CLOSED_APPROX, {{300, 300}, {900, 300}, {900, 900}, {300, 900}},
                           {1.0, 1.0, 1.0, 1.0});
       },
       {300, 300},
       {600, 100},
       {{300, 300}, {600, 100}, {900, 300}, {900, 900}, {300, 900}},
       {1.0, 1.0, 1.0, 1.0, 1.0}},
      {"closing side of a closed X-spline: a new last point",
       [](long id) {
         // The side from (300, 900) back to (300, 300) exists only implicitly, so a point on it is
         // appended at the end of the list.
         return makeSpline(id, T_CLOSED_XSPLINE, {{300, 300}, {900, 300}, {900, 900}, {300, 900}},
                           {-1.0, -1.0, -1.0, -1.0});
       },
       {300, 600},
       {100, 600},
       {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {100, 600}},
       {-1.0, -1.0, -1.0, -1.0, -1.0}},
  };
  for (const Insertion &c : cases) {
    SCOPED_TRACE(c.what);
    GestureDriver driver;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), c.make(driver.ctx().getNextId()));
    FigObject *obj = driver.objects().first();
    // This pointer is used again after the release, the undo and the redo, so the insertion has to
    // change the object in place and not replace it.
    auto *path = dynamic_cast<FigPath *>(obj);
    ASSERT_NE(path, nullptr);
    driver.selectCommand(cmd::AddPoint);
    fullRedraw(driver);
    const QString before = driver.figText();
    // A stop halfway gives at least two drag frames, so a frame also has to clear away the one
    // before it.
    const QPoint middle = (c.press + c.release) / 2;
    driver.feed({{Kind::Move, c.press.x(), c.press.y()},
                 {Kind::Press, c.press.x(), c.press.y()},
                 {Kind::Move, middle.x(), middle.y()},
                 {Kind::Move, c.release.x(), c.release.y()}});
    EXPECT_EQ(driver.objects().first(), obj) << "frames swap clones in and out again";
    // Both pictures are taken before anything calls for a full redraw; otherwise leftovers of the
    // drag would be painted over and the comparisons below would prove nothing.
    const QImage lastFrame = driver.image().copy();
    driver.feed({{Kind::Release, c.release.x(), c.release.y()}});
    const QImage released = driver.image().copy();
    EXPECT_EQ(pointsOf(path), c.after);
    if (auto *s = dynamic_cast<FigSpline *>(obj)) {
      EXPECT_EQ(factorsOf(s), c.factorsAfter);
    }
    // Insertion and move make one entry, so a single undo removes the point instead of first
    // taking it back to the press position.
    EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);
    EXPECT_TRUE(driver.ctx().modified);
    expectIdle(driver);
    EXPECT_EQ(driver.ctx().curObject, nullptr);
    const QImage full = fullRedraw(driver);
    EXPECT_TRUE(lastFrame == full) << "the last frame showed what the release made";
    EXPECT_TRUE(released == full) << "the release left the screen as a redraw paints it";
    const QString after = driver.figText();

    driver.redraw(); // undo and redo repaint through the painter
    driver.ctx().undoQueue.undo();
    EXPECT_EQ(driver.figText(), before) << "undo takes the point out";
    driver.ctx().undoQueue.redo();
    EXPECT_EQ(pointsOf(path), c.after) << "redo puts it back at the release position";
    EXPECT_EQ(driver.figText(), after);
  }
}

// The ways a gesture ends before its release records anything.
struct EarlyEnd {
  const char *what;
  std::function<void(GestureDriver &)> end;
};

// Both kinds of object go through four endings before a move and three during the drag, 14 runs in
// all, each with its own driver.
TEST(GestureAddPoint, AGestureEndedEarlyLeavesNoTrace) {
  // The right button's own release is sent too, so neither half of the click may finish the
  // insertion.
  const auto rightPress = [](GestureDriver &d) {
    d.feed({{Kind::Press, 700, 500, Qt::RightButton}, {Kind::Release, 700, 500, Qt::RightButton}});
  };
  const auto toolChange = [](GestureDriver &d) { d.selectCommand(cmd::DeletePoint); };
  // What Escape and closing or saving the document do first.
  const auto cancelGesture = [](GestureDriver &d) { d.cancelGesture(700, 500); };
  // The release is at the press position, so the point would gain nothing: it is dropped and not
  // recorded.
  const auto releaseUnmoved = [](GestureDriver &d) { d.feed({{Kind::Release, 600, 300}}); };
  const std::vector<EarlyEnd> beforeMove{{"release without a move", releaseUnmoved},
                                         {"right press before a move", rightPress},
                                         {"tool change before a move", toolChange},
                                         {"cancel before a move", cancelGesture}};
  // A plain release is absent here because after a move it completes the insertion.
  const std::vector<EarlyEnd> duringDrag{{"right press during the drag", rightPress},
                                         {"tool change during the drag", toolChange},
                                         {"cancel during the drag", cancelGesture}};
  const std::vector<std::pair<const char *, std::function<FigObject *(long)>>> objects{
      {"polyline",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}, {900, 900}});
       }},
      {"spline", [](long id) {
         return makeSpline(id, T_OPEN_INTERP, {{300, 300}, {900, 300}, {900, 900}},
                           {0.0, -1.0, 0.0});
       }}};
  for (const auto &[kind, make] : objects) {
    for (bool dragged : {false, true}) {
      for (const EarlyEnd &c : dragged ? duringDrag : beforeMove) {
        SCOPED_TRACE(std::string(kind) + ": " + c.what);
        GestureDriver driver;
        list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), make(driver.ctx().getNextId()));
        driver.selectCommand(cmd::AddPoint);
        // This picture is the reference for the end: the screen before the pointer has touched
        // anything.
        const QImage screen = fullRedraw(driver);
        const QString before = driver.figText();
        driver.feed({{Kind::Move, 600, 300}, {Kind::Press, 600, 300}});
        // From the press on the gesture holds the document: undo and the
        // other edits wait for it.
        ASSERT_TRUE(gestureInProgress());
        ASSERT_NE(driver.ctx().pendingActions, nullptr);
        // The step is still pending and enters the undo list only when the gesture completes, so
        // dropping it needs no undo.
        EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
        if (dragged)
          driver.feed({{Kind::Move, 650, 400}, {Kind::Move, 700, 500}});
        c.end(driver);
        EXPECT_EQ(driver.figText(), before);
        EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
        // A dropped gesture must not mark the document as changed, or closing it would ask to save
        // nothing.
        EXPECT_FALSE(driver.ctx().modified);
        EXPECT_EQ(driver.ctx().pendingActions, nullptr);
        EXPECT_FALSE(gestureInProgress());
        EXPECT_EQ(moved_pos, nullptr);
        EXPECT_TRUE(oldElasticObjectList.isEmpty());
        EXPECT_EQ(driver.ctx().previewObject, nullptr);
        // No redraw is requested before this comparison, so ending the gesture has to erase the
        // preview by itself.
        EXPECT_TRUE(driver.image() == screen) << "no frame left on the screen";
        // A release after the end starts nothing and records nothing.
        driver.feed({{Kind::Move, 800, 600}, {Kind::Release, 800, 600}});
        EXPECT_EQ(driver.figText(), before);
        EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
      }
    }
  }
}

TEST(GestureAddPoint, BoxesRefuseAndPressesBesideEverythingDoNothing) {
  GestureDriver driver;
  FigLine *box = makeBox(driver.ctx().getNextId(), 300, 300, 900, 600);
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), box);
  // The polyline lies 600 units below the box, leaving a wide empty band for the press that should
  // hit nothing.
  FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{300, 1200}, {900, 1200}});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
  driver.selectCommand(cmd::AddPoint);
  const QString before = driver.figText();
  for (int subType : {T_BOX, T_ARCBOX}) {
    SCOPED_TRACE(subType);
    // The same box is switched between plain and rounded in place, as the refusal depends on the
    // subtype alone and the points are equal.
    box->subType = subType;
    // The message is a global that outlives a gesture. Without clearing it, the text from the
    // first round would satisfy the check in the second.
    message_line.clear();
    driver.feed({{Kind::Press, 600, 300}, {Kind::Move, 600, 100}, {Kind::Release, 600, 100}});
    EXPECT_EQ(message_line, QStringLiteral("Adding points to a box is not allowed"));
    EXPECT_EQ(pointsOf(box),
              (QList<QPoint>{{300, 300}, {900, 300}, {900, 600}, {300, 600}, {300, 300}}));
    EXPECT_EQ(driver.ctx().curObject, box) << "the refused box is current all the same";
    EXPECT_FALSE(gestureInProgress());
  }
  // The subtype is part of the saved text, so it has to be back to its first value before the
  // comparison with the earlier text.
  box->subType = T_BOX;
  message_line.clear();
  // At y = 900 the press is 300 units from both the box's lower side and the polyline. It finds no
  // object, so there is no message either.
  driver.feed({{Kind::Press, 600, 900}, {Kind::Move, 600, 800}, {Kind::Release, 600, 800}});
  EXPECT_TRUE(message_line.isEmpty());
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  expectIdle(driver);
}

TEST(GestureAddPoint, APressOnTheSegmentHitsAtEveryZoom) {
  // Two pixels are less than half a unit at the higher zooms: a tolerance
  // rounded to nothing would miss a press right on the segment.
  for (float zoom : {1.0f, 40.0f, 400.0f}) {
    SCOPED_TRACE(zoom);
    GestureDriver driver;
    driver.ctx().zoom = zoom;
    FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{0, 10}, {200, 10}});
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
    driver.selectCommand(cmd::AddPoint);
    // The press is exactly on the segment and the drag is just 5 units, so a miss can only come
    // from the hit tolerance.
    driver.feed({{Kind::Press, 100, 10}, {Kind::Move, 100, 15}, {Kind::Release, 100, 15}});
    EXPECT_EQ(pointsOf(line), (QList<QPoint>{{0, 10}, {100, 15}, {200, 10}}));
    EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);
  }
}

struct Constrained {
  const char *what;
  // Points to the global switch of the constraint, so that one loop can turn on a different mode
  // for each row.
  int *flag;
  QPoint release;
  QPoint end;
};

// The constraint is measured from the old end (900, 300). Release (1400, 380) is 500 across and 80
// down, so the line turns horizontal; (980, 800) is 80 across and 500 down, so vertical. For the
// diagonal, 400 across makes 380 down into 400. For LaTeX, 10 down over 400 is about 1.4 degrees,
// nearer to flat than to slope 6:1 at 9.5.
TEST(GestureAddPoint, ANewEndPointFollowsTheLineConstraintFromWhereItStarted) {
  const std::vector<Constrained> cases{
      {"manhattan: horizontal through the old end", &manhattan_mode, {1400, 380}, {1400, 300}},
      {"manhattan: vertical through the old end", &manhattan_mode, {980, 800}, {900, 800}},
      {"mountain: the diagonal", &mountain_mode, {1300, 680}, {1300, 700}},
      {"LaTeX line: a slope LaTeX draws", &latexline_mode, {1300, 310}, {1300, 300}},
  };
  for (const Constrained &c : cases) {
    SCOPED_TRACE(c.what);
    GestureDriver driver;
    *c.flag = 1;
    FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{300, 300}, {900, 300}});
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
    driver.selectCommand(cmd::AddPoint);
    fullRedraw(driver);
    // The stop at (1000, 500) favors another direction than some of the releases. Under manhattan
    // it is vertical, yet the first row ends horizontal, so each frame must start again from the
    // old end and not from the previous frame.
    driver.feed({{Kind::Press, 900, 300},
                 {Kind::Move, 1000, 500},
                 {Kind::Move, c.release.x(), c.release.y()}});
    const QImage lastFrame = driver.image().copy();
    driver.feed({{Kind::Release, c.release.x(), c.release.y()}});
    // The old end is unchanged: the constraint moves only the new point.
    EXPECT_EQ(pointsOf(line), (QList<QPoint>{{300, 300}, {900, 300}, c.end}));
    EXPECT_TRUE(lastFrame == fullRedraw(driver)) << "the release put it where the frame showed it";
    EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);
    driver.ctx().undoQueue.undo();
    EXPECT_EQ(pointsOf(line), (QList<QPoint>{{300, 300}, {900, 300}}));
  }
  // An inner point is free under a constraint.
  GestureDriver driver;
  manhattan_mode = 1;
  FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{300, 300}, {900, 300}});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
  driver.selectCommand(cmd::AddPoint);
  // Held to the horizontal or vertical, the point could not reach (700, 450) from (600, 300); it
  // ends exactly there.
  driver.feed({{Kind::Press, 600, 300}, {Kind::Move, 700, 450}, {Kind::Release, 700, 450}});
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{300, 300}, {700, 450}, {900, 300}}));
}

TEST(GestureAddPoint, ANewEndReleasedOnABoxIsLinkedInTheSameStep) {
  GestureDriver driver;
  FigLine *box = makeBox(driver.ctx().getNextId(), 1500, 0, 2100, 600);
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), box);
  FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{300, 300}, {900, 300}});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
  FigSpline *xspline =
      makeSpline(driver.ctx().getNextId(), T_OPEN_XSPLINE, {{300, 900}, {900, 900}}, {0.0, 0.0});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), xspline);
  driver.selectCommand(cmd::AddPoint);
  // Taken once, before both gestures, so the text matches again only after both steps are undone.
  const QString before = driver.figText();
  // Ten units short of the box's left side, within two pixels.
  driver.feed({{Kind::Press, 900, 300}, {Kind::Move, 1200, 300}, {Kind::Release, 1490, 300}});
  ASSERT_EQ(pointsOf(line).size(), 3);
  // Indexes start at 0, so this is the third point, the new end.
  FigPoint *end = line->getPoint(2);
  ASSERT_NE(end->link, nullptr);
  // The link names its target by object id.
  EXPECT_EQ(end->link->targetObjId, box->id);
  EXPECT_EQ(QPoint(end->x, end->y), QPoint(1500, 300)) << "on the box's side";
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);

  // An open X-spline is no link source: its new end stays where released.
  driver.feed({{Kind::Press, 900, 900}, {Kind::Move, 1200, 600}, {Kind::Release, 1490, 600}});
  ASSERT_EQ(pointsOf(xspline).size(), 3);
  EXPECT_EQ(xspline->getPoint(2)->link, nullptr);
  // (1490, 600) is also just 10 units from the box, at its lower left corner, so only the kind of
  // the source object keeps the link and the snap away.
  EXPECT_EQ(pointsOf(xspline).last(), QPoint(1490, 600));
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 2);

  // The first undo takes back the spline's point, the second the line's point together with its
  // link.
  driver.ctx().undoQueue.undo();
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before) << "one undo each takes point and link out";
}

TEST(GestureAddPoint, ALineLinkedToTheSplitSideStaysOnItInEveryFrameAndAfter) {
  GestureDriver driver;
  FigLine *polygon = square(driver.ctx().getNextId());
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), polygon);
  FigLine *line = makeLine(driver.ctx().getNextId(), T_POLYLINE, {{600, 0}, {600, 300}});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), line);
  // The line's lower end (600, 300) lies on the polygon's first side and is now tied to it,
  // between points 0 and 1.
  testsupport::linkTo(line->getPoint(1), polygon, polygon, 0, 1);
  driver.selectCommand(cmd::AddPoint);
  fullRedraw(driver);
  const QString before = driver.figText();

  // The press at x = 450 splits the side to the left of the linked end at x = 600. The end
  // therefore belongs to the second part, whose start is dragged up to (450, 100).
  driver.feed({{Kind::Press, 450, 300}, {Kind::Move, 450, 200}, {Kind::Move, 450, 100}});
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{600, 0}, {600, 300}}))
      << "frames move clones of the linked line, not the line";
  const QImage lastFrame = driver.image().copy();
  driver.feed({{Kind::Release, 450, 100}});
  ASSERT_EQ(
      pointsOf(polygon),
      (QList<QPoint>{{300, 300}, {450, 100}, {900, 300}, {900, 900}, {300, 900}, {300, 300}}));
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);
  // The linked end followed onto the side from the new point to the corner.
  FigPoint *end = line->getPoint(1);
  ASSERT_NE(end->link, nullptr);
  EXPECT_EQ(end->link->targetObjId, polygon->id);
  // The position along the new side as a fraction, taken from x alone: x = 600 would give 150 /
  // 450 = 1/3, and so y near 167. The strict limits below rule out an end that jumped to a corner.
  const double along = (end->x - 450) / 450.0;
  EXPECT_GT(along, 0.0);
  EXPECT_LT(along, 1.0);
  // Coordinates are whole numbers, so a point on a slanted side can be slightly off it; 2 units
  // allow for the rounding.
  EXPECT_NEAR(end->y, 100 + along * 200, 2.0) << "on the side (450, 100)-(900, 300)";
  EXPECT_TRUE(lastFrame == fullRedraw(driver)) << "the last frame showed the line following";

  // The following line moved as part of the same step, so one undo has to restore two objects.
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before) << "the line and its link come back with the point";
}

} // namespace

} // namespace TRAZEL_UNITY_ID
