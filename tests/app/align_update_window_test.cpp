// The align commands of the main window and the Update tool on a real
// document window: objects tagged and clicked with real mouse events, the
// menu actions triggered, the real save read back with the program's reader,
// and the window's undo and redo.

#include "Builders.h"
#include "FigureWindowFixture.h"
#include "bench/realFigure.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/settings.h"
#include "model/u_compound.h"
#include "model/u_translate.h"
#include "model/w_layers.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// Written by another program: a comment in ISO 8859-1. Three boxes of line
// width 1 (a: 300..900 x 300..600, b: 1200..1515 x 150..450, c: 600..1050 x
// 900..1215), a box on depth 60 and a compound holding a line and a compound
// of two lines of widths 1, 3 and 5 (dashed, style value 4 relative).
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                          "# Gr\xf6\xdf"
                          "e\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 300 900 300 900 600 300 600 300 300\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 1200 150 1515 150 1515 450 1200 450 1200 150\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 600 900 1050 900 1050 1215 600 1215 600 900\n"
                          "2 2 0 1 0 7 60 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 1800 900 2100 900 2100 1200 1800 1200 1800 900\n"
                          "6 300 1500 1500 2400\n"
                          "2 1 1 1 0 7 50 -1 -1 4.000 0 0 -1 0 0 2\n"
                          "\t 300 1500 1500 1500\n"
                          "6 300 1800 1500 2400\n"
                          "2 1 1 3 0 7 50 -1 -1 8.000 0 0 -1 0 0 2\n"
                          "\t 300 1800 1500 1800\n"
                          "2 1 1 5 0 7 50 -1 -1 12.000 0 0 -1 0 0 2\n"
                          "\t 300 2400 1500 2400\n"
                          "-6\n"
                          "-6\n";

enum { BOX_A, BOX_B, BOX_C, HIDDEN, GROUP, OBJECT_COUNT };

QRect boundsOf(CFigContext *ctx, FigObject *obj) {
  int x0, y0, x1, y1;
  obj->getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
  return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The first point of a line or spline, an arc's first point, a compound's
// first member's.
QPoint firstPointOf(FigObject *obj) {
  if (FigPath *path = pathOf(obj))
    return QPoint(path->points->x, path->points->y);
  if (obj->objectType == O_ARC) {
    const FigArc *arc = static_cast<FigArc *>(obj);
    return QPoint(arc->point[0].x, arc->point[0].y);
  }
  if (QList<FigObject *> *members = membersOf(obj))
    return firstPointOf(members->first());
  return QPoint();
}

class AlignUpdateWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("alignupdate.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), OBJECT_COUNT);
  }

  FigObject *object(int i) const { return ctx->drawing.objects.at(i); }
  void tool(int command) {
    window->toolPalette->buttonFor(command)->click();
    ASSERT_EQ(cur_command, command);
  }
  void trigger(QAction *Ui_MainFrmClass::*action) {
    ASSERT_TRUE((window->ui.*action)->isEnabled());
    (window->ui.*action)->trigger();
  }
  // A band dragged with the select tool from one FIG position to another.
  void band(QPoint from, QPoint to) {
    tool(cmd::SelectObjects);
    press(from);
    drag((from + to) / 2);
    drag(to);
    release(to);
  }
  // A click with Shift held, sent as the platform sends it: a modifier key's
  // event carries the state before it.
  void shiftClick(QPoint fig) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(child, &down);
    mouse(QEvent::MouseButtonPress, fig, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, fig, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(child, &up);
  }
  QList<int> tagged() const {
    QList<int> out;
    for (int i = 0; i < ctx->drawing.objects.size(); ++i)
      if (object(i)->tagged)
        out.append(i);
    return out;
  }
  // The real save, read back with the program's reader.
  std::unique_ptr<CFigContext> saveAndReadBack() {
    const QString target = testsupport::tempPath(QStringLiteral("alignupdate-saved.fig"));
    EXPECT_TRUE(child->saveFile(target));
    EXPECT_FALSE(ctx->modified);
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), target));
    EXPECT_EQ(copy->drawing.objects.size(), ctx->drawing.objects.size());
    return copy;
  }
  QString status() const { return window->statusBar()->currentMessage(); }
};

