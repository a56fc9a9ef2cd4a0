// The rotate and flip modes driven without a window: turns and mirrorings of
// the object hit, copies by a right press, the fixed centre set by Shift with
// the left button, each change one undo step and refusals none.
#include "GestureDriver.h"
#include "model/editorState.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// Each test puts objects straight into the driver's working root, selects a command, sets the turn
// angle where one is needed, and sends press and release pairs at canvas points. Results are read
// back three ways: from the object pointers the test kept, from the length of the undo list, and
// from the saved FIG text, which is compared whole to show that undo and redo are exact. The
// angle, copy count, fixed centre and message line are globals outside the driver, so a test sets
// the ones it depends on.
class GestureRotFlipTest : public ::testing::Test {
protected:
  // Inserting directly records no undo step and leaves the modified mark alone, so steps() counts
  // gestures only. The same pointer comes back, letting a test watch the object after later edits.
  // Only the object itself gets depth 50; members of a compound need theirs set separately.
  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), object);
    return object;
  }
  long id() { return driver.ctx().getNextId(); }
  // Without shift the click applies the current command to the object hit; with shift, under a
  // rotate command, it sets or clears the fixed centre. Press and release share one point, so
  // there is no drag.
  void click(int x, int y, bool shift = false) {
    driver.feed(
        {{Kind::Press, x, y, Qt::LeftButton, shift}, {Kind::Release, x, y, Qt::LeftButton, shift}});
  }
  void rightClick(int x, int y) {
    driver.feed({{Kind::Press, x, y, Qt::RightButton}, {Kind::Release, x, y, Qt::RightButton}});
  }
  int steps() { return int(driver.ctx().undoQueue.undoList.size()); }
  // The cast is unchecked, so pass only objects that are a FigLine, such as polylines, boxes and
  // polygons.
  static QList<QPoint> pointsOf(const FigObject *obj) {
    QList<QPoint> out;
    for (const FigPoint *p = static_cast<const FigLine *>(obj)->points; p; p = p->next)
      out.append(QPoint(p->x, p->y));
    return out;
  }

  GestureDriver driver;
};

TEST_F(GestureRotFlipTest, ClockwiseStepOf30AboutAFixedCentreTurnsAndUndoRedoExactly) {
  driver.selectCommand(cmd::Rotate270);
  cur_rotnangle = 30;
  FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{100, 0}, {1000, 0}}));
  const QString before = driver.figText();

  click(0, 300, true); // off the line: the centre may be set anywhere
  click(0, 300, true); // a second Shift click clears it
  EXPECT_FALSE(setcenter);
  // The line starts at x = 100, so the centre again lies off the object to be turned.
  click(0, 0, true);
  ASSERT_TRUE(setcenter);
  EXPECT_EQ(setcenter_x, 0);
  EXPECT_EQ(setcenter_y, 0);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);

  // The hit point only picks the line; the turn goes about the fixed centre (0, 0). With y growing
  // downwards, (100, 0) goes to (100 cos 30, 100 sin 30) = (86.6, 50), rounded to (87, 50).
  click(500, 0);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{87, 50}, {866, 500}}));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(driver.ctx().modified);
  const QString turned = driver.figText();

  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), turned);

  // The other command turns the other way about the same centre.
  driver.ctx().undoQueue.undo();
  // The undo just before has put the line back on y = 0; otherwise the click at (500, 0) would
  // miss it.
  driver.selectCommand(cmd::Rotate90);
  setcenter = true; // the palette clears it on a tool change; kept here on purpose
  setcenter_x = setcenter_y = 0;
  click(500, 0);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{87, -50}, {866, -500}}));
}

