// Full and partial redraw into a 1600 x 1200 image at 80 pixels per inch, on
// four figures of 200,000 objects each:
// - Thin: random thin, solid objects over 240,000 x 180,000 units;
// - Big: the figure of bench/bigFigure.h (compounds of ten, every kind);
// - Real: the drawing-like figure of bench/realFigure.h (every line style,
//   width, fill, pattern, arrowhead, picture and font);
// - Dense: the same mix in its dense layout (60,000 x 45,000 units, an
//   eighth of it pictures, a third of which fail to load), painted as the
//   window paints its canvas: into a 1400 x 1000 premultiplied image,
//   antialiased (the Aliased cases without), which at zoom 1 shows about
//   25,000 objects.
// The whole figure is drawn at zoom 0.1 (it fills the image for Thin and
// Real); at zoom 1 about a hundredth of Thin and Real shows. The partial
// redraw repaints the area of one small object, as an edit does. Big and
// Real are written to a file and read back, so pictures load as in the
// program. The Scrolled cases paint every iteration one pixel beside the
// last, as scroll steps do, where the others repaint one view again; the
// NewZoom case paints at a zoom not painted before each time. The Dense
// FullRedraw cases paint their view once untimed first, reported as
// first_paint_ms, and time the redraws of that view after it. The
// Markers case paints the point markers of the whole figure with every
// object marked, the last part of a redraw after Select All. The Dense
// cases use the dense layout of bench/realFigure.h (about 25,000 objects in
// view at zoom 1); MarkersShow and MarkersErase time a tool's marker step
// over the whole view at zoom 1: every object marked (draw_pointmarker) and
// every marker taken away again (erase_pointmarker).
#include "bench/benchFolder.h"
#include "bench/benchScenes.h"
#include "bench/bigFigure.h"
#include "bench/realFigure.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/u_list.h"
#include "model/w_layers.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/markers.h"
#include "render/patterns.h"
#include "render/strokeCache.h"
#include "render/u_redraw.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int OBJECT_COUNT = 200000;
constexpr int IMAGE_W = 1600;
constexpr int IMAGE_H = 1200;
// FIG extent filled at zoom 0.1: 1600 pixels / 80 ppi / 0.1 = 200 inches.
constexpr int FIG_W = 240000;
constexpr int FIG_H = 180000;

FigPoint *chain(std::initializer_list<std::pair<int, int>> pts) {
  FigPoint *first = nullptr, *last = nullptr;
  for (const auto &p : pts) {
    append_point(p.first, p.second, &last);
    if (!first)
      first = last;
  }
  return first;
}

