// The edit commands of the menus on real document windows: undo and redo,
// cut, copy and paste between documents (placed and cancelled by real mouse
// events on the canvas), select all, the compound commands and the states
// of the manipulation actions.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "MainWindowFixture.h"

#include "app/ShapesToolbar.h"

#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/compoundNesting.h"
#include "model/settings.h"
#include "model/u_compound.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/e_select.h"
#include "render/redrawCount.h"
#include "render/u_bound.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>

namespace TRAZEL_UNITY_ID {

using childframetest::click;
using childframetest::mouse;
using childframetest::moveTo;
using testsupport::linkTo;
using testsupport::makeArc;
using testsupport::makeBox;
using testsupport::makeCompound;
using testsupport::makeEllipse;
using testsupport::makeLine;
using testsupport::makeSpline;

namespace {

// Puts an object into the document's top-level list with the document's next
// id (members of a compound first, in pre-order after the compound).
template <class T> T *add(CFigContext *ctx, T *obj) {
  // Goes straight into the list and past the undo queue: steps() is still 0 after a test has built
  // its scene.
  list_add(ctx, &ctx->drawing.objects, obj);
  return obj;
}

// The members in the braces are made before the call, so they take their ids first and the
// compound the next one: two members with ids 2 and 3 give a compound with id 4. The bounds are
// then computed from the members and written into the compound's own corners.
FigCompound *compoundOf(CFigContext *ctx, std::initializer_list<FigObject *> members) {
  FigCompound *c = makeCompound(ctx->getNextId(), members);
  c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, true,
               true);
  return c;
}

// Looks at one level. Tagged members of a compound are found by a call on the compound's own list.
QList<FigObject *> taggedOf(QList<FigObject *> *list) {
  QList<FigObject *> out;
  for (FigObject *obj : *list)
    if (obj->tagged)
      out.append(obj);
  return out;
}

// Keeps the list's order, so a comparison of ids checks the order of the objects too.
QList<long> idsOf(const QList<FigObject *> &list) {
  QList<long> ids;
  for (FigObject *obj : list)
    ids.append(obj->id);
  return ids;
}

// Null for a line without points; the callers use the result at once and so need a line that has
// some.
FigPoint *lastPoint(FigLine *line) {
  FigPoint *p = line->points;
  while (p && p->next)
    p = p->next;
  return p;
}

// Compares addresses, not coordinates. A copied box has points equal to the original's, and what
// matters is that a link points into the copy's own chain.
bool chainHolds(FigPath *path, FigPoint *point) {
  for (FigPoint *p = path->points; p; p = p->next)
    if (p == point)
      return true;
  return false;
}

} // namespace

// Each test builds its scene by hand in the first document and then runs menu actions on whichever
// document is active. The clipboard, the current command, the alignment and the snap setting are
// globals shared by all windows, so SetUp and TearDown put them into a known state around each
// test.
class EditCommandsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedSnap = gridPreferences.snapFlags;
    // Positions land where the pointer is.
    gridPreferences.snapFlags = 0;
    // Empties the clipboard, so that a set left over from elsewhere is neither pasted nor counted
    // here; some tests also expect the pointer to be null at first.
    cleanupTempObjects();
    first = active();
    ASSERT_NE(first, nullptr);
  }

  void TearDown() override {
    cleanupTempObjects();
    // The alignment test leaves its last choice in these globals.
    cur_halign = cur_valign = 0;
    gridPreferences.snapFlags = savedSnap;
    MainWindowTest::TearDown();
  }

  // A second document window, made active.
  QTChildFrm *openSecond() {
    QTChildFrm *child = window->newFile();
    // Menu actions go to the active document, so a new window has to be activated before a command
    // can be meant for it.
    window->documentArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(window->findSubWindow(child)));
    EXPECT_EQ(active(), child);
    return child;
  }

  // The tests tag objects and fill the clipboard by hand, where the window's
  // own edits would tell the commands: they are told here before one runs.
  void trigger(QAction *Ui_MainFrmClass::*action) {
    // Skipped when no document is open, as in the alignment test, which triggers actions with all
    // windows closed.
    if (active())
      window->followActiveDocument();
    (window->ui.*action)->trigger();
  }

  // The top-level list even while a compound is open; the list being edited then is the context's
  // workingRoot.
  QList<FigObject *> *objects(QTChildFrm *child) { return &child->figContext->drawing.objects; }
  qsizetype steps(QTChildFrm *child) { return child->figContext->undoQueue.undoList.size(); }

  QTChildFrm *first = nullptr;
  int savedSnap = 0;
};

// A box, a line from the box to an ellipse, and the ellipse; box and line
// tagged.
struct LinkedScene {
  FigLine *box, *line;
  FigEllipse *ellipse;

  explicit LinkedScene(CFigContext *ctx) {
    box = add(ctx, makeBox(ctx->getNextId(), 1200, 1200, 2400, 2400));
    line = add(ctx, makeLine(ctx->getNextId(), 1, {{2400, 1800}, {3600, 1800}}));
    ellipse = add(ctx, makeEllipse(ctx->getNextId(), 4200, 1800, 600, 600));
    // The line starts on the box's right side, x 2400, and ends at x 3600, where the ellipse
    // begins (4200 - 600). As box and line are tagged and the ellipse is not, the first link lies
    // inside a cut or copied set and the second leads out of it.
    linkTo(line->points, box, box, 1, 2);
    linkTo(lastPoint(line), ellipse, nullptr, -1, -1);
    box->tagged = line->tagged = true;
  }
};

