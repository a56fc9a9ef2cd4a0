#pragma once
// Driving a modal dialog that a test opens: a zero timer finds it once its
// modal run has started, lets the test act on it and ends it with a button
// of its button box.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Runs open(), which should run a modal dialog of kind D. While it runs,
// drive(dialog) acts on it and names the button of its "buttonBox" that ends
// it; a dialog the button leaves open is rejected. Returns whether a dialog
// of kind D ran; *stayedOpen tells whether the button left it open.
template <class D>
bool driveModal(const std::function<void()> &open,
                const std::function<QDialogButtonBox::StandardButton(D *)> &drive,
                bool *stayedOpen = nullptr) {
  bool ran = false;
  bool leftOpen = false;
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    ran = true;
    const QDialogButtonBox::StandardButton which = drive(dialog);
    dialog->template findChild<QDialogButtonBox *>("buttonBox")->button(which)->click();
    leftOpen = dialog->isVisible();
    if (leftOpen)
      dialog->reject();
  });
  open();
  // Lets the timer run when nothing opened, so it finds nothing now rather
  // than a dialog of a later step.
  QApplication::processEvents();
  if (stayedOpen)
    *stayedOpen = leftOpen;
  return ran;
}

// The same for a dialog whose only button is Close.
template <class D>
bool closeModalAfter(const std::function<void()> &open, const std::function<void(D *)> &steps) {
  return driveModal<D>(open, [&steps](D *dialog) {
    steps(dialog);
    return QDialogButtonBox::Close;
  });
}

// Runs action, which may open a modal dialog of any kind; script plays on
// it, and a dialog the script leaves open is rejected. Polled, since a click
// may run the event loop before the dialog exists. False when no dialog
// opened.
inline bool withAnyModal(const std::function<void()> &action,
                         const std::function<void(QWidget *)> &script = {}) {
  bool opened = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || opened)
      return;
    opened = true;
    poll.stop();
    if (script)
      script(modal);
    if (modal->isVisible())
      if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
  });
  poll.start();
  action();
  poll.stop();
  return opened;
}
