#include "render/gfx_paint.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/gfx_lowlevel.h"
#include "render/globals.h"
#include "render/paintMode.h"
#include "render/patterns.h"
#include "render/strokeCache.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

void setDashPattern(QPen &pen, int thickness, int lineStyle, float styleVal) {
  // Without a length there is no dash to repeat (most files write 0 for
  // solid lines, and a style change may leave it): fig2dev then draws the
  // line solid, where a pattern of empty dashes would paint nothing.
  if (lineStyle >= 1 && lineStyle <= 5 && !(styleVal > 0.0f)) {
    pen.setStyle(Qt::SolidLine);
    return;
  }
  const float d = thickness != 0 ? styleVal / static_cast<float>(thickness) : styleVal;
  const float w = thickness != 0 ? static_cast<float>(thickness) : 1.0f;
  const qreal dd = static_cast<qreal>(d);
  const qreal dot = static_cast<qreal>(0.1f);
  switch (lineStyle) {
  case 0:
    pen.setStyle(Qt::SolidLine);
    break;
  case 1:
    pen.setDashPattern({dd, dd});
    break;
  case 2:
    pen.setDashPattern({static_cast<qreal>(1.0f / w), dd});
    break;
  case 3:
    pen.setDashPattern({dd, 0.53 * dd, dot, 0.53 * dd});
    break;
  case 4:
    pen.setDashPattern({dd, 0.48 * dd, dot, 0.333 * dd, dot, 0.48 * dd});
    break;
  case 5:
    pen.setDashPattern({dd, 0.44 * dd, dot, 0.3 * dd, dot, 0.3 * dd, dot, 0.43 * dd});
    break;
  default:
    break;
  }
}

void rubberPen(QPainter *painter, int rasterMode, Qt::PenStyle style, bool dotted) {
  if (!painter)
    return;
  QPen pen(Qt::black);
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (dotted)
    pen.setDashPattern({3.0, 3.0});
  else
    pen.setStyle(style);
  painter->setCompositionMode(rasterMode == 1 || rasterMode == 4
                                  ? QPainter::RasterOp_NotSourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
  painter->setPen(pen);
}

// Brush of an area fill from 0 to 40 (shade or tint), pattern brushes aside.
QBrush shadeBrush(CFigContext *ctx, int fillColor, int shade, int mode) {
  return QBrush(getQColor(&ctx->drawing.shades, fillColor, shade, mode, true));
}

// A bitmap brush in a colour is turned into a coloured image by the raster
// engine every time it is set: the marks in the colour, premultiplied, and
// every other pixel fully transparent. The brush of that very image, made
// once per pattern and colour, fills exactly the same pixels without that
// work per filled object.
QBrush colouredPattern(int pattern, const QColor &colour) {
  struct Kept {
    qint64 bitmapKey = 0; // the pattern bitmap the image was made from
    QBrush brush;
  };
  static QHash<quint64, Kept> kept;
  const QPixmap bitmap = patternBrushes[pattern].texture();
  const quint64 key = (static_cast<quint64>(pattern) << 32) | colour.rgba();
  auto it = kept.find(key);
  if (it != kept.end() && it->bitmapKey == bitmap.cacheKey())
    return it->brush;
  if (bitmap.isNull() || bitmap.depth() != 1) {
    QBrush brush = patternBrushes[pattern];
    brush.setColor(colour);
    return brush;
  }
  const QImage source = bitmap.toImage().convertToFormat(QImage::Format_MonoLSB);
  QImage image(source.size(), QImage::Format_ARGB32_Premultiplied);
  const QRgb mark = qPremultiply(colour.rgba());
  for (int y = 0; y < source.height(); ++y) {
    const uchar *bits = source.constScanLine(y);
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < source.width(); ++x)
      row[x] = (bits[x >> 3] >> (x & 7)) & 1 ? mark : 0;
  }
  if (kept.size() >= 4096)
    kept.clear();
  Kept entry;
  entry.bitmapKey = bitmap.cacheKey();
  entry.brush = QBrush(image);
  return kept.insert(key, entry)->brush;
}