FigObject *makeObject(std::mt19937 &rng, int i) {
  std::uniform_int_distribution<int> px(0, FIG_W - 2000), py(0, FIG_H - 2000), sz(60, 900);
  const int x = px(rng), y = py(rng), w = sz(rng), h = sz(rng);
  FigObject *obj = nullptr;
  switch (i % 8) {
  case 0:
  case 1:
  case 2: {
    auto *l = new FigLine;
    l->subType = 1;
    l->points = chain({{x, y}, {x + w, y + h}, {x + 2 * w, y}});
    obj = l;
    break;
  }
  case 3:
  case 4: {
    auto *l = new FigLine;
    l->subType = 2;
    l->points = chain({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
    l->fillColor = i % 32;
    l->areaFill = 20;
    obj = l;
    break;
  }
  case 5: {
    auto *e = new FigEllipse;
    e->subType = 1;
    e->center = FigPoint(x, y);
    e->radii = FigPoint(w / 2, h / 2);
    e->start = e->center;
    e->end = FigPoint(x + w / 2, y + h / 2);
    obj = e;
    break;
  }
  case 6: {
    auto *s = new FigSpline;
    s->subType = 0;
    s->points = chain({{x, y}, {x + w, y - h}, {x + 2 * w, y + h}, {x + 3 * w, y}});
    FigShapeFactor *last = nullptr;
    for (int k = 0; k < 4; ++k) {
      auto *f = new FigShapeFactor;
      f->value = (k == 0 || k == 3) ? 0.0 : 1.0;
      (last ? last->next : s->shapeFactors) = f;
      last = f;
    }
    obj = s;
    break;
  }
  default: {
    auto *t = new FigText;
    t->text = QStringLiteral("T%1").arg(i);
    t->x = x;
    t->y = y;
    t->fontSize = 10;
    t->fontFlags = 4;
    obj = t;
    break;
  }
  }
  obj->id = i + 1;
  obj->thickness = 1 + i % 3;
  obj->penColor = i % 8;
  obj->depth = 40 + (i % 5) * 10;
  return obj;
}

enum class Figure { Thin, Big, Real, Dense };
constexpr int FIGURE_COUNT = 4;
// The window's canvas the dense figure is painted into.
constexpr int DENSE_IMAGE_W = 1400;
constexpr int DENSE_IMAGE_H = 1000;

const realfigure::Layout &layoutOf(Figure figure) {
  return figure == Figure::Dense ? realfigure::DENSE : realfigure::REAL;
}

struct Scene {
  CFigContext ctx;
  QImage image;
  QPainter painter;
  FigObject *small = nullptr; // borrows: one object of the drawing
  bool ok = true;

  explicit Scene(Figure figure)
      : image(figure == Figure::Dense ? DENSE_IMAGE_W : IMAGE_W,
              figure == Figure::Dense ? DENSE_IMAGE_H : IMAGE_H,
              figure == Figure::Dense ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32) {
    set_colors();
    initializePatternBitmaps();
    installFontSubstitutions();
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int def) { return def; };
    if (figure == Figure::Thin) {
      std::mt19937 rng(42);
      ctx.drawing.objects.reserve(OBJECT_COUNT);
      for (int i = 0; i < OBJECT_COUNT; ++i)
        ctx.drawing.objects.append(makeObject(rng, i));
      reset_depths(&ctx);
      add_depth(&ctx, &ctx.drawing.objects);
      small = ctx.drawing.objects.at(OBJECT_COUNT / 2 - (OBJECT_COUNT / 2) % 8);
    } else {
      const QString path =
          benchfolder::path() + (figure == Figure::Big    ? QStringLiteral("/redraw-big.fig")
                                 : figure == Figure::Real ? QStringLiteral("/redraw-real.fig")
                                                          : QStringLiteral("/redraw-dense.fig"));
      ok = (figure == Figure::Big
                ? bigfigure::write(path)
                : realfigure::write(path, realfigure::OBJECT_COUNT, 0, layoutOf(figure))) &&
           load_file(&ctx, path);
      // The smallest object near the middle of the list.
      const QList<FigObject *> &objects = ctx.drawing.objects;
      long best = -1;
      for (int i = objects.size() / 2; ok && i < objects.size() / 2 + 200; ++i) {
        int x1, y1, x2, y2;
        objects.at(i)->getBounds(&ctx, &x1, &y1, &x2, &y2, true, true);
        const long area = long(x2 - x1) * long(y2 - y1);
        if (best < 0 || area < best) {
          best = area;
          small = objects.at(i);
        }
      }
    }
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.showMargin = false;
    ctx.gridOn = false;
    painter.begin(&image);
    // The dense figure is painted as the window paints its canvas, with
    // antialiasing as the preference has it by default.
    painter.setRenderHint(QPainter::Antialiasing, figure == Figure::Dense);
    ctx.setPainter(&painter);
  }
  ~Scene() {
    ctx.setPainter(nullptr);
    painter.end();
  }
};

std::unique_ptr<Scene> &slot(Figure figure) {
  static std::unique_ptr<Scene> scenes[FIGURE_COUNT];
  return scenes[static_cast<int>(figure)];
}

Scene &scene(Figure figure = Figure::Thin) {
  std::unique_ptr<Scene> &s = slot(figure);
  if (!s)
    s = std::make_unique<Scene>(figure);
  // TRAZEL_BENCH_FIG=path writes the thin figure there, for timing other
  // renderers (fig2dev) on the same file.
  static const bool written = figure == Figure::Thin &&
                              qEnvironmentVariableIsSet("TRAZEL_BENCH_FIG") &&
                              write_file(&s->ctx, qEnvironmentVariable("TRAZEL_BENCH_FIG"));
  (void)written;
  return *s;
}

// `scrolled`: every iteration paints one pixel beside the last, so that
// nothing kept for one view (flattened splines) serves the next.
// `aliased`: without antialiasing whatever the scene's painter has.
void fullRedraw(benchmark::State &state, Figure figure, float zoom, bool scrolled = false,
                bool aliased = false) {
  Scene &s = scene(figure);
  if (!s.ok) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  const bool antialiased = s.painter.testRenderHint(QPainter::Antialiasing);
  if (aliased)
    s.painter.setRenderHint(QPainter::Antialiasing, false);
  const int w = s.image.width(), h = s.image.height();
  s.ctx.zoom = zoom;
  s.ctx.shiftX = s.ctx.shiftY = 0;
  if (figure == Figure::Big && zoom >= 1.0f) {
    // The middle of the figure.
    s.ctx.shiftX = 50000 / 15 - w / 2;
    s.ctx.shiftY = 50000 / 15 - h / 2;
  } else if (figure != Figure::Thin && zoom >= 1.0f) {
    s.ctx.shiftX = layoutOf(figure).width / 30 - w / 2;
    s.ctx.shiftY = layoutOf(figure).height / 30 - h / 2;
  }
  // The dense figure's first paint of a view (text images, line outlines,
  // scaled pictures made) is timed apart from the redraws of the view that
  // follow, which a window repeats at every expose or resize.
  if (figure == Figure::Dense && !scrolled) {
    QElapsedTimer first;
    first.start();
    redisplay_canvas(&s.ctx, 0, 0, w - 1, h - 1);
    state.counters["first_paint_ms"] = double(first.nsecsElapsed()) / 1e6;
  }
  int step = 1;
  for (auto _ : state) {
    if (scrolled) {
      s.ctx.shiftX += step;
      step = -step;
    }
    redisplay_canvas(&s.ctx, 0, 0, w - 1, h - 1);
  }
  s.painter.setRenderHint(QPainter::Antialiasing, antialiased);
  state.counters["objects"] = s.ctx.drawing.objects.size();
}

// Every iteration paints at a zoom not painted before (1, 1.013, 1.026 and
// so on), as a zoom step to a new zoom does: nothing kept for one zoom
// (text images, line outlines) serves the next.
void newZoomRedraw(benchmark::State &state, Figure figure) {
  Scene &s = scene(figure);
  if (!s.ok) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  static int step = 0;
  const int w = s.image.width(), h = s.image.height();
  const realfigure::Layout &layout = layoutOf(figure);
  for (auto _ : state) {
    s.ctx.zoom = 1.0f + 0.013f * static_cast<float>(++step);
    s.ctx.shiftX = static_cast<int>(layout.width / 30 * s.ctx.zoom) - w / 2;
    s.ctx.shiftY = static_cast<int>(layout.height / 30 * s.ctx.zoom) - h / 2;
    redisplay_canvas(&s.ctx, 0, 0, w - 1, h - 1);
  }
}

void partialRedraw(benchmark::State &state, Figure figure) {
  Scene &s = scene(figure);
  if (!s.ok || !s.small) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  s.ctx.zoom = 1.0f;
  // Scroll the small object into the image.
  int x1, y1, x2, y2;
  s.small->getBounds(&s.ctx, &x1, &y1, &x2, &y2, true, true);
  s.ctx.shiftX = x1 / 15 - s.image.width() / 2;
  s.ctx.shiftY = y1 / 15 - s.image.height() / 2;
  for (auto _ : state)
    refresh_obj_area(&s.ctx, s.small, false);
}

// The markers of every object of the figure, all marked (as after Select
// All with markers shown), over the whole figure at zoom 0.1.
void markerRefresh(benchmark::State &state, Figure figure) {
  Scene &s = scene(figure);
  if (!s.ok) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  s.ctx.zoom = 0.1f;
  s.ctx.shiftX = s.ctx.shiftY = 0;
  createMarkers();
  for (FigObject *obj : std::as_const(s.ctx.drawing.objects))
    obj->marked = 1;
  for (auto _ : state)
    refresh_pointmarker(&s.ctx);
  for (FigObject *obj : std::as_const(s.ctx.drawing.objects))
    obj->marked = 0;
  state.counters["objects"] = s.ctx.drawing.objects.size();
}

// A tool's marker step over the whole view at zoom 1, the middle of the
// figure in view after a whole redraw: `show` marks every object
// (draw_pointmarker), otherwise every marker is taken away
// (erase_pointmarker); the opposite step runs untimed before each.
void markerStep(benchmark::State &state, Figure figure, bool show) {
  Scene &s = scene(figure);
  if (!s.ok) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  const int w = s.image.width(), h = s.image.height();
  s.ctx.zoom = 1.0f;
  s.ctx.shiftX = layoutOf(figure).width / 30 - w / 2;
  s.ctx.shiftY = layoutOf(figure).height / 30 - h / 2;
  createMarkers();
  installRedrawHooks();
  // The markers on a layer of their own, as the document window shows them.
  QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  setMarkerLayer(&s.ctx, &layer);
  redisplay_canvas(&s.ctx, 0, 0, w - 1, h - 1);
  for (auto _ : state) {
    state.PauseTiming();
    draw_pointmarker(&s.ctx, show ? 0 : 1);
    state.ResumeTiming();
    draw_pointmarker(&s.ctx, show ? 1 : 0);
  }
  erase_pointmarker(&s.ctx);
  setMarkerLayer(&s.ctx, nullptr);
  state.counters["objects"] = s.ctx.drawing.objects.size();
}

void BM_FullRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Thin, 1.0f);
}
void BM_FullRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Thin, 0.1f);
}
void BM_PartialRedrawSmallObject(benchmark::State &state) {
  partialRedraw(state, Figure::Thin);
}
void BM_BigFigureFullRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Big, 1.0f);
}
void BM_BigFigureFullRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Big, 0.1f);
}
void BM_BigFigurePartialRedrawSmallObject(benchmark::State &state) {
  partialRedraw(state, Figure::Big);
}
void BM_RealFigureFullRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Real, 1.0f);
}
void BM_RealFigureFullRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Real, 0.1f);
}
void BM_RealFigureScrolledRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Real, 1.0f, true);
}
void BM_RealFigureScrolledRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Real, 0.1f, true);
}
void BM_RealFigureNewZoomRedraw(benchmark::State &state) {
  newZoomRedraw(state, Figure::Real);
}
void BM_RealFigurePartialRedrawSmallObject(benchmark::State &state) {
  partialRedraw(state, Figure::Real);
}
void BM_RealFigureMarkersZoom01(benchmark::State &state) {
  markerRefresh(state, Figure::Real);
}
// Targets: a window of the dense figure at zoom 1 under 1 s, the whole of
// it at zoom 0.1 under 1.5 s (Release, one core).
void BM_DenseFigureFullRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 1.0f);
}
void BM_DenseFigureFullRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 0.1f);
}
void BM_DenseFigureFullRedrawZoom1Aliased(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 1.0f, false, true);
}
void BM_DenseFigureFullRedrawZoom01Aliased(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 0.1f, false, true);
}
void BM_DenseFigureScrolledRedrawZoom1(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 1.0f, true);
}
void BM_DenseFigureScrolledRedrawZoom01(benchmark::State &state) {
  fullRedraw(state, Figure::Dense, 0.1f, true);
}
void BM_DenseFigureNewZoomRedraw(benchmark::State &state) {
  newZoomRedraw(state, Figure::Dense);
}
// The same paints at new zooms with nothing kept of outlines and fills: the
// engine strokes and fills every object itself, which is what the first
// paint of a view cannot go below.
void BM_DenseFigureNewZoomRedrawEngineOnly(benchmark::State &state) {
  setKeptOutlinesEnabled(false);
  newZoomRedraw(state, Figure::Dense);
  setKeptOutlinesEnabled(true);
}
void BM_DenseFigurePartialRedrawSmallObject(benchmark::State &state) {
  partialRedraw(state, Figure::Dense);
}
void BM_DenseFigureMarkersZoom01(benchmark::State &state) {
  markerRefresh(state, Figure::Dense);
}

