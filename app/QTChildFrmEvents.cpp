// Pointer, wheel and key input of the document window: positions become FIG
// units, are snapped, and reach the current mode's handlers inside the paint
// bracket.

#include "app/QRuler.h"
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/childFrameHooks.h"
#include "edit/gridSnap.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "modes/mode.h"
#include "render/grid.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

void requestButtonStates(QTChildFrm *frame) {
  if (auto &hook = childframe::hooks().updateButtonStates)
    hook(frame);
}

void requestDeselectAll(QTChildFrm *frame) {
  if (auto &hook = childframe::hooks().deselectAll)
    hook(frame);
}

// A pointer event carries the keyboard's modifiers as they are: Shift or
// Ctrl pressed or released while another widget (a field of an attribute
// page) had the keyboard reach the canvas this way, and not through its key
// events.
void followModifiers(CFigContext *ctx, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  ctrl_down = modifiers & Qt::ControlModifier;
  if (shift == shift_down)
    return;
  shift_down = shift;
  if (canvas_qualifier_proc)
    canvas_qualifier_proc(ctx, 0, 0);
}

} // namespace

void snapCursor(CFigContext *ctx, int *x, int *y) {
  const int flags = gridPreferences.snapFlags;
  if (flags == 0 || !action_on)
    return;
  if (isSnapObjectsCommand()) {
    if ((flags & 2) && roundCoordsToObjectPoint(ctx, x, y))
      return;
    if (flags & 1) {
      settleGrips(ctx);
      roundCoordsSnapCurObjectToGrid(ctx, static_cast<Orientation>(horizGrip),
                                     static_cast<Orientation>(vertGrip), fix_x, fix_y, x, y,
                                     dragSnapBox(ctx));
    }
    return;
  }
  if (cur_command == cmd::SelectObjects)
    return;
  if ((flags & 2) && roundCoordsToObjectPoint(ctx, x, y))
    return;
  if (flags & 1)
    roundCoords(ctx, x, y);
}

void QTChildFrm::mousePressEvent(QMouseEvent *event) {
  childframe::stopCommentTip();
  // The handlers hold the fixed points of another document's gesture: a
  // press here gives that gesture up where it runs and starts nothing.
  if (gestureInProgress() && !holdsGesture()) {
    if (QTChildFrm *owner = mainFrame ? mainFrame->activeMdiChild() : nullptr)
      owner->endGesture();
    return;
  }
  followModifiers(figContext, event->modifiers());
  const QPointF pos = event->position();
  const int px = static_cast<int>(pos.x());
  const int py = static_cast<int>(pos.y());
  getMouseXY(px, py, false);
  const int flags = gridPreferences.snapFlags;
  if (flags != 0 && (action_on || isObjectDrawingCommand())) {
    if (!((flags & 2) && roundCoordsToObjectPoint(figContext, &figX, &figY)) && (flags & 1))
      roundCoords(figContext, &figX, &figY);
  }
  if (event->button() == Qt::LeftButton) {
    if (!canvas_leftbut_proc)
      return;
    openBracket(otherPreferencesData.antialiasing);
    canvas_leftbut_proc(figContext, figX, figY);
    // A handler that ran a bracket of its own has already ended the painter.
    if (painter.isActive())
      endPaint();
  } else if (event->button() == Qt::RightButton) {
    cancel();
    dragOriginX = px;
    dragOriginY = py;
  }
}

