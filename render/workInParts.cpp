#include "render/workInParts.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The cores this process may run on.
int cores() {
  static const int n = std::max(1, QThread::idealThreadCount());
  return n;
}

QThreadPool &renderThreads() {
  // Never destroyed: idle threads wait on it until the process ends. The
  // calling thread works too: one thread fewer than there are cores.
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(std::max(1, cores() - 1));
    return p;
  }();
  return *pool;
}

// Helpers asked for the parts of a shape that have not begun yet.
std::atomic<int> partsQueued{0};

// Shared with the threads asked to help: one that starts after the work is
// done still reads `next`, so the job outlives the call.
struct Job {
  const std::function<void(int)> *work = nullptr; // borrows: valid until every part is done
  int parts = 0;
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable allDone;
  int done = 0;

  void takeParts() {
    for (;;) {
      const int i = next.fetch_add(1);
      if (i >= parts)
        return;
      (*work)(i);
      std::lock_guard<std::mutex> lock(mutex);
      if (++done == parts)
        allDone.notify_all();
    }
  }
};

} // namespace

int partThreads() {
  return cores();
}

void workInParts(int parts, const std::function<void(int)> &work) {
  if (parts <= 0)
    return;
  const int helpers = std::min(parts, partThreads()) - 1;
  if (helpers <= 0) {
    for (int i = 0; i < parts; ++i)
      work(i);
    return;
  }
  auto job = std::make_shared<Job>();
  job->work = &work;
  job->parts = parts;
  QThreadPool &pool = renderThreads();
  // Before work merely queued (outlines asked for ahead): this caller waits
  // for its parts.
  constexpr int BEFORE_QUEUED_WORK = 1;
  partsQueued += helpers;
  for (int h = 0; h < helpers; ++h)
    pool.start(
        [job] {
          --partsQueued;
          job->takeParts();
        },
        BEFORE_QUEUED_WORK);
  job->takeParts();
  std::unique_lock<std::mutex> lock(job->mutex);
  job->allDone.wait(lock, [&] { return job->done == job->parts; });
}

namespace {

QThreadPool &textThread() {
  // Never destroyed, as the render threads, and its thread never ends: the
  // fonts it keeps must go before the thread's own font data, which a
  // thread that ended would let go first.
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);
    return p;
  }();
  return *pool;
}

// Work asked for ahead, waiting for a thread. A paint asks for hundreds of
// pieces at a time: handing each to the pool on its own woke a thread for
// each, which cost the paint more than the work it handed over. A thread
// that runs out of work takes the next waiting piece instead, and waits a
// moment for more before it ends: a paint asks again every few
// milliseconds, and waking a sleeping thread costs the asking thread far
// more than handing work to one that is awake.
struct AheadQueue {
  QThreadPool *pool = nullptr; // borrows: never destroyed
  int maxRunners = 1;
  bool makesWayForParts = false; // runs on the threads that take parts
  std::mutex mutex;
  std::deque<std::shared_ptr<WorkAhead>> waiting;
  std::atomic<qsizetype> queued{0}; // the size of `waiting`, read without the lock
  int runners = 0;                  // threads taking from `waiting`
  int idle = 0;                     // runners waiting a moment for more
};

// How long a runner that ran out of work waits for more, and how often it
// looks.
constexpr std::chrono::milliseconds LINGER{4};
constexpr std::chrono::microseconds LOOK_AGAIN{50};

AheadQueue &aheadQueue(WorkAhead::Threads threads) {
  // Never destroyed: runners still hold them while the process ends.
  static AheadQueue *render = [] {
    auto *q = new AheadQueue;
    q->pool = &renderThreads();
    q->maxRunners = renderThreads().maxThreadCount();
    q->makesWayForParts = true;
    return q;
  }();
  static AheadQueue *text = [] {
    auto *q = new AheadQueue;
    q->pool = &textThread();
    return q;
  }();
  return threads == WorkAhead::Threads::Text ? *text : *render;
}

// Waits a moment (LINGER) for work to come or for parts that need the
// thread; true when either came. It looks now and then, sleeping between:
// spinning would take the cores the paint's own thread needs.
bool moreWorkSoon(const AheadQueue &q) {
  const auto until = std::chrono::steady_clock::now() + LINGER;
  for (;;) {
    if (q.queued.load(std::memory_order_relaxed) > 0 ||
        (q.makesWayForParts && partsQueued.load(std::memory_order_relaxed) > 0))
      return true;
    if (std::chrono::steady_clock::now() >= until)
      return false;
    std::this_thread::sleep_for(LOOK_AGAIN);
  }
}

void runAhead(AheadQueue &q) {
  for (;;) {
    // Parts of a shape some thread waits for go first: the runner makes way
    // and queues itself behind them.
    if (q.makesWayForParts && partsQueued.load() > 0) {
      q.pool->start([&q] { runAhead(q); });
      return;
    }
    std::shared_ptr<WorkAhead> next;
    bool another = false;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (!q.waiting.empty()) {
        next = std::move(q.waiting.front());
        q.waiting.pop_front();
        q.queued = qsizetype(q.waiting.size());
        another = !q.waiting.empty() && q.idle == 0 && q.runners < q.maxRunners;
        if (another)
          ++q.runners;
      } else {
        ++q.idle;
      }
    }
    if (!next) {
      const bool more = moreWorkSoon(q);
      std::lock_guard<std::mutex> lock(q.mutex);
      --q.idle;
      if (!more && q.waiting.empty()) {
        --q.runners;
        return;
      }
      continue;
    }
    if (another)
      q.pool->start([&q] { runAhead(q); });
    next->runIfWaiting();
  }
}

// Starts one more runner when there is waiting work, room for one and no
// runner waiting for work: the runners themselves start the others (see
// runAhead), so the asking thread wakes at most one thread.
void startRunner(AheadQueue &q) {
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.idle > 0 || q.runners >= q.maxRunners || q.waiting.empty())
      return;
    ++q.runners;
  }
  q.pool->start([&q] { runAhead(q); });
}

bool startsHeld = false;

} // namespace

void WorkAhead::ask(const std::shared_ptr<WorkAhead> &work, Threads threads) {
  AheadQueue &q = aheadQueue(threads);
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.waiting.push_back(work);
    q.queued = qsizetype(q.waiting.size());
  }
  if (!startsHeld)
    startRunner(q);
}

void WorkAhead::holdStarts() {
  startsHeld = true;
}

void WorkAhead::startHeld() {
  startsHeld = false;
  startRunner(aheadQueue(Threads::Render));
  startRunner(aheadQueue(Threads::Text));
}

void WorkAhead::runIfWaiting() {
  workIf(Waiting);
}

bool WorkAhead::workIf(int from) {
  int expected = from;
  if (!state.compare_exchange_strong(expected, Working))
    return false;
  work();
  std::lock_guard<std::mutex> lock(mutex);
  state = Done;
  done.notify_all();
  return true;
}

void WorkAhead::finish() {
  if (!workIf(Waiting))
    workIf(Dropped);
  std::unique_lock<std::mutex> lock(mutex);
  done.wait(lock, [this] { return state == Done; });
}

void WorkAhead::drop() {
  int expected = Waiting;
  state.compare_exchange_strong(expected, Dropped);
}
