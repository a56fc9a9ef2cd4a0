// The document context: initial state, ids, view, user colours, ownership.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/FigContext.h"
#include "model/settings.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// The tests change the grid preferences and the DPI hook, which are shared by all contexts. The
// fixture saves both before a test and puts them back afterwards, so no test depends on what an
// earlier one left.
class ContextTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    savedGrid = gridPreferences;
    savedDpi = hooks::windowHooks().windowDpi;
  }
  void TearDown() override {
    gridPreferences = savedGrid;
    hooks::windowHooks().windowDpi = savedDpi;
  }
  // A stand-in window: the context only stores and passes the pointer on.
  QTChildFrm *fakeFrame() { return reinterpret_cast<QTChildFrm *>(&frameStandIn); }

  GridPreferences savedGrid;
  // The type is taken from the hook itself, so this field follows if the hook's signature changes.
  decltype(hooks::WindowHooks::windowDpi) savedDpi;
  // Only the address of this number is used. There is no window behind it, so code run with the
  // fake frame must not dereference the pointer.
  int frameStandIn = 0;
};

TEST_F(ContextTest, NewContextHasItsInitialValues) {
  // The constructor reads the preferences, so they are set to their defaults first; otherwise the
  // grid values and the resolution would depend on the surroundings.
  gridPreferences = GridPreferences();
  CFigContext ctx;
  EXPECT_TRUE(ctx.fileName.isEmpty());
  EXPECT_EQ(ctx.frame, nullptr);
  EXPECT_EQ(ctx.painter, nullptr);
  EXPECT_EQ(ctx.drawing.resolution, 1200);
  EXPECT_TRUE(ctx.drawing.objects.isEmpty());
  EXPECT_EQ(ctx.workingRoot, nullptr);
  EXPECT_FALSE(ctx.modified);
  // The queue points back to its context, so the pointer has to name this very object.
  EXPECT_EQ(ctx.undoQueue.context, &ctx);
  EXPECT_EQ(ctx.undoQueue.maxEntries, 10000);
  EXPECT_EQ(ctx.pendingActions, nullptr);
  EXPECT_EQ(ctx.movingObjects, nullptr);
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_EQ(ctx.reshapeCopy, nullptr);
  EXPECT_EQ(ctx.tracePoints, nullptr);
  EXPECT_EQ(ctx.traceTail, nullptr);
  EXPECT_EQ(ctx.shiftX, 0);
  EXPECT_EQ(ctx.shiftY, 0);
  EXPECT_EQ(ctx.zoom, 1.0f);
  // A negative zoom marks that no view has been saved yet.
  EXPECT_EQ(ctx.savedZoom, -1.0f);
  EXPECT_EQ(ctx.pixPerInchX, 80.0f);
  EXPECT_EQ(ctx.pixPerInchY, 80.0f);
  EXPECT_FALSE(ctx.landscape);
  EXPECT_EQ(ctx.paperIndex, 13);
  EXPECT_TRUE(ctx.showMargin);
  EXPECT_TRUE(ctx.flushLeft);
  EXPECT_FALSE(ctx.multiplePages);
  EXPECT_EQ(ctx.magnification, 100.0f);
  EXPECT_FALSE(ctx.dontHide1ptThickness);
  // The getter answers true while the field is false, so it is more than a plain read of the field
  // and the two cannot be swapped.
  EXPECT_TRUE(ctx.getDontHide1ptThickness());
  EXPECT_EQ(ctx.penColor, 0);
  EXPECT_EQ(ctx.fillColor, 7);
  EXPECT_EQ(ctx.areaFill, -1);
  EXPECT_EQ(ctx.transparentColor, -2);
  EXPECT_EQ(ctx.paintMode, 10);
  for (int d = 0; d < FIG_DEPTH_COUNT; d++) {
    // ASSERT ends the test at the first wrong depth, and the streamed number tells which one it
    // was.
    ASSERT_TRUE(ctx.activeLayers[d]) << d;
    ASSERT_EQ(ctx.depthCounts[d], 0) << d;
  }
  // Without objects there is no depth range, and -1 stands for that at both ends.
  EXPECT_EQ(ctx.minDepth, -1);
  EXPECT_EQ(ctx.maxDepth, -1);
  EXPECT_FALSE(ctx.linkCursorShown);
  EXPECT_EQ(ctx.lastId, 0);
}

