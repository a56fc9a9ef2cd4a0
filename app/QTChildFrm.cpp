#include "app/QTChildFrm.h"

#include "app/QRuler.h"
#include "app/QTMainFrm.h"
#include "app/childFrameHooks.h"
#include "app/coords.h"
#include "app/fileDialogs.h"
#include "export/ExportDlg.h"
#include "fig/FigSaveFile.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/gfx_math.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/e_copy.h"
#include "modes/mode.h"
#include "modes/zoomLimits.h"
#include "preferences/FigColorDlg.h"
#include "render/gfx_primitives.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/strokeCache.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bounds of the tagged objects of a list (with line widths and arrowheads);
// false when none is tagged.
bool taggedBounds(CFigContext *ctx, QList<FigObject *> *list, int *x1, int *y1, int *x2, int *y2) {
  bool found = false;
  if (!list)
    return false;
  for (FigObject *object : *list) {
    if (!object || !object->tagged)
      continue;
    int a = 0, b = 0, c = 0, d = 0;
    object->getBounds(ctx, &a, &b, &c, &d, true, true);
    if (!found) {
      *x1 = a;
      *y1 = b;
      *x2 = c;
      *y2 = d;
      found = true;
    } else {
      *x1 = std::min(*x1, a);
      *y1 = std::min(*y1, b);
      *x2 = std::max(*x2, c);
      *y2 = std::max(*y2, d);
    }
  }
  return found;
}

} // namespace

QTChildFrm::QTChildFrm(QTMainFrm *mainFrame) : QScrollArea(nullptr), mainFrame(mainFrame) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The core's repaints (undo, redo, layers) reach documents through their
  // windows from now on.
  installDocumentWindowHooks();
  figContext = new CFigContext(this);
  figContext->setPainter(&painter);
  addRulers(gridPreferences.horzRuler, gridPreferences.vertRuler);
  backBuffer = new QImage(std::max(1, viewport()->width()), std::max(1, viewport()->height()),
                          QImage::Format_ARGB32_Premultiplied);
  connectScrollBars();
  setAttribute(Qt::WA_MouseTracking);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  lastPixelX = lastPixelY = -1;
  clearCanvas();
  exportDlg = new ExportDlg(this);
  ExportWindowCalls calls;
  calls.save = [this] { return save(); };
  calls.userFriendlyCurrentFile = [this] { return userFriendlyCurrentFile(); };
  calls.currentFilePath = [this] { return currentFile; };
  calls.untitled = [this] { return untitled; };
  exportDlg->setWindowCalls(calls);
}

QTChildFrm::~QTChildFrm() {
  // Its option objects are bound to the document deleted below.
  delete exportDlg;
  // A pending comment tip may name one of this document's objects.
  if (auto &hook = childframe::hooks().stopCommentTip)
    hook();
  pasteDocumentClosing(figContext);
  copyDocumentClosing(figContext);
  if (painter.isActive())
    painter.end();
  // The context's painter pointer must not outlive the painter.
  figContext->setPainter(nullptr);
  delete figContext;
  delete backBuffer;
}

QSize QTChildFrm::sizeHint() const {
  return QSize(600, 800);
}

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

void QTChildFrm::keepCanvasView() {
  canvasWhole = true;
  canvasView = currentView();
  canvasShiftX = figContext->shiftX;
  canvasShiftY = figContext->shiftY;
}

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
  painter.begin(&stripImage);
  painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
  startThinStrokeBoxes();
  redisplay_canvas_kept(figContext, areas);
  painter.end();
  keepThinStrokeBoxes();
  const int bpp = stripImage.depth() / 8;
  for (const QRect &strip : areas) {
    const QRect r = strip & stripImage.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(backBuffer->scanLine(y) + r.left() * bpp,
                  stripImage.constScanLine(y) + r.left() * bpp,
                  static_cast<size_t>(r.width() * bpp));
  }
}

