/*
 * Checks that adding, deleting, grouping and ungrouping objects can be undone and redone with list
 * order, depth counts and point links intact. A typical test builds a figure, executes and records
 * steps in the undo history, then walks back and forth through it. Lists are compared by pointer,
 * so the very same objects must return, and an empty depthMismatch means that the counts agree
 * with a recount. Some tests also drop steps from the history, because a step can own an object
 * that has left the figure.
 */
#include "TestEnvironment.h"
#include "drawing_fixtures.h"

#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/u_compound.h"
#include "model/u_undo.h"
#include "model/w_layers.h"

namespace TRAZEL_UNITY_ID {

using namespace fixtures;

namespace {

class ActionsTest : public testsupport::HookedTest {
protected:
  CFigContext ctx;
  QList<FigObject *> objs; // the objects in their original order

  // n objects on the top level (or the given list), on depths 1..n.
  void fill(int n, QList<FigObject *> *list = nullptr) {
    // A default argument cannot name a member of the fixture, so null stands for the top level.
    if (!list)
      list = &ctx.drawing.objects;
    for (int i = 0; i < n; i++) {
      FigObject *o = makeEllipse(&ctx, i + 1);
      objs << o;
      list_add(&ctx, list, o);
    }
  }
  // The indices refer to the order of creation, so they stay valid after the list itself has
  // changed.
  QList<FigObject *> pick(std::initializer_list<int> indices) {
    QList<FigObject *> out;
    for (int i : indices)
      out << objs[i];
    return out;
  }
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
};

// Deleting objects, one step each or several in one step, and undoing puts
// every object back at its place: stacking order and file order survive.
struct DeleteCase {
  const char *name;
  std::vector<std::vector<int>> steps; // indices into the original order
};

// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const DeleteCase &c, std::ostream *os) {
  *os << c.name;
}

class DeleteOrder : public ActionsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteOrder, UndoRestoresEveryPlace) {
  for (bool insideCompound : {false, true}) {
    SCOPED_TRACE(insideCompound ? "inside an opened compound" : "top level");
    CFigContext doc;
    QList<FigObject *> originals;
    QList<FigObject *> *list = &doc.drawing.objects;
    if (insideCompound) {
      FigCompound *c = makeCompound(&doc, {});
      // The extra object keeps the top level different from the opened compound's list, so a step
      // that worked on the wrong list would show.
      list_add(&doc, list, makeEllipse(&doc, 900));
      list_add(&doc, list, c);
      open_compound(&doc, c);
      list = doc.getWorkingRoot();
    }
    for (int i = 0; i < 6; i++) {
      originals << makeEllipse(&doc, i);
      list_add(&doc, list, originals.last());
    }
    // Each inner vector becomes one undo step, so {{1}, {4}, {0}} takes three undos and {{1, 2,
    // 4}} only one. In the latter, once 1 is gone, 2 sits at index 1 and 4 at index 2; places
    // noted at that moment fit only if the objects return last first.
    for (const auto &indices : GetParam().steps) {
      auto *step = new QList<ActionItem *>;
      for (int i : indices)
        step->append(new DeleteAction(originals[i], list));
      recordStep(&doc, step);
    }
    ASSERT_EQ(depthMismatch(&doc), "");
    for (size_t i = 0; i < GetParam().steps.size(); i++)
      doc.undoQueue.undo();
    EXPECT_EQ(*list, originals);
    EXPECT_EQ(depthMismatch(&doc), "");
    for (size_t i = 0; i < GetParam().steps.size(); i++)
      doc.undoQueue.redo();
    qsizetype deleted = 0;
    for (const auto &indices : GetParam().steps)
      deleted += qsizetype(indices.size());
    EXPECT_EQ(list->size(), 6 - deleted);
    // A second round of undo shows that redo left the steps with places that still fit.
    for (size_t i = 0; i < GetParam().steps.size(); i++)
      doc.undoQueue.undo();
    EXPECT_EQ(*list, originals);
  }
}

