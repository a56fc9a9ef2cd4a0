// The point markers lie on a layer of their own over the document window's
// canvas: a tool's marker step (markers shown, taken away, every object
// marked) paints no object, however many markers change, and a single
// object's edit (a polyline finished, undone, redone) paints only the
// objects around it. Each time the canvas as the window shows it is what a
// whole redraw shows. The figure is the dense drawing-like one, read from a
// file into the real main window. Markers that change their image as their
// object is selected or deselected (a larger one for a selected object)
// leave nothing behind either.
#include "DenseFigureFixture.h"
#include "DocumentWindowFixture.h"

#include "model/FigContext.h"
#include "render/redrawCount.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A sixth of the objects of the dense layout over its whole area: about 200
// objects in a 1000 x 700 view at zoom 1.
constexpr int OBJECTS = 6000;

// The first pixel where the canvas as shown differs from a whole redraw, or
// (-1, -1); the canvas holds the whole redraw afterwards.
QPoint firstDifferenceFromWholeRedraw(QTChildFrm *child) {
  const QImage shown = child->shownCanvas();
  child->redisplayCanvas();
  const QImage redrawn = child->shownCanvas();
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != redrawn.pixel(x, y))
        return QPoint(x, y);
  return QPoint(-1, -1);
}

class MarkerLayerTest : public DenseFigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        openDense(OBJECTS, QStringLiteral("dense-markers.fig"), QSize(1000, 700)));
    ctx->zoom = 1.0f;
    ctx->shiftX = realfigure::DENSE.width / 30 - child->viewport()->width() / 2;
    ctx->shiftY = realfigure::DENSE.height / 30 - child->viewport()->height() / 2;
    child->redisplayCanvas();
    child->finishPaint();
    QApplication::processEvents();
  }

  // The objects a whole redraw of the view paints; the canvas holds it after.
  quint64 objectsInView() {
    const quint64 before = redrawnObjectCount();
    child->redisplayCanvas();
    child->finishPaint();
    return redrawnObjectCount() - before;
  }

  QPoint differenceFromWholeRedraw() { return firstDifferenceFromWholeRedraw(child); }
};

// An empty document in the main window, driven by its key bindings.
class MarkerImageTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    window->resize(1000, 800);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    child->setFocus();
    QApplication::processEvents();
  }
  void keys(std::initializer_list<Qt::Key> sequence) {
    for (Qt::Key key : sequence)
      QTest::keyClick(child, key);
    QApplication::processEvents();
  }
};

TEST_F(MarkerLayerTest, ToolMarkerStepsPaintNoObjectAndShowWhatAWholeRedrawShows) {
  ASSERT_GT(objectsInView(), 100u);
  // Select shows every object's markers, a drawing tool takes them away,
  // Delete marks every object, untagged.
  const struct {
    int command;
    const char *name;
    bool markersShown;
  } steps[] = {{cmd::SelectObjects, "select", true}, {cmd::Polyline, "polyline", false},
               {cmd::Delete, "delete", true},        {cmd::Box, "box", false},
               {cmd::Delete, "delete", true},        {cmd::SelectObjects, "select", true}};
  for (const auto &step : steps) {
    const quint64 before = redrawnObjectCount();
    tool(step.command);
    EXPECT_EQ(redrawnObjectCount() - before, 0u) << "the " << step.name << " tool's marker step";
    const int marked = int(std::count_if(ctx->drawing.objects.cbegin(), ctx->drawing.objects.cend(),
                                         [](FigObject *o) { return o->marked != 0; }));
    EXPECT_EQ(marked, step.markersShown ? int(ctx->drawing.objects.size()) : 0) << step.name;
    const QPoint at = differenceFromWholeRedraw();
    EXPECT_EQ(at, QPoint(-1, -1)) << "after the " << step.name << " tool, pixel " << at.x() << ", "
                                  << at.y() << " differs from a whole redraw";
  }
}

TEST_F(MarkerLayerTest, APolylineFinishedUndoneAndRedoneRepaintsTheObjectsAroundIt) {
  const quint64 inView = objectsInView();
  ASSERT_GT(inView, 100u);
  tool(cmd::Polyline);
  const QPoint middle(child->viewport()->width() / 2, child->viewport()->height() / 2);
  const qsizetype steps = ctx->undoQueue.undoList.size();
  for (int round = 0; round < 2; ++round) {
    const QPoint start = middle + QPoint(60 * round, 40 * round);
    clickAt(start);
    clickAt(start + QPoint(16, 8));
    quint64 before = redrawnObjectCount();
    clickAt(start + QPoint(16, 8), Qt::RightButton);
    ASSERT_EQ(ctx->undoQueue.undoList.size(), steps + round + 1);
    EXPECT_LT(redrawnObjectCount() - before, inView / 5) << "finishing polyline " << round;
    QPoint at = differenceFromWholeRedraw();
    EXPECT_EQ(at, QPoint(-1, -1)) << "after finishing polyline " << round << ", pixel " << at.x()
                                  << ", " << at.y() << " differs from a whole redraw";

    before = redrawnObjectCount();
    child->undo();
    EXPECT_LT(redrawnObjectCount() - before, inView / 5) << "undoing polyline " << round;
    at = differenceFromWholeRedraw();
    EXPECT_EQ(at, QPoint(-1, -1)) << "after undoing polyline " << round;

    before = redrawnObjectCount();
    child->redo();
    EXPECT_LT(redrawnObjectCount() - before, inView / 5) << "redoing polyline " << round;
    at = differenceFromWholeRedraw();
    EXPECT_EQ(at, QPoint(-1, -1)) << "after redoing polyline " << round;
  }
}

TEST_F(MarkerImageTest, AMarkerShownLargerForASelectedObjectLeavesNothingWhenItShrinks) {
  // A box drawn with the box tool is selected: its corners show the larger
  // selected image until Escape or a click beside it deselects it.
  const QPoint from(100, 100), to(200, 160);
  keys({Qt::Key_B, Qt::Key_O});
  ASSERT_EQ(cur_command, cmd::Box);
  clickAt(from);
  moveTo((from + to) / 2);
  moveTo(to);
  clickAt(to);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  FigObject *box = ctx->drawing.objects.first();
  ASSERT_TRUE(box->tagged);
  const struct {
    const char *step;
    std::function<void()> run;
    bool tagged;
  } steps[] = {
      {"Escape", [&] { keys({Qt::Key_Escape}); }, false},
      {"the select tool", [&] { keys({Qt::Key_S}); }, false},
      {"a click on the box", [&] { clickAt(QPoint((from.x() + to.x()) / 2, from.y())); }, true},
      {"a click beside it", [&] { clickAt(to + QPoint(150, 150)); }, false},
  };
  for (const auto &step : steps) {
    step.run();
    EXPECT_EQ(box->tagged, step.tagged) << "after " << step.step;
    EXPECT_NE(box->marked, 0) << "after " << step.step;
    const QPoint at = firstDifferenceFromWholeRedraw(child);
    EXPECT_EQ(at, QPoint(-1, -1)) << "after " << step.step << ", pixel " << at.x() << ", " << at.y()
                                  << " differs from a whole redraw";
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
