/*
 * Checks the undo queue: which steps it keeps, in which order it runs and disposes of them, and
 * what it does to the document and the screen around each one. Probe actions write the calls they
 * receive into a log, which pins down order and ownership without a drawing. The other tests run
 * real additions, deletions and moves on a small document, while window hooks collect the areas
 * and objects to be repainted. A step is executed before it is recorded; from then on the queue
 * owns it, and undo and redo carry it between the two lists.
 */
#include "TestEnvironment.h"
#include "drawing_fixtures.h"

#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/globals.h"
#include "model/u_compound.h"
#include "model/u_translate.h"
#include "model/u_undo.h"
#include "model/w_layers.h"

#include <QRect>
#include <QStringList>

namespace TRAZEL_UNITY_ID {

using namespace fixtures;

namespace {

// An action that writes every call it receives into a shared log.
class ProbeAction : public ActionItem {
public:
  ProbeAction(QStringList *log, const QString &name) : log_(log), name_(name) {}
  // Logging the deletion too shows that each action is disposed of before it is freed. The log
  // must therefore outlive every probe.
  ~ProbeAction() override { *log_ << "delete " + name_; }
  bool execute(CFigContext *) override {
    *log_ << "execute " + name_;
    return false; // results are ignored
  }
  bool undo(CFigContext *) override {
    *log_ << "undo " + name_;
    return false;
  }
  void disposeAsUndo() override { *log_ << "disposeAsUndo " + name_; }
  void disposeAsRedo() override { *log_ << "disposeAsRedo " + name_; }

private:
  QStringList *log_; // borrows
  QString name_;
};

// Names count from 1, so step "a" with two actions gives a.1 and a.2. The queue takes over the
// list and its actions.
QList<ActionItem *> *probeStep(QStringList *log, const QString &step, int actions) {
  auto *list = new QList<ActionItem *>;
  for (int i = 1; i <= actions; i++)
    list->append(new ProbeAction(log, QString("%1.%2").arg(step).arg(i)));
  return list;
}

class UndoQueueTest : public testsupport::HookedTest {
protected:
  // The hooks replace real painting, so a test can read what the queue asked for. The marker flag
  // is global and must start the same for each test.
  void SetUp() override {
    pointmarker_shown = false;
    hooks::windowHooks().refreshObjects = [this](CFigContext *, const QList<FigObject *> &objs,
                                                 bool erase) {
      (erase ? erased : redrawn) << objs;
    };
    hooks::windowHooks().refreshArea = [this](CFigContext *, int x1, int y1, int x2, int y2) {
      areas << QRect(QPoint(x1, y1), QPoint(x2, y2));
    };
  }
  // Declared before the document: its queue reports into them when it goes.
  QStringList log;
  // One entry for each hook call, so the size counts the calls and an entry holds the objects of
  // one call.
  QList<QList<FigObject *>> erased, redrawn;
  QList<QRect> areas;
  CFigContext ctx;
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
};

TEST_F(UndoQueueTest, TheLimitDropsTheOldestStepDisposedAsUndo) {
  UndoQueue &q = ctx.undoQueue;
  ASSERT_EQ(q.maxEntries, 10000);
  q.addActionList(probeStep(&log, "first", 3));
  // With the probe step this makes 1 + 9999 = 10000 steps, exactly the limit, so nothing may be
  // dropped yet. The next one pushes out the probe step, whose actions go last to first.
  for (int i = 1; i < 10000; i++)
    q.addActionList(new QList<ActionItem *>);
  EXPECT_EQ(q.undoList.size(), 10000);
  EXPECT_TRUE(log.isEmpty()); // the queue never executes what it records
  q.addActionList(new QList<ActionItem *>);
  EXPECT_EQ(q.undoList.size(), 10000);
  EXPECT_EQ(log, QStringList({"disposeAsUndo first.3", "delete first.3", "disposeAsUndo first.2",
                              "delete first.2", "disposeAsUndo first.1", "delete first.1"}));
}

TEST_F(UndoQueueTest, ANewStepDisposesTheUndoneStepsAsRedo) {
  UndoQueue &q = ctx.undoQueue;
  q.addActionList(probeStep(&log, "a", 2));
  q.addActionList(probeStep(&log, "b", 1));
  q.undo();
  q.undo();
  // Drops the undo entries, leaving only what the new step causes.
  log.clear();
  q.addActionList(probeStep(&log, "c", 1));
  // The step undone last is the one redo would take first: it goes first.
  EXPECT_EQ(log, QStringList({"disposeAsRedo a.2", "delete a.2", "disposeAsRedo a.1", "delete a.1",
                              "disposeAsRedo b.1", "delete b.1"}));
  EXPECT_TRUE(q.redoList.isEmpty());
  EXPECT_EQ(q.undoList.size(), 1);
}

TEST_F(UndoQueueTest, UndoRunsBackwardsAndRedoForwards) {
  UndoQueue &q = ctx.undoQueue;
  q.addActionList(probeStep(&log, "s", 3));
  q.undo();
  EXPECT_EQ(log, QStringList({"undo s.3", "undo s.2", "undo s.1"}));
  log.clear();
  // Redo calls execute again, so an action's execute must also work after its own undo. The probes
  // return false throughout, and the queue still runs all three.
  q.redo();
  EXPECT_EQ(log, QStringList({"execute s.1", "execute s.2", "execute s.3"}));
  EXPECT_TRUE(q.redoList.isEmpty());
  EXPECT_EQ(q.undoList.size(), 1);
}

TEST_F(UndoQueueTest, DestroyingTheQueueDisposesBothLists) {
  {
    CFigContext doc;
    doc.undoQueue.addActionList(probeStep(&log, "u", 1));
    doc.undoQueue.addActionList(probeStep(&log, "r", 1));
    doc.undoQueue.undo();
    // Now u waits for undo and r for redo. Both go when doc leaves the block, the undo list first,
    // and the log is a fixture member that is still alive then.
    log.clear();
  }
  EXPECT_EQ(log,
            QStringList({"disposeAsUndo u.1", "delete u.1", "disposeAsRedo r.1", "delete r.1"}));
}

TEST_F(UndoQueueTest, NullAndEmptyRequestsChangeNothing) {
  UndoQueue &q = ctx.undoQueue;
  q.addAction(nullptr);
  q.addActionList(nullptr);
  EXPECT_TRUE(q.undoList.isEmpty());
  EXPECT_FALSE(ctx.modified);
  // With nothing to take back or repeat, neither call may mark the document modified or repaint.
  q.undo();
  q.redo();
  EXPECT_FALSE(ctx.modified);
  EXPECT_TRUE(erased.isEmpty());
  EXPECT_TRUE(redrawn.isEmpty());
  // An empty step is still a step.
  q.addActionList(new QList<ActionItem *>);
  EXPECT_EQ(q.undoList.size(), 1);
  EXPECT_TRUE(ctx.modified);
}

TEST_F(UndoQueueTest, UndoAndRedoMarkTheDocumentModified) {
  FigEllipse *e = makeEllipse(&ctx, 5);
  list_add(&ctx, top(), e);
  record(&ctx, new testsupport::MoveInPlace(e, top(), 10, 0));
  // Recording has set the flag itself, so it is cleared before each call to show that undo and
  // redo set it on their own.
  ctx.resetModifiedflag();
  ctx.undoQueue.undo();
  EXPECT_TRUE(ctx.modified);
  ctx.resetModifiedflag();
  ctx.undoQueue.redo();
  EXPECT_TRUE(ctx.modified);
}

TEST_F(UndoQueueTest, UndoingAnAdditionClearsTheCurrentObjectAMoveKeepsIt) {
  FigEllipse *e = makeEllipse(&ctx, 5, 100, 100);
  record(&ctx, new AddAction(e, top()));
  ctx.curObject = e;
  record(&ctx, new testsupport::MoveInPlace(e, top(), 10, 20));
  ctx.undoQueue.undo();
  // The moved object is still in the drawing, so it may stay current. Undoing the addition takes
  // it out, and curObject must not go on pointing at it.
  EXPECT_EQ(ctx.curObject, e);
  EXPECT_EQ(e->center.x, 100);
  ctx.undoQueue.undo();
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_TRUE(top()->isEmpty());
}

TEST_F(UndoQueueTest, ErasesBeforeAndRedrawsAfterTheStep) {
  FigEllipse *a = makeEllipse(&ctx, 5);
  FigEllipse *b = makeEllipse(&ctx, 5);
  list_add(&ctx, top(), a);
  auto *move = new testsupport::MoveInPlace(a, top(), 1, 1);
  // b is never put into the drawing and is reached only through this list. It follows the action's
  // own object in both repaints, and the test has to delete it itself.
  move->refreshObjects << b;
  record(&ctx, move);
  a->ignore = b->ignore = true;
  ctx.undoQueue.undo();
  ASSERT_EQ(erased.size(), 1);
  EXPECT_EQ(erased[0], (QList<FigObject *>{a, b}));
  ASSERT_EQ(redrawn.size(), 1);
  EXPECT_EQ(redrawn[0], (QList<FigObject *>{a, b}));
  EXPECT_FALSE(a->ignore);
  delete b;
}

TEST_F(UndoQueueTest, UndoInsideAnOpenedCompoundRepaintsTheCompoundArea) {
  FigEllipse *e = makeEllipse(&ctx, 5, 500, 500); // radii 100, 50
  FigCompound *c = makeCompound(&ctx, {e});
  c->upperLeft = FigPoint(400, 450);
  c->lowerRight = FigPoint(600, 550);
  list_add(&ctx, top(), c);
  open_compound(&ctx, c);
  // The expected margin depends on this zoom: 4 / 80 inch at 1200 units per inch is 60. The
  // corners (400, 450) and (600, 550) thus widen to (340, 390) and (660, 610).
  ASSERT_EQ(ctx.pixPerInchX, 80.0f);
  record(&ctx, new testsupport::MoveInPlace(e, c->members, 10, 10));
  ctx.undoQueue.undo();
  ASSERT_EQ(areas.size(), 1);
  // Four pixels at 80 pixels per inch: 60 FIG units on each side.
  EXPECT_EQ(areas[0], QRect(QPoint(340, 390), QPoint(660, 610)));
  ASSERT_EQ(redrawn.size(), 0); // the object itself is covered by the area
}

TEST_F(UndoQueueTest, UndoMarksTheWorkingRootAsThePointMarkersSay) {
  FigEllipse *a = makeEllipse(&ctx, 5);
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 6)});
  list_add(&ctx, top(), a);
  list_add(&ctx, top(), c);
  record(&ctx, new testsupport::MoveInPlace(a, top(), 1, 1));
  pointmarker_shown = true;
  ctx.undoQueue.undo();
  EXPECT_EQ(a->marked, 1);
  // The compound was no part of the step, so marking covers the whole working root and reaches the
  // members inside.
  EXPECT_EQ(c->members->first()->marked, 1);
  pointmarker_shown = false;
  ctx.undoQueue.redo();
  EXPECT_EQ(a->marked, 0);
  EXPECT_EQ(c->marked, 0);
}

