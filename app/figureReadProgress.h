#pragma once
// Reading a figure into a new document window without freezing the window.
//
// The reader gives this a turn every few milliseconds. Until the read has
// taken a moment the window only paints and answers the desktop (input
// waits); after that a modal progress dialog shows how far it has got, and
// its Cancel stops the read. One read at a time: while one runs, another
// open is refused and closing the program first stops it.

#include "fig/f_read.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QMainWindow;
class QProgressDialog;

class FigureReadProgress {
public:
  FigureReadProgress(QMainWindow *window, const QString &fileName);
  ~FigureReadProgress();
  FigureReadProgress(const FigureReadProgress &) = delete;
  FigureReadProgress &operator=(const FigureReadProgress &) = delete;

  // What the reader calls; valid while this lives.
  ReadProgress progress();
  // The read is over: the dialog goes, and another read may start.
  void finish();
  // Puts back the status line as it was before the read (after a cancel).
  void restoreStatus();

  // A read is under way.
  static bool running();
  // Asks the read under way to stop at its next turn.
  static void stopRunning();
  // How long a read goes before its dialog shows, in milliseconds.
  static int showDelayMs();
  static void setShowDelayMs(int ms);

private:
  bool report(qint64 done, qint64 total);

  QPointer<QMainWindow> window_; // borrows
  QString fileName_;
  QString status_; // the status line before the read
  QElapsedTimer clock_;
  std::unique_ptr<QProgressDialog> dialog_; // owns; made once the read has taken a moment
  bool stopAsked_ = false;
};
