/*
 * Turns screen pixels into FIG units by undoing the scroll first, then zoom and resolution.
 */
#include "render/figAreas.h"

#include "model/FigContext.h"

#include <cmath>

QRect figAreaOfScreen(const CFigContext *ctx, const QRect &px) {
  const float ux = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  const float uy = 1200.0f / ctx->pixPerInchY / ctx->zoom;
  auto fx = [&](int p) { return static_cast<int>(std::floor((p + ctx->shiftX) * ux)); };
  auto fy = [&](int p) { return static_cast<int>(std::floor((p + ctx->shiftY) * uy)); };
  // right() is the last pixel inside, so + 1 reaches its far edge: unscrolled, at 15 units a
  // pixel, pixel 0 gives 0 to 16.
  return QRect(QPoint(fx(px.left()), fy(px.top())),
               QPoint(fx(px.right() + 1) + 1, fy(px.bottom() + 1) + 1));
}
