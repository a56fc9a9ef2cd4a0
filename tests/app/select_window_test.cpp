// The select tool as the program starts with it, on a figure opened from
// disk: clicks, Shift-clicks and bands with the mouse, a drag whose linked
// line follows in every frame, the arrow-key nudge in the select and in a
// drawing tool, Escape under a drag, and work inside an opened compound;
// saved with the real save, read back, undone and redone.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "model/u_compound.h"
#include "modes/e_select.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A box with a line linked to its right side, a box beside it, and below
// them a compound of two boxes. The comment is ISO 8859-1, as older files
// have it.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "# Created by Trazel version 2024.2\n"
                          "# METADATA <version>1.0</version>\n"
                          "# Gr\xf6\xdf"
                          "e Auswahl\n"
                          "1200 2\n"
                          "# METADATA <id>1</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 300 900 300 900 600 300 600 300 300\n"
                          "# METADATA <id>2</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=1 targetLeftPointIdx=1/>\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 900 450 1500 900\n"
                          "# METADATA <id>3</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 2400 300 3000 300 3000 600 2400 600 2400 300\n"
                          "# METADATA <id>4</id>\n"
                          "6 300 1500 1800 1800\n"
                          "# METADATA <id>5</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 1500 900 1500 900 1800 300 1800 300 1500\n"
                          "# METADATA <id>6</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 1200 1500 1800 1500 1800 1800 1200 1800 1200 1500\n"
                          "-6\n";

class SelectWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("select.fig"), FIGURE));
    QList<FigObject *> &objects = ctx->drawing.objects;
    ASSERT_EQ(objects.size(), 4);
    box = objects[0];
    line = objects[1];
    beside = objects[2];
    group = static_cast<FigCompound *>(objects[3]);
    ASSERT_EQ(group->objectType, O_COMPOUND);
    // The corners as this program measures them (line widths included), as
    // closing and undoing leave them, so that saves compare equal.
    recomputeCompoundBounds(ctx, group);
  }

  void band(QPoint from, QPoint to) {
    press(from);
    drag((from + to) / 2);
    drag(to);
    release(to);
  }
  // As the platform sends them: a modifier key's event carries the state
  // before it.
  void shiftKey(QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, Qt::Key_Shift, modifiers);
    QApplication::sendEvent(child, &event);
  }
  void withShift(const std::function<void()> &gesture) {
    shiftKey(QEvent::KeyPress, Qt::NoModifier);
    heldKeys |= Qt::ShiftModifier;
    gesture();
    heldKeys &= ~Qt::ShiftModifier;
    shiftKey(QEvent::KeyRelease, Qt::ShiftModifier);
  }

  QString tags() {
    QString out;
    const std::pair<FigObject *, char> names[] = {
        {box, 'A'}, {line, 'L'}, {beside, 'B'}, {group, 'K'}};
    for (const auto &[obj, name] : names)
      if (obj->tagged)
        out += QLatin1Char(name);
    return out;
  }

  FigObject *box = nullptr;
  FigObject *line = nullptr;
  FigObject *beside = nullptr;
  FigCompound *group = nullptr;
};

} // namespace

