// The select mode driven without a window: clicks, Shift-clicks and bands tag
// objects without a step; a drag moves the tagged objects (a line linked to
// them following in every frame) as one step; cancelled gestures leave the
// drawing, the history and the canvas as they were; the nudge; and all of it
// inside an opened compound.
#include "GestureDriver.h"
#include "drawing_fixtures.h"
#include "edit/gridSnap.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_compound.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/e_compound.h"
#include "modes/e_select.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/grid.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

FigLine *lineAt(const QList<FigObject *> &list, int index) {
  return static_cast<FigLine *>(list.at(index));
}

class SelectModeTest : public ::testing::Test {
protected:
  SelectModeTest() : driver(400, 200) {}

  CFigContext &ctx() { return driver.ctx(); }
  QList<FigObject *> *root() { return ctx().getWorkingRoot(); }
  qsizetype steps() { return ctx().undoQueue.undoList.size(); }

  template <class T> T *add(T *obj) {
    obj->depth = 50;
    obj->thickness = 1;
    list_add(&ctx(), root(), obj);
    return obj;
  }

  // Three 600 x 300 boxes side by side, 300 units apart.
  void threeBoxes() {
    a = add(testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600));
    b = add(testsupport::makeBox(ctx().getNextId(), 1200, 300, 1800, 600));
    c = add(testsupport::makeBox(ctx().getNextId(), 2100, 300, 2700, 600));
    driver.redraw();
  }

  // A box and a line from the middle of its right side down to the right,
  // its first point linked to that side (segment 1-2).
  void boxAndLinkedLine() {
    a = add(testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600));
    line = add(testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{900, 450}, {1500, 900}}));
    testsupport::linkTo(line->points, a, a, 1, 2);
    driver.redraw();
  }

  QString tags() {
    QString out;
    const std::pair<FigObject *, char> names[] = {{a, 'A'}, {b, 'B'}, {c, 'C'}};
    for (const auto &[obj, name] : names)
      if (obj && obj->tagged)
        out += QLatin1Char(name);
    return out;
  }

  FigObject *named(char name) {
    return name == 'A' ? a : name == 'B' ? b : name == 'C' ? c : nullptr;
  }

  void click(int x, int y, bool shift = false) {
    driver.feed(
        {{Kind::Press, x, y, Qt::LeftButton, shift}, {Kind::Release, x, y, Qt::LeftButton, shift}});
  }
  void band(int x1, int y1, int x2, int y2, bool shift = false) {
    driver.feed({{Kind::Press, x1, y1, Qt::LeftButton, shift},
                 {Kind::Move, (x1 + x2) / 2, (y1 + y2) / 2},
                 {Kind::Move, x2, y2},
                 {Kind::Release, x2, y2}});
  }

  // The mode is idle again with nothing of a gesture left over.
  void expectIdle() {
    EXPECT_EQ(cur_command, cmd::SelectObjects);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(canvas_leftbut_proc, init_tagging);
    EXPECT_EQ(canvas_middlebut_proc, cancel_clipselect);
    EXPECT_EQ(canvas_leftbutUp_proc, nullptr);
    EXPECT_EQ(canvas_locmove_proc, nullptr);
    EXPECT_EQ(canvas_locmove_proc2, nullptr);
    EXPECT_EQ(ctx().movingObjects, nullptr);
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
  }

  // What a full repaint of the document shows equals the canvas as it is.
  void expectCanvasAsRedrawn() {
    const QImage shown = driver.image().copy();
    driver.redraw();
    const QImage &redrawn = driver.image();
    EXPECT_TRUE(redrawn == shown) << "the canvas shows what the drawing holds";
    // The painter goes on for what the test does next.
    driver.redraw();
  }

  GestureDriver driver;
  FigLine *a = nullptr;
  FigLine *b = nullptr;
  FigLine *c = nullptr;
  FigLine *line = nullptr;
};

