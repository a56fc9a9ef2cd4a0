#include "scripting/scriptChannel.h"

#include "model/inputHold.h"
#include "model/workPacing.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QMetaObject>
#include <QTimer>

ScriptChannel::ScriptChannel(Perform perform) : perform_(std::move(perform)) {}

void ScriptChannel::askForSlice() {
  if (sliceAsked_)
    return;
  sliceAsked_ = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [self = shared_from_this()] { self->runSlice(); },
      Qt::QueuedConnection);
}

std::uint64_t ScriptChannel::enqueue(std::function<void()> call) {
  queue_.push_back(std::move(call));
  changed_.notify_all();
  askForSlice();
  return ++queued_;
}

bool ScriptChannel::settled(std::uint64_t ticket) const {
  return ran_ >= ticket || (stopped_ && !running_);
}

void ScriptChannel::post(std::function<void()> call) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return stopped_ || queue_.size() < AHEAD; });
  if (!stopped_)
    enqueue(std::move(call));
}

bool ScriptChannel::carry(const std::function<void()> &call) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopped_)
    return false;
  // The call is only reached while this thread waits below for it: a
  // stopped run drops it unbegun, and a begun one is waited for.
  const std::uint64_t ticket = enqueue([&call] { call(); });
  changed_.wait(lock, [&] { return settled(ticket); });
  return ran_ >= ticket;
}

void ScriptChannel::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return settled(queued_); });
}

void ScriptChannel::runSlice() {
  // Work under way in the window's loop reads the drawing as it stood when
  // it began (a save or an export holding the input, the measuring before
  // an edit): a call now would change it under that work. The calls wait,
  // as the user's input does, and the slice stays asked for.
  if (InputHold::holding() || pacing::active()) {
    QTimer::singleShot(HELD_RETRY, QCoreApplication::instance(),
                       [self = shared_from_this()] { self->runSlice(); });
    return;
  }
  const auto end = std::chrono::steady_clock::now() + SLICE;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopped_) {
    if (queue_.empty()) {
      // The engine works out its next call: wait for it while the slice
      // lasts.
      if (!changed_.wait_until(lock, end, [&] { return stopped_ || !queue_.empty(); }))
        break;
      continue;
    }
    std::function<void()> call = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    perform_(call);
    call = nullptr;
    lock.lock();
    running_ = false;
    ++ran_;
    changed_.notify_all();
    if (std::chrono::steady_clock::now() >= end)
      break;
  }
  sliceAsked_ = false;
  // Calls queued as the slice ended get the next one.
  if (!stopped_ && !queue_.empty())
    askForSlice();
}

void ScriptChannel::setEngine(QJSEngine *engine) {
  std::lock_guard<std::mutex> lock(mutex_);
  engine_ = engine;
  if (engine_ && stopped_)
    engine_->setInterrupted(true);
}

void ScriptChannel::stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    dropped.swap(queue_);
    if (engine_)
      engine_->setInterrupted(true);
  }
  changed_.notify_all();
}

bool ScriptChannel::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}