// Follows one linked pair from the cut to the clipboard, into a second document and back by undo.
// At each stage the line's link has to name the box beside it, by id and by point, and not a box
// of the stage before.
TEST_F(EditCommandsTest, CutInOneDocumentAndPasteInAnother) {
  CFigContext *a = first->figContext;
  LinkedScene scene(a);
  const long boxId = scene.box->id, lineId = scene.line->id;

  trigger(&Ui_MainFrmClass::actionCut);
  EXPECT_EQ(*objects(first), QList<FigObject *>{scene.ellipse});
  EXPECT_EQ(steps(first), 1);
  EXPECT_TRUE(a->modified);
  ASSERT_NE(clipObjects, nullptr);
  ASSERT_EQ(clipObjects->size(), 2);
  EXPECT_EQ(idsOf(*clipObjects), (QList<long>{boxId, lineId})) << "a cut keeps the ids";
  auto *clipBox = static_cast<FigLine *>(clipObjects->at(0));
  auto *clipLine = static_cast<FigLine *>(clipObjects->at(1));
  ASSERT_NE(clipLine->points->link, nullptr) << "the link inside the cut set stays";
  EXPECT_EQ(clipLine->points->link->targetObjId, boxId);
  EXPECT_TRUE(chainHolds(clipBox, clipLine->points->link->targetLeftPoint));
  EXPECT_EQ(lastPoint(clipLine)->link, nullptr) << "the link to the ellipse left behind goes";
  EXPECT_TRUE(taggedOf(clipObjects).isEmpty());

  // The second document already holds an object: its ids go on from there.
  QTChildFrm *second = openSecond();
  CFigContext *b = second->figContext;
  FigLine *resident = add(b, makeLine(b->getNextId(), 1, {{600, 600}, {900, 900}}));
  resident->tagged = true;
  // The resident has id 1, so the copies must get 2 and 3, although the clipboard's box and line
  // carry 1 and 2. A link that kept target 1 would lead to the resident, so it has to be
  // renumbered with the box.
  const long lastBefore = b->lastId;
  // This command has to come back when the paste ends. Meanwhile the paste makes 71 current and
  // keeps 67 in previous_command.
  cur_command = 67;
  // The pointer is brought over the canvas first, because the copies appear where it stands when
  // the paste begins.
  moveTo(second, QPoint(60, 50));
  trigger(&Ui_MainFrmClass::actionPaste);
  EXPECT_EQ(cur_command, 71);
  EXPECT_EQ(previous_command, 67);
  EXPECT_TRUE(gestureInProgress());
  ASSERT_NE(b->movingObjects, nullptr);
  EXPECT_EQ(objects(second)->size(), 3) << "the clones join the drawing while they follow";
  EXPECT_FALSE(resident->tagged) << "the previous selection is dropped";

  // A move to another place than the press: the position must come from the press and not from the
  // last frame.
  moveTo(second, QPoint(150, 130));
  click(second, QPoint(120, 100));
  // The press in FIG units, as the window worked it out. It is read at once, before another event
  // can change it.
  const int pressX = second->figX, pressY = second->figY;

  ASSERT_EQ(objects(second)->size(), 3);
  QList<FigObject *> pasted = objects(second)->mid(1);
  EXPECT_EQ(idsOf(pasted), (QList<long>{lastBefore + 1, lastBefore + 2}));
  EXPECT_EQ(b->lastId, lastBefore + 2);
  auto *box = static_cast<FigLine *>(pasted[0]);
  auto *line = static_cast<FigLine *>(pasted[1]);
  ASSERT_NE(line->points->link, nullptr);
  EXPECT_EQ(line->points->link->targetObjId, box->id);
  EXPECT_TRUE(chainHolds(box, line->points->link->targetLeftPoint));
  EXPECT_EQ(lastPoint(line)->link, nullptr);
  // The centre of the pasted set lands on the press.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The centre is worked out from the bounds of the pasted set alone, without the resident, with
  // the same integer halving for both axes.
  objectlist_bound(b, &pasted, &x1, &y1, &x2, &y2, false, true, true);
  EXPECT_EQ((x2 - x1) / 2 + x1, pressX);
  EXPECT_EQ((y2 - y1) / 2 + y1, pressY);
  // Box and line were shifted by the same amount, so the set kept its shape.
  EXPECT_EQ(box->points->x - clipBox->points->x, line->points->x - clipLine->points->x);

  EXPECT_EQ(taggedOf(objects(second)), pasted);
  EXPECT_EQ(steps(second), 1) << "one step for the whole paste";
  EXPECT_EQ(cur_command, 67) << "the previous command is active again";
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(b->movingObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(idsOf(*clipObjects), (QList<long>{boxId, lineId})) << "the clipboard stays";

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(*objects(second), QList<FigObject *>{resident});
  trigger(&Ui_MainFrmClass::actionRedo);
  // Redo brings back the very objects of the paste and does not clone the clipboard again.
  EXPECT_EQ(objects(second)->mid(1), pasted);

  // Back in the first document, undo of the cut restores both objects and
  // the box's link.
  window->documentArea->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(window->findSubWindow(first)));
  // Undo works on the active document, so the first window had to be activated again; the second
  // document's queue is left alone.
  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(*objects(first), (QList<FigObject *>{scene.box, scene.line, scene.ellipse}));
  ASSERT_NE(scene.line->points->link, nullptr);
  EXPECT_EQ(scene.line->points->link->targetObjId, boxId);
  EXPECT_NE(lastPoint(scene.line)->link, nullptr);
}

TEST_F(EditCommandsTest, ASecondCutReplacesTheFirstClipboard) {
  CFigContext *ctx = first->figContext;
  FigLine *a = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {600, 600}}));
  FigLine *b = add(ctx, makeLine(ctx->getNextId(), 1, {{600, 0}, {0, 600}}));
  a->tagged = true;
  trigger(&Ui_MainFrmClass::actionCut);
  ASSERT_NE(clipObjects, nullptr);
  EXPECT_EQ(idsOf(*clipObjects), QList<long>{a->id});
  // Tagged after the first cut, so that each cut takes one object and the clipboard shows which
  // cut filled it.
  b->tagged = true;
  trigger(&Ui_MainFrmClass::actionCut);
  // The first clipboard's objects are freed here (the sanitizer run checks
  // that nothing leaks).
  EXPECT_EQ(idsOf(*clipObjects), QList<long>{b->id});
  EXPECT_EQ(steps(first), 2);
  EXPECT_TRUE(objects(first)->isEmpty());
}