TEST_F(SelectModeTest, ClicksAndShiftClicksTagWithoutAStep) {
  threeBoxes();
  driver.selectCommand(cmd::SelectObjects);
  const struct {
    int x, y;
    bool shift;
    const char *tagged;
    char current; // the current object's name, 0 for none
  } rows[] = {
      {300, 450, false, "A", 'A'},
      {1200, 450, true, "AB", 'B'},
      // A tagged object clicked keeps the others for a drag of them all.
      {300, 450, false, "AB", 'A'},
      {300, 450, true, "B", 0},
      {2100, 450, false, "C", 'C'},
      // A Shift-click beside every object is a band that encloses nothing:
      // the selection stays, and its only object becomes current.
      {1500, 1500, true, "C", 'C'},
      {1500, 1500, false, "", 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << "," << row.y << " shift " << row.shift);
    click(row.x, row.y, row.shift);
    EXPECT_EQ(tags(), QString::fromLatin1(row.tagged));
    EXPECT_EQ(ctx().curObject, named(row.current));
    expectIdle();
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
}

TEST_F(SelectModeTest, ABandTagsExactlyTheEnclosedObjectsAndAShiftBandTogglesThem) {
  threeBoxes();
  driver.selectCommand(cmd::SelectObjects);
  const struct {
    int x1, y1, x2, y2;
    bool shift;
    const char *tagged;
  } rows[] = {
      {150, 150, 1950, 750, false, "AB"},
      // Drawn from the lower right; C lies half outside.
      {2400, 750, 1000, 150, false, "B"},
      {1000, 150, 2850, 750, true, "C"},
      {150, 150, 1950, 750, true, "ABC"},
      {1000, 1000, 1000, 1000, false, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " shift " << row.shift);
    band(row.x1, row.y1, row.x2, row.y2, row.shift);
    EXPECT_EQ(tags(), QString::fromLatin1(row.tagged));
    expectIdle();
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
  expectCanvasAsRedrawn();
}

TEST_F(SelectModeTest, ADraggedBoxTakesItsLinkedLineAlongInEveryFrameAndInOneStep) {
  boxAndLinkedLine();
  const QString before = driver.figText();
  driver.selectCommand(cmd::SelectObjects);
  const QList<QPoint> box0 = testsupport::pointsOf(a);
  const QList<QPoint> line0 = testsupport::pointsOf(line);

  driver.feed({{Kind::Press, 300, 450}});
  EXPECT_EQ(ctx().curObject, a);
  for (int dx : {150, 450, 600}) {
    SCOPED_TRACE(dx);
    driver.feed({{Kind::Move, 300 + dx, 450}});
    EXPECT_EQ(cur_command, cmd::DragSelected);
    // The frame shows the line's linked end where the release will put it;
    // the drawing holds the real objects, unchanged.
    ASSERT_EQ(oldElasticObjectList.size(), 2);
    EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 0)),
              (QList<QPoint>{{900 + dx, 450}, {1500, 900}}));
    EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 1)).first(),
              QPoint(300 + dx, 300));
    EXPECT_EQ(root()->at(0), a);
    EXPECT_EQ(root()->at(1), line);
    EXPECT_EQ(testsupport::pointsOf(a), box0);
    EXPECT_EQ(testsupport::pointsOf(line), line0);
  }
  driver.feed({{Kind::Release, 900, 450}});

  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx().modified);
  EXPECT_EQ(testsupport::pointsOf(a),
            (QList<QPoint>{{900, 300}, {1500, 300}, {1500, 600}, {900, 600}, {900, 300}}));
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{1500, 450}, {1500, 900}}));
  EXPECT_TRUE(a->tagged) << "the dragged objects stay tagged";
  EXPECT_EQ(ctx().curObject, a);
  expectIdle();
  expectCanvasAsRedrawn();

  // Saved and read back, both moved and the link kept.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dragged.fig"));
  ASSERT_TRUE(write_file(&ctx(), path));
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, path));
  ASSERT_EQ(reread.drawing.objects.size(), 2);
  FigLine *readLine = lineAt(reread.drawing.objects, 1);
  EXPECT_EQ(testsupport::pointsOf(readLine), (QList<QPoint>{{1500, 450}, {1500, 900}}));
  ASSERT_NE(readLine->points->link, nullptr);
  EXPECT_EQ(readLine->points->link->targetObjId, reread.drawing.objects.at(0)->id);

  const QString moved = driver.figText();
  ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), moved);
}

