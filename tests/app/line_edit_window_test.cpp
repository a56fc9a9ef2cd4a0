// Editing lines in the real main window: the "Convert" command on a drawn
// polygon (into a closed interpolated spline and back into the same polygon,
// each step undone on its own; a conversion that cannot be made records
// nothing) and the delete point tool with presses on the canvas, the
// document saved with the real save and read back.
#include "Builders.h"
#include "DocumentWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "model/w_layers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace TRAZEL_UNITY_ID {

namespace {

// The points are listed in chain order and a closing point is not dropped: a drawn rectangle gives
// five entries, its first corner also standing last. The path must not be null.
QList<QPoint> pointsOf(const FigPath *path) {
  QList<QPoint> points;
  for (FigPoint *p = path->points; p; p = p->next)
    points.append(QPoint(p->x, p->y));
  return points;
}

class LineEditWindowTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    pixelPerUnit();
  }

  // The length of the undo list: it grows by one with each recorded edit and shrinks with each
  // undo.
  int steps() const { return int(ctx->undoQueue.undoList.size()); }
  void convert() {
    // Qt ignores a trigger on a disabled action, so without this check a disabled command would
    // look like a conversion that did nothing.
    EXPECT_TRUE(window->ui.actionConvertLineSpline->isEnabled());
    window->ui.actionConvertLineSpline->trigger();
  }

  // Saves through the menu (the scripted file question answers the name).
  QByteArray saveAs(const QString &name) {
    const QString path = testsupport::tempPath(name);
    // An old file of that name goes first, so the bytes returned can only come from this save. The
    // answer has to be queued before the trigger, because the question is asked while the action
    // runs.
    QFile::remove(path);
    files.answers.push_back(path);
    window->ui.actionSaveAs->trigger();
    return testsupport::readFile(path);
  }

  // The saved file read back with the program's reader.
  static FigObject *onlyObjectOf(CFigContext *reopened, const QString &name) {
    // Null stands for a failed read as well as for a drawing of none or several objects. The
    // object stays in the list of reopened, so that context must outlive its use.
    if (!load_file(reopened, testsupport::tempPath(name)) || reopened->drawing.objects.size() != 1)
      return nullptr;
    return reopened->drawing.objects.first();
  }

  ScriptedFileDialogs files;
};

