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
  QList<FigObject *> objects; // owns them, freed from the back
  bool turnAsked = false;
};

Waiting &waiting() {
  // Never destroyed: what waits at the end of the program is still reachable.
  static Waiting &w = *new Waiting;
  return w;
}

void freeFromTheBack(qsizetype count) {
  QList<FigObject *> &objects = waiting().objects;
  const bool any = count > 0 && !objects.isEmpty();
  for (qsizetype i = 0; i < count && !objects.isEmpty(); ++i)
    delete objects.takeLast();
  // What is kept about where objects lie must not take a new object made in
  // freed memory for one of these.
  if (any && objects.isEmpty())
    bumpGeometryStamp();
}

void turn() {
  Waiting &w = waiting();
  w.turnAsked = false;
  QElapsedTimer clock;
  clock.start();
  while (!w.objects.isEmpty() && clock.nsecsElapsed() < TURN_NS)
    freeFromTheBack(OBJECTS_BETWEEN_CHECKS);
  if (!w.objects.isEmpty() && QCoreApplication::instance()) {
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
  if (!w.turnAsked && !w.objects.isEmpty()) {
    w.turnAsked = true;
    QTimer::singleShot(0, QCoreApplication::instance(), turn);
  }
}

qsizetype objectsWaitingToBeFreed() {
  return waiting().objects.size();
}

void freeWaitingObjects() {
  freeFromTheBack(waiting().objects.size());
}