TEST_F(SelectModeTest, TheGrabPointIsThePointHitNotThePress) {
  threeBoxes();
  driver.selectCommand(cmd::SelectObjects);
  // Ten units beside the left side still hits it, at x 300.
  driver.feed({{Kind::Press, 310, 450}, {Kind::Move, 610, 450}, {Kind::Release, 610, 450}});
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(610, 300));
}

TEST_F(SelectModeTest, AClickOnATaggedObjectDragsTheWholeSelection) {
  threeBoxes();
  driver.selectCommand(cmd::SelectObjects);
  band(150, 150, 1950, 750);
  driver.feed({{Kind::Press, 1200, 450}, {Kind::Move, 1200, 900}, {Kind::Release, 1200, 1050}});
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(300, 900));
  EXPECT_EQ(testsupport::pointsOf(b).first(), QPoint(1200, 900));
  EXPECT_EQ(testsupport::pointsOf(c).first(), QPoint(2100, 300));
  EXPECT_EQ(steps(), 1);
  expectCanvasAsRedrawn();
  ctx().undoQueue.undo();
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(300, 300));
  EXPECT_EQ(testsupport::pointsOf(b).first(), QPoint(1200, 300));
}

// Right press, Escape (the window cancels the gesture) or a tool change in
// the middle of a drag, a band or a paste: no step, no mark, no clone left,
// the canvas as the drawing is.
enum class Gesture { Drag, Band, Paste };
enum class Cancel { RightPress, Escape, ToolChange };

class CancelledGestureTest : public SelectModeTest,
                             public ::testing::WithParamInterface<std::tuple<Gesture, Cancel>> {};

TEST_P(CancelledGestureTest, LeavesNoTrace) {
  const auto [gesture, cancel] = GetParam();
  boxAndLinkedLine();
  a->tagged = true;
  driver.selectCommand(cmd::SelectObjects);
  if (gesture == Gesture::Paste) {
    QList<FigObject *> both{a, line};
    setClipboard(cloneObjectsAndMaintainLinks(&ctx(), &both));
  }
  const QString before = driver.figText();
  const qsizetype count = root()->size();

  switch (gesture) {
  case Gesture::Drag:
    driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 900, 900}, {Kind::Move, 1500, 1500}});
    break;
  case Gesture::Band:
    driver.feed({{Kind::Press, 150, 1500}, {Kind::Move, 1500, 150}});
    break;
  case Gesture::Paste:
    driver.paste(1500, 1500);
    driver.feed({{Kind::Move, 2100, 900}, {Kind::Move, 2400, 1200}});
    break;
  }
  ASSERT_TRUE(gestureInProgress());
  switch (cancel) {
  case Cancel::RightPress:
    driver.feed({{Kind::Press, 1500, 1500, Qt::RightButton}});
    break;
  case Cancel::Escape:
    driver.cancelGesture(1500, 1500);
    break;
  case Cancel::ToolChange:
    driver.selectCommand(cmd::Box);
    break;
  }

  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(root()->size(), count) << "no clone left in the drawing";
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
  EXPECT_EQ(driver.figText(), before);
  EXPECT_EQ(ctx().movingObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");
  expectCanvasAsRedrawn();
  setClipboard(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryGestureAndWayOut, CancelledGestureTest,
    ::testing::Combine(::testing::Values(Gesture::Drag, Gesture::Band, Gesture::Paste),
                       ::testing::Values(Cancel::RightPress, Cancel::Escape, Cancel::ToolChange)));

TEST_F(SelectModeTest, AMoveByNothingIsNoStep) {
  boxAndLinkedLine();
  driver.selectCommand(cmd::SelectObjects);
  // Dragged away and dropped back at the grab point.
  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 900, 900}, {Kind::Release, 300, 450}});
  EXPECT_TRUE(a->tagged);
  moveTaggedObjects(&ctx(), 0, 0);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
  expectIdle();
  expectCanvasAsRedrawn();
}

