#include "scripting/scriptChannel.h"

#include <QCoreApplication>
#include <QJSEngine>

ScriptChannel::ScriptChannel(Perform perform) : perform_(std::move(perform)) {}

bool ScriptChannel::carry(const std::function<void()> &call) {
  auto pending = std::make_shared<Pending>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_)
      return false;
  }
  // The call is only reached while this thread waits below for it: a call
  // the run gave up on is never begun (runOnGui checks under the lock).
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self = shared_from_this(), pending, &call] { self->runOnGui(pending, call); },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return pending->done || (stopped_ && !pending->started); });
  return pending->done;
}

void ScriptChannel::runOnGui(const std::shared_ptr<Pending> &pending,
                             const std::function<void()> &call) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_)
      return;
    pending->started = true;
  }
  perform_(call);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending->done = true;
  }
  changed_.notify_all();
}

void ScriptChannel::setEngine(QJSEngine *engine) {
  std::lock_guard<std::mutex> lock(mutex_);
  engine_ = engine;
  if (engine_ && stopped_)
    engine_->setInterrupted(true);
}

void ScriptChannel::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    if (engine_)
      engine_->setInterrupted(true);
  }
  changed_.notify_all();
}

bool ScriptChannel::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}