TEST_F(AlignUpdateWindowTest, AlignLeftIsOneStepSavedUndoneAndRedone) {
  // A band around the three boxes: no current object.
  band({150, 75}, {1650, 1290});
  ASSERT_EQ(tagged(), (QList<int>{BOX_A, BOX_B, BOX_C}));
  ASSERT_EQ(ctx->curObject, nullptr);
  const QRect a = boundsOf(ctx, object(BOX_A));

  trigger(&Ui_MainFrmClass::actionAlignLeft);
  for (int i : {BOX_A, BOX_B, BOX_C})
    EXPECT_EQ(boundsOf(ctx, object(i)).left(), a.left()) << i;
  EXPECT_EQ(linePoints(object(BOX_B)).first(), QPoint(300, 150));
  EXPECT_EQ(linePoints(object(HIDDEN)).first(), QPoint(1800, 900)) << "untagged";
  EXPECT_EQ(steps(), 1);
  const QImage painted = childframetest::paintedCanvas(child);
  child->redisplayCanvas();
  child->finishPaint();
  EXPECT_EQ(painted, childframetest::paintedCanvas(child))
      << "the canvas shows the boxes where they went, only";
  EXPECT_TRUE(child->isWindowModified());

  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    for (int i : {BOX_A, BOX_B, BOX_C})
      EXPECT_EQ(linePoints(copy->drawing.objects.at(i)).first().x(), 300) << i;
  }

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(linePoints(object(BOX_B)).first(), QPoint(1200, 150));
  EXPECT_EQ(linePoints(object(BOX_C)).first(), QPoint(600, 900));
  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(linePoints(object(BOX_B)).first(), QPoint(300, 150));
  EXPECT_EQ(linePoints(object(BOX_C)).first(), QPoint(300, 900));
}

TEST_F(AlignUpdateWindowTest, TheCurrentObjectStaysAndIsTheReferenceHiddenDepthsStay) {
  // All four boxes in a band, then b clicked out and in again: b is the
  // current object.
  band({150, 75}, {2250, 1290});
  ASSERT_EQ(tagged(), (QList<int>{BOX_A, BOX_B, BOX_C, HIDDEN}));
  shiftClick({1200, 300});
  shiftClick({1200, 300});
  ASSERT_EQ(tagged(), (QList<int>{BOX_A, BOX_B, BOX_C, HIDDEN}));
  ASSERT_EQ(ctx->curObject, object(BOX_B));
  toggle_layer(ctx, 60, false);
  const QRect b = boundsOf(ctx, object(BOX_B));
  const QRect hidden = boundsOf(ctx, object(HIDDEN));

  trigger(&Ui_MainFrmClass::actionAlignBottom);
  EXPECT_EQ(boundsOf(ctx, object(BOX_B)), b) << "the current object does not move";
  EXPECT_EQ(boundsOf(ctx, object(BOX_A)).bottom(), b.bottom());
  EXPECT_EQ(boundsOf(ctx, object(BOX_C)).bottom(), b.bottom());
  EXPECT_EQ(boundsOf(ctx, object(HIDDEN)), hidden);
  EXPECT_EQ(steps(), 1);

  // Without a current object, centred on the union of every tagged object,
  // the hidden one included: b's odd extent gives a centre truncated by half
  // a unit.
  ctx->curObject = nullptr;
  QRect all;
  for (int i : {BOX_A, BOX_B, BOX_C, HIDDEN})
    all |= boundsOf(ctx, object(i));
  const int cx = all.left() + (all.right() - all.left()) / 2;
  const int cy = all.top() + (all.bottom() - all.top()) / 2;
  trigger(&Ui_MainFrmClass::actionAlignCenterHV);
  EXPECT_EQ(steps(), 2);
  for (int i : {BOX_A, BOX_B, BOX_C}) {
    const QRect r = boundsOf(ctx, object(i));
    EXPECT_EQ(r.left() + (r.right() - r.left()) / 2, cx) << i;
    EXPECT_EQ(r.top() + (r.bottom() - r.top()) / 2, cy) << i;
  }
  const QRect rb = boundsOf(ctx, object(BOX_B));
  EXPECT_EQ((rb.right() - rb.left()) % 2, 1) << "an odd extent";

  trigger(&Ui_MainFrmClass::actionUndo);
  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(linePoints(object(BOX_A)).first(), QPoint(300, 300));
  EXPECT_EQ(linePoints(object(BOX_C)).first(), QPoint(600, 900));
}