void QTChildFrm::clearCanvas() {
  beginPaint();
  clear_canvas(figContext, gridPreferences.backgroundColour, 0, 0, width() - 1, height() - 1);
  endPaint();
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

void QTChildFrm::paintEvent(QPaintEvent *) {
  QPainter screen(viewport());
  screen.drawImage(0, 0, *backBuffer);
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
    updateSliders(w, h);
  }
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

// --- Geometry --------------------------------------------------------------

bool QTChildFrm::getMouseXY(int px, int py, bool constrained) {
  if (constrained) {
    if (ctrl_down)
      py = lastPixelY;
    if (shift_down)
      px = lastPixelX;
  }
  const bool changed = px != lastPixelX || py != lastPixelY;
  lastPixelX = px;
  lastPixelY = py;
  const float fx = 1200.0f / figContext->pixPerInchX / figContext->zoom;
  const float fy = 1200.0f / figContext->pixPerInchY / figContext->zoom;
  figX = round2(fx * static_cast<float>(std::max(px, 0) + figContext->shiftX));
  figY = round2(fy * static_cast<float>(std::max(py, 0) + figContext->shiftY));
  return changed;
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

void QTChildFrm::gridDeleted(int) {
  figContext->gridIndex = 0;
}

// --- Rulers ----------------------------------------------------------------

void QTChildFrm::addRulers(bool horizontal, bool vertical) {
  delete layout();
  delete horizontalRuler;
  delete verticalRuler;
  delete cornerWidget;
  horizontalRuler = nullptr;
  verticalRuler = nullptr;
  cornerWidget = nullptr;

  const int left = vertical ? 20 : 0;
  const int top = horizontal ? 20 : 0;
  setViewportMargins(left, top, 0, 0);
  auto *grid = new QGridLayout;
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  if (!horizontal && !vertical) {
    grid->addWidget(viewport(), 0, 0);
    setLayout(grid);
    return;
  }
  if (horizontal) {
    horizontalRuler = new QRuler(QRuler::Horizontal, this);
    horizontalRuler->setRulerUnit(figContext->pixPerInchX / 2.54 * figContext->zoom / 100);
  }
  if (vertical) {
    verticalRuler = new QRuler(QRuler::Vertical, this);
    verticalRuler->setRulerUnit(figContext->pixPerInchY / 2.54 * figContext->zoom / 100);
  }
  cornerWidget = new QWidget(this);
  cornerWidget->setBackgroundRole(QPalette::Window);
  cornerWidget->setFixedSize(left, top);
  grid->addWidget(cornerWidget, 0, 0);
  if (horizontalRuler)
    grid->addWidget(horizontalRuler, 0, 1);
  if (verticalRuler)
    grid->addWidget(verticalRuler, 1, 0);
  grid->addWidget(viewport(), 1, 1);
  setLayout(grid);
}

void QTChildFrm::updateRulers() {
  const double zoom = figContext->zoom;
  const double perUnit = figContext->metric ? 2.54 : 1.0;
  if (horizontalRuler)
    horizontalRuler->setRulerUnit(figContext->pixPerInchX / perUnit * zoom / 100);
  if (verticalRuler)
    verticalRuler->setRulerUnit(figContext->pixPerInchY / perUnit * zoom / 100);
}

void QTChildFrm::updateRulers(int originX, int originY) {
  if (horizontalRuler)
    horizontalRuler->setOrigin(originX);
  if (verticalRuler)
    verticalRuler->setOrigin(originY);
  updateRulers();
}

void QTChildFrm::viewUpdateRulers() {
  updateRulers(-figContext->shiftX, -figContext->shiftY);
}

void QTChildFrm::viewShowOffsets() {
  setSliderPositions(figContext->shiftX, figContext->shiftY);
}

// --- Zoom ------------------------------------------------------------------

int QTChildFrm::effectiveWidth() const {
  return width() - verticalScrollBar()->width();
}

int QTChildFrm::effectiveHeight() const {
  return height() - horizontalScrollBar()->height();
}

void QTChildFrm::zoomIn() {
  const float oldZoom = figContext->zoom;
  const int oldShiftX = figContext->shiftX;
  const int oldShiftY = figContext->shiftY;
  figContext->zoom = clampZoom(round(static_cast<double>(oldZoom) * 1.1, 2));
  getShift4Centering(figContext, &figContext->shiftX, &figContext->shiftY, oldShiftX, oldShiftY,
                     oldZoom, figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  updateSliders();
  redisplayAfterRanges();
}

void QTChildFrm::zoomOut() {
  const float oldZoom = figContext->zoom;
  const int oldShiftX = figContext->shiftX;
  const int oldShiftY = figContext->shiftY;
  figContext->zoom = clampZoom(round(static_cast<double>(oldZoom) / 1.1, 2));
  getShift4Centering(figContext, &figContext->shiftX, &figContext->shiftY, oldShiftX, oldShiftY,
                     oldZoom, figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}

void QTChildFrm::zoomToSelection() {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!taggedBounds(figContext, figContext->getWorkingRoot(), &x1, &y1, &x2, &y2))
    return;
  figContext->saveZoomAndShift();
  const float zoom = figContext->zoom;
  const int w =
      round2(1.0f / (1200.0f / figContext->pixPerInchX) * zoom * static_cast<float>(x2 - x1));
  const int h =
      round2(1.0f / (1200.0f / figContext->pixPerInchY) * zoom * static_cast<float>(y2 - y1));
  // An extent of 0 pixels leaves that direction unbounded; with both 0 the
  // zoom goes to its maximum.
  double factor = static_cast<double>(MAX_ZOOM) / zoom;
  bool bounded = false;
  if (w > 0) {
    factor = width() * 0.8 / w;
    bounded = true;
  }
  if (h > 0) {
    const double fh = height() * 0.8 / h;
    factor = bounded ? std::min(factor, fh) : fh;
  }
  figContext->zoom = clampZoom(round(factor * zoom, 2));
  getShift4Centering(figContext, &figContext->shiftX, &figContext->shiftY, x1 + (x2 - x1) / 2,
                     y1 + (y2 - y1) / 2, figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}

void QTChildFrm::zoomToSelectionRevert() {
  if (figContext->savedZoom == -1.0f)
    return;
  figContext->revertZoomAndShift();
  figContext->zoom = clampZoom(figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}

// --- Document --------------------------------------------------------------

void QTChildFrm::newFile() {
  static int sequenceNumber = 1;
  untitled = true;
  figContext->resetModifiedflag();
  currentFile = tr("document%1.fig").arg(sequenceNumber++);
  setWindowTitle(currentFile + QStringLiteral("[*]"));
}

bool QTChildFrm::loadFile(const QString &fileName) {
  const bool ok = load_file(figContext, fileName);
  if (!ok)
    return false;
  if (pointmarker_shown)
    showPointMarker();
  updateRulers();
  updateSliders();
  setCurrentFile(fileName);
  QDir::setCurrent(QFileInfo(currentFile).absolutePath());
  QLOG_INFO() << "opened file " << currentFile;
  return true;
}

bool QTChildFrm::save() {
  // What is written is the drawing, never a half-traced object.
  cancelGesture();
  return untitled ? saveAs() : saveFile(currentFile);
}

bool QTChildFrm::saveAs() {
  cancelGesture();
  QString fileName = askSaveFileName(this, tr("Save As"), currentFile);
  if (fileName.isEmpty())
    return false;
  if (!fileName.contains(QStringLiteral(".fig"), Qt::CaseInsensitive))
    fileName +=
        fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("fig") : QStringLiteral(".fig");
  return saveFile(fileName);
}

bool QTChildFrm::saveFile(const QString &fileName) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString backup = fileName + QStringLiteral(".bak");
  // The backup holds the file's previous content: replaced only by a complete
  // copy, so a full disk leaves the earlier one.
  QString why;
  if (!QFile::exists(fileName)) {
    QFile::remove(backup);
  } else if (!backUpFile(fileName, backup, &why)) {
    QLOG_WARN() << "Couldn't back up" << fileName << "as" << backup << why;
  }
  const bool ok = write_file(figContext, fileName);
  if (ok)
    figContext->resetModifiedflag();
  QApplication::restoreOverrideCursor();
  // A document that was not written keeps its name: naming it after a file
  // that does not hold it would let the next Save write somewhere unasked.
  if (!ok)
    return false;
  setCurrentFile(fileName);
  QDir::setCurrent(QFileInfo(currentFile).absolutePath());
  return true;
}

bool QTChildFrm::maybeSave() {
  if (!figContext->modified)
    return true;
  const int answer =
      hooks::messageBox(hooks::MessageKind::Warning, tr("Save changes?"),
                        tr("'%1' has been modified.\nDo you want to save your changes?")
                            .arg(userFriendlyCurrentFile()),
                        hooks::Save | hooks::Discard | hooks::Cancel, hooks::NoButton);
  if (answer == hooks::Save)
    return save();
  return answer == hooks::Discard;
}

void QTChildFrm::closeEvent(QCloseEvent *event) {
  // A gesture of a closing document ends here, before its handlers could
  // reach a document that is gone or the question below counts its traces.
  cancelGesture();
  const bool accepted = maybeSave();
  // The keys may have been released while the question was open.
  shift_down = false;
  ctrl_down = false;
  if (!accepted) {
    // A refused close leaves the window, its panels and its colour dialog
    // exactly as they were.
    event->ignore();
    return;
  }
  if (mainFrame) {
    // Only this document's ties are cut: while the main window closes all
    // documents, one that refuses must stay bound.
    if (mainFrame->colorDlg && mainFrame->colorDlg->boundContext() == figContext)
      mainFrame->colorDlg->updateAll(nullptr);
    QTChildFrm *shown = mainFrame->activeMdiChild();
    if (!shown || shown == this) {
      mainFrame->setCompoundButtonsState(false, false, false, false);
      mainFrame->setConvertLineSplineButtonState(false);
      mainFrame->setAlignButtonsState(false);
      update_layers(nullptr);
    }
  }
  // The document's LaTeX previews stop now, not whenever the window goes.
  stopTexPreviews(figContext);
  event->accept();
}

void QTChildFrm::setCurrentFile(const QString &fileName) {
  const QFileInfo info(fileName);
  currentFile = info.exists() ? info.canonicalFilePath() : fileName;
  untitled = false;
  setWindowModified(false);
  setWindowTitle(userFriendlyCurrentFile() + QStringLiteral("[*]"));
}

void QTChildFrm::exportFigure(bool again) {
  exportDlg->setFigContext(figContext);
  exportDlg->setPathAndName(QDir::toNativeSeparators(currentFile));
  if (again && exportDlg->exportedOnce) {
    exportDlg->doExportAgain();
    return;
  }
  exportDlg->setModal(true);
  exportDlg->show();
  exportDlg->exec();
}

QString QTChildFrm::userFriendlyCurrentFile() const {
  return strippedName(currentFile);
}

QString QTChildFrm::strippedName(const QString &fullFileName) {
  return QFileInfo(fullFileName).fileName();
}
