// The document window's canvas: painting brackets, whole and partial
// redraws, point markers, and the paint and resize events.

#include "app/QTChildFrm.h"

#include "model/settings.h"
#include "modes/e_elastic.h"
#include "render/gfx_primitives.h"
#include "render/markers.h"
#include "render/strokeCache.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>

// --- Paint bracket ---------------------------------------------------------

void QTChildFrm::beginOnBuffer() {
  canvasWhole = false;
  if (!painter.isActive())
    painter.begin(backBuffer);
}

void QTChildFrm::openBracket(bool antialias) {
  beginOnBuffer();
  painter.setRenderHint(QPainter::Antialiasing, antialias);
}

void QTChildFrm::beginPaint() {
  openBracket(otherPreferencesData.antialiasing);
}

void QTChildFrm::endPaint() {
  if (painter.isActive())
    painter.end();
  viewport()->repaint();
}

void QTChildFrm::redrawWholeCanvas(bool viewOnly) {
  beginPaint();
  startThinStrokeBoxes();
  if (viewOnly)
    redisplay_canvas_kept(figContext, {backBuffer->rect()});
  else
    redisplay_canvas(figContext);
  canvasThinStrokeBoxes.clear();
  keepThinStrokeBoxes();
  if (painter.isActive())
    painter.end();
  keepCanvasView();
}

void QTChildFrm::redisplayCanvas() {
  redrawWholeCanvas();
  viewport()->repaint();
}

void QTChildFrm::redisplayView() {
  redrawWholeCanvas(true);
  viewport()->repaint();
}

void QTChildFrm::redisplayCanvasUpdate() {
  redrawWholeCanvas();
  viewport()->update();
}

bool QTChildFrm::CanvasView::operator==(const CanvasView &o) const {
  return zoom == o.zoom && pixPerInchX == o.pixPerInchX && pixPerInchY == o.pixPerInchY &&
         width == o.width && height == o.height && antialias == o.antialias && gridOn == o.gridOn &&
         gridIndex == o.gridIndex && showMargin == o.showMargin && paintMode == o.paintMode &&
         background == o.background;
}

QTChildFrm::CanvasView QTChildFrm::currentView() const {
  CanvasView v;
  v.zoom = figContext->zoom;
  v.pixPerInchX = figContext->pixPerInchX;
  v.pixPerInchY = figContext->pixPerInchY;
  v.width = backBuffer->width();
  v.height = backBuffer->height();
  v.antialias = otherPreferencesData.antialiasing;
  v.gridOn = figContext->gridOn;
  v.gridIndex = figContext->gridIndex;
  v.showMargin = figContext->showMargin;
  v.paintMode = figContext->paintMode;
  v.background = gridPreferences.backgroundColour.rgba();
  return v;
}

bool QTChildFrm::holdsWholeRedraw() const {
  return canvasWhole && !painter.isActive() && canvasShiftX == figContext->shiftX &&
         canvasShiftY == figContext->shiftY && currentView() == canvasView;
}

void QTChildFrm::keepCanvasView() {
  canvasWhole = true;
  canvasView = currentView();
  canvasShiftX = figContext->shiftX;
  canvasShiftY = figContext->shiftY;
}

void QTChildFrm::clearCanvas() {
  beginPaint();
  clear_canvas(figContext, gridPreferences.backgroundColour, 0, 0, width() - 1, height() - 1);
  clearMarkerLayer(figContext, QRect(0, 0, width(), height()));
  endPaint();
}

void QTChildFrm::newMarkerLayer() {
  markerLayer = QImage(backBuffer->size(), QImage::Format_ARGB32_Premultiplied);
  markerLayer.fill(Qt::transparent);
  setMarkerLayer(figContext, &markerLayer);
}

QImage QTChildFrm::shownCanvas() const {
  QImage shown = backBuffer->copy();
  QPainter over(&shown);
  paintListPreview(figContext, &over, backBuffer->size(), shown.rect());
  over.drawImage(0, 0, markerLayer);
  return shown;
}

void QTChildFrm::refreshObjArea(FigObject *object, bool erase) {
  beginPaint();
  refresh_obj_area(figContext, object, erase);
  endPaint();
}

void QTChildFrm::refreshObjArea(QList<FigObject *> *objects, bool erase) {
  beginPaint();
  refresh_obj_area(figContext, objects, erase);
  endPaint();
}

void QTChildFrm::redisplayObjectList(QList<FigObject *> *, int depth, FigObject *) {
  beginPaint();
  redisplay_object_list(figContext, figContext->getWorkingRoot(), depth, nullptr);
  endPaint();
}

void QTChildFrm::showPointMarker() {
  beginOnBuffer();
  show_pointmarker(figContext);
  endPaint();
}

void QTChildFrm::showPointMarker(FigObject *object) {
  beginOnBuffer();
  ::showPointMarker(figContext, object);
  endPaint();
}

void QTChildFrm::drawPointmarker() {
  beginPaint();
  draw_pointmarker(figContext, 1);
  endPaint();
}

void QTChildFrm::erasePointmarker() {
  beginPaint();
  erase_pointmarker(figContext);
  endPaint();
}

void QTChildFrm::unmarkCurrentObject() {
  beginPaint();
  unmark_current_object(figContext);
  endPaint();
}

void QTChildFrm::unmarkAllUntaggedObjects() {
  beginPaint();
  ::unmarkAllUntaggedObjects(figContext);
  endPaint();
}

void QTChildFrm::showSelectedPointMarker(int x, int y) {
  beginPaint();
  ::showSelectedPointMarker(figContext, x, y);
  endPaint();
}

void QTChildFrm::paintEvent(QPaintEvent *event) {
  QPainter screen(viewport());
  const QRect area = event->rect();
  screen.drawImage(area, *backBuffer, area);
  // Objects floating with the pointer lie over the drawing, under the point
  // markers of the objects that stay.
  paintListPreview(figContext, &screen, backBuffer->size(), area);
  screen.drawImage(area, markerLayer, area);
}

void QTChildFrm::resizeEvent(QResizeEvent *event) {
  if (cornerWidget)
    cornerWidget->update();
  const int w = event->size().width();
  const int h = event->size().height();
  if (w != lastWidth || h != lastHeight) {
    if (painter.isActive())
      painter.end();
    delete backBuffer;
    backBuffer = new QImage(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    newMarkerLayer();
    updateSliders(w, h);
  }
  // A resize to the size the window had paints nothing new.
  if (!holdsWholeRedraw())
    redrawWholeCanvas(true);
  viewport()->update();
  ++resizeRedraws;
  lastWidth = w;
  lastHeight = h;
}

void QTChildFrm::redisplayAfterRanges() {
  // New scroll ranges show or hide the scroll bars only when the scroll
  // area's queued call for them runs, and the viewport's resize then
  // redraws the whole canvas once more. Letting that call run now leaves a
  // single redraw, at the size the canvas keeps.
  // A resize sets the ranges for the viewport's new size, which can show a
  // scroll bar again; a few rounds settle any page.
  const unsigned before = resizeRedraws;
  for (int round = 0; round < 4; ++round) {
    const unsigned redraws = resizeRedraws;
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (resizeRedraws == redraws)
      break;
  }
  if (resizeRedraws == before)
    redisplayView();
  else
    viewport()->repaint();
}
