// The editing gestures on the two figures of 200,000 objects (the generated
// one of bench/bigFigure.h, in compounds of ten with one link in ten objects,
// and the drawing-like one of bench/realFigure.h, with lines linked to a
// quarter of its boxes), read back from a file and painted into a 1920 x 1080
// image at 80 pixels per inch and zoom 1, the view on the objects edited:
// - DragFrame: one preview frame of a drag (elastic_moveobjects) of one
//   top-level object and of the 100 nearest the middle, of a compound of
//   10,000 objects (those around the middle of the upper left quarter) and
//   of every object; a frame must grow with the objects moved and
//   linked, not with the figure;
// - ScaleFrame: one preview frame of scaling that compound;
// - Band: a band over the whole figure (tag_obj_in_region), tagging all;
//   SelectBand: the same band dragged in the select mode, markers painted;
// - ClickSelect: a click on one object in the select mode, which tags it and
//   paints its markers;
// - Nudge: the arrow keys' nudge of one tagged object by one pixel
//   (moveTaggedObjects), an undo step with the lines linked to it following,
//   its area repainted;
// - RotateCopies: a right click in the rotate mode adding 10,000 turned
//   copies of the one object (and 1,000, for the growth), each turned 90
//   degrees further, each an undo step (time, and memory grown);
// - Commit, Undo, Redo: a small polyline finished beside the one object as a
//   drawing tool finishes it (commitNewObject: one undo step, markers of the
//   new object, its area repainted), then that step undone and redone, each
//   timed alone.
#include "bench/benchFolder.h"
#include "bench/bigFigure.h"
#include "bench/processMemory.h"
#include "bench/realFigure.h"
#include "edit/transformActions.h"
#include "fig/f_read.h"
#include "fig/u_scale_obj.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/u_list.h"
#include "model/w_layers.h"
#include "modes/e_elastic.h"
#include "modes/e_rotate.h"
#include "modes/e_select.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_search.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/markers.h"
#include "render/patterns.h"
#include "render/u_redraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int IMAGE_W = 1920;
constexpr int IMAGE_H = 1080;
constexpr int COMPOUND_SIZE = 10000;
constexpr int ROTATED_COPIES = 10000;

enum Figure : int { Big = 0, Real = 1, Dense = 2 };
enum Moved : int { One = 0, Hundred = 1, Compound = 2, All = 3 };

QPoint centreOf(CFigContext *ctx, FigObject *obj) {
  int x1, y1, x2, y2;
  obj->getBounds(ctx, &x1, &y1, &x2, &y2, false, false);
  return QPoint(x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2);
}

qsizetype leafCount(const QList<FigObject *> &list) {
  qsizetype n = 0;
  for (FigObject *obj : list)
    n += membersOf(obj) ? leafCount(*membersOf(obj)) : 1;
  return n;
}

// The first point of a line or spline.
FigPoint *firstPoint(FigObject *obj) {
  FigPath *path = pathOf(obj);
  return path ? path->points : nullptr;
}

// Lines linked to every fourth box of the drawing-like figure, as a flow
// chart draws them: from the middle of the box's right side 600 units to the
// right and 300 down, an arrowhead at the far end. Returns the box with the
// most linked lines near the figure's middle (each of these boxes has one).
void linkBoxes(CFigContext *ctx) {
  QList<FigObject *> added;
  int boxes = 0;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->objectType != O_POLYLINE || obj->subType != T_BOX || boxes++ % 4 != 0)
      continue;
    auto *box = static_cast<FigLine *>(obj);
    FigPoint *p1 = box->getPoint(1), *p2 = box->getPoint(2);
    auto *l = new FigLine;
    l->subType = T_POLYLINE;
    l->id = ctx->getNextId();
    l->depth = obj->depth;
    l->thickness = 1 + boxes % 4;
    l->penColor = boxes % 32;
    FigPoint *last = nullptr;
    append_point(p1->x, (p1->y + p2->y) / 2, &last);
    l->points = last;
    append_point(p1->x + 600, (p1->y + p2->y) / 2 + 300, &last);
    l->points->link = new FigLink(box->id, l->points);
    l->points->link->targetLeftPointIdx = 1;
    l->points->link->targetRightPointIdx = 2;
    auto *a = new FigArrow;
    a->type = 1;
    a->style = 1;
    a->thickness = 1;
    a->width = 60;
    a->height = 120;
    l->forwardArrow = a;
    added.append(l);
  }
  ctx->drawing.objects.append(added);
}

