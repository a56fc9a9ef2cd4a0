// The document window's file commands: new, open, save, close and export.

#include "app/QTChildFrm.h"

#include "app/QTMainFrm.h"
#include "app/documentSave.h"
#include "app/fileDialogs.h"
#include "app/pacedMeasuring.h"
#include "export/ExportDlg.h"
#include "export/exportRun.h"
#include "fig/f_read.h"
#include "model/actions.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "model/workPacing.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "preferences/FigColorDlg.h"
#include "render/texBatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// While the drawing is written, sets aside what a gesture in progress put
// into it before the user placed it: the clones that follow the pointer
// (paste, copy, library clip) and a point being added. The file holds what
// was committed, and the gesture goes on as it was once the writing is done.
class GestureSetAside {
public:
  explicit GestureSetAside(CFigContext *ctx) : ctx_(ctx) {
    if (!gestureInProgress())
      return;
    if (ctx->movingObjects && (floatingCopiesDocument() == ctx || cur_command == cmd::Copy)) {
      root_ = ctx->getWorkingRoot();
      for (FigObject *clone : std::as_const(*ctx->movingObjects)) {
        const qsizetype at = root_->indexOf(clone);
        if (at >= 0)
          clones_.append({at, clone});
      }
      std::sort(clones_.begin(), clones_.end());
      for (qsizetype i = clones_.size() - 1; i >= 0; --i)
        root_->removeAt(clones_[i].first);
    }
    if (ctx->pendingActions) {
      pending_ = ctx->pendingActions;
      for (qsizetype i = pending_->size() - 1; i >= 0; --i)
        pending_->at(i)->undo(ctx);
    }
  }
  ~GestureSetAside() {
    for (const auto &[at, clone] : std::as_const(clones_))
      root_->insert(at, clone);
    if (pending_)
      for (ActionItem *action : std::as_const(*pending_))
        action->execute(ctx_);
  }
  GestureSetAside(const GestureSetAside &) = delete;
  GestureSetAside &operator=(const GestureSetAside &) = delete;

private:
  CFigContext *ctx_;                            // borrows: the document written
  QList<FigObject *> *root_ = nullptr;          // borrows: the list the clones lie in
  QList<QPair<qsizetype, FigObject *>> clones_; // borrows the clones, by their place
  QList<ActionItem *> *pending_ = nullptr;      // borrows: the steps not yet recorded
};

} // namespace

// --- Document --------------------------------------------------------------

void QTChildFrm::newFile() {
  static int sequenceNumber = 1;
  untitled = true;
  figContext->resetModifiedflag();
  currentFile = tr("document%1.fig").arg(sequenceNumber++);
  setWindowTitle(currentFile + QStringLiteral("[*]"));
}

bool QTChildFrm::loadFile(const QString &fileName, const ReadProgress &progress, bool *cancelled) {
  const bool ok = load_file(figContext, fileName, progress, cancelled);
  if (!ok)
    return false;
  if (pointmarker_shown) {
    // Marking every object of a big figure takes slices too.
    std::optional<pacing::Scope> paced;
    if (progress)
      paced.emplace([&progress] { return progress(0, 0); });
    showPointMarker();
    if (pacing::stopped()) {
      if (cancelled)
        *cancelled = true;
      return false;
    }
  }
  updateRulers();
  updateSliders();
  setCurrentFile(fileName);
  QDir::setCurrent(QFileInfo(currentFile).absolutePath());
  QLOG_INFO() << "opened file " << currentFile;
  // The commands follow what the figure offers them.
  updateButtonStates();
  return true;
}

bool QTChildFrm::save() {
  return untitled ? saveAs() : saveFile(currentFile);
}

bool QTChildFrm::saveAs() {
  QString fileName = askSaveFileName(this, tr("Save As"), currentFile);
  if (fileName.isEmpty())
    return false;
  if (!fileName.contains(QStringLiteral(".fig"), Qt::CaseInsensitive))
    fileName +=
        fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("fig") : QStringLiteral(".fig");
  return saveFile(fileName);
}

bool QTChildFrm::saveFile(const QString &fileName) {
  if (DocumentSave::running()) {
    // Reached only from outside the held input (a script, a timer).
    put_msg("Still saving a figure: save \"%s\" once it is written", fileName.toUtf8().constData());
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = false;
  {
    DocumentSave saving(mainFrame ? static_cast<QWidget *>(mainFrame) : this, fileName);
    savingNow = true;
    {
      // A gesture in progress goes on after the save; what it has not
      // placed yet is not written.
      const GestureSetAside uncommitted(figContext);
      saving.layOut(figContext);
    }
    ok = saving.finish();
    if (ok)
      figContext->resetModifiedflag();
    savingNow = false;
  }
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
  if (savingNow) {
    // The file being written is finished first; then the window closes.
    event->ignore();
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    DocumentSave::closeWhenDone(frame ? frame : this);
    return;
  }
  // Measuring for an edit is on the stack and may be measuring this
  // document: it stops, and the close is made again once it has returned.
  if (pacedmeasuring::running()) {
    event->ignore();
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    pacedmeasuring::stopAndClose(frame ? frame : this);
    return;
  }
  // The export's loops and dialog are on the stack and use this window: the
  // export ends as its Cancel ends it, and the close is made again, with its
  // questions, once the export has returned.
  if (exporting) {
    ExportRun::cancelRunningProgram();
    closeAfterExport = true;
    event->ignore();
    return;
  }
  // A gesture of a closing document ends here, before its handlers could
  // reach a document that is gone or the question below counts its traces.
  cancelGesture();
  const bool accepted = closeAgreed || maybeSave();
  closeAgreed = false;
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
  // The document area takes the modified mark off the main window's title
  // once this window has closed, even while another modified document is
  // shown there.
  if (mainFrame)
    QTimer::singleShot(0, mainFrame, [main = mainFrame] { main->showActiveDocumentModified(); });
}

void QTChildFrm::setCurrentFile(const QString &fileName) {
  const QFileInfo info(fileName);
  currentFile = info.exists() ? info.canonicalFilePath() : fileName;
  untitled = false;
  setWindowModified(false);
  setWindowTitle(userFriendlyCurrentFile() + QStringLiteral("[*]"));
}

void QTChildFrm::exportFigure(bool again) {
  exporting = true;
  ExportDlg *exportDlg = exportDialog();
  exportDlg->setFigContext(figContext);
  exportDlg->setPathAndName(QDir::toNativeSeparators(currentFile));
  if (again && exportDlg->exportedOnce) {
    exportDlg->doExportAgain();
  } else {
    exportDlg->setModal(true);
    exportDlg->show();
    exportDlg->exec();
  }
  exporting = false;
  if (closeAfterExport) {
    closeAfterExport = false;
    // The frame around a document is what closes it.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QTimer::singleShot(0, frame ? frame : this, &QWidget::close);
  }
}

QString QTChildFrm::userFriendlyCurrentFile() const {
  return strippedName(currentFile);
}

QString QTChildFrm::strippedName(const QString &fullFileName) {
  return QFileInfo(fullFileName).fileName();
}
