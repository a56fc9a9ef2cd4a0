#pragma once
// Saving a document without freezing the window.
//
// The figure's bytes are laid out on the GUI thread in slices, the window
// getting a turn between two; a worker thread meanwhile copies the old file
// aside, and once the bytes are all there writes them to the file, while
// the window waits answering. Until the save is over, input to the program
// waits (input sent straight to a widget is dropped), so that no edit can
// change what is being saved; after a moment a modal progress dialog shows,
// and its Cancel leaves the old file as it was. One save at a time; closing
// a document or the program during it waits for its end.
//
//   DocumentSave save(window, fileName);
//   save.layOut(ctx);         // as writeFigure writes it
//   const bool ok = save.finish();

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class CFigContext;
class QProgressDialog;
class QThread;
class QWidget;

class DocumentSave {
public:
  // Starts copying fileName to fileName + ".bak" (or removes that backup when
  // there is no file yet); window is the dialog's parent.
  DocumentSave(QWidget *window, const QString &fileName);
  // Waits for whatever still runs, then lets closes asked for meanwhile go on.
  ~DocumentSave();
  DocumentSave(const DocumentSave &) = delete;
  DocumentSave &operator=(const DocumentSave &) = delete;

  // Takes the bytes write_file would write of ctx now.
  void layOut(CFigContext *ctx);
  // Writes the bytes on the worker and tells the outcome as write_file
  // does; true exactly when the complete file is in place.
  bool finish();

  // A save is under way.
  static bool running();
  // w is closed once the save under way has ended.
  static void closeWhenDone(QWidget *w);
  // How long a save goes before its dialog shows, in milliseconds.
  static int showDelayMs();
  static void setShowDelayMs(int ms);

private:
  // A turn of the window; with wait, sleeps until something happens.
  bool turn(bool wait);
  void waitFor(QThread *worker);
  void endHold();

  QPointer<QWidget> window_; // borrows
  QString fileName_;
  QElapsedTimer clock_;
  std::unique_ptr<QProgressDialog> dialog_; // owns; made once the save has taken a moment
  std::unique_ptr<QObject> hold_;           // owns: drops input sent past the event queue
  std::unique_ptr<QThread> backup_;         // owns: copies the old file aside
  QString backupProblem_;                   // why the backup failed, set by backup_
  QList<QByteArray> bytes_;                 // the file's bytes, in the order written
  qint64 byteCount_ = 0;
  long objects_ = 0;
  int unencodable_ = 0;
  bool laidOut_ = false;
  bool writing_ = false; // the bytes are going to the disk
  std::atomic<bool> cancel_{false};
  std::atomic<qint64> written_{0};
};