TEST_F(AlignUpdateWindowTest, AligningEverythingTakesFewActionsAndUndoGivesBackTheFile) {
  // Beside the figure's boxes and compounds: an arc, whose real-valued centre
  // a move must give back exactly, a spline, and a line whose ends are
  // linked to box c and to a box that is not tagged.
  FigArc *arc = testsupport::makeArc(ctx->getNextId());
  for (FigPoint &p : arc->point) {
    p.x += 2000;
    p.y += 2000;
  }
  arc->centerX = 2100.0f;
  arc->centerY = 2100.0f;
  list_add(ctx, &ctx->drawing.objects, arc);
  list_add(ctx, &ctx->drawing.objects,
           testsupport::makeSpline(ctx->getNextId(), 0, {{2400, 600}, {2700, 300}, {3000, 600}}));
  FigLine *line = testsupport::makeLine(ctx->getNextId(), 1, {{1050, 1000}, {2700, 2700}});
  list_add(ctx, &ctx->drawing.objects, line);
  FigLine *anchor = testsupport::makeBox(ctx->getNextId(), 2700, 2700, 3000, 3000);
  list_add(ctx, &ctx->drawing.objects, anchor);
  auto *c = static_cast<FigLine *>(object(BOX_C));
  testsupport::linkTo(line->points, c, c, 1, 2);
  testsupport::linkTo(line->points->next, anchor, anchor, 0, 1);
  const qsizetype count = ctx->drawing.objects.size();
  const QByteArray opened = saved(QStringLiteral("alignall-opened.fig"));

  tool(cmd::SelectObjects);
  trigger(&Ui_MainFrmClass::actionSelectAll);
  anchor->tagged = false;
  ctx->curObject = nullptr;
  QRect all;
  struct Before {
    FigObject *object; // borrows: an object of the drawing
    int left;
    QPoint point;
  };
  QList<Before> before;
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    if (obj->tagged) {
      all |= boundsOf(ctx, obj);
      before.append({obj, boundsOf(ctx, obj).left(), firstPointOf(obj)});
    }
  trigger(&Ui_MainFrmClass::actionAlignLeft);
  ASSERT_EQ(steps(), 1);
  // Only the linked line needs a move of its own: the unlinked objects
  // before and after it share one action each side.
  EXPECT_LE(ctx->undoQueue.undoList.last()->size(), 3);
  // Each moved by what brings its left edge to the union's, as measured
  // before; the line's end linked to the box that stays keeps to it.
  for (const Before &b : std::as_const(before)) {
    if (b.object != line) {
      EXPECT_EQ(firstPointOf(b.object), b.point + QPoint(all.left() - b.left, 0)) << b.object->id;
    }
  }
  EXPECT_EQ(boundsOf(ctx, object(BOX_A)).left(), all.left());
  EXPECT_EQ(line->points->link->targetObjId, c->id) << "links kept";
  EXPECT_EQ(line->points->next->link->targetObjId, anchor->id);
  EXPECT_EQ(linePoints(anchor).first(), QPoint(2700, 2700)) << "untagged";
  const QByteArray aligned = saved(QStringLiteral("alignall-aligned.fig"));
  EXPECT_NE(aligned, opened);

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(ctx->drawing.objects.size(), count);
  EXPECT_EQ(saved(QStringLiteral("alignall-undone.fig")), opened) << "byte for byte";
  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(saved(QStringLiteral("alignall-redone.fig")), aligned);
}