// GoogleTest allows only letters, digits and underscores in the names made here, so a new case
// needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteOrder,
                         ::testing::Values(DeleteCase{"first", {{0}}}, DeleteCase{"middle", {{3}}},
                                           DeleteCase{"last", {{5}}},
                                           DeleteCase{"several_steps", {{1}, {4}, {0}}},
                                           DeleteCase{"one_step_of_several", {{1, 2, 4}}},
                                           DeleteCase{"one_step_reverse", {{5, 3, 0}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ActionsTest, GroupingAndUndoKeepTheListOrder) {
  fill(6);
  const QList<FigObject *> original = *top();
  // The members are put in the compound while they are still in the top list; executing the action
  // takes them out of there and appends the compound.
  FigCompound *c = makeCompound(&ctx, {});
  *c->members = pick({1, 3, 4});
  record(&ctx, new CreateCompoundAction(c, top()));
  EXPECT_EQ(*top(), (QList<FigObject *>{objs[0], objs[2], objs[5], c}));
  EXPECT_EQ(depthMismatch(&ctx), "");
  EXPECT_EQ(hooks.layersChangedCalls, 6); // one per depth filled, none from grouping

  // Selecting the compound makes the undo prove that it clears the current object, which would
  // otherwise point at something no longer in the figure.
  ctx.curObject = c;
  ctx.undoQueue.undo();
  EXPECT_EQ(*top(), original);
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_EQ(depthMismatch(&ctx), "");

  ctx.undoQueue.redo();
  EXPECT_EQ(*top(), (QList<FigObject *>{objs[0], objs[2], objs[5], c}));
  EXPECT_EQ(*c->members, pick({1, 3, 4}));
  EXPECT_EQ(hooks.layersChangedCalls, 6);
}

// A group of the whole list keeps no place per member; its undo still gives
// what putting each back at its place gives, whatever joined the list or left
// the compound in between.
TEST_F(ActionsTest, GroupingTheWholeListUndoesToTheFormerOrder) {
  enum Between { Nothing, ObjectAppended, MemberTakenOut };
  for (Between between : {Nothing, ObjectAppended, MemberTakenOut}) {
    SCOPED_TRACE(int(between));
    CFigContext doc;
    QList<FigObject *> *list = &doc.drawing.objects;
    QList<FigObject *> members;
    for (int i = 0; i < 4; i++) {
      members << makeEllipse(&doc, i + 1);
      list_add(&doc, list, members.last());
    }
    FigCompound *c = makeCompound(&doc, {});
    *c->members = members;
    record(&doc, new CreateCompoundAction(c, list));
    ASSERT_EQ(*list, QList<FigObject *>{c});
    QList<FigObject *> expected = members;
    // These changes bypass the history, so the undo meets a list it did not leave behind. With a
    // member taken out, the list is compound, member 1 and the compound holds 0, 2, 3; the undo
    // must still give 0, 1, 2, 3 without a duplicate.
    if (between == ObjectAppended) {
      FigObject *later = makeEllipse(&doc, 9);
      list_add(&doc, list, later);
      expected.append(later);
    } else if (between == MemberTakenOut) {
      c->members->removeAll(members[1]);
      list->append(members[1]);
    }
    doc.undoQueue.undo();
    EXPECT_EQ(*list, expected);
    EXPECT_EQ(depthMismatch(&doc), "");
    // The redo checks expect the compound alone in the list, which holds only when nothing was
    // changed in between.
    if (between != Nothing)
      continue;
    doc.undoQueue.redo();
    EXPECT_EQ(*list, QList<FigObject *>{c});
    EXPECT_EQ(*c->members, members);
    doc.undoQueue.undo();
    EXPECT_EQ(*list, members);
  }
}

TEST_F(ActionsTest, BreakAndUndoPutTheCompoundBackInPlace) {
  fill(2);
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 7), makeEllipse(&ctx, 8)});
  const QList<FigObject *> members = *c->members;
  // Inserting directly puts the compound between the two objects, where list_add would not leave
  // it, so the depths of its members have to be counted by hand.
  top()->insert(1, c);
  add_depth(&ctx, c->members);
  const QList<FigObject *> original = *top();

  record(&ctx, new BreakCompoundAction(c, top()));
  EXPECT_EQ(*top(), (QList<FigObject *>{objs[0], objs[1], members[0], members[1]}));
  EXPECT_EQ(depthMismatch(&ctx), "");
  ctx.undoQueue.undo();
  EXPECT_EQ(*top(), original);
  EXPECT_EQ(*c->members, members);
  ctx.undoQueue.redo();

  // Dropping the break step frees the compound; its former members stay.
  ctx.undoQueue.maxEntries = 1;
  // An empty step is enough to push the break out of a history limited to one entry. The break is
  // in its done state then, so the two former members must survive beside the two other objects.
  ctx.undoQueue.addActionList(new QList<ActionItem *>);
  EXPECT_EQ(top()->size(), 4);
  EXPECT_EQ(top()->at(2), members[0]);
  EXPECT_EQ(depthMismatch(&ctx), "");
}

