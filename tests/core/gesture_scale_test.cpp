// The scale compound mode driven without a window: a corner drag scales a
// compound about the opposite corner keeping its aspect, an edge drag along
// one axis; lines linked from outside keep their end on it; the release is
// one undo step that undo takes back exactly, and drags that would flatten
// the compound or change nothing, and every cancel, leave no trace.
#include "GestureDriver.h"
#include "drawing_fixtures.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/settings.h"
#include "model/u_compound.h"
#include "model/w_layers.h"
#include "modes/e_scale.h"
#include "modes/mode.h"

#include <gtest/gtest.h>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

class GestureScaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedGrid = gridPreferences;
    gridPreferences.snapFlags = 0;
    // At 80 ppi and zoom 1.5 one pixel is ten units: the canvas shows the
    // compound and where it is dragged, and a handle is hit within 20.
    driver.ctx().zoom = 1.5f;
  }
  void TearDown() override { gridPreferences = savedGrid; }

  CFigContext &ctx() { return driver.ctx(); }
  QList<FigObject *> *root() { return ctx().getWorkingRoot(); }
  qsizetype steps() { return ctx().undoQueue.undoList.size(); }
  long id() { return ctx().getNextId(); }

  // A compound (0, 0)-(1000, 500): a hairline box and a text of size 10
  // inside it; optionally a line outside linked to the middle of the box's
  // right side.
  FigCompound *compound(bool withLinkedLine = false) {
    box = testsupport::makeBox(id(), 0, 0, 1000, 500);
    box->thickness = 0;
    box->depth = 50;
    text = testsupport::makeText(id(), QStringLiteral("label"), 200, 300);
    text->fontSize = 10;
    text->depth = 40;
    FigCompound *c = testsupport::makeCompound(id(), {box, text});
    recomputeCompoundBounds(&ctx(), c);
    list_add(&ctx(), root(), c);
    if (withLinkedLine) {
      linked = testsupport::makeLine(id(), T_POLYLINE, {{1000, 250}, {1500, 250}});
      linked->thickness = 1;
      linked->depth = 60;
      testsupport::linkTo(linked->points, box, box, 1, 2);
      list_add(&ctx(), root(), linked);
    }
    return c;
  }

  void drag(QPoint from, std::initializer_list<QPoint> through, QPoint to) {
    std::vector<GestureDriver::Row> rows{{Kind::Press, from.x(), from.y()}};
    for (QPoint p : through)
      rows.push_back({Kind::Move, p.x(), p.y()});
    rows.push_back({Kind::Move, to.x(), to.y()});
    rows.push_back({Kind::Release, to.x(), to.y()});
    driver.feed(rows);
  }

  // The mode waits for the next press and holds nothing of the gesture.
  void expectIdle() {
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(canvas_leftbut_proc, init_scale_compound);
    EXPECT_EQ(canvas_leftbutUp_proc, nullptr);
    EXPECT_EQ(canvas_locmove_proc2, nullptr);
    EXPECT_EQ(canvas_middlebut_proc, nullptr);
    EXPECT_EQ(ctx().movingObjects, nullptr);
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
  }

  static QPoint lowerRight(const FigCompound *c) {
    return QPoint(c->lowerRight.x, c->lowerRight.y);
  }

  GestureDriver driver;
  GridPreferences savedGrid;
  FigLine *box = nullptr;
  FigText *text = nullptr;
  FigLine *linked = nullptr;
};

TEST_F(GestureScaleTest, CornerDragKeepsTheAspectAndLinkedLinesFollowInOneStep) {
  FigCompound *c = compound(true);
  ASSERT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(0, 0));
  ASSERT_EQ(lowerRight(c), QPoint(1000, 500));
  driver.selectCommand(cmd::Scale);
  const QString before = driver.figText();

  drag({1000, 500}, {{1200, 520}, {1700, 510}}, {2000, 500});

  EXPECT_EQ(lowerRight(c), QPoint(1844, 922));
  EXPECT_EQ(testsupport::pointsOf(box),
            (QList<QPoint>{{0, 0}, {1844, 0}, {1844, 922}, {0, 922}, {0, 0}}));
  EXPECT_EQ(QPoint(text->x, text->y), QPoint(369, 553));
  EXPECT_EQ(text->fontSize, 18);
  EXPECT_EQ(testsupport::pointsOf(linked), (QList<QPoint>{{1844, 461}, {1500, 250}}))
      << "the linked end stays on the box's right side";
  ASSERT_NE(linked->points->link, nullptr);
  EXPECT_EQ(linked->points->link->targetObjId, box->id);
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx().modified);
  EXPECT_EQ(ctx().curObject, c);
  EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");
  expectIdle();

  const QString scaled = driver.figText();
  ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), scaled);
}