TEST_F(UndoQueueTest, InsideAnOpenedCompoundOnlyItsMembersAreMarked) {
  FigEllipse *a = makeEllipse(&ctx, 5);
  FigEllipse *member = makeEllipse(&ctx, 6);
  FigCompound *c = makeCompound(&ctx, {member});
  list_add(&ctx, top(), a);
  list_add(&ctx, top(), c);
  open_compound(&ctx, c);
  record(&ctx, new testsupport::MoveInPlace(member, c->members, 1, 1));
  pointmarker_shown = true;
  // Cleared by hand, so a mark found afterwards can only come from the undo.
  a->marked = 0;
  member->marked = 0;
  a->ignore = member->ignore = true;
  ctx.undoQueue.undo();
  EXPECT_EQ(member->marked, 1);
  EXPECT_EQ(a->marked, 0);
  EXPECT_FALSE(a->ignore); // the whole drawing takes part in repaints again
  EXPECT_FALSE(member->ignore);
}

// A polyline that two lines are linked to is deleted, undone, redone and the
// step finally dropped: the links come back and go again with it, and only the
// dropped step frees the polyline and the two link records.
TEST_F(UndoQueueTest, DeletingALinkTargetKeepsTheLinksAcrossUndoAndRedo) {
  FigLine *target = makeLine(&ctx, 10, {{0, 0}, {1000, 0}, {1000, 1000}}, 3);
  FigLine *l1 = makeLine(&ctx, 10, {{0, 0}, {-500, -500}});
  FigLine *l2 = makeLine(&ctx, 10, {{-900, 0}, {1000, 0}});
  list_add(&ctx, top(), l1);
  list_add(&ctx, top(), target);
  list_add(&ctx, top(), l2);
  // The link records are kept to compare addresses later: undo must bring back the same records,
  // not equal copies.
  FigLink *k1 = linkPoint(l1->points, target);
  FigLink *k2 = linkPoint(l2->getPoint(1), target);

  record(&ctx, new DeleteAction(target, top()));
  // record has executed the deletion as well as queued it, so the links are already off.
  EXPECT_EQ(l1->points->link, nullptr);
  EXPECT_EQ(l2->getPoint(1)->link, nullptr);
  ctx.undoQueue.undo();
  // The target returns to its old place between the two lines, not to the end of the list.
  EXPECT_EQ(*top(), (QList<FigObject *>{l1, target, l2}));
  EXPECT_EQ(l1->points->link, k1);
  EXPECT_EQ(l2->getPoint(1)->link, k2);
  ctx.undoQueue.redo();
  EXPECT_EQ(*top(), (QList<FigObject *>{l1, l2}));
  EXPECT_EQ(l1->points->link, nullptr);
  EXPECT_EQ(l2->getPoint(1)->link, nullptr);

  // Drop the step through the limit; the sanitizer run checks the frees.
  ctx.undoQueue.maxEntries = 1;
  // With room for one step, the empty step pushes out the deletion. It is dropped in its executed
  // state, so the target and both link records go with it; target, k1 and k2 must not be used
  // below.
  ctx.undoQueue.addActionList(new QList<ActionItem *>);
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
  EXPECT_EQ(l1->points->link, nullptr);
  EXPECT_EQ(l2->getPoint(1)->link, nullptr);
  EXPECT_EQ(depthMismatch(&ctx), "");
}

