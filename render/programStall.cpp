// Tells when an outside program has stopped getting anywhere (see
// programStall.h).
#include "render/programStall.h"

#include <algorithm>
#include <utility>

namespace {
// Looking costs a file's size or two; a stall is told within this of the
// limit.
constexpr int LOOKS_PER_LIMIT = 10;
constexpr int LONGEST_LOOK_INTERVAL_MS = 1000;
} // namespace

ProgramStallWatch::ProgramStallWatch(QObject *parent) : QObject(parent) {
  connect(&timer, &QTimer::timeout, this, [this] { look(); });
}

void ProgramStallWatch::start(std::function<qint64()> progress, std::function<void()> stalled) {
  progressOf = std::move(progress);
  onStall = std::move(stalled);
  lastProgress = -1;
  sinceProgress.start();
  timer.start(std::clamp(limitMs / LOOKS_PER_LIMIT, 1, LONGEST_LOOK_INTERVAL_MS));
}

void ProgramStallWatch::stop() {
  timer.stop();
  progressOf = nullptr;
  onStall = nullptr;
}

void ProgramStallWatch::look() {
  if (!progressOf)
    return;
  const qint64 now = progressOf();
  if (now != lastProgress) {
    lastProgress = now;
    sinceProgress.start();
    return;
  }
  if (sinceProgress.elapsed() < limitMs)
    return;
  const std::function<void()> stalled = std::move(onStall);
  stop();
  if (stalled)
    stalled();
}