TEST_F(EditCommandsTest, CopyThenTwoPastesGiveIndependentSets) {
  CFigContext *ctx = first->figContext;
  LinkedScene scene(ctx);
  cur_command = 67;
  trigger(&Ui_MainFrmClass::actionCopy);
  EXPECT_EQ(objects(first)->size(), 3) << "copy changes nothing in the drawing";
  EXPECT_EQ(steps(first), 0);
  EXPECT_FALSE(ctx->modified);
  ASSERT_NE(clipObjects, nullptr);
  ASSERT_EQ(clipObjects->size(), 2);
  // The scene has ids 1 to 3, so the copies take 4 and 5 from the same counter although they are
  // not in the drawing. The two pastes below then take 6, 7 and 8, 9.
  EXPECT_EQ(idsOf(*clipObjects), (QList<long>{4, 5})) << "a copy takes fresh ids";
  auto *clipLine = static_cast<FigLine *>(clipObjects->at(1));
  ASSERT_NE(clipLine->points->link, nullptr);
  EXPECT_EQ(clipLine->points->link->targetObjId, 4);
  EXPECT_EQ(lastPoint(clipLine)->link, nullptr);

  const QPoint places[] = {{100, 100}, {200, 160}};
  for (const QPoint &place : places) {
    // The paste begins 10 pixels off the place where it is put down, so that the objects have to
    // follow the pointer.
    moveTo(first, place - QPoint(10, 10));
    trigger(&Ui_MainFrmClass::actionPaste);
    moveTo(first, place);
    click(first, place);
  }
  ASSERT_EQ(objects(first)->size(), 7);
  EXPECT_EQ(steps(first), 2);
  // The scene's three objects come first, then two for each paste in the order they were placed.
  const QList<FigObject *> sets[] = {objects(first)->mid(3, 2), objects(first)->mid(5, 2)};
  EXPECT_EQ(idsOf(sets[0]), (QList<long>{6, 7}));
  EXPECT_EQ(idsOf(sets[1]), (QList<long>{8, 9}));
  for (const QList<FigObject *> &set : sets) {
    auto *box = static_cast<FigLine *>(set[0]);
    auto *line = static_cast<FigLine *>(set[1]);
    ASSERT_NE(line->points->link, nullptr);
    EXPECT_EQ(line->points->link->targetObjId, box->id) << "each line follows its own box";
    EXPECT_TRUE(chainHolds(box, line->points->link->targetLeftPoint));
  }
  EXPECT_EQ(taggedOf(objects(first)), sets[1]) << "only the last paste is tagged";
  EXPECT_NE(sets[0][0]->id, sets[1][0]->id);
}

TEST_F(EditCommandsTest, CutOrCopyWithNothingTaggedChangesNothing) {
  CFigContext *ctx = first->figContext;
  FigLine *line = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {600, 600}}));
  QAction *Ui_MainFrmClass::*commands[] = {&Ui_MainFrmClass::actionCut,
                                           &Ui_MainFrmClass::actionCopy};
  for (auto command : commands) {
    // With an empty clipboard, then with one that holds something.
    for (bool filled : {false, true}) {
      // Frees what the round before left on the clipboard, and makes the empty case really empty.
      cleanupTempObjects();
      if (filled)
        clipObjects = new QList<FigObject *>{makeLine(99, 1, {{0, 0}, {30, 30}})};
      QList<FigObject *> *before = clipObjects;
      trigger(command);
      // The same list must still be there, not an equal one; its content is checked after it.
      EXPECT_EQ(clipObjects, before);
      if (filled) {
        EXPECT_EQ(idsOf(*clipObjects), QList<long>{99});
      }
      EXPECT_EQ(steps(first), 0);
      EXPECT_FALSE(ctx->modified);
      EXPECT_EQ(*objects(first), QList<FigObject *>{line});
    }
  }
}

// Pixels of the canvas as the window shows it that differ from the
// background inside a square of half-size half around a viewport point.
int inkAround(QTChildFrm *child, QPoint centre, int half) {
  // Taken from shownCanvas(), which has the copies that float during a paste. Points outside the
  // image are passed over, so a square at the edge counts what is visible of it.
  const QImage image = child->shownCanvas();
  const QRgb background = gridPreferences.backgroundColour.rgb();
  int ink = 0;
  for (int y = centre.y() - half; y <= centre.y() + half; ++y)
    for (int x = centre.x() - half; x <= centre.x() + half; ++x)
      if (image.valid(x, y) && image.pixel(x, y) != background)
        ++ink;
  return ink;
}

// A thin box of 600 x 600 units on the clipboard, as if copied.
void clipThinBox() {
  // Expects an empty clipboard, as SetUp leaves it: the pointer is simply overwritten, and a list
  // held before would not be freed.
  FigLine *box = makeBox(50, 0, 0, 600, 600);
  box->thickness = 1;
  clipObjects = new QList<FigObject *>{box};
}

// Half the side in viewport pixels, and a little more, of the square about
// the pointer that a pasted thin box covers.
int thinBoxHalf(const CFigContext *ctx) {
  // Half of the box's 600 units, turned into pixels at 1200 units to the inch, and 3 pixels more
  // for the stroke and rounding. At 80 pixels to the inch and zoom 1 that is 300 * 80 / 1200 = 20,
  // and 23 with the margin.
  return static_cast<int>(300 * ctx->pixPerInchX / 1200 * ctx->zoom) + 3;
}

TEST_F(EditCommandsTest, PastedObjectsFollowThePointer) {
  CFigContext *ctx = first->figContext;
  clipThinBox();
  const int half = thinBoxHalf(ctx);
  const QPoint here(120, 120), there(260, 200);
  // Counted before the paste, because anything else in the square that is not background counts as
  // ink too. The two squares are 140 pixels apart in x, so they do not overlap while half stays
  // below 70.
  const int cleanHere = inkAround(first, here, half);
  const int cleanThere = inkAround(first, there, half);
  cur_command = 67;
  moveTo(first, here);
  trigger(&Ui_MainFrmClass::actionPaste);
  EXPECT_GT(inkAround(first, here, half), cleanHere) << "the first frame sits on the pointer";
  EXPECT_EQ(inkAround(first, there, half), cleanThere);
  moveTo(first, there);
  EXPECT_EQ(inkAround(first, here, half), cleanHere) << "the previous frame is wiped";
  EXPECT_GT(inkAround(first, there, half), cleanThere);
  // The frames never move the clones themselves.
  ASSERT_EQ(objects(first)->size(), 1);
  auto *clone = static_cast<FigLine *>(objects(first)->first());
  // The box's first corner is still where the clipboard had it. Its real position changes once, at
  // the press.
  EXPECT_EQ(QPoint(clone->points->x, clone->points->y), QPoint(0, 0));
  click(first, there);
  EXPECT_EQ(inkAround(first, here, half), cleanHere);
  EXPECT_GT(inkAround(first, there, half), cleanThere) << "placed where the last frame was";
}

