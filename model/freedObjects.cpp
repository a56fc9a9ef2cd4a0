#include "model/freedObjects.h"

#include "model/FigObjects.h"

#include <atomic>
#include <unordered_map>

namespace {

std::atomic<unsigned> lastMark{0};

// The watches of this thread by their marks: objects freed on another
// thread than their watcher's are none of its business.
std::unordered_map<unsigned, FreedObjectWatch *> &watches() {
  thread_local std::unordered_map<unsigned, FreedObjectWatch *> byMark;
  return byMark;
}

} // namespace

FreedObjectWatch::FreedObjectWatch() {
  // 0 marks an object nobody watches.
  do
    mark = ++lastMark;
  while (mark == 0);
  watches()[mark] = this;
}

FreedObjectWatch::~FreedObjectWatch() {
  watches().erase(mark);
}

void FreedObjectWatch::hold(FigObject *obj) const {
  if (obj)
    obj->freeWatch = mark;
}

std::vector<FigObject *> FreedObjectWatch::takeFreed() {
  std::vector<FigObject *> out;
  out.swap(freed);
  return out;
}

void noteObjectFreed(FigObject *obj) {
  auto &byMark = watches();
  auto found = byMark.find(obj->freeWatch);
  if (found != byMark.end())
    found->second->freed.push_back(obj);
}
