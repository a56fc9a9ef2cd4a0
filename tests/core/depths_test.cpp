/*
 * Checks the per-depth object counts, the lowest and highest occupied depth, and the
 * layers-changed hook against a drawing that objects are added to, removed from, grouped in and
 * opened in. The hand-written tests each pin down one rule; the random run compares the counts
 * with a full recount after each step. Hook calls add up over a test, so each expected number is
 * the total since the test began.
 */
#include "TestEnvironment.h"
#include "drawing_fixtures.h"

#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/globals.h"
#include "model/u_compound.h"
#include "model/w_layers.h"

#include <random>
#include <set>

namespace TRAZEL_UNITY_ID {

using namespace fixtures;

namespace {

class DepthTest : public testsupport::HookedTest {
protected:
  CFigContext ctx;
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
};

TEST_F(DepthTest, FirstObjectOnADepthUpdatesThePanelOnce) {
  FigEllipse *a = makeEllipse(&ctx, 50);
  FigEllipse *b = makeEllipse(&ctx, 50);
  list_add(&ctx, top(), a);
  EXPECT_EQ(ctx.minDepth, 50);
  EXPECT_EQ(ctx.maxDepth, 50);
  EXPECT_EQ(hooks.layersChangedCalls, 1);
  list_add(&ctx, top(), b);
  EXPECT_EQ(ctx.depthCounts[50], 2);
  // The second ellipse raises the count of depth 50 from 1 to 2, but the depth was occupied
  // already, so the total stays at 1.
  EXPECT_EQ(hooks.layersChangedCalls, 1);

  // Taking one of two objects away leaves the depth occupied: nothing to show.
  EXPECT_EQ(list_delete(&ctx, top(), a), 0);
  EXPECT_EQ(hooks.layersChangedCalls, 1);
  EXPECT_EQ(list_delete(&ctx, top(), b), 0);
  // A minDepth of -1 stands for an empty drawing. maxDepth is left out here, as it is in
  // depthMismatch when no depth is occupied.
  EXPECT_EQ(ctx.minDepth, -1);
  EXPECT_EQ(hooks.layersChangedCalls, 2);
  // list_delete only takes an object out of the list, so the test still owns both ellipses and has
  // to free them.
  delete a;
  delete b;
}

TEST_F(DepthTest, CompoundCountsItsMembersWithOneUpdate) {
  FigCompound *inner = makeCompound(&ctx, {makeEllipse(&ctx, 30)});
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 10), makeEllipse(&ctx, 20), inner});
  list_add(&ctx, top(), c);
  // Three leaves count, the one at depth 30 through the nested compound. The compounds add nothing
  // of their own, which is also how recount treats them.
  EXPECT_EQ(ctx.depthCounts[10] + ctx.depthCounts[20] + ctx.depthCounts[30], 3);
  EXPECT_EQ(ctx.minDepth, 10);
  EXPECT_EQ(ctx.maxDepth, 30);
  // Three depths became occupied in one insertion, yet the hook runs once for the whole compound.
  EXPECT_EQ(hooks.layersChangedCalls, 1);
  EXPECT_EQ(depthMismatch(&ctx), "");

  list_delete(&ctx, top(), c);
  EXPECT_EQ(ctx.minDepth, -1);
  EXPECT_EQ(hooks.layersChangedCalls, 2);
  delete c;
}

TEST_F(DepthTest, ListsOutsideTheDrawingCountNothing) {
  QList<FigObject *> clipboard;
  FigEllipse *e = makeEllipse(&ctx, 7);
  list_add(&ctx, &clipboard, e);
  EXPECT_EQ(ctx.depthCounts[7], 0);
  EXPECT_EQ(list_delete(&ctx, &clipboard, e), 0);
  // The first removal emptied the list, so the second finds nothing and returns -1 instead of a
  // position.
  EXPECT_EQ(list_delete(&ctx, &clipboard, e), -1);
  EXPECT_EQ(hooks.layersChangedCalls, 0);
  delete e;
}

TEST_F(DepthTest, InsertionsIntoAnOpenedCompoundAreCounted) {
  FigCompound *outer = makeCompound(&ctx, {makeCompound(&ctx, {makeEllipse(&ctx, 3)})});
  list_add(&ctx, top(), outer);
  auto *inner = static_cast<FigCompound *>(outer->members->first());
  open_compound(&ctx, outer);
  // inner is a member of outer, so outer is opened first. The working root is then inner's member
  // list, where the new ellipse goes.
  open_compound(&ctx, inner);
  FigEllipse *e = makeEllipse(&ctx, 4);
  list_add(&ctx, ctx.getWorkingRoot(), e);
  EXPECT_EQ(depthMismatch(&ctx), "");
  // A member list of a closed compound of the drawing is still counted.
  close_compound(&ctx, false);
  // Two compounds were opened, so it takes two closes to get back to the top level, where
  // workingRoot is null.
  close_compound(&ctx, false);
  EXPECT_EQ(ctx.workingRoot, nullptr);
  // The result is the position the object had: the ellipse at depth 3 is at 0 and the added one at
  // 1.
  EXPECT_EQ(list_delete(&ctx, inner->members, e), 1);
  EXPECT_EQ(depthMismatch(&ctx), "");
  delete e;
}