// The pasted copies float over the canvas: a scroll moves them with the
// drawing, the same ink where the pointer put them, and a right press takes
// them away.
TEST_F(EditCommandsTest, PastedObjectsStayWherePutWhenTheViewScrolls) {
  CFigContext *ctx = first->figContext;
  clipThinBox();
  const int half = thinBoxHalf(ctx);
  const QPoint there(260, 200);
  cur_command = 67;
  moveTo(first, there);
  trigger(&Ui_MainFrmClass::actionPaste);
  const int ink = inkAround(first, there, half);
  ASSERT_GT(ink, 0);
  const QPoint shiftBefore(ctx->shiftX, ctx->shiftY);
  QScrollBar *bar = first->horizontalScrollBar();
  // The shift is read back from the context afterwards and not taken to be 30, since a scroll bar
  // stops at the end of its range. If the view's shift grows by 30 in x, the copies are looked for
  // 30 pixels further left, at (230, 200).
  bar->setValue(bar->value() + 30);
  QApplication::processEvents();
  const QPoint scrolled = there - (QPoint(ctx->shiftX, ctx->shiftY) - shiftBefore);
  // Without a real shift the comparison below would look at the old place and show nothing.
  ASSERT_NE(scrolled, there) << "the view scrolled";
  EXPECT_TRUE(gestureInProgress());
  EXPECT_EQ(inkAround(first, scrolled, half), ink) << "the copies moved with the drawing";
  click(first, scrolled, Qt::RightButton);
  EXPECT_FALSE(gestureInProgress());
  // The document itself is empty, so the count can be compared with 0 and needs no reading from
  // before.
  EXPECT_EQ(inkAround(first, scrolled, half), 0) << "nothing floats after the cancel";
}

// A paste takes the selection's markers off on the marker layer alone: the
// selected objects are not painted again, only the floating copy is.
TEST_F(EditCommandsTest, APasteTakesTheMarkersOffWithoutRepaintingTheSelection) {
  CFigContext *ctx = first->figContext;
  QList<FigObject *> selection;
  for (int i = 0; i < 20; ++i) {
    FigLine *box = add(ctx, makeBox(ctx->getNextId(), 300 + 60 * i, 300, 1200 + 60 * i, 900));
    box->thickness = 1;
    box->tagged = true;
    // Boxes with this value have to come out of the paste with 1 and untagged, all twenty of them.
    box->marked = 2;
    selection.append(box);
  }
  first->redisplayCanvas();
  clipThinBox();
  cur_command = 67;
  moveTo(first, QPoint(260, 200));
  const QImage before = first->shownCanvas();
  // The counter runs on, so the paste is measured by the difference. Repainting the selection as
  // well would add twenty to the one expected.
  const quint64 painted = redrawnObjectCount();
  trigger(&Ui_MainFrmClass::actionPaste);
  EXPECT_EQ(redrawnObjectCount() - painted, 1u) << "the floating copy alone";
  for (FigObject *obj : std::as_const(selection)) {
    EXPECT_FALSE(obj->tagged);
    EXPECT_EQ(obj->marked, 1);
  }
  EXPECT_FALSE(first->shownCanvas() == before) << "the markers changed";
  click(first, QPoint(260, 200), Qt::RightButton);
  const QImage cancelled = first->shownCanvas();
  // A whole redraw must give the same picture as the one left by the cancel, with no marker or
  // frame too many or too few.
  first->redisplayCanvas();
  EXPECT_TRUE(first->shownCanvas() == cancelled) << "the canvas shows what the drawing holds";
}

