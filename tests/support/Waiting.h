#pragma once
// Waiting for what a test needs without asking how fast the machine is: a
// wait ends when its condition holds, however long that takes on a loaded
// machine (CTest's limit ends a test that waits for ever), and work is
// measured in the processor time of the thread that did it, which other
// processes on the machine do not stretch.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <ctime>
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

// The processor time the calling thread has used, in nanoseconds.
inline qint64 threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace testsupport
