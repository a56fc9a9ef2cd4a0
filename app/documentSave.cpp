#include "app/documentSave.h"

#include "fig/FigSaveFile.h"
#include "fig/f_save.h"
#include "fig/globals.h"
#include "fig/savedBytes.h"
#include "model/inputHold.h"
#include "model/logging.h"
#include "model/workPacing.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Shorter saves show no dialog: it would only flash.
constexpr int SAVE_SHOW_DELAY_MS = 400;
// The bar's steps while the bytes go to the disk.
constexpr int SAVE_PROGRESS_STEPS = 1000;
// While the worker runs the window sleeps between events, and wakes at
// least this often to show the dialog and move its bar.
constexpr int SAVE_WAIT_TICK_MS = 20;

int saveShowDelay = SAVE_SHOW_DELAY_MS;
DocumentSave *currentSave = nullptr;      // borrows: the save under way
QList<QPointer<QWidget>> closesAfterSave; // borrows: windows to close once it ends

// Keeps what the writer hands over, and lets the window have its turns
// between two slices of the work; after a cancel it only counts.
class PacedSaveSink : public QIODevice {
public:
  PacedSaveSink(const std::atomic<bool> *cancel, QList<QByteArray> *kept)
      : cancel_(cancel), kept_(kept) {}
  bool isSequential() const override { return true; }
  qint64 total = 0;

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 len) override {
    if (!cancel_->load())
      kept_->append(QByteArray(data, len));
    total += len;
    pacing::step(pacing::LOOK_NOW);
    return len;
  }

private:
  const std::atomic<bool> *cancel_; // borrows: set once the save is given up
  QList<QByteArray> *kept_;         // borrows
};

} // namespace

DocumentSave::DocumentSave(QWidget *window, const QString &fileName)
    : window_(window), fileName_(fileName) {
  clock_.start();
  if (!currentSave)
    currentSave = this;
  // The dialog takes its Cancel, and a question that something shown during
  // the save asks on top of it its answer.
  hold_ = std::make_unique<InputHold>(
      [this,
       modalBefore = QPointer<QWidget>(QApplication::activeModalWidget())](QObject *receiver) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!dialog_ || !receiver || !modal || modal == modalBefore)
          return false;
        if (receiver->isWidgetType())
          return static_cast<QWidget *>(receiver)->window() == modal;
        return receiver == modal->windowHandle();
      });
  // The backup holds the file's previous content: replaced only by a
  // complete copy, so a full disk leaves the earlier one.
  backup_.reset(QThread::create([this, file = fileName_] {
    const QString backup = file + QStringLiteral(".bak");
    QString why;
    if (!QFile::exists(file))
      QFile::remove(backup);
    else if (!backUpFile(file, backup, &why))
      backupProblem_ = why.isEmpty() ? QStringLiteral("unknown error") : why;
  }));
  backup_->start();
}

DocumentSave::~DocumentSave() {
  if (backup_)
    backup_->wait();
  endHold();
  if (currentSave == this)
    currentSave = nullptr;
  const QList<QPointer<QWidget>> closes = std::exchange(closesAfterSave, {});
  for (const QPointer<QWidget> &w : closes) {
    if (w)
      QTimer::singleShot(0, w.data(), [w] {
        if (w)
          w->close();
      });
  }
}

void DocumentSave::layOut(CFigContext *ctx) {
  PacedSaveSink sink(&cancel_, &bytes_);
  sink.open(QIODevice::WriteOnly);
  {
    // The pacer never stops the writer: after a cancel the rest is laid out
    // as the window goes on answering, and dropped.
    const pacing::Scope paced([this] {
      turn(false);
      return true;
    });
    writeFigure(ctx, &sink, &unencodable_);
  }
  objects_ = num_object;
  byteCount_ = sink.total;
  laidOut_ = !cancel_.load();
}

bool DocumentSave::finish() {
  waitFor(backup_.get());
  backup_->wait();
  if (!backupProblem_.isEmpty()) {
    QLOG_WARN() << "Couldn't back up" << fileName_ << "as" << fileName_ + QStringLiteral(".bak")
                << backupProblem_;
  }
  SavedBytesOutcome outcome; // cancelled unless written
  const bool write = laidOut_ && !cancel_.load();
  writing_ = write;
  // The bytes are let go on the worker too: a quarter gigabyte takes a while.
  std::unique_ptr<QThread> writer(
      QThread::create([this, write, &outcome, bytes = std::move(bytes_)]() mutable {
        if (write)
          outcome = writeSavedBytes(fileName_, bytes, cancel_, &written_);
        bytes = QList<QByteArray>();
      }));
  bytes_.clear();
  writer->start();
  waitFor(writer.get());
  writer->wait();
  writing_ = false;
  endHold();
  return reportSavedBytes(fileName_, outcome, objects_, unencodable_);
}

bool DocumentSave::running() {
  return currentSave != nullptr;
}

void DocumentSave::closeWhenDone(QWidget *w) {
  if (!closesAfterSave.contains(w))
    closesAfterSave.append(w);
}

int DocumentSave::showDelayMs() {
  return saveShowDelay;
}

void DocumentSave::setShowDelayMs(int ms) {
  saveShowDelay = std::max(ms, 0);
}

bool DocumentSave::turn(bool wait) {
  if (!dialog_ && !cancel_.load() && clock_.elapsed() >= saveShowDelay) {
    // Modal for the whole program: nothing may start an edit, a read or
    // another save in the middle of this one.
    dialog_ = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("DocumentSave", "Saving \"%1\" ...")
            .arg(QFileInfo(fileName_).fileName()),
        QCoreApplication::translate("DocumentSave", "Cancel"), 0,
        writing_ ? SAVE_PROGRESS_STEPS : 0, window_.data());
    dialog_->setWindowTitle(QCoreApplication::translate("DocumentSave", "Save"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  if (dialog_ && !dialog_->wasCanceled() && !cancel_.load() && writing_ && byteCount_ > 0) {
    // Laying the bytes out shows a busy bar; writing them, how far it got.
    if (dialog_->maximum() == 0)
      dialog_->setRange(0, SAVE_PROGRESS_STEPS);
    const qint64 step = written_.load() * SAVE_PROGRESS_STEPS / byteCount_;
    dialog_->setValue(static_cast<int>(std::clamp<qint64>(step, 0, SAVE_PROGRESS_STEPS - 1)));
  }
  QEventLoop::ProcessEventsFlags flags =
      dialog_ && dialog_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  if (wait)
    flags |= QEventLoop::WaitForMoreEvents;
  QCoreApplication::processEvents(flags);
  // A dialog closed by the desktop is given up like one cancelled.
  if (dialog_ && (dialog_->wasCanceled() || dialog_->isHidden()))
    cancel_.store(true);
  return !cancel_.load();
}

void DocumentSave::waitFor(QThread *worker) {
  QTimer tick;
  tick.start(SAVE_WAIT_TICK_MS);
  // Wakes the wait as soon as the worker is done.
  QObject::connect(worker, &QThread::finished, &tick, [] {});
  while (!worker->isFinished())
    turn(true);
}

void DocumentSave::endHold() {
  dialog_.reset();
  hold_.reset();
}