TEST_F(EditCommandsTest, RightPressCancelsThePaste) {
  CFigContext *ctx = first->figContext;
  FigLine *line = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {600, 600}}));
  clipObjects = new QList<FigObject *>{makeBox(50, 0, 0, 900, 900)};
  // Done through the palette and not by setting cur_command, so that the checked button and the
  // canvas handlers belong to the tool as well. The cancel has to restore all three.
  window->toolPalette->switchCommand(67);
  moveTo(first, QPoint(80, 80));
  trigger(&Ui_MainFrmClass::actionPaste);
  // The clone is already in the drawing while it follows the pointer, so the cancel has to take it
  // out again and not just stop painting it.
  ASSERT_EQ(objects(first)->size(), 2);
  moveTo(first, QPoint(90, 120));
  click(first, QPoint(90, 120), Qt::RightButton);
  EXPECT_EQ(*objects(first), QList<FigObject *>{line});
  EXPECT_EQ(steps(first), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(ctx->movingObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(cur_command, 67);
  EXPECT_EQ(window->toolPalette->checkedButton(), window->toolPalette->ui.toolButtonSelect);
  EXPECT_EQ(canvas_leftbut_proc, init_tagging) << "the select mode is back";
  // Moves and presses after the cancel reach no paste handler.
  moveTo(first, QPoint(100, 100));
  click(first, QPoint(100, 100));
  EXPECT_EQ(*objects(first), QList<FigObject *>{line});
}

// Every repaint of the paste, from the tagged objects' markers taken off at
// its start to the last frame wiped at its cancel, paints its area as the
// rest of the canvas is painted: antialiased edges stay antialiased, and no
// edge is left half one way and half the other.
TEST_F(EditCommandsTest, ACancelledPasteLeavesTheCanvasAsAWholeRedrawPaintsIt) {
  // Without antialiasing an edge looks alike however it is painted, and the comparison below would
  // prove nothing.
  ASSERT_TRUE(otherPreferencesData.antialiasing);
  CFigContext *ctx = first->figContext;
  // A fixed scale makes the pixel positions below hold: 1200 / 80 gives 15 FIG units to a pixel,
  // with no shift.
  ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
  ctx->zoom = 1.0f;
  ctx->shiftX = ctx->shiftY = 0;
  // An ellipse and a line crossing the box that is copied, all drawn.
  auto drawn = [ctx](FigObject *obj) {
    obj->depth = 50;
    obj->thickness = 1;
    return add(ctx, obj);
  };
  drawn(makeEllipse(ctx->getNextId(), 2400, 2400, 1500, 900));
  drawn(makeLine(ctx->getNextId(), 1, {{300, 4500}, {5400, 600}}));
  FigObject *box = drawn(makeBox(ctx->getNextId(), 3000, 1800, 4200, 3300));
  enum class Cancel { RightPress, Escape, ToolChange };
  const struct {
    const char *what;
    int command; // the tool the paste starts from
    Cancel how;
  } cases[] = {
      {"select, right press", cmd::SelectObjects, Cancel::RightPress},
      {"select, Escape", cmd::SelectObjects, Cancel::Escape},
      {"select, tool change", cmd::SelectObjects, Cancel::ToolChange},
      {"polyline, right press", cmd::Polyline, Cancel::RightPress},
      {"polyline, Escape", cmd::Polyline, Cancel::Escape},
      {"box, tool change", cmd::Box, Cancel::ToolChange},
      {"move, right press", cmd::DragSelected, Cancel::RightPress},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the select tool, since its first click has to tag the box; the tool
    // under test is chosen after the copy.
    window->toolPalette->switchCommand(cmd::SelectObjects);
    first->redisplayCanvas();
    // Pixel (280, 170) is (4200, 2550) in FIG units, on the right side of the box, whose y runs
    // from 1800 to 3300.
    click(first, QPoint(280, 170)); // the box's right side: tagged, with markers
    ASSERT_TRUE(box->tagged);
    trigger(&Ui_MainFrmClass::actionCopy);
    window->toolPalette->switchCommand(c.command);
    moveTo(first, QPoint(150, 130));
    trigger(&Ui_MainFrmClass::actionPaste);
    ASSERT_TRUE(gestureInProgress());
    // Several frames, so that one frame after another has to be wiped over the shapes below. The
    // last stands at (140, 170), where the right press comes.
    for (QPoint p : {QPoint(160, 140), QPoint(175, 150), QPoint(140, 170)})
      moveTo(first, p);
    switch (c.how) {
    case Cancel::RightPress:
      click(first, QPoint(140, 170), Qt::RightButton);
      break;
    case Cancel::Escape: {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(first, &escape);
      break;
    }
    case Cancel::ToolChange:
      // No row starts from the polygon tool, so this click is a change of tool in each of them.
      window->toolPalette->buttonFor(cmd::Polygon)->click();
      break;
    }
    ASSERT_FALSE(gestureInProgress());
    // Copied before the redraw, which paints into the same canvas and would otherwise change both
    // sides of the comparison.
    const QImage afterCancel = childframetest::paintedCanvas(first).copy();
    first->redisplayCanvas();
    first->finishPaint();
    const QImage whole = childframetest::paintedCanvas(first).copy();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        differing += afterCancel.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels painted otherwise than by a whole redraw";
  }
}

// The paste belongs to the document it began in: a press in another
// document gives it up there instead of moving the clones across, and
// closing the document ends it.
TEST_F(EditCommandsTest, APasteEndsInTheDocumentItBeganIn) {
  CFigContext *ctx = first->figContext;
  FigLine *line = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {600, 600}}));
  clipObjects = new QList<FigObject *>{makeBox(50, 0, 0, 900, 900)};
  // Opened before the paste, because opening a window makes it the active one. The first document
  // is activated again so that the paste begins there.
  QTChildFrm *second = openSecond();
  window->documentArea->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(window->findSubWindow(first)));
  ASSERT_EQ(active(), first);
  window->toolPalette->switchCommand(67);
  moveTo(first, QPoint(80, 80));
  trigger(&Ui_MainFrmClass::actionPaste);
  ASSERT_EQ(objects(first)->size(), 2);

  // Mouse events go to the second window while the clones belong to the first. The press has to
  // take them out of the first document and must leave nothing in either, not even an undo step.
  moveTo(second, QPoint(90, 120));
  click(second, QPoint(90, 120));
  EXPECT_EQ(*objects(first), QList<FigObject *>{line});
  EXPECT_TRUE(objects(second)->isEmpty());
  EXPECT_EQ(steps(first), 0);
  EXPECT_EQ(steps(second), 0);
  EXPECT_EQ(ctx->movingObjects, nullptr);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(canvas_leftbut_proc, init_tagging) << "the select mode is back";

  // Paste into the first document again, then close it mid-gesture.
  moveTo(first, QPoint(80, 80));
  trigger(&Ui_MainFrmClass::actionPaste);
  ASSERT_EQ(objects(first)->size(), 2);
  // An unmodified document closes without asking; a question box would wait for an answer here.
  ctx->modified = false;
  window->findSubWindow(first)->close();
  // The closed window is deleted by a deferred event, which is delivered here so that the checks
  // see the state after its end. From here on the test uses the second document and no longer
  // touches first or ctx.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(canvas_leftbut_proc, init_tagging) << "the select mode is back";
  // A later press in the second document places nothing.
  moveTo(second, QPoint(100, 100));
  click(second, QPoint(100, 100));
  EXPECT_TRUE(objects(second)->isEmpty());
}

TEST_F(EditCommandsTest, ClipboardCommandsAreRefusedDuringAGesture) {
  CFigContext *ctx = first->figContext;
  FigLine *line = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {600, 600}}));
  line->tagged = true;
  FigObject *held = makeLine(99, 1, {{0, 0}, {30, 30}});
  clipObjects = new QList<FigObject *>{held};
  cur_command = 6;
  // Stands for a gesture in progress without playing one. The flag is global, so it is taken back
  // at the end of the test.
  set_action_on();
  for (auto command :
       {&Ui_MainFrmClass::actionCut, &Ui_MainFrmClass::actionCopy, &Ui_MainFrmClass::actionPaste}) {
    trigger(command);
    // The held object itself must still be on the clipboard. A refused cut or copy that had
    // emptied or refilled the list would show here.
    EXPECT_EQ(*clipObjects, QList<FigObject *>{held});
    EXPECT_EQ(*objects(first), QList<FigObject *>{line});
    EXPECT_EQ(steps(first), 0);
    EXPECT_EQ(cur_command, 6);
    EXPECT_EQ(ctx->movingObjects, nullptr);
  }
  reset_action_on();
}