TEST_F(SelectModeTest, ANudgeIsOneStepAndKeepsTheActiveTool) {
  boxAndLinkedLine();
  driver.selectCommand(cmd::SelectObjects);
  click(300, 450);
  driver.selectCommand(cmd::Box);
  a->tagged = true; // as a palette change would not keep it, tag it again
  const CanvasProc boxPress = canvas_leftbut_proc;
  ASSERT_NE(boxPress, nullptr);

  moveTaggedObjects(&ctx(), 15, -15);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(315, 285));
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{915, 435}, {1500, 900}}));
  EXPECT_EQ(cur_command, cmd::Box) << "the drawing tool stays active";
  EXPECT_EQ(canvas_leftbut_proc, boxPress);
  expectCanvasAsRedrawn();

  ctx().undoQueue.undo();
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{900, 450}, {1500, 900}}));

  // Nothing tagged: nothing moves, nothing is recorded.
  set_tags(root(), false);
  moveTaggedObjects(&ctx(), 15, 0);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(ctx().movingObjects, nullptr);
}

TEST_F(SelectModeTest, DeleteAndBreakWithNothingToWorkOnRecordNothing) {
  threeBoxes();
  b->tagged = true;
  break_compoundobject(&ctx(), 0, 0);
  EXPECT_EQ(steps(), 0) << "no tagged compound";
  set_tags(root(), false);
  QList<FigObject *> *cut = cutTaggedOjects(&ctx());
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(cut->isEmpty());
  delete cut;
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
  EXPECT_EQ(root()->size(), 3);
}

// Inside an opened compound only its members are hit, tagged and moved; the
// compound's box follows them, and closing it makes it the current object.
TEST_F(SelectModeTest, AnOpenedCompoundIsWorkedInAlone) {
  threeBoxes();
  FigLine *outside = add(testsupport::makeBox(ctx().getNextId(), 300, 1200, 900, 1500));
  // A and B grouped; C and the box below stay outside.
  list_delete(&ctx(), root(), a);
  list_delete(&ctx(), root(), b);
  FigCompound *group = testsupport::makeCompound(ctx().getNextId(), {a, b});
  recomputeCompoundBounds(&ctx(), group);
  list_add(&ctx(), root(), group);
  const QPoint lowerRight0(group->lowerRight.x, group->lowerRight.y);
  driver.selectCommand(cmd::SelectObjects);
  open_compound(&ctx(), group);
  ASSERT_EQ(root(), group->members);

  // A band over everything tags the two members only.
  band(150, 150, 2850, 1650);
  EXPECT_EQ(tags(), QStringLiteral("AB"));
  EXPECT_FALSE(outside->tagged);
  // A click on an outer object hits nothing and clears the selection.
  click(300, 1350);
  EXPECT_EQ(tags(), QString());
  EXPECT_EQ(ctx().curObject, nullptr);

  band(150, 150, 1950, 750);
  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 600, 750}, {Kind::Release, 600, 1050}});
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(600, 900));
  EXPECT_EQ(testsupport::pointsOf(b).first(), QPoint(1500, 900));
  EXPECT_EQ(testsupport::pointsOf(c).first(), QPoint(2100, 300));
  EXPECT_EQ(testsupport::pointsOf(outside).first(), QPoint(300, 1200));
  EXPECT_EQ(QPoint(group->lowerRight.x, group->lowerRight.y), lowerRight0 + QPoint(300, 600))
      << "the compound's box follows its members";

  close_compound(&ctx(), false);
  EXPECT_EQ(root(), &ctx().drawing.objects);
  EXPECT_EQ(ctx().curObject, group);
  EXPECT_TRUE(group->tagged);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("opened.fig"));
  ASSERT_TRUE(write_file(&ctx(), path));
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, path));
  ASSERT_EQ(reread.drawing.objects.size(), 3);
  auto *readGroup = static_cast<FigCompound *>(reread.drawing.objects.at(2));
  ASSERT_EQ(readGroup->objectType, O_COMPOUND);
  ASSERT_EQ(readGroup->members->size(), 2);
  EXPECT_EQ(testsupport::pointsOf(lineAt(*readGroup->members, 0)).first(), QPoint(600, 900));

  // Undone after closing: members and box go back together.
  ctx().undoQueue.undo();
  EXPECT_EQ(testsupport::pointsOf(a).first(), QPoint(300, 300));
  EXPECT_EQ(QPoint(group->lowerRight.x, group->lowerRight.y), lowerRight0);
}