// Every choice on a drawing of every kind (lines, polygons, boxes and
// pictures with every join and cap, heads at either end, splines of each
// kind, arcs with heads, ellipses and texts turned or not, nested
// compounds) at a zoom whose pixels are not whole FIG units: each tagged
// object moves by what brings its whole box, curves worked out and heads
// placed, to the side or centre of the union of those boxes. The file saved
// after the step is the one that moving each object by that offset writes;
// undo gives back the opened file byte for byte, redo the aligned one.
TEST_F(AlignUpdateWindowTest, EveryChoiceMovesEachObjectOfEveryKindByItsWholeBox) {
  for (int i = 0; i < 320; ++i)
    list_add(ctx, &ctx->drawing.objects, realfigure::makeObject(ctx, i, 0, realfigure::DENSE));
  // Compounds of the mix, one inside another.
  QList<FigObject *> &top = ctx->drawing.objects;
  FigCompound *inner = testsupport::makeCompound(ctx->getNextId(), {});
  for (int m = 0; m < 16; ++m)
    inner->members->append(top.takeAt(OBJECT_COUNT + 40));
  FigCompound *outer = testsupport::makeCompound(ctx->getNextId(), {inner});
  for (int m = 0; m < 16; ++m)
    outer->members->append(top.takeAt(OBJECT_COUNT + 80));
  for (FigCompound *c : {inner, outer})
    recomputeCompoundBounds(ctx, c);
  list_add(ctx, &top, outer);
  const QByteArray figure = saved(QStringLiteral("alignkinds-built.fig"));

  struct Choice {
    QAction *Ui_MainFrmClass::*action;
    int h, v;
  };
  const Choice choices[] = {
      {&Ui_MainFrmClass::actionAlignLeft, 1, 0},    {&Ui_MainFrmClass::actionAlignCenterH, 2, 0},
      {&Ui_MainFrmClass::actionAlignRight, 3, 0},   {&Ui_MainFrmClass::actionAlignTop, 0, 1},
      {&Ui_MainFrmClass::actionAlignCenterV, 0, 2}, {&Ui_MainFrmClass::actionAlignBottom, 0, 3},
      {&Ui_MainFrmClass::actionAlignCenterHV, 2, 2}};
  const auto shift = [](int choice, int refLo, int refHi, int lo, int hi) {
    return choice == 1   ? refLo - lo
           : choice == 2 ? (refLo + (refHi - refLo) / 2) - (lo + (hi - lo) / 2)
           : choice == 3 ? refHi - hi
                         : 0;
  };
  for (const Choice &choice : choices) {
    SCOPED_TRACE(choice.h * 10 + choice.v);
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("alignkinds.fig"), figure, 1.7f));
    const QByteArray opened = saved(QStringLiteral("alignkinds-opened.fig"));
    tool(cmd::SelectObjects);
    trigger(&Ui_MainFrmClass::actionSelectAll);
    ctx->curObject = nullptr;
    QList<FigObject *> objects;
    QList<QRect> boxes;
    QRect all;
    for (FigObject *obj : std::as_const(ctx->drawing.objects))
      if (obj->tagged) {
        objects.append(obj);
        boxes.append(boundsOf(ctx, obj));
        all |= boxes.last();
      }
    ASSERT_EQ(objects.size(), ctx->drawing.objects.size());

    trigger(choice.action);
    ASSERT_EQ(steps(), 1);
    const QByteArray aligned = saved(QStringLiteral("alignkinds-aligned.fig"));
    EXPECT_NE(aligned, opened);
    trigger(&Ui_MainFrmClass::actionUndo);
    EXPECT_EQ(saved(QStringLiteral("alignkinds-undone.fig")), opened) << "byte for byte";
    trigger(&Ui_MainFrmClass::actionRedo);
    EXPECT_EQ(saved(QStringLiteral("alignkinds-redone.fig")), aligned);
    trigger(&Ui_MainFrmClass::actionUndo);

    // Each object moved by its own offset, a compound's corners measured
    // again, as the step does.
    for (qsizetype i = 0; i < objects.size(); ++i) {
      const QRect &b = boxes.at(i);
      translate_object(objects.at(i), shift(choice.h, all.left(), all.right(), b.left(), b.right()),
                       shift(choice.v, all.top(), all.bottom(), b.top(), b.bottom()));
      if (objects.at(i)->objectType == O_COMPOUND)
        recomputeCompoundBounds(ctx, static_cast<FigCompound *>(objects.at(i)));
    }
    EXPECT_EQ(saved(QStringLiteral("alignkinds-expected.fig")), aligned);
  }
}