struct Scene {
  CFigContext ctx;
  QImage image{IMAGE_W, IMAGE_H, QImage::Format_RGB32};
  QPainter painter;
  bool ok = false;
  QList<FigObject *> moved[4];  // borrows: the top-level objects of each drag
  FigObject *one = nullptr;     // borrows: the object of the one-object cases
  FigCompound *group = nullptr; // borrows: the compound of COMPOUND_SIZE objects

  explicit Scene(Figure figure) {
    set_colors();
    initializePatternBitmaps();
    installFontSubstitutions();
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int def) { return def; };
    const QString path =
        benchfolder::path() + (figure == Big    ? QStringLiteral("/edit-big.fig")
                               : figure == Real ? QStringLiteral("/edit-real.fig")
                                                : QStringLiteral("/edit-dense.fig"));
    const bool written =
        QFile::exists(path) || (figure == Big    ? bigfigure::write(path)
                                : figure == Real ? realfigure::write(path)
                                                 : realfigure::write(path, realfigure::OBJECT_COUNT,
                                                                     0, realfigure::DENSE));
    if (!written)
      return;
    if (!load_file(&ctx, path))
      return;
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
    ctx.showMargin = false;
    ctx.gridOn = false;
    QList<FigObject *> *top = &ctx.drawing.objects;
    if (figure != Big) {
      linkBoxes(&ctx);
      resolveLinkPoints(top);
      reset_depths(&ctx);
      add_depth(&ctx, top);
    }
    // The objects nearest the figure's middle, nearest first.
    int xmin, ymin, xmax, ymax;
    ctx.drawing.getBounds(&ctx, &xmin, &ymin, &xmax, &ymax, false, false);
    const QPoint middle((xmin + xmax) / 2, (ymin + ymax) / 2);
    QList<QPair<qint64, FigObject *>> near;
    near.reserve(top->size());
    for (FigObject *obj : std::as_const(*top)) {
      const QPoint c = centreOf(&ctx, obj);
      const qint64 dx = c.x() - middle.x(), dy = c.y() - middle.y();
      near.append({dx * dx + dy * dy, obj});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // One object: in the generated figure a compound of ten holding a
    // linked box, in the drawing-like one a box with a line linked to it.
    for (const auto &n : std::as_const(near)) {
      QList<FigObject *> linked;
      QList<FigObject *> single{n.second};
      if (figure != Big && (n.second->objectType != O_POLYLINE || n.second->subType != T_BOX))
        continue;
      collectWorkingObjects4Translate(top, &single, &linked);
      if (!linked.isEmpty()) {
        one = n.second;
        break;
      }
    }
    if (!one)
      return;
    moved[One] = {one};
    for (qsizetype i = 0; i < near.size() && moved[Hundred].size() < 100; ++i)
      moved[Hundred].append(near[i].second);
    // The compound: the objects nearest the middle of the upper left
    // quarter, grouped, holding COMPOUND_SIZE objects in all; away from the
    // one object, whose frames would otherwise measure the compound's bounds.
    const QPoint quarter(xmin + (xmax - xmin) / 4, ymin + (ymax - ymin) / 4);
    QList<QPair<qint64, FigObject *>> nearQuarter;
    nearQuarter.reserve(top->size());
    for (FigObject *obj : std::as_const(*top)) {
      const QPoint c = centreOf(&ctx, obj);
      const qint64 dx = c.x() - quarter.x(), dy = c.y() - quarter.y();
      nearQuarter.append({dx * dx + dy * dy, obj});
    }
    std::stable_sort(nearQuarter.begin(), nearQuarter.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QSet<FigObject *> grouped;
    QList<FigObject *> members;
    qsizetype leaves = 0;
    for (qsizetype i = 0; i < nearQuarter.size() && leaves < COMPOUND_SIZE; ++i) {
      FigObject *obj = nearQuarter[i].second;
      if (obj == one || moved[Hundred].contains(obj))
        continue;
      members.append(obj);
      grouped.insert(obj);
      leaves += leafCount({obj});
    }
    group = new FigCompound;
    group->id = ctx.getNextId();
    QList<FigObject *> rest;
    rest.reserve(top->size());
    for (FigObject *obj : std::as_const(*top)) {
      if (!grouped.contains(obj))
        rest.append(obj);
      else if (group->members->isEmpty())
        rest.append(group);
      if (grouped.contains(obj))
        group->members->append(obj);
    }
    *top = rest;
    recomputeCompoundBounds(&ctx, group);
    moved[Compound] = {group};
    moved[All] = *top;
    installRedrawHooks();
    painter.begin(&image);
    ctx.setPainter(&painter);
    ok = true;
  }
  ~Scene() {
    ctx.setPainter(nullptr);
    painter.end();
  }

  // Scrolls the view so that (x, y) lies in the middle of the image.
  void look(QPoint at) {
    ctx.shiftX = qRound(at.x() * ctx.pixPerInchX / 1200.0 * ctx.zoom) - IMAGE_W / 2;
    ctx.shiftY = qRound(at.y() * ctx.pixPerInchY / 1200.0 * ctx.zoom) - IMAGE_H / 2;
  }
};

std::unique_ptr<Scene> &slot(Figure figure) {
  static std::unique_ptr<Scene> scenes[3];
  return scenes[figure];
}

// Pictures and painters must go while the application still exists.
void releaseScenes() {
  deleteObjectList(&oldElasticObjectList);
  slot(Big).reset();
  slot(Real).reset();
  slot(Dense).reset();
}

Scene *scene(benchmark::State &state, Figure figure) {
  std::unique_ptr<Scene> &s = slot(figure);
  if (!s) {
    static const bool registered = (qAddPostRoutine(releaseScenes), true);
    (void)registered;
    s = std::make_unique<Scene>(figure);
  }
  if (!s->ok) {
    state.SkipWithError("the figure could not be written, read or prepared");
    return nullptr;
  }
  resetEditorState();
  deleteObjectList(&oldElasticObjectList);
  return s.get();
}

// The objects that follow a move of `moving` (counted for the report).
qsizetype linkedTo(Scene *s, QList<FigObject *> &moving) {
  QList<FigObject *> linked;
  collectWorkingObjects4Translate(&s->ctx.drawing.objects, &moving, &linked);
  return linked.size();
}

void BM_DragFrame(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  QList<FigObject *> moving = s->moved[state.range(1)];
  const QPoint grab = centreOf(&s->ctx, moving.first());
  s->look(grab);
  fix_x = grab.x();
  fix_y = grab.y();
  bool forward = true;
  for (auto _ : state) {
    const int d = forward ? 4500 : 4650;
    elastic_moveobjects(&s->ctx, &moving, fix_x + d, fix_y + d / 2);
    forward = !forward;
  }
  deleteObjectList(&oldElasticObjectList);
  state.counters["moved"] = double(leafCount(moving));
  state.counters["linked"] = double(linkedTo(s, moving));
}
BENCHMARK(BM_DragFrame)
    ->ArgNames({"figure", "moved"})
    ->ArgsProduct({{Big, Real, Dense}, {One, Hundred, Compound, All}})
    ->Unit(benchmark::kMillisecond);

// A frame of scaling the compound by its lower right corner, the upper left
// one fixed.
void BM_ScaleFrame(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  QList<FigObject *> moving{s->group};
  const int fx = s->group->upperLeft.x, fy = s->group->upperLeft.y;
  const int w = s->group->lowerRight.x - fx, h = s->group->lowerRight.y - fy;
  s->look(QPoint(s->group->lowerRight.x, s->group->lowerRight.y));
  CFigContext *ctx = &s->ctx;
  bool forward = true;
  for (auto _ : state) {
    const float f = forward ? 1.05f : 1.07f;
    elastic_listframe(ctx, &moving, true,
                      [ctx, f, fx, fy](QList<FigObject *> &clones, QList<FigObject *> &) {
                        for (FigObject *clone : std::as_const(clones))
                          scale_object(ctx, clone, f, f, fx, fy);
                      });
    forward = !forward;
  }
  deleteObjectList(&oldElasticObjectList);
  state.counters["moved"] = double(leafCount(moving));
  state.counters["w"] = w;
  state.counters["h"] = h;
}
BENCHMARK(BM_ScaleFrame)
    ->ArgNames({"figure"})
    ->Arg(Big)
    ->Arg(Real)
    ->Arg(Dense)
    ->Unit(benchmark::kMillisecond);

void BM_Band(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  int xmin, ymin, xmax, ymax;
  s->ctx.drawing.getBounds(&s->ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  for (auto _ : state)
    tag_obj_in_region(&s->ctx, xmin - 10, ymin - 10, xmax + 10, ymax + 10);
  qsizetype tagged = 0;
  for (FigObject *obj : std::as_const(s->ctx.drawing.objects)) {
    tagged += obj->tagged ? 1 : 0;
    obj->tagged = false;
  }
  state.counters["tagged_last"] = double(tagged);
}
BENCHMARK(BM_Band)
    ->ArgNames({"figure"})
    ->Arg(Big)
    ->Arg(Real)
    ->Arg(Dense)
    ->Unit(benchmark::kMillisecond);

// The same band dragged in the select mode: press on empty canvas beyond the
// figure's upper left corner, one pointer move, release beyond its lower
// right one; the tagged objects' markers painted.
void BM_SelectBand(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  CFigContext *ctx = &s->ctx;
  int xmin, ymin, xmax, ymax;
  ctx->drawing.getBounds(ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  s->look(QPoint((xmin + xmax) / 2, (ymin + ymax) / 2));
  select_selected(ctx);
  qsizetype tagged = 0;
  for (auto _ : state) {
    init_tagging(ctx, xmin - 3000, ymin - 3000);
    if (canvas_locmove_proc)
      canvas_locmove_proc(ctx, xmax + 3000, ymax + 3000);
    if (canvas_leftbutUp_proc)
      canvas_leftbutUp_proc(ctx, xmax + 3000, ymax + 3000);
    state.PauseTiming();
    tagged = 0;
    for (FigObject *obj : std::as_const(ctx->drawing.objects))
      tagged += obj->tagged ? 1 : 0;
    set_tags(&ctx->drawing.objects, false);
    unmarkAllUntaggedObjects(ctx);
    ctx->curObject = nullptr;
    select_selected(ctx);
    state.ResumeTiming();
  }
  clearCanvasHandlers();
  state.counters["tagged"] = double(tagged);
}
BENCHMARK(BM_SelectBand)
    ->ArgNames({"figure"})
    ->Arg(Big)
    ->Arg(Real)
    ->Arg(Dense)
    ->Unit(benchmark::kMillisecond);

// A point on the object the search finds it by: a line's first point, else
// a compound member's.
QPoint pointOnOne(FigObject *obj) {
  if (FigPoint *p = firstPoint(obj))
    return QPoint(p->x, p->y);
  if (QList<FigObject *> *m = membersOf(obj))
    for (FigObject *member : std::as_const(*m))
      if (FigPoint *p = firstPoint(member))
        return QPoint(p->x, p->y);
  return QPoint();
}

void BM_ClickSelect(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  CFigContext *ctx = &s->ctx;
  // A point of the object where a click tags it: the middle of a segment
  // of one of its lines (a press on a point would grab the point).
  QPoint at = pointOnOne(s->one);
  QList<FigObject *> parts{s->one};
  if (QList<FigObject *> *m = membersOf(s->one))
    parts = *m;
  auto untagAll = [ctx] {
    set_tags(&ctx->drawing.objects, false);
    unmarkAllUntaggedObjects(ctx);
    ctx->curObject = nullptr;
    select_selected(ctx);
  };
  bool found = false;
  for (FigObject *part : std::as_const(parts)) {
    FigPath *path = pathOf(part);
    for (FigPoint *p = path ? path->points : nullptr; p && p->next && !found; p = p->next) {
      const QPoint mid((p->x + p->next->x) / 2, (p->y + p->next->y) / 2);
      s->look(mid);
      select_selected(ctx);
      init_tagging(ctx, mid.x(), mid.y());
      if (canvas_leftbutUp_proc)
        canvas_leftbutUp_proc(ctx, mid.x(), mid.y());
      found = s->one->tagged;
      untagAll();
      if (found)
        at = mid;
    }
    if (found)
      break;
  }
  s->look(at);
  select_selected(ctx);
  for (auto _ : state) {
    // Press and release where the object lies: it is tagged and marked.
    init_tagging(ctx, at.x(), at.y());
    if (canvas_leftbutUp_proc)
      canvas_leftbutUp_proc(ctx, at.x(), at.y());
    state.PauseTiming();
    const bool hit = s->one->tagged;
    untagAll();
    state.ResumeTiming();
    if (!hit) {
      state.SkipWithError("the click did not tag the object");
      break;
    }
  }
  clearCanvasHandlers();
}
BENCHMARK(BM_ClickSelect)
    ->ArgNames({"figure"})
    ->Arg(Big)
    ->Arg(Real)
    ->Arg(Dense)
    ->Unit(benchmark::kMillisecond);

// One pixel to the right and back by the arrow keys' nudge (moveTaggedObjects
// on the tagged object), each an undo step, the lines linked to it
// following, old and new areas repainted.
void BM_Nudge(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  CFigContext *ctx = &s->ctx;
  s->look(centreOf(ctx, s->one));
  const qsizetype steps = ctx->undoQueue.undoList.size();
  const int pixel = qRound(1200.0 / ctx->pixPerInchX / ctx->zoom);
  s->one->tagged = true;
  bool forward = true;
  for (auto _ : state) {
    moveTaggedObjects(ctx, forward ? pixel : -pixel, 0);
    forward = !forward;
  }
  const bool recorded = ctx->undoQueue.undoList.size() > steps;
  if (!forward)
    ctx->undoQueue.undo();
  while (ctx->undoQueue.undoList.size() > steps)
    ctx->undoQueue.removeFirstElement();
  ctx->undoQueue.clearRedoList();
  s->one->tagged = false;
  QList<FigObject *> moving{s->one};
  state.counters["linked"] = double(linkedTo(s, moving));
  if (!recorded)
    state.SkipWithError("the nudge recorded no step");
}
BENCHMARK(BM_Nudge)
    ->ArgNames({"figure"})
    ->Arg(Big)
    ->Arg(Real)
    ->Arg(Dense)
    ->Unit(benchmark::kMillisecond);

enum Step : int { Commit = 0, Undo = 1, Redo = 2 };

// A two-point polyline of about 20 by 10 pixels a little beside `at`.
FigLine *smallLine(CFigContext *ctx, QPoint at) {
  auto *line = new FigLine;
  setCreationValues(ctx, line);
  line->subType = T_POLYLINE;
  FigPoint *last = nullptr;
  append_point(at.x() + 300, at.y() + 300, &last);
  line->points = last;
  append_point(at.x() + 600, at.y() + 450, &last);
  return line;
}

void BM_SmallObjectStep(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  CFigContext *ctx = &s->ctx;
  const QPoint at = centreOf(ctx, s->one);
  s->look(at);
  const Step step = Step(state.range(1));
  const qsizetype steps = ctx->undoQueue.undoList.size();
  CommitSteps commit;
  commit.showAttributes = false;
  bool recorded = true;
  for (auto _ : state) {
    if (step != Commit)
      state.PauseTiming();
    commitNewObject(ctx, smallLine(ctx, at), nullptr, commit);
    recorded = recorded && ctx->undoQueue.undoList.size() == steps + 1;
    if (step == Undo) {
      state.ResumeTiming();
      ctx->undoQueue.undo();
      state.PauseTiming();
    } else if (step == Redo) {
      ctx->undoQueue.undo();
      state.ResumeTiming();
      ctx->undoQueue.redo();
      state.PauseTiming();
    } else {
      state.PauseTiming();
    }
    while (ctx->undoQueue.undoList.size() > steps)
      ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
    state.ResumeTiming();
  }
  resetEditorState();
  clearCanvasHandlers();
  if (!recorded)
    state.SkipWithError("the commit recorded no step");
}
BENCHMARK(BM_SmallObjectStep)
    ->ArgNames({"figure", "step"})
    ->ArgsProduct({{Real, Dense}, {Commit, Undo, Redo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_RotateCopies(benchmark::State &state) {
  Scene *s = scene(state, Figure(state.range(0)));
  if (!s)
    return;
  CFigContext *ctx = &s->ctx;
  // A polyline near the middle of the view: the one object itself or a
  // member of it.
  FigObject *obj = s->one;
  const QPoint at = pointOnOne(obj);
  s->look(at);
  const qsizetype steps = ctx->undoQueue.undoList.size();
  const qsizetype before = ctx->drawing.objects.size();
  long grown = 0;
  rotate_cw_selected(ctx);
  cur_rotnangle = 90;
  cur_numcopies = int(state.range(1));
  for (auto _ : state) {
    const long rss = processmemory::residentKiB();
    init_copynrotate(ctx, obj, obj->objectType, at.x(), at.y(), at.x(), at.y());
    grown = processmemory::residentKiB() - rss;
    state.PauseTiming();
    state.counters["copies"] = double(ctx->drawing.objects.size() - before);
    // Undone unseen: 10,000 repaints would take longer than the copying.
    ctx->setPainter(nullptr);
    while (ctx->undoQueue.undoList.size() > steps)
      ctx->undoQueue.undo();
    ctx->undoQueue.clearRedoList();
    ctx->setPainter(&s->painter);
    state.ResumeTiming();
  }
  resetEditorState();
  clearCanvasHandlers();
  state.counters["grown_MiB"] = double(grown) / 1024.0;
}
BENCHMARK(BM_RotateCopies)
    ->ArgNames({"figure", "copies"})
    ->ArgsProduct({{Big, Real}, {1000, ROTATED_COPIES}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

} // namespace TRAZEL_UNITY_ID
