// The drawing model repaints undo and redo through the window hooks; with
// the redraw hooks installed the canvas after each equals a full redraw.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/editorState.h"
#include "render_canvas.h"

#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/w_layers.h"
#include "modes/e_update.h"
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

// The Update tool giving a compound a pen colour repaints it where its ink
// reaches, not only within its members' points: an interpolating spline
// swinging out and a thick arrowhead beyond its line's end take the new
// colour, and the step and its undo and redo each leave the canvas as a
// whole redraw paints it, with every member painted once per repaint.
TEST_F(RedrawHooks, ACompoundGivenAPenColourRepaintsAllItsInkLikeAFullRedraw) {
  installOwnRedrawHooks();

  Canvas canvas(720, 600);
  CFigContext &ctx = canvas.ctx;
  ctx.showMargin = false;
  FigSpline *swinging = makeSwingingSpline(1);
  FigLine *arrowed = makeLine(2, T_POLYLINE, {{900, 8200}, {8600, 8200}});
  arrowed->thickness = 4;
  arrowed->forwardArrow = makeArrow(1, 1, 4.0f, 600.0f, 900.0f);
  FigEllipse *ellipse = makeEllipse(3, 3000, 4000, 700, 400);
  FigCompound *group = makeCompound(4, {swinging, arrowed, ellipse});
  group->getBounds(&ctx, &group->upperLeft.x, &group->upperLeft.y, &group->lowerRight.x,
                   &group->lowerRight.y, false, true);
  list_add(&ctx, &ctx.drawing.objects, group);
  redisplay_canvas(&ctx, 0, 0, 719, 599);
  const QImage before = current(canvas);

  for (int i = 0; i < UPDATE_MASK_SIZE; ++i)
    updatelist[i] = i == ATTR_PEN_COLOR;
  ctx.penColor = 4;
  quint64 painted = redrawnObjectCount();
  ASSERT_TRUE(update_object(&ctx, group, O_COMPOUND, 0, 0, 0, 0));
  EXPECT_EQ(redrawnObjectCount() - painted, 3u) << "each member once";
  const QImage after = current(canvas);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, fullRedraw(ctx, 720, 600));

  const struct {
    const char *name;
    void (UndoQueue::*run)();
    const QImage &expected;
  } cycle[] = {{"undo", &UndoQueue::undo, before}, {"redo", &UndoQueue::redo, after}};
  for (const auto &c : cycle) {
    painted = redrawnObjectCount();
    (ctx.undoQueue.*c.run)();
    EXPECT_EQ(redrawnObjectCount() - painted, 3u) << c.name;
    const QImage shown = current(canvas);
    EXPECT_EQ(shown, c.expected) << c.name;
    EXPECT_EQ(shown, fullRedraw(ctx, 720, 600)) << c.name;
  }
  resetEditorState();
}

} // namespace TRAZEL_UNITY_ID
