// The delete point mode driven without a window: a left press on a point of
// a polyline, polygon or spline takes it out as one undo step within the
// least number of points of each kind; refusals say why on the status line
// and change nothing.
#include "GestureDriver.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "modes/u_search.h"

#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using testsupport::makeArrow;
using testsupport::makeBox;
using testsupport::makeEllipse;
using testsupport::makeLine;
using testsupport::makeSpline;
using testsupport::pointsOf;
using Kind = GestureDriver::Kind;

// Builds one small object per case, presses on one of its points in the delete point command and
// compares points, shape factors, status message and undo list with a table. The table tests give
// each row a GestureDriver of its own, so step count and modified flag start clean, while the
// tests with a single scene use the fixture's driver. Points are compared in stored order, so a
// polygon's list includes the closing repeat of its first point. A spline's shape factors are a
// separate linked list that has to stay in step with its points, which is why they are collected
// here.
QList<double> factorsOf(const FigSpline *s) {
  QList<double> values;
  for (FigShapeFactor *f = s->shapeFactors; f; f = f->next)
    values.append(f->value);
  return values;
}

class GestureDeletePointTest : public ::testing::Test {
protected:
  // Depth and thickness stay as the maker left them. The list holds the object, and the pointer is
  // returned for the test to inspect.
  template <class T> T *add(T *obj) {
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), obj);
    return obj;
  }
  void enterMode() { driver.selectCommand(cmd::DeletePoint); }
  // The move brings the pointer to the point first. The mode installs no move or release handler,
  // so the press alone does the deleting.
  void pressAt(int x, int y) {
    driver.feed({{Kind::Move, x, y}, {Kind::Press, x, y}, {Kind::Release, x, y}});
  }
  qsizetype steps() { return driver.ctx().undoQueue.undoList.size(); }

  GestureDriver driver;
};

// One refused deletion. The object is built by a function because its id must come from the row's
// own context, which doesn't exist yet when the table is filled.
struct Refusal {
  const char *what;
  std::function<FigObject *(long id)> make;
  QPoint press;
  const char *message;
};

// Each row sits exactly at the least number of points for its kind, or is a kind that refuses in
// general, so one press is enough to meet the limit.
TEST_F(GestureDeletePointTest, LimitsOfEachKindAreRefusedWithTheirMessage) {
  const std::vector<Refusal> cases{
      {"box corner",
       [](long id) { return makeBox(id, 300, 300, 900, 600); },
       {300, 300},
       "Deleting box corners is not allowed"},
      {"rounded box corner",
       [](long id) {
         FigLine *b = makeBox(id, 300, 300, 900, 600);
         b->subType = T_ARCBOX;
         return b;
       },
       {900, 600},
       "Deleting box corners is not allowed"},
      {"triangle",
       [](long id) {
         // Four points are stored but only three are distinct, as the last repeats the first. The
         // limit counts the distinct ones.
         return makeLine(id, T_POLYGON, {{300, 300}, {900, 300}, {600, 900}, {300, 300}});
       },
       {900, 300},
       "A polygon cannot have less than 3 points"},
      {"dot",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{600, 600}});
       },
       {600, 600},
       "A dot must have at least 1 point"},
      {"two points with an arrow",
       [](long id) {
         // The arrowhead is what causes this refusal: the same line without one may shrink to a
         // single point, as a row of the next test shows.
         FigLine *l = makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}});
         l->forwardArrow = makeArrow(1, 1, 1.0f, 60.0f, 120.0f);
         return l;
       },
       {300, 300},
       "Delete the arrows first!"},
      {"closed spline of three points",
       [](long id) {
         // A closed spline stores no repeat of its first point, so these three points are three
         // real ones, each with its own factor.
         return makeSpline(id, T_CLOSED_APPROX, {{300, 300}, {900, 300}, {600, 900}},
                           {1.0, 1.0, 1.0});
       },
       {600, 900},
       "A closed spline cannot have less than 3 points"},
      {"open spline of two points",
       [](long id) {
         return makeSpline(id, T_OPEN_INTERP, {{300, 300}, {900, 300}}, {0.0, 0.0});
       },
       {900, 300},
       "A spline cannot have less than 2 points"},
  };
  for (const Refusal &c : cases) {
    SCOPED_TRACE(c.what);
    GestureDriver fresh;
    list_add(&fresh.ctx(), fresh.ctx().getWorkingRoot(), c.make(fresh.ctx().getNextId()));
    FigObject *obj = fresh.objects().first();
    fresh.selectCommand(cmd::DeletePoint);
    const QString before = fresh.figText();
    // The message line is a global that outlives the driver, so a text left by the row before
    // could otherwise pass for this row's message.
    message_line.clear();
    fresh.feed({{Kind::Move, c.press.x(), c.press.y()},
                {Kind::Press, c.press.x(), c.press.y()},
                {Kind::Release, c.press.x(), c.press.y()}});
    EXPECT_EQ(message_line, QString::fromLatin1(c.message));
    EXPECT_EQ(fresh.figText(), before);
    EXPECT_EQ(fresh.ctx().undoQueue.undoList.size(), 0);
    EXPECT_FALSE(fresh.ctx().modified);
    EXPECT_EQ(fresh.ctx().curObject, obj) << "the refused object is current all the same";
  }
}