// A line inside a compound linked to a dragged box: the frame shows the line
// following and repaints its compound, whose stored box the real drawing
// keeps until the release.
TEST_F(SelectModeTest, AFrameRepaintsTheCompoundOfALinkedLineAndLeavesItsBox) {
  a = add(testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600));
  line = testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{900, 450}, {1500, 900}});
  line->depth = 50;
  line->thickness = 1;
  testsupport::linkTo(line->points, a, a, 1, 2);
  FigLine *mate = testsupport::makeBox(ctx().getNextId(), 1500, 900, 1800, 1200);
  mate->depth = 50;
  FigCompound *group = testsupport::makeCompound(ctx().getNextId(), {line, mate});
  recomputeCompoundBounds(&ctx(), group);
  list_add(&ctx(), root(), group);
  const QPoint upperLeft0(group->upperLeft.x, group->upperLeft.y);
  driver.selectCommand(cmd::SelectObjects);
  driver.redraw();

  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 0, 0}});
  ASSERT_EQ(oldElasticObjectList.size(), 3) << "line, box and the line's compound";
  EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 0)).first(), QPoint(600, 0));
  auto *shownGroup = static_cast<FigCompound *>(oldElasticObjectList.at(2));
  EXPECT_EQ(shownGroup->id, group->id);
  EXPECT_LE(shownGroup->upperLeft.y, 0) << "the frame measured the compound with the line moved";
  EXPECT_EQ(QPoint(group->upperLeft.x, group->upperLeft.y), upperLeft0);
  EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(900, 450));

  driver.feed({{Kind::Release, 0, 0}});
  EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(600, 0));
  EXPECT_LE(group->upperLeft.y, 0) << "the release measures the compound again";
  expectCanvasAsRedrawn();
}

TEST(CompoundTreeTest, TheEnclosingCompoundIsFoundAtAnyDepth) {
  CFigContext ctx;
  FigLine *deep = fixtures::makeLine(&ctx, 10, {{0, 0}, {10, 10}});
  FigLine *mid = fixtures::makeLine(&ctx, 10, {{0, 0}, {10, 10}});
  FigCompound *inner = fixtures::makeCompound(&ctx, {deep});
  FigCompound *outer = fixtures::makeCompound(&ctx, {mid, inner});
  FigLine *stranger = fixtures::makeLine(&ctx, 10, {{0, 0}, {10, 10}});
  const struct {
    FigCompound *root;
    FigObject *obj;
    FigCompound *expected;
  } rows[] = {
      {outer, mid, outer},     {outer, inner, outer},   {outer, deep, inner},
      {inner, deep, inner},    {inner, mid, nullptr},   {outer, stranger, nullptr},
      {nullptr, mid, nullptr}, {outer, outer, nullptr},
  };
  for (const auto &row : rows)
    EXPECT_EQ(getEnclosingCompound(row.root, row.obj), row.expected);
  delete outer;
  delete stranger;
}

