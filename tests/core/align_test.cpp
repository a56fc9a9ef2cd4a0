// Aligning the tagged objects without a window: the reference box (the
// current object's, else that of all tagged objects), the seven choices with
// truncated halves, hidden depths, linked lines following, one undo step and
// none when nothing moves.
#include "GestureDriver.h"
#include "drawing_fixtures.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/e_align.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;

// Each test gets a fresh fixture, hence a fresh driver and context. The alignment choice lives
// outside the fixture, which is why align() sets both directions on every call and no test
// inherits the last one's choice.
class AlignTest : public ::testing::Test {
protected:
  // The depth is set before the object joins the list, so the insertion already sees the final
  // value. For a compound this is only the compound's own depth; its members keep theirs.
  template <class T> T *add(T *object, int depth = 50) {
    object->depth = depth;
    list_add(&ctx(), ctx().getWorkingRoot(), object);
    return object;
  }
  CFigContext &ctx() { return driver.ctx(); }
  long id() { return ctx().getNextId(); }
  int steps() { return int(ctx().undoQueue.undoList.size()); }
  // For either direction 0 leaves that axis alone, 1 means left or top, 2 centre, 3 right or
  // bottom.
  void align(int horizontal, int vertical) {
    cur_halign = horizontal;
    cur_valign = vertical;
    align_tagged_objects(&ctx());
  }
  // A QRect built from two corners includes both, so right() and bottom() return x1 and y1
  // exactly, while the size is one larger than the difference: x from 500 to 601 gives width 102.
  QRect box(FigObject *obj) {
    int x0, y0, x1, y1;
    obj->getBounds(&ctx(), &x0, &y0, &x1, &y1, false, true);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
  }

  GestureDriver driver;
};

// Three boxes of widths 200, 101 and 150 and heights 100, 300, 100: the union
// runs from (100, 50) to (601, 500), its centre at (350, 275).
struct ThreeBoxes {
  // Borrowed pointers: the working root holds the objects, so these are of no use once the next
  // round empties that list.
  FigLine *a, *b, *c;
};

TEST_F(AlignTest, EachChoiceBringsEveryTaggedBoxToTheEdgeOrCentreOfTheirUnion) {
  const struct {
    const char *name;
    int horizontal, vertical;
    // Expected left and top of a, b, c.
    QPoint a, b, c;
  } cases[] = {
      {"left", 1, 0, {100, 100}, {100, 50}, {100, 400}},
      {"top", 0, 1, {100, 50}, {500, 50}, {250, 50}},
      {"right", 3, 0, {401, 100}, {500, 50}, {451, 400}},
      {"bottom", 0, 3, {100, 400}, {500, 200}, {250, 400}},
      // 350 - 200 / 2, 350 - 101 / 2 (50, truncated), 350 - 150 / 2.
      {"centre horizontally", 2, 0, {250, 100}, {300, 50}, {275, 400}},
      // 275 - 100 / 2, 275 - 300 / 2, 275 - 100 / 2.
      {"centre vertically", 0, 2, {100, 225}, {500, 125}, {250, 225}},
      {"centre both", 2, 2, {250, 225}, {300, 125}, {275, 225}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The steps of the previous round refer to its objects, so they go before the objects do.
    ctx().undoQueue.clearUndoList();
    deleteObjectList(ctx().getWorkingRoot());
    // With a current object set, that object's box would be the reference instead of the union.
    ctx().curObject = nullptr;
    // Braces evaluate their initialisers left to right, so the list order is a, b, c, which the
    // comparison of moved objects below relies on.
    ThreeBoxes s{add(testsupport::makeBox(id(), 100, 100, 300, 200)),
                 add(testsupport::makeBox(id(), 500, 50, 601, 350)),
                 add(testsupport::makeBox(id(), 250, 400, 400, 500))};
    set_tags(ctx().getWorkingRoot(), true);
    const QString before = driver.figText();

    align(c.horizontal, c.vertical);
    EXPECT_EQ(box(s.a).topLeft(), c.a);
    EXPECT_EQ(box(s.b).topLeft(), c.b);
    EXPECT_EQ(box(s.c).topLeft(), c.c);
    EXPECT_EQ(box(s.b).size(), QSize(102, 301)) << "moved, not resized";
    // This must stop the test on failure, because first() below needs a non-empty list.
    ASSERT_EQ(steps(), 1);
    QList<FigObject *> moved;
    for (ActionItem *action : std::as_const(*ctx().undoQueue.undoList.first()))
      action->listMovedObjects(&moved);
    // An object whose own shift is zero is expected here too: for "left", a already stands at x
    // 100 and is still listed. An object moved twice would appear twice and fail the comparison.
    EXPECT_EQ(moved, (QList<FigObject *>{s.a, s.b, s.c})) << "each tagged object moved once";
    const QString aligned = driver.figText();

    ctx().undoQueue.undo();
    EXPECT_EQ(driver.figText(), before) << "one undo takes back every move";
    ctx().undoQueue.redo();
    EXPECT_EQ(driver.figText(), aligned);
  }
}

TEST_F(AlignTest, TheCurrentObjectIsTheReferenceAndStaysHiddenDepthsStayToo) {
  FigLine *a = add(testsupport::makeBox(id(), 100, 100, 300, 200));
  FigLine *current = add(testsupport::makeBox(id(), 500, 50, 601, 350));
  FigLine *hidden = add(testsupport::makeBox(id(), 250, 400, 400, 500), 60);
  FigLine *untagged = add(testsupport::makeBox(id(), 700, 700, 800, 800));
  FigLine *m1 = testsupport::makeBox(id(), 0, 0, 10, 10);
  FigLine *m2 = testsupport::makeBox(id(), 20, 0, 30, 10);
  m1->depth = m2->depth = 60;
  // add() gives the compound itself the visible depth 50, so only the members' depth 60 can keep
  // it in place.
  FigCompound *group = add(testsupport::makeCompound(id(), {m1, m2}));
  set_tags(ctx().getWorkingRoot(), true);
  untagged->tagged = false;
  ctx().curObject = current;
  ctx().activeLayers[60] = false;
  const QRect currentBefore = box(current);
  const QRect hiddenBefore = box(hidden);

  // Bottom alignment lowers a by 150, from 200 to the current object's 350. The hidden box reaches
  // down to 500 and must not stretch that reference.
  align(0, 3);
  EXPECT_EQ(box(a).bottom(), currentBefore.bottom());
  EXPECT_EQ(box(current), currentBefore);
  EXPECT_EQ(box(hidden), hiddenBefore) << "a tagged object on a hidden depth";
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(group->members->first())).first(),
            QPoint(0, 0))
      << "a compound with no member on a visible depth";
  EXPECT_EQ(testsupport::pointsOf(untagged).first(), QPoint(700, 700));
  EXPECT_EQ(steps(), 1);
}

