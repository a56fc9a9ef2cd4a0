// Painting order of the redraw: all objects of a tree, deepest depth first
// and in tree order within a depth, must come out exactly as painting the
// tree one depth at a time does, with ignored and skipped objects and
// compounds, switched-off layers and nested compounds spread over many
// depths. Overlapping opaque boxes of different colours make any change of
// order visible in the pixels.
#include "Builders.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/w_layers.h"
#include "render/paintMode.h"
#include "render/u_redraw.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;

namespace {

constexpr int SIZE = 120; // pixels; 15 FIG units each

struct Scene {
  std::mt19937 rng;
  std::vector<FigObject *> all; // borrows: every object made, compounds included

  explicit Scene(unsigned seed) : rng(seed) {}

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  FigObject *box(int maxDepth) {
    const int x = pick(0, 1400), y = pick(0, 1400);
    FigLine *b = makeBox(0, x, y, x + pick(150, 700), y + pick(150, 700));
    // Half of the boxes share a few depths, so the order within a depth
    // shows too.
    b->depth = pick(0, 1) == 0 ? pick(0, 7) * maxDepth / 7 : pick(0, maxDepth);
    b->thickness = pick(0, 3);
    b->penColor = pick(0, 31);
    b->fillColor = pick(0, 31);
    b->areaFill = 20;
    all.push_back(b);
    return b;
  }

  // A compound of 1 to 4 members, some of them compounds again.
  FigObject *compound(int maxDepth, int nesting) {
    auto *c = new FigCompound;
    all.push_back(c);
    const int n = pick(1, 4);
    for (int i = 0; i < n; ++i)
      c->members->append(nesting > 0 && pick(0, 3) == 0 ? compound(maxDepth, nesting - 1)
                                                        : box(maxDepth));
    return c;
  }

  FigObject *any(int maxDepth) { return pick(0, 2) == 0 ? compound(maxDepth, 3) : box(maxDepth); }
};

struct Case {
  unsigned seed;
  int maxDepth;     // depths used: 0..maxDepth
  int paintMode;    // of switched-off layers
  bool memberList;  // paint a compound's member list instead of the drawing
  bool withIgnored; // set the ignore flag of some objects
};

// The drawing painted one depth at a time, the way a redraw is described.
QImage paintDepthByDepth(Canvas &canvas, QList<FigObject *> *list, FigObject *skip) {
  CFigContext &ctx = canvas.ctx;
  const bool counted = list == &ctx.drawing.objects;
  for (int d = std::min(ctx.maxDepth, FIG_DEPTH_COUNT - 1); d >= 0; --d) {
    if (counted && ctx.depthCounts[d] == 0)
      continue;
    if (ctx.activeLayers[d] || ctx.paintMode != PaintHidden)
      redisplay_object_list(&ctx, list, d, skip);
  }
  return canvas.finish().copy();
}

class RedrawDepthOrder : public ::testing::TestWithParam<Case> {};

TEST_P(RedrawDepthOrder, EqualsPaintingOneDepthAtATime) {
  const Case c = GetParam();
  Canvas canvas(SIZE, SIZE);
  CFigContext &ctx = canvas.ctx;
  ctx.showMargin = false;
  ctx.gridOn = false;
  Scene scene(c.seed);
  FigCompound *host = nullptr;
  for (int i = 0; i < 60; ++i) {
    FigObject *obj = scene.any(c.maxDepth);
    list_add(&ctx, &ctx.drawing.objects, obj);
    if (!host && obj->objectType == O_COMPOUND &&
        static_cast<FigCompound *>(obj)->members->size() > 1)
      host = static_cast<FigCompound *>(obj);
  }
  ASSERT_NE(host, nullptr);
  // Some layers off: painted dimmed or greyed, or left out when hidden.
  for (int k = 0; k < 5; ++k)
    ctx.activeLayers[scene.pick(0, c.maxDepth)] = false;
  ctx.paintMode = c.paintMode;
  if (c.withIgnored)
    for (FigObject *obj : scene.all)
      obj->ignore = scene.pick(0, 6) == 0;
  // Leave out one object somewhere inside the tree.
  FigObject *skip = scene.all[scene.pick(0, static_cast<int>(scene.all.size()) - 1)];
  QList<FigObject *> *list = c.memberList ? host->members : &ctx.drawing.objects;

  redisplay_objects(&ctx, list, skip, true);
  const QImage inOneWalk = canvas.finish().copy();

  canvas.image.fill(Qt::white);
  canvas.restart();
  const QImage byDepth = paintDepthByDepth(canvas, list, skip);

  ASSERT_FALSE(rendertest::inkBox(byDepth).isNull());
  EXPECT_TRUE(inOneWalk == byDepth);
}

INSTANTIATE_TEST_SUITE_P(Trees, RedrawDepthOrder,
                         ::testing::Values(Case{1, 999, PaintDimmed, false, false},
                                           Case{2, 999, PaintHidden, false, true},
                                           Case{3, 4, PaintGrayed, false, true},
                                           Case{4, 20, PaintHidden, true, false},
                                           Case{5, 999, PaintBlackWhite, true, true}));

} // namespace

