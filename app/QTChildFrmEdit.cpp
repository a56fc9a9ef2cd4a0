// The document window's edit commands: undo and redo, the clipboard, select
// all, the compound commands, and the states of the manipulation actions
// they leave behind.

#include "app/QTChildFrm.h"

#include "app/QTMainFrm.h"
#include "app/childFrameHooks.h"
#include "attributes/FigurePropertiesDlg.h"
#include "edit/linkActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/compoundNesting.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_compound.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/e_compound.h"
#include "modes/e_convert.h"
#include "modes/mode.h"
#include "render/markers.h"
#include "render/u_redraw.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

// Undo and redo take objects out from under a gesture's handlers and rubber
// band; they wait until the gesture has ended.
bool refuseDuringGesture() {
  if (!gestureInProgress())
    return false;
  put_msg("Finish or cancel the current action first");
  return true;
}

bool hasTaggedObject(CFigContext *ctx) {
  return taggedInList(ctx->getWorkingRoot(), nullptr);
}

bool selectingCommand() {
  return cur_command == cmd::SelectObjects || cur_command == cmd::DragSelected ||
         cur_command == cmd::MovePoint;
}

} // namespace

void QTChildFrm::undo() {
  stepHistory(&UndoQueue::undo);
}

void QTChildFrm::redo() {
  stepHistory(&UndoQueue::redo);
}

void QTChildFrm::stepHistory(void (UndoQueue::*step)()) {
  if (refuseDuringGesture())
    return;
  childframe::stopCommentTip();
  beginPaint();
  (figContext->undoQueue.*step)();
  endPaint();
}

void QTChildFrm::cut() {
  if (gestureInProgress())
    return;
  QList<FigObject *> taken;
  if (!cutToClipboard(figContext, &taken))
    return;
  // The area is that of the objects taken out, whose boxes are known.
  beginPaint();
  refresh_obj_area(figContext, &taken, true);
  endPaint();
  // The tagged objects are gone: the actions that need them follow.
  updateButtonStates();
}

void QTChildFrm::copy() {
  if (gestureInProgress())
    return;
  QList<FigObject *> tagged;
  get_tagged_objects(figContext->getWorkingRoot(), &tagged);
  if (tagged.isEmpty())
    return;
  setClipboard(cloneObjectsAndMaintainLinks(figContext, &tagged));
  set_tags(clipObjects, false);
  // Paste has something to place now.
  updateButtonStates();
}

void QTChildFrm::paste() {
  if (gestureInProgress() || !clipboardHolds())
    return;
  // Inside an open compound the copies nest deeper than they were.
  if (!nestingFits(figContext, *clipboardObjects(), 0, "copies not placed"))
    return;
  previous_command = cur_command;
  cur_command = cmd::ClipPaste;
  // Taking the markers off the tagged objects and showing the first frame of
  // the floating copy both repaint areas of the canvas: they are painted as
  // the rest of it is, or a cancel that repaints only the copy's places
  // leaves edges half antialiased and half not.
  beginPaint();
  clippaste_selected(figContext, figX, figY);
  endPaint();
}

void QTChildFrm::selectAll() {
  if (!selectingCommand())
    return;
  QList<FigObject *> *root = figContext->getWorkingRoot();
  applyFunction(root, clearIgnoreFlag);
  set_tags(root, true);
  // What lies on hidden depths is out of reach.
  release_hidden_objects(figContext);
  updateButtonStates();
  openBracket(false);
  refresh_pointmarker(figContext, static_cast<QList<FigObject *> *>(nullptr));
  endPaint();
}

void QTChildFrm::deselectAll() {
  // Escape on a page comes here too: a running gesture ends first.
  cancelGesture();
  set_tags(figContext->getWorkingRoot(), false);
  unmarkAllUntaggedObjects();
  figContext->curObject = nullptr;
  if (mainFrame)
    mainFrame->fireCommentChanged(false);
  // Nothing is left for the commands on the selection.
  updateButtonStates();
}

void QTChildFrm::releaseHiddenObjects() {
  // A gesture that holds an object just gone out of sight ends as at a tool
  // change; one drawing a new object goes on.
  if (holdsGesture()) {
    const QList<FigObject *> *moving = figContext->movingObjects;
    const bool holdsHidden =
        object_on_hidden_depth(figContext, figContext->curObject) ||
        (moving && std::any_of(moving->cbegin(), moving->cend(), [this](const FigObject *obj) {
           return object_on_hidden_depth(figContext, obj);
         }));
    if (holdsHidden)
      endGesture();
  }
  if (release_hidden_objects(figContext)) {
    // As after Escape: a drawing tool keeps its page for the next object.
    auto &hooks = childframe::hooks();
    if (!isObjectDrawingCommand() && hooks.showAttributesBar)
      hooks.showAttributesBar(figContext, nullptr);
    if (mainFrame)
      mainFrame->fireCommentChanged(false);
  }
  updateButtonStates();
}

