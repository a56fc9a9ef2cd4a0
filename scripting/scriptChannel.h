#pragma once
// Carries a script's calls from the thread its engine runs on to the GUI
// thread, where the documents, the settings and the questions live. The
// engine's thread hands over one call and waits for it: the GUI thread runs
// one call per event and handles the user's input in between, so a script
// of many calls never piles them into one long burst. Stopping (the time
// limit, a closed document, the program ending) interrupts the engine and
// drops every call not yet begun; a call already under way on the GUI
// thread always runs to its end first.

#include <QMetaObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QJSEngine;

class ScriptChannel : public std::enable_shared_from_this<ScriptChannel> {
public:
  // What the GUI thread does around every call (run is the call itself).
  using Perform = std::function<void(const std::function<void()> &run)>;
  explicit ScriptChannel(Perform perform);
  ScriptChannel(const ScriptChannel &) = delete;
  ScriptChannel &operator=(const ScriptChannel &) = delete;

  // Engine's thread: runs call on the GUI thread and returns once it ran;
  // false, with call never run, when the run was stopped first.
  bool carry(const std::function<void()> &call);
  // Engine's thread: the engine that stop() interrupts while it evaluates
  // (null once it is done); a run stopped already interrupts it at once.
  void setEngine(QJSEngine *engine);

  // Any thread: stops the run.
  void stop();
  bool stopped() const;

private:
  struct Pending {
    bool started = false;
    bool done = false;
  };
  // GUI thread: one handed-over call, unless the run stopped before it.
  void runOnGui(const std::shared_ptr<Pending> &pending, const std::function<void()> &call);

  const Perform perform_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
  QJSEngine *engine_ = nullptr; // borrows: lives on the engine's thread while set
};
