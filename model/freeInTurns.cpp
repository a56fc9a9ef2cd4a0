#include "model/freeInTurns.h"

#include "model/FigObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// The longest a turn spends freeing; the objects looked at between two
// looks at the clock.
constexpr qint64 TURN_NS = 8000000;
constexpr qsizetype OBJECTS_BETWEEN_CHECKS = 64;

struct Waiting {
  // Owns them from `next` on; they go in the order they were handed over,
  // the order their records lie in memory, which takes a large drawing
  // apart several times faster than back to front.
  QList<FigObject *> objects;
  qsizetype next = 0;
  bool turnAsked = false;
};

Waiting &waiting() {
  // Never destroyed: what waits at the end of the program is still reachable.
  static Waiting &w = *new Waiting;
  return w;
}

bool anyWaiting() {
  const Waiting &w = waiting();
  return w.next < w.objects.size();
}

void freeNext(qsizetype count) {
  Waiting &w = waiting();
  if (count <= 0 || !anyWaiting())
    return;
  const qsizetype end = std::min(w.objects.size(), w.next + count);
  while (w.next < end)
    delete w.objects[w.next++];
  if (anyWaiting())
    return;
  w.objects.clear();
  w.next = 0;
  // What is kept about where objects lie must not take a new object made in
  // freed memory for one of these.
  bumpGeometryStamp();
}

void turn() {
  Waiting &w = waiting();
  w.turnAsked = false;
  QElapsedTimer clock;
  clock.start();
  while (anyWaiting() && clock.nsecsElapsed() < TURN_NS)
    freeNext(OBJECTS_BETWEEN_CHECKS);
  if (anyWaiting() && QCoreApplication::instance()) {
    w.turnAsked = true;
    QTimer::singleShot(0, QCoreApplication::instance(), turn);
  }
}

} // namespace

void freeObjectsInTurns(QList<FigObject *> objects) {
  objects.removeAll(nullptr);
  Waiting &w = waiting();
  w.objects.append(objects);
  if (!QCoreApplication::instance()) {
    freeWaitingObjects();
    return;
  }
  if (!w.turnAsked && anyWaiting()) {
    w.turnAsked = true;
    QTimer::singleShot(0, QCoreApplication::instance(), turn);
  }
}

qsizetype objectsWaitingToBeFreed() {
  const Waiting &w = waiting();
  return w.objects.size() - w.next;
}

void freeWaitingObjects() {
  freeNext(objectsWaitingToBeFreed());
}
