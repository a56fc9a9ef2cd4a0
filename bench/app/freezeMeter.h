#pragma once
// How long the GUI thread goes without handling events: a fine heartbeat
// timer ticks whenever the event loop gets a turn, and the longest gap between
// two ticks is the longest time a user's input would have waited ("freeze").
// The busy time beside it is the whole span measured, and the processor
// time the GUI thread itself spent in it: the part of a step that more
// threads do not shorten.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace appbench {

class FreezeMeter : public QObject {
public:
  FreezeMeter();
  FreezeMeter(const FreezeMeter &) = delete;
  FreezeMeter &operator=(const FreezeMeter &) = delete;

  // Starts a new measurement; the time from here to the first tick counts as
  // a gap too, so work done right after start() is measured.
  void start();
  // Ends the measurement; the gap from the last tick to here counts.
  void stop();
  bool running() const { return heartbeat_.isActive(); }

  // The longest gap in milliseconds, and the whole span measured (up to now
  // while running).
  double longestFreezeMs() const;
  // The GUI thread's processor time in the stretch between two ticks that
  // took the most of it: the longest freeze as an unloaded host would show
  // it, where other work on the core stretches the wall time.
  double longestFreezeCpuMs() const;
  double busyMs() const;
  double guiCpuMs() const;

private:
  void tick();

  QTimer heartbeat_;
  QElapsedTimer clock_;
  qint64 lastTickNs_ = 0;
  qint64 longestNs_ = 0;
  qint64 lastTickCpuNs_ = 0;
  qint64 longestCpuNs_ = 0;
  qint64 endNs_ = -1; // the span when stopped, -1 while running
  qint64 cpuStartNs_ = 0;
  qint64 cpuEndNs_ = -1; // the GUI thread's processor time, -1 while running
};

} // namespace appbench
