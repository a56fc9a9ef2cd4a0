// Polylines, polygons and splines drawn in the real main window: tools from
// the palette, presses sent to the canvas, the constraint menu, undo and redo
// from the menu, the document saved with the real save and read back. A tool
// change or Close in the middle of a trace abandons it without a trace; Save
// writes the drawing without it and lets it go on.
#include "DocumentWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "modes/d_line.h"
#include "modes/d_spline.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>

namespace TRAZEL_UNITY_ID {

namespace {

class TraceModesTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    savedDir = QDir::currentPath();
    pixelPerUnit();
  }
  void TearDown() override {
    QDir::setCurrent(savedDir);
    DocumentWindowTest::TearDown();
  }

  QImage canvas() const { return childframetest::paintedCanvas(child).copy(); }
  int steps() const { return int(ctx->undoQueue.undoList.size()); }

  // Saves through the menu to a new file (the scripted file question answers
  // its name) and reads it back into a document of its own.
  QString saveAs(const QString &name) {
    const QString path = testsupport::tempPath(name);
    QFile::remove(path);
    files.answers.push_back(path);
    window->ui.actionSaveAs->trigger();
    return path;
  }

  QString savedDir;
  ScriptedFileDialogs files;
};

// What a saved file reads back as, written again: equal bytes mean the file
// holds the drawing as it was.
QByteArray reread(const QString &path) {
  CFigContext reopened;
  if (!load_file(&reopened, path))
    return QByteArray();
  const QString again = path + QStringLiteral(".again.fig");
  if (!write_file(&reopened, again))
    return QByteArray();
  return testsupport::readFile(again);
}

QList<QPoint> pointsOf(const FigPath *path) {
  QList<QPoint> points;
  for (FigPoint *p = path->points; p; p = p->next)
    points.append(QPoint(p->x, p->y));
  return points;
}

TEST_F(TraceModesTest, PolylineDrawnSavedUndoneAndRedone) {
  tool(cmd::Polyline);
  clickAt({100, 100});
  clickAt({300, 100});
  clickAt({300, 200});
  clickAt({300, 200}, Qt::RightButton);

  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *line = dynamic_cast<FigLine *>(ctx->drawing.objects.first());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->subType, T_POLYLINE);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{100, 100}, {300, 100}, {300, 200}}));
  EXPECT_TRUE(line->tagged);
  EXPECT_EQ(ctx->curObject, line);
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(child->isWindowModified());

  const QString path = saveAs(QStringLiteral("traced-polyline.fig"));
  const QByteArray saved = testsupport::readFile(path);
  EXPECT_TRUE(saved.contains("\t 100 100 300 100 300 200\n")) << saved.toStdString();
  EXPECT_EQ(reread(path), saved);

  window->ui.actionUndo->trigger();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  window->ui.actionRedo->trigger();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(ctx->drawing.objects.first(), line);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{100, 100}, {300, 100}, {300, 200}}));
}

// The polygon's attributes become the current ones at its commit: it has no
// arrowheads, so neither automatic arrow stays on.
TEST_F(TraceModesTest, PolygonClosesAndTurnsTheAutomaticArrowsOff) {
  autoforwardarrow_mode = autobackwardarrow_mode = true;
  tool(cmd::Polygon);
  clickAt({100, 100});
  clickAt({300, 100});
  clickAt({200, 250}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *polygon = dynamic_cast<FigLine *>(ctx->drawing.objects.first());
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->subType, T_POLYGON);
  EXPECT_EQ(pointsOf(polygon), (QList<QPoint>{{100, 100}, {300, 100}, {200, 250}, {100, 100}}));
  EXPECT_EQ(polygon->forwardArrow, nullptr);
  EXPECT_FALSE(autoforwardarrow_mode);
  EXPECT_FALSE(autobackwardarrow_mode);
  EXPECT_EQ(steps(), 1);
}

