// The add point tool chosen on the palette and used with the mouse on a
// figure opened from disk: press on a segment, drag, release is one step; a
// polygon stays closed; undo, Escape, a tool change or a right press before
// the release leave nothing, Save before it writes the figure without the
// point; saved with the real save, read back, undone and redone.

#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/MenuKeyCommand.h"
#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "model/u_msg.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// An open polyline and a square polygon; the comment is ISO 8859-1, as older
// files have it.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "# Stra\xdf"
                          "enplan mit Kn\xf6ten\n"
                          "1200 2\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 300 1200 300\n"
                          "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 900 1200 900 1200 1800 300 1800 300 900\n";

class AddPointWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("addpoint.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 2);
    line = ctx->drawing.objects.at(0);
    polygon = ctx->drawing.objects.at(1);
    chooseAddPoint();
  }

  void chooseAddPoint() {
    window->toolPalette->buttonFor(cmd::AddPoint)->click();
    ASSERT_EQ(cur_command, cmd::AddPoint);
  }

  FigObject *line = nullptr;
  FigObject *polygon = nullptr;
};

} // namespace

TEST_F(AddPointWindowTest, PressDragReleaseSavedReadBackUndoneAndRedone) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));

  // Mid-segment of the open polyline, dragged down.
  press({750, 300});
  drag({750, 450});
  drag({750, 600});
  release({750, 600});
  EXPECT_EQ(linePoints(line), (QList<QPoint>{{300, 300}, {750, 600}, {1200, 300}}));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_EQ(action_on, 0);

  // The polygon's last side, up to the closing point: it stays closed.
  press({300, 1350});
  drag({150, 1350});
  release({150, 1350});
  EXPECT_EQ(
      linePoints(polygon),
      (QList<QPoint>{{300, 900}, {1200, 900}, {1200, 1800}, {300, 1800}, {150, 1350}, {300, 900}}));
  EXPECT_EQ(steps(), 2);
  const QByteArray edited = saved(QStringLiteral("edited.fig"));

  // The real save, read back with the program's reader; the old comment
  // keeps its bytes.
  const QString target = testsupport::tempPath(QStringLiteral("addpoint-saved.fig"));
  ASSERT_TRUE(child->saveFile(target));
  EXPECT_FALSE(ctx->modified);
  EXPECT_TRUE(testsupport::readFile(target).contains("Stra\xdf"
                                                     "enplan mit Kn\xf6ten"));
  CFigContext reread;
  ASSERT_TRUE(load_file(&reread, target));
  ASSERT_EQ(reread.drawing.objects.size(), 2);
  EXPECT_EQ(linePoints(reread.drawing.objects[0]),
            (QList<QPoint>{{300, 300}, {750, 600}, {1200, 300}}));
  EXPECT_EQ(reread.drawing.objects[1]->subType, T_POLYGON);
  EXPECT_EQ(linePoints(reread.drawing.objects[1]), linePoints(polygon));

  // One undo per gesture; redo puts each point back at its release position.
  QAction *undo = actionForCommand(window.get(), cmd::EditUndo);
  QAction *redo = actionForCommand(window.get(), cmd::EditRedo);
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  undo->trigger();
  EXPECT_EQ(linePoints(polygon).size(), 5);
  undo->trigger();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
  redo->trigger();
  EXPECT_EQ(linePoints(line), (QList<QPoint>{{300, 300}, {750, 600}, {1200, 300}}));
  redo->trigger();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), edited);
}

// Save between the press and the release writes the figure without the
// point being added and lets the gesture go on: the release adds the point
// as one step, which undo takes back.
TEST_F(AddPointWindowTest, SaveBeforeTheReleaseLeavesThePointOutAndTheGestureRunning) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));
  press({750, 300});
  drag({750, 450});
  ASSERT_EQ(action_on, 1);
  window->ui.actionSave->trigger();
  EXPECT_EQ(testsupport::readFile(path), opened);
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(linePoints(line).size(), 3) << "the point being added went";

  drag({750, 600});
  release({750, 600});
  EXPECT_EQ(linePoints(line), (QList<QPoint>{{300, 300}, {750, 600}, {1200, 300}}));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  actionForCommand(window.get(), cmd::EditUndo)->trigger();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
}

struct EarlyEnd {
  const char *what;
  bool dragged; // the pointer moved after the press
  std::function<void()> end;
};

// Each way of ending the gesture before its release leaves a file equal to
// the one saved before, no step and no gesture running; the tool then works
// as before.
TEST_F(AddPointWindowTest, UndoEscapeToolChangeOrRightPressBeforeTheReleaseLeaveNothing) {
  const auto undoKey = [this] { actionForCommand(window.get(), cmd::EditUndo)->trigger(); };
  const auto escape = [this] { key(Qt::Key_Escape); };
  const auto toolChange = [this] { window->toolPalette->buttonFor(cmd::DeletePoint)->click(); };
  const auto rightPress = [this] {
    press({900, 600}, Qt::RightButton);
    release({900, 600}, Qt::RightButton);
  };
  const std::vector<EarlyEnd> cases{
      {"undo between press and first move", false, undoKey},
      {"Escape between press and first move", false, escape},
      {"tool change between press and first move", false, toolChange},
      {"right press during the drag", true, rightPress},
      {"Escape during the drag", true, escape},
      {"tool change during the drag", true, toolChange},
  };
  // One step the undo key must not take while the gesture runs.
  press({750, 900});
  drag({750, 750});
  release({750, 750});
  ASSERT_EQ(steps(), 1);
  const QByteArray before = saved(QStringLiteral("before.fig"));
  for (const EarlyEnd &c : cases) {
    SCOPED_TRACE(c.what);
    chooseAddPoint();
    press({450, 300});
    ASSERT_EQ(action_on, 1) << "the gesture runs from the press";
    if (c.dragged)
      drag({600, 750});
    c.end();
    release({600, 750});
    EXPECT_EQ(saved(QStringLiteral("after.fig")), before);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(ctx->pendingActions, nullptr);
    EXPECT_EQ(action_on, 0);
  }
  // The tool still adds points afterwards.
  chooseAddPoint();
  press({450, 300});
  drag({450, 0});
  release({450, 0});
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(linePoints(line), (QList<QPoint>{{300, 300}, {450, 0}, {1200, 300}}));
}

} // namespace TRAZEL_UNITY_ID
