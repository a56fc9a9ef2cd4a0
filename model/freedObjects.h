#pragma once
// A paint that keeps pointers to objects across turns of the event loop
// learns which of them were freed meanwhile, so that an edit during the
// paint need not send it back to its start for fear of a freed object.

#include <vector>

class FigObject;

class FreedObjectWatch {
public:
  // Watches frees on the calling thread, the one that owns the objects.
  FreedObjectWatch();
  ~FreedObjectWatch();
  FreedObjectWatch(const FreedObjectWatch &) = delete;
  FreedObjectWatch &operator=(const FreedObjectWatch &) = delete;

  // Marks obj as held by the watcher: freeing it is noted here, until it is
  // marked by another watch.
  void hold(FigObject *obj) const;
  bool anyFreed() const { return !freed.empty(); }
  // The held objects freed since the last call; the pointers are only
  // to compare.
  std::vector<FigObject *> takeFreed();

private:
  friend void noteObjectFreed(FigObject *obj);
  unsigned mark;
  std::vector<FigObject *> freed;
};

// Called as an object marked by a watch is freed.
void noteObjectFreed(FigObject *obj);
