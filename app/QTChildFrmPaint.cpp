// The document window's canvas: painting brackets, whole and partial
// redraws, point markers, and the paint and resize events.

#include "app/QTChildFrm.h"

#include "model/settings.h"
#include "model/turnShare.h"
#include "model/workPacing.h"
#include "modes/e_elastic.h"
#include "render/figAreas.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_primitives.h"
#include "render/markers.h"
#include "render/strokeCache.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <array>

// --- Paint bracket ---------------------------------------------------------

void QTChildFrm::beginOnBuffer() {
  canvasWhole = false;
  // What paints on the canvas paints over the picture it shows.
  if (movePending && !painter.isActive())
    showMovedPicture();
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
  // An edit may have let go of the grid of a large figure's objects.
  if (sliceTimer && !sliceTimer->isActive() && topLevelGridWanted(figContext))
    sliceTimer->start();
}

namespace {
// The longest stretch a whole redraw paints before the window handles its
// events again.
constexpr qint64 SLICE_NS = 30'000'000;
// The same for building the grid of the top-level objects while idle: an
// edit that comes meanwhile waits for no longer than this.
constexpr qint64 GRID_SLICE_NS = 10'000'000;
// A slice run from within long work that lets the window answer (reading a
// figure) shares that turn with the work's own slice and whatever else the
// turn handles (the first paint of a new window): it takes a third.
constexpr qint64 PACED_SLICE_NS = 10'000'000;

// A slice of the canvas takes its own budget, whatever the other slices of
// these turns took: they wait for the canvas's, not it for theirs.
qint64 sliceBudget() {
  return pacing::active() ? PACED_SLICE_NS : SLICE_NS;
}
} // namespace

void QTChildFrm::redrawWholeCanvas(bool viewOnly, bool firstSliceNow) {
  if (painter.isActive())
    painter.end();
  // A paint under way is for a view or a drawing that is gone.
  if (wholeRedraw) {
    wholePaintStarts += unsigned(wholeRedraw->starts());
    spareCanvas = std::move(wholeRedraw->image());
    wholeRedraw.reset();
  }
  sliceTimer->stop();
  // The whole redraw paints whatever waited.
  dropAreaRepaints();
  canvasWhole = false;
  if (spareCanvas.size() != backBuffer->size() || spareCanvas.format() != backBuffer->format())
    spareCanvas = QImage(backBuffer->size(), backBuffer->format());
  wholeRedraw = std::make_unique<SlicedRedraw>(figContext, std::move(spareCanvas),
                                               otherPreferencesData.antialiasing, viewOnly);
  redrawView = currentView();
  redrawShiftX = figContext->shiftX;
  redrawShiftY = figContext->shiftY;
  // A drawing that paints within the slice is shown at once, as before: the
  // slice is the step's own (a zoom, an edit), whatever the slices of the
  // turns before took.
  if (firstSliceNow) {
    const turnshare::Slice slice(false);
    if (wholeRedraw->run(sliceBudget()) && takeFinishedPaint()) {
      if (topLevelGridWanted(figContext))
        sliceTimer->start();
      return;
    }
  }
  // The picture moved to the new view is drawn as the window shows it; an
  // image of it is made in a slice of its own, or when something paints on
  // the canvas: making it in the turn of the first slice would double that
  // turn.
  movePending = pictureMovable();
  showPaintedSoFar = !movePending;
  sliceTimer->start();
}

namespace {

// Copies the pixels of from within region onto onto, of the same size.
void copyRegion(const QImage &from, const QRegion &region, QImage *onto) {
  if (region.isEmpty())
    return;
  QPainter painter(onto);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect &r : region)
    painter.drawImage(r, from, r);
}

} // namespace

bool QTChildFrm::takeFinishedPaint() {
  if (!wholeRedraw || !wholeRedraw->done())
    return false;
  if (painter.isActive())
    painter.end();
  // Where an edit repainted the canvas while the paint went on, the canvas
  // shows the drawing as it is now.
  copyRegion(*backBuffer, wholeRedraw->repaintedMeanwhile(), &wholeRedraw->image());
  backBuffer->swap(wholeRedraw->image());
  spareCanvas = std::move(wholeRedraw->image());
  wholePaintStarts += unsigned(wholeRedraw->starts());
  canvasThinStrokeBoxes.clear();
  for (const QRect &box : wholeRedraw->thinStrokeBoxes())
    canvasThinStrokeBoxes.insert(box.translated(figContext->shiftX, figContext->shiftY));
  wholeRedraw.reset();
  sliceTimer->stop();
  resizedFrom = QImage();
  showPaintedSoFar = false;
  movePending = false;
  markerLayerUnclear = false;
  keepCanvasView();
  pictureKnown = true;
  pictureScaleX = screenScaleX(figContext);
  pictureScaleY = screenScaleY(figContext);
  pictureShiftX = figContext->shiftX;
  pictureShiftY = figContext->shiftY;
  return true;
}