TEST_F(DepthTest, DeferredUpdatesWaitForTheExplicitUpdate) {
  // The flag is a global and not part of ctx, so it has to go back to 0 by hand before the
  // explicit update.
  defer_update_layers = 1;
  list_add(&ctx, top(), makeEllipse(&ctx, 1));
  list_add(&ctx, top(), makeEllipse(&ctx, 2));
  EXPECT_EQ(hooks.layersChangedCalls, 0);
  defer_update_layers = 0;
  update_layers(&ctx);
  EXPECT_EQ(hooks.layersChangedCalls, 1);
  EXPECT_EQ(ctx.minDepth, 1);
  EXPECT_EQ(ctx.maxDepth, 2);
}

TEST_F(DepthTest, OutOfRangeDepthsAndUnderflowChangeNothing) {
  // Valid depths run from 0 to FIG_DEPTH_COUNT - 1; these two calls use the nearest values
  // outside. The removal after them hits a depth whose count is 0, which must not drop to -1.
  add_depth(&ctx, O_ELLIPSE, -1);
  add_depth(&ctx, O_ELLIPSE, FIG_DEPTH_COUNT);
  remove_depth(&ctx, O_ELLIPSE, 5);
  EXPECT_EQ(ctx.depthCounts[5], 0);
  EXPECT_EQ(ctx.minDepth, -1);
  EXPECT_EQ(hooks.layersChangedCalls, 0);
}

TEST_F(DepthTest, ToggleLayerRepaintsWhatShowingTheDepthNeeds) {
  int canvasRepaints = 0;
  QList<int> depthRepaints;
  // Both lambdas hold references to locals of this test, so they must not be called after it
  // returns.
  hooks::windowHooks().redisplayCanvas = [&](CFigContext *) { ++canvasRepaints; };
  hooks::windowHooks().redisplayObjectList = [&](CFigContext *, QList<FigObject *> *, int depth) {
    depthRepaints << depth;
  };
  for (int d : {5, 40, 60})
    list_add(&ctx, top(), makeEllipse(&ctx, d));

  // Without a window only the flag changes.
  toggle_layer(&ctx, 40, false);
  EXPECT_FALSE(ctx.activeLayers[40]);
  EXPECT_EQ(canvasRepaints, 0);

  // A stand-in window: the core never looks inside it.
  ctx.frame = reinterpret_cast<QTChildFrm *>(&ctx);
  // Depths 5 to 60 are occupied. 70 lies above and 2 below that range, so both flags stay true and
  // nothing is repainted.
  toggle_layer(&ctx, 70, false); // outside the occupied range
  toggle_layer(&ctx, 2, false);
  EXPECT_TRUE(ctx.activeLayers[70]);
  EXPECT_TRUE(ctx.activeLayers[2]);
  EXPECT_EQ(canvasRepaints, 0);

  toggle_layer(&ctx, 40, true); // depth 5 is visible in front of it
  EXPECT_EQ(canvasRepaints, 1);
  EXPECT_TRUE(depthRepaints.isEmpty());

  // With 0 to 39 hidden, nothing visible lies in front of 40, and 60 is behind it. Showing 40 then
  // needs only its own objects painted, not the whole canvas. Writing the flags directly keeps
  // toggle_layer from adding repaints of its own.
  for (int d = 0; d < 40; d++)
    ctx.activeLayers[d] = false;
  toggle_layer(&ctx, 40, true);
  EXPECT_EQ(canvasRepaints, 1);
  EXPECT_EQ(depthRepaints, QList<int>{40});
  ctx.frame = nullptr;
}

TEST_F(DepthTest, AnyActiveInCompoundLooksAtEveryNestedMember) {
  FigCompound *c = makeCompound(&ctx, {makeCompound(&ctx, {makeEllipse(&ctx, 8)})});
  list_add(&ctx, top(), c);
  EXPECT_TRUE(any_active_in_compound(&ctx, c));
  // The only leaf sits two compounds down, so hiding depth 8 must turn the answer for the
  // outermost compound to false.
  ctx.activeLayers[8] = false;
  EXPECT_FALSE(any_active_in_compound(&ctx, c));
  EXPECT_FALSE(any_active_in_compound(&ctx, nullptr));
}

