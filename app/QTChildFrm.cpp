#include "app/QTChildFrm.h"

#include "app/QRuler.h"
#include "app/childFrameHooks.h"
#include "export/ExportDlg.h"
#include "model/freeInTurns.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "modes/e_clipboard.h"
#include "modes/e_copy.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "render/markers.h"
#include "render/texBatch.h"
#include <QTimer>
#include <algorithm>
#include <utility>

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
  newMarkerLayer();
  sliceTimer = new QTimer(this);
  sliceTimer->setSingleShot(true);
  sliceTimer->setInterval(0);
  connect(sliceTimer, &QTimer::timeout, this, [this] { paintSlice(); });
  // Pasted or dragged objects float over the canvas; the image of many is
  // painted by the slices, as the canvas is.
  showListPreviewsOver(figContext, true, [this] {
    if (!sliceTimer->isActive())
      sliceTimer->start();
  });
  connectScrollBars();
  setAttribute(Qt::WA_MouseTracking);
  viewport()->setMouseTracking(true);
  // The paint event covers all it is asked for with the canvas or the
  // background: a fill of the viewport beforehand would only cost a new
  // window's first paint a whole screen of memory touched twice.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  lastPixelX = lastPixelY = -1;
  clearCanvas();
}

ExportDlg *QTChildFrm::exportDialog() {
  if (exportDlg)
    return exportDlg;
  exportDlg = new ExportDlg(this);
  ExportWindowCalls calls;
  calls.save = [this] { return save(); };
  calls.userFriendlyCurrentFile = [this] { return userFriendlyCurrentFile(); };
  calls.currentFilePath = [this] { return currentFile; };
  calls.untitled = [this] { return untitled; };
  exportDlg->setWindowCalls(calls);
  return exportDlg;
}

QTChildFrm::~QTChildFrm() {
  // Its option objects are bound to the document deleted below.
  delete exportDlg;
  // A pending comment tip may name one of this document's objects.
  childframe::stopCommentTip();
  pasteDocumentClosing(figContext);
  copyDocumentClosing(figContext);
  // A paint under way is dropped, before the document it paints.
  wholeRedraw.reset();
  areaRedraw.reset();
  if (painter.isActive())
    painter.end();
  // The context's painter pointer must not outlive the painter.
  figContext->setPainter(nullptr);
  setMarkerLayer(figContext, nullptr);
  showListPreviewsOver(figContext, false);
  freeObjectsInTurns(std::exchange(figContext->drawing.objects, {}));
  delete figContext;
  delete backBuffer;
}

QSize QTChildFrm::sizeHint() const {
  return QSize(600, 800);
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