TEST_F(SelectWindowTest, TagDragNudgeAndWorkInAnOpenedCompound) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));
  // The program starts in the select tool.
  EXPECT_EQ(cur_command, cmd::SelectObjects);
  EXPECT_TRUE(window->toolPalette->buttonFor(cmd::SelectObjects)->isChecked());
  EXPECT_EQ(canvas_leftbut_proc, init_tagging);

  FigLink *fileLink = static_cast<FigLine *>(line)->points->link;
  ASSERT_NE(fileLink, nullptr);
  ASSERT_EQ(fileLink->targetObjId, box->id);

  // Clicks and bands tag without a step.
  click({300, 450});
  EXPECT_EQ(tags(), QStringLiteral("A"));
  withShift([&] { click({2400, 450}); });
  EXPECT_EQ(tags(), QStringLiteral("AB"));
  withShift([&] { click({300, 450}); });
  EXPECT_EQ(tags(), QStringLiteral("B"));
  band({150, 150}, {3150, 1050});
  EXPECT_EQ(tags(), QStringLiteral("ALB"));
  withShift([&] { press({2250, 150}); });
  drag({3150, 750});
  release({3150, 750});
  EXPECT_EQ(tags(), QStringLiteral("AL"));
  click({3600, 2400});
  EXPECT_EQ(tags(), QString());
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);

  // The box dragged 600 units right of the point hit: every frame shows the
  // line's end following while the drawing keeps the real objects.
  press({300, 450});
  for (int dx : {150, 300, 600}) {
    SCOPED_TRACE(dx);
    drag({300 + dx, 450});
    ASSERT_EQ(oldElasticObjectList.size(), 2);
    EXPECT_EQ(linePoints(oldElasticObjectList.at(0)).first(), QPoint(900 + dx, 450));
    EXPECT_EQ(linePoints(line).first(), QPoint(900, 450));
    EXPECT_EQ(linePoints(box).first(), QPoint(300, 300));
  }
  release({900, 450});
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(linePoints(box).first(), QPoint(900, 300));
  EXPECT_EQ(linePoints(line), (QList<QPoint>{{1500, 450}, {1500, 900}}));
  EXPECT_EQ(cur_command, cmd::SelectObjects);

  // An arrow key nudges by one screen pixel, the line following.
  key(Qt::Key_Right);
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(linePoints(box).first(), QPoint(915, 300));
  EXPECT_EQ(linePoints(line).first(), QPoint(1515, 450));

  // In a drawing tool the nudge leaves that tool active.
  window->toolPalette->buttonFor(cmd::Box)->click();
  ASSERT_EQ(cur_command, cmd::Box);
  const CanvasProc boxPress = canvas_leftbut_proc;
  box->tagged = true; // the tool change untagged everything
  key(Qt::Key_Down);
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(linePoints(box).first(), QPoint(915, 315));
  EXPECT_EQ(cur_command, cmd::Box);
  EXPECT_EQ(canvas_leftbut_proc, boxPress);
  EXPECT_TRUE(window->toolPalette->buttonFor(cmd::Box)->isChecked());
  window->toolPalette->buttonFor(cmd::SelectObjects)->click();
  ASSERT_EQ(canvas_leftbut_proc, init_tagging);

  // Escape under a drag ends the drag first, then clears the selection.
  const QByteArray beforeEscape = saved(QStringLiteral("before-escape.fig"));
  press({915, 450});
  drag({1500, 1200});
  ASSERT_TRUE(gestureInProgress());
  key(Qt::Key_Escape);
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(tags(), QString());
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(saved(QStringLiteral("after-escape.fig")), beforeEscape);

  // Inside the opened compound only its members are hit, tagged, moved.
  click({300, 1650});
  ASSERT_EQ(ctx->curObject, group);
  child->onOpenCompound();
  ASSERT_EQ(ctx->getWorkingRoot(), group->members);
  FigObject *first = group->members->at(0);
  FigObject *second = group->members->at(1);
  band({150, 150}, {3450, 2100});
  EXPECT_TRUE(first->tagged);
  EXPECT_TRUE(second->tagged);
  EXPECT_EQ(tags(), QString()) << "outer objects are not tagged";
  press({1200, 1650});
  drag({1500, 1800});
  release({1500, 1950});
  EXPECT_EQ(steps(), 4);
  EXPECT_EQ(linePoints(first).first(), QPoint(600, 1800));
  EXPECT_EQ(linePoints(second).first(), QPoint(1500, 1800));
  EXPECT_EQ(linePoints(beside).first(), QPoint(2400, 300));
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  group->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
  EXPECT_EQ(QPoint(group->lowerRight.x, group->lowerRight.y), QPoint(x2, y2))
      << "the compound's box follows its members";
  child->onCloseCompound();
  EXPECT_EQ(ctx->getWorkingRoot(), &ctx->drawing.objects);
  EXPECT_EQ(ctx->curObject, group);
  EXPECT_TRUE(group->tagged);
  const QByteArray edited = saved(QStringLiteral("edited.fig"));

  // The real save, read back with the program's reader.
  const QString target = testsupport::tempPath(QStringLiteral("select-saved.fig"));
  ASSERT_TRUE(child->saveFile(target));
  EXPECT_FALSE(ctx->modified);
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, target));
  QList<FigObject *> &objects = reread.drawing.objects;
  ASSERT_EQ(objects.size(), 4);
  EXPECT_EQ(linePoints(objects[0]).first(), QPoint(915, 315));
  EXPECT_EQ(linePoints(objects[1]), (QList<QPoint>{{1515, 465}, {1500, 900}}));
  FigLink *link = static_cast<FigLine *>(objects[1])->points->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, objects[0]->id);
  ASSERT_EQ(objects[3]->objectType, O_COMPOUND);
  QList<FigObject *> *members = static_cast<FigCompound *>(objects[3])->members;
  ASSERT_EQ(members->size(), 2);
  EXPECT_EQ(linePoints(members->at(0)).first(), QPoint(600, 1800));

  // Each edit is one step back and forth.
  for (int i = 0; i < 4; ++i)
    child->undo();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
  for (int i = 0; i < 4; ++i)
    child->redo();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), edited);
}