bool QTChildFrm::hasTaggedObjects() const {
  return hasTaggedObject(figContext);
}

bool QTChildFrm::canSelectAll() const {
  if (!selectingCommand())
    return false;
  const QList<FigObject *> *root = figContext->getWorkingRoot();
  return root && std::any_of(root->cbegin(), root->cend(), [this](const FigObject *obj) {
           return obj && !object_on_hidden_depth(figContext, obj);
         });
}

void QTChildFrm::onCreateCompound() {
  beginPaint();
  create_compoundobject(figContext, 0, 0);
  updateButtonStates();
  endPaint();
}

void QTChildFrm::onBreakCompound() {
  beginPaint();
  break_compoundobject(figContext, 0, 0);
  updateButtonStates();
  if (mainFrame)
    mainFrame->fireCommentChanged(false);
  endPaint();
}

void QTChildFrm::onOpenCompound() {
  beginPaint();
  FigObject *current = figContext->curObject;
  if (current && current->objectType == O_COMPOUND) {
    open_compound(figContext, static_cast<FigCompound *>(current));
    updateButtonStates();
    if (mainFrame)
      mainFrame->fireCommentChanged(false);
  }
  endPaint();
}

void QTChildFrm::onCloseCompound() {
  beginPaint();
  close_compound(figContext, true);
  updateButtonStates();
  if (mainFrame)
    mainFrame->fireCommentChanged(false);
  endPaint();
}

void QTChildFrm::onConvertLineSpline() {
  // The object may leave the drawing: not under a gesture's handlers.
  if (refuseDuringGesture())
    return;
  beginPaint();
  do_convert_line_spline(figContext, figContext->curObject, 0, 0, 0, 0, 0);
  updateButtonStates();
  if (mainFrame)
    mainFrame->fireCommentChanged(false);
  endPaint();
}

void QTChildFrm::updateCompoundButtons() {
  const bool tagged = hasTaggedObject(figContext);
  const FigObject *current = figContext->curObject;
  const bool compound = current && current->objectType == O_COMPOUND;
  emit compoundButtonsStateChanged(tagged, compound, compound, isCompoundOpen(figContext));
}

void QTChildFrm::updateConvertLineSplineButton() {
  const FigObject *current = figContext->curObject;
  const bool enabled =
      current && ((current->objectType == O_POLYLINE &&
                   (current->subType == T_POLYLINE || current->subType == T_POLYGON)) ||
                  current->objectType == O_SPLINE);
  emit convertLineSplineButtonStateChanged(enabled);
}

void QTChildFrm::updateAlignButtons() {
  emit alignButtonsStateChanged(hasTaggedObject(figContext));
}

void QTChildFrm::updateAddClipToLibraryButton() {
  emit addClipToLibraryButtonStateChanged();
}

void QTChildFrm::updateButtonStates() {
  updateCompoundButtons();
  updateConvertLineSplineButton();
  updateAlignButtons();
  updateAddClipToLibraryButton();
  if (mainFrame)
    mainFrame->updateCommandStates();
}

void QTChildFrm::createSmartLinks() {
  if (!figContext)
    return;
  const int answer = hooks::messageBox(
      hooks::MessageKind::Warning, tr("Create Smart Links?"),
      tr("Trazel will now search for possible connections between objects and create smart "
         "links. A later undo will be possible.\n\nDo you wish to continue?"),
      hooks::Yes | hooks::Cancel, hooks::Yes);
  if (answer != hooks::Yes)
    return;
  QList<FigObject *> *root = figContext->getWorkingRoot();
  auto *action = new CreateSmartLinksForDrawingAction(root);
  // Every end point searches the whole drawing.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  action->execute(figContext);
  QGuiApplication::restoreOverrideCursor();
  figContext->undoQueue.addAction(action);
  refreshObjArea(root, false);
}

void QTChildFrm::onEditFigureProperties() {
  if (!figContext)
    return;
  FigurePropertiesDlg dialog(this);
  dialog.setDrawing(&figContext->drawing);
  dialog.setModal(true);
  dialog.show();
  if (dialog.exec() == QDialog::Accepted)
    figContext->setModifiedflag();
}