TEST(CompoundTreeTest, AllMembersOnHiddenLayersAtAnyDepth) {
  CFigContext ctx;
  FigLine *deep = fixtures::makeLine(&ctx, 10, {{0, 0}, {10, 10}});
  FigLine *mid = fixtures::makeLine(&ctx, 20, {{0, 0}, {10, 10}});
  FigCompound *inner = fixtures::makeCompound(&ctx, {deep});
  FigCompound *outer = fixtures::makeCompound(&ctx, {mid, inner});
  const struct {
    bool show10, show20;
    bool innerHidden, outerHidden;
  } rows[] = {
      {true, true, false, false},
      {false, true, true, false},
      {true, false, false, false},
      {false, false, true, true},
  };
  for (const auto &row : rows) {
    ctx.activeLayers[10] = row.show10;
    ctx.activeLayers[20] = row.show20;
    EXPECT_EQ(isAllMembersOnHiddenLayer(&ctx, inner), row.innerHidden);
    EXPECT_EQ(isAllMembersOnHiddenLayer(&ctx, outer), row.outerHidden);
  }
  EXPECT_TRUE(isAllMembersOnHiddenLayer(&ctx, nullptr));
  delete outer;
}

} // namespace

namespace {

// Every tool's edit inside an opened compound keeps the compound's stored
// box on its members, after the edit, its undo and its redo.
TEST_F(SelectModeTest, EveryEditInsideAnOpenedCompoundKeepsItsBoxOnTheMembers) {
  const struct {
    const char *name;
    int command;
    std::vector<GestureDriver::Row> rows;
  } edits[] = {
      {"drag",
       cmd::SelectObjects,
       {{Kind::Press, 300, 450}, {Kind::Move, 0, 0}, {Kind::Release, 0, 0}}},
      {"rotate", cmd::Rotate270, {{Kind::Press, 300, 450}, {Kind::Release, 300, 450}}},
      {"flip", cmd::FlipXaxis, {{Kind::Press, 600, 600}, {Kind::Release, 600, 600}}},
      {"copy", cmd::Copy, {{Kind::Press, 300, 450}, {Kind::Move, 0, 0}, {Kind::Press, 0, 0}}},
      {"delete", cmd::Delete, {{Kind::Press, 300, 450}, {Kind::Release, 300, 450}}},
  };
  for (const auto &edit : edits) {
    SCOPED_TRACE(edit.name);
    GestureDriver local(400, 200);
    CFigContext &doc = local.ctx();
    FigLine *first = testsupport::makeBox(doc.getNextId(), 300, 300, 900, 600);
    FigLine *second = testsupport::makeBox(doc.getNextId(), 1200, 300, 1800, 600);
    first->depth = second->depth = 50;
    FigCompound *group = testsupport::makeCompound(doc.getNextId(), {first, second});
    recomputeCompoundBounds(&doc, group);
    list_add(&doc, &doc.drawing.objects, group);
    open_compound(&doc, group);
    local.selectCommand(edit.command);
    local.feed(edit.rows);
    ASSERT_EQ(doc.undoQueue.undoList.size(), 1);
    auto expectBoxOnMembers = [&](const char *when) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      group->getBounds(&doc, &x1, &y1, &x2, &y2, true, true);
      EXPECT_EQ(QRect(QPoint(group->upperLeft.x, group->upperLeft.y),
                      QPoint(group->lowerRight.x, group->lowerRight.y)),
                QRect(QPoint(x1, y1), QPoint(x2, y2)))
          << when;
    };
    expectBoxOnMembers("after the edit");
    doc.undoQueue.undo();
    expectBoxOnMembers("after undo");
    doc.undoQueue.redo();
    expectBoxOnMembers("after redo");
    local.selectCommand(cmd::SelectObjects);
    close_compound(&doc, false);
    doc.undoQueue.undo();
    expectBoxOnMembers("after undo, closed");
  }
}

} // namespace

