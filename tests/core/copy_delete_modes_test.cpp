// The copy and delete tools driven without a window: a clicked object is
// copied (fresh ids, its own links kept) to where the next press puts it, or
// deleted with the links to it detached; each as one undo step that the saved
// FIG text shows and undo takes back.
#include "GestureDriver.h"
#include "drawing_fixtures.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_compound.h"
#include "model/w_layers.h"
#include "modes/e_copy.h"
#include "modes/e_delete.h"
#include "modes/mode.h"
#include "modes/u_search.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// Ids of every object of the list and of their members.
QSet<long> idsOf(QList<FigObject *> *list) {
  // A set keeps an id once, so comparing its size with the number of objects shows whether two
  // objects share an id.
  QSet<long> ids;
  // The const view keeps the loop from detaching the implicitly shared list.
  for (FigObject *obj : std::as_const(*list)) {
    ids.insert(obj->id);
    // Objects without members give null, which ends the recursion.
    if (QList<FigObject *> *members = membersOf(obj))
      ids.unite(idsOf(members));
  }
  return ids;
}

FigLine *lineAt(QList<FigObject *> *list, int index) {
  // The cast is unchecked: the caller has to know that a line or box stands at this index.
  return static_cast<FigLine *>(list->at(index));
}

class CopyDeleteTest : public ::testing::Test {
protected:
  CFigContext &ctx() { return driver.ctx(); }
  // This follows the open compound: while one is open it returns its members, so tests that need
  // the top level read drawing.objects instead.
  QList<FigObject *> *root() { return ctx().getWorkingRoot(); }
  qsizetype steps() { return ctx().undoQueue.undoList.size(); }

  // A 600 x 300 box and a line from the middle of its right side to the
  // right, its first point linked to that side (segment 1-2).
  std::pair<FigLine *, FigLine *> boxAndLinkedLine() {
    // The objects are created but not added to the drawing. Whoever calls this must put them into
    // a list or a compound, which then owns them.
    FigLine *box = testsupport::makeBox(ctx().getNextId(), 300, 300, 900, 600);
    FigLine *line = testsupport::makeLine(ctx().getNextId(), T_POLYLINE, {{900, 450}, {1500, 450}});
    box->thickness = line->thickness = 1;
    // The box runs round from its upper left corner, so points 1 and 2 are the ends of its right
    // side at x 900. The line starts at (900, 450), halfway down that side.
    testsupport::linkTo(line->points, box, box, 1, 2);
    return {box, line};
  }

  // The box and its line grouped into one compound, alone in the drawing.
  FigCompound *compoundOfBoxAndLine() {
    auto [box, line] = boxAndLinkedLine();
    FigCompound *c = testsupport::makeCompound(ctx().getNextId(), {box, line});
    // The bounds are worked out from the members, so this comes after the compound has been
    // filled. The box is member 0 and the line member 1, an order the tests rely on.
    recomputeCompoundBounds(&ctx(), c);
    list_add(&ctx(), root(), c);
    return c;
  }

  // It holds the document and feeds it the mouse events. The accessors above read through it, and
  // each test gets a new one.
  GestureDriver driver;
};

