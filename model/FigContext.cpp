#include "model/FigContext.h"

#include "model/ObjectFunctions.h"
#include "model/colorMath.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_free.h"
#include "model/w_layers.h"

#include <climits>

FigDrawing::~FigDrawing() {
  deleteObjectList(&objects);
  for (unsigned int *table : std::as_const(shades))
    delete[] table;
  shades.clear();
}

CFigContext::CFigContext() : CFigContext(nullptr) {}

CFigContext::CFigContext(QTChildFrm *f) : frame(f), undoQueue(this, UNDO_STEP_LIMIT) {
  zoom = 1.0f;
  setPixPerInch();
  initMembers();
}

CFigContext::~CFigContext() {
  // Whatever is kept about where this drawing's objects lie is let go: a
  // document made later may take the same memory.
  bumpGeometryStamp();
  free_points(tracePoints);
  delete movingObjects;
  delete pendingActions;
  delete reshapeCopy;
  delete previewObject;
  // The undo queue and then the drawing are destroyed as members, in reverse
  // order of declaration.
}

void CFigContext::initMembers() {
  workingRoot = nullptr;
  modified = false;
  undoQueue.context = this;
  // A reset document lets go of the gesture state it still owns.
  delete pendingActions;
  pendingActions = nullptr;
  delete movingObjects;
  movingObjects = nullptr;
  delete previewObject;
  previewObject = nullptr;
  curObject = nullptr;
  delete reshapeCopy;
  reshapeCopy = nullptr;
  tracePoints = nullptr;
  traceTail = nullptr;
  shiftX = 0;
  shiftY = 0;
  savedShiftX = 0;
  savedShiftY = 0;
  savedZoom = -1.0f;
  gridOn = gridPreferences.gridOn;
  gridIndex = gridPreferences.gridIndex;
  magnetMode = gridPreferences.magnetMode;
  metric = gridPreferences.metric;
  landscape = false;
  paperIndex = 13;
  showMargin = true;
  flushLeft = true;
  multiplePages = false;
  magnification = 100.0f;
  dontHide1ptThickness = false;
  penColor = 0;
  fillColor = 7;
  areaFill = -1;
  transparentColor = -2;
  paintMode = 10;
  reset_layers(this);
  reset_depths(this);
  linkCursorShown = false;
  lastId = 0;
  savedAsLatin1 = false;
}

QList<FigObject *> *CFigContext::getWorkingRoot() {
  return workingRoot ? workingRoot : &drawing.objects;
}

long CFigContext::getNextId() {
  return ++lastId;
}

void CFigContext::setPainter(QPainter *p) {
  painter = p;
}

void CFigContext::setPixPerInch() {
  switch (gridPreferences.dpiAtZoom100) {
  case 1: {
    float dpiX = 80.0f, dpiY = 80.0f;
    auto &windowDpi = hooks::windowHooks().windowDpi;
    if (!frame || !windowDpi || !windowDpi(frame, &dpiX, &dpiY) || dpiX <= 0.0f || dpiY <= 0.0f) {
      dpiX = 80.0f;
      dpiY = 80.0f;
    }
    pixPerInchX = dpiX;
    pixPerInchY = dpiY;
    break;
  }
  case 2:
    pixPerInchX = pixPerInchY = 72.0f;
    break;
  default:
    pixPerInchX = pixPerInchY = 80.0f;
    break;
  }
}

void CFigContext::setModifiedflag() {
  // Every caller has just recorded its change as a step, which has let go
  // of what the change made out of date.
  modified = true;
  if (frame)
    hooks::setWindowModified(this, true);
}

void CFigContext::resetModifiedflag() {
  modified = false;
  if (frame)
    hooks::setWindowModified(this, false);
}

void CFigContext::saveZoomAndShift() {
  savedShiftX = shiftX;
  savedShiftY = shiftY;
  savedZoom = zoom;
}

void CFigContext::revertZoomAndShift() {
  // Nothing saved yet: a zoom of -1 must never reach the view.
  if (savedZoom == -1.0f)
    return;
  shiftX = savedShiftX;
  shiftY = savedShiftY;
  zoom = savedZoom;
}

bool CFigContext::getDontHide1ptThickness() const {
  return true;
}

void CFigContext::setDontHide1ptThickness(bool value) {
  dontHide1ptThickness = value;
}

bool CFigContext::isValidUserColorIndex(unsigned int n) const {
  if (n < 32)
    return false;
  const unsigned int key = n - 32;
  if (key > unsigned(INT_MAX))
    return false;
  return drawing.userColors.contains(int(key));
}

int CFigContext::freeUserColorKey() const {
  for (int k = 0; k < USER_COLOR_KEY_COUNT; k++)
    if (!drawing.userColors.contains(k))
      return k;
  return -1;
}

int CFigContext::userColorKeyOf(QColor c) const {
  for (auto it = drawing.userColors.cbegin(); it != drawing.userColors.cend(); ++it)
    if (it.value().rgb() == c.rgb())
      return it.key();
  return -1;
}

int CFigContext::addUserColor(QColor c) {
  if (!c.isValid())
    return -1;
  const int key = freeUserColorKey();
  if (key < 0)
    return -1;
  drawing.userColors.insert(key, c);
  delete[] drawing.shades.value(key, nullptr);
  drawing.shades.insert(key, create_shades(c.red(), c.green(), c.blue()));
  return key;
}
