// Moving, turning and scaling one object as an undo step, with its undo, in
// drawings of 1,000 and 200,000 objects (bench/realFigure.h, ungrouped): the
// drawing around the object may cost at most a walk or two over it, never a
// walk per linked line or per point.
// - TranslateBoxWithLinkedLines: a box that 1,000 lines are linked to, the
//   lines following.
// - RotateOne, ScaleOne: one polyline of the figure.
#include "bench/realFigure.h"
#include "edit/transformActions.h"
#include "fig/u_scale_obj.h"
#include "model/FigContext.h"
#include "model/u_list.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int LINKED_LINES = 1000;

struct Scene {
  std::unique_ptr<CFigContext> ctx;
  FigLine *box = nullptr;        // borrows: in the drawing
  QList<FigObject *> lines;      // borrows: linked to the box
  FigObject *polyline = nullptr; // borrows: a polyline of the figure
};

// The figure with a box near its middle and LINKED_LINES lines around it,
// each with its last point linked to one of the box's sides.
Scene &scene(int count) {
  static std::map<int, Scene> scenes;
  Scene &s = scenes[count];
  if (s.ctx)
    return s;
  s.ctx = std::make_unique<CFigContext>();
  CFigContext *ctx = s.ctx.get();
  realfigure::build(ctx, count);
  QList<FigObject *> *top = &ctx->drawing.objects;
  const int x0 = realfigure::FIG_W / 2, y0 = realfigure::FIG_H / 2;
  const int w = 20000, h = 12000;
  s.box = new FigLine;
  s.box->subType = T_BOX;
  s.box->thickness = 2;
  s.box->id = ctx->getNextId();
  FigPoint *last = nullptr;
  const int corners[5][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
  for (const auto &c : corners) {
    append_point(c[0], c[1], &last);
    if (!s.box->points)
      s.box->points = last;
  }
  top->append(s.box);
  for (int i = 0; i < LINKED_LINES; ++i) {
    const int side = i % 4;
    const int k = (i / 4) % 250;
    int ex = 0, ey = 0, ox = 0, oy = 0;
    switch (side) {
    case 0: // top side, the line comes from above
      ex = x0 + 40 + k * 79, ey = y0, ox = ex - 300, oy = ey - 3000;
      break;
    case 1:
      ex = x0 + w, ey = y0 + 40 + k * 47, ox = ex + 3000, oy = ey + 200;
      break;
    case 2:
      ex = x0 + w - 40 - k * 79, ey = y0 + h, ox = ex + 300, oy = ey + 3000;
      break;
    default:
      ex = x0, ey = y0 + h - 40 - k * 47, ox = ex - 3000, oy = ey - 200;
      break;
    }
    auto *l = new FigLine;
    l->subType = T_POLYLINE;
    l->thickness = 1 + i % 8;
    l->lineStyle = i % 6;
    l->id = ctx->getNextId();
    FigPoint *pl = nullptr;
    append_point(ox, oy, &pl);
    l->points = pl;
    append_point((ox + ex) / 2 + 150, (oy + ey) / 2, &pl);
    append_point(ex, ey, &pl);
    pl->link = new FigLink(s.box->id, pl);
    pl->link->targetLeftPointIdx = side;
    pl->link->targetRightPointIdx = side + 1;
    pl->link->targetLeftPoint = s.box->getPoint(side);
    pl->link->targetRightPoint = s.box->getPoint(side + 1);
    if (i % 3 == 0) {
      auto *a = new FigArrow;
      a->type = 1 + i % 3;
      a->style = 1;
      a->thickness = 1;
      a->width = 60;
      a->height = 120;
      l->forwardArrow = a;
    }
    top->append(l);
    s.lines.append(l);
  }
  for (qsizetype i = top->size() / 2; i < top->size(); ++i)
    if (top->at(i)->objectType == O_POLYLINE && top->at(i)->subType == T_POLYLINE) {
      s.polyline = top->at(i);
      break;
    }
  return s;
}

void BM_TranslateBoxWithLinkedLines(benchmark::State &state) {
  Scene &s = scene(int(state.range(0)));
  QList<FigObject *> *top = &s.ctx->drawing.objects;
  for (auto _ : state) {
    TranslateAction move(top, s.box, 120, -45, &s.lines);
    move.execute(s.ctx.get());
    move.undo(s.ctx.get());
  }
}
BENCHMARK(BM_TranslateBoxWithLinkedLines)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_RotateOneWithUndo(benchmark::State &state) {
  Scene &s = scene(int(state.range(0)));
  for (auto _ : state) {
    RotateAction turn;
    turn.parentList = &s.ctx->drawing.objects;
    turn.object = s.polyline;
    turn.cx = 1000;
    turn.cy = 2000;
    turn.angle = 30;
    turn.execute(s.ctx.get());
    turn.undo(s.ctx.get());
  }
}
BENCHMARK(BM_RotateOneWithUndo)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_ScaleOneWithUndo(benchmark::State &state) {
  Scene &s = scene(int(state.range(0)));
  for (auto _ : state) {
    ScaleAction scale;
    scale.parentList = &s.ctx->drawing.objects;
    scale.objects = {s.polyline};
    scale.sx = 0.33f;
    scale.sy = 1.7f;
    scale.cx = 1000;
    scale.cy = 2000;
    scale.execute(s.ctx.get());
    scale.undo(s.ctx.get());
  }
}
BENCHMARK(BM_ScaleOneWithUndo)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace TRAZEL_UNITY_ID
