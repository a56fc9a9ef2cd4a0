#include "app/figureReadProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>
#include <algorithm>

namespace {

// Shorter reads show no dialog: it would only flash.
constexpr int DEFAULT_SHOW_DELAY_MS = 400;
// The bar's steps; the last one is kept for the measuring after the lines.
constexpr int PROGRESS_STEPS = 1000;

int showDelay = DEFAULT_SHOW_DELAY_MS;
FigureReadProgress *current = nullptr; // borrows: the read under way

} // namespace

FigureReadProgress::FigureReadProgress(QMainWindow *window, const QString &fileName)
    : window_(window), fileName_(fileName) {
  if (window && window->statusBar())
    status_ = window->statusBar()->currentMessage();
  clock_.start();
  if (!current)
    current = this;
}

FigureReadProgress::~FigureReadProgress() {
  finish();
}

void FigureReadProgress::finish() {
  if (current == this)
    current = nullptr;
  dialog_.reset();
}

ReadProgress FigureReadProgress::progress() {
  return [this](qint64 done, qint64 total) { return report(done, total); };
}

void FigureReadProgress::restoreStatus() {
  if (window_ && window_->statusBar())
    window_->statusBar()->showMessage(status_);
}

bool FigureReadProgress::running() {
  return current != nullptr;
}

void FigureReadProgress::stopRunning() {
  if (current)
    current->stopAsked_ = true;
}

int FigureReadProgress::showDelayMs() {
  return showDelay;
}

void FigureReadProgress::setShowDelayMs(int ms) {
  showDelay = std::max(ms, 0);
}

bool FigureReadProgress::report(qint64 done, qint64 total) {
  if (!dialog_ && total > 0 && !stopAsked_ && clock_.elapsed() >= showDelay) {
    // Modal for the whole program: other windows (the clip library, the
    // console) could otherwise start a read of their own in the middle.
    dialog_ = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("FigureReadProgress", "Reading \"%1\" ...")
            .arg(QFileInfo(fileName_).fileName()),
        QCoreApplication::translate("FigureReadProgress", "Cancel"), 0, PROGRESS_STEPS,
        window_.data());
    dialog_->setWindowTitle(QCoreApplication::translate("FigureReadProgress", "Open"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  if (dialog_ && !dialog_->wasCanceled() && !stopAsked_ && total > 0) {
    const qint64 step = total > 0 ? done * PROGRESS_STEPS / total : 0;
    dialog_->setValue(static_cast<int>(std::clamp<qint64>(step, 0, PROGRESS_STEPS - 1)));
  }
  // Unless the dialog blocks it, input waits: a click must not reach a
  // document, or start another read, in the middle of this one (nor while a
  // read given up is let go).
  QCoreApplication::processEvents(
      dialog_ && dialog_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  // A dialog closed by the desktop is given up like one cancelled.
  return !stopAsked_ && !(dialog_ && (dialog_->wasCanceled() || dialog_->isHidden()));
}