TEST_F(GestureRotFlipTest, BoxTurnedOffQuarterBecomesPolygonInsideTheStepAndCopiesLeaveTheBox) {
  driver.selectCommand(cmd::Rotate270);
  cur_rotnangle = 30;
  FigLine *box = add(testsupport::makeBox(id(), 1000, 1000, 2000, 2000));
  const QString before = driver.figText();

  message_line.clear();
  // The point is the middle of the box's left side. A turn by 30 leaves the sides slanted, which a
  // box cannot express, so its subtype changes within the same step.
  click(1000, 1500);
  EXPECT_EQ(message_line, QStringLiteral("Converted box into polygon!"));
  EXPECT_EQ(box->subType, T_POLYGON);
  EXPECT_EQ(steps(), 1);
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(box->subType, T_BOX) << "undo gives back the box";
  EXPECT_EQ(driver.figText(), before);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(box->subType, T_POLYGON);
  // The copy below must start from a real box, so the conversion is undone first.
  driver.ctx().undoQueue.undo();

  rightClick(1000, 1500);
  EXPECT_EQ(box->subType, T_BOX) << "only the copy is converted";
  EXPECT_EQ(pointsOf(box).first(), QPoint(1000, 1000));
  ASSERT_EQ(driver.objects().size(), 2);
  FigObject *copy = driver.objects().last();
  EXPECT_EQ(copy->subType, T_POLYGON);
  EXPECT_NE(copy->id, box->id);
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(GestureRotFlipTest, RefusedTurnsRecordNothingAndLeaveTheModifiedMark) {
  FigLine *rounded = add(testsupport::makeBox(id(), 1000, 1000, 2000, 2000));
  rounded->subType = T_ARCBOX;
  rounded->radius = 7;
  FigLine *picture = add(testsupport::makeBox(id(), 3000, 1000, 4000, 2000));
  picture->subType = T_PICTURE;
  FigLine *inner = testsupport::makeBox(id(), 1000, 3000, 2000, 4000);
  inner->subType = T_ARCBOX;
  inner->radius = 5;
  // The inner box never passes through add(), so its depth is given here.
  inner->depth = 50;
  add(testsupport::makeCompound(id(), {inner}))->depth = 50;
  FigCompound *compound = static_cast<FigCompound *>(driver.objects().last());
  // The compound's corners are set by hand to match the box it holds.
  compound->upperLeft = FigPoint(1000, 3000);
  compound->lowerRight = FigPoint(2000, 4000);
  add(testsupport::makeLine(id(), T_POLYLINE, {{5000, 5000}, {6000, 5000}}));
  const QString before = driver.figText();
  // Each point lies on the outline of its target, midway along a side or line, except the last,
  // which hits nothing. An empty message means the click must stay silent.
  const struct {
    const char *name;
    int command;
    int angle;
    QPoint at;
    bool copy;
    const char *message;
  } rows[] = {
      {"rounded box at 45",
       cmd::Rotate270,
       45,
       {1000, 1500},
       false,
       "This object can't be rotated by angles other than 90 degrees!"},
      {"rounded box copy at 45",
       cmd::Rotate90,
       45,
       {1000, 1500},
       true,
       "This object can't be rotated by angles other than 90 degrees!"},
      {"picture at 30",
       cmd::Rotate90,
       30,
       {3000, 1500},
       false,
       "This object can't be rotated by angles other than 90 degrees!"},
      {"compound holding a rounded box at 45",
       cmd::Rotate270,
       45,
       {1000, 3500},
       false,
       "Invalid rotation angle for this compound object"},
      {"compound copy at 45",
       cmd::Rotate270,
       45,
       {1000, 3500},
       true,
       "Invalid rotation angle for this compound object"},
      {"a full turn changes nothing", cmd::Rotate270, 360, {5500, 5000}, false, ""},
      {"empty canvas", cmd::Rotate270, 90, {8000, 8000}, false, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    driver.selectCommand(row.command);
    cur_rotnangle = row.angle;
    // Cleared for each row, so a message left by the row before cannot satisfy the check.
    message_line.clear();
    if (row.copy)
      rightClick(row.at.x(), row.at.y());
    else
      click(row.at.x(), row.at.y());
    EXPECT_EQ(message_line, QString::fromUtf8(row.message));
    // Nothing is reset between rows, so the count stays 0 only if no row so far has recorded a
    // step.
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(driver.ctx().modified);
    EXPECT_EQ(driver.figText(), before);
  }
  // The same objects turn by quarter turns.
  driver.selectCommand(cmd::Rotate270);
  // The turns add up. Each goes about the hit point, which therefore stays on the outline, and the
  // same click finds the box again.
  for (int angle : {90, 180, 270}) {
    cur_rotnangle = angle;
    click(1000, 1500);
  }
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(rounded->subType, T_ARCBOX);
}

TEST_F(GestureRotFlipTest, RightPressAddsThreeCopiesAtOneTwoThreeStepsAboutTheHitPoint) {
  driver.selectCommand(cmd::Rotate270);
  cur_rotnangle = 90;
  cur_numcopies = 3;
  FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{1000, 1000}, {2000, 1000}}));
  const QString before = driver.figText();

  rightClick(1500, 1000);
  ASSERT_EQ(driver.objects().size(), 4);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{1000, 1000}, {2000, 1000}})) << "the picked stays";
  // About (1500, 1000), the first copy's start at offset (-500, 0) turns clockwise to (0, -500),
  // giving (1500, 500). The next copies stand at 180 and 270 degrees from the original.
  EXPECT_EQ(pointsOf(driver.objects()[1]), (QList<QPoint>{{1500, 500}, {1500, 1500}}));
  EXPECT_EQ(pointsOf(driver.objects()[2]), (QList<QPoint>{{2000, 1000}, {1000, 1000}}));
  EXPECT_EQ(pointsOf(driver.objects()[3]), (QList<QPoint>{{1500, 1500}, {1500, 500}}));
  EXPECT_EQ(steps(), 3);
  EXPECT_TRUE(driver.ctx().modified);
  // Each copy is its own step, so the count of objects falls 3, 2, 1 and ends with the original
  // alone.
  for (int left = 3; left > 0; --left) {
    driver.ctx().undoQueue.undo();
    EXPECT_EQ(driver.objects().size(), left);
  }
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(GestureRotFlipTest, FlipUpDownMirrorsAboutTheHitPointAndRightPressAddsOneCopy) {
  driver.selectCommand(cmd::FlipXaxis);
  FigLine *line =
      add(testsupport::makeLine(id(), T_POLYLINE, {{1000, 300}, {1000, 500}, {2000, 500}}));
  add(testsupport::makeText(id(), QStringLiteral("alone"), 4000, 4000));
  const QString before = driver.figText();

  click(1500, 500);
  // Mirrored about y = 500: 300 becomes 2 * 500 - 300 = 700, while points on the axis stay.
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{1000, 700}, {1000, 500}, {2000, 500}}));
  EXPECT_EQ(steps(), 1);
  const QString flipped = driver.figText();
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), flipped);
  driver.ctx().undoQueue.undo();

  driver.selectCommand(cmd::FlipYaxis);
  rightClick(1000, 400);
  ASSERT_EQ(driver.objects().size(), 3);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{1000, 300}, {1000, 500}, {2000, 500}}));
  // The axis is now x = 1000, so 2000 becomes 2 * 1000 - 2000 = 0.
  EXPECT_EQ(pointsOf(driver.objects().last()), (QList<QPoint>{{1000, 300}, {1000, 500}, {0, 500}}));
  EXPECT_EQ(steps(), 1);
  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);

  // A lone text is not mirrored.
  driver.ctx().modified = false;
  const int undoable = steps();
  click(4000, 4000);
  EXPECT_EQ(steps(), undoable);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(GestureRotFlipTest, LineLinkedMidSideOfABoxStaysMidSideAfterATurnAndAMirroring) {
  FigLine *box = add(testsupport::makeBox(id(), 1000, 1000, 2000, 2000));
  FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{3000, 1500}, {2000, 1500}}));
  // Points 1 and 2 bound the box's right side, whose middle (2000, 1500) is the line's end.
  // midSide must read the same pair.
  testsupport::linkTo(line->points->next, box, box, 1, 2);
  const auto midSide = [&] {
    const FigPoint *a = box->getPoint(1);
    const FigPoint *b = box->getPoint(2);
    return QPoint((a->x + b->x) / 2, (a->y + b->y) / 2);
  };
  // Turned corners are rounded to whole units: the end may be one off.
  const auto near = [](QPoint p, QPoint q) {
    return std::abs(p.x() - q.x()) <= 1 && std::abs(p.y() - q.y()) <= 1;
  };
  // Walks from the line on every call, so it gives the current position after each turn, undo and
  // redo.
  const auto end = [&] { return QPoint(line->points->next->x, line->points->next->y); };
  const struct {
    const char *name;
    int command;
    int angle;
  } rows[] = {
      {"clockwise 90", cmd::Rotate270, 90},
      {"counter-clockwise 30", cmd::Rotate90, 30},
      {"flip up/down", cmd::FlipXaxis, 0},
      {"flip left/right", cmd::FlipYaxis, 0},
  };
  // Rows build on one another: each ends with a redo, so the next starts from the changed box. The
  // angle 0 in the flip rows is a filler.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    driver.selectCommand(row.command);
    cur_rotnangle = row.angle;
    const int before = steps();
    // A corner of the box is always on it, wherever it went.
    click(box->points->x, box->points->y);
    // Moving the linked line end belongs to the same step as the box, so a single undo restores
    // both.
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(near(end(), midSide())) << end().x() << "," << end().y();
    ASSERT_NE(line->points->next->link, nullptr) << "the line stays linked";
    driver.ctx().undoQueue.undo();
    EXPECT_TRUE(near(end(), midSide())) << end().x() << "," << end().y();
    driver.ctx().undoQueue.redo();
    EXPECT_TRUE(near(end(), midSide())) << end().x() << "," << end().y();
  }
  EXPECT_EQ(box->subType, T_POLYGON) << "the turn by 30 made it a polygon";
}

} // namespace

} // namespace TRAZEL_UNITY_ID
