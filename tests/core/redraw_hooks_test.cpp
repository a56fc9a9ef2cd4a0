// The drawing model repaints undo and redo through the window hooks; with
// the redraw hooks installed the canvas after each equals a full redraw.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/editorState.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/w_layers.h"
#include "render/redrawCount.h"
#include "render/u_redraw.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;

namespace {

QImage fullRedraw(CFigContext &ctx, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter painter(&image);
  QPainter *saved = ctx.painter;
  ctx.painter = &painter;
  redisplay_canvas(&ctx, 0, 0, w - 1, h - 1);
  ctx.painter = saved;
  return image;
}

QImage current(Canvas &canvas) {
  canvas.finish();
  QImage copy = canvas.image.copy();
  canvas.restart();
  return copy;
}

} // namespace

class RedrawHooks : public testsupport::HookedTest {
protected:
  // Whatever ran before in this process (an opened compound switches the
  // markers on) must not change what a redraw paints.
  void SetUp() override { resetEditorState(); }

  // The render layer's own repaint hooks, whatever was installed before.
  static void installOwnRedrawHooks() {
    hooks::WindowHooks &h = hooks::windowHooks();
    h.refreshObjects = nullptr;
    h.refreshArea = nullptr;
    h.redisplayCanvas = nullptr;
    h.redisplayObjectList = nullptr;
    h.gatherRepaints = nullptr;
    installRedrawHooks();
  }
};

TEST_F(RedrawHooks, UndoAndRedoRepaintLikeAFullRedraw) {
  installOwnRedrawHooks();
  const hooks::WindowHooks &h = hooks::windowHooks();
  ASSERT_TRUE(h.refreshObjects && h.refreshArea && h.redisplayCanvas && h.redisplayObjectList);

  Canvas canvas(120, 120);
  canvas.ctx.showMargin = false;
  FigLine *kept = makeBox(1, 150, 150, 1200, 1200);
  kept->thickness = 2;
  kept->fillColor = 2;
  kept->areaFill = 20;
  FigLine *added = makeLine(2, 1, {{300, 1500}, {1500, 300}});
  added->thickness = 4;
  auto *first = new AddAction(kept, &canvas.ctx.drawing.objects);
  first->execute(&canvas.ctx);
  canvas.ctx.undoQueue.addAction(first);
  auto *second = new AddAction(added, &canvas.ctx.drawing.objects);
  second->execute(&canvas.ctx);
  canvas.ctx.undoQueue.addAction(second);
  redisplay_canvas(&canvas.ctx, 0, 0, 119, 119);
  const QImage both = current(canvas);

  canvas.ctx.undoQueue.undo();
  const QImage undone = current(canvas);
  EXPECT_EQ(undone, fullRedraw(canvas.ctx, 120, 120));
  EXPECT_NE(undone, both);

  canvas.ctx.undoQueue.redo();
  EXPECT_EQ(current(canvas), both);
  EXPECT_EQ(current(canvas), fullRedraw(canvas.ctx, 120, 120));
}

// Undo and redo paint what the step covered before and after it ran once: an
// object in both areas is painted once, not once for each; areas lying apart
// are painted each alone, leaving out what lies between them.
TEST_F(RedrawHooks, UndoAndRedoPaintTheStepsAreasOnce) {
  installOwnRedrawHooks();

  // 15 units a pixel: the boxes over pixels 10..80, 160..230 and 310..380.
  Canvas canvas(400, 120);
  CFigContext &ctx = canvas.ctx;
  ctx.showMargin = false;
  QList<FigObject *> *top = &ctx.drawing.objects;
  for (int k = 0; k < 3; ++k)
    list_add(&ctx, top, makeBox(1 + k, 150 + 2250 * k, 150, 1200 + 2250 * k, 1200));
  FigLine *added = makeLine(4, T_POLYLINE, {{300, 300}, {900, 900}}); // over the left box
  added->thickness = 2;
  auto *add = new AddAction(added, top);
  add->execute(&ctx);
  ctx.undoQueue.addAction(add);
  redisplay_canvas(&ctx, 0, 0, 399, 119);
  canvas.restart();

  quint64 painted = redrawnObjectCount();
  ctx.undoQueue.undo();
  EXPECT_EQ(redrawnObjectCount() - painted, 1u) << "the left box, once";
  EXPECT_EQ(current(canvas), fullRedraw(ctx, 400, 120));

  painted = redrawnObjectCount();
  ctx.undoQueue.redo();
  EXPECT_EQ(redrawnObjectCount() - painted, 2u) << "the left box and the line, once each";
  EXPECT_EQ(current(canvas), fullRedraw(ctx, 400, 120));

  // Moved from over the left box to over the right one and back.
  auto *move = new MoveInPlace(added, top, 4500, 0);
  move->execute(&ctx);
  ctx.undoQueue.addAction(move);
  redisplay_canvas(&ctx, 0, 0, 399, 119);
  canvas.restart();
  painted = redrawnObjectCount();
  ctx.undoQueue.undo();
  EXPECT_EQ(redrawnObjectCount() - painted, 3u) << "the right box; the left box and the line";
  EXPECT_EQ(current(canvas), fullRedraw(ctx, 400, 120));
}

} // namespace TRAZEL_UNITY_ID