void QTChildFrm::paintSlice() {
  // The image of the objects floating with the pointer goes first: it is
  // what the pointer carries. The slices of the canvas follow its end.
  if (listPreviewUnderWay(figContext)) {
    ++listPreviewSlices;
    paintListPreviewSlice(figContext, backBuffer->size(), SLICE_NS);
    viewport()->update();
    sliceTimer->start();
    return;
  }
  if (!wholeRedraw && !areaRepaintsPending()) {
    // With nothing left to paint, the window prepares what lets an edit of
    // a large figure repaint its area without walking every object. Its
    // slices are short, and do not wait for the share.
    const turnshare::Slice slice(false);
    if (buildTopLevelGrid(figContext, GRID_SLICE_NS))
      sliceTimer->start();
    return;
  }
  // A bracket left open by whoever runs a nested event loop is theirs: the
  // paint waits until it closes.
  if (painter.isActive()) {
    sliceTimer->start();
    return;
  }
  // Previews read in while the paint goes on show as it reaches their
  // texts; read after its end, each would have its area painted again.
  // Their reading waits for the share the paint's slices use up: the paint
  // leaves it the few turns that free the share, and goes on after at most
  // a few more.
  constexpr int MOST_TURNS_LEFT = 16;
  if (turnshare::yieldingWaits()) {
    if (++turnsLeftToWaiting <= MOST_TURNS_LEFT) {
      sliceTimer->start();
      return;
    }
    turnshare::forgetWaiting();
  }
  turnsLeftToWaiting = 0;
  const qint64 budget = sliceBudget();
  const turnshare::Slice slice(false);
  if (!wholeRedraw) {
    if (paintAreaSlice(budget) || topLevelGridWanted(figContext))
      sliceTimer->start();
    return;
  }
  // The view changed without a redraw of its own: the paint starts again
  // for the view as it is, trusting nothing kept.
  if (!wholeRedrawUnderWay()) {
    redrawWholeCanvas();
    viewport()->update();
    return;
  }
  // The canvas image becomes the moved picture in a slice of its own: a
  // canvas of a new size is slow to fill the first time.
  if (movePending) {
    showMovedPicture();
    sliceTimer->start();
    return;
  }
  if (wholeRedraw->run(budget) && takeFinishedPaint()) {
    viewport()->update();
    // Areas noted while it painted may show what it painted before them.
    if (areaRepaintsPending() || topLevelGridWanted(figContext))
      sliceTimer->start();
    return;
  }
  if (showPaintedSoFar)
    viewport()->update();
  sliceTimer->start();
}

QRect QTChildFrm::viewFigArea() const {
  return figAreaOfScreen(figContext, backBuffer->rect());
}

void QTChildFrm::noteWaitingArea(const QRect &area) {
  // Beyond this many areas, walking them for every object costs more than
  // painting their bounds.
  constexpr qsizetype MAX_WAITING_AREAS = 256;
  for (const QRect &waiting : std::as_const(waitingAreas))
    if (waiting.contains(area))
      return;
  waitingAreas.removeIf([&](const QRect &waiting) { return area.contains(waiting); });
  waitingAreas.append(area);
  if (waitingAreas.size() <= MAX_WAITING_AREAS)
    return;
  // Past the limit the areas are gathered per tile of their bounds, each
  // tile keeping the bounds of the parts within it: the arrived previews of
  // a dense view lie all over it, and the bounds of them all would repaint
  // every object of the view.
  constexpr int TILES = 16;
  static_assert(TILES * TILES <= MAX_WAITING_AREAS);
  QRect bounds;
  for (const QRect &waiting : std::as_const(waitingAreas))
    bounds |= waiting;
  const qint64 tileW = (qint64(bounds.width()) + TILES - 1) / TILES;
  const qint64 tileH = (qint64(bounds.height()) + TILES - 1) / TILES;
  auto tileRect = [&](int tx, int ty) {
    return QRect(int(bounds.left() + tx * tileW), int(bounds.top() + ty * tileH), int(tileW),
                 int(tileH));
  };
  std::array<QRect, TILES * TILES> tiles{};
  for (const QRect &waiting : std::as_const(waitingAreas)) {
    const int tx1 = int((waiting.left() - bounds.left()) / tileW);
    const int tx2 = int((waiting.right() - bounds.left()) / tileW);
    const int ty1 = int((waiting.top() - bounds.top()) / tileH);
    const int ty2 = int((waiting.bottom() - bounds.top()) / tileH);
    for (int ty = ty1; ty <= ty2; ++ty)
      for (int tx = tx1; tx <= tx2; ++tx)
        tiles[size_t(ty * TILES + tx)] |= waiting & tileRect(tx, ty);
  }
  waitingAreas.clear();
  for (const QRect &tile : tiles)
    if (!tile.isEmpty())
      waitingAreas.append(tile);
}