TEST_F(EditCommandsTest, SelectAllOnlyInTheSelectingCommands) {
  CFigContext *ctx = first->figContext;
  FigLine *inner = makeLine(0, 1, {{0, 0}, {300, 300}});
  FigLine *outer = add(ctx, makeLine(ctx->getNextId(), 1, {{600, 0}, {0, 600}}));
  inner->id = ctx->getNextId();
  FigCompound *group = add(ctx, compoundOf(ctx, {inner}));
  const struct {
    int command;
    bool selects;
  } cases[] = {{67, true},  {68, true},  {37, true}, {6, false},
               {34, false}, {71, false}, {-1, false}};
  for (const auto &c : cases) {
    // Tags and buttons are cleared before each command, so that a selection made by the command
    // before it cannot pass for this one's. The clearing has to reach the member inside the
    // compound as well.
    set_tags(objects(first), false);
    window->setCompoundButtonsState(false, false, false, false);
    window->setAlignButtonsState(false);
    cur_command = c.command;
    trigger(&Ui_MainFrmClass::actionSelectAll);
    EXPECT_EQ(outer->tagged, c.selects) << c.command;
    EXPECT_EQ(group->tagged, c.selects) << c.command;
    EXPECT_EQ(inner->tagged, c.selects) << "members of compounds too, command " << c.command;
    EXPECT_EQ(window->ui.actionCreateCompound->isEnabled(), c.selects) << c.command;
    EXPECT_EQ(window->ui.actionAlignLeft->isEnabled(), c.selects) << c.command;
  }

  // Escape takes the whole selection away again.
  cur_command = 67;
  trigger(&Ui_MainFrmClass::actionSelectAll);
  // Given a current object, so that Escape has one to drop; otherwise the null at the end would
  // show nothing.
  ctx->curObject = outer;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(first, &escape);
  EXPECT_FALSE(outer->tagged);
  EXPECT_FALSE(group->tagged);
  EXPECT_FALSE(inner->tagged);
  EXPECT_EQ(ctx->curObject, nullptr);
}

TEST_F(EditCommandsTest, CreateCompoundFromThreeTaggedObjectsAndUndoIt) {
  CFigContext *ctx = first->figContext;
  QList<FigObject *> made;
  for (int i = 0; i < 5; ++i)
    made.append(add(ctx, makeLine(ctx->getNextId(), 1, {{i * 600, 0}, {i * 600 + 300, 600}})));
  auto *thick = static_cast<FigLine *>(made[1]);
  thick->thickness = 20;
  thick->forwardArrow = testsupport::makeArrow(1, 1, 1.0f, 240.0f, 480.0f);
  // The middle three of five, so that the order of the objects left out and the places restored by
  // undo can both be seen.
  for (int i : {1, 2, 3})
    made[i]->tagged = true;
  // The tags were set by hand, so the buttons have to be told before the action is offered.
  first->updateButtonStates();
  ASSERT_TRUE(window->ui.actionCreateCompound->isEnabled());

  trigger(&Ui_MainFrmClass::actionCreateCompound);
  // Five lines less three members and one compound more. The compound goes to the end of the list,
  // its members keep their order, and it takes the next id after the lines' 1 to 5.
  ASSERT_EQ(objects(first)->size(), 3);
  ASSERT_EQ(objects(first)->last()->objectType, O_COMPOUND);
  auto *compound = static_cast<FigCompound *>(objects(first)->last());
  EXPECT_EQ(*compound->members, made.mid(1, 3));
  EXPECT_EQ(compound->id, 6);
  EXPECT_EQ(taggedOf(objects(first)), QList<FigObject *>{compound}) << "the only tagged object";
  EXPECT_TRUE(taggedOf(compound->members).isEmpty());
  EXPECT_EQ(ctx->curObject, compound);
  EXPECT_EQ(window->currentAttrPage(), PAGE_COMPOUND);
  // The bounds reach past the points by the thick line and its arrowhead.
  EXPECT_LT(compound->upperLeft.y, 0);
  EXPECT_GT(compound->lowerRight.y, 600);
  EXPECT_EQ(steps(first), 1);
  EXPECT_TRUE(window->ui.actionBreakCompound->isEnabled());
  EXPECT_TRUE(window->ui.actionOpenCompound->isEnabled());
  EXPECT_FALSE(window->ui.actionCloseCompound->isEnabled());

  trigger(&Ui_MainFrmClass::actionUndo);
  // The members return to their old places in the middle, not to the end where the compound was.
  EXPECT_EQ(*objects(first), made);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(window->ui.actionBreakCompound->isEnabled()) << "the buttons follow the undo";
  EXPECT_FALSE(window->ui.actionOpenCompound->isEnabled());

  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(objects(first)->last(), compound);
  EXPECT_EQ(*compound->members, made.mid(1, 3));

  // Nothing tagged: the command is not offered; its slot gives a message and
  // no step.
  set_tags(objects(first), false);
  first->updateButtonStates();
  EXPECT_FALSE(window->ui.actionCreateCompound->isEnabled());
  // The slot is called directly, because the action is disabled at this point.
  window->onCreateCompound();
  EXPECT_EQ(message_line, QStringLiteral("Empty compound, ignored"));
  EXPECT_EQ(steps(first), 1);
  EXPECT_EQ(objects(first)->size(), 3);
}

// A chain of `levels` compounds around one line; the outermost one.
FigCompound *nestedCompounds(CFigContext *ctx, int levels, int x) {
  // Builds from the inside out: the line goes into the first compound, and each compound into the
  // next. It needs at least one level; with 0 the loop does not run and the result is null.
  FigObject *inner = makeLine(ctx->getNextId(), 1, {{x, 0}, {x + 300, 300}});
  FigCompound *c = nullptr;
  for (int i = 0; i < levels; ++i) {
    c = compoundOf(ctx, {inner});
    inner = c;
  }
  return c;
}