void QTChildFrm::mouseMoveEvent(QMouseEvent *event) {
  childframe::stopCommentTip();
  // The event's own button state: the same as the application's for real
  // input, and also right for events made by program code.
  if ((event->buttons() | QGuiApplication::mouseButtons()) & Qt::RightButton) {
    dragDrawing(event);
    return;
  }
  followModifiers(figContext, event->modifiers());
  const QPointF pos = event->position();
  if (!getMouseXY(static_cast<int>(pos.x()), static_cast<int>(pos.y()), true))
    return;
  if (gestureInProgress() && !holdsGesture())
    return;
  const bool antialias = otherPreferencesData.antialiasing && useAntialiasing(cur_command);
  openBracket(antialias);
  snapCursor(figContext, &figX, &figY);
  auto &hooks = childframe::hooks();
  if (hooks.showCoords)
    hooks.showCoords(figContext, figX, figY);
  if (horizontalRuler) {
    horizontalRuler->setCursorPos(QPoint(round2(1.0f / (1200.0f / figContext->pixPerInchX) *
                                                figContext->zoom * static_cast<float>(figX)) -
                                             figContext->shiftX,
                                         0));
    horizontalRuler->update();
  }
  if (verticalRuler) {
    verticalRuler->setCursorPos(QPoint(0, round2(1.0f / (1200.0f / figContext->pixPerInchY) *
                                                 figContext->zoom * static_cast<float>(figY)) -
                                              figContext->shiftY));
    verticalRuler->update();
  }
  // During a gesture the object under the pointer only matters for the link
  // cursor of a point drag; the search walks the whole drawing, so a band
  // following the pointer does not pay for it.
  const bool linkCursor =
      action_on && isSmartLinkCreateAction(cur_command) && figContext->curObject;
  FigObject *hover = (!action_on || linkCursor) && hooks.objectSearch
                         ? hooks.objectSearch(figContext, figX, figY)
                         : nullptr;
  if (hooks.setTipObject)
    hooks.setTipObject(hover);
  if (canvas_locmove_proc) {
    canvas_locmove_proc(figContext, figX, figY);
    // The handler may have started another command: a press and a move in
    // the select mode start a drag, whose first frame repaints where the
    // objects rest. That repaint is painted as the rest of the canvas is, or
    // what the landing does not cover keeps edges without antialiasing.
    openBracket(otherPreferencesData.antialiasing && useAntialiasing(cur_command));
  }
  if (hover && !action_on && useCrossCursor(cur_command))
    viewport()->setCursor(Qt::CrossCursor);
  else
    viewport()->setCursor(Qt::ArrowCursor);
  if (linkCursor) {
    FigObject *current = figContext->curObject;
    const bool linkTarget = hover && isLinkableSourceObject(current) && hover->id != current->id &&
                            isLinkableTargetObject(hover) && isEndpoint(current, moved_pos);
    if (linkTarget) {
      viewport()->setCursor(Qt::CrossCursor);
      figContext->linkCursorShown = true;
    } else if (figContext->linkCursorShown) {
      viewport()->setCursor(Qt::ArrowCursor);
      figContext->linkCursorShown = false;
    }
  }
  if (canvas_locmove_proc2)
    canvas_locmove_proc2(figContext, figContext->movingObjects, figX, figY);
  if (!action_on && otherPreferencesData.showCommentsAsTooltips && hover &&
      !hover->comment.isEmpty() && hooks.startCommentTip) {
    const QPoint global = event->globalPosition().toPoint();
    hooks.startCommentTip(global, hover->comment, otherPreferencesData.commentToolTipDelay);
  }
  if (painter.isActive())
    painter.end();
  if (canvas_locmove_proc2 || canvas_locmove_proc)
    viewport()->repaint();
}

void QTChildFrm::dragDrawing(QMouseEvent *event) {
  const QPointF pos = event->position();
  const int x = static_cast<int>(pos.x());
  const int y = static_cast<int>(pos.y());
  figContext->shiftX -= x - dragOriginX;
  figContext->shiftY -= y - dragOriginY;
  dragOriginX = x;
  dragOriginY = y;
  updateRulers(-figContext->shiftX, -figContext->shiftY);
  setSliderPositions(figContext->shiftX, figContext->shiftY);
  redisplayCanvas();
}

void QTChildFrm::mouseReleaseEvent(QMouseEvent *event) {
  if (gestureInProgress() && !holdsGesture())
    return;
  followModifiers(figContext, event->modifiers());
  const QPointF pos = event->position();
  getMouseXY(static_cast<int>(pos.x()), static_cast<int>(pos.y()), true);
  if (gridPreferences.snapFlags != 0)
    snapCursor(figContext, &figX, &figY);
  if (event->button() == Qt::LeftButton && canvas_leftbutUp_proc) {
    openBracket(otherPreferencesData.antialiasing && useAntialiasing(cur_command));
    canvas_leftbutUp_proc(figContext, figX, figY);
    endPaint();
  }
  requestButtonStates(this);
}

void QTChildFrm::cancel() {
  openBracket(isCancelCreateObjFunction(canvas_middlebut_proc) ? false
                                                               : otherPreferencesData.antialiasing);
  const RightPress outcome = rightPress(figContext, figX, figY);
  endPaint();
  if (outcome == RightPress::Deselected && mainFrame)
    mainFrame->fireCommentChanged(false);
}

bool QTChildFrm::holdsGesture() const {
  if (!gestureInProgress())
    return false;
  const QTChildFrm *active = mainFrame ? mainFrame->activeMdiChild() : nullptr;
  return !active || active == this;
}

void QTChildFrm::cancelGesture() {
  if (holdsGesture())
    endGesture();
}