// Undoing the addition of a compound that is open must not leave the working
// root inside the list of a compound that is about to be freed.
TEST_F(UndoQueueTest, UndoingTheAdditionOfAnOpenedCompoundClosesItFirst) {
  int canvasRepaints = 0;
  hooks::windowHooks().redisplayCanvas = [&](CFigContext *) { ++canvasRepaints; };
  FigCompound *inner = makeCompound(&ctx, {makeEllipse(&ctx, 3)});
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 2), inner});
  record(&ctx, new AddAction(c, top()));
  open_compound(&ctx, c);
  open_compound(&ctx, inner);
  ctx.curObject = inner->members->first();
  // Opening the compounds may repaint as well; only the repaints of the undo are to count.
  canvasRepaints = 0;
  ctx.undoQueue.undo();
  // Two levels were open, and both must be closed before the addition is taken back, with a single
  // canvas repaint for the two.
  EXPECT_EQ(ctx.workingRoot, nullptr);
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_TRUE(top()->isEmpty());
  EXPECT_EQ(canvasRepaints, 1);
  EXPECT_EQ(depthMismatch(&ctx), "");
  // A new step frees the compound; editing goes on at the top level.
  record(&ctx, new AddAction(makeEllipse(&ctx, 4), ctx.getWorkingRoot()));
  EXPECT_EQ(top()->size(), 1);
  EXPECT_EQ(depthMismatch(&ctx), "");
}