// The brushes an area fill lays, in order: the shade or tint, or for a
// pattern the full fill colour and then the pattern in the pen colour.
// Returns how many (none without a fill).
int fillBrushes(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                QBrush brushes[2]) {
  if (areaFill < 0)
    return 0;
  if (fillColor == COLOR_DEFAULT)
    fillColor = 0;
  if (areaFill <= 40) {
    brushes[0] = shadeBrush(ctx, fillColor, areaFill, mode);
    return 1;
  }
  brushes[0] = shadeBrush(ctx, fillColor, FULL_SHADE, mode);
  const int pattern = areaFill - FIRST_PATTERN_FILL;
  if (pattern >= PATTERN_COUNT)
    return 1;
  if (penColor == COLOR_DEFAULT)
    penColor = 0;
  brushes[1] = colouredPattern(pattern, getQColor(&ctx->drawing.shades, penColor, mode, true));
  return 2;
}

// Where a pattern is laid from: the page's corner, so that it moves with the
// drawing when the view scrolls and a scrolled canvas matches a redraw.
QPoint patternOrigin(const CFigContext *ctx) {
  return QPoint(-ctx->shiftX, -ctx->shiftY);
}

// Runs `draw` on the painter once with each of the n brushes (as
// fillBrushes gives them), a pattern laid from `origin` where the painter is
// not turned. With `outline`, the last run strokes the shape with that pen
// too, over the fill as a stroke after it would lie.
template <typename Draw>
void layFill(QPainter *painter, const QBrush *brushes, int n, QPoint origin, Draw draw,
             const QPen *outline = nullptr) {
  for (int i = 0; i < n; ++i) {
    painter->setPen(outline && i == n - 1 ? *outline : QPen(Qt::NoPen));
    painter->setBrush(brushes[i]);
    if (i == 0) {
      draw(painter);
      continue;
    }
    painter->setBackgroundMode(Qt::TransparentMode);
    // A turned shape's painter is already placed by the shape, which the
    // pattern follows.
    const QPoint before = painter->brushOrigin();
    if (painter->transform().isIdentity())
      painter->setBrushOrigin(origin);
    draw(painter);
    painter->setBrushOrigin(before);
  }
}

// Runs `draw` once with each of the fill's brushes (fillBrushes), as
// layFill does, on the context's painter.
template <typename Draw>
void fillArea(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode, Draw draw,
              const QPen *outline = nullptr) {
  QPainter *painter = ctx ? ctx->painter : nullptr;
  if (!painter)
    return;
  QBrush brushes[2];
  const int n = fillBrushes(ctx, penColor, fillColor, areaFill, mode, brushes);
  layFill(painter, brushes, n, patternOrigin(ctx), draw, outline);
}

} // namespace

int getPaintMode(CFigContext *ctx, FigObject *obj) {
  if (!ctx || !obj)
    return PaintNormal;
  const int depth = obj->depth;
  if (depth > FIG_DEPTH_COUNT - 1 || depth < 0 || ctx->activeLayers[depth])
    return PaintNormal;
  return ctx->paintMode == PaintDimmed ? PaintDimmed : PaintGrayed;
}

int outsideCompoundMode(int mode, int viewMode) {
  if (mode == PaintNormal)
    return viewMode;
  if (mode == PaintDimmed || mode == PaintGrayed) {
    if (viewMode == PaintHidden)
      return PaintHidden;
    if (viewMode == PaintGrayed)
      return PaintGrayed;
  }
  return mode;
}

int isOutsideOpenedCurrentCompound(CFigContext *ctx, FigObject *obj, int mode) {
  if (!ctx || !ctx->workingRoot || isInList(ctx->workingRoot, obj, true))
    return mode;
  return outsideCompoundMode(mode, otherPreferencesData.compoundEditViewMode);
}

int getThickness(CFigContext *ctx, int thickness, float zoom) {
  const float ppi = ctx ? ctx->pixPerInchY : 80.0f;
  const int w = round2(static_cast<double>(static_cast<float>(thickness) * zoom * ppi / 80.0f));
  if (w == 0 && thickness > 0)
    return 1;
  // QPen refuses a wider pen and would paint a hairline instead.
  return std::min(w, MAX_PEN_WIDTH);
}