TEST_F(CopyDeleteTest, ACopiedCompoundKeepsItsInnerLinkAndLandsAtTheOffset) {
  FigCompound *original = compoundOfBoxAndLine();
  const QSet<long> originalIds = idsOf(root());
  // Taken before the tool is used, so that undo can be checked against the complete saved text and
  // not just against the object count.
  const QString before = driver.figText();
  driver.selectCommand(cmd::Copy);

  // Picked on the box's left side, placed 600 units to the right.
  driver.feed({{Kind::Press, 300, 450},
               {Kind::Move, 600, 450},
               {Kind::Move, 900, 450},
               {Kind::Press, 900, 450}});

  ASSERT_EQ(root()->size(), 2);
  EXPECT_EQ(root()->at(0), original);
  ASSERT_EQ(root()->at(1)->objectType, O_COMPOUND);
  auto *copy = static_cast<FigCompound *>(root()->at(1));
  ASSERT_EQ(copy->members->size(), 2);
  FigLine *box = lineAt(copy->members, 0);
  FigLine *line = lineAt(copy->members, 1);
  // The first press grabs at x 300 and the second drops at x 900, so each x grows by 600 and each
  // y stays: the corner (300, 300) goes to (900, 300).
  EXPECT_EQ(testsupport::pointsOf(box),
            (QList<QPoint>{{900, 300}, {1500, 300}, {1500, 600}, {900, 600}, {900, 300}}));
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{1500, 450}, {2100, 450}}));
  EXPECT_EQ(QPoint(copy->upperLeft.x, copy->upperLeft.y),
            QPoint(original->upperLeft.x + 600, original->upperLeft.y));

  // Three distinct ids for one compound and two members mean that none was given twice. The next
  // check adds that none was taken from the original.
  const QSet<long> copyIds = idsOf(copy->members) + QSet<long>{copy->id};
  EXPECT_EQ(copyIds.size(), 3);
  EXPECT_FALSE(copyIds.intersects(originalIds)) << "the copy has ids of its own";
  FigLink *link = line->points->link;
  ASSERT_NE(link, nullptr) << "the link between the copied members is kept";
  EXPECT_EQ(link->targetObjId, box->id);
  // The link has to lead to points 1 and 2 of the copied box. Only comparing pointers shows this,
  // since the id alone could be right while the points still belong to the original.
  EXPECT_EQ(link->targetLeftPoint, box->points->next);
  EXPECT_EQ(link->targetRightPoint, box->points->next->next);

  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx().modified);
  EXPECT_TRUE(copy->tagged);
  EXPECT_EQ(ctx().curObject, copy);
  EXPECT_EQ(cur_command, cmd::Copy) << "the tool stays copy";
  EXPECT_EQ(action_on, 0);
  // After placing, the handlers must be those of the picking stage again, so that the next press
  // picks an object and no move handler stays behind.
  EXPECT_EQ(canvas_leftbut_proc, object_search_left);
  EXPECT_EQ(handlerproc_left, init_copy);
  EXPECT_EQ(canvas_middlebut_proc, nullptr);
  EXPECT_EQ(canvas_locmove_proc2, nullptr);
  EXPECT_EQ(ctx().movingObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");

  // Saved and read back, the copy's line still names the copy's box.
  const QString copied = driver.figText();
  // The directory is removed with this object, so it has to live until the file has been read
  // back.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("copied.fig"));
  ASSERT_TRUE(write_file(&ctx(), path));
  // A separate context knows nothing but the file, so the link found in it must have been rebuilt
  // from the saved ids and indexes.
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, path));
  ASSERT_EQ(reread.drawing.objects.size(), 2);
  auto *readCopy = static_cast<FigCompound *>(reread.drawing.objects.at(1));
  ASSERT_EQ(readCopy->members->size(), 2);
  FigLink *readLink = lineAt(readCopy->members, 1)->points->link;
  ASSERT_NE(readLink, nullptr);
  EXPECT_EQ(readLink->targetObjId, readCopy->members->at(0)->id);
  EXPECT_EQ(readLink->targetLeftPointIdx, 1);

  ctx().undoQueue.undo();
  EXPECT_EQ(root()->size(), 1);
  EXPECT_EQ(driver.figText(), before);
  // Redo must bring back exactly the text saved after the copy, including the ids, and not a newly
  // numbered copy.
  ctx().undoQueue.redo();
  EXPECT_EQ(driver.figText(), copied);
}

TEST_F(CopyDeleteTest, EveryCopyHasNewIdsAndAPressAtTheGrabPointCoversTheOriginal) {
  compoundOfBoxAndLine();
  driver.selectCommand(cmd::Copy);
  // The first press picks and the second places at the same point, so the offset is zero and the
  // copy covers the original.
  driver.feed({{Kind::Press, 300, 450}, {Kind::Press, 300, 450}});
  // The pointer wanders off by (150, 150) and comes back before the press. The offset must come
  // from the placing press and not from leftover movement. Two compounds lie under the pick by
  // now, but they have the same shape, so either may be taken.
  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 450, 600}, {Kind::Press, 300, 450}});
  ASSERT_EQ(root()->size(), 3);
  // Three compounds with two members each make nine objects, all with different ids.
  EXPECT_EQ(idsOf(root()).size(), 9);
  EXPECT_EQ(steps(), 2);
  for (int i : {1, 2})
    EXPECT_EQ(testsupport::pointsOf(lineAt(static_cast<FigCompound *>(root()->at(i))->members, 0)),
              testsupport::pointsOf(lineAt(static_cast<FigCompound *>(root()->at(0))->members, 0)));
}

TEST_F(CopyDeleteTest, ALineCopiedAloneLosesItsLink) {
  auto [box, line] = boxAndLinkedLine();
  list_add(&ctx(), root(), box);
  list_add(&ctx(), root(), line);
  driver.selectCommand(cmd::Copy);
  // The pick is at the middle of the line, well away from the box, so the line alone is taken. It
  // is placed 600 units lower, which moves y from 450 to 1050.
  driver.feed({{Kind::Press, 1200, 450}, {Kind::Move, 1200, 1050}, {Kind::Press, 1200, 1050}});
  ASSERT_EQ(root()->size(), 3);
  FigLine *copy = lineAt(root(), 2);
  EXPECT_EQ(testsupport::pointsOf(copy), (QList<QPoint>{{900, 1050}, {1500, 1050}}));
  // The box was not copied along with the line, so there is no copied target for the link and it
  // is dropped.
  EXPECT_EQ(copy->points->link, nullptr);
  ASSERT_NE(line->points->link, nullptr) << "the original keeps its link";
  EXPECT_EQ(line->points->link->targetObjId, box->id);
}

