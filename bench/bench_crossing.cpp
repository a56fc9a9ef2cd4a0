// Figures of 200 and 3,000 page-sized crossing objects (bench/crossingFigure.h:
// polylines, polygons and splines strewn over the whole page, most filled
// with shades, tints and patterns, boxes, ellipses and arcs over most of it),
// read from their file and painted whole at zoom 1 and 80 pixels per inch
// into an antialiased image of their bounds (about 680 x 880 pixels), as
// figrender reads and paints a figure, each iteration from an empty store
// of kept outlines and coverage, as a program started for one paint has;
// beside them the same files turned into PNGs by `fig2dev -L png -S 4`,
// which reads and paints them at the same resolution through GhostScript,
// antialiased as the canvas is. Target: ours at least as fast as fig2dev.
// The Repaint cases paint the view again with everything kept from the
// paint before, as a window's repaint does; the EngineOnly cases paint with
// nothing kept, as the engine alone paints.
#include "bench/benchFolder.h"
#include "bench/crossingFigure.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/patterns.h"
#include "render/strokeCache.h"
#include "render/u_redraw.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int FRAME = 2; // pixels around the figure's bounds, as figrender leaves
constexpr double SCALE = 80.0 / 1200.0;

// The figure of `count` objects in the run's folder; empty when it could not
// be written.
QString crossingFigurePath(int count) {
  static QMap<int, QString> paths;
  if (!paths.contains(count)) {
    const QString file = benchfolder::path() + QStringLiteral("/crossing-%1.fig").arg(count);
    paths.insert(count, crossingfigure::write(file, count) ? file : QString());
  }
  return paths.value(count);
}

// A document read from the figure's file, painted into an image of its
// bounds as figrender paints it.
struct Paint {
  CFigContext ctx;
  QImage image;
  std::unique_ptr<QPainter> painter;
  int width = 0;
  int height = 0;

  // False when the file could not be read.
  bool read(const QString &path) {
    if (path.isEmpty() || !load_file(&ctx, path))
      return false;
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
    ctx.gridOn = false;
    ctx.showMargin = false;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ctx.drawing.getBounds(&ctx, &xmin, &ymin, &xmax, &ymax, true, true);
    ctx.shiftX = round2(SCALE * xmin) - FRAME;
    ctx.shiftY = round2(SCALE * ymin) - FRAME;
    width = round2(SCALE * xmax) - ctx.shiftX + FRAME + 1;
    height = round2(SCALE * ymax) - ctx.shiftY + FRAME + 1;
    if (image.size() != QSize(width, height)) {
      painter.reset();
      image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    if (!painter) {
      painter = std::make_unique<QPainter>(&image);
      painter->setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
      painter->setRenderHint(QPainter::TextAntialiasing, otherPreferencesData.antialiasing);
    }
    ctx.setPainter(painter.get());
    return true;
  }
  void paint() { redisplay_canvas(&ctx, 0, 0, width - 1, height - 1); }
  ~Paint() { ctx.setPainter(nullptr); }
};

void prepare() {
  set_colors();
  initializePatternBitmaps();
  installFontSubstitutions();
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
}

// Each iteration reads the file and paints it once, from an empty store
// (with `kept` off: nothing kept at all).
void readAndPaint(benchmark::State &state, bool kept) {
  prepare();
  const int count = int(state.range(0));
  const QString path = crossingFigurePath(count);
  if (path.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  setKeptOutlinesEnabled(kept);
  int width = 0, height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setKeptOutlineBudget(-1);
    auto paint = std::make_unique<Paint>();
    state.ResumeTiming();
    if (!paint->read(path)) {
      state.SkipWithError("the figure could not be read");
      break;
    }
    paint->paint();
    width = paint->width;
    height = paint->height;
    state.PauseTiming();
    paint.reset();
    state.ResumeTiming();
  }
  setKeptOutlinesEnabled(true);
  state.counters["width"] = width;
  state.counters["height"] = height;
  state.counters["objects"] = count;
}

void BM_CrossingFigurePaintZoom1(benchmark::State &state) {
  readAndPaint(state, true);
}

void BM_CrossingFigurePaintZoom1EngineOnly(benchmark::State &state) {
  readAndPaint(state, false);
}

// The view painted once untimed, reported as first_paint_ms, then again
// and again.
void BM_CrossingFigureRepaintZoom1(benchmark::State &state) {
  prepare();
  setKeptOutlineBudget(-1);
  Paint paint;
  if (!paint.read(crossingFigurePath(int(state.range(0))))) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  QElapsedTimer first;
  first.start();
  paint.paint();
  state.counters["first_paint_ms"] = double(first.nsecsElapsed()) / 1e6;
  for (auto _ : state)
    paint.paint();
  state.counters["kept"] = double(keptOutlineCount());
}

void BM_CrossingFigureFig2devPng(benchmark::State &state) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("fig2dev"));
  if (program.isEmpty()) {
    state.SkipWithError("fig2dev is not installed");
    return;
  }
  const int count = int(state.range(0));
  const QString path = crossingFigurePath(count);
  if (path.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  const QString output = benchfolder::path() + QStringLiteral("/crossing-%1.png").arg(count);
  const QStringList arguments{QStringLiteral("-L"),
                              QStringLiteral("png"),
                              QStringLiteral("-S"),
                              QStringLiteral("4"),
                              path,
                              output};
  for (auto _ : state) {
    const ProgramOutcome outcome = runProgram(program, arguments, 600000);
    if (!outcome.succeeded()) {
      state.SkipWithError(qPrintable(programFailureReport(program, arguments, outcome)));
      return;
    }
  }
  const QImage made(output);
  state.counters["width"] = made.width();
  state.counters["height"] = made.height();
  state.counters["objects"] = count;
}

} // namespace

BENCHMARK(BM_CrossingFigurePaintZoom1)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CrossingFigurePaintZoom1EngineOnly)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CrossingFigureRepaintZoom1)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CrossingFigureFig2devPng)
    ->Arg(200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace TRAZEL_UNITY_ID
