#pragma once
// Waiting for what a test needs without asking how fast the machine is: a
// wait ends when its condition holds, however long that takes on a loaded
// machine (CTest's limit ends a test that waits for ever).

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace testsupport {

// Lets the event loop run (or, without an application object, sleeps) until
// done() holds.
template <typename Condition> void waitUntil(Condition done) {
  while (!done()) {
    if (QCoreApplication::instance()) {
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

} // namespace testsupport
