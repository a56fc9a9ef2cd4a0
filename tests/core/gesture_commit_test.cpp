// The shared end of every drawing gesture, driven without a window by a
// minimal box-drawing mode built from the machinery: the mode's handlers are
// installed with set_functions, its band follows the pointer, and a finished
// object becomes one undo step with the creation values of the current
// attributes; a cancelled one leaves no trace.
#include "GestureDriver.h"

#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/modeHooks.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// The minimal mode: first press fixes a corner, moves pull the band, the
// next press commits the box, a right press cancels.
void probe_selected(CFigContext *ctx);

void probe_finish(CFigContext *ctx, int x, int y) {
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  auto *box = new FigLine;
  setCreationValues(ctx, box);
  box->subType = T_BOX;
  box->points =
      testsupport::makeChain({{fix_x, fix_y}, {x, fix_y}, {x, y}, {fix_x, y}, {fix_x, fix_y}});
  commitNewObject(ctx, box, probe_selected);
}

void probe_cancel(CFigContext *ctx, int, int) {
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  probe_selected(ctx);
}

void probe_init(CFigContext *ctx, int x, int y) {
  ctx->curObject = nullptr;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  set_functions(nullptr, nullptr, resizing_box, probe_finish, probe_cancel);
  elastic_box(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  elastic_proc = elastic_box;
}

void probe_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, probe_init, nullptr);
  reset_action_on();
}

class GestureCommitTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedEntry = modeEntryFor(cmd::Box);
    setModeEntry(cmd::Box, probe_selected);
    modehooks::hooks().showAttributesBar = [this](CFigContext *, FigObject *object) {
      shown.append(object);
    };
    // An object selected before the gesture.
    earlier = testsupport::makeBox(driver.ctx().getNextId(), 3000, 3000, 4500, 4500);
    earlier->tagged = true;
    earlier->marked = 2;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), earlier);
    driver.redraw();
    driver.selectCommand(cmd::Box);
  }
  void TearDown() override { setModeEntry(cmd::Box, savedEntry); }

  GestureDriver driver;
  ModeEntry savedEntry = nullptr;
  FigLine *earlier = nullptr; // borrows: owned by the document
  QList<FigObject *> shown;
};

TEST_F(GestureCommitTest, AFinishedObjectIsOneStepWithTheCurrentAttributes) {
  cur_depth = 40;
  cur_linestyle = 1;
  cur_linewidth = 3;
  cur_styleval = 5.0f;
  CFigContext &ctx = driver.ctx();
  ctx.penColor = 4;
  ctx.fillColor = 2;
  ctx.areaFill = 20;
  const long nextId = ctx.lastId + 1;

  driver.feed({{Kind::Press, 300, 300}, {Kind::Move, 600, 450}, {Kind::Move, 900, 600}});
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(elastic_proc, elastic_box);
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 0) << "nothing recorded while the band moves";
  driver.feed({{Kind::Press, 900, 600}});

  ASSERT_EQ(driver.objects().size(), 2);
  auto *box = static_cast<FigLine *>(driver.objects().last());
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
  EXPECT_TRUE(ctx.modified);
  EXPECT_EQ(box->id, nextId);
  EXPECT_EQ(box->depth, 40);
  EXPECT_EQ(box->lineStyle, 1);
  EXPECT_EQ(box->thickness, 3);
  EXPECT_EQ(box->styleVal, 10.0f);
  EXPECT_EQ(box->penColor, 4);
  EXPECT_EQ(box->fillColor, 2);
  EXPECT_EQ(box->areaFill, 20);
  EXPECT_EQ(box->penStyle, 0);
  EXPECT_EQ(box->convertedFromSubType, -1);
  EXPECT_EQ(ctx.depthCounts[40], 1) << "the depth count follows the new object";

  // The new object alone is selected and current; its attributes are shown.
  EXPECT_TRUE(box->tagged);
  EXPECT_EQ(box->marked, 2);
  EXPECT_FALSE(earlier->tagged);
  EXPECT_EQ(ctx.curObject, box);
  EXPECT_EQ(shown, QList<FigObject *>({box}));

  // The mode is ready for the next object.
  EXPECT_EQ(canvas_leftbut_proc, probe_init);
  EXPECT_EQ(canvas_locmove_proc, nullptr);
  EXPECT_EQ(canvas_middlebut_proc, nullptr);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(elastic_proc, nullptr);

  // No band is left in the back buffer: it is what a full repaint shows.
  const QImage committed = driver.image().copy();
  driver.redraw();
  EXPECT_EQ(driver.image(), committed);

  const QString text = driver.figText();
  EXPECT_TRUE(text.contains(QStringLiteral("2 2 1 3 4 2 40 0 20 10.000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\t 300 300 900 300 900 600 300 600 300 300\n")))
      << text.toStdString();

  driver.redraw(); // undo and redo repaint into the back buffer
  ctx.undoQueue.undo();
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_EQ(ctx.depthCounts[40], 0);
  ctx.undoQueue.redo();
  EXPECT_EQ(driver.objects().size(), 2);
}

