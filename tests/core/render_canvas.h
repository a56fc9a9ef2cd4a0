#pragma once
// A document whose painter paints into an in-memory image, for the rendering
// tests: 80 pixels per inch at zoom 1, so one pixel is 15 FIG units.

#include "model/FigContext.h"
#include "render/colorFunctions.h"
#include "render/patterns.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace rendertest {

struct Canvas {
  explicit Canvas(int width = 200, int height = 200, bool antialias = false)
      : image(width, height, QImage::Format_RGB32) {
    set_colors();
    initializePatternBitmaps();
    image.fill(Qt::white);
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    painter = std::make_unique<QPainter>(&image);
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    ctx.setPainter(painter.get());
  }
  ~Canvas() { finish(); }

  // Ends the painter so the image holds everything painted so far.
  QImage &finish() {
    if (painter && painter->isActive())
      painter->end();
    return image;
  }
  void restart() {
    if (!painter->isActive())
      painter->begin(&image);
  }

  QRgb at(int x, int y) { return finish().pixel(x, y) & 0xffffff; }

  QImage image;
  CFigContext ctx;
  std::unique_ptr<QPainter> painter; // owns; ends before the image goes
};

// Lengths of the runs of pixels in row y (columns x0..x1) that differ from
// white, in order.
inline std::vector<std::pair<int, int>> inkRuns(const QImage &image, int y, int x0, int x1) {
  std::vector<std::pair<int, int>> runs; // start, length
  int start = -1;
  for (int x = x0; x <= x1 + 1; ++x) {
    const bool ink = x <= x1 && (image.pixel(x, y) & 0xffffff) != 0xffffff;
    if (ink && start < 0)
      start = x;
    if (!ink && start >= 0) {
      runs.emplace_back(start, x - start);
      start = -1;
    }
  }
  return runs;
}

// Bounding box of every non-white pixel; null when the image is blank.
inline QRect inkBox(const QImage &image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
        box |= QRect(x, y, 1, 1);
  return box;
}

} // namespace rendertest