void BM_RealFigureMarkersShow(benchmark::State &state) {
  markerStep(state, Figure::Real, true);
}
void BM_RealFigureMarkersErase(benchmark::State &state) {
  markerStep(state, Figure::Real, false);
}
void BM_DenseFigureMarkersShow(benchmark::State &state) {
  markerStep(state, Figure::Dense, true);
}
void BM_DenseFigureMarkersErase(benchmark::State &state) {
  markerStep(state, Figure::Dense, false);
}

} // namespace

BENCHMARK(BM_FullRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PartialRedrawSmallObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigFigureFullRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigFigureFullRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigFigurePartialRedrawSmallObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFigureFullRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RealFigureFullRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RealFigureScrolledRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RealFigureScrolledRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RealFigureNewZoomRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RealFigurePartialRedrawSmallObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFigureMarkersZoom01)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DenseFigureFullRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureFullRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureFullRedrawZoom1Aliased)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureFullRedrawZoom01Aliased)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureScrolledRedrawZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureScrolledRedrawZoom01)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigureNewZoomRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DenseFigureNewZoomRedrawEngineOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DenseFigurePartialRedrawSmallObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseFigureMarkersZoom01)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RealFigureMarkersShow)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RealFigureMarkersErase)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DenseFigureMarkersShow)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DenseFigureMarkersErase)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace TRAZEL_UNITY_ID

namespace benchscenes {
void release() {
  using namespace TRAZEL_UNITY_ID;
  for (Figure f : {Figure::Thin, Figure::Big, Figure::Real, Figure::Dense})
    slot(f).reset();
}
} // namespace benchscenes
