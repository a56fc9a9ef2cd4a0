#include "scripting/runWatchdog.h"

#include <QJSEngine>

#include <chrono>

RunWatchdog::RunWatchdog(QJSEngine *engine, int limitMs)
    : engine_(engine), thread_([this, limitMs] { watch(limitMs); }) {}

RunWatchdog::~RunWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
  thread_.join();
}

bool RunWatchdog::fired() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fired_;
}

void RunWatchdog::watch(int limitMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ended_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return done_; }))
    return;
  fired_ = true;
  engine_->setInterrupted(true);
}
