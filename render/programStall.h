#pragma once
// Watches an outside program that runs while the window goes on, and tells
// when it has stopped getting anywhere: a LaTeX text that loops forever, or
// PostScript that does, would otherwise hold every preview after it for as
// long as the document is open. The program counts as getting somewhere
// while what it writes grows; a long run that keeps writing is never cut
// short.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class ProgramStallWatch : public QObject {
public:
  // As long as the other outside programs get to finish.
  static constexpr int DEFAULT_LIMIT_MS = 30000;

  explicit ProgramStallWatch(QObject *parent = nullptr);

  // Watches from now on. `progress` tells how far the program has got: any
  // number that grows as it writes. `stalled` runs once, when the number
  // has not grown for the limit; the watch then stops.
  void start(std::function<qint64()> progress, std::function<void()> stalled);
  void stop();
  void setLimitMs(int ms) { limitMs = ms; }

private:
  void look();

  QTimer timer;
  QElapsedTimer sinceProgress;
  qint64 lastProgress = -1;
  int limitMs = DEFAULT_LIMIT_MS;
  std::function<qint64()> progressOf;
  std::function<void()> onStall;
};
