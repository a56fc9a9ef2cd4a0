#include "render/workInParts.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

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
  for (int h = 0; h < helpers; ++h)
    pool.start([job] { job->takeParts(); }, BEFORE_QUEUED_WORK);
  job->takeParts();
  std::unique_lock<std::mutex> lock(job->mutex);
  job->allDone.wait(lock, [&] { return job->done == job->parts; });
}

void runOnRenderThread(std::function<void()> task) {
  renderThreads().start(std::move(task));
}
