/*
 * Runs a thread that sleeps until the deadline, a pause, a resume or the end of the watch, and
 * interrupts the engine if the deadline comes first. One mutex guards the flags, pause count and
 * times.
 */
#include "scripting/runWatchdog.h"

#include <QJSEngine>

RunWatchdog::RunWatchdog(QJSEngine *engine, int limitMs)
    : engine_(engine), deadline_(Clock::now() + std::chrono::milliseconds(limitMs)),
      thread_([this] { watch(); }) {}

RunWatchdog::~RunWatchdog() {
  {
    // Setting the flag under the lock keeps watch() from missing the wake between its test and its
    // wait.
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool RunWatchdog::fired() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fired_;
}

void RunWatchdog::pause() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pauses_++ == 0)
      pausedAt_ = Clock::now();
  }
  changed_.notify_all();
}

// With a deadline at 5000 ms, a pause from 1000 to 3000 moves it to 7000; an unmatched resume
// changes nothing.
void RunWatchdog::resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pauses_ == 0)
      return;
    // The time the pause took is added to the limit.
    if (--pauses_ == 0)
      deadline_ += Clock::now() - pausedAt_;
  }
  changed_.notify_all();
}

void RunWatchdog::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (done_ || fired_)
      return;
    if (pauses_ > 0) {
      changed_.wait(lock);
      continue;
    }
    if (Clock::now() >= deadline_) {
      fired_ = true;
      engine_->setInterrupted(true);
      return;
    }
    // Any wake, even a spurious one, loops back to test everything again.
    changed_.wait_until(lock, deadline_);
  }
}
