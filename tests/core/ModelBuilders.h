/*
 * Allocates drawing objects on the heap with only the geometry, id and subtype a test asks for,
 * leaving other fields as the constructors made them. Lines and splines get their points from one
 * shared routine that turns coordinate pairs into a linked chain. Links come afterwards, since
 * they need the target's id and may need its points. The caller owns what it gets and can put it
 * in the list holder, which deletes it at the end of the scope.
 */
#pragma once
// Small builders for drawing objects used by the model tests.

#include "model/FigObjects.h"
#include "model/u_list.h"

#include <QList>
#include <initializer_list>
#include <utility>

namespace modeltest {

// append_point moves last on to the new point, so first is taken from it once, after the first
// pair. An empty list gives null.
inline FigPoint *makeChain(std::initializer_list<std::pair<int, int>> pts) {
  FigPoint *first = nullptr, *last = nullptr;
  for (const auto &p : pts) {
    append_point(p.first, p.second, &last);
    if (!first)
      first = last;
  }
  return first;
}

inline FigLine *makeLine(long id, int subType, std::initializer_list<std::pair<int, int>> pts) {
  auto *l = new FigLine;
  l->id = id;
  l->subType = subType;
  l->points = makeChain(pts);
  return l;
}

// A closed box: upper-left, upper-right, lower-right, lower-left, upper-left.
inline FigLine *makeBox(long id, int x0, int y0, int x1, int y1) {
  return makeLine(id, 2, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

inline FigSpline *makeSpline(long id, int subType, std::initializer_list<std::pair<int, int>> pts) {
  auto *s = new FigSpline;
  s->id = id;
  s->subType = subType;
  s->points = makeChain(pts);
  // Every point needs its own shape factor: 0 for the first and 1 for the rest, so three points
  // get 0, 1, 1.
  FigShapeFactor *last = nullptr;
  for (FigPoint *p = s->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    f->value = p == s->points ? 0.0 : 1.0;
    if (last)
      last->next = f;
    else
      s->shapeFactors = f;
    last = f;
  }
  return s;
}

inline FigEllipse *makeEllipse(long id, int cx, int cy, int rx, int ry) {
  auto *e = new FigEllipse;
  e->id = id;
  e->subType = 1;
  e->center = FigPoint(cx, cy);
  e->radii = FigPoint(rx, ry);
  e->start = FigPoint(cx, cy);
  // The end is the centre plus both radii: centre (10, 20) with radii 5 and 3 gives (15, 23).
  e->end = FigPoint(cx + rx, cy + ry);
  return e;
}

inline FigArc *makeArc(long id) {
  auto *a = new FigArc;
  a->id = id;
  // All three points lie 100 away from the centre (100, 100) set below, so points and centre
  // agree.
  a->point[0] = FigPoint(0, 100);
  a->point[1] = FigPoint(100, 0);
  a->point[2] = FigPoint(200, 100);
  a->centerX = 100.0f;
  a->centerY = 100.0f;
  return a;
}

inline FigText *makeText(long id, const QString &s, int x, int y) {
  auto *t = new FigText;
  t->id = id;
  t->text = s;
  t->x = x;
  t->y = y;
  return t;
}

inline FigCompound *makeCompound(long id, std::initializer_list<FigObject *> members) {
  auto *c = new FigCompound;
  c->id = id;
  for (FigObject *m : members)
    c->members->append(m);
  return c;
}

// Attaches the point to a path target's segment (leftIdx, rightIdx).
inline FigLink *linkTo(FigPoint *p, FigObject *target, FigPath *targetPath, int leftIdx,
                       int rightIdx) {
  // The former link is freed first, as the pointer to it is overwritten next.
  delete p->link;
  p->link = new FigLink(target->id, p);
  // Without a path the link carries only the target's id, and the segment fields stay as the
  // constructor left them.
  if (targetPath) {
    p->link->targetLeftPointIdx = leftIdx;
    p->link->targetRightPointIdx = rightIdx;
    p->link->targetLeftPoint = targetPath->getPoint(leftIdx);
    p->link->targetRightPoint = targetPath->getPoint(rightIdx);
  }
  return p->link;
}

// Owns a list of objects for the duration of a test.
struct OwnedList {
  QList<FigObject *> list;
  OwnedList() = default;
  OwnedList(std::initializer_list<FigObject *> objs) : list(objs) {}
  ~OwnedList() { qDeleteAll(list); }
  // A copy would hold the same pointers and delete the objects a second time.
  OwnedList(const OwnedList &) = delete;
  OwnedList &operator=(const OwnedList &) = delete;
  QList<FigObject *> *get() { return &list; }
};

// Deletes a returned list with its objects.
inline void deleteListAndObjects(QList<FigObject *> *list) {
  // Null is accepted; otherwise the list itself must come from new.
  if (!list)
    return;
  qDeleteAll(*list);
  delete list;
}

} // namespace modeltest