TEST_F(GestureScaleTest, EdgesScaleOneAxisAndTheOppositeEdgeStays) {
  const struct {
    const char *name;
    QPoint press, release;
    QList<QPoint> box;
  } rows[] = {
      {"right edge", {1000, 250}, {1500, 400}, {{0, 0}, {1500, 0}, {1500, 500}, {0, 500}, {0, 0}}},
      {"left edge",
       {0, 100},
       {-500, 900},
       {{-500, 0}, {1000, 0}, {1000, 500}, {-500, 500}, {-500, 0}}},
      {"bottom edge", {600, 500}, {50, 1000}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}},
      {"top edge", {600, 0}, {3000, 250}, {{0, 250}, {1000, 250}, {1000, 500}, {0, 500}, {0, 250}}},
      {"right edge across the left one mirrors",
       {1000, 250},
       {-1000, 250},
       {{0, 0}, {-1000, 0}, {-1000, 500}, {0, 500}, {0, 0}}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    FigCompound *c = compound();
    driver.selectCommand(cmd::Scale);
    const QString before = driver.figText();
    drag(row.press, {}, row.release);
    EXPECT_EQ(testsupport::pointsOf(box), row.box);
    EXPECT_EQ(steps(), 1);
    expectIdle();
    ctx().undoQueue.undo();
    EXPECT_EQ(driver.figText(), before);
    ctx().undoQueue.clearUndoList();
    ctx().undoQueue.clearRedoList();
    list_delete(&ctx(), root(), c);
    delete c;
    ctx().resetModifiedflag();
  }
}

TEST_F(GestureScaleTest, UndoOfADragToAThirdGivesTheTextItsSizeBack) {
  FigCompound *c = compound();
  driver.selectCommand(cmd::Scale);
  const QString before = driver.figText();
  drag({1000, 500}, {{700, 300}}, {333, 167});
  EXPECT_EQ(lowerRight(c), QPoint(333, 167));
  EXPECT_EQ(text->fontSize, 3);
  EXPECT_EQ(steps(), 1);
  const QString scaled = driver.figText();
  for (int cycle = 0; cycle < 3; ++cycle) {
    ctx().undoQueue.undo();
    EXPECT_EQ(text->fontSize, 10);
    EXPECT_EQ(driver.figText(), before);
    ctx().undoQueue.redo();
    EXPECT_EQ(text->fontSize, 3);
    EXPECT_EQ(driver.figText(), scaled);
  }
}

// Factors of 0 would flatten the compound for good, factors of 1 change
// nothing: such releases record nothing and leave the mark alone.
TEST_F(GestureScaleTest, ReleasesThatFlattenOrChangeNothingRecordNothing) {
  compound(true);
  const QString before = driver.figText();
  const struct {
    const char *name;
    bool snap;
    QPoint press, release;
  } rows[] = {
      {"corner onto the fixed corner", false, {1000, 500}, {0, 0}},
      {"corner a hair from the fixed corner", false, {1000, 500}, {1, 0}},
      {"right edge onto the left edge", false, {1000, 250}, {0, 250}},
      {"bottom edge onto the top edge", false, {500, 500}, {500, 0}},
      {"left edge onto the right edge", false, {0, 250}, {1000, 100}},
      {"snapped corner onto the fixed corner's x", true, {1000, 500}, {0, 700}},
      {"snapped corner onto the fixed corner's y", true, {1000, 500}, {1500, 0}},
      {"corner back where it was pressed", false, {1000, 500}, {1000, 500}},
      {"right edge back, moved along it", false, {1000, 250}, {1000, 420}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    gridPreferences.snapFlags = row.snap ? SNAP_TO_GRID : 0;
    driver.selectCommand(cmd::Scale);
    drag(row.press, {{1400, 700}}, row.release);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx().modified);
    EXPECT_EQ(driver.figText(), before);
    expectIdle();
  }
}