TEST_F(CopyDeleteTest, ARightPressWhilePlacingLeavesNoTrace) {
  compoundOfBoxAndLine();
  driver.selectCommand(cmd::Copy);
  driver.redraw();
  // The copy has pixels of its own, so later painting cannot change the picture it is compared
  // with.
  const QImage before = driver.image().copy();
  const QString text = driver.figText();

  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 1200, 1500}});
  // A full redraw meanwhile paints the clones at the picked object's place.
  driver.redraw();
  // The right button ends the placing. It comes after a further move, so the clone has been drawn
  // at several places that all have to be cleaned up.
  driver.feed({{Kind::Move, 1500, 2400}, {Kind::Press, 1500, 2400, Qt::RightButton}});

  EXPECT_EQ(root()->size(), 1) << "no clone left in the drawing";
  EXPECT_EQ(steps(), 0);
  // The clone is in the drawing for a while, but a cancelled copy must neither mark the document
  // as changed nor add an undo step.
  EXPECT_FALSE(ctx().modified);
  EXPECT_EQ(driver.figText(), text);
  EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");
  EXPECT_EQ(ctx().curObject, nullptr);
  EXPECT_EQ(ctx().movingObjects, nullptr);
  EXPECT_EQ(cur_command, cmd::Copy);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(canvas_leftbut_proc, object_search_left);
  EXPECT_EQ(canvas_locmove_proc2, nullptr);
  EXPECT_TRUE(driver.image() == before) << "the canvas is as before the pick";
}

TEST_F(CopyDeleteTest, APressInAnotherDocumentDropsTheCopyWhereItWasMade) {
  compoundOfBoxAndLine();
  driver.selectCommand(cmd::Copy);
  driver.feed({{Kind::Press, 300, 450}, {Kind::Move, 1200, 450}});
  // The clone is already a member of the list before it is placed, so giving up the copy has to
  // take it out again.
  ASSERT_EQ(root()->size(), 2) << "the clone follows the pointer inside the drawing";

  testsupport::Canvas other;
  // The handler is called directly because the driver sends its events to its own document. The
  // context passed here is how the tool learns that the press came from elsewhere.
  canvas_leftbut_proc(&other.ctx, 1200, 450);
  // The unfinished copy is removed from the document where it began, and nothing is added to the
  // other one.
  EXPECT_EQ(root()->size(), 1);
  EXPECT_TRUE(other.ctx.drawing.objects.isEmpty());
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(other.ctx.undoQueue.undoList.size(), 0);
  EXPECT_EQ(canvas_leftbut_proc, object_search_left) << "the mode waits for the next pick";
}

TEST_F(CopyDeleteTest, DeletingALinkTargetDetachesTheLinkAndUndoReattachesIt) {
  auto [box, line] = boxAndLinkedLine();
  list_add(&ctx(), root(), box);
  list_add(&ctx(), root(), line);
  // The pointer is kept to check that undo puts back this same link object and not a new one, so
  // the undo step has to keep it alive in the meantime.
  FigLink *link = line->points->link;
  // The box is made current so that the test can see the reference being cleared when its object
  // leaves the drawing.
  ctx().curObject = box;
  const QString before = driver.figText();
  driver.selectCommand(cmd::Delete);
  driver.redraw();

  driver.feed({{Kind::Press, 300, 450}});
  ASSERT_EQ(root()->size(), 1);
  EXPECT_EQ(root()->at(0), line);
  EXPECT_EQ(line->points->link, nullptr) << "the link is detached";
  // Detaching removes the link only; the line's points stay where the box held them.
  EXPECT_EQ(testsupport::pointsOf(line), (QList<QPoint>{{900, 450}, {1500, 450}}));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx().modified);
  EXPECT_EQ(ctx().curObject, nullptr);
  EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");
  EXPECT_EQ(canvas_leftbut_proc, object_search_left) << "still deleting";
  EXPECT_FALSE(driver.figText().contains(QStringLiteral("<link")));
  // The box's left side (pixel 20) is wiped from the canvas.
  const QImage &image = driver.image();
  // At 80 pixels for 1200 units, the side at x 300 falls on pixel 20 and runs from row 20 to row
  // 40. Rows 22 to 38 leave out the corners, and the mask ignores the alpha byte.
  for (int y = 22; y <= 38; ++y)
    EXPECT_EQ(image.pixel(20, y) & 0xffffff, 0xffffffu) << "pixel (20, " << y << ")";

  driver.redraw(); // undo repaints into the back buffer again
  ctx().undoQueue.undo();
  ASSERT_EQ(root()->size(), 2);
  // Undo puts the box back at its old index, not at the end; the saved text would otherwise list
  // the objects in another order.
  EXPECT_EQ(root()->at(0), box);
  EXPECT_EQ(line->points->link, link) << "the link is attached again";
  EXPECT_EQ(driver.figText(), before);
  ctx().undoQueue.redo();
  // Redo has to detach the link a second time along with removing the box.
  EXPECT_EQ(line->points->link, nullptr);
}

