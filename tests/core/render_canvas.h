#pragma once
// Pixel checks of the rendering tests on the shared in-memory canvas.

#include "Builders.h"

#include <QImage>
#include <QRect>
#include <utility>
#include <vector>

namespace rendertest {

using testsupport::Canvas;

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