void setDashAndCapStyle(QPen &pen, int thickness, int lineStyle, float styleVal, int capStyle) {
  switch (capStyle) {
  case 0:
    pen.setCapStyle(Qt::FlatCap);
    break;
  case 1:
    pen.setCapStyle(Qt::RoundCap);
    break;
  case 2:
    pen.setCapStyle(Qt::SquareCap);
    break;
  default:
    break;
  }
  setDashPattern(pen, thickness, lineStyle, styleVal);
}

void setDashStyle(QPen &pen, int thickness, int lineStyle, float styleVal, bool roundCaps) {
  if (lineStyle == 0 || lineStyle == 1)
    pen.setCapStyle(Qt::FlatCap);
  else if (lineStyle >= 2 && lineStyle <= 5)
    pen.setCapStyle(roundCaps ? Qt::RoundCap : Qt::FlatCap);
  setDashPattern(pen, thickness, lineStyle, styleVal);
}

void setLineJoin(QPen &pen, int joinStyle) {
  switch (joinStyle) {
  case 0:
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(3.0);
    break;
  case 1:
    pen.setJoinStyle(Qt::RoundJoin);
    break;
  case 2:
    pen.setJoinStyle(Qt::BevelJoin);
    break;
  default:
    break;
  }
}

bool fillsWholeArea(int areaFill) {
  return areaFill >= 0 && areaFill - FIRST_PATTERN_FILL < PATTERN_COUNT;
}

void fillAndOutlinePolygon(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                           const QPoint *points, int count, const QPen &outline) {
  if (!ctx || !ctx->painter || !points || count <= 0 || !fillsWholeArea(areaFill))
    return;
  fillArea(
      ctx, penColor, fillColor, areaFill, mode,
      [&](QPainter *painter) { painter->drawPolygon(points, count, Qt::OddEvenFill); }, &outline);
  ctx->painter->setBrush(Qt::NoBrush);
}

// A fill without a pen through the polygon's kept coverage: the brushes
// fillArea would fill with, laid in the same order, and the painter left as
// fillArea leaves it. False where that does not serve.
bool fillThroughKept(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                     const QPoint *points, long count) {
  QPainter *painter = ctx ? ctx->painter : nullptr;
  if (!painter || count < 3 || count > INT_MAX)
    return false;
  QBrush brushes[2];
  const int n = fillBrushes(ctx, penColor, fillColor, areaFill, mode, brushes);
  if (n == 0 || !fillThroughKeptCoverage(painter, points, static_cast<int>(count), brushes, n,
                                         patternOrigin(ctx)))
    return false;
  painter->setPen(Qt::NoPen);
  painter->setBrush(brushes[n - 1]);
  if (n == 2)
    painter->setBackgroundMode(Qt::TransparentMode);
  return true;
}

void fillPolygon(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                 QPoint *points, long count) {
  if (!points || count <= 0)
    return;
  if (fillThroughKept(ctx, penColor, fillColor, areaFill, mode, points, count))
    return;
  fillArea(ctx, penColor, fillColor, areaFill, mode, [&](QPainter *painter) {
    painter->drawPolygon(points, static_cast<int>(count), Qt::OddEvenFill);
  });
}

void fillPolygon(CFigContext *ctx, FigObject *obj, int mode, QPoint *points, long count) {
  if (!obj)
    return;
  fillPolygon(ctx, obj->penColor, obj->fillColor, obj->areaFill, mode, points, count);
}