// The page follows the selection: one object's own page, the empty page for
// several or none. The deselection a page asks for (Escape there) ends a
// drag first.
TEST_F(SelectWindowTest, ThePageFollowsTheSelectionAndDeselectingEndsADrag) {
  const struct {
    const char *name;
    std::function<void()> gesture;
    int page;
  } rows[] = {
      {"click",
       [&] {
         click({300, 450});
       },
       PAGE_BOX},
      {"shift-click", [&] { withShift([&] {
                              click({2400, 450});
                            }); }, PAGE_EMPTY},
      {"band around one",
       [&] {
         band({2250, 150}, {3150, 750});
       },
       PAGE_BOX},
      {"band around two",
       [&] {
         band({150, 150}, {3150, 750});
       },
       PAGE_EMPTY},
      {"click beside",
       [&] {
         click({3600, 2400});
       },
       PAGE_EMPTY},
      {"click again",
       [&] {
         click({2400, 450});
       },
       PAGE_BOX},
      {"right button",
       [&] {
         press({3600, 2400}, Qt::RightButton);
         mouse(QEvent::MouseButtonRelease, {3600, 2400}, Qt::RightButton, Qt::NoButton);
       },
       PAGE_EMPTY},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    row.gesture();
    EXPECT_EQ(window->attrsStack->currentIndex(), row.page);
  }
  EXPECT_EQ(tags(), QString());

  const QByteArray before = saved(QStringLiteral("before-drag.fig"));
  press({300, 450});
  drag({900, 900});
  ASSERT_TRUE(gestureInProgress());
  window->deselectAll();
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(tags(), QString());
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  EXPECT_EQ(ctx->movingObjects, nullptr);
  EXPECT_EQ(saved(QStringLiteral("after-drag.fig")), before);
  // The next press starts afresh in the select mode.
  click({2400, 450});
  EXPECT_EQ(tags(), QStringLiteral("B"));
}

namespace {

// A Shift-click while a field of the attribute page has the keyboard: the
// Shift key's events go to the field, and only the pointer's own events tell
// the canvas that Shift is held.
class ShiftWithAFieldFocusedTest : public SelectWindowTest {
protected:
  void focusField(const char *name) {
    auto *field = window->attrsStack->currentWidget()->findChild<QWidget *>(name);
    ASSERT_NE(field, nullptr) << name;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
  }
  void shiftClick(QPoint fig) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    mouse(QEvent::MouseButtonPress, fig, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, fig, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
  }
};

} // namespace

TEST_F(ShiftWithAFieldFocusedTest, ShiftClickAddsToTheSelection) {
  click({300, 450});
  ASSERT_EQ(tags(), QStringLiteral("A"));
  ASSERT_NO_FATAL_FAILURE(focusField("depth"));
  shiftClick({2400, 450});
  EXPECT_EQ(tags(), QStringLiteral("AB"));
  // Shift went up in the field: the next click, without it, is a plain
  // click into empty space.
  click({3600, 2400});
  EXPECT_EQ(tags(), QString());
}

TEST_F(ShiftWithAFieldFocusedTest, ShiftClickSetsTheRotationCentre) {
  window->toolPalette->buttonFor(cmd::Rotate270)->click();
  ASSERT_EQ(window->attrsStack->currentWidget(), window->attrPages[PAGE_ROTATE]);
  ASSERT_NO_FATAL_FAILURE(focusField("rotnAngle"));
  shiftClick({1200, 1200});
  EXPECT_TRUE(setcenter);
  EXPECT_EQ(QPoint(setcenter_x, setcenter_y), QPoint(1200, 1200));
  EXPECT_EQ(steps(), 0) << "nothing turned";
}

} // namespace TRAZEL_UNITY_ID