TEST_F(GestureScaleTest, AFrameThatWouldFlattenKeepsThePreviousOne) {
  compound();
  driver.selectCommand(cmd::Scale);
  driver.feed({{Kind::Press, 1000, 250}, {Kind::Move, 1500, 250}});
  const QImage shown = driver.image().copy();
  const int shownX = cur_x;
  driver.feed({{Kind::Move, 0, 250}});
  EXPECT_EQ(cur_x, shownX);
  EXPECT_EQ(driver.image(), shown);
  // Further on the frames go on.
  driver.feed({{Kind::Move, 1200, 250}, {Kind::Release, 1200, 250}});
  EXPECT_EQ(testsupport::pointsOf(box),
            (QList<QPoint>{{0, 0}, {1200, 0}, {1200, 500}, {0, 500}, {0, 0}}));
  EXPECT_EQ(steps(), 1);
}

// Along an axis without extent there is nothing to scale: the factor there
// is 1, and the other axis scales as for any compound.
TEST_F(GestureScaleTest, ACompoundWithoutHeightScalesAlongItsWidth) {
  FigLine *flat = testsupport::makeLine(id(), T_POLYLINE, {{0, 0}, {1000, 0}});
  flat->thickness = 0;
  flat->depth = 50;
  FigCompound *c = testsupport::makeCompound(id(), {flat});
  recomputeCompoundBounds(&ctx(), c);
  list_add(&ctx(), root(), c);
  ASSERT_EQ(c->upperLeft.y, c->lowerRight.y);
  driver.selectCommand(cmd::Scale);

  drag({1000, 0}, {{1500, 200}}, {2000, 300});
  EXPECT_EQ(testsupport::pointsOf(flat), (QList<QPoint>{{0, 0}, {2022, 0}}));
  EXPECT_EQ(steps(), 1);
  expectIdle();

  // Its bottom edge is its top edge: dragging it scales nothing.
  drag({500, 0}, {{500, 400}}, {500, 600});
  EXPECT_EQ(testsupport::pointsOf(flat), (QList<QPoint>{{0, 0}, {2022, 0}}));
  EXPECT_EQ(steps(), 1);
  expectIdle();
}

