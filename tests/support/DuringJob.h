#pragma once
// What runs while a long job (a read, a save) is under way in the window's
// event loop: a timer of that loop, which fires only when the window gets its
// turns, counts them and looks at the progress dialog shown.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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

// The two ways a user ends a job from its progress dialog.
struct CancelWay {
  const char *name;
  std::function<void(QProgressDialog *)> cancel;
};

inline const std::vector<CancelWay> &cancelWays() {
  static const std::vector<CancelWay> ways = {
      {"Cancel button",
       [](QProgressDialog *dialog) {
         auto *button = dialog->findChild<QPushButton *>();
         ASSERT_NE(button, nullptr);
         QTest::mouseClick(button, Qt::LeftButton);
       }},
      {"Escape", [](QProgressDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
  };
  return ways;
}

} // namespace testsupport
