#include "render/gfx_primitives.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "render/colorFunctions.h"
#include "render/gfx_paint.h"

#include <QPainter>
#include <QPen>

namespace {

// Screen pixel of a FIG coordinate: the scale and its product in single
// precision, then rounded.
int toScreen(int v, float pixPerInch, float zoom, int shift) {
  const float scale = 1.0f / (1200.0f / pixPerInch) * zoom;
  return round2(static_cast<double>(scale * static_cast<float>(v))) - shift;
}

} // namespace

void clear_canvas(CFigContext *ctx, QColor &color, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  ctx->painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

void pw_vector(CFigContext *ctx, int x1, int y1, int x2, int y2, int style, int rasterMode) {
  if (!ctx || !ctx->painter)
    return;
  QPainter *painter = ctx->painter;
  switch (style) {
  case 0:
    elasticMode(painter, rasterMode);
    break;
  case 11:
    rubberMode(painter, rasterMode);
    break;
  case 2:
    dottedMode(painter, rasterMode);
    break;
  default:
    break;
  }
  painter->setBrush(Qt::NoBrush);
  painter->drawLine(toScreen(x1, ctx->pixPerInchX, ctx->zoom, ctx->shiftX),
                    toScreen(y1, ctx->pixPerInchY, ctx->zoom, ctx->shiftY),
                    toScreen(x2, ctx->pixPerInchX, ctx->zoom, ctx->shiftX),
                    toScreen(y2, ctx->pixPerInchY, ctx->zoom, ctx->shiftY));
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void pw_polygon(CFigContext *ctx, QPoint *points, int count, int mode, int thickness, int lineStyle,
                float styleVal, int joinStyle, int capStyle, int areaFill, int penColor,
                int fillColor) {
  if (!ctx || !ctx->painter || !points || count <= 0)
    return;
  if (areaFill != -1)
    fillPolygon(ctx, penColor, fillColor, areaFill, mode, points, count);
  const int width = getThickness(ctx, thickness, ctx->zoom);
  if (width == 0)
    return;
  QPen pen(getQColor(&ctx->drawing.shades, penColor, mode, true));
  pen.setWidth(width);
  setDashAndCapStyle(pen, thickness, lineStyle, styleVal, capStyle);
  setLineJoin(pen, joinStyle);
  ctx->painter->setPen(pen);
  ctx->painter->setBrush(Qt::NoBrush);
  ctx->painter->drawPolyline(points, count);
}
