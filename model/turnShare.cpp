#include "model/turnShare.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <numeric>

namespace turnshare {
namespace {

constexpr qint64 DEFAULT_SHARE_NS = 30'000'000;
// The least a slice that runs is given: enough for a step of any kind of
// work (preparing a paint, a band of its image, a page read).
constexpr qint64 LEAST_SLICE_NS = 2'000'000;
// Turns whose slices count together. Between two moments the window answers
// lie at most two turns of the loop, and a turn may be told twice (as the
// loop wakes and as it is about to wait).
constexpr std::size_t TURNS = 4;

struct State {
  std::array<qint64, TURNS> spentIn{}; // per turn, the newest at `now`
  std::size_t now = 0;
  qint64 share = DEFAULT_SHARE_NS;
  quint64 slices = 0;
  quint64 yielding = 0;
  bool yieldingRefused = false;                // see yieldingWaits
  QAbstractEventDispatcher *watched = nullptr; // borrows: the GUI thread's
};

State &state() {
  static State s;
  return s;
}

void nextTurn() {
  State &s = state();
  s.now = (s.now + 1) % TURNS;
  s.spentIn[s.now] = 0;
}

// Follows the turns of the GUI thread's loop; false off that thread or
// without a loop, where slices are not shared.
bool watching() {
  State &s = state();
  const QCoreApplication *app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread())
    return false;
  QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher)
    return false;
  if (s.watched != dispatcher) {
    s.watched = dispatcher;
    s.spentIn.fill(0);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, nextTurn);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, nextTurn);
    QObject::connect(dispatcher, &QObject::destroyed, [] { state().watched = nullptr; });
  }
  return true;
}

} // namespace

qint64 left(qint64 wantNs) {
  if (wantNs < 0 || !watching())
    return wantNs;
  State &s = state();
  const qint64 used = std::accumulate(s.spentIn.cbegin(), s.spentIn.cend(), qint64(0));
  if (const qint64 rest = s.share - used; rest > 0)
    return std::min(wantNs, std::max(rest, LEAST_SLICE_NS));
  s.yieldingRefused = true;
  return 0;
}

void spent(qint64 ns) {
  if (ns > 0 && watching())
    state().spentIn[state().now] += ns;
}

void setShareNs(qint64 ns) {
  state().share = ns < 0 ? DEFAULT_SHARE_NS : ns;
}

bool yieldingWaits() {
  return state().yieldingRefused;
}

void forgetWaiting() {
  state().yieldingRefused = false;
}

quint64 slices() {
  return state().slices;
}

quint64 yieldingSlices() {
  return state().yielding;
}

Slice::Slice(bool yields) {
  ++state().slices;
  state().yielding += yields ? 1 : 0;
  if (yields)
    state().yieldingRefused = false;
  clock.start();
}

} // namespace turnshare