namespace {

// The edges of the dragged objects that snap to the grid are the ones
// nearest to the pointer's first move; an ellipse grabbed at its centre
// snaps with its centre.
TEST_F(SelectModeTest, TheGripsAreTheEdgesNearestToTheFirstMove) {
  a = add(testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600));
  FigEllipse *e = add(testsupport::makeEllipse(ctx().getNextId(), 2400, 1200, 300, 200));
  driver.redraw();
  const struct {
    QPoint press, move;
    int horizontal, vertical;
  } rows[] = {
      {{300, 350}, {305, 355}, ORIENT_LEFT, ORIENT_TOP},
      {{900, 550}, {895, 545}, ORIENT_RIGHT, ORIENT_BOTTOM},
      {{600, 300}, {590, 580}, ORIENT_LEFT, ORIENT_BOTTOM},
      {{2400, 1200}, {2410, 1210}, ORIENT_CENTER, ORIENT_CENTER},
      {{2100, 1200}, {2110, 1210}, ORIENT_LEFT, ORIENT_BOTTOM},
  };
  driver.selectCommand(cmd::SelectObjects);
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message() << row.press.x() << "," << row.press.y());
    driver.feed(
        {{Kind::Press, row.press.x(), row.press.y()}, {Kind::Move, row.move.x(), row.move.y()}});
    ASSERT_EQ(cur_command, cmd::DragSelected);
    // As the snap of the next move decides them.
    settleGrips(&ctx());
    EXPECT_EQ(horizGrip, row.horizontal);
    EXPECT_EQ(vertGrip, row.vertical);
    driver.feed({{Kind::Press, 0, 0, Qt::RightButton}});
  }
  EXPECT_EQ(steps(), 0);
  (void)e;
}

} // namespace

// A gesture's frames keep the lines linked to the dragged box and their
// compound from the first frame; an edit between gestures, an undo or a
// cancelled drag must not leave the next frames with an old set.
TEST_F(SelectModeTest, FramesFollowTheLinksAsTheyAreAfterEditsUndoAndCancel) {
  a = add(testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600));
  line = testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{900, 450}, {1500, 900}});
  line->depth = 50;
  line->thickness = 1;
  testsupport::linkTo(line->points, a, a, 1, 2);
  FigLine *mate = testsupport::makeBox(ctx().getNextId(), 1500, 900, 1800, 1200);
  mate->depth = 50;
  FigCompound *group = testsupport::makeCompound(ctx().getNextId(), {line, mate});
  recomputeCompoundBounds(&ctx(), group);
  list_add(&ctx(), root(), group);
  driver.selectCommand(cmd::SelectObjects);
  driver.redraw();

  auto dragFrames = [&](qsizetype expected) {
    driver.feed({{Kind::Press, 300, 450}});
    for (int dx : {150, 300, 450}) {
      SCOPED_TRACE(dx);
      driver.feed({{Kind::Move, 300 + dx, 450}});
      ASSERT_EQ(oldElasticObjectList.size(), expected);
      EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 0)).first(),
                QPoint(900 + dx, 450));
      EXPECT_EQ(oldElasticObjectList.last()->id, group->id);
      EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(900, 450));
    }
  };

  dragFrames(3);
  driver.feed({{Kind::Release, 750, 450}});
  EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(1350, 450));
  expectCanvasAsRedrawn();
  ctx().undoQueue.undo();
  driver.redraw();
  EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(900, 450));

  // The same drag after the undo, cancelled, then once more.
  dragFrames(3);
  driver.cancelGesture(750, 450);
  expectIdle();
  expectCanvasAsRedrawn();

  // A second line linked to the box, added as an edit: the next drag's
  // frames take it along too.
  FigLine *second =
      add(testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{900, 500}, {1500, 300}}));
  testsupport::linkTo(second->points, a, a, 1, 2);
  ctx().setModifiedflag();
  driver.redraw();
  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 450, 450}});
  ASSERT_EQ(oldElasticObjectList.size(), 4) << "both lines, the box and the compound";
  EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 1)).first(), QPoint(1050, 500));
  driver.feed({{Kind::Move, 600, 450}});
  ASSERT_EQ(oldElasticObjectList.size(), 4);
  EXPECT_EQ(testsupport::pointsOf(lineAt(oldElasticObjectList, 1)).first(), QPoint(1200, 500));
  driver.feed({{Kind::Release, 600, 450}});
  EXPECT_EQ(testsupport::pointsOf(second).first(), QPoint(1200, 500));
  EXPECT_EQ(testsupport::pointsOf(line).first(), QPoint(1200, 450));
  expectCanvasAsRedrawn();
}