TEST_F(LineEditWindowTest, PolygonToClosedSplineAndBackEachStepUndoneOnItsOwn) {
  const QList<QPoint> corners{{100, 100}, {300, 100}, {300, 250}, {100, 250}, {100, 100}};
  window->toolPalette->buttonFor(cmd::Polygon)->click();
  clickAt({100, 100});
  clickAt({300, 100});
  clickAt({300, 250});
  // The right click sets the fourth corner and closes the polygon in one go.
  clickAt({100, 250}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *polygon = static_cast<FigLine *>(ctx->drawing.objects.first());
  ASSERT_EQ(polygon->subType, T_POLYGON);
  ASSERT_EQ(pointsOf(polygon), corners);
  ASSERT_EQ(ctx->curObject, polygon);
  const long id = polygon->id;
  // Saving also clears the modified mark, so a mark seen after the next command belongs to that
  // command alone.
  const QByteArray drawn = saveAs(QStringLiteral("convert-drawn.fig"));
  ASSERT_FALSE(child->isWindowModified());

  convert();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *spline = dynamic_cast<FigSpline *>(ctx->drawing.objects.first());
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->subType, T_CLOSED_INTERP);
  // The new object takes over the id of the one it replaces.
  EXPECT_EQ(spline->id, id);
  // Each corner once, the first one closing the chain.
  EXPECT_EQ(pointsOf(spline), (QList<QPoint>{{300, 100}, {300, 250}, {100, 250}, {100, 100}}));
  EXPECT_EQ(ctx->curObject, spline);
  EXPECT_TRUE(spline->tagged);
  // Drawing the polygon was the first step, the conversion is the second.
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(child->isWindowModified());
  const QByteArray asSpline = saveAs(QStringLiteral("convert-spline.fig"));
  EXPECT_TRUE(asSpline.contains("\t 300 100 300 250 100 250 100 100\n")) << asSpline.toStdString();
  // One shape factor for each of the four points written above.
  EXPECT_TRUE(asSpline.contains("\t -1.000 -1.000 -1.000 -1.000\n")) << asSpline.toStdString();
  {
    CFigContext reopened;
    FigObject *read = onlyObjectOf(&reopened, QStringLiteral("convert-spline.fig"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->objectType, O_SPLINE);
    EXPECT_EQ(read->subType, T_CLOSED_INTERP);
    EXPECT_EQ(pointsOf(dynamic_cast<FigPath *>(read)), pointsOf(spline));
  }

  // This works on the current object, which the first conversion left to be the spline.
  convert();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *back = dynamic_cast<FigLine *>(ctx->drawing.objects.first());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->subType, T_POLYGON);
  EXPECT_EQ(back->id, id);
  // The spline's chain starts at 300,100 and ends with 100,100. Going back, that last point has to
  // come to the front as well as close the polygon, or the outline would look right but start at
  // another corner.
  EXPECT_EQ(pointsOf(back), corners) << "the same first point and corner order";
  EXPECT_EQ(ctx->curObject, back);
  EXPECT_EQ(steps(), 3);
  saveAs(QStringLiteral("convert-back.fig"));
  {
    CFigContext reopened;
    FigObject *read = onlyObjectOf(&reopened, QStringLiteral("convert-back.fig"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->objectType, O_POLYLINE);
    EXPECT_EQ(read->subType, T_POLYGON);
    EXPECT_EQ(pointsOf(dynamic_cast<FigPath *>(read)), corners);
    EXPECT_EQ(static_cast<FigLine *>(read)->radius, 7);
  }

  window->ui.actionUndo->trigger();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  // Undo and redo swap the very objects in and out instead of making copies, so the pointers taken
  // earlier can be compared.
  EXPECT_EQ(ctx->drawing.objects.first(), spline) << "the first undo gives the spline back";
  window->ui.actionUndo->trigger();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(ctx->drawing.objects.first(), polygon);
  EXPECT_EQ(steps(), 1);
  // Comparing whole files also covers attributes that the checks on the points do not look at.
  EXPECT_EQ(saveAs(QStringLiteral("convert-undone.fig")), drawn);

  window->ui.actionRedo->trigger();
  EXPECT_EQ(ctx->drawing.objects.first(), spline);
  window->ui.actionRedo->trigger();
  EXPECT_EQ(ctx->drawing.objects.first(), back);
  EXPECT_EQ(pointsOf(back), corners);
}

// Two points make no spline: the status line says so, the line stays current
// and tagged, and there is neither a step nor a modified mark.
TEST_F(LineEditWindowTest, ConversionThatCannotBeMadeRecordsNothing) {
  // The line is put into the list directly and not drawn with a tool, so the undo list is still
  // empty and any step counted later would come from the conversion.
  FigLine *line = testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{100, 100}, {400, 100}});
  list_add(ctx, &ctx->drawing.objects, line);
  ctx->curObject = line;
  // The current object was set by hand, so the command's enabled state has to be refreshed by hand
  // too before convert() checks it.
  child->updateButtonStates();
  ASSERT_FALSE(child->isWindowModified());
  message_line.clear();

  convert();
  EXPECT_EQ(message_line, QStringLiteral("Not enough points for a spline!"));
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(ctx->drawing.objects.first(), line);
  EXPECT_EQ(ctx->curObject, line);
  EXPECT_TRUE(line->tagged);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(child->isWindowModified());
  EXPECT_FALSE(ctx->modified);
}

TEST_F(LineEditWindowTest, DeletePointToolTakesOutTheClickedCorner) {
  window->toolPalette->buttonFor(cmd::Polygon)->click();
  clickAt({100, 100});
  clickAt({300, 100});
  clickAt({300, 250});
  clickAt({100, 250}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *polygon = static_cast<FigLine *>(ctx->drawing.objects.first());
  const QList<QPoint> drawnPoints = pointsOf(polygon);
  const QByteArray drawn = saveAs(QStringLiteral("delpt-drawn.fig"));

  window->toolPalette->buttonFor(cmd::DeletePoint)->click();
  ASSERT_EQ(cur_command, cmd::DeletePoint);
  clickAt({300, 100});
  const QList<QPoint> triangle{{100, 100}, {300, 250}, {100, 250}, {100, 100}};
  // This tool edits the polygon in place, so the pointer stays good, unlike after Convert, which
  // puts another object into the drawing.
  EXPECT_EQ(pointsOf(polygon), triangle);
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(child->isWindowModified());
  // This save clears the modified mark, which lets the refused click below prove that it does not
  // set it again.
  saveAs(QStringLiteral("delpt-triangle.fig"));
  {
    CFigContext reopened;
    FigObject *read = onlyObjectOf(&reopened, QStringLiteral("delpt-triangle.fig"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->subType, T_POLYGON);
    EXPECT_EQ(pointsOf(dynamic_cast<FigPath *>(read)), triangle);
  }

  // A triangle keeps its corners.
  message_line.clear();
  clickAt({300, 250});
  EXPECT_EQ(message_line, QStringLiteral("A polygon cannot have less than 3 points"));
  EXPECT_EQ(pointsOf(polygon), triangle);
  EXPECT_EQ(steps(), 2);
  EXPECT_FALSE(child->isWindowModified());

  // The refused click left no step, so one undo takes back the deletion itself.
  window->ui.actionUndo->trigger();
  EXPECT_EQ(pointsOf(polygon), drawnPoints);
  EXPECT_EQ(saveAs(QStringLiteral("delpt-undone.fig")), drawn);
  window->ui.actionRedo->trigger();
  EXPECT_EQ(pointsOf(polygon), triangle);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