// At high zoom two pixels are less than half a unit: the handles are still
// found within one unit.
TEST_F(GestureScaleTest, HandlesAreFoundAtEveryZoom) {
  FigCompound *c = compound();
  const struct {
    const char *name;
    float zoom;
    QPoint press, release, lowerRight;
  } rows[] = {
      {"corner at zoom 15, two units off", 15.0f, {1002, 502}, {1500, 750}, {1500, 750}},
      {"corner at zoom 200, one unit off", 200.0f, {1001, 501}, {1500, 750}, {1500, 750}},
      {"right edge at zoom 200", 200.0f, {1000, 250}, {1500, 250}, {1500, 500}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ctx().zoom = row.zoom;
    driver.selectCommand(cmd::Scale);
    drag(row.press, {}, row.release);
    EXPECT_EQ(lowerRight(c), row.lowerRight);
    EXPECT_EQ(steps(), 1);
    ctx().undoQueue.undo();
    ctx().undoQueue.clearRedoList();
    EXPECT_EQ(lowerRight(c), QPoint(1000, 500));
  }
  // Three units off at zoom 200 is no handle.
  driver.selectCommand(cmd::Scale);
  driver.feed({{Kind::Press, 1003, 250}});
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(ctx().curObject, nullptr);
}

// Right press, a tool change, and the window's cancel (Save, Close, Escape)
// during the drag: the drawing and the screen as they were, no step.
TEST_F(GestureScaleTest, CancelsLeaveNoTrace) {
  compound(true);
  driver.redraw();
  const QImage start = driver.image().copy();
  const QString before = driver.figText();
  const struct {
    const char *name;
    std::function<void()> cancel;
  } rows[] = {
      {"right press",
       [this] {
         driver.feed({{Kind::Press, 1800, 900, Qt::RightButton}});
       }},
      {"tool change", [this] { driver.selectCommand(cmd::Rotate270); }},
      {"window cancel", [this] { driver.cancelGesture(1800, 900); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    driver.selectCommand(cmd::Scale);
    driver.feed({{Kind::Press, 1000, 500},
                 {Kind::Move, 1500, 700},
                 {Kind::Move, 600, 300},
                 {Kind::Move, 1900, 950}});
    ASSERT_NE(action_on, 0);
    row.cancel();
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(ctx().movingObjects, nullptr);
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx().modified);
    EXPECT_EQ(driver.figText(), before);
    EXPECT_EQ(driver.image(), start) << "the last frame is wiped";
    // A release after it does nothing.
    driver.feed({{Kind::Release, 1900, 950}});
    EXPECT_EQ(steps(), 0);
  }
}

// A frame shows exactly what the release at that point leaves, the linked
// line's end included; the real objects stay as they were until then.
TEST_F(GestureScaleTest, AFrameShowsWhatTheReleaseGives) {
  compound(true);
  const QList<QPoint> boxBefore = testsupport::pointsOf(box);
  const QList<QPoint> lineBefore = testsupport::pointsOf(linked);
  driver.redraw();
  const QImage start = driver.image().copy();
  driver.selectCommand(cmd::Scale);
  driver.feed({{Kind::Press, 1000, 500}, {Kind::Move, 300, 100}, {Kind::Move, 2000, 500}});
  const QImage frame = driver.image().copy();
  ASSERT_NE(frame, start);
  EXPECT_EQ(testsupport::pointsOf(box), boxBefore);
  EXPECT_EQ(testsupport::pointsOf(linked), lineBefore);
  driver.feed({{Kind::Release, 2000, 500}});
  const QImage released = driver.image().copy();
  driver.redraw();
  EXPECT_EQ(frame, driver.image());
  EXPECT_EQ(released, driver.image());
}

// Inside an opened compound only its members are picked; the box of the
// compound holding the scaled one follows the step, its undo and redo.
TEST_F(GestureScaleTest, InsideAnOpenedCompoundOnlyMembersArePicked) {
  FigCompound *inner = compound();
  list_delete(&ctx(), root(), inner);
  FigLine *far = testsupport::makeBox(id(), -1000, -1000, -500, -500);
  far->thickness = 0;
  far->depth = 50;
  FigCompound *outer = testsupport::makeCompound(id(), {inner, far});
  recomputeCompoundBounds(&ctx(), outer);
  list_add(&ctx(), root(), outer);
  FigLine *outside = testsupport::makeBox(id(), 2000, 2000, 2500, 2500);
  outside->thickness = 0;
  outside->depth = 50;
  FigCompound *other = testsupport::makeCompound(id(), {outside});
  recomputeCompoundBounds(&ctx(), other);
  list_add(&ctx(), root(), other);
  ASSERT_EQ(lowerRight(outer), QPoint(1000, 500));
  open_compound(&ctx(), outer);
  driver.selectCommand(cmd::Scale);

  driver.feed({{Kind::Press, 2500, 2500}});
  EXPECT_EQ(action_on, 0) << "a compound outside the opened one is not picked";
  EXPECT_EQ(ctx().curObject, nullptr);

  drag({1000, 500}, {{1500, 600}}, {2000, 500});
  EXPECT_EQ(lowerRight(inner), QPoint(1844, 922));
  EXPECT_EQ(lowerRight(outer), QPoint(1844, 922));
  EXPECT_EQ(lowerRight(other), QPoint(2500, 2500));
  EXPECT_EQ(steps(), 1);
  ctx().undoQueue.undo();
  EXPECT_EQ(lowerRight(inner), QPoint(1000, 500));
  EXPECT_EQ(lowerRight(outer), QPoint(1000, 500));
  ctx().undoQueue.redo();
  EXPECT_EQ(lowerRight(outer), QPoint(1844, 922));
  close_compound(&ctx(), false);
  EXPECT_EQ(lowerRight(outer), QPoint(1844, 922));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
