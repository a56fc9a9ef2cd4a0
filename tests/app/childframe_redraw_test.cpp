// Partial repaints of the document window leave the same canvas as a full
// redraw: an object moved and moved back through the undo history leaves no
// ink behind, even where its curve swings far outside its points.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "app/childFrameHooks.h"
#include "model/actions.h"
#include "model/u_translate.h"
#include "model/u_undo.h"
#include "model/w_layers.h"

#include <QImage>

namespace {

// The first pixel where two images differ, or (-1, -1).
QPoint firstDifference(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return QPoint(0, 0);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QPoint(x, y);
  return QPoint(-1, -1);
}

} // namespace

TEST_F(ChildFrameTest, MovingASwingingSplineAndUndoingLeavesNoInkBehind) {
  installDocumentWindowHooks();
  frame->resize(900, 700);
  QApplication::processEvents();
  ctx->showMargin = false;
  ctx->gridOn = false;
  FigSpline *spline = testsupport::makeSwingingSpline(1);
  spline->penColor = 0;
  spline->depth = 50;
  // A filled box below it, so a stale repaint shows on colour too.
  FigLine *box = testsupport::makeBox(2, 2000, 2000, 5000, 5000);
  box->thickness = 2;
  box->areaFill = 10;
  box->fillColor = 4;
  box->depth = 60;
  ctx->drawing.objects.append(box);
  ctx->drawing.objects.append(spline);
  add_depth(ctx, O_POLYLINE, 60);
  add_depth(ctx, O_SPLINE, 50);
  frame->redisplayCanvas();

  struct Move {
    int dx, dy;
  } moves[] = {{2400, 900}, {-1800, 1500}, {300, -2700}};
  for (const Move &m : moves) {
    // A move as a command makes it: repaint the old place without the
    // object, translate, repaint the new place, record the step.
    frame->refreshObjArea(spline, true);
    translate_object(spline, m.dx, m.dy);
    frame->refreshObjArea(spline, false);
    ctx->undoQueue.addAction(
        new testsupport::MoveInPlace(spline, &ctx->drawing.objects, m.dx, m.dy));
    const QImage moved = frame->backBuffer->copy();
    frame->redisplayCanvas();
    QPoint at = firstDifference(moved, *frame->backBuffer);
    EXPECT_EQ(at.x(), -1) << "after moving by " << m.dx << ", " << m.dy << ": pixel " << at.x()
                          << ", " << at.y() << " differs from a full redraw";

    frame->undo();
    const QImage undone = frame->backBuffer->copy();
    frame->redisplayCanvas();
    at = firstDifference(undone, *frame->backBuffer);
    EXPECT_EQ(at.x(), -1) << "after undoing the move by " << m.dx << ", " << m.dy << ": pixel "
                          << at.x() << ", " << at.y() << " differs from a full redraw";
  }
}
