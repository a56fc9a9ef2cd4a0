#pragma once
// Work on the GUI thread that can run for seconds (reading a big figure)
// gives the window a turn every few milliseconds, so that it paints and
// answers the desktop while the work goes on. The work's loops call
// pacing::step() often; it is a counter step unless a pacer is installed, and
// calls the pacer once a slice of work has taken its time. The pacer lets the
// window answer and says whether the work is still wanted.

#include <functional>

namespace pacing {

// Lets the window answer; false asks the work to stop.
using Pacer = std::function<bool()>;

// Installs a pacer for the work of one scope; scopes do not nest (an inner
// one is ignored, the outer work keeps its pacer).
class Scope {
public:
  explicit Scope(Pacer pacer);
  ~Scope();
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

private:
  bool installed_ = false;
};

// Steps between two looks at the clock: a step is a line or an object, and
// reading the clock costs more than most of them.
constexpr int STEPS_PER_LOOK = 256;
// The weight of a step as long as a slice may be (a megabyte read): the clock
// is looked at after it.
constexpr int LOOK_NOW = STEPS_PER_LOOK;

namespace detail {
// Set while a pacer is installed and not running: the loops that call step()
// also serve paints and edits, which pay only this test.
extern bool pacing;
bool paced(int weight);
} // namespace detail

// One step of work of the given weight. False once the work has been asked to
// stop (and so until the scope ends). Work run from within the pacer itself
// (a paint of another window) is never paced nor stopped.
inline bool step(int weight = 1) {
  return !detail::pacing || detail::paced(weight);
}
// The work has been asked to stop.
bool stopped();
// A pacer is installed: work is under way that lets the window answer.
bool active();

// The longest slice of work between two turns of the pacer, in milliseconds
// (0: a turn every few steps, for tests that must see turns on small work).
int sliceMs();
void setSliceMs(int ms);

} // namespace pacing
