/*
 * Works out sizes, corners and ranges for drawing calls from plain numbers, keeping no state. The
 * functions that can fail write their out argument only on success, so callers must test the
 * result first.
 */
#include "scripting/scriptGeometry.h"

#include "fig/f_read.h"
#include "model/gfx_math.h"

#include <cmath>
#include <cstdlib>

int arrowheadIndex(int type, int style) {
  return type == 0 ? 1 : 2 * type + style;
}

QList<QPoint> boxCorners(const QPoint &a, const QPoint &c) {
  return {a, QPoint(c.x(), a.y()), c, QPoint(a.x(), c.y()), a};
}

bool withinFigure(const QPoint &centre, double reach) {
  // Summed in double, so a centre near the int limit cannot overflow.
  return std::fabs(double(centre.x())) + reach <= FIG_COORD_LIMIT &&
         std::fabs(double(centre.y())) + reach <= FIG_COORD_LIMIT;
}

double degreesToRadians(double degrees) {
  return degrees * 3.141592653589793 / 180.0;
}

bool pictureSize(int pixelWidth, int pixelHeight, float scale, float ppiX, float ppiY, QSize *out) {
  // At 96 ppi and scale 1, 192 pixels give 12.5 * 192 = 2400 units.
  const float width = 1200.0f / ppiX * scale * float(pixelWidth);
  const float height = 1200.0f / ppiY * scale * float(pixelHeight);
  // Must precede the rounding: a ppi of zero yields an infinity here.
  if (!std::isfinite(width) || !std::isfinite(height) || std::fabs(width) > FIG_COORD_LIMIT ||
      std::fabs(height) > FIG_COORD_LIMIT)
    return false;
  *out = QSize(round2(double(width)), round2(double(height)));
  return true;
}

bool sizedCorner(const QPoint &a, const QPoint &c, const QSize &size, QPoint *out) {
  // With a.x 100 and width 50, c.x 300 gives 150.
  const qint64 x = c.x() > a.x() ? qint64(a.x()) + size.width() : qint64(a.x()) - size.width();
  const qint64 y = c.y() > a.y() ? qint64(a.y()) + size.height() : qint64(a.y()) - size.height();
  if (std::llabs(x) > FIG_COORD_LIMIT || std::llabs(y) > FIG_COORD_LIMIT)
    return false;
  *out = QPoint(int(x), int(y));
  return true;
}
