// Scrolling the document window: shifting the kept canvas, repainting the
// strips and bands a scroll uncovers, and the scroll bars.

#include "app/QTChildFrm.h"

#include "app/QRuler.h"
#include "app/coords.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/markers.h"
#include "render/strokeCache.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Moves every pixel of image by (dx, dy); the pixels moved in from outside
// keep their old values, for the caller to paint.
void shiftPixels(QImage *image, int dx, int dy) {
  const int h = image->height();
  const int bpp = image->depth() / 8;
  const int count = (image->width() - std::abs(dx)) * bpp;
  const int from = std::max(0, -dx) * bpp;
  const int to = std::max(0, dx) * bpp;
  auto moveRow = [&](int y) {
    const uchar *src = image->constScanLine(y - dy) + from;
    uchar *dst = image->scanLine(y) + to;
    std::memmove(dst, src, static_cast<size_t>(count));
  };
  // Rows go in the direction that reads each row before it is written.
  if (dy > 0)
    for (int y = h - 1; y >= dy; --y)
      moveRow(y);
  else
    for (int y = 0; y < h + dy; ++y)
      moveRow(y);
}

} // namespace

void QTChildFrm::scrollCanvasTo(int x, int y) {
  const int dx = figContext->shiftX - x;
  const int dy = figContext->shiftY - y;
  const int w = backBuffer->width();
  const int h = backBuffer->height();
  // A gesture's band, or anything else painted since the last whole
  // redraw, may not lie where a redraw at the new place puts it; nor does
  // anything of a view that changed since. The grid is laid out from the
  // window's corner (its dots and rounding), so it is redrawn whole too.
  QVector<QRect> repaints;
  const bool shiftable = canvasWhole && !painter.isActive() && !action_on && !figContext->gridOn &&
                         canvasShiftX == figContext->shiftX && canvasShiftY == figContext->shiftY &&
                         currentView() == canvasView && std::abs(dx) < w && std::abs(dy) < h &&
                         backBuffer->depth() % 8 == 0 && thinStrokeRepaints(dx, dy, &repaints);
  figContext->shiftX = x;
  figContext->shiftY = y;
  if (!shiftable) {
    redisplayView();
    return;
  }
  if (dx == 0 && dy == 0) {
    viewport()->repaint();
    return;
  }
  shiftPixels(backBuffer, dx, dy);
  shiftPixels(&markerLayer, dx, dy);
  ++shiftedScrolls;
  // A column strip over the whole height, then a row strip over the rest.
  if (dx > 0)
    repaints.append(QRect(0, 0, dx, h));
  else if (dx < 0)
    repaints.append(QRect(w + dx, 0, -dx, h));
  const int left = std::max(0, dx);
  const int across = w - std::abs(dx);
  if (dy > 0)
    repaints.append(QRect(left, 0, across, dy));
  else if (dy < 0)
    repaints.append(QRect(left, h + dy, across, -dy));
  paintStrips(repaints);
  keepCanvasView();
  viewport()->repaint();
}

void QTChildFrm::keepThinStrokeBoxes() {
  for (const QRect &box : takeThinStrokeBoxes())
    canvasThinStrokeBoxes.insert(box.translated(figContext->shiftX, figContext->shiftY));
}

bool QTChildFrm::thinStrokeRepaints(int dx, int dy, QVector<QRect> *areas) const {
  // Past many scrolls a whole redraw starts the list afresh.
  if (canvasThinStrokeBoxes.size() > THIN_STROKE_BOX_LIMIT)
    return false;
  // The window before and after the scroll, on the page; a margin of two
  // pixels stands for the engine's rounding at the edges and for the ink of
  // a stroke beside its points.
  const QRect before(canvasShiftX, canvasShiftY, backBuffer->width(), backBuffer->height());
  const QRect after = before.translated(-dx, -dy);
  // One band per side, each the boxes crossing that side's edge of either
  // window together: a band is cheap to paint whatever it holds, many small
  // areas are not. A side's edge that the scroll moves only along itself
  // cuts every stroke at the same place on the page before and after, so
  // the strokes crossing it alone keep their pixels.
  QRect bands[4];
  const bool across[4] = {dx != 0, dx != 0, dy != 0, dy != 0};
  for (const QRect &window : {before, after}) {
    const QRect inner = window.adjusted(2, 2, -2, -2);
    const QRect outer = window.adjusted(-2, -2, 2, 2);
    for (const QRect &box : canvasThinStrokeBoxes) {
      if (inner.contains(box) || !outer.intersects(box))
        continue;
      const QRect reach = box.adjusted(-2, -2, 2, 2) & after;
      if (reach.isEmpty())
        continue;
      const bool cut[4] = {box.left() <= inner.left(), box.right() >= inner.right(),
                           box.top() <= inner.top(), box.bottom() >= inner.bottom()};
      for (int side = 0; side < 4; ++side)
        if (cut[side] && across[side])
          bands[side] |= reach;
    }
  }
  qint64 covered = 0;
  for (const QRect &b : bands)
    if (!b.isEmpty()) {
      areas->append(b.translated(-after.topLeft()));
      covered += qint64(b.width()) * b.height();
    }
  // Bands paint no more than a whole redraw, but past most of the window
  // they save little.
  return covered * 5 <= qint64(after.width()) * after.height() * 4;
}

