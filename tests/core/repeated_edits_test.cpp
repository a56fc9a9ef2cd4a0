// Runs of steps that only move points (nudges) keep what the painter found
// about where the objects lie and what the link search found about who links
// to whom, instead of walking the whole drawing again at every step. Whatever
// else happens between two such steps — a line added or deleted, an undo, a
// preview frame with clones standing in, a line appended without a repaint of
// its own — must show: the lines linked to the nudged box follow it, their
// compound's box follows them, and the canvas shows what a full redraw shows.
// No full redraw happens between the steps, since it would start everything
// anew.
#include "GestureDriver.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/w_layers.h"
#include "modes/e_elastic.h"
#include "modes/e_select.h"
#include "modes/mode.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;

enum class Between {
  Nothing,
  LinkedLineAdded,     // a new line linked to the box, as one step
  LinkedLineGrouped,   // the same, added to the compound
  LinkedLineDeleted,   // the top-level linked line deleted, as one step
  UndoneAndRedone,     // the last nudge undone and redone
  PreviewFrame,        // a drag frame of the box, then the drag cancelled
  LineAppendedUnpaint, // a line added as a step over the far box, repainted only with it
  LineGroupedUnpaint,  // the same line added to the compound, whose box grows
};

class RepeatedEdits : public ::testing::TestWithParam<Between> {
protected:
  RepeatedEdits() : driver(400, 200) {}

  CFigContext &ctx() { return driver.ctx(); }
  QList<FigObject *> *top() { return &ctx().drawing.objects; }

  template <class T> T *styled(T *obj) {
    obj->depth = 50;
    obj->thickness = 1;
    return obj;
  }
  template <class T> T *add(T *obj) {
    list_add(&ctx(), top(), styled(obj));
    return obj;
  }

  // The box nudged; a line linked to the middle of its right side at the
  // top level; a compound holding a line linked to the middle of its left
  // side and a small box; a far box; a box far off the canvas.
  void build() {
    box = add(testsupport::makeBox(ctx().getNextId(), 600, 600, 1200, 900));
    right = add(testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{1200, 750}, {1800, 1200}}));
    testsupport::linkTo(right->points, box, box, 1, 2);
    left = styled(testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{600, 750}, {300, 1200}}));
    testsupport::linkTo(left->points, box, box, 3, 4);
    FigLine *small = styled(testsupport::makeBox(ctx().getNextId(), 150, 1200, 450, 1500));
    group = add(testsupport::makeCompound(ctx().getNextId(), {left, small}));
    recomputeCompoundBounds(&ctx(), group);
    far = add(testsupport::makeBox(ctx().getNextId(), 3000, 600, 3900, 1200));
    // Far off the canvas: the drawing spans enough room that the repaints
    // find each object in a few places rather than visiting all every time.
    add(testsupport::makeBox(ctx().getNextId(), 60000, 30000, 60300, 30300));
    driver.redraw();
  }

  void nudge(int dx) {
    box->tagged = true;
    moveTaggedObjects(&ctx(), dx, 0);
    movedBy += dx;
  }

  // The compound's stored corners are those measured from its members now.
  void expectGroupMeasured() {
    const FigPoint ul = group->upperLeft, lr = group->lowerRight;
    recomputeCompoundBounds(&ctx(), group);
    EXPECT_EQ(QPoint(ul.x, ul.y), QPoint(group->upperLeft.x, group->upperLeft.y));
    EXPECT_EQ(QPoint(lr.x, lr.y), QPoint(group->lowerRight.x, group->lowerRight.y));
  }

  GestureDriver driver;
  FigLine *box = nullptr;
  FigLine *right = nullptr;
  FigLine *left = nullptr;
  FigCompound *group = nullptr;
  FigLine *far = nullptr;
  int movedBy = 0;
};

