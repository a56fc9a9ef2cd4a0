// The select tool as the program starts with it, on a figure opened from
// disk: clicks, Shift-clicks and bands with the mouse, a drag whose linked
// line follows in every frame, the arrow-key nudge in the select and in a
// drawing tool, Escape under a drag, and work inside an opened compound;
// saved with the real save, read back, undone and redone.

#include "MainWindowFixture.h"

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
#include <functional>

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

QList<QPoint> pointsOf(FigObject *obj) {
  QList<QPoint> out;
  for (FigPoint *p = static_cast<FigLine *>(obj)->points; p; p = p->next)
    out << QPoint(p->x, p->y);
  return out;
}

class SelectWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedGrid = gridPreferences;
    gridPreferences.snapFlags = 0;
    path = testsupport::tempPath(QStringLiteral("select.fig"));
    ASSERT_TRUE(testsupport::writeFile(path, FIGURE));
    window->openFile(path.toUtf8().constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ctx = child->figContext;
    // 80 pixels per inch at zoom 1: one pixel is 15 FIG units.
    ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
    ctx->zoom = 1.0f;
    ctx->shiftX = ctx->shiftY = 0;
    child->redisplayCanvas();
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
  void TearDown() override {
    gridPreferences = savedGrid;
    MainWindowTest::TearDown();
  }

  void mouse(QEvent::Type type, QPoint fig, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(fig / 15);
    QMouseEvent event(type, local, child->viewport()->mapToGlobal(local), button, buttons,
                      modifiers);
    QApplication::sendEvent(child->viewport(), &event);
  }
  // Positions in FIG units, sent as the pixels they fall on.
  void press(QPoint fig, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonPress, fig, button, button);
  }
  void release(QPoint fig) { mouse(QEvent::MouseButtonRelease, fig, Qt::LeftButton, Qt::NoButton); }
  void drag(QPoint fig) { mouse(QEvent::MouseMove, fig, Qt::NoButton, Qt::LeftButton); }
  void click(QPoint fig) {
    press(fig);
    release(fig);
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
    gesture();
    shiftKey(QEvent::KeyRelease, Qt::ShiftModifier);
  }
  void key(int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(child, &event);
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

  QByteArray saved(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    return testsupport::readFile(out);
  }
  qsizetype steps() const { return ctx->undoQueue.undoList.size(); }

  GridPreferences savedGrid;
  QString path;
  QTChildFrm *child = nullptr;
  CFigContext *ctx = nullptr;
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
    EXPECT_EQ(pointsOf(oldElasticObjectList.at(0)).first(), QPoint(900 + dx, 450));
    EXPECT_EQ(pointsOf(line).first(), QPoint(900, 450));
    EXPECT_EQ(pointsOf(box).first(), QPoint(300, 300));
  }
  release({900, 450});
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(pointsOf(box).first(), QPoint(900, 300));
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{1500, 450}, {1500, 900}}));
  EXPECT_EQ(cur_command, cmd::SelectObjects);

  // An arrow key nudges by one screen pixel, the line following.
  key(Qt::Key_Right);
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(pointsOf(box).first(), QPoint(915, 300));
  EXPECT_EQ(pointsOf(line).first(), QPoint(1515, 450));

  // In a drawing tool the nudge leaves that tool active.
  window->toolPalette->buttonFor(cmd::Box)->click();
  ASSERT_EQ(cur_command, cmd::Box);
  const CanvasProc boxPress = canvas_leftbut_proc;
  box->tagged = true; // the tool change untagged everything
  key(Qt::Key_Down);
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(pointsOf(box).first(), QPoint(915, 315));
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
  EXPECT_EQ(pointsOf(first).first(), QPoint(600, 1800));
  EXPECT_EQ(pointsOf(second).first(), QPoint(1500, 1800));
  EXPECT_EQ(pointsOf(beside).first(), QPoint(2400, 300));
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
  EXPECT_EQ(pointsOf(objects[0]).first(), QPoint(915, 315));
  EXPECT_EQ(pointsOf(objects[1]), (QList<QPoint>{{1515, 465}, {1500, 900}}));
  FigLink *link = static_cast<FigLine *>(objects[1])->points->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, objects[0]->id);
  ASSERT_EQ(objects[3]->objectType, O_COMPOUND);
  QList<FigObject *> *members = static_cast<FigCompound *>(objects[3])->members;
  ASSERT_EQ(members->size(), 2);
  EXPECT_EQ(pointsOf(members->at(0)).first(), QPoint(600, 1800));

  // Each edit is one step back and forth.
  for (int i = 0; i < 4; ++i)
    child->undo();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
  for (int i = 0; i < 4; ++i)
    child->redo();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), edited);
}