TEST_F(AlignTest, NothingMovesNoStepAndTheDocumentStaysUnmodified) {
  add(testsupport::makeBox(id(), 100, 100, 300, 200));
  add(testsupport::makeBox(id(), 100, 300, 400, 500));
  set_tags(ctx().getWorkingRoot(), true);
  // Building the drawing may have set the flag, so it is cleared to show only what aligning does.
  ctx().resetModifiedflag();
  // {1, 0} picks an edge both boxes already share, x 100; {0, 0} picks no direction at all.
  for (const auto &[h, v] : {std::pair{1, 0}, std::pair{0, 0}}) {
    align(h, v);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx().modified);
  }
  // Nothing tagged: nothing either.
  set_tags(ctx().getWorkingRoot(), false);
  align(3, 3);
  EXPECT_EQ(steps(), 0);
  // Once aligned, the same alignment again changes nothing.
  set_tags(ctx().getWorkingRoot(), true);
  // The union's right edge is 400, so only the first box has to shift, by 100; after that both
  // edges agree and the repeat finds nothing to do.
  align(3, 0);
  EXPECT_EQ(steps(), 1);
  align(3, 0);
  EXPECT_EQ(steps(), 1);
}

TEST_F(AlignTest, UntaggedLinkedLinesFollowTheirTargetsAndTaggedLinesKeepPinnedEnds) {
  FigLine *left = add(testsupport::makeBox(id(), 100, 100, 200, 200));
  FigLine *right = add(testsupport::makeBox(id(), 400, 300, 500, 400));
  // An untagged connector from the left box's right edge to the right box's
  // left edge, and a tagged line whose end sits on an untagged box.
  FigLine *connector =
      add(testsupport::makeLine(id(), T_POLYLINE, {{200, 150}, {300, 150}, {400, 350}}));
  fixtures::linkPoint(connector->points, left);
  // The two indices name the corners of the edge the end sits on: 1 and 2 the right edge, 3 and 4
  // the left, 0 and 1 the top.
  connector->points->link->targetLeftPointIdx = 1;
  connector->points->link->targetRightPointIdx = 2;
  FigPoint *last = connector->points->next->next;
  testsupport::linkTo(last, right, right, 3, 4);
  FigLine *anchor = add(testsupport::makeBox(id(), 1000, 1000, 1100, 1100));
  FigLine *tail = add(testsupport::makeLine(id(), T_POLYLINE, {{700, 500}, {1000, 1050}}));
  testsupport::linkTo(tail->points->next, anchor, anchor, 3, 4);
  // A tagged line whose end sits on a tagged box: its end moves with it.
  FigLine *rider = add(testsupport::makeLine(id(), T_POLYLINE, {{800, 700}, {150, 100}}));
  testsupport::linkTo(rider->points->next, left, left, 0, 1);
  // The connector and the anchor are left out on purpose: one may move only through its link, the
  // other not at all.
  left->tagged = right->tagged = tail->tagged = rider->tagged = true;
  const QString before = driver.figText();

  align(1, 0); // to x 100: the right box moves by -300, the tail by -600
  EXPECT_EQ(testsupport::pointsOf(right).first(), QPoint(100, 300));
  EXPECT_EQ(testsupport::pointsOf(connector), (QList<QPoint>{{200, 150}, {300, 150}, {100, 350}}))
      << "the end linked to the moved box follows it, the other stays";
  EXPECT_EQ(testsupport::pointsOf(tail), (QList<QPoint>{{100, 500}, {1000, 1050}}))
      << "the end linked to an untagged box stays on it";
  // The rider spans x 150 to 800 and shifts by -50, while the left box shifts by 0. The linked end
  // therefore shows the line's own shift, from 150 to 100, not that of its target.
  EXPECT_EQ(testsupport::pointsOf(rider), (QList<QPoint>{{750, 700}, {100, 100}}))
      << "the end linked to a tagged box moves with its line";
  const QString aligned = driver.figText();

  // A single undo must also restore the connector, so its following belongs to the same step as
  // the moves.
  ctx().undoQueue.undo();
  EXPECT_EQ(driver.figText(), before);
  ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), aligned);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
