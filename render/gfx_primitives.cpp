#include "render/gfx_primitives.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "render/colorFunctions.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/strokeCache.h"

#include <QPainter>
#include <QPen>

namespace {} // namespace

void clear_canvas(CFigContext *ctx, QColor &color, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  ctx->painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

void pw_vector(CFigContext *ctx, int x1, int y1, int x2, int y2, int style, int rasterMode) {
  if (!ctx || !ctx->painter)
    return;
  QPainter *painter = ctx->painter;
  const AliasedBand aliased(rasterMode == 1 || rasterMode == 4 ? painter : nullptr);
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
  painter->drawLine(toScreenX(ctx, x1), toScreenY(ctx, y1), toScreenX(ctx, x2), toScreenY(ctx, y2));
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void pw_polygon(CFigContext *ctx, QPoint *points, int count, int mode, int thickness, int lineStyle,
                float styleVal, int joinStyle, int capStyle, int areaFill, int penColor,
                int fillColor) {
  if (!ctx || !ctx->painter || !points || count <= 0)
    return;
  QPainter *painter = ctx->painter;
  const int width = getThickness(ctx, thickness, ctx->zoom);
  // A chain back at its first point is one closed outline, joined there
  // like at every other corner: caps would stick out of the corner.
  const bool closed = count > 3 && points[0] == points[count - 1];
  QPen pen(Qt::NoPen);
  if (width != 0) {
    pen = QPen(getQColor(&ctx->drawing.shades, penColor, mode, true));
    pen.setWidth(width);
    setDashAndCapStyle(pen, thickness, lineStyle, styleVal, capStyle);
    setLineJoin(pen, joinStyle);
  }
  if (closed && width != 0 && fillsWholeArea(areaFill) &&
      !painter->testRenderHint(QPainter::Antialiasing) &&
      !keptOutlineServes(painter, count - 1, pen)) {
    // An outline the engine strokes itself goes with the fill's last layer:
    // one call fills the polygon and strokes it, as the fill and the stroke
    // apart would, without switching pen and brush twice and taking the
    // engine's slower way for a fill without a pen.
    noteThinStrokes(painter, points, count, pen);
    const ThinStrokeClip fast(painter, pen);
    fillAndOutlinePolygon(ctx, penColor, fillColor, areaFill, mode, points, count - 1, pen);
    return;
  }
  if (areaFill != -1)
    fillPolygon(ctx, penColor, fillColor, areaFill, mode, points, count);
  if (width == 0)
    return;
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (strokeThroughKeptOutline(painter, points, closed ? count - 1 : count, closed, pen))
    return;
  noteThinStrokes(painter, points, count, pen);
  const ThinStrokeClip fast(painter, pen);
  if (closed)
    painter->drawPolygon(points, count - 1);
  else
    painter->drawPolyline(points, count);
}
