// The copy and delete tools chosen on the palette and used with the mouse on
// a figure opened from disk: the copy lands where the press puts it with its
// own link, a right press drops a copy in progress, a deleted box leaves its
// line unlinked; saved with the real save, read back, undone and redone.

#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/u_search.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

namespace TRAZEL_UNITY_ID {

namespace {

// A compound of a box and a line linked to its right side, and below it the
// same pair ungrouped, as this program writes links and ids. The comment is
// ISO 8859-1, as older files have it.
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
                          "# Schaltpl\xe4ne f\xfcr die Kopie\n"
                          "1200 2\n"
                          "# METADATA <id>1</id>\n"
                          "6 300 300 1500 600\n"
                          "# METADATA <id>2</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 300 900 300 900 600 300 600 300 300\n"
                          "# METADATA <id>3</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=2 targetLeftPointIdx=1/>\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 900 450 1500 450\n"
                          "-6\n"
                          "# METADATA <id>4</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 1200 900 1200 900 1500 300 1500 300 1200\n"
                          "# METADATA <id>5</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=4 targetLeftPointIdx=1/>\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 900 1350 1500 1350\n";

class CopyDeleteWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("copydelete.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 3);
  }

  void moveTo(QPoint fig) { mouse(QEvent::MouseMove, fig, Qt::NoButton, Qt::NoButton); }
};

} // namespace

TEST_F(CopyDeleteWindowTest, CopyAndDeleteWithTheMouseSaveAndUndo) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));
  window->toolPalette->buttonFor(cmd::Copy)->click();
  ASSERT_EQ(cur_command, cmd::Copy);

  // The compound picked on its box's left side and placed 600 units right.
  click({300, 450});
  moveTo({600, 450});
  moveTo({900, 450});
  click({900, 450});
  ASSERT_EQ(ctx->drawing.objects.size(), 4);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(cur_command, cmd::Copy);
  EXPECT_TRUE(window->toolPalette->buttonFor(cmd::Copy)->isChecked());

  // A second copy dropped by a right press.
  click({300, 1350});
  moveTo({1200, 2400});
  click({1200, 2400}, Qt::RightButton);
  EXPECT_EQ(ctx->drawing.objects.size(), 4) << "no clone left";
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(action_on, 0);

  // The lower box deleted: its line stays where it is, unlinked.
  window->toolPalette->buttonFor(cmd::Delete)->click();
  click({300, 1350});
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(ctx->modified);
  const QByteArray edited = saved(QStringLiteral("edited.fig"));

  // The real save, read back with the program's reader.
  const QString target = testsupport::tempPath(QStringLiteral("copydelete-saved.fig"));
  ASSERT_TRUE(child->saveFile(target));
  EXPECT_FALSE(ctx->modified);
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, target));
  QList<FigObject *> &objects = reread.drawing.objects;
  ASSERT_EQ(objects.size(), 3);
  ASSERT_EQ(objects[0]->objectType, O_COMPOUND);
  ASSERT_EQ(objects[1]->objectType, O_POLYLINE);
  ASSERT_EQ(objects[2]->objectType, O_COMPOUND);
  EXPECT_EQ(linePoints(objects[1]), (QList<QPoint>{{900, 1350}, {1500, 1350}}));
  EXPECT_EQ(static_cast<FigLine *>(objects[1])->points->link, nullptr);
  QList<FigObject *> *copy = static_cast<FigCompound *>(objects[2])->members;
  ASSERT_EQ(copy->size(), 2);
  EXPECT_EQ(linePoints(copy->at(0)),
            (QList<QPoint>{{900, 300}, {1500, 300}, {1500, 600}, {900, 600}, {900, 300}}));
  EXPECT_EQ(linePoints(copy->at(1)), (QList<QPoint>{{1500, 450}, {2100, 450}}));
  FigLink *link = static_cast<FigLine *>(copy->at(1))->points->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, copy->at(0)->id);
  QSet<long> ids;
  for (FigObject *obj : {objects[0], objects[2]}) {
    ids.insert(obj->id);
    for (FigObject *m : std::as_const(*static_cast<FigCompound *>(obj)->members))
      ids.insert(m->id);
  }
  EXPECT_EQ(ids.size(), 6) << "the copy's ids are its own";

  // Undo re-attaches the deleted box's link, then takes the copy back.
  child->undo();
  auto *line = static_cast<FigLine *>(ctx->drawing.objects.at(2));
  ASSERT_NE(line->points->link, nullptr);
  EXPECT_EQ(line->points->link->targetObjId, ctx->drawing.objects.at(1)->id);
  child->undo();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
  child->redo();
  child->redo();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), edited);
}

