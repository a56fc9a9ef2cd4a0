#pragma once
// Work on one large shape split in parts that run at once: on the calling
// thread and on the render threads that are idle. A page-sized outline
// takes tens of milliseconds to work out and to lay on, alone; the parts of
// it take as long on each core.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Calls work(i) once for each i from 0 to parts - 1, some of them on other
// threads, and returns once every call has returned. The calls must write
// to distinct data. The calling thread takes parts itself, so that the work
// ends even while every render thread is busy elsewhere.
void workInParts(int parts, const std::function<void(int)> &work);

// How many threads the parts may run on at once, the calling one among
// them: at least 1.
int partThreads();

// Work handed to the render threads ahead of the moment its result is
// needed. Whoever comes first does it: a render thread, or the one that
// needs it while no thread has begun it yet; that one waits while a thread
// is on it. Work dropped before anyone began it is never done by a thread.
class WorkAhead {
public:
  virtual ~WorkAhead() = default;
  // Texts are laid out on one thread of their own: each thread that lays
  // out texts keeps fonts of its own, whose glyphs it finds and renders
  // afresh, and one thread does that once.
  enum class Threads { Render, Text };
  // Hands the work to a render thread (or the text thread), which holds a
  // share of it until it has run. Work asked for is begun in the order
  // asked, after the parts of shapes (workInParts).
  static void ask(const std::shared_ptr<WorkAhead> &work, Threads threads = Threads::Render);
  // While held, work asked for only waits; letting go starts the threads it
  // needs at once. Asking for many pieces in a row so wakes each thread once
  // rather than once a piece. For the thread that asks.
  static void holdStarts();
  static void startHeld();
  // Does the work here unless a thread has begun it, then waits until it is
  // done: afterwards its result is there.
  void finish();
  // Leaves the work undone unless somebody has begun it.
  void drop();
  // Whether the work has run: its result is there.
  bool hasRun() const { return state.load() == Done; }
  // Does the work here unless somebody has begun or dropped it.
  void runIfWaiting();

protected:
  // Runs once, on whichever thread comes first.
  virtual void work() = 0;

private:
  enum State : int { Waiting, Working, Done, Dropped };
  // Runs the work when it is still `from`; true when it ran here.
  bool workIf(int from);
  std::atomic<int> state{Waiting};
  std::mutex mutex;
  std::condition_variable done;
};

// Drops every piece of work a container holds (by shared pointer) and
// empties it.
template <typename Jobs> void dropAllAhead(Jobs &jobs) {
  for (const auto &job : jobs)
    job->drop();
  jobs.clear();
}
