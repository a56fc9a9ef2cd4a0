// The arrow mode driven without a window: a press on an end of an open line,
// spline or arc puts an arrowhead there or takes it off, one undo step each;
// ends that take no arrowhead and inner points change nothing at all.
#include "GestureDriver.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/e_arrow.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// Feeds clicks at exact canvas coordinates to the arrow command and then reads the arrowhead
// pointers, the undo list, the modified flag and the drawing's text. The fixture selects the
// command in SetUp, so a test only adds objects, sets the current arrow attributes and clicks.
// Those attributes are globals read when the arrowhead is made, so they must be set before the
// click. Text snapshots taken between clicks are what undo and redo are compared with. The last
// test calls change_arrow_head directly and sends no click.
class GestureArrowTest : public ::testing::Test {
protected:
  void SetUp() override { driver.selectCommand(cmd::Arrow); }

  // The depth is set before list_add, so the object enters the list with its final value. The
  // returned pointer is borrowed: the document's list holds the object.
  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), object);
    return object;
  }
  long id() { return driver.ctx().getNextId(); }
  // Press and release fall on the same spot with no move between them, so a click can't turn into
  // a drag.
  void click(int x, int y) { driver.feed({{Kind::Press, x, y}, {Kind::Release, x, y}}); }
  int steps() { return int(driver.ctx().undoQueue.undoList.size()); }

  GestureDriver driver;
};

TEST_F(GestureArrowTest, TwoClicksOnTheLastPointAddThenRemoveAndUndoGoesBackInReverse) {
  FigLine *line =
      add(testsupport::makeLine(id(), T_POLYLINE, {{300, 300}, {1500, 300}, {1500, 1500}}));
  line->thickness = 3;
  cur_arrowtype = 2; // type 1, filled
  // Taken after the thickness is set, so a later match with this text means that the arrowhead
  // alone came and went.
  const QString before = driver.figText();

  click(1500, 1500);
  ASSERT_NE(line->forwardArrow, nullptr);
  EXPECT_EQ(line->backwardArrow, nullptr);
  EXPECT_EQ(line->forwardArrow->type, 1);
  EXPECT_EQ(line->forwardArrow->style, 1);
  // Relative sizes on the line's width 3.
  EXPECT_FLOAT_EQ(line->forwardArrow->thickness, 3.0f);
  // For a line width of 3 the width is 60 * 3 = 180 and the height 120 * 3 = 360.
  EXPECT_FLOAT_EQ(line->forwardArrow->width, 180.0f);
  EXPECT_FLOAT_EQ(line->forwardArrow->height, 360.0f);
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(driver.ctx().modified);
  const QString withArrow = driver.figText();
  // The numbers are type, style, thickness, width and height; the leading tab and the line end
  // keep the match from hitting part of another record.
  EXPECT_TRUE(withArrow.contains(QStringLiteral("\t1 1 3.00 180.00 360.00\n")))
      << withArrow.toStdString();

  click(1500, 1500);
  EXPECT_EQ(line->forwardArrow, nullptr);
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(driver.figText(), before);

  // The first undo takes back the removal, so the arrowhead returns; the second takes back the
  // adding. The redo then repeats just the adding.
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), withArrow);
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), withArrow);
  EXPECT_EQ(cur_command, cmd::Arrow) << "the mode stays";
}