TEST_P(RepeatedEdits, LinkedLinesFollowAndTheCanvasShowsTheDrawing) {
  build();
  // Enough nudges for everything kept between steps to be in use.
  for (int i = 0; i < 4; ++i)
    nudge(i % 2 ? -15 : 30);
  FigLine *added = nullptr;
  bool rightInDrawing = true;
  const int movedBefore = movedBy;
  switch (GetParam()) {
  case Between::Nothing:
    break;
  case Between::LinkedLineAdded:
  case Between::LinkedLineGrouped: {
    added = styled(testsupport::makeLine(ctx().getNextId(), T_POLYLINE,
                                         {{900 + movedBy, 900}, {900 + movedBy, 1500}}));
    testsupport::linkTo(added->points, box, box, 2, 3);
    const bool grouped = GetParam() == Between::LinkedLineGrouped;
    auto *action = new AddAction(added, grouped ? group->members : top());
    action->execute(&ctx());
    if (grouped)
      recomputeCompoundBounds(&ctx(), group);
    ctx().undoQueue.addAction(action);
    refresh_obj_area(&ctx(), grouped ? static_cast<FigObject *>(group) : added, false);
    break;
  }
  case Between::LinkedLineDeleted: {
    refresh_obj_area(&ctx(), right, true);
    auto *action = new DeleteAction(right, top());
    action->execute(&ctx());
    ctx().undoQueue.addAction(action);
    rightInDrawing = false;
    break;
  }
  case Between::UndoneAndRedone:
    ctx().undoQueue.undo();
    ctx().undoQueue.redo();
    break;
  case Between::PreviewFrame: {
    QList<FigObject *> moving{box};
    fix_x = 900;
    fix_y = 750;
    elastic_moveobjects(&ctx(), &moving, 2400, 750);
    elastic_moveobjects(&ctx(), &moving, fix_x, fix_y);
    deleteObjectList(&oldElasticObjectList);
    elastic_forgetGesture();
    break;
  }
  case Between::LineAppendedUnpaint:
  case Between::LineGroupedUnpaint: {
    // Lies within the far box's area: a repaint of that area alone must
    // find it.
    added =
        styled(testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{3150, 750}, {3750, 1050}}));
    const bool grouped = GetParam() == Between::LineGroupedUnpaint;
    auto *action = new AddAction(added, grouped ? group->members : top());
    action->execute(&ctx());
    if (grouped)
      recomputeCompoundBounds(&ctx(), group);
    ctx().undoQueue.addAction(action);
    refresh_obj_area(&ctx(), far, false);
    break;
  }
  }
  for (int i = 0; i < 3; ++i)
    nudge(i % 2 ? -15 : 30);

  const int rightSide = 1200 + movedBy, leftSide = 600 + movedBy;
  EXPECT_EQ(testsupport::pointsOf(box).first(), QPoint(600 + movedBy, 600));
  if (rightInDrawing) {
    EXPECT_EQ(testsupport::pointsOf(right).first(), QPoint(rightSide, 750));
  } else {
    EXPECT_EQ(testsupport::pointsOf(right).first(), QPoint(1200 + movedBefore, 750))
        << "a deleted line stays where it was deleted";
  }
  EXPECT_EQ(testsupport::pointsOf(left).first(), QPoint(leftSide, 750));
  if (added && GetParam() != Between::LineAppendedUnpaint &&
      GetParam() != Between::LineGroupedUnpaint) {
    EXPECT_EQ(testsupport::pointsOf(added).first(), QPoint(900 + movedBy, 900));
  }
  expectGroupMeasured();

  const QImage shown = driver.image().copy();
  driver.redraw();
  EXPECT_TRUE(driver.image() == shown) << "the canvas shows what the drawing holds";
}

std::string caseName(const ::testing::TestParamInfo<Between> &info) {
  static const char *const names[] = {
      "Nothing",         "LinkedLineAdded", "LinkedLineGrouped",   "LinkedLineDeleted",
      "UndoneAndRedone", "PreviewFrame",    "LineAppendedUnpaint", "LineGroupedUnpaint"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, RepeatedEdits,
                         ::testing::Values(Between::Nothing, Between::LinkedLineAdded,
                                           Between::LinkedLineGrouped, Between::LinkedLineDeleted,
                                           Between::UndoneAndRedone, Between::PreviewFrame,
                                           Between::LineAppendedUnpaint,
                                           Between::LineGroupedUnpaint),
                         caseName);

// Copies added by one right click in the rotate mode are painted together
// after the last one: the canvas shows them all as a full redraw does.
TEST(RotatedCopies, ShowAsAFullRedraw) {
  GestureDriver driver(400, 200);
  CFigContext &ctx = driver.ctx();
  auto *line = testsupport::makeLine(ctx.getNextId(), T_POLYLINE, {{1000, 1000}, {2000, 1200}});
  line->depth = 50;
  line->thickness = 2;
  list_add(&ctx, &ctx.drawing.objects, line);
  driver.redraw();
  driver.selectCommand(cmd::Rotate270);
  cur_rotnangle = 30;
  cur_numcopies = 5;
  driver.feed({{GestureDriver::Kind::Press, 1500, 1100, Qt::RightButton},
               {GestureDriver::Kind::Release, 1500, 1100, Qt::RightButton}});
  EXPECT_EQ(ctx.drawing.objects.size(), 6);
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 5);
  const QImage shown = driver.image().copy();
  driver.redraw();
  EXPECT_TRUE(driver.image() == shown) << "every copy is painted";
  cur_numcopies = 1;
  cur_rotnangle = 90;
}

} // namespace

namespace {

// A click finds lines by the box kept around their points: after a step that
// moved a line (and after its undo), the click finds it where it lies now,
// never where it lay when the box was kept.
TEST(KeptBoxSearch, FindsAMovedLineWhereItLiesNow) {
  GestureDriver driver(400, 200);
  CFigContext &ctx = driver.ctx();
  auto *line = testsupport::makeLine(ctx.getNextId(), T_POLYLINE, {{300, 300}, {900, 300}});
  line->depth = 50;
  line->thickness = 1;
  list_add(&ctx, &ctx.drawing.objects, line);
  driver.redraw();
  auto found = [&](int x, int y) {
    int hx = 0, hy = 0;
    return objectSearch(&ctx, x, y, &hx, &hy, nullptr) == line;
  };
  ASSERT_TRUE(found(600, 300));
  line->tagged = true;
  moveTaggedObjects(&ctx, 0, 3000);
  EXPECT_FALSE(found(600, 300)) << "where it lay";
  EXPECT_TRUE(found(600, 3300)) << "where it lies";
  ctx.undoQueue.undo();
  EXPECT_TRUE(found(600, 300));
  EXPECT_FALSE(found(600, 3300));
  ctx.undoQueue.redo();
  EXPECT_TRUE(found(600, 3300));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