// Random editing, grouping and ungrouping, at the top level and inside opened
// compounds, with undo and redo: the counts always equal a recount, and the
// panel is asked exactly once for every step that makes a depth occupied or
// empty, and never otherwise.
class RandomEditing : public testsupport::HookedTest, public ::testing::WithParamInterface<int> {};

std::set<int> occupied(CFigContext *ctx) {
  std::set<int> s;
  for (int d = 0; d < FIG_DEPTH_COUNT; d++)
    if (ctx->depthCounts[d] > 0)
      s.insert(d);
  return s;
}

// Looks at the given list only, not inside the compounds it finds, because the actions below need
// direct members of the working root.
QList<FigCompound *> compoundsOf(QList<FigObject *> *list) {
  QList<FigCompound *> out;
  for (FigObject *o : std::as_const(*list))
    if (o->objectType == O_COMPOUND)
      out << static_cast<FigCompound *>(o);
  return out;
}

TEST_P(RandomEditing, CountsEqualARecountAndThePanelFollowsOccupancy) {
  CFigContext ctx;
  std::mt19937 rng(GetParam());
  // Gives a number from 0 to n - 1, so n must be at least 1; the callers check for empty lists
  // first.
  auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
  // Few depths, so that they often become occupied and empty.
  const int depths[] = {0, 1, 2, 500, 999};
  auto newLeaf = [&]() -> FigObject * {
    const int depth = depths[pick(5)];
    if (pick(2))
      return makeEllipse(&ctx, depth);
    return makeLine(&ctx, depth, {{0, 0}, {100, 100}});
  };

  int expectedCalls = 0;
  for (int step = 0; step < 3000; step++) {
    const std::set<int> before = occupied(&ctx);
    const int callsBefore = hooks.layersChangedCalls;
    QList<FigObject *> *root = ctx.getWorkingRoot();
    const int op = pick(10);
    bool isEdit = true;
    if (op <= 2) {
      FigObject *obj = pick(4) ? newLeaf() : makeCompound(&ctx, {newLeaf(), newLeaf()});
      record(&ctx, new AddAction(obj, root));
      // Half of the new objects become the current object, so later deletions and undos meet a
      // current object that leaves the drawing.
      if (pick(2))
        ctx.curObject = obj;
    } else if (op == 3 && !root->isEmpty()) {
      record(&ctx, new DeleteAction(root->at(pick(int(root->size()))), root));
    } else if (op == 4 && root->size() >= 2) {
      auto *c = new FigCompound;
      c->id = ctx.getNextId();
      for (FigObject *o : std::as_const(*root))
        if (pick(2))
          c->members->append(o);
      // The random choice may take no member at all; the first object then keeps the compound from
      // being empty.
      if (c->members->isEmpty())
        c->members->append(root->first());
      record(&ctx, new CreateCompoundAction(c, root));
      ctx.curObject = c;
    } else if (op == 5 && !compoundsOf(root).isEmpty()) {
      QList<FigCompound *> cs = compoundsOf(root);
      record(&ctx, new BreakCompoundAction(cs.at(pick(int(cs.size()))), root));
    } else if (op == 6) {
      QList<FigCompound *> cs = compoundsOf(root);
      if (!cs.isEmpty())
        open_compound(&ctx, cs.at(pick(int(cs.size()))));
      isEdit = false;
    } else if (op == 7) {
      if (isCompoundOpen(&ctx))
        close_compound(&ctx, false);
      isEdit = false;
    } else if (op == 8) {
      ctx.undoQueue.undo();
    } else {
      // Besides op 9, this branch also takes ops 3, 4 and 5 when the root holds too little for
      // them, for example a deletion from an empty root.
      ctx.undoQueue.redo();
    }
    ASSERT_EQ(depthMismatch(&ctx), "") << "step " << step << " op " << op;
    // Undo and redo count as edits too. However many depths change occupancy in one step, a single
    // call is expected.
    if (isEdit && occupied(&ctx) != before)
      expectedCalls++;
    ASSERT_EQ(hooks.layersChangedCalls, expectedCalls) << "step " << step << " op " << op;
    if (!isEdit) {
      ASSERT_EQ(hooks.layersChangedCalls, callsBefore);
    }
    // The working root and the current object always lie in the drawing.
    if (ctx.workingRoot) {
      // An undo may remove the compound that is open at the moment; the working root must not be
      // left pointing at its list.
      ASSERT_NE(getCompoundByObjectList(&ctx.drawing.objects, ctx.workingRoot), nullptr)
          << "step " << step;
    }
    if (ctx.curObject) {
      ASSERT_TRUE(isInList(&ctx.drawing.objects, ctx.curObject, false)) << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Values(1, 2, 3, 4));

} // namespace

} // namespace TRAZEL_UNITY_ID