void QTChildFrm::endGesture() {
  if (!gestureInProgress())
    return;
  CanvasProc handler = canvas_cancel_proc ? canvas_cancel_proc : canvas_middlebut_proc;
  openBracket(isCancelCreateObjFunction(handler) ? false : otherPreferencesData.antialiasing);
  abandonGesture(figContext, figX, figY);
  endPaint();
}

void QTChildFrm::showEvent(QShowEvent *event) {
  QScrollArea::showEvent(event);
  // A window that appears ends a gesture left running, without a trace. The
  // right-press slot is not the way: in the polyline mode it makes a dot
  // even when nothing is being traced.
  cancelGesture();
}

void QTChildFrm::focusInEvent(QFocusEvent *event) {
  QScrollArea::focusInEvent(event);
  requestButtonStates(this);
  if (auto &hook = childframe::hooks().updateLayers)
    hook(figContext);
}

void QTChildFrm::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if ((modifiers & Qt::ShiftModifier) && !shift_down) {
    shift_down = true;
    if (canvas_qualifier_proc)
      canvas_qualifier_proc(figContext, 0, 0);
  }
  if (modifiers & Qt::ControlModifier)
    ctrl_down = true;

  const int key = event->key();
  const bool arrow =
      key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  auto &hooks = childframe::hooks();
  const bool editsTagged = cur_command == cmd::SelectObjects || cur_command == cmd::DragSelected ||
                           isObjectDrawingCommand() || cur_command == cmd::MovePoint;
  // Moving or cutting objects under a gesture in progress would leave the
  // gesture working on objects that changed or no longer exist.
  if (editsTagged && !gestureInProgress()) {
    if (arrow && hooks.moveTaggedObjects) {
      int dx = 0, dy = 0;
      if ((gridPreferences.snapFlags & 1) && figContext->gridIndex != 0 && !ctrl_down) {
        const Orientation horizontal = key == Qt::Key_Left    ? ORIENT_LEFT
                                       : key == Qt::Key_Right ? ORIENT_RIGHT
                                                              : ORIENT_NONE;
        const Orientation vertical = key == Qt::Key_Up     ? ORIENT_TOP
                                     : key == Qt::Key_Down ? ORIENT_BOTTOM
                                                           : ORIENT_NONE;
        snapObjectsToGrid(figContext, horizontal, vertical, &dx, &dy);
        if (key == Qt::Key_Up || key == Qt::Key_Down)
          dx = 0;
        else
          dy = 0;
      } else {
        const int stepX = round2(1200.0f / figContext->pixPerInchX / figContext->zoom);
        const int stepY = round2(1200.0f / figContext->pixPerInchY / figContext->zoom);
        dx = key == Qt::Key_Left ? -stepX : key == Qt::Key_Right ? stepX : 0;
        dy = key == Qt::Key_Up ? -stepY : key == Qt::Key_Down ? stepY : 0;
      }
      hooks.moveTaggedObjects(figContext, dx, dy);
    } else if (key == Qt::Key_Delete && hooks.cutTaggedObjects) {
      QList<FigObject *> *objects = hooks.cutTaggedObjects(figContext);
      // Out of the drawing now: their area is painted without them.
      if (objects)
        refreshObjArea(objects, false);
      delete objects; // the undo step owns the objects
      figContext->curObject = nullptr;
      requestButtonStates(this);
    }
  }
  if (key == Qt::Key_Escape) {
    // A gesture works on the current object and the moving list: it ends
    // first, as a tool change ends it, before the selection goes.
    cancelGesture();
    requestDeselectAll(this);
    if (!isObjectDrawingCommand() && hooks.showAttributesBar)
      hooks.showAttributesBar(figContext, nullptr);
  }
  if (arrow || key == Qt::Key_Escape)
    return;
  QScrollArea::keyPressEvent(event);
}

void QTChildFrm::keyReleaseEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (!(modifiers & Qt::ShiftModifier) && shift_down) {
    shift_down = false;
    if (canvas_qualifier_proc)
      canvas_qualifier_proc(figContext, 0, 0);
  }
  if (!(modifiers & Qt::ControlModifier))
    ctrl_down = false;
  QWidget::keyReleaseEvent(event);
}

void QTChildFrm::wheelEvent(QWheelEvent *event) {
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->angleDelta().y() > 0)
      zoomIn();
    else
      zoomOut();
    if (auto &hook = childframe::hooks().showPageSettings)
      hook(figContext);
    return;
  }
  QScrollArea::wheelEvent(event);
}