// A closed shape needs three points: a right press after the first one has
// nothing to finish, deselects everything and leaves the trace going, so the
// first point stays the first point of the object.
TEST_F(TraceModesTest, ARightPressAfterTheFirstPointOfAClosedShapeOnlyDeselects) {
  const struct {
    int command;
    int objectType;
    int subType;
    int storedPoints;
  } cases[] = {
      {cmd::Polygon, O_POLYLINE, T_POLYGON, 4},
      {cmd::ClosedApproxSpline, O_SPLINE, T_CLOSED_APPROX, 3},
      {cmd::ClosedInterpSpline, O_SPLINE, T_CLOSED_INTERP, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    tool(c.command);
    // A first shape: committed, it is tagged and current.
    const int before = int(ctx->drawing.objects.size());
    clickAt({300, 20});
    clickAt({380, 20});
    clickAt({340, 60}, Qt::RightButton);
    ASSERT_EQ(ctx->drawing.objects.size(), before + 1);
    ASSERT_TRUE(ctx->drawing.objects.last()->tagged);
    ASSERT_NE(ctx->curObject, nullptr);

    const int dy = 60 * before;
    clickAt({60, 40 + dy});
    clickAt({150, 90 + dy}, Qt::RightButton);
    EXPECT_EQ(action_on, 1) << "the trace goes on";
    EXPECT_EQ(ctx->drawing.objects.size(), before + 1);
    EXPECT_EQ(ctx->curObject, nullptr);
    for (FigObject *object : ctx->drawing.objects)
      EXPECT_FALSE(object->tagged);
    clickAt({260, 40 + dy});
    clickAt({160, 80 + dy}, Qt::RightButton);
    ASSERT_EQ(ctx->drawing.objects.size(), before + 2);
    FigObject *shape = ctx->drawing.objects.last();
    EXPECT_EQ(shape->objectType, c.objectType);
    EXPECT_EQ(shape->subType, c.subType);
    QList<QPoint> expected{{60, 40 + dy}, {260, 40 + dy}, {160, 80 + dy}};
    if (c.storedPoints == 4)
      expected.append(expected.first());
    auto *path = dynamic_cast<FigPath *>(shape);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(pointsOf(path), expected);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(steps(), before + 2);
  }
}

TEST_F(TraceModesTest, ManhattanFromTheConstraintMenuHoldsForTheStoredPoints) {
  window->constraintActions[2]->trigger();
  ASSERT_EQ(manhattan_mode, 1);
  ASSERT_EQ(mountain_mode, 0);
  tool(cmd::Polyline);
  clickAt({100, 100});
  clickAt({300, 130}); // nearer horizontal
  clickAt({320, 250}); // nearer vertical
  clickAt({300, 250}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *line = static_cast<FigLine *>(ctx->drawing.objects.first());
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{100, 100}, {300, 100}, {300, 250}}));
  window->constraintActions[0]->trigger();
}

TEST_F(TraceModesTest, SplinesDrawnSavedAndReadBack) {
  const struct {
    int command;
    int subType;
    int rightAt; // index of the point the right press is on
  } cases[] = {
      {cmd::ApproxSpline, T_OPEN_APPROX, 3},
      {cmd::ClosedApproxSpline, T_CLOSED_APPROX, 3},
      {cmd::InterpSpline, T_OPEN_INTERP, 3},
      {cmd::ClosedInterpSpline, T_CLOSED_INTERP, 3},
  };
  const QList<QPoint> points{{50, 50}, {150, 250}, {250, 50}, {350, 250}};
  int made = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    tool(c.command);
    for (int i = 0; i < c.rightAt; ++i)
      clickAt(points[i] + QPoint(0, 10 * made));
    clickAt(points[c.rightAt] + QPoint(0, 10 * made), Qt::RightButton);
    ++made;
    ASSERT_EQ(ctx->drawing.objects.size(), made);
    auto *spline = dynamic_cast<FigSpline *>(ctx->drawing.objects.last());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->subType, c.subType);
    EXPECT_EQ(spline->getNumPoints(), 4);
    EXPECT_EQ(steps(), made);
  }
  const QString path = saveAs(QStringLiteral("traced-splines.fig"));
  const QByteArray saved = testsupport::readFile(path);
  EXPECT_TRUE(saved.contains("\t 50 80 150 280 250 80 350 280\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\t 0.000 1.000 1.000 0.000\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\t -1.000 -1.000 -1.000 -1.000\n")) << saved.toStdString();
  EXPECT_EQ(reread(path), saved);
  for (int i = 0; i < 4; ++i)
    window->ui.actionUndo->trigger();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
}