// One allowed deletion with the points and factors expected afterwards. Rows for lines leave the
// factors empty, and the test doesn't look at them.
struct Deletion {
  const char *what;
  std::function<FigObject *(long id)> make;
  QPoint press;
  QList<QPoint> after;
  QList<double> factorsAfter; // splines only
};

// The object pointer taken before the press is read again after undo and redo, so both must
// restore the points inside the same object and not put another one in its place.
TEST_F(GestureDeletePointTest, EachDeletionIsOneStepUndoneAndRedone) {
  const std::vector<Deletion> cases{
      {"corner of a square polygon",
       [](long id) {
         // Five stored points become four: the corner at index 1 goes, and the closing repeat
         // stays equal to the first point.
         return makeLine(id, T_POLYGON,
                         {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {300, 300}});
       },
       {900, 300},
       {{300, 300}, {900, 900}, {300, 900}, {300, 300}},
       {}},
      {"first point of a polygon: it stays closed",
       [](long id) {
         // Removing the first point makes (900, 300) the new first one, so the closing repeat must
         // change from (300, 300) to (900, 300) or the outline would no longer close.
         return makeLine(id, T_POLYGON,
                         {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {300, 300}});
       },
       {300, 300},
       {{900, 300}, {900, 900}, {300, 900}, {900, 300}},
       {}},
      {"end of a two-point line leaves a dot",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{300, 300}, {900, 300}});
       },
       {900, 300},
       {{300, 300}},
       {}},
      {"middle of an open polyline",
       [](long id) {
         return makeLine(id, T_POLYLINE, {{300, 300}, {600, 600}, {900, 300}});
       },
       {600, 600},
       {{300, 300}, {900, 300}},
       {}},
      {"end of an open spline of three points keeps 0 at the end",
       [](long id) {
         // Taking the last factor off {0, 1, 0} would leave {0, 1}. An open spline's ends carry
         // factor 0, so the new last point's 1 has to become 0.
         return makeSpline(id, T_OPEN_APPROX, {{300, 300}, {600, 900}, {900, 300}},
                           {0.0, 1.0, 0.0});
       },
       {900, 300},
       {{300, 300}, {600, 900}},
       {0.0, 0.0}},
      {"head of an open spline keeps 0 at the new head",
       [](long id) {
         // The same rule at the other end: {0, -1, 0} without its head is {-1, 0}, and the new
         // head's -1 becomes 0.
         return makeSpline(id, T_OPEN_INTERP, {{300, 300}, {600, 900}, {900, 300}},
                           {0.0, -1.0, 0.0});
       },
       {300, 300},
       {{600, 900}, {900, 300}},
       {0.0, 0.0}},
      {"closed spline of four points",
       [](long id) {
         // A closed spline has no ends, so no factor is rewritten; the list just gets shorter,
         // from four values to three.
         return makeSpline(id, T_CLOSED_INTERP, {{300, 300}, {900, 300}, {900, 900}, {300, 900}},
                           {-1.0, -1.0, -1.0, -1.0});
       },
       {900, 900},
       {{300, 300}, {900, 300}, {300, 900}},
       {-1.0, -1.0, -1.0}},
  };
  for (const Deletion &c : cases) {
    SCOPED_TRACE(c.what);
    GestureDriver fresh;
    list_add(&fresh.ctx(), fresh.ctx().getWorkingRoot(), c.make(fresh.ctx().getNextId()));
    FigObject *obj = fresh.objects().first();
    // FigPath is the shared base of lines and splines, so pointsOf can read both. The cast gives
    // null for a type without a point list, and the next line stops the test then.
    auto *path = dynamic_cast<FigPath *>(obj);
    ASSERT_NE(path, nullptr);
    fresh.selectCommand(cmd::DeletePoint);
    const QString before = fresh.figText();
    const QList<QPoint> pointsBefore = pointsOf(path);
    fresh.feed({{Kind::Move, c.press.x(), c.press.y()},
                {Kind::Press, c.press.x(), c.press.y()},
                {Kind::Release, c.press.x(), c.press.y()}});
    EXPECT_EQ(pointsOf(path), c.after);
    // The static cast is valid only for a spline, so the type is checked first.
    if (obj->objectType == O_SPLINE) {
      EXPECT_EQ(factorsOf(static_cast<FigSpline *>(obj)), c.factorsAfter);
    }
    EXPECT_EQ(fresh.ctx().undoQueue.undoList.size(), 1);
    EXPECT_TRUE(fresh.ctx().modified);
    EXPECT_EQ(fresh.ctx().curObject, obj);
    const QString done = fresh.figText();

    fresh.ctx().undoQueue.undo();
    EXPECT_EQ(pointsOf(path), pointsBefore);
    EXPECT_EQ(fresh.figText(), before);
    fresh.ctx().undoQueue.redo();
    EXPECT_EQ(pointsOf(path), c.after);
    EXPECT_EQ(fresh.figText(), done);
  }
}

