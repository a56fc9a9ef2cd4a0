// One object drawn, nudged or deleted on a figure of many top-level objects,
// and the step's undo and redo: the repaints bring what finds the objects
// near an area up to date for the one object instead of building it anew
// over the whole figure, and the canvas they leave is the one a whole paint
// shows. The figure is the dense drawing-like one, read from a file into the
// real main window, with all of it in view.
#include "DenseFigureFixture.h"
#include "PaintedCanvas.h"
#include "Waiting.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/redrawInternals.h"
#include "render/strokeCache.h"
#include "render/textSprites.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// More top-level objects than a repaint builds the grid for in one piece.
constexpr int OBJECTS = 20000;
// The dense layout is 60,000 x 45,000 units: 1000 x 750 pixels at this zoom.
constexpr float WHOLE_FIGURE_ZOOM = 0.25f;

class BigFigureEditTest : public DenseFigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    installFontSubstitutions();
    ASSERT_NO_FATAL_FAILURE(
        openDense(OBJECTS, QStringLiteral("dense-big-edit.fig"), QSize(1040, 800)));
    ctx->zoom = WHOLE_FIGURE_ZOOM;
    ctx->shiftX = ctx->shiftY = 0;
  }

  // A whole redraw, then the window idle until it has painted out and built
  // what lets an area's repaint visit only the objects near it.
  void paintedAndIdle() {
    child->redisplayCanvas();
    childframetest::paintedOut(child);
    testsupport::waitUntil([this] { return !topLevelGridWanted(ctx); });
  }

  void key(int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(child, &event);
  }

  // Tags the middle object of the drawing alone.
  void tagMiddle() {
    QList<FigObject *> &top = ctx->drawing.objects;
    for (FigObject *obj : std::as_const(top))
      obj->tagged = false;
    top.at(top.size() / 2)->tagged = true;
  }
};

enum class Step { Draw, Nudge, Delete };

struct StepCase {
  Step step;
  const char *name;
  qsizetype objectsAfter; // top-level objects after the step, less those before
};

TEST_F(BigFigureEditTest, AStepOnOneObjectAndItsUndoAndRedoKeepTheGridAndPaintAsAWholePaint) {
  const QPoint centre(520, 400);
  const StepCase cases[] = {
      {Step::Draw, "draw", 1},
      {Step::Nudge, "nudge", 0},
      {Step::Delete, "delete", -1},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = ctx->drawing.objects.size();
    const qsizetype steps = ctx->undoQueue.undoList.size();
    if (c.step == Step::Draw) {
      tool(cmd::Polyline);
    } else {
      tool(cmd::SelectObjects);
      tagMiddle();
    }
    paintedAndIdle();
    ASSERT_FALSE(topLevelGridWanted(ctx));
    const quint64 builds = redraw::topLevelGridBuilds;
    // Each phase of the step, then the canvas held against a whole paint
    // (which lets go of the grid: it is built again before the next phase).
    auto phase = [&](const char *what, const std::function<void()> &run, qsizetype objects) {
      const quint64 buildsBefore = redraw::topLevelGridBuilds;
      run();
      EXPECT_FALSE(topLevelGridWanted(ctx)) << what << ": the grid no longer holds";
      const QImage canvas = childframetest::paintedCanvas(child).copy();
      EXPECT_EQ(redraw::topLevelGridBuilds, buildsBefore) << what << ": the grid was built anew";
      EXPECT_EQ(ctx->drawing.objects.size(), objects) << what;
      EXPECT_TRUE(canvas == unslicedRedraw()) << what << ": the canvas differs from a whole paint";
      paintedAndIdle();
    };
    phase(
        "step",
        [&] {
          switch (c.step) {
          case Step::Draw:
            clickAt(centre);
            clickAt(centre + QPoint(120, 40));
            clickAt(centre + QPoint(240, 160), Qt::RightButton);
            break;
          case Step::Nudge:
            key(Qt::Key_Right);
            break;
          case Step::Delete:
            key(Qt::Key_Delete);
            break;
          }
        },
        before + c.objectsAfter);
    ASSERT_EQ(ctx->undoQueue.undoList.size(), steps + 1);
    phase(
        "undo", [&] { child->undo(); }, before);
    phase(
        "redo", [&] { child->redo(); }, before + c.objectsAfter);
    phase(
        "undo again", [&] { child->undo(); }, before);
    EXPECT_GT(redraw::topLevelGridBuilds, builds) << "the whole paints let go of the grid";
    ctx->undoQueue.clearRedoList();
  }
}

TEST_F(BigFigureEditTest, AnAreaRepaintedInSlicesGathersOnlyTheObjectsNearIt) {
  tool(cmd::SelectObjects);
  paintedAndIdle();
  ASSERT_FALSE(topLevelGridWanted(ctx));
  const quint64 gathered = redraw::areaGatheredObjects;
  // A small area in the middle of the view, a few objects wide.
  const QPoint middle = child->viewFigArea().center();
  child->repaintAreasLater({QRect(middle - QPoint(2000, 1500), QSize(4000, 3000))});
  const QImage canvas = childframetest::paintedCanvas(child).copy();
  const quint64 near = redraw::areaGatheredObjects - gathered;
  EXPECT_GT(near, 0u) << "the area was not painted in slices";
  EXPECT_LT(near, quint64(OBJECTS / 4)) << "the repaint walked objects far from the area";
  EXPECT_TRUE(canvas == unslicedRedraw()) << "the canvas differs from a whole paint";
}

} // namespace

} // namespace TRAZEL_UNITY_ID