// Grouping and ungrouping inside an opened compound must leave the counts as
// a recount gives them (they used to be subtracted from the top level).
TEST_F(ActionsTest, GroupAndBreakInsideAnOpenedCompoundKeepTheCounts) {
  FigCompound *outer = makeCompound(&ctx, {});
  list_add(&ctx, top(), outer);
  open_compound(&ctx, outer);
  fill(4, ctx.getWorkingRoot());
  ASSERT_EQ(depthMismatch(&ctx), "");

  // The opened list goes from 0, 1, 2, 3 to 1, 3, g and, after the break, to 1, 3, 0, 2. The two
  // undos must lead back through the same states to the first order.
  FigCompound *g = makeCompound(&ctx, {});
  *g->members = pick({0, 2});
  record(&ctx, new CreateCompoundAction(g, outer->members));
  EXPECT_EQ(depthMismatch(&ctx), "");
  record(&ctx, new BreakCompoundAction(g, outer->members));
  EXPECT_EQ(depthMismatch(&ctx), "");
  ctx.undoQueue.undo();
  EXPECT_EQ(depthMismatch(&ctx), "");
  ctx.undoQueue.undo();
  EXPECT_EQ(depthMismatch(&ctx), "");
  EXPECT_EQ(*outer->members, objs);
  for (int d = 1; d <= 4; d++)
    EXPECT_EQ(ctx.depthCounts[d], 1) << d;
}

TEST_F(ActionsTest, UndoingTheCreationOfAnOpenedCompoundClosesItFirst) {
  fill(3);
  FigCompound *c = makeCompound(&ctx, {});
  *c->members = pick({0, 1});
  record(&ctx, new CreateCompoundAction(c, top()));
  // The working root is now the compound's own member list. Undoing the grouping while it stayed
  // open would leave editing inside a compound that is no longer in the figure; a null working
  // root means the top level.
  open_compound(&ctx, c);
  ctx.undoQueue.undo();
  EXPECT_EQ(ctx.workingRoot, nullptr);
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_EQ(*top(), objs);
  EXPECT_EQ(depthMismatch(&ctx), "");
}

TEST_F(ActionsTest, DeletingACompoundDetachesLinksToItsMembersOnly) {
  FigLine *box = makeLine(&ctx, 3, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 2);
  FigLine *inside = makeLine(&ctx, 3, {{0, 0}, {-50, -50}});
  FigCompound *c = makeCompound(&ctx, {box, inside});
  FigLine *outside = makeLine(&ctx, 3, {{100, 50}, {300, 50}});
  list_add(&ctx, top(), c);
  list_add(&ctx, top(), outside);
  // Both ends of this link lie inside the compound and leave the figure together, so it may stay.
  // The next one starts at an object that remains, and its target disappears.
  FigLink *internal = linkPoint(inside->points, box);
  FigLink *external = linkPoint(outside->points, box);

  record(&ctx, new DeleteAction(c, top()));
  EXPECT_EQ(outside->points->link, nullptr);
  EXPECT_EQ(inside->points->link, internal);
  ctx.undoQueue.undo();
  // Comparing pointers shows that the undo gives back the same link object, not a new one like it.
  EXPECT_EQ(outside->points->link, external);
  EXPECT_EQ(*top(), (QList<FigObject *>{c, outside}));
}

TEST_F(ActionsTest, DeletingAnObjectNotInTheListChangesNothing) {
  fill(2);
  // This object lives on the stack, so a step that wrongly took ownership of it would delete
  // memory that never came from new.
  FigEllipse stray;
  auto *del = new DeleteAction(&stray, top());
  record(&ctx, del);
  EXPECT_EQ(del->formerIndex, -1);
  ctx.undoQueue.undo();
  EXPECT_EQ(*top(), objs);
  ctx.undoQueue.redo();
  // Dropping the step must not free an object it never took.
  ctx.undoQueue.clearUndoList();
  EXPECT_EQ(*top(), objs);
}

TEST_F(ActionsTest, AnUndoneAdditionWithoutObjectIsSafeToDrop) {
  // With no object the addition must leave the list empty, and neither the undo nor clearing the
  // redo list may use the null pointer.
  auto *add = new AddAction(nullptr, top());
  record(&ctx, add);
  EXPECT_TRUE(top()->isEmpty());
  ctx.undoQueue.undo();
  ctx.undoQueue.clearRedoList();
  EXPECT_TRUE(ctx.undoQueue.redoList.isEmpty());
}

TEST_F(ActionsTest, ResetFlagsFollowTheKinds) {
  struct Row {
    ActionItem *action;
    bool onExecute, onUndo;
  } rows[] = {
      {new ActionItem, false, false},         {new AddAction, false, true},
      {new DeleteAction, true, false},        {new CreateCompoundAction, false, true},
      {new BreakCompoundAction, true, false},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(row.action->resetCurObjectOnExecute(), row.onExecute);
    EXPECT_EQ(row.action->resetCurObjectOnUndo(), row.onUndo);
    EXPECT_EQ(row.action->getRefreshObjects(), &row.action->refreshObjects);
    // Built without object or list, the actions must still report success both ways. They never
    // enter the history, so the loop deletes them itself.
    EXPECT_TRUE(row.action->execute(&ctx));
    EXPECT_TRUE(row.action->undo(&ctx));
    delete row.action;
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
