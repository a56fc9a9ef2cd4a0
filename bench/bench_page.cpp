// A figure of 200 page-sized objects (bench/pageFigure.h: thick dashed
// lines, arrowheads, fills and patterns, texts in every font), read back from
// its file and painted whole at zoom 1 and 80 pixels per inch into an image
// of its bounds (about 2,100 x 2,250 pixels), as figrender paints a figure;
// beside it the same file turned into a PNG by `fig2dev -L png`, which
// paints at the same resolution through GhostScript. Target: ours at least
// as fast as fig2dev.
#include "bench/benchFolder.h"
#include "bench/pageFigure.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/patterns.h"
#include "render/u_redraw.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int FRAME = 2; // pixels around the figure's bounds, as figrender leaves

// The figure's file in the run's folder. TRAZEL_BENCH_PAGE_FIG=path writes
// it there as well, with its picture beside it, for a look at it or for
// timing other renderers on it.
const QString &pageFigurePath() {
  static const QString path = [] {
    const QString file = benchfolder::path() + QStringLiteral("/page-figure.fig");
    if (qEnvironmentVariableIsSet("TRAZEL_BENCH_PAGE_FIG"))
      pagefigure::write(qEnvironmentVariable("TRAZEL_BENCH_PAGE_FIG"));
    return pagefigure::write(file) ? file : QString();
  }();
  return path;
}

void BM_PageFigurePaintZoom1(benchmark::State &state) {
  set_colors();
  initializePatternBitmaps();
  installFontSubstitutions();
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
  CFigContext ctx;
  if (pageFigurePath().isEmpty() || !load_file(&ctx, pageFigurePath())) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.zoom = 1.0f;
  ctx.gridOn = false;
  ctx.showMargin = false;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ctx.drawing.getBounds(&ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  const double scale = 80.0 / 1200.0;
  ctx.shiftX = round2(scale * xmin) - FRAME;
  ctx.shiftY = round2(scale * ymin) - FRAME;
  const int width = round2(scale * xmax) - ctx.shiftX + FRAME + 1;
  const int height = round2(scale * ymax) - ctx.shiftY + FRAME + 1;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing, otherPreferencesData.antialiasing);
  ctx.setPainter(&painter);
  for (auto _ : state)
    redisplay_canvas(&ctx, 0, 0, width - 1, height - 1);
  ctx.setPainter(nullptr);
  state.counters["width"] = width;
  state.counters["height"] = height;
}

void BM_PageFigureFig2devPng(benchmark::State &state) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("fig2dev"));
  if (program.isEmpty()) {
    state.SkipWithError("fig2dev is not installed");
    return;
  }
  if (pageFigurePath().isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  const QString output = benchfolder::path() + QStringLiteral("/page-figure.png");
  const QStringList arguments{QStringLiteral("-L"), QStringLiteral("png"), pageFigurePath(),
                              output};
  for (auto _ : state) {
    const ProgramOutcome outcome = runProgram(program, arguments, 120000);
    if (!outcome.succeeded()) {
      state.SkipWithError(qPrintable(programFailureReport(program, arguments, outcome)));
      return;
    }
  }
  const QImage made(output);
  state.counters["width"] = made.width();
  state.counters["height"] = made.height();
}

} // namespace

BENCHMARK(BM_PageFigurePaintZoom1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageFigureFig2devPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace TRAZEL_UNITY_ID