void QTChildFrm::paintStrips(const QVector<QRect> &areas) {
  if (areas.isEmpty())
    return;
  // The strips are painted on an image of the canvas's size with no clip:
  // the engine lays thin and dashed strokes by the edges of what it paints
  // on, so only the window's own edges give the pixels a whole redraw gives.
  if (stripImage.size() != backBuffer->size() || stripImage.format() != backBuffer->format())
    stripImage = QImage(backBuffer->size(), backBuffer->format());
  if (stripMarkers.size() != markerLayer.size())
    stripMarkers = QImage(markerLayer.size(), markerLayer.format());
  painter.begin(&stripImage);
  painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
  setMarkerLayer(figContext, &stripMarkers);
  startThinStrokeBoxes();
  redisplay_canvas_kept(figContext, areas);
  painter.end();
  setMarkerLayer(figContext, &markerLayer);
  keepThinStrokeBoxes();
  auto copyStrips = [&areas](const QImage &from, QImage *to) {
    const int bpp = from.depth() / 8;
    for (const QRect &strip : areas) {
      const QRect r = strip & from.rect();
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to->scanLine(y) + r.left() * bpp, from.constScanLine(y) + r.left() * bpp,
                    static_cast<size_t>(r.width() * bpp));
    }
  };
  copyStrips(stripImage, backBuffer);
  copyStrips(stripMarkers, &markerLayer);
}

void QTChildFrm::connectScrollBars() {
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &QTChildFrm::onScrollByX);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QTChildFrm::onScrollByY);
}

void QTChildFrm::disconnectScrollBars() {
  disconnect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &QTChildFrm::onScrollByX);
  disconnect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QTChildFrm::onScrollByY);
}

void QTChildFrm::updateSliders(int width, int height) {
  disconnectScrollBars();
  float paperWidth = 0.0f, paperHeight = 0.0f;
  getPagesizes(figContext, &paperWidth, &paperHeight);
  const int pageWidth =
      round2(figContext->pixPerInchX / 2.54 * static_cast<double>(paperWidth) * figContext->zoom);
  const int pageHeight =
      round2(figContext->pixPerInchY / 2.54 * static_cast<double>(paperHeight) * figContext->zoom);
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setRange(0, std::max(0, pageWidth - width));
  verticalScrollBar()->setPageStep(height);
  verticalScrollBar()->setRange(0, std::max(0, pageHeight - height));
  if (width > pageWidth)
    figContext->shiftX = 0;
  if (height > pageHeight)
    figContext->shiftY = 0;
  connectScrollBars();
}

void QTChildFrm::updateSliders() {
  updateSliders(width(), height());
}

void QTChildFrm::setSliderPositions(int x, int y) {
  disconnectScrollBars();
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  connectScrollBars();
}

void QTChildFrm::onScrollByX(int value) {
  if (horizontalScrollBar()->isHidden())
    return;
  if (horizontalRuler)
    horizontalRuler->setOrigin(-value);
  scrollCanvasTo(value, figContext->shiftY);
}

void QTChildFrm::onScrollByY(int value) {
  if (verticalScrollBar()->isHidden())
    return;
  if (verticalRuler)
    verticalRuler->setOrigin(-value);
  scrollCanvasTo(figContext->shiftX, value);
}
