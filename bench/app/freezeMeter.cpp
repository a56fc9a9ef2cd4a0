// Measures the longest stretch without events on the GUI thread (see
// freezeMeter.h).
#include "bench/app/freezeMeter.h"

#include <algorithm>
#include <ctime>

namespace appbench {

namespace {
// Fine enough that a tick's own lateness stays far below the freezes that
// matter (tens of milliseconds), coarse enough not to busy the loop.
constexpr int HEARTBEAT_MS = 1;

qint64 threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

FreezeMeter::FreezeMeter() {
  heartbeat_.setTimerType(Qt::PreciseTimer);
  heartbeat_.setInterval(HEARTBEAT_MS);
  connect(&heartbeat_, &QTimer::timeout, this, [this] { tick(); });
}

void FreezeMeter::start() {
  longestNs_ = 0;
  longestCpuNs_ = 0;
  endNs_ = -1;
  clock_.start();
  lastTickNs_ = 0;
  cpuStartNs_ = threadCpuNs();
  lastTickCpuNs_ = cpuStartNs_;
  cpuEndNs_ = -1;
  heartbeat_.start();
}

void FreezeMeter::tick() {
  const qint64 now = clock_.nsecsElapsed();
  longestNs_ = std::max(longestNs_, now - lastTickNs_);
  lastTickNs_ = now;
  const qint64 cpu = threadCpuNs();
  longestCpuNs_ = std::max(longestCpuNs_, cpu - lastTickCpuNs_);
  lastTickCpuNs_ = cpu;
}

void FreezeMeter::stop() {
  if (!heartbeat_.isActive())
    return;
  tick();
  endNs_ = lastTickNs_;
  cpuEndNs_ = threadCpuNs();
  heartbeat_.stop();
}

double FreezeMeter::longestFreezeMs() const {
  return longestNs_ / 1e6;
}

double FreezeMeter::longestFreezeCpuMs() const {
  return longestCpuNs_ / 1e6;
}

double FreezeMeter::busyMs() const {
  if (endNs_ >= 0)
    return endNs_ / 1e6;
  return clock_.isValid() ? clock_.nsecsElapsed() / 1e6 : 0.0;
}

double FreezeMeter::guiCpuMs() const {
  return ((cpuEndNs_ >= 0 ? cpuEndNs_ : threadCpuNs()) - cpuStartNs_) / 1e6;
}

} // namespace appbench
