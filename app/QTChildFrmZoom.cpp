// Zooming the document window in and out and to the selection.

#include "app/QTChildFrm.h"

#include "app/coords.h"
#include "model/gfx_math.h"
#include "modes/zoomLimits.h"
#include "render/texBatch.h"

#include <QScrollBar>
#include <algorithm>

namespace {

// Bounds of the tagged objects of a list (with line widths and arrowheads);
// false when none is tagged.
bool taggedBounds(CFigContext *ctx, QList<FigObject *> *list, int *x1, int *y1, int *x2, int *y2) {
  bool found = false;
  // The outputs are written only once a tagged object turns up, so on false they keep the caller's
  // values; a null list counts as empty.
  if (!list)
    return false;
  for (FigObject *object : *list) {
    if (!object || !object->tagged)
      continue;
    int a = 0, b = 0, c = 0, d = 0;
    object->getBounds(ctx, &a, &b, &c, &d, true, true);
    // The first tagged object sets the box outright; merging it into zeros would stretch the box
    // to the page's origin.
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

// --- Zoom ------------------------------------------------------------------

int QTChildFrm::effectiveWidth() const {
  return width() - verticalScrollBar()->width();
}

int QTChildFrm::effectiveHeight() const {
  return height() - horizontalScrollBar()->height();
}

void QTChildFrm::zoomIn() {
  // The old zoom and shift are copied first because the lines below overwrite them in figContext,
  // while the centring needs both the old and the new values.
  const float oldZoom = figContext->zoom;
  const int oldShiftX = figContext->shiftX;
  const int oldShiftY = figContext->shiftY;
  figContext->zoom = clampZoom(round(static_cast<double>(oldZoom) * 1.1, 2));
  getShift4Centering(figContext, &figContext->shiftX, &figContext->shiftY, oldShiftX, oldShiftY,
                     oldZoom, figContext->zoom);
  // A ruler's origin is the negated shift: with the page scrolled 300 pixels, its zero lies at
  // -300.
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
  // Ranges come before positions: a scroll bar clamps its value to its range, and updateSliders
  // sets a shift to 0 where the window is larger than the page.
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}

void QTChildFrm::zoomToSelection() {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!taggedBounds(figContext, figContext->getWorkingRoot(), &x1, &y1, &x2, &y2))
    return;
  // Saved only after the check above, so a call with nothing tagged keeps the earlier saved view.
  figContext->saveZoomAndShift();
  const float zoom = figContext->zoom;
  // The extent in pixels at the present zoom, from 1200 figure units to the inch: 2400 units at 80
  // pixels per inch and zoom 1 give 160.
  const int w =
      round2(1.0f / (1200.0f / figContext->pixPerInchX) * zoom * static_cast<float>(x2 - x1));
  const int h =
      round2(1.0f / (1200.0f / figContext->pixPerInchY) * zoom * static_cast<float>(y2 - y1));
  // An extent of 0 pixels leaves that direction unbounded; with both 0 the
  // zoom goes to its maximum.
  double factor = static_cast<double>(MAX_ZOOM) / zoom;
  bool bounded = false;
  if (w > 0) {
    // The selection is to fill 80% of the window. For 160 pixels in a window 800 wide the factor
    // is 640 / 160 = 4; if the height allows 6, the smaller factor wins so that both directions
    // fit.
    factor = width() * 0.8 / w;
    bounded = true;
  }
  if (h > 0) {
    const double fh = height() * 0.8 / h;
    factor = bounded ? std::min(factor, fh) : fh;
  }
  // The factor is relative to the zoom at which w and h were measured, hence the product.
  figContext->zoom = clampZoom(round(factor * zoom, 2));
  getShift4Centering(figContext, &figContext->shiftX, &figContext->shiftY, x1 + (x2 - x1) / 2,
                     y1 + (y2 - y1) / 2, figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}

void QTChildFrm::zoomToSelectionRevert() {
  // A savedZoom of -1 marks that no view was saved.
  if (figContext->savedZoom == -1.0f)
    return;
  figContext->revertZoomAndShift();
  figContext->zoom = clampZoom(figContext->zoom);
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  updateSliders();
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayAfterRanges();
}