// A trace cut short by a tool change leaves the document and its canvas as
// they were before the first press. Save and Save As in the middle of a trace
// write the drawing without it and leave it running: the band follows the
// pointer, further presses add points, the right press finishes the object
// as one undo step. The antialiasing preference is on, as it is by default.
TEST_F(TraceModesTest, ToolChangeEndsATraceAndSaveKeepsIt) {
  ASSERT_TRUE(otherPreferencesData.antialiasing);
  // A coloured object under the trace, saved so the document is unmodified.
  auto *under = new FigEllipse;
  under->subType = T_ELLIPSE_BY_RAD;
  under->id = ctx->getNextId();
  under->depth = 50;
  under->thickness = 2;
  under->penColor = 4;
  under->fillColor = 2;
  under->areaFill = 20;
  under->center = FigPoint(200, 150);
  under->radii = FigPoint(120, 60);
  ctx->drawing.objects.append(under);
  add_depth(ctx, O_ELLIPSE, 50);
  const QString path = saveAs(QStringLiteral("under-the-trace.fig"));
  const QByteArray original = testsupport::readFile(path);
  ASSERT_FALSE(original.isEmpty());
  ASSERT_FALSE(ctx->modified);

  enum class Interrupt { ToolChange, Save, SaveAs };
  const struct {
    int command;
    int points; // left presses before the interruption
  } traces[] = {
      {cmd::Polyline, 1},     {cmd::Polyline, 3},           {cmd::Polygon, 1},
      {cmd::Polygon, 3},      {cmd::ApproxSpline, 3},       {cmd::ClosedApproxSpline, 1},
      {cmd::InterpSpline, 2}, {cmd::ClosedInterpSpline, 3},
  };
  const QList<QPoint> points{{60, 60}, {260, 90}, {150, 240}};
  for (Interrupt how : {Interrupt::ToolChange, Interrupt::Save, Interrupt::SaveAs}) {
    for (const auto &t : traces) {
      SCOPED_TRACE(testing::Message() << "command " << t.command << ", " << t.points
                                      << " points, interruption " << int(how));
      tool(t.command);
      child->redisplayCanvas();
      const QImage before = canvas();
      for (int i = 0; i < t.points; ++i)
        clickAt(points[i]);
      moveTo({330, 200});
      // An exposure in the middle of the trace repaints the canvas.
      child->redisplayCanvas();
      moveTo({320, 210});
      ASSERT_EQ(action_on, 1);
      const QImage during = canvas();
      ASSERT_TRUE(during != before) << "the trace is on the canvas";
      switch (how) {
      case Interrupt::ToolChange:
        tool(cmd::Box);
        break;
      case Interrupt::Save:
        window->ui.actionSave->trigger();
        break;
      case Interrupt::SaveAs:
        files.answers.push_back(path);
        window->ui.actionSaveAs->trigger();
        break;
      }
      EXPECT_EQ(ctx->drawing.objects.size(), 1);
      EXPECT_EQ(steps(), 0);
      EXPECT_FALSE(ctx->modified);
      EXPECT_FALSE(child->isWindowModified());
      EXPECT_EQ(testsupport::readFile(path), original);
      if (how == Interrupt::ToolChange) {
        EXPECT_EQ(action_on, 0);
        EXPECT_EQ(ctx->tracePoints, nullptr);
        EXPECT_TRUE(canvas() == before) << "band or fixed segments left on the canvas";
        continue;
      }
      EXPECT_EQ(action_on, 1);
      EXPECT_NE(ctx->tracePoints, nullptr);
      EXPECT_TRUE(canvas() == during) << "the trace changed on the canvas";
      moveTo({300, 230});
      EXPECT_TRUE(canvas() != during) << "the band stopped following the pointer";
      for (int i = t.points; i < int(points.size()); ++i)
        clickAt(points[i]);
      clickAt({330, 200}, Qt::RightButton);
      EXPECT_EQ(action_on, 0);
      ASSERT_EQ(ctx->drawing.objects.size(), 2);
      EXPECT_EQ(steps(), 1);
      EXPECT_TRUE(ctx->modified);
      window->ui.actionUndo->trigger();
      EXPECT_EQ(ctx->drawing.objects.size(), 1);
      EXPECT_EQ(steps(), 0);
    }
  }
}