TEST_F(GestureArrowTest, EachEndOfAnOpenLineSplineOrArcTakesItsOwnArrowhead) {
  FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{300, 300}, {1500, 300}}));
  FigSpline *spline =
      add(testsupport::makeSpline(id(), T_OPEN_INTERP, {{300, 3000}, {1500, 2400}, {2700, 3000}}));
  FigArc *arc = add(testsupport::makeArc(id()));
  // The shift adds 4000 to both coordinates, so the arc was made with the points (0, 100), (100,
  // 0) and (200, 100).
  translate_object(arc, 4000, 4000); // points (4000, 4100), (4100, 4000), (4200, 4100)
  // With absolute values the sizes below are used as they are, not scaled by the line width. The
  // arrowhead's thickness still comes from the object.
  use_abs_arrowvals = true;
  cur_arrowwidth = 75.0f;
  cur_arrowheight = 150.0f;
  const struct {
    const char *name;
    QPoint press;
    FigObject *object;
    bool forward;
  } rows[] = {
      {"line first point", {300, 300}, line, false},
      {"line last point", {1500, 300}, line, true},
      {"spline first point", {300, 3000}, spline, false},
      {"spline last point", {2700, 3000}, spline, true},
      {"arc first point", {4000, 4100}, arc, false},
      {"arc last point", {4200, 4100}, arc, true},
  };
  // Nothing is undone between rows, so the count grows by one per click and ends at 6, one for
  // each end of the three objects.
  int expectedSteps = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    click(row.press.x(), row.press.y());
    ++expectedSteps;
    EXPECT_EQ(steps(), expectedSteps);
    // The last point owns the forward arrowhead and the first point the backward one.
    FigArrow *arrow = row.forward ? row.object->forwardArrow : row.object->backwardArrow;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->type, 0) << "index 0, the stick arrow";
    EXPECT_FLOAT_EQ(arrow->thickness, float(row.object->thickness));
    EXPECT_FLOAT_EQ(arrow->width, 75.0f);
    EXPECT_FLOAT_EQ(arrow->height, 150.0f);
  }
  for (int i = 0; i < expectedSteps; ++i)
    driver.ctx().undoQueue.undo();
  for (FigObject *object : {static_cast<FigObject *>(line), static_cast<FigObject *>(spline),
                            static_cast<FigObject *>(arc)}) {
    EXPECT_EQ(object->forwardArrow, nullptr);
    EXPECT_EQ(object->backwardArrow, nullptr);
  }
}

TEST_F(GestureArrowTest, PointsThatAreNoOpenEndChangeNothingAndRecordNothing) {
  add(testsupport::makeLine(id(), T_POLYLINE, {{300, 300}, {1500, 300}, {1500, 1500}}));
  add(testsupport::makeBox(id(), 3000, 300, 4200, 1500));
  add(testsupport::makeLine(id(), T_POLYGON,
                            {{300, 3000}, {1500, 3000}, {900, 4000}, {300, 3000}}));
  // Made as a plain box and then turned into a rounded one, so its corner points lie where makeBox
  // put them.
  FigLine *rounded = add(testsupport::makeBox(id(), 3000, 3000, 4200, 4200));
  rounded->subType = T_ARCBOX;
  rounded->radius = 7;
  // Its single point is first and last at once, and still takes no arrowhead.
  add(testsupport::makeLine(id(), T_POLYLINE, {{6000, 300}}));
  add(testsupport::makeSpline(id(), T_CLOSED_APPROX,
                              {{6000, 3000}, {7200, 3000}, {7200, 4200}, {6000, 4200}}));
  FigArc *arc = add(testsupport::makeArc(id()));
  translate_object(arc, 9000, 9000);
  const QString before = driver.figText();
  const struct {
    const char *name;
    QPoint press;
  } rows[] = {
      {"inner point of an open line", {1500, 300}},
      {"first corner of a box", {3000, 300}},
      {"middle corner of a box", {4200, 1500}},
      {"first corner of a polygon", {300, 3000}},
      {"first corner of a rounded box", {3000, 3000}},
      {"a line of one point", {6000, 300}},
      {"first point of a closed spline", {6000, 3000}},
      {"last point of a closed spline", {6000, 4200}},
      {"middle point of an arc", {9100, 9000}},
      {"empty canvas", {5000, 5000}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    click(row.press.x(), row.press.y());
    // The objects are shared by the rows, so a wrong change made by one row would show in the rows
    // after it too.
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(driver.ctx().modified);
    EXPECT_EQ(driver.figText(), before);
  }
  for (FigObject *object : driver.objects()) {
    EXPECT_EQ(object->forwardArrow, nullptr);
    EXPECT_EQ(object->backwardArrow, nullptr);
  }
}

TEST_F(GestureArrowTest, ARefusedEndNeitherRecordsNorHoldsAnArrowhead) {
  // Called as the point search calls it: a box's first corner has no point
  // before it, so it names the backward end, which a box refuses.
  FigLine *box = add(testsupport::makeBox(id(), 300, 300, 1500, 1500));
  // The result is true although nothing changes: a refused end still counts as handled, while the
  // null object below gives false.
  EXPECT_TRUE(change_arrow_head(&driver.ctx(), box, O_POLYLINE, 300, 300, 300, 300, nullptr,
                                box->points, 0));
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_EQ(box->backwardArrow, nullptr);
  EXPECT_FALSE(
      change_arrow_head(&driver.ctx(), nullptr, O_POLYLINE, 0, 0, 0, 0, nullptr, nullptr, 0));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
