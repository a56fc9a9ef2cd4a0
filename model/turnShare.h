#pragma once
// The GUI thread's work in slices (a paint, reading previews, looking for
// where they lie) shares one budget across the turns of the event loop: the
// slices of one turn and of the few turns before it together take at most
// a share of about 30 ms. Each kind of work keeps a slice within its own
// budget, but several kinds due in the same turn (a paint's timer, the end
// of a GhostScript run, a queued call) would otherwise run one after the
// other, and the window would answer only after all of them. The canvas's
// slices take their own budget; the others (reading previews, looking for
// where they lie) wait for a later turn where the share is used up.

#include <QElapsedTimer>
#include <QtGlobal>

namespace turnshare {

// What is left of the share for a slice that would take wantNs nanoseconds
// (negative: no limit, returned as it is), and never less than a couple of
// milliseconds: 0 when the slices of the last turns have used it up, and
// the slice is to wait for a later turn.
qint64 left(qint64 wantNs);
// Notes the time a slice took.
void spent(qint64 ns);
// Sets the share (nanoseconds); a negative value restores the usual one.
// Tests set a share so small that each slice uses it up.
void setShareNs(qint64 ns);
// Notes the time from its making to its end as a slice's; `yields` tells a
// slice that waits where the share is used up from one that never waits
// (the canvas's).
class Slice {
public:
  explicit Slice(bool yields = true);
  ~Slice() { spent(clock.nsecsElapsed()); }
  Slice(const Slice &) = delete;
  Slice &operator=(const Slice &) = delete;

private:
  QElapsedTimer clock;
};
// Whether a slice that yields found the share used up, and none has run
// since: the canvas's slices, which never wait, leave it a few turns, or
// reading the previews a paint asked for would wait for the paint's end.
// forgetWaiting clears it, for work that gave up waiting.
bool yieldingWaits();
void forgetWaiting();
// Slices run, and those of them that yield, counted.
quint64 slices();
quint64 yieldingSlices();

} // namespace turnshare