// The holders known from the places found once give what the walks over
// the drawing give: the same compounds in the same order, measured alike.
TEST(CompoundTreeTest, KnownHoldersAnswerAsTheWalksDo) {
  CFigContext ctx;
  auto line = [&ctx](int x) { return fixtures::makeLine(&ctx, 10, {{x, 0}, {x + 100, 100}}); };
  FigLine *l1 = line(0), *l2 = line(200), *l3 = line(400), *l4 = line(600), *l5 = line(800),
          *l6 = line(1000);
  FigCompound *c2 = fixtures::makeCompound(&ctx, {l2, l3});
  FigCompound *c1 = fixtures::makeCompound(&ctx, {l1, c2, l4});
  FigCompound *c3 = fixtures::makeCompound(&ctx, {l6});
  for (FigObject *obj : QList<FigObject *>{c1, l5, c3})
    list_add(&ctx, &ctx.drawing.objects, obj);

  const QList<QList<FigObject *>> asked = {{l3, l1, l6, l5}, {l6, l2}, {l5}, {l4, l3, l2, l1}};
  for (const QList<FigObject *> &objects : asked) {
    QList<FigCompound *> walked;
    QList<FigObject *> copy = objects;
    collectParentCompounds(&ctx, &copy, &walked);

    QHash<FigObject *, ObjectPlace> places;
    KnownHolders known;
    findObjectPlaces(&ctx, objects, &places, &known.order);
    ASSERT_EQ(places.size(), objects.size());
    for (FigObject *obj : objects) {
      const ObjectPlace &at = places.value(obj);
      ASSERT_NE(at.list, nullptr);
      EXPECT_EQ(at.list->at(at.index), obj);
      EXPECT_EQ(at.holder, getEnclosingCompound(&ctx, &ctx.drawing.objects, obj));
      known.holderOf.insert(obj, at.holder);
    }
    QList<FigCompound *> fromKnown;
    {
      KnownHoldersScope scope(&known);
      collectParentCompounds(&ctx, &copy, &fromKnown);
    }
    EXPECT_EQ(fromKnown, walked);

    // Moved members, measured with and without the known holders from the
    // same corners: inner holders first, so an outer one sees the new
    // corners of an inner one.
    for (FigObject *obj : objects)
      translate_object(obj, 50, 70);
    const QList<FigCompound *> all{c1, c2, c3};
    auto corners = [&all] {
      QList<QRect> out;
      for (FigCompound *c : all)
        out.append(QRect(QPoint(c->upperLeft.x, c->upperLeft.y),
                         QPoint(c->lowerRight.x, c->lowerRight.y)));
      return out;
    };
    const QList<QRect> before = corners();
    recalculateCompoundBoundsOfParents(&ctx, &copy);
    const QList<QRect> byWalk = corners();
    for (qsizetype i = 0; i < all.size(); ++i) {
      all[i]->upperLeft.x = before[i].left();
      all[i]->upperLeft.y = before[i].top();
      all[i]->lowerRight.x = before[i].right();
      all[i]->lowerRight.y = before[i].bottom();
    }
    {
      KnownHoldersScope scope(&known);
      recalculateCompoundBoundsOfParents(&ctx, &copy);
    }
    EXPECT_EQ(corners(), byWalk);
  }
}

} // namespace TRAZEL_UNITY_ID
