#pragma once
// Carries a script's calls from the thread its engine runs on to the GUI
// thread, where the documents, the settings and the questions live. Calls
// run there one after another in the order the script made them. A call
// whose result the script does not see is queued and the script goes on, up
// to a bounded number ahead; a call with a result is waited for. The GUI
// thread takes the calls in slices: one event runs them for a few
// milliseconds, then gives the event loop back, so the user's input and the
// window's repaints are handled between slices and a script of many calls
// neither holds the window for long nor pays a turn of the event loop and
// two thread switches for every call. Stopping (the time limit's end of the
// run, a closed document, the program ending) interrupts the engine and
// drops every call not yet begun; a call already under way on the GUI
// thread always runs to its end first.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

  // Engine's thread: queues call (which holds all it needs) and returns,
  // waiting first while too many calls are queued; dropped once stopped.
  void post(std::function<void()> call);
  // Engine's thread: runs call after the queued ones and returns once it
  // ran; false, with call never run, when the run was stopped first.
  bool carry(const std::function<void()> &call);
  // Engine's thread: returns once every queued call ran or was dropped.
  void flush();
  // Engine's thread: the engine that stop() interrupts while it evaluates
  // (null once it is done); a run stopped already interrupts it at once.
  void setEngine(QJSEngine *engine);

  // Any thread: stops the run.
  void stop();
  bool stopped() const;

  // How long one slice of the GUI thread goes on taking calls.
  static constexpr std::chrono::milliseconds SLICE{8};
  // How often a slice looks again while a long job holds the input.
  static constexpr std::chrono::milliseconds HELD_RETRY{10};
  // How many calls the script may run ahead of the GUI thread.
  static constexpr std::size_t AHEAD = 256;

private:
  // GUI thread: runs queued calls until the slice is used up.
  void runSlice();
  // Under the lock: queues call and asks for a slice; the call's number.
  std::uint64_t enqueue(std::function<void()> call);
  // Under the lock: asks the GUI thread for a slice unless one is asked for
  // or under way.
  void askForSlice();
  // Under the lock: the call numbered ticket ran, or was dropped.
  bool settled(std::uint64_t ticket) const;

  const Perform perform_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
  bool sliceAsked_ = false; // a slice is posted or running
  bool running_ = false;    // a call is under way on the GUI thread
  std::deque<std::function<void()>> queue_;
  std::uint64_t queued_ = 0;    // calls queued so far
  std::uint64_t ran_ = 0;       // of them, run
  QJSEngine *engine_ = nullptr; // borrows: lives on the engine's thread while set
};