TEST_F(GestureCommitTest, ARightPressCancelsWithoutATrace) {
  const QImage before = driver.image().copy();
  driver.feed({{Kind::Press, 300, 300},
               {Kind::Move, 1200, 450},
               {Kind::Move, 900, 2600},
               {Kind::Press, 900, 2600, Qt::RightButton}});
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_TRUE(earlier->tagged) << "the selection stays";
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(canvas_leftbut_proc, probe_init);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(driver.image(), before) << "the band is erased";
}

// A commit inside an opened compound adds the object to the compound.
TEST_F(GestureCommitTest, TheObjectJoinsTheWorkingRoot) {
  FigCompound *open = testsupport::makeCompound(driver.ctx().getNextId(), {});
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), open);
  driver.ctx().workingRoot = open->members;
  driver.feed({{Kind::Press, 300, 300}, {Kind::Move, 900, 600}, {Kind::Press, 900, 600}});
  ASSERT_EQ(open->members->size(), 1);
  EXPECT_EQ(driver.ctx().curObject, open->members->first());
  EXPECT_EQ(driver.ctx().drawing.objects.size(), 2);
  driver.ctx().workingRoot = nullptr;
}

TEST(CreationValues, ReplaceWhatTheObjectHeld) {
  resetEditorState();
  CFigContext ctx;
  FigEllipse ellipse;
  ellipse.id = 77;
  ellipse.comment = QStringLiteral("old");
  ellipse.forwardArrow = testsupport::makeArrow(1, 1, 1.0f, 60.0f, 120.0f);
  ellipse.convertedFromSubType = 3;
  ellipse.penStyle = -1;
  ellipse.tagged = true;
  ellipse.marked = 2;
  ellipse.ignore = true;
  setCreationValues(&ctx, &ellipse);
  EXPECT_EQ(ellipse.id, ctx.lastId);
  EXPECT_EQ(ellipse.depth, 50);
  EXPECT_EQ(ellipse.thickness, 1);
  EXPECT_EQ(ellipse.styleVal, 4.0f) << "(1 + 1) * 4.0 / 2";
  EXPECT_EQ(ellipse.penColor, 0);
  EXPECT_EQ(ellipse.fillColor, 7);
  EXPECT_EQ(ellipse.areaFill, -1);
  EXPECT_EQ(ellipse.penStyle, 0);
  EXPECT_EQ(ellipse.convertedFromSubType, -1);
  EXPECT_TRUE(ellipse.comment.isEmpty());
  EXPECT_EQ(ellipse.forwardArrow, nullptr);
  EXPECT_FALSE(ellipse.tagged);
  EXPECT_EQ(ellipse.marked, 0);
  EXPECT_FALSE(ellipse.ignore);
  // In single precision, as a file written from it shows.
  cur_linewidth = 2;
  cur_styleval = 3.3f;
  setCreationValues(&ctx, &ellipse);
  EXPECT_EQ(ellipse.styleVal, 3.0f * 3.3f * 0.5f);
  resetEditorState();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
