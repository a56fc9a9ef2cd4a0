// Commands of the main window that act on the active document, and the
// opening of the tool dialogs and the console.

#include "app/QTMainFrm.h"
#include "app/childFrameHooks.h"

#include "app/QTChildFrm.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/u_msg.h"
#include "modes/mode.h"
#include "preferences/MetricsDlg.h"
#include "preferences/PreferencesDlg.h"
#include "scripting/scripting.h"

#include <QPlainTextEdit>

namespace {
// Undo and redo take objects out from under a gesture's handlers and rubber
// band; they wait until the gesture has ended.
bool refuseDuringGesture() {
  if (!gestureInProgress())
    return false;
  put_msg("Finish or cancel the current action first");
  return true;
}

// Runs one undo or redo step of the active document in a paint bracket;
// refused while a gesture is in progress.
void stepHistory(QTChildFrm *child, void (UndoQueue::*step)()) {
  if (!child || refuseDuringGesture())
    return;
  if (auto &hook = childframe::hooks().stopCommentTip)
    hook();
  child->beginPaint();
  (child->figContext->undoQueue.*step)();
  child->endPaint();
}
} // namespace

void QTMainFrm::undo() {
  stepHistory(activeMdiChild(), &UndoQueue::undo);
}

void QTMainFrm::redo() {
  stepHistory(activeMdiChild(), &UndoQueue::redo);
}

void QTMainFrm::zoomIn() {
  if (QTChildFrm *child = activeMdiChild())
    child->zoomIn();
}

void QTMainFrm::zoomOut() {
  if (QTChildFrm *child = activeMdiChild())
    child->zoomOut();
}

void QTMainFrm::zoomToSelection() {
  if (QTChildFrm *child = activeMdiChild())
    child->zoomToSelection();
}

void QTMainFrm::zoomToSelectionRevert() {
  if (QTChildFrm *child = activeMdiChild())
    child->zoomToSelectionRevert();
}

void QTMainFrm::onOpenMetricsDlg() {
  metricsDlg->show();
  metricsDlg->raise();
}

void QTMainFrm::onOpenLibraryDlg() {
  libraryDlg->show();
  libraryDlg->raise();
}

void QTMainFrm::onOpenPreferencesDlg() {
  preferencesDlg->show();
  preferencesDlg->raise();
}

void QTMainFrm::onOpenConsoleView() {
  ui.consoleDock->show();
}

void QTMainFrm::onClearLog() {
  ui.consoleLog->clear();
}

void QTMainFrm::onExecuteScript() {
  QTChildFrm *child = activeMdiChild();
  if (!child)
    return;
  executeScript(child->figContext, ui.scriptEdit->toPlainText(), QStringLiteral("console"));
}

void QTMainFrm::onClearScript() {
  ui.scriptEdit->clear();
}