TEST_F(AlignUpdateWindowTest, UpdateClickMakesARoundedBoxTypeThenRadius) {
  // The settings of box a, except the box type and radius.
  FigLine *a = static_cast<FigLine *>(object(BOX_A));
  cur_depth = a->depth;
  cur_linewidth = a->thickness;
  cur_styleval = 0.0f;
  ctx->penColor = a->penColor;
  ctx->fillColor = a->fillColor;
  ctx->areaFill = a->areaFill;
  cur_boxtype = T_ARCBOX;
  cur_boxradius = 12;
  tool(cmd::Update);
  const QByteArray before = [&] {
    const QString path = testsupport::tempPath(QStringLiteral("before-update.fig"));
    EXPECT_TRUE(write_file(ctx, path));
    return testsupport::readFile(path);
  }();

  click({300, 450});
  EXPECT_EQ(status(), QStringLiteral("Object(s) UPDATED"));
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), 2) << "box type, then radius";
  EXPECT_EQ(a->subType, T_ARCBOX);
  EXPECT_EQ(a->radius, 12);
  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    auto *read = static_cast<FigLine *>(copy->drawing.objects.at(BOX_A));
    EXPECT_EQ(read->subType, T_ARCBOX);
    EXPECT_EQ(read->radius, 12);
  }

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(a->subType, T_BOX);
  EXPECT_EQ(a->radius, -1);
  const QString path = testsupport::tempPath(QStringLiteral("after-undo.fig"));
  ASSERT_TRUE(write_file(ctx, path));
  EXPECT_EQ(testsupport::readFile(path), before);
  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(a->subType, T_ARCBOX);
  EXPECT_EQ(a->radius, 12);
}

TEST_F(AlignUpdateWindowTest, AnEmptyMaskRecordsNothingAndAMissSaysNothing) {
  cur_linewidth = 4;
  for (bool &entry : updatelist)
    entry = false;
  tool(cmd::Update);
  window->statusBar()->clearMessage();

  click({2700, 2700});
  EXPECT_EQ(status(), QString());
  click({300, 450});
  EXPECT_EQ(status(), QStringLiteral("Object(s) UPDATED"));
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(child->isWindowModified());
  EXPECT_EQ(object(BOX_A)->thickness, 1);
}

TEST_F(AlignUpdateWindowTest, OnlyTheWidthEntryGivesEachLeafOfNestedCompoundsItsOwnChange) {
  for (bool &entry : updatelist)
    entry = false;
  updatelist[ATTR_LINE_WIDTH] = true;
  cur_linewidth = 3;
  cur_depth = 10;
  tool(cmd::Update);
  auto *group = static_cast<FigCompound *>(object(GROUP));
  FigObject *first = group->members->at(0);
  auto *inner = static_cast<FigCompound *>(group->members->at(1));
  FigObject *same = inner->members->at(0);
  FigObject *widest = inner->members->at(1);

  click({900, 1500});
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(first->thickness, 3);
  EXPECT_FLOAT_EQ(first->styleVal, 8.0f) << "relative style value kept";
  EXPECT_EQ(same->thickness, 3);
  EXPECT_EQ(widest->thickness, 3);
  EXPECT_FLOAT_EQ(widest->styleVal, 8.0f);
  EXPECT_EQ(first->depth, 50) << "masked out";
  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    auto *g = static_cast<FigCompound *>(copy->drawing.objects.at(GROUP));
    auto *in = static_cast<FigCompound *>(g->members->at(1));
    for (FigObject *leaf : {g->members->at(0), in->members->at(0), in->members->at(1)})
      EXPECT_EQ(leaf->thickness, 3);
  }

  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(first->thickness, 1);
  EXPECT_EQ(same->thickness, 3);
  EXPECT_EQ(widest->thickness, 5);
  EXPECT_FLOAT_EQ(widest->styleVal, 12.0f);
  trigger(&Ui_MainFrmClass::actionRedo);
  EXPECT_EQ(widest->thickness, 3);
}