// With Shift held the pointer's band keeps its x while the press lands where
// the pointer really is: the press moves the band in its own paint bracket,
// which the window opens with antialiasing. The trace still goes without a
// trace.
TEST_F(TraceModesTest, ATraceWithShiftHeldIsAbandonedExactly) {
  ASSERT_TRUE(otherPreferencesData.antialiasing);
  tool(cmd::Polyline);
  child->redisplayCanvas();
  const QImage before = canvas();
  clickAt({60, 60});
  moveTo({200, 90});
  // As the platform sends them: a modifier key's event carries the state
  // before it.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(child, &shift);
  ASSERT_TRUE(shift_down);
  // The band's end stays at x 200.
  mouse(QEvent::MouseMove, {260, 200}, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  mouse(QEvent::MouseButtonPress, {260, 200}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, {260, 200}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  QKeyEvent unshift(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(child, &unshift);
  moveTo({150, 240});
  ASSERT_EQ(num_point, 2);
  tool(cmd::Box);
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_TRUE(canvas() == before) << "band or fixed segments left on the canvas";
}

// A pasted copy follows the pointer as an object of the drawing until it is
// placed; Save in the meantime writes the drawing without it, and the copy
// goes on following the pointer until a press places it.
TEST_F(TraceModesTest, SaveWhileAPastedCopyFollowsThePointer) {
  tool(cmd::Polyline);
  clickAt({60, 60});
  clickAt({200, 60}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  const QString path = saveAs(QStringLiteral("before-paste.fig"));
  const QByteArray original = testsupport::readFile(path);
  tool(cmd::SelectObjects);
  window->ui.actionSelectAll->trigger();
  window->ui.actionCopy->trigger();
  moveTo({100, 150});
  window->ui.actionPaste->trigger();
  ASSERT_EQ(action_on, 1);
  moveTo({120, 200});
  ctx->setModifiedflag(); // so that Save writes
  // Copies that follow the pointer are laid over the canvas, so what the
  // window shows is compared.
  const QImage following = child->shownCanvas();
  window->ui.actionSave->trigger();
  EXPECT_EQ(testsupport::readFile(path), original);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(ctx->drawing.objects.size(), 2) << "the copy still follows the pointer";
  EXPECT_EQ(steps(), 1) << "only the polyline's step";
  EXPECT_TRUE(child->shownCanvas() == following);

  moveTo({150, 260});
  EXPECT_TRUE(child->shownCanvas() != following) << "the copy stopped following the pointer";
  clickAt({150, 260});
  EXPECT_EQ(action_on, 0);
  ASSERT_EQ(ctx->drawing.objects.size(), 2);
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(ctx->modified);
  auto *placed = dynamic_cast<FigLine *>(ctx->drawing.objects.last());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(pointsOf(placed).size(), 2);
  window->ui.actionUndo->trigger();
  EXPECT_EQ(ctx->drawing.objects.size(), 1);
}

// Close in the middle of a trace: an unmodified document closes without a
// question; a modified one asks, and Save writes the drawing without the
// trace.
TEST_F(TraceModesTest, CloseDuringATraceAbandonsIt) {
  ScriptedMessageBoxes boxes;
  tool(cmd::Polyline);
  clickAt({60, 60});
  clickAt({260, 90});
  moveTo({150, 240});
  QPointer<QTChildFrm> first = child;
  window->ui.actionFileClose->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.shown.isEmpty()) << "the trace made the document look modified";
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(canvas_cancel_proc, nullptr);

  // A modified document: one polyline drawn, a spline being traced.
  child = window->newFile();
  ctx = child->figContext;
  EXPECT_TRUE(ctx->drawing.objects.isEmpty()) << "showing the window finished nothing";
  ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
  ctx->zoom = 15.0f;
  tool(cmd::Polyline);
  clickAt({60, 60});
  clickAt({200, 60}, Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  tool(cmd::ClosedInterpSpline);
  clickAt({60, 120});
  clickAt({260, 150});
  moveTo({150, 240});
  const QString path = testsupport::tempPath(QStringLiteral("closed-during-trace.fig"));
  QFile::remove(path);
  files.answers.push_back(path);
  boxes.answers.push_back(hooks::Save);
  window->ui.actionFileClose->trigger();
  QApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1);
  const QByteArray saved = testsupport::readFile(path);
  EXPECT_TRUE(saved.contains("\t 60 60 200 60\n")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("\n3 ")) << "no spline in the file: " << saved.toStdString();
  EXPECT_EQ(action_on, 0);
}

// Showing a document window ends a gesture left running; it never finishes
// one, and in the idle polyline mode (where a right press makes a dot) it
// makes nothing.
TEST_F(TraceModesTest, ShowingADocumentWindowMakesNothing) {
  tool(cmd::Polyline);
  QTChildFrm *second = window->newFile();
  ASSERT_NE(second, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(second->figContext->drawing.objects.isEmpty());
  EXPECT_FALSE(second->figContext->modified);
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