namespace {

// The most pixels a turned pattern fill is laid on an image of its own.
constexpr qint64 TURNED_FILL_IMAGE_LIMIT = qint64(16) << 20;

// The engine samples a pattern under a turned painter stepwise along each
// row, from where the row's fill begins: where the clip or the window's edge
// cuts the shape. Repaints of other areas, or a scrolled canvas, would then
// lay a pixel of the pattern here and there otherwise. The fill is laid on
// an image of its own that begins at the shape's left edge, moved with the
// shape, so each row begins where the shape does whatever is painted; then
// the image is laid on within the clip. False where the painter is not
// turned, there is no pattern, or the image would be too large: the caller
// fills directly then.
bool fillTurnedPatternApart(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                            const QRect &rect) {
  QPainter *painter = ctx->painter;
  const QTransform placed = painter->transform();
  if (placed.type() <= QTransform::TxTranslate || areaFill < FIRST_PATTERN_FILL ||
      !painter->device())
    return false;
  QBrush brushes[2];
  const int n = fillBrushes(ctx, penColor, fillColor, areaFill, mode, brushes);
  if (n < 2)
    return false;
  // A pixel more on each side for the antialiased edge.
  const QRect box = placed.mapRect(QRectF(rect)).toAlignedRect().adjusted(-1, -1, 1, 1);
  QRect shows = box & QRect(0, 0, painter->device()->width(), painter->device()->height());
  if (painter->hasClipping())
    shows &= placed.mapRect(painter->clipBoundingRect()).toAlignedRect();
  if (shows.isEmpty())
    return true;
  const QRect laid(QPoint(box.left(), shows.top()), shows.bottomRight());
  if (qint64(laid.width()) * laid.height() > TURNED_FILL_IMAGE_LIMIT)
    return false;
  QImage image(laid.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter apart(&image);
    apart.setRenderHints(painter->renderHints());
    apart.setTransform(placed * QTransform::fromTranslate(-laid.left(), -laid.top()));
    apart.setBrushOrigin(painter->brushOrigin());
    layFill(&apart, brushes, n, patternOrigin(ctx), [&](QPainter *p) { p->drawEllipse(rect); });
  }
  painter->save();
  painter->resetTransform();
  painter->drawImage(laid.topLeft(), image);
  painter->restore();
  return true;
}

} // namespace

void fillEllipse(CFigContext *ctx, FigEllipse *ellipse, int mode, bool centred) {
  if (!ctx || !ellipse)
    return;
  const float sx = ctx->pixPerInchX / 1200.0f * ctx->zoom;
  const float sy = ctx->pixPerInchY / 1200.0f * ctx->zoom;
  const float rx = static_cast<float>(ellipse->radii.x);
  const float ry = static_cast<float>(ellipse->radii.y);
  QRect rect(round2(static_cast<double>(-rx * sx)), round2(static_cast<double>(-ry * sy)),
             round2(static_cast<double>(2.0f * rx * sx)),
             round2(static_cast<double>(2.0f * ry * sy)));
  if (!centred)
    rect.translate(toScreenX(ctx, ellipse->center.x), toScreenY(ctx, ellipse->center.y));
  if (ctx->painter && fillTurnedPatternApart(ctx, ellipse->penColor, ellipse->fillColor,
                                             ellipse->areaFill, mode, rect))
    return;
  fillArea(ctx, ellipse->penColor, ellipse->fillColor, ellipse->areaFill, mode,
           [&](QPainter *painter) { painter->drawEllipse(rect); });
}

void elasticMode(QPainter *painter, int rasterMode) {
  rubberPen(painter, rasterMode, Qt::SolidLine, false);
}

void rubberMode(QPainter *painter, int rasterMode) {
  rubberPen(painter, rasterMode, Qt::DashDotLine, false);
}

void dottedMode(QPainter *painter, int rasterMode) {
  rubberPen(painter, rasterMode, Qt::CustomDashLine, true);
}

AliasedBand::AliasedBand(QPainter *painter) : painter_(painter) {
  if (!painter_)
    return;
  antialiased_ = painter_->testRenderHint(QPainter::Antialiasing);
  painter_->setRenderHint(QPainter::Antialiasing, false);
}

AliasedBand::~AliasedBand() {
  if (painter_)
    painter_->setRenderHint(QPainter::Antialiasing, antialiased_);
}

void RectFill(QPainter *painter, int x1, int y1, int x2, int y2, QColor color) {
  if (!painter)
    return;
  painter->fillRect(QRect(x1, y1, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1), color);
}
