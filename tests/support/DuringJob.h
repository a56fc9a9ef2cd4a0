#pragma once
// What runs while a long job (a read, a save) is under way in the window's
// event loop: a timer of that loop, which fires only when the window gets its
// turns, counts them and looks at the progress dialog shown.

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace testsupport {

inline QProgressDialog *shownProgress() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

class DuringJob {
public:
  // running tells whether the job is under way; each runs at every turn it is.
  DuringJob(std::function<bool()> running, std::function<void()> each)
      : running_(std::move(running)), each_(std::move(each)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!running_())
        return;
      ++turns;
      if (QProgressDialog *dialog = shownProgress()) {
        ++turnsWithDialog;
        modal = modal || dialog->isModal();
        highestValue = std::max(highestValue, dialog->value());
      }
      if (each_)
        each_();
    });
    timer_.start();
  }

  int turns = 0;
  int turnsWithDialog = 0;
  bool modal = false;
  int highestValue = -1;

private:
  QTimer timer_;
  std::function<bool()> running_;
  std::function<void()> each_;
};

} // namespace testsupport