TEST_F(UndoQueueTest, RedoingTheDeletionOfAnOpenedCompoundClosesItFirst) {
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 2)});
  list_add(&ctx, top(), c);
  record(&ctx, new DeleteAction(c, top()));
  ctx.undoQueue.undo();
  // Opened only after the undo, since the deletion had taken the compound out of the drawing. The
  // redo then has to leave it before removing it again.
  open_compound(&ctx, c);
  ctx.undoQueue.redo();
  EXPECT_EQ(ctx.workingRoot, nullptr);
  EXPECT_EQ(ctx.curObject, nullptr);
  EXPECT_TRUE(top()->isEmpty());
  EXPECT_EQ(depthMismatch(&ctx), "");
}

TEST(UndoHelpers, ChangedObjectsAndBatchExecution) {
  QStringList log;
  QList<ActionItem *> actions;
  auto *first = new ProbeAction(&log, "1");
  auto *second = new ProbeAction(&log, "2");
  FigEllipse e;
  // Lives on the stack, which works because deleting a probe does not free its object.
  first->object = &e;
  actions << first << second;
  // A null context will do here, as the probes ignore it.
  executeActions(nullptr, &actions);
  EXPECT_EQ(log, QStringList({"execute 1", "execute 2"}));
  QList<FigObject *> changed;
  getChangedObjects(&actions, &changed);
  // One entry for each action, null included, so the result lines up with the actions; a caller
  // must expect null in it.
  EXPECT_EQ(changed, (QList<FigObject *>{&e, nullptr}));
  qDeleteAll(actions);
}

TEST(UndoHelpers, CompoundAreaOnlyForMemberListsOfTheDrawing) {
  CFigContext ctx;
  QList<FigObject *> loose;
  // The top-level list belongs to no compound, a loose list is not part of the drawing, and null
  // is accepted; none of them gives a compound to repaint.
  EXPECT_EQ(checkForUpdateCompoundArea(&ctx, nullptr, &ctx.drawing.objects), nullptr);
  EXPECT_EQ(checkForUpdateCompoundArea(&ctx, nullptr, &loose), nullptr);
  EXPECT_EQ(checkForUpdateCompoundArea(&ctx, nullptr, nullptr), nullptr);
  FigCompound *c = makeCompound(&ctx, {makeEllipse(&ctx, 1)});
  list_add(&ctx, &ctx.drawing.objects, c);
  // Found only because c was added to the drawing first: the list passed in is compared with the
  // member lists reachable from there.
  EXPECT_EQ(checkForUpdateCompoundArea(&ctx, nullptr, c->members), c);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
