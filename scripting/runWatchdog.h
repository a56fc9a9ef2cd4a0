#pragma once
// Stops a script that runs too long: a thread that waits for the run to end
// and, when the time limit passes first, interrupts the engine (the one call
// of the engine that may come from another thread). The limit counts the
// script's time only: while the run waits for the user (a question is open)
// it stands still.

#include <chrono>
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

  // The limit stands still from pause() to the matching resume(); pauses
  // may nest.
  void pause();
  void resume();

  // pause() for the life of the object.
  class Paused {
  public:
    explicit Paused(RunWatchdog *watchdog) : watchdog_(watchdog) {
      if (watchdog_)
        watchdog_->pause();
    }
    ~Paused() {
      if (watchdog_)
        watchdog_->resume();
    }
    Paused(const Paused &) = delete;
    Paused &operator=(const Paused &) = delete;

  private:
    RunWatchdog *watchdog_; // borrows: outlives the pause
  };

private:
  using Clock = std::chrono::steady_clock;
  void watch();

  QJSEngine *engine_; // borrows: outlives the watchdog
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool fired_ = false;
  int pauses_ = 0;
  Clock::time_point deadline_;
  Clock::time_point pausedAt_;
  std::thread thread_;
};
