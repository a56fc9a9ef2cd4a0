#include "app/pacedMeasuring.h"

#include "app/QTChildFrm.h"
#include "model/inputHold.h"
#include "model/u_msg.h"
#include "model/workPacing.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace pacedmeasuring {
namespace {

struct Run {
  QPointer<QTChildFrm> doc; // borrows: the document measured
  bool stop = false;
  bool shown = false;
  QList<QPointer<QWidget>> closes; // borrows: windows to close once it has returned
};

Run *current = nullptr; // borrows: the work under way

} // namespace

bool run(QTChildFrm *doc, const QString &what, const std::function<void()> &work) {
  // Inside other work that lets the window answer (none takes input, so
  // none starts an edit) the work simply runs.
  if (current || pacing::active()) {
    work();
    return !pacing::stopped();
  }
  Run r;
  r.doc = doc;
  current = &r;
  const QString before = message_line;
  bool stopped = false;
  {
    // The user's input is dropped while the work runs; Escape asks it to
    // stop (the platform may offer it as a shortcut before it sends the key).
    const InputHold dropped(
        [](QObject *) { return false; },
        [&r](QEvent *event) {
          if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
              static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            r.stop = true;
        });
    const pacing::Scope paced([&r, &what] {
      // Shown only when the work lasts: a quick one would only flash it.
      if (!r.shown) {
        r.shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        put_msg("%s ... (Escape stops)", what.toUtf8().constData());
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return !r.stop && r.doc;
    });
    work();
    stopped = pacing::stopped() || r.stop || !r.doc;
  }
  current = nullptr;
  if (r.shown) {
    QApplication::restoreOverrideCursor();
    if (stopped)
      put_msg("%s stopped: nothing changed", what.toUtf8().constData());
    else
      put_msg(before.toUtf8().constData());
  }
  for (const QPointer<QWidget> &w : std::as_const(r.closes))
    if (w)
      QTimer::singleShot(0, w.data(), [w] {
        if (w)
          w->close();
      });
  return !stopped;
}

bool running() {
  return current != nullptr;
}

void stopAndClose(QWidget *w) {
  if (!current)
    return;
  current->stop = true;
  if (w && !current->closes.contains(w))
    current->closes.append(w);
}

} // namespace pacedmeasuring
