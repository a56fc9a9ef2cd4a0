#pragma once
// A benchmark figure painted as figrender paints one: read from its file and
// painted whole at zoom 1 and 80 pixels per inch into an antialiased image of
// its bounds; and beside it the same file turned into a PNG by fig2dev, which
// paints through GhostScript.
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

#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <memory>

namespace figurepaint {

constexpr int FRAME = 2;                // pixels around the figure's bounds, as figrender leaves
constexpr double SCALE = 80.0 / 1200.0; // pixels per FIG unit at zoom 1

// Colours, patterns and fonts as the program sets them up; a message box
// answers at once with its default.
inline void prepare() {
  set_colors();
  initializePatternBitmaps();
  installFontSubstitutions();
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
}

// A document read from the figure's file, painted into an image of its
// bounds as figrender paints it.
struct Paint {
  CFigContext ctx;
  QImage image;
  std::unique_ptr<QPainter> painter; // owns; paints into image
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
    paintInto(round2(SCALE * xmax) - ctx.shiftX + FRAME + 1,
              round2(SCALE * ymax) - ctx.shiftY + FRAME + 1);
    painter->setRenderHint(QPainter::TextAntialiasing, otherPreferencesData.antialiasing);
    return true;
  }
  // A new image of w x h pixels for the view, its shapes antialiased as the
  // preferences say.
  void paintInto(int w, int h) {
    ctx.setPainter(nullptr);
    painter.reset();
    width = w;
    height = h;
    image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    painter = std::make_unique<QPainter>(&image);
    painter->setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
    ctx.setPainter(painter.get());
  }
  void paint() { redisplay_canvas(&ctx, 0, 0, width - 1, height - 1); }
  ~Paint() { ctx.setPainter(nullptr); }
};

// Each iteration turns `figure` into the PNG `output` by fig2dev with
// `options` before the two file names; the PNG's size is reported. False,
// with the state skipped, when fig2dev is not installed, the figure could
// not be written (empty) or fig2dev failed.
inline bool timeFig2devPng(benchmark::State &state, const QString &figure,
                           const QStringList &options, const QString &output, int timeoutMs) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("fig2dev"));
  if (program.isEmpty()) {
    state.SkipWithError("fig2dev is not installed");
    return false;
  }
  if (figure.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return false;
  }
  const QStringList arguments = options + QStringList{figure, output};
  for (auto _ : state) {
    const ProgramOutcome outcome = runProgram(program, arguments, timeoutMs);
    if (!outcome.succeeded()) {
      state.SkipWithError(qPrintable(programFailureReport(program, arguments, outcome)));
      return false;
    }
  }
  const QImage made(output);
  state.counters["width"] = made.width();
  state.counters["height"] = made.height();
  return true;
}

} // namespace figurepaint