TEST_F(ContextTest, GridStateComesFromPreferences) {
  gridPreferences.gridOn = true;
  gridPreferences.gridIndex = 5;
  gridPreferences.magnetMode = 1;
  gridPreferences.metric = false;
  // The context is built after the preferences are set, because the constructor is where it picks
  // them up.
  CFigContext ctx;
  EXPECT_TRUE(ctx.gridOn);
  EXPECT_EQ(ctx.gridIndex, 5);
  EXPECT_EQ(ctx.magnetMode, 1);
  EXPECT_FALSE(ctx.metric);
}

TEST_F(ContextTest, HandsOutIdsFromOne) {
  CFigContext ctx;
  EXPECT_EQ(ctx.getNextId(), 1);
  EXPECT_EQ(ctx.getNextId(), 2);
  EXPECT_EQ(ctx.getNextId(), 3);
  EXPECT_EQ(ctx.lastId, 3);
  // lastId holds the last id handed out, not the next one. Setting it to 41 therefore makes the
  // next id 42.
  ctx.lastId = 41;
  EXPECT_EQ(ctx.getNextId(), 42);
}

TEST_F(ContextTest, WorkingRootIsTopLevelUntilACompoundIsOpened) {
  CFigContext ctx;
  EXPECT_EQ(ctx.getWorkingRoot(), &ctx.drawing.objects);
  auto *c = makeCompound(1, {makeText(2, "a", 0, 0)});
  // The drawing takes over the compound and frees it with the context, which is why the raw
  // pointer is not deleted here.
  ctx.drawing.objects.append(c);
  // The working root only borrows the member list of the open compound; null means the top level.
  ctx.workingRoot = c->members;
  EXPECT_EQ(ctx.getWorkingRoot(), c->members);
  ctx.workingRoot = nullptr;
  EXPECT_EQ(ctx.getWorkingRoot(), &ctx.drawing.objects);
}

TEST_F(ContextTest, PixelsPerInchFollowTheDpiPreference) {
  // Preference 2 gives 72 and preference 3 gives 80 even if a window could answer. Preference 1
  // asks the window, which needs both a frame and a hook; if either is absent the result is 80.
  struct Case {
    int pref;
    bool withFrame;
    bool hookAnswers;
    float x, y;
  } cases[] = {
      {0, false, false, 80, 80}, {2, false, false, 72, 72}, {3, true, true, 80, 80},
      {1, false, true, 80, 80},  {1, true, false, 80, 80},  {1, true, true, 96, 120},
  };
  for (const Case &c : cases) {
    gridPreferences.dpiAtZoom100 = c.pref;
    // The hook is cleared in each pass, so that a row without an answer does not use the one
    // installed for an earlier row.
    hooks::windowHooks().windowDpi = nullptr;
    if (c.hookAnswers)
      hooks::windowHooks().windowDpi = [](QTChildFrm *, float *x, float *y) {
        *x = 96;
        *y = 120;
        // The two axes get different values, so mixing up x and y would show.
        return true;
      };
    // The resolution is worked out during construction, so the preference and the hook have to be
    // in place before this line.
    CFigContext ctx(c.withFrame ? fakeFrame() : nullptr);
    EXPECT_EQ(ctx.pixPerInchX, c.x) << "preference " << c.pref << " frame " << c.withFrame;
    EXPECT_EQ(ctx.pixPerInchY, c.y) << "preference " << c.pref << " frame " << c.withFrame;
  }
}

