#include "model/workPacing.h"

#include <QElapsedTimer>

namespace pacing {
namespace {

// Well under the 30 ms a slice may take: the step that ends one, and the
// pacer's own turn, add to it.
constexpr int DEFAULT_SLICE_MS = 10;

struct State {
  Pacer pacer;
  QElapsedTimer clock;
  int countdown = STEPS_PER_LOOK;
  bool stop = false;
  int sliceMs = DEFAULT_SLICE_MS;
};

State &state() {
  static State s;
  return s;
}

} // namespace

namespace detail {
bool pacing = false;
} // namespace detail

Scope::Scope(Pacer pacer) {
  State &s = state();
  if (s.pacer || !pacer)
    return;
  installed_ = true;
  s.pacer = std::move(pacer);
  s.stop = false;
  s.countdown = STEPS_PER_LOOK;
  s.clock.start();
  detail::pacing = true;
}

Scope::~Scope() {
  if (!installed_)
    return;
  State &s = state();
  s.pacer = nullptr;
  s.stop = false;
  detail::pacing = false;
}

namespace detail {

bool paced(int weight) {
  State &s = state();
  if (s.stop)
    return false;
  s.countdown -= weight;
  if (s.countdown > 0)
    return true;
  s.countdown = STEPS_PER_LOOK;
  if (s.clock.elapsed() < s.sliceMs)
    return true;
  // Whatever the pacer runs (a paint of another window) goes unpaced.
  pacing = false;
  s.stop = !s.pacer();
  pacing = true;
  s.clock.start();
  return !s.stop;
}

} // namespace detail

bool stopped() {
  const State &s = state();
  return s.pacer && s.stop;
}

bool active() {
  return static_cast<bool>(state().pacer);
}

int sliceMs() {
  return state().sliceMs;
}

void setSliceMs(int ms) {
  state().sliceMs = ms < 0 ? 0 : ms;
}

} // namespace pacing