TEST_F(CopyDeleteTest, DeletingInsideAnOpenCompoundTakesTheMemberOnly) {
  FigCompound *c = compoundOfBoxAndLine();
  // From here on the working root is the member list of the compound, so the press finds the box
  // itself and not the compound around it.
  open_compound(&ctx(), c);
  driver.selectCommand(cmd::Delete);
  driver.redraw();
  // Seeing the box here gives the later check for white pixels its meaning; on an unpainted canvas
  // that check would pass anyway.
  ASSERT_NE(driver.image().pixel(20, 30) & 0xffffff, 0xffffffu) << "the box is on the canvas";
  driver.redraw();
  driver.feed({{Kind::Press, 300, 450}});
  // The top level is read directly, because root() would return the members while the compound is
  // open.
  ASSERT_EQ(ctx().drawing.objects.size(), 1);
  EXPECT_EQ(ctx().drawing.objects.at(0), c);
  ASSERT_EQ(c->members->size(), 1);
  EXPECT_EQ(c->members->at(0)->objectType, O_POLYLINE);
  EXPECT_EQ(steps(), 1);
  const QImage &image = driver.image();
  for (int y = 22; y <= 38; ++y)
    EXPECT_EQ(image.pixel(20, y) & 0xffffff, 0xffffffu) << "pixel (20, " << y << ")";
  driver.redraw();
  ctx().undoQueue.undo();
  // The member has to return to the compound it came from, not to the top level.
  EXPECT_EQ(c->members->size(), 2);
}

// Presses that must leave the drawing alone in both tools.
struct StaysCase {
  const char *name;
  int command;
  bool inactiveDepth; // the box's depth is switched off
  bool openCompound;  // a compound beside the box is open
  QPoint press;
};

TEST_F(CopyDeleteTest, ObjectsThatCannotBePickedStay) {
  const StaysCase cases[] = {
      {"copy, inactive depth", cmd::Copy, true, false, {300, 450}},
      {"delete, inactive depth", cmd::Delete, true, false, {300, 450}},
      {"copy, outside the open compound", cmd::Copy, false, true, {300, 450}},
      {"delete, outside the open compound", cmd::Delete, false, true, {300, 450}},
      {"copy, empty canvas", cmd::Copy, false, false, {3000, 3000}},
      {"delete, empty canvas", cmd::Delete, false, false, {3000, 3000}},
  };
  for (const StaysCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a document of its own, so a switched-off depth or an open compound does
    // not carry over to the next one.
    GestureDriver local;
    CFigContext &doc = local.ctx();
    FigLine *box = testsupport::makeBox(doc.getNextId(), 300, 300, 900, 600);
    // The box gets a depth of its own, so that switching off layer 40 below is what makes it
    // impossible to pick.
    box->depth = 40;
    list_add(&doc, doc.getWorkingRoot(), box);
    // The second box starts at x 3000, far from the press at (300, 450). The press on empty canvas
    // at (3000, 3000) is 2400 units below its lower edge.
    FigCompound *group = testsupport::makeCompound(
        doc.getNextId(), {testsupport::makeBox(doc.getNextId(), 3000, 300, 3600, 600)});
    recomputeCompoundBounds(&doc, group);
    list_add(&doc, doc.getWorkingRoot(), group);
    if (c.inactiveDepth)
      doc.activeLayers[40] = false;
    if (c.openCompound)
      open_compound(&doc, group);
    // The text is taken after the layer and the compound have been set, so a difference can only
    // come from the tool or the events.
    const QString before = local.figText();
    local.selectCommand(c.command);

    // The move follows in case the press did pick something: a copy that had started would then
    // show as an additional object or in movingObjects.
    local.feed({{Kind::Press, c.press.x(), c.press.y()}, {Kind::Move, 1500, 1500}});
    EXPECT_EQ(local.figText(), before);
    // The count is taken at the top level, since one of the cases has the group open.
    EXPECT_EQ(doc.drawing.objects.size(), 2);
    EXPECT_EQ(doc.undoQueue.undoList.size(), 0);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(doc.movingObjects, nullptr);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