TEST_F(AlignUpdateWindowTest, TheForwardArrowIsAddedOnlyWhileItsAutomaticFlagIsOn) {
  // The line of the compound, opened to be clicked alone: first the flag
  // off, then on with a wider line.
  auto *group = static_cast<FigCompound *>(object(GROUP));
  FigLine *line = static_cast<FigLine *>(group->members->first());
  list_delete(ctx, group->members, line);
  list_add(ctx, &ctx->drawing.objects, line);
  line->forwardArrow = testsupport::makeArrow(1, 1, 1, 45, 90);
  for (bool &entry : updatelist)
    entry = false;
  updatelist[ATTR_LINE_WIDTH] = updatelist[UPDATE_MASK_ARROWS] = true;
  cur_linewidth = 1;
  cur_farrowtype = 2;
  tool(cmd::Update);

  click({900, 1500});
  EXPECT_EQ(steps(), 0) << "an update never takes or changes an arrowhead with the flag off";
  ASSERT_NE(line->forwardArrow, nullptr);
  EXPECT_FLOAT_EQ(line->forwardArrow->width, 45.0f);

  delete line->forwardArrow;
  line->forwardArrow = nullptr;
  autoforwardarrow_mode = true;
  cur_linewidth = 2;
  click({900, 1500});
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), 2) << "width, then the arrowhead";
  ASSERT_NE(line->forwardArrow, nullptr);
  EXPECT_EQ(line->forwardArrow->type, 1);
  EXPECT_EQ(line->forwardArrow->style, 1);
  EXPECT_FLOAT_EQ(line->forwardArrow->thickness, 2.0f);
  EXPECT_FLOAT_EQ(line->forwardArrow->width, 120.0f);
  EXPECT_FLOAT_EQ(line->forwardArrow->height, 240.0f);
  EXPECT_EQ(line->backwardArrow, nullptr);
  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    FigObject *read = copy->drawing.objects.last();
    ASSERT_NE(read->forwardArrow, nullptr);
    EXPECT_EQ(read->thickness, 2);
    EXPECT_FLOAT_EQ(read->forwardArrow->width, 120.0f);
  }
  trigger(&Ui_MainFrmClass::actionUndo);
  EXPECT_EQ(line->forwardArrow, nullptr);
  EXPECT_EQ(line->thickness, 1);
}

TEST_F(AlignUpdateWindowTest, AnAlignmentWaitsForTheDragInProgress) {
  band({150, 75}, {1650, 1290});
  ASSERT_EQ(tagged(), (QList<int>{BOX_A, BOX_B, BOX_C}));
  // The tagged boxes grabbed on a's left side and dragged.
  press({300, 450});
  drag({450, 450});
  drag({600, 450});
  ASSERT_TRUE(gestureInProgress());

  trigger(&Ui_MainFrmClass::actionAlignRight);
  EXPECT_EQ(status(), QStringLiteral("Finish or cancel the current action first"));
  EXPECT_EQ(steps(), 0);
  release({600, 450});
  EXPECT_EQ(steps(), 1) << "the drag";
  EXPECT_EQ(linePoints(object(BOX_A)).first(), QPoint(600, 300));
  EXPECT_EQ(linePoints(object(BOX_B)).first(), QPoint(1500, 150));
}

// A compound of a box, an ellipse, an arc, a dashed spline, a PostScript
// text and a compound of a dashed line and a LaTeX text.
const QByteArray GROUPED =
    "#FIG 3.2\n"
    "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
    "6 300 300 3000 2400\n"
    "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
    "\t 300 300 900 300 900 600 300 600 300 300\n"
    "1 1 0 2 1 7 50 -1 -1 0.000 1 0.0000 1500 600 300 200 1500 600 1800 800\n"
    "5 1 0 1 2 7 50 -1 -1 0.000 0 0 0 0 2400.000 600.000 2100 600 2400 300 "
    "2700 600\n"
    "3 0 1 1 0 7 50 -1 -1 4.000 0 0 0 3\n"
    "\t 300 1200 900 1500 1500 1200\n"
    "\t 0.000 1.000 0.000\n"
    "4 0 3 50 -1 16 12 0.0000 4 135 450 300 2100 Label\\001\n"
    "6 1800 1200 3000 2400\n"
    "2 1 1 3 0 7 50 -1 -1 8.000 0 0 -1 0 0 2\n"
    "\t 1800 1200 3000 1200\n"
    "4 0 0 50 -1 0 10 0.0000 4 135 450 1800 2400 inner\\001\n"
    "-6\n"
    "-6\n";