// The first point of a square goes: a line linked to the top side ends up
// on the side that closes the triangle; undo puts both back.
TEST_F(GestureDeletePointTest, PointsLinkedToAPolygonEndOnTheSideThatRemains) {
  FigLine *square = add(makeLine(driver.ctx().getNextId(), T_POLYGON,
                                 {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {300, 300}}));
  FigLine *line = add(makeLine(driver.ctx().getNextId(), T_POLYLINE, {{600, 0}, {600, 300}}));
  // Ties the line's end at (600, 300) to the side between points 0 and 1, the top side from (300,
  // 300) to (900, 300). Removing point 0 takes that side away.
  testsupport::linkTo(line->getPoint(1), square, square, 0, 1);
  enterMode();
  const QString before = driver.figText();

  pressAt(300, 300);
  EXPECT_EQ(pointsOf(square), (QList<QPoint>{{900, 300}, {900, 900}, {300, 900}, {900, 300}}));
  // Fetched again after the deletion, because the point has been moved and its link is read
  // through it.
  FigPoint *end = line->getPoint(1);
  ASSERT_NE(end->link, nullptr) << "the link stays";
  EXPECT_EQ(end->link->targetObjId, square->id);
  // The side from (300, 900) to (900, 300): x + y = 1200.
  EXPECT_NEAR(end->x + end->y, 1200, 1) << end->x << "," << end->y;
  EXPECT_EQ(steps(), 1) << "move and removal are one step";

  driver.ctx().undoQueue.undo();
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{600, 0}, {600, 300}}));
  EXPECT_EQ(driver.figText(), before);
}

// The presses hit an ellipse's end and an arc's last point exactly, so it is the kind of object
// that makes them ineffective and not a missed point.
TEST_F(GestureDeletePointTest, PointsOfEllipsesAndArcsAreLeftAlone) {
  FigEllipse *e = add(makeEllipse(driver.ctx().getNextId(), 1500, 1500, 600, 300));
  FigArc *arc = add(testsupport::makeArc(driver.ctx().getNextId()));
  enterMode();
  const QString before = driver.figText();
  pressAt(e->end.x, e->end.y);
  pressAt(arc->point[2].x, arc->point[2].y);
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);
}

TEST_F(GestureDeletePointTest, TheEntryLeavesOnlyTheLeftPressSearch) {
  // Handlers are planted as if left by an earlier mode, so the null checks below show that
  // entering the mode clears them.
  canvas_middlebut_proc = point_search_left;
  canvas_leftbutUp_proc = point_search_left;
  enterMode();
  EXPECT_EQ(canvas_leftbut_proc, point_search_left);
  EXPECT_EQ(canvas_middlebut_proc, nullptr);
  EXPECT_EQ(canvas_leftbutUp_proc, nullptr);
  EXPECT_EQ(canvas_locmove_proc, nullptr);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
