#include "render/font.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/u_geom.h"
#include "render/colorFunctions.h"
#include "render/gfx_lowlevel.h"
#include "render/paintMode.h"

#include <QPainter>
#include <cmath>

QRect textReach(CFigContext *ctx, const FigText *text, int x, int y) {
  const float unitsPerPixel = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  const int r = std::abs(text->length) + std::abs(text->width) + std::abs(text->fontSize) * 40 +
                static_cast<int>(std::ceil(4.0f * unitsPerPixel));
  return QRect(QPoint(x - r, y - r), QPoint(x + r, y + r));
}

void pw_text(CFigContext *ctx, int x, int y, int mode, FigText *text) {
  if (!ctx || !text || !ctx->painter)
    return;
  const int pixelSize = textPixelSize(ctx, text->fontSize, ctx->zoom);
  if (pixelSize <= 0)
    return;
  if (ctx->zoom != text->cachedZoom)
    pf_textwidth(ctx, text, ctx->zoom);
  QPainter *painter = ctx->painter;
  // Laying out glyphs that land wholly off the canvas shows nothing; a
  // figure with many texts would pay for all of them on every zoom step.
  if (painter->transform().type() == QTransform::TxNone &&
      !textReach(ctx, text, x, y).intersects(visibleFigRect(ctx)))
    return;

  int bx = text->x;
  if (text->subType == T_CENTER_JUSTIFIED)
    bx -= text->width / 2;
  else if (text->subType == T_RIGHT_JUSTIFIED)
    bx -= text->width;
  int rx = 0, ry = 0;
  rotatePoint(text->x, text->y, bx, text->y, &rx, &ry, static_cast<double>(text->angle));
  const int ox = toScreenX(ctx, x + rx - text->x);
  const int oy = toScreenY(ctx, y + ry - text->y);

  painter->translate(ox, oy);
  painter->rotate(round2(-static_cast<double>(text->angle) * 180.0 / M_PI));
  if (mode == PaintNormal || mode == PaintDimmed || mode == PaintGrayed ||
      mode == PaintBlackWhite) {
    painter->setFont(cachedScreenFont(text->font, pixelSize));
    painter->setPen(QPen(getQColor(&ctx->drawing.shades, text->color, mode, true)));
    painter->drawText(0, 0, text->text);
  }
  painter->resetTransform();
}
