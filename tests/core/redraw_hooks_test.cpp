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
};

TEST_F(RedrawHooks, UndoAndRedoRepaintLikeAFullRedraw) {
  hooks::WindowHooks &h = hooks::windowHooks();
  h.refreshObjects = nullptr;
  h.refreshArea = nullptr;
  h.redisplayCanvas = nullptr;
  h.redisplayObjectList = nullptr;
  installRedrawHooks();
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

} // namespace TRAZEL_UNITY_ID