class UpdateCompoundWindowTest : public AlignUpdateWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("updatecompound.fig"), GROUPED));
    ASSERT_EQ(ctx->drawing.objects.size(), 1);
  }
};

// The leaves of a compound at any depth.
QList<FigObject *> leavesOf(FigObject *obj) {
  QList<FigObject *> leaves;
  walkTree(membersOf(obj), [&leaves](FigObject *o) {
    if (o->objectType != O_COMPOUND)
      leaves.append(o);
  });
  return leaves;
}

// The Update tool clicked on a compound gives every leaf the setting the
// mask lets through in one action (two when the compounds' corners are
// measured again): the saved file is the file read before with that value
// put on every leaf, undo gives it back byte for byte and redo the step's.
TEST_F(UpdateCompoundWindowTest, TheToolOnACompoundSavesWhatTheChangeMeansAndUndoesExactly) {
  const struct {
    const char *name;
    int entry;
    std::function<void(CFigContext *)> set;    // the current setting
    std::function<void(CFigContext *)> expect; // the setting put on every leaf of a copy
    qsizetype actions;
  } cases[] = {
      {"pen colour", ATTR_PEN_COLOR, [](CFigContext *c) { c->penColor = 4; },
       [](CFigContext *copy) {
         for (FigObject *leaf : leavesOf(copy->drawing.objects.first())) {
           if (leaf->objectType == O_TEXT)
             static_cast<FigText *>(leaf)->color = 4;
           else
             leaf->penColor = 4;
         }
       },
       1},
      {"depth", ATTR_DEPTH, [](CFigContext *) { cur_depth = 30; },
       [](CFigContext *copy) {
         for (FigObject *leaf : leavesOf(copy->drawing.objects.first()))
           leaf->depth = 30;
       },
       1},
      {"line width", ATTR_LINE_WIDTH, [](CFigContext *) { cur_linewidth = 4; },
       [](CFigContext *copy) {
         FigObject *group = copy->drawing.objects.first();
         for (FigObject *leaf : leavesOf(group)) {
           if (leaf->objectType == O_TEXT)
             continue;
           // Dashes keep their length relative to the width.
           const double relative = leaf->styleVal * 2.0 / (leaf->thickness + 1);
           leaf->thickness = 4;
           leaf->styleVal = float((leaf->thickness + 1) * relative * 0.5);
         }
         auto *outer = static_cast<FigCompound *>(group);
         recomputeCompoundBounds(copy, static_cast<FigCompound *>(outer->members->last()));
         recomputeCompoundBounds(copy, outer);
       },
       2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray opened = saved(QStringLiteral("update-opened.fig"));
    for (bool &entry : updatelist)
      entry = false;
    updatelist[c.entry] = true;
    c.set(ctx);
    tool(cmd::Update);

    click({300, 450});
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), c.actions);
    EXPECT_TRUE(child->isWindowModified());
    const QByteArray done = saved(QStringLiteral("update-done.fig"));
    {
      CFigContext copy;
      ASSERT_TRUE(load_file(&copy, path));
      c.expect(&copy);
      const QString meant = testsupport::tempPath(QStringLiteral("update-meant.fig"));
      ASSERT_TRUE(write_file(&copy, meant));
      EXPECT_EQ(done, testsupport::readFile(meant));
    }
    EXPECT_NE(done, opened);

    trigger(&Ui_MainFrmClass::actionUndo);
    EXPECT_EQ(saved(QStringLiteral("update-undone.fig")), opened) << "byte for byte";
    trigger(&Ui_MainFrmClass::actionRedo);
    EXPECT_EQ(saved(QStringLiteral("update-redone.fig")), done);
    trigger(&Ui_MainFrmClass::actionUndo);
    ctx->undoQueue.clearUndoList();
    ctx->undoQueue.clearRedoList();
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