TEST_F(ContextTest, DpiHookThatFailsGivesTheDefault) {
  gridPreferences.dpiAtZoom100 = 1;
  hooks::windowHooks().windowDpi = [](QTChildFrm *, float *x, float *y) {
    *x = 300;
    *y = 300;
    // The hook has already written 300 to both outputs when it reports failure. The context must
    // go by the return value and discard them.
    return false;
  };
  CFigContext ctx(fakeFrame());
  EXPECT_EQ(ctx.pixPerInchX, 80.0f);
  EXPECT_EQ(ctx.pixPerInchY, 80.0f);
}

TEST_F(ContextTest, SaveAndRevertZoomAndShift) {
  CFigContext ctx;
  // savedZoom is still -1 at this point. A revert that copied it without a check would leave a
  // negative zoom.
  ctx.zoom = 2.0f;
  ctx.shiftX = 30;
  ctx.shiftY = -40;
  // Nothing saved yet: the view stays as it is.
  ctx.revertZoomAndShift();
  EXPECT_EQ(ctx.zoom, 2.0f);
  EXPECT_EQ(ctx.shiftX, 30);
  EXPECT_EQ(ctx.shiftY, -40);

  ctx.saveZoomAndShift();
  ctx.zoom = 0.25f;
  ctx.shiftX = 1;
  ctx.shiftY = 2;
  ctx.revertZoomAndShift();
  EXPECT_EQ(ctx.zoom, 2.0f);
  EXPECT_EQ(ctx.shiftX, 30);
  EXPECT_EQ(ctx.shiftY, -40);
}

TEST_F(ContextTest, ModifiedFlagReachesTheWindowOnlyWhenThereIsOne) {
  CFigContext alone;
  alone.setModifiedflag();
  EXPECT_TRUE(alone.modified);
  alone.resetModifiedflag();
  EXPECT_FALSE(alone.modified);
  // A context without a frame changes its own flag and notifies nobody.
  EXPECT_EQ(hooks.modifiedCalls, 0);

  CFigContext windowed(fakeFrame());
  windowed.setModifiedflag();
  EXPECT_TRUE(windowed.modified);
  windowed.resetModifiedflag();
  EXPECT_FALSE(windowed.modified);
  // Setting and resetting each send one notification, which makes two; the windowless context
  // above added none.
  EXPECT_EQ(hooks.modifiedCalls, 2);
}

TEST_F(ContextTest, UserColoursTakeTheSmallestFreeKey) {
  CFigContext ctx;
  // User colour indexes begin at 32, so key 0 has index 32. Index 31 lies below the range, and 32
  // becomes valid once key 0 exists.
  EXPECT_FALSE(ctx.isValidUserColorIndex(31));
  EXPECT_FALSE(ctx.isValidUserColorIndex(32));
  EXPECT_FALSE(ctx.isValidUserColorIndex(0));

  // An invalid colour is refused with -1 before either table is touched.
  EXPECT_EQ(ctx.addUserColor(QColor()), -1);
  EXPECT_TRUE(ctx.drawing.userColors.isEmpty());
  EXPECT_TRUE(ctx.drawing.shades.isEmpty());

  EXPECT_EQ(ctx.addUserColor(QColor(255, 0, 0)), 0);
  EXPECT_TRUE(ctx.isValidUserColorIndex(32));
  EXPECT_FALSE(ctx.isValidUserColorIndex(33));
  // An equal colour is added again under a new key.
  EXPECT_EQ(ctx.addUserColor(QColor(255, 0, 0)), 1);
  EXPECT_EQ(ctx.addUserColor(QColor(0, 0, 255)), 2);

  ctx.drawing.userColors.remove(1);
  // The shades are arrays made with new[] and owned by the table. take() removes the entry and
  // hands back the pointer, so that it can be freed; both tables must lose the key together.
  delete[] ctx.drawing.shades.take(1);
  // Keys 0 and 2 are taken, so the gap at 1 is filled first. With 0 to 2 in use again, the next
  // colour gets 3.
  EXPECT_EQ(ctx.addUserColor(QColor(0, 255, 0)), 1);
  EXPECT_EQ(ctx.drawing.userColors.value(1), QColor(0, 255, 0));
  ASSERT_TRUE(ctx.drawing.shades.contains(1));
  EXPECT_NE(ctx.drawing.shades.value(1), nullptr);
  EXPECT_EQ(ctx.addUserColor(QColor(1, 2, 3)), 3);
  EXPECT_FALSE(ctx.modified);
}