// Delete and Cut of a selection made with Select All take everything tagged
// out as one action: the saved file is the opened one without the compound
// and the lower box, the lower line losing its link to the box; undo gives
// the opened file back byte for byte with the link on its point, redo the
// edited one. The cut objects are on the clipboard with their ids and the
// link between them, and a paste gives them back.
TEST_F(CopyDeleteWindowTest, DeleteAndCutOfTheSelectionAreOneActionAndUndoByteForByte) {
  const struct {
    const char *name;
    bool cut;
  } cases[] = {{"Delete", false}, {"Cut", true}};
  const QByteArray opened = saved(QStringLiteral("opened.fig"));
  QByteArray expected = opened;
  const qsizetype from = expected.indexOf("# METADATA <id>1</id>");
  const qsizetype to = expected.indexOf("# METADATA <id>5</id>");
  ASSERT_GE(from, 0);
  ASSERT_GT(to, from);
  expected.remove(from, to - from);
  const QByteArray link = "# METADATA <link srcPointIdx=0 targetObjId=4 targetLeftPointIdx=1/>\n";
  ASSERT_TRUE(expected.contains(link));
  expected.replace(link, "");
  FigObject *lowerLine = ctx->drawing.objects.at(2);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    setClipboard(nullptr);
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    window->selectAll();
    lowerLine->tagged = false;
    const qsizetype before = steps();
    if (c.cut)
      window->cut();
    else
      key(Qt::Key_Delete);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), 1) << "one action for the whole selection";
    EXPECT_EQ(ctx->drawing.objects, QList<FigObject *>{lowerLine});
    EXPECT_EQ(static_cast<FigLine *>(lowerLine)->points->link, nullptr);
    const QByteArray done = saved(QStringLiteral("done.fig"));
    EXPECT_EQ(done, expected);
    if (c.cut) {
      ASSERT_NE(clipObjects, nullptr);
      ASSERT_EQ(clipObjects->size(), 2);
      EXPECT_EQ(clipObjects->at(0)->id, 1);
      EXPECT_EQ(clipObjects->at(1)->id, 4);
      QList<FigObject *> *members = membersOf(clipObjects->at(0));
      ASSERT_NE(members, nullptr);
      ASSERT_EQ(members->size(), 2);
      FigLink *inner = static_cast<FigLine *>(members->at(1))->points->link;
      ASSERT_NE(inner, nullptr) << "the link inside the cut compound stays";
      EXPECT_EQ(inner->targetObjId, 2);
    } else {
      EXPECT_EQ(clipObjects, nullptr) << "Delete keeps no copies";
    }
    for (int cycle = 0; cycle < 2; ++cycle) {
      child->undo();
      ASSERT_EQ(saved(QStringLiteral("undone.fig")), opened) << "cycle " << cycle;
      FigLink *back = static_cast<FigLine *>(lowerLine)->points->link;
      ASSERT_NE(back, nullptr) << "cycle " << cycle;
      EXPECT_EQ(back->targetObjId, 4);
      child->redo();
      ASSERT_EQ(saved(QStringLiteral("redone.fig")), done) << "cycle " << cycle;
    }
    if (c.cut) {
      // The cut objects come back by a paste, the link inside the compound
      // with them.
      moveTo({2400, 2400});
      window->paste();
      moveTo({2700, 2400});
      click({2700, 2400});
      ASSERT_EQ(steps(), before + 2);
      ASSERT_EQ(ctx->drawing.objects.size(), 3);
      FigObject *compound = ctx->drawing.objects.at(1);
      ASSERT_EQ(compound->objectType, O_COMPOUND);
      EXPECT_EQ(ctx->drawing.objects.at(2)->objectType, O_POLYLINE);
      QList<FigObject *> *members = membersOf(compound);
      ASSERT_EQ(members->size(), 2);
      FigLink *inner = static_cast<FigLine *>(members->at(1))->points->link;
      ASSERT_NE(inner, nullptr);
      EXPECT_EQ(inner->targetObjId, members->at(0)->id);
      child->undo();
    }
    child->undo();
    ASSERT_EQ(saved(QStringLiteral("back.fig")), opened);
  }
}

// Save while a copy follows the pointer writes the drawing without it and
// lets it follow on; Close ends the copy first. Either way the file holds the
// drawing without the copy, nothing is recorded, and a right press or the
// close leaves the tool waiting for the next pick.
TEST_F(CopyDeleteWindowTest, SaveAndCloseWhileACopyFollowsThePointerLeaveItOut) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));
  window->toolPalette->buttonFor(cmd::Copy)->click();
  QApplication::processEvents();
  const QImage before = childframetest::paintedCanvas(child).copy();
  click({300, 450});
  moveTo({1200, 2400});
  ASSERT_EQ(action_on, 1);
  ASSERT_EQ(ctx->drawing.objects.size(), 4) << "the copy follows the pointer in the drawing";

  window->ui.actionSave->trigger();
  EXPECT_EQ(testsupport::readFile(path), opened) << "no floating copy written";
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(ctx->drawing.objects.size(), 4) << "the copy follows on";
  EXPECT_EQ(steps(), 0);
  moveTo({1500, 2700});
  click({1500, 2700}, Qt::RightButton);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(ctx->drawing.objects.size(), 3);
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(childframetest::paintedCanvas(child).copy() == before)
      << "no copy left on the canvas";
  EXPECT_EQ(cur_command, cmd::Copy);
  EXPECT_EQ(canvas_leftbut_proc, object_search_left);

  // Modified (the lower box deleted), then closed while a copy follows the
  // pointer; the question's Save writes the drawing without the copy.
  window->toolPalette->buttonFor(cmd::Delete)->click();
  click({300, 1350});
  ASSERT_EQ(steps(), 1);
  window->toolPalette->buttonFor(cmd::Copy)->click();
  click({300, 450});
  moveTo({1200, 2400});
  ASSERT_EQ(action_on, 1);
  ScriptedMessageBoxes boxes;
  boxes.answers.push_back(hooks::Save);
  QPointer<QTChildFrm> closing = child;
  window->ui.actionFileClose->trigger();
  QApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(closing.isNull() || !closing->isVisible());
  EXPECT_EQ(action_on, 0);
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, path));
  ASSERT_EQ(reread.drawing.objects.size(), 2) << "the compound and the unlinked line only";
  EXPECT_EQ(reread.drawing.objects[0]->objectType, O_COMPOUND);
  EXPECT_EQ(reread.drawing.objects[1]->objectType, O_POLYLINE);

  // A press in another document finds the copy tool idle.
  QTChildFrm *other = window->newFile();
  ASSERT_NE(other, nullptr);
  child = other;
  ctx = other->figContext;
  click({300, 450});
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(action_on, 0);
}

} // namespace TRAZEL_UNITY_ID
