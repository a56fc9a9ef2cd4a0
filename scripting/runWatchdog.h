#pragma once
// Stops a script that runs too long: a thread that waits for the run to end
// and, when the time limit passes first, interrupts the engine (the one call
// of the engine that may come from another thread). Evaluation itself stays
// on the GUI thread.

#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

class RunWatchdog {
public:
  // Starts watching a run of engine that begins now.
  RunWatchdog(QJSEngine *engine, int limitMs);
  // Ends the watch; returns once the watching thread has ended.
  ~RunWatchdog();
  RunWatchdog(const RunWatchdog &) = delete;
  RunWatchdog &operator=(const RunWatchdog &) = delete;

  // Whether the limit passed and the engine was interrupted.
  bool fired() const;

private:
  void watch(int limitMs);

  QJSEngine *engine_; // borrows: outlives the watchdog
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};
