#pragma once
// The ink of a painted image as a mask, for comparing our painting with
// another program's: where the ink lies relative to its own box, and how much
// of one mask lies near the other's.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <vector>

namespace testsupport {

// A pixel counts as ink when it is opaque and one channel lies more than
// `level` below white.
inline bool isInk(QRgb c, int level = 60) {
  if (qAlpha(c) < 128)
    return false;
  return 255 - qRed(c) > level || 255 - qGreen(c) > level || 255 - qBlue(c) > level;
}

struct InkMask {
  QRect box;                  // the ink's box, in image coordinates
  std::vector<QPoint> points; // relative to the box's corner
  std::vector<std::vector<bool>> grid;
  int nearPixels = 2;

  // The ink of `area` of the image (the whole image by default).
  explicit InkMask(const QImage &image, const QRect &area = QRect(), int nearPixels = 2)
      : nearPixels(nearPixels) {
    const QRect a = area.isNull() ? image.rect() : area & image.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
      for (int x = a.left(); x <= a.right(); ++x)
        if (isInk(image.pixel(x, y)))
          box |= QRect(x, y, 1, 1);
    if (box.isNull())
      return;
    grid.assign(box.height(), std::vector<bool>(box.width(), false));
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (isInk(image.pixel(x, y))) {
          points.emplace_back(x - box.left(), y - box.top());
          grid[y - box.top()][x - box.left()] = true;
        }
  }
  // Ink within nearPixels of (x, y), relative to the box's corner.
  bool near(int x, int y) const {
    for (int dy = -nearPixels; dy <= nearPixels; ++dy)
      for (int dx = -nearPixels; dx <= nearPixels; ++dx) {
        const int px = x + dx, py = y + dy;
        if (py >= 0 && py < box.height() && px >= 0 && px < box.width() && grid[py][px])
          return true;
      }
    return false;
  }
  // Share of this mask's ink lying near the other's, both aligned on their
  // boxes.
  double coveredBy(const InkMask &other) const {
    if (points.empty())
      return 0.0;
    std::size_t hit = 0;
    for (const QPoint &p : points)
      if (other.near(p.x(), p.y()))
        ++hit;
    return double(hit) / double(points.size());
  }
};

} // namespace testsupport