void QTChildFrm::repaintAreasLater(const QList<QRect> &areas) {
  const QRect view = viewFigArea();
  bool noted = false;
  for (const QRect &area : areas) {
    const QRect in = area.normalized() & view;
    if (in.isEmpty())
      continue;
    noteWaitingArea(in);
    noted = true;
    ++areasNoted;
  }
  areaRequests += noted ? 1 : 0;
  // Started again even when running: a timer started earlier in the edit,
  // or before it, is due before what waited for the edit to end, and the
  // first slice would share that turn with the edit. A paint under way
  // keeps its turn, so that requests coming one after the other cannot hold
  // it back.
  if (noted && (!sliceTimer->isActive() || (!wholeRedraw && !areaRedraw)))
    sliceTimer->start();
}

void QTChildFrm::dropAreaRepaints() {
  endAreaRedraw();
  waitingAreas.clear();
}

void QTChildFrm::endAreaRedraw() {
  // Its image serves the next paint, whole or of an area: a new image of
  // the canvas's size, its memory touched for the first time, can cost
  // more than a slice.
  if (areaRedraw && spareCanvas.isNull())
    spareCanvas = std::move(areaRedraw->image());
  areaRedraw.reset();
  areasUnderWay.clear();
}

bool QTChildFrm::paintAreaSlice(qint64 budgetNs) {
  // The view moved under the repaint: its areas wait again, to be painted
  // where they lie now.
  if (areaRedraw && (areaShiftX != figContext->shiftX || areaShiftY != figContext->shiftY ||
                     !(currentView() == areaView))) {
    const QVector<QRect> again = areasUnderWay;
    endAreaRedraw();
    for (const QRect &area : again)
      noteWaitingArea(area);
  }
  if (!areaRedraw) {
    const QRect view = viewFigArea();
    QVector<QRect> areas;
    for (const QRect &waiting : std::as_const(waitingAreas))
      if (const QRect in = waiting & view; !in.isEmpty())
        areas.append(in);
    waitingAreas.clear();
    if (areas.isEmpty())
      return false;
    // Only the areas' pixels are painted and taken back: the rest of the
    // image need not hold the canvas.
    QImage image = std::move(spareCanvas);
    if (image.size() != backBuffer->size() || image.format() != backBuffer->format())
      image = QImage(backBuffer->size(), backBuffer->format());
    areaRedraw = std::make_unique<SlicedRedraw>(figContext, std::move(image),
                                                otherPreferencesData.antialiasing, areas);
    areasUnderWay = areas;
    areaView = currentView();
    areaShiftX = figContext->shiftX;
    areaShiftY = figContext->shiftY;
  }
  ++areaRepaintSlices;
  if (!areaRedraw->run(budgetNs))
    return true;
  const QRegion painted = areaRedraw->screenAreas();
  // Where an edit repainted the canvas while the area painted, the canvas
  // already shows the drawing as it is now.
  copyRegion(areaRedraw->image(), painted - areaRedraw->repaintedMeanwhile(), backBuffer);
  for (const QRect &box : areaRedraw->thinStrokeBoxes())
    canvasThinStrokeBoxes.insert(box.translated(figContext->shiftX, figContext->shiftY));
  for (const QRect &r : painted)
    areaRepaintPixels += quint64(r.width()) * quint64(r.height());
  endAreaRedraw();
  ++areaRepaints;
  viewport()->update(painted);
  return !waitingAreas.isEmpty();
}

bool QTChildFrm::pictureMovable() const {
  const QImage &before = resizedFrom.isNull() ? *backBuffer : resizedFrom;
  return pictureKnown && !before.isNull() && pictureScaleX > 0.0f && pictureScaleY > 0.0f;
}

void QTChildFrm::drawMovedPicture(QPainter *onto) const {
  const QImage &before = resizedFrom.isNull() ? *backBuffer : resizedFrom;
  // A pixel at x shows the page at (x + shift) / scale.
  const qreal rx = qreal(screenScaleX(figContext)) / pictureScaleX;
  const qreal ry = qreal(screenScaleY(figContext)) / pictureScaleY;
  onto->setTransform(QTransform(rx, 0, 0, ry, pictureShiftX * rx - figContext->shiftX,
                                pictureShiftY * ry - figContext->shiftY));
  onto->drawImage(0, 0, before);
}