// The reader merges compounds nested deeper than MAX_COMPOUND_NESTING into
// their parents: the editor makes none deeper, so that what it saves reads
// back as it was made.
TEST_F(EditCommandsTest, CompoundsNestNoDeeperThanAFileKeeps) {
  CFigContext *ctx = first->figContext;
  const QString refused = QStringLiteral("Compounds nest at most %1 levels deep: compound not "
                                         "created")
                              .arg(MAX_COMPOUND_NESTING);
  // One level below the limit, so that grouping it with the line reaches the limit exactly and
  // must still be allowed.
  FigCompound *deep = add(ctx, nestedCompounds(ctx, MAX_COMPOUND_NESTING - 1, 0));
  FigLine *line = add(ctx, makeLine(ctx->getNextId(), 1, {{1200, 0}, {1500, 300}}));
  deep->tagged = line->tagged = true;
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionCreateCompound);
  ASSERT_EQ(objects(first)->size(), 1);
  auto *top = static_cast<FigCompound *>(objects(first)->first());
  EXPECT_EQ(*top->members, (QList<FigObject *>{deep, line}));
  EXPECT_EQ(compoundLevels(top), MAX_COMPOUND_NESTING);
  EXPECT_EQ(steps(first), 1);

  // As deep as it may be, it reads back whole.
  const QString path = testsupport::tempPath(QStringLiteral("deepest.fig"));
  ASSERT_TRUE(write_file(ctx, path));
  {
    CFigContext back;
    // Has to be in place before the file is read, since it collects the messages the reader gives;
    // among them must be none about merged levels.
    testsupport::ScriptedHooks readHooks;
    ASSERT_EQ(read_fig(&back, path, &back.drawing, false, 0, 0), 0);
    ASSERT_EQ(back.drawing.objects.size(), 1);
    EXPECT_EQ(compoundLevels(back.drawing.objects.first()), MAX_COMPOUND_NESTING);
    for (const QString &m : std::as_const(readHooks.statusMessages))
      EXPECT_FALSE(m.startsWith(QStringLiteral("Compound nested too deeply"))) << m.toStdString();
  }

  // One level more is refused: a message, no step, nothing changed.
  FigLine *other = add(ctx, makeLine(ctx->getNextId(), 1, {{2400, 0}, {2700, 300}}));
  // The top compound already has as many levels as are allowed, so a compound around it and the
  // new line would have one too many.
  set_tags(objects(first), true);
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionCreateCompound);
  EXPECT_EQ(message_line, refused);
  EXPECT_EQ(*objects(first), (QList<FigObject *>{top, other}));
  EXPECT_EQ(compoundLevels(top), MAX_COMPOUND_NESTING);
  EXPECT_EQ(steps(first), 1);

  // Inside an open compound the compounds around count as well: neither a
  // copy of the whole pasted there nor a compound of its deepest member.
  set_tags(objects(first), false);
  top->tagged = true;
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionCopy);
  set_tags(objects(first), false);
  ctx->curObject = top;
  // The command opens the current object, which is why it was set to the compound before; from
  // here on the working list is its members.
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionOpenCompound);
  ASSERT_EQ(ctx->workingRoot, top->members);
  const int command = cur_command;
  // The copy has the full number of levels itself. Placed inside the open compound it would lie
  // one level too deep, so the paste must be refused before it becomes a gesture or changes the
  // command.
  trigger(&Ui_MainFrmClass::actionPaste);
  EXPECT_EQ(message_line, QStringLiteral("Compounds nest at most %1 levels deep: copies not placed")
                              .arg(MAX_COMPOUND_NESTING));
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(cur_command, command);
  EXPECT_EQ(*top->members, (QList<FigObject *>{deep, line}));
  // The open compound counts 1, the new one would count 1, and this member has one less than the
  // limit: together one more than allowed.
  deep->tagged = true;
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionCreateCompound);
  EXPECT_EQ(message_line, refused);
  EXPECT_EQ(*top->members, (QList<FigObject *>{deep, line}));
  EXPECT_EQ(steps(first), 1);
  // A shallow member may still be grouped there.
  deep->tagged = false;
  // The line has no levels of its own, so grouping it here gives two in all: the open compound and
  // the new one.
  line->tagged = true;
  first->updateButtonStates();
  trigger(&Ui_MainFrmClass::actionCreateCompound);
  ASSERT_EQ(top->members->size(), 2);
  EXPECT_EQ(top->members->last()->objectType, O_COMPOUND);
  EXPECT_EQ(steps(first), 2);
}

TEST_F(EditCommandsTest, BreakTwoCompoundsInOneStep) {
  CFigContext *ctx = first->figContext;
  auto member = [&](int x) { return makeLine(ctx->getNextId(), 1, {{x, 0}, {x + 300, 300}}); };
  FigLine *before = add(ctx, member(0));
  FigCompound *c1 = add(ctx, compoundOf(ctx, {member(600), member(1200)}));
  FigLine *between = add(ctx, member(1800));
  FigCompound *c2 = add(ctx, compoundOf(ctx, {member(2400)}));
  // Copies of both member lists, taken while the compounds are whole, to compare with after the
  // break and after the undo.
  const QList<FigObject *> m1 = *c1->members, m2 = *c2->members;
  // The plain line between them is tagged as well: the break has to leave it as it is.
  c1->tagged = c2->tagged = between->tagged = true;
  // The current object decides whether breaking is offered, while the command breaks all tagged
  // compounds.
  ctx->curObject = c2;
  first->updateButtonStates();
  ASSERT_TRUE(window->ui.actionBreakCompound->isEnabled());

  trigger(&Ui_MainFrmClass::actionBreakCompound);
  // Members go to the end of the list, compound by compound in drawing order, and the other
  // objects close up. The undo has to put each compound back at its old place among them.
  EXPECT_EQ(*objects(first), (QList<FigObject *>{before, between, m1[0], m1[1], m2[0]}));
  EXPECT_EQ(steps(first), 1);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(window->ui.actionBreakCompound->isEnabled());

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(*objects(first), (QList<FigObject *>{before, c1, between, c2}));
  EXPECT_EQ(*c1->members, m1);
  EXPECT_EQ(*c2->members, m2);
  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(objects(first)->size(), 5);
}

TEST_F(EditCommandsTest, OpenAndCloseNestedCompounds) {
  CFigContext *ctx = first->figContext;
  FigLine *leaf = makeLine(0, 1, {{0, 0}, {300, 300}});
  FigLine *side = makeLine(0, 1, {{600, 0}, {900, 300}});
  FigCompound *outer = add(ctx, compoundOf(ctx, {}));
  FigCompound *inner = compoundOf(ctx, {leaf});
  leaf->id = ctx->getNextId();
  side->id = ctx->getNextId();
  list_add(ctx, outer->members, inner);
  list_add(ctx, outer->members, side);
  // Open first, then close: {false, true} means that nothing can be opened and that there is a
  // compound to leave.
  auto buttons = [&] {
    return QList<bool>{window->ui.actionOpenCompound->isEnabled(),
                       window->ui.actionCloseCompound->isEnabled()};
  };

  // A current object that is not a compound opens nothing.
  ctx->curObject = side;
  // Enabled by hand so that the command gets through to its own check of the current object, which
  // is a plain line here.
  window->setCompoundButtonsState(true, true, true, true);
  trigger(&Ui_MainFrmClass::actionOpenCompound);
  EXPECT_FALSE(isCompoundOpen(ctx));
  EXPECT_EQ(ctx->curObject, side);

  ctx->curObject = outer;
  trigger(&Ui_MainFrmClass::actionOpenCompound);
  // An open compound is recorded as its member list being the working one; null stands for the top
  // level, as at the end of this test.
  EXPECT_EQ(ctx->workingRoot, outer->members);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_EQ(buttons(), (QList<bool>{false, true}));

  ctx->curObject = inner; // as a click on it would choose it
  window->setCompoundButtonsState(false, true, true, true);
  trigger(&Ui_MainFrmClass::actionOpenCompound);
  EXPECT_EQ(ctx->workingRoot, inner->members);

  trigger(&Ui_MainFrmClass::actionCloseCompound);
  EXPECT_EQ(ctx->workingRoot, outer->members);
  // Closing leaves the compound just left current and tagged, so it can be opened again at once,
  // and the one around it can still be closed.
  EXPECT_EQ(ctx->curObject, inner);
  EXPECT_TRUE(inner->tagged);
  EXPECT_EQ(buttons(), (QList<bool>{true, true}));

  trigger(&Ui_MainFrmClass::actionCloseCompound);
  EXPECT_EQ(ctx->workingRoot, nullptr);
  EXPECT_EQ(ctx->curObject, outer);
  EXPECT_EQ(buttons(), (QList<bool>{true, false}));
  EXPECT_EQ(steps(first), 0) << "opening and closing are not undoable";
  EXPECT_FALSE(ctx->modified);
}