namespace {

// Every leaf of the drawing painted without any test of whether it shows,
// deepest depth first and in drawing order within a depth.
QImage paintEverything(Canvas &canvas) {
  std::vector<FigObject *> leaves;
  std::function<void(QList<FigObject *> *)> gather = [&](QList<FigObject *> *list) {
    for (FigObject *obj : std::as_const(*list))
      if (obj->objectType == O_COMPOUND)
        gather(static_cast<FigCompound *>(obj)->members);
      else
        leaves.push_back(obj);
  };
  gather(&canvas.ctx.drawing.objects);
  std::stable_sort(leaves.begin(), leaves.end(),
                   [](const FigObject *a, const FigObject *b) { return a->depth > b->depth; });
  for (FigObject *obj : leaves)
    obj->draw(&canvas.ctx);
  return canvas.finish().copy();
}

} // namespace

// The redraw leaves out the objects whose ink cannot reach the canvas. Thick
// lines with arrowheads, turned texts and boxes spread far beyond the canvas
// on every side, seen from several scroll positions, must paint exactly what
// painting every object does.
TEST(RedrawCulling, PaintsWhatPaintingEveryObjectPaints) {
  Canvas canvas(SIZE, SIZE);
  CFigContext &ctx = canvas.ctx;
  ctx.showMargin = false;
  ctx.gridOn = false;
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 240; ++i) {
    const int x = pick(-3000, 5000), y = pick(-3000, 5000);
    FigObject *obj = nullptr;
    switch (i % 3) {
    case 0: {
      FigLine *l = makeLine(0, T_POLYLINE, {{x, y}, {x + pick(-900, 900), y + pick(-900, 900)}});
      l->forwardArrow = makeArrow(pick(1, 3), 1, 2.0f, 240.0f, 480.0f);
      obj = l;
      break;
    }
    case 1: {
      FigLine *b = makeBox(0, x, y, x + pick(100, 600), y + pick(100, 600));
      b->fillColor = pick(0, 31);
      b->areaFill = 20;
      obj = b;
      break;
    }
    default: {
      FigText *t = makeText(0, QStringLiteral("Reach %1 Wy").arg(i), x, y);
      t->fontSize = pick(10, 60);
      t->angle = static_cast<float>(pick(0, 628)) / 100.0f;
      t->color = pick(0, 7);
      obj = t;
      break;
    }
    }
    obj->thickness = pick(1, 8);
    obj->penColor = pick(0, 31);
    obj->depth = pick(0, 20);
    list_add(&ctx, &ctx.drawing.objects, obj);
  }
  for (const QPoint &shift : {QPoint(0, 0), QPoint(-60, 40), QPoint(130, -90), QPoint(200, 200)}) {
    ctx.shiftX = shift.x();
    ctx.shiftY = shift.y();
    canvas.image.fill(Qt::white);
    canvas.restart();
    redisplay_objects(&ctx);
    const QImage culled = canvas.finish().copy();
    canvas.image.fill(Qt::white);
    canvas.restart();
    const QImage everything = paintEverything(canvas);
    ASSERT_FALSE(rendertest::inkBox(everything).isNull()) << shift.x() << "," << shift.y();
    EXPECT_TRUE(culled == everything) << shift.x() << "," << shift.y();
  }
}

} // namespace TRAZEL_UNITY_ID