void QTChildFrm::showMovedPicture() {
  movePending = false;
  if (!pictureMovable()) {
    showPaintedSoFar = true;
    return;
  }
  const float scaleX = screenScaleX(figContext);
  const float scaleY = screenScaleY(figContext);
  QImage moved(backBuffer->size(), backBuffer->format());
  moved.fill(gridPreferences.backgroundColour);
  {
    QPainter onto(&moved);
    drawMovedPicture(&onto);
  }
  backBuffer->swap(moved);
  resizedFrom = QImage();
  pictureScaleX = scaleX;
  pictureScaleY = scaleY;
  pictureShiftX = figContext->shiftX;
  pictureShiftY = figContext->shiftY;
  showPaintedSoFar = false;
}

bool QTChildFrm::paintPending() const {
  return wholeRedraw || areaRepaintsPending() || listPreviewUnderWay(figContext);
}

bool QTChildFrm::wholeRedrawUnderWay() const {
  return wholeRedraw && redrawShiftX == figContext->shiftX && redrawShiftY == figContext->shiftY &&
         currentView() == redrawView;
}

bool QTChildFrm::wholeRedrawPainting() const {
  return wholeRedrawUnderWay() && wholeRedraw->painting();
}

void QTChildFrm::finishPaint() {
  while (paintListPreviewSlice(figContext, backBuffer->size(), -1)) {
  }
  if (!wholeRedraw && !areaRepaintsPending())
    return;
  if (wholeRedraw && !wholeRedrawUnderWay())
    redrawWholeCanvas();
  if (wholeRedraw) {
    wholeRedraw->run(-1);
    takeFinishedPaint();
  }
  if (areaRepaintsPending()) {
    if (painter.isActive())
      painter.end();
    while (paintAreaSlice(-1)) {
    }
  }
  viewport()->update();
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

void QTChildFrm::newMarkerLayer(bool clear) {
  // Showing a window resizes it several times over in one turn, and memory
  // is slow to touch the first time: the layer of a new size lies in the
  // memory of the one before while that is large enough, and is cleared by
  // the whole redraw the resize starts, in a slice of its own.
  const QSize size = backBuffer->size();
  const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
  markerLayer = QImage();
  if (markerStore.sizeInBytes() < bytesPerLine * size.height())
    markerStore = QImage(size, QImage::Format_ARGB32_Premultiplied);
  markerLayer = QImage(markerStore.bits(), size.width(), size.height(), bytesPerLine,
                       QImage::Format_ARGB32_Premultiplied);
  if (clear)
    markerLayer.fill(Qt::transparent);
  markerLayerUnclear = !clear;
  setMarkerLayer(figContext, &markerLayer);
}

bool QTChildFrm::markerLayerShown() const {
  return !markerLayerUnclear || (wholeRedraw && wholeRedraw->markersCleared());
}

QImage QTChildFrm::shownCanvas() {
  finishPaint();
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
  const bool redrawShown =
      showPaintedSoFar && wholeRedraw && wholeRedraw->image().size() == backBuffer->size();
  if (redrawShown && !wholeRedraw->begun())
    screen.fillRect(area, gridPreferences.backgroundColour);
  else if (redrawShown)
    screen.drawImage(area, wholeRedraw->image(), area);
  else if (!movePending)
    screen.drawImage(area, *backBuffer, area);
  else {
    screen.fillRect(area, gridPreferences.backgroundColour);
    screen.save();
    screen.setClipRect(area);
    drawMovedPicture(&screen);
    screen.restore();
  }
  // Objects floating with the pointer lie over the drawing, under the point
  // markers of the objects that stay.
  paintListPreview(figContext, &screen, backBuffer->size(), area);
  if (markerLayerShown())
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
    // Kept to be shown moved while a redraw at the new size paints.
    if (resizedFrom.isNull())
      resizedFrom.swap(*backBuffer);
    delete backBuffer;
    backBuffer = new QImage(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    // An ended painter still names its last device, and code outside a
    // bracket asks it for the canvas size: it must not name the image just
    // freed, now that a whole redraw paints with a painter of its own.
    painter.begin(backBuffer);
    painter.end();
    newMarkerLayer(false);
    updateSliders(w, h);
  }
  // A resize to the size the window had paints nothing new.
  // Showing a window resizes it several times over in one turn: each
  // resize starts the redraw, and the slices paint it for the size it ends
  // at.
  if (!holdsWholeRedraw() && !wholeRedrawUnderWay())
    redrawWholeCanvas(true, false);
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