TEST_F(EditCommandsTest, ActionStatesFollowTheCurrentAndTaggedObjects) {
  CFigContext *ctx = first->figContext;
  FigLine *polyline = add(ctx, makeLine(ctx->getNextId(), 1, {{0, 0}, {300, 300}}));
  FigLine *polygon =
      add(ctx, makeLine(ctx->getNextId(), 3, {{0, 0}, {300, 0}, {300, 300}, {0, 0}}));
  FigLine *box = add(ctx, makeBox(ctx->getNextId(), 0, 0, 300, 300));
  FigArc *arc = add(ctx, makeArc(ctx->getNextId()));
  FigEllipse *ellipse = add(ctx, makeEllipse(ctx->getNextId(), 0, 0, 300, 300));
  FigCompound *group = add(ctx, compoundOf(ctx, {}));
  QList<FigObject *> splines;
  for (int subType = 0; subType <= 5; ++subType)
    splines.append(add(ctx, makeSpline(ctx->getNextId(), subType, {{0, 0}, {300, 0}, {0, 300}})));

  // What is expected with the object current: whether it can be converted between line and spline,
  // and whether it can be broken or opened as a compound. Neither depends on the tag.
  struct Case {
    FigObject *current;
    bool convert;
    bool compound;
  };
  QList<Case> cases = {{nullptr, false, false}, {polyline, true, false}, {polygon, true, false},
                       {box, false, false},     {arc, false, false},     {ellipse, false, false},
                       {group, false, true}};
  for (FigObject *s : splines)
    cases.append({s, true, false});
  for (const Case &c : cases) {
    // Each object is tried untagged and tagged. Alignment and grouping must follow the tag, the
    // other buttons the current object; a box is a line object too, yet offers no conversion.
    for (bool tagged : {false, true}) {
      set_tags(objects(first), false);
      // The first case has no current object, so nothing is tagged in either round.
      if (c.current)
        c.current->tagged = tagged;
      ctx->curObject = c.current;
      first->updateButtonStates();
      const auto type = c.current ? c.current->objectType : 0;
      const auto sub = c.current ? c.current->subType : -1;
      EXPECT_EQ(window->ui.actionConvertLineSpline->isEnabled(), c.convert) << type << "/" << sub;
      const bool anyTagged = tagged && c.current;
      for (QAction *align : {window->ui.actionAlignLeft, window->ui.actionAlignCenterHV})
        EXPECT_EQ(align->isEnabled(), anyTagged) << type << "/" << sub;
      EXPECT_EQ(window->ui.actionCreateCompound->isEnabled(), anyTagged);
      EXPECT_EQ(window->ui.actionBreakCompound->isEnabled(), c.compound);
      EXPECT_EQ(window->ui.actionOpenCompound->isEnabled(), c.compound);
      EXPECT_FALSE(window->ui.actionCloseCompound->isEnabled());
    }
  }
}

TEST_F(EditCommandsTest, AlignCommandsChooseTheAlignment) {
  const struct {
    QAction *Ui_MainFrmClass::*action;
    int horizontal, vertical;
  } cases[] = {
      {&Ui_MainFrmClass::actionAlignLeft, 1, 0},    {&Ui_MainFrmClass::actionAlignTop, 0, 1},
      {&Ui_MainFrmClass::actionAlignRight, 3, 0},   {&Ui_MainFrmClass::actionAlignBottom, 0, 3},
      {&Ui_MainFrmClass::actionAlignCenterH, 2, 0}, {&Ui_MainFrmClass::actionAlignCenterV, 0, 2},
      {&Ui_MainFrmClass::actionAlignCenterHV, 2, 2}};
  // Also without any document window.
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  ASSERT_EQ(active(), nullptr);
  // No document is there to switch the alignment buttons on, so the test does it.
  window->setAlignButtonsState(true);
  for (const auto &c : cases) {
    // A value that no row expects: a 0 left from before would hide a command that fails to set one
    // of the two directions.
    cur_halign = cur_valign = -1;
    trigger(c.action);
    EXPECT_EQ(cur_halign, c.horizontal);
    EXPECT_EQ(cur_valign, c.vertical);
  }
  // The document commands do nothing without a document.
  for (auto command : {&Ui_MainFrmClass::actionUndo, &Ui_MainFrmClass::actionCut,
                       &Ui_MainFrmClass::actionPaste, &Ui_MainFrmClass::actionSelectAll})
    trigger(command);
}

TEST_F(EditCommandsTest, DeleteKeyRemovesTheTaggedObjectsAsOneStep) {
  CFigContext *ctx = first->figContext;
  LinkedScene scene(ctx);
  cur_command = 67;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(first, &press);
  // Box and line go together as one step while the ellipse stays, and the undo has to bring back
  // the line's link along with the objects.
  EXPECT_EQ(*objects(first), QList<FigObject *>{scene.ellipse});
  EXPECT_EQ(steps(first), 1);
  EXPECT_EQ(clipObjects, nullptr) << "Delete keeps no copies";
  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(*objects(first), (QList<FigObject *>{scene.box, scene.line, scene.ellipse}));
  EXPECT_NE(scene.line->points->link, nullptr);
}

} // namespace TRAZEL_UNITY_ID
