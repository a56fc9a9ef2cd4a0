// Commands of the main window that act on the active document, aligning
// included, and the opening of the tool dialogs and the console.

#include "app/QTMainFrm.h"

#include "app/QTChildFrm.h"
#include "app/pacedMeasuring.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/u_msg.h"
#include "modes/e_align.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "preferences/MetricsDlg.h"
#include "preferences/PreferencesDlg.h"
#include "scripting/scripting.h"

#include <QPlainTextEdit>
#include <QPointer>

// A step taken back or again may bring back or take away tagged objects.
void QTMainFrm::undo() {
  if (QTChildFrm *child = activeMdiChild()) {
    child->undo();
    child->updateButtonStates();
  }
}

void QTMainFrm::redo() {
  if (QTChildFrm *child = activeMdiChild()) {
    child->redo();
    child->updateButtonStates();
  }
}

void QTMainFrm::updateCommandStates() {
  QTChildFrm *child = activeMdiChild();
  CFigContext *ctx = child ? child->figContext : nullptr;
  for (QAction *action :
       {ui.actionFileClose, ui.actionSave, ui.actionSaveAs, ui.actionExport, ui.actionExportAgain,
        ui.actionProperties, ui.actionCreateSmartLinks, ui.actionZoomIn, ui.actionZoomOut})
    action->setEnabled(ctx != nullptr);
  updateHistoryCommands(ctx);
  const bool tagged = child && child->hasTaggedObjects();
  ui.actionCut->setEnabled(tagged);
  ui.actionCopy->setEnabled(tagged);
  ui.actionZoomToSelection->setEnabled(tagged);
  ui.actionPaste->setEnabled(ctx && clipboardHolds());
  ui.actionSelectAll->setEnabled(child && child->canSelectAll());
  ui.actionZoomToSelectionRevert->setEnabled(ctx && ctx->savedZoom != -1.0f);
  if (!child) {
    setCompoundButtonsState(false, false, false, false);
    setConvertLineSplineButtonState(false);
    setAlignButtonsState(false);
  }
}

void QTMainFrm::updateHistoryCommands(CFigContext *ctx) {
  if (ctx != activeDocument())
    return;
  ui.actionUndo->setEnabled(ctx && !ctx->undoQueue.undoList.isEmpty());
  ui.actionRedo->setEnabled(ctx && !ctx->undoQueue.redoList.isEmpty());
}

void QTMainFrm::followActiveDocument() {
  if (QTChildFrm *child = activeMdiChild())
    child->updateButtonStates();
  else
    updateCommandStates();
}

void QTMainFrm::releaseHiddenObjects(CFigContext *ctx) {
  if (auto *child = qobject_cast<QTChildFrm *>(documentWidget(ctx)))
    child->releaseHiddenObjects();
}

namespace {
// Runs a document command on the active document window, if there is one.
void onActive(QTMainFrm *window, void (QTChildFrm::*command)()) {
  if (QTChildFrm *child = window->activeMdiChild())
    (child->*command)();
}

// Chooses the alignment and aligns the tagged objects of the active
// document. A gesture in progress keeps its objects: the alignment waits.
void align(QTMainFrm *window, int horizontal, int vertical) {
  cur_halign = horizontal;
  cur_valign = vertical;
  QTChildFrm *child = window->activeMdiChild();
  if (!child)
    return;
  if (gestureInProgress()) {
    put_msg("Finish or cancel the current action first");
    return;
  }
  // Measuring a whole big figure takes a while: the window goes on
  // answering meanwhile, and nothing moves when it is stopped.
  CFigContext *ctx = child->figContext;
  AlignMeasures measures;
  bool measured = false;
  if (!pacedmeasuring::run(child, QStringLiteral("Aligning"),
                           [&] { measured = measure_alignment(ctx, &measures); }) ||
      !measured)
    return;
  child->beginPaint();
  apply_alignment(ctx, measures);
  child->endPaint();
}
} // namespace

void QTMainFrm::cut() {
  onActive(this, &QTChildFrm::cut);
}

void QTMainFrm::copy() {
  onActive(this, &QTChildFrm::copy);
}

void QTMainFrm::paste() {
  onActive(this, &QTChildFrm::paste);
}

void QTMainFrm::selectAll() {
  onActive(this, &QTChildFrm::selectAll);
}

void QTMainFrm::onCreateCompound() {
  onActive(this, &QTChildFrm::onCreateCompound);
}

void QTMainFrm::onBreakCompound() {
  onActive(this, &QTChildFrm::onBreakCompound);
}

void QTMainFrm::onConvertLineSpline() {
  onActive(this, &QTChildFrm::onConvertLineSpline);
}

void QTMainFrm::onOpenCompound() {
  onActive(this, &QTChildFrm::onOpenCompound);
}

void QTMainFrm::onCloseCompound() {
  onActive(this, &QTChildFrm::onCloseCompound);
}

void QTMainFrm::createSmartLinks() {
  onActive(this, &QTChildFrm::createSmartLinks);
}

void QTMainFrm::openFigureProperties() {
  onActive(this, &QTChildFrm::onEditFigureProperties);
}

void QTMainFrm::alignLeft() {
  align(this, 1, 0);
}

void QTMainFrm::alignTop() {
  align(this, 0, 1);
}

void QTMainFrm::alignRight() {
  align(this, 3, 0);
}

void QTMainFrm::alignBottom() {
  align(this, 0, 3);
}

void QTMainFrm::alignCenterH() {
  align(this, 2, 0);
}

void QTMainFrm::alignCenterV() {
  align(this, 0, 2);
}

void QTMainFrm::alignCenterHV() {
  align(this, 2, 2);
}

void QTMainFrm::zoomIn() {
  zoomActive(&QTChildFrm::zoomIn);
}

void QTMainFrm::zoomOut() {
  zoomActive(&QTChildFrm::zoomOut);
}

void QTMainFrm::zoomToSelection() {
  zoomActive(&QTChildFrm::zoomToSelection);
}

void QTMainFrm::zoomToSelectionRevert() {
  zoomActive(&QTChildFrm::zoomToSelectionRevert);
}

void QTMainFrm::zoomActive(void (QTChildFrm::*zoom)()) {
  QTChildFrm *child = activeMdiChild();
  if (!child)
    return;
  (child->*zoom)();
  // The toolbar's zoom box and the page dialog show every zoom in force.
  metricsDlg->showPageSettings(child->figContext);
  // A zoom to the selection can be reverted from now on.
  updateCommandStates();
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
  // One run at a time: the button comes back when this one has ended.
  const bool started =
      executeScript(child->figContext, ui.scriptEdit->toPlainText(), QStringLiteral("console"),
                    [window = QPointer<QTMainFrm>(this)] {
                      if (!window)
                        return;
                      window->ui.executeScriptButton->setEnabled(true);
                      // A script may have added, removed or tagged objects.
                      window->followActiveDocument();
                    });
  if (started)
    ui.executeScriptButton->setEnabled(false);
}

void QTMainFrm::onClearScript() {
  ui.scriptEdit->clear();
}
