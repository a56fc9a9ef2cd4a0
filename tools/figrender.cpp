// figrender IN.fig OUT.png [--zoom Z] [--ppi N]: reads a FIG file with the
// program's own reader into a document without a window (every question
// takes its default answer), and paints the whole figure with the program's
// own full redraw (grid and page border off) into an image just large
// enough for the figure's bounds, saved as PNG. N pixels per inch (default
// 80) at zoom Z (default 1). Exit status 0 on success, 1 when the file could
// not be read, 2 when the image could not be written, 64 on bad usage.
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/patterns.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"
#include "tools/stderrHooks.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

// Pixels left around the figure's bounds.
constexpr int FRAME = 2;

int usage() {
  std::fprintf(stderr, "usage: figrender IN.fig OUT.png [--zoom Z] [--ppi N]\n");
  return 64;
}

} // namespace

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  QStringList positional;
  float zoom = 1.0f;
  float ppi = 80.0f;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if ((arg == QLatin1String("--zoom") || arg == QLatin1String("--ppi")) && i + 1 < argc) {
      bool ok = false;
      const float value = QString::fromLocal8Bit(argv[++i]).toFloat(&ok);
      if (!ok || value <= 0.0f)
        return usage();
      (arg == QLatin1String("--zoom") ? zoom : ppi) = value;
    } else if (arg.startsWith(QLatin1String("--"))) {
      return usage();
    } else {
      positional.append(arg);
    }
  }
  if (positional.size() != 2)
    return usage();

  installFontSubstitutions();
  set_colors();
  initializePatternBitmaps();
  createDefaultGridDefinitions();

  installStderrHooks();

  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = ppi;
  // The grids and markers live until the program ends.
  struct Cleanup {
    ~Cleanup() {
      stopAllTexPreviews();
      destroyMarkers();
      deleteGridDefinitions();
    }
  } cleanup;
  if (!load_file(&ctx, positional.at(0)))
    return 1;
  ctx.pixPerInchX = ctx.pixPerInchY = ppi;
  ctx.zoom = zoom;
  ctx.gridOn = false;
  ctx.showMargin = false;

  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ctx.drawing.getBounds(&ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  if (ctx.drawing.objects.isEmpty())
    xmin = ymin = xmax = ymax = 0;
  const double sx = static_cast<double>(ppi / 1200.0f * zoom);
  const double sy = sx;
  ctx.shiftX = round2(sx * xmin) - FRAME;
  ctx.shiftY = round2(sy * ymin) - FRAME;
  const int width = round2(sx * xmax) - ctx.shiftX + FRAME + 1;
  const int height = round2(sy * ymax) - ctx.shiftY + FRAME + 1;
  if (width <= 0 || height <= 0 || width > 30000 || height > 30000) {
    std::fprintf(stderr, "figrender: image size %d x %d out of range\n", width, height);
    return 2;
  }

  // One painting in one paint mode: the other modes' colours of the LaTeX
  // texts are never shown.
  texPreviewBatch(&ctx, true)->setTypesetAhead(false);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, otherPreferencesData.antialiasing);
    ctx.setPainter(&painter);
    redisplay_canvas(&ctx, 0, 0, width - 1, height - 1);
    // LaTeX texts asked for their previews while painting; the image shows
    // them once all are there.
    if (TexPreviewBatch *batch = texPreviewBatch(&ctx, false); batch && !batch->idle()) {
      ctx.setPainter(nullptr);
      batch->waitUntilIdle();
      ctx.setPainter(&painter);
      redisplay_canvas(&ctx, 0, 0, width - 1, height - 1);
    }
    ctx.setPainter(nullptr);
  }
  if (!image.save(positional.at(1), "PNG")) {
    std::fprintf(stderr, "figrender: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