TEST_F(ContextTest, UserColoursStopWhenEveryKeyIsTaken) {
  CFigContext ctx;
  // Keys 0 to 65533 make 65534 colours. They are inserted directly and not through addUserColor,
  // so no shades are built and the empty shade table below proves that the refused colour left
  // nothing behind.
  for (int k = 0; k <= 65533; k++)
    ctx.drawing.userColors.insert(k, QColor(k % 256, 0, 0));
  EXPECT_EQ(ctx.addUserColor(QColor(9, 9, 9)), -1);
  EXPECT_EQ(ctx.drawing.userColors.size(), 65534);
  EXPECT_TRUE(ctx.drawing.shades.isEmpty());
}

TEST_F(ContextTest, InitMembersResetsStateButKeepsTheDrawing) {
  CFigContext ctx;
  ctx.fileName = "a.fig";
  ctx.drawing.objects.append(makeText(ctx.getNextId(), "kept", 1, 2));
  ctx.zoom = 3.0f;
  ctx.paperIndex = 2;
  ctx.penColor = 4;
  ctx.activeLayers[7] = false;
  ctx.depthCounts[7] = 9;
  // Every value from the zoom down to here differs from its default, so the checks can tell what
  // was reset and what was left alone.
  ctx.minDepth = ctx.maxDepth = 7;
  ctx.movingObjects = new QList<FigObject *>;
  ctx.reshapeCopy = makeText(-1, "copy", 0, 0);
  ctx.initMembers();
  EXPECT_EQ(ctx.fileName, "a.fig");
  EXPECT_EQ(ctx.drawing.objects.size(), 1);
  // The zoom and the file name survive along with the objects, while paper, colours, layers, depth
  // counts and the id counter go back to their initial values.
  EXPECT_EQ(ctx.zoom, 3.0f);
  EXPECT_EQ(ctx.paperIndex, 13);
  EXPECT_EQ(ctx.penColor, 0);
  EXPECT_TRUE(ctx.activeLayers[7]);
  EXPECT_EQ(ctx.depthCounts[7], 0);
  EXPECT_EQ(ctx.minDepth, -1);
  EXPECT_EQ(ctx.lastId, 0);
  EXPECT_EQ(ctx.movingObjects, nullptr);
  EXPECT_EQ(ctx.reshapeCopy, nullptr);
}

TEST_F(ContextTest, DestroyingTheContextFreesWhatItOwns) {
  // Run under the leak checker: every object, table and working list goes.
  auto *ctx = new CFigContext;
  ctx->drawing.objects.append(makeBox(ctx->getNextId(), 0, 0, 10, 10));
  // The order in which the two ids are drawn is not fixed by the language, since they are
  // arguments of one call. Nothing here depends on which object gets which.
  ctx->drawing.objects.append(
      makeCompound(ctx->getNextId(), {makeText(ctx->getNextId(), "t", 0, 0)}));
  ctx->addUserColor(QColor(1, 2, 3));
  // The box is in this list and in the drawing as well. The context owns the list but not its
  // entries; deleting them here too would free the box twice.
  ctx->movingObjects = new QList<FigObject *>{ctx->drawing.objects.first()};
  ctx->pendingActions = new QList<ActionItem *>;
  // The clone is in no list, so this pointer is its only owner.
  ctx->reshapeCopy = ctx->drawing.objects.first()->clone();
  delete ctx;
  SUCCEED();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
