/*
 * Inserts points into and removes them from the chains of polylines and splines while keeping the
 * dependent data in step. For polygons that is the closing point, which repeats the coordinates of
 * the first; for splines it is a parallel chain of shape factors, one record per point, with 0.0
 * at the ends of an open spline. Removal only unhooks a point and never frees it. The unlink and
 * relink pair changes both spline chains without touching factor values, so the caller has to name
 * the exact records.
 */
#include "model/u_points.h"

namespace {

// Compares by identity, not by coordinates. Inserting a point that is already in its chain would
// bend the chain into a loop, hence the checks before each insertion.
bool inChain(const FigPath *path, const FigPoint *p) {
  for (const FigPoint *q = path->points; q; q = q->next)
    if (q == p)
      return true;
  return false;
}

FigPoint *lastOf(FigPoint *first) {
  FigPoint *last = first;
  while (last && last->next)
    last = last->next;
  return last;
}

bool isClosedSpline(const FigSpline *s) {
  return (s->subType & 1) != 0;
}

// The factor of a new interior point.
double interiorFactor(const FigSpline *s) {
  return s->subType == T_OPEN_APPROX || s->subType == T_CLOSED_APPROX ? 1.0 : -1.0;
}

// The factor record at index i and the one before it (null when i is 0 or
// the chain is shorter).
FigShapeFactor *factorAt(FigSpline *s, int i, FigShapeFactor **before) {
  // When the chain has no record i, both the result and *before are null, and callers fall back on
  // tailFactor.
  FigShapeFactor *prev = nullptr;
  FigShapeFactor *f = s->shapeFactors;
  for (int k = 0; f && k < i; ++k) {
    prev = f;
    f = f->next;
  }
  if (before)
    *before = f ? prev : nullptr;
  return f;
}

FigShapeFactor *tailFactor(FigSpline *s) {
  FigShapeFactor *f = s->shapeFactors;
  while (f && f->next)
    f = f->next;
  return f;
}

// Only unhooks the record; the caller owns it afterwards.
void takeFactor(FigSpline *s, FigShapeFactor *f) {
  if (!f)
    return;
  if (s->shapeFactors == f) {
    s->shapeFactors = f->next;
  } else {
    for (FigShapeFactor *g = s->shapeFactors; g; g = g->next)
      if (g->next == f) {
        g->next = f->next;
        break;
      }
  }
  f->next = nullptr;
}

// A null after puts the record at the head.
void putFactor(FigSpline *s, FigShapeFactor *after, FigShapeFactor *f) {
  if (after) {
    f->next = after->next;
    after->next = f;
  } else {
    f->next = s->shapeFactors;
    s->shapeFactors = f;
  }
}

} // namespace

void addPoint(FigLine *line, FigPoint *prev, FigPoint *point) {
  if (!line || !point || inChain(line, point))
    return;
  if (prev && !inChain(line, prev))
    return;
  point->owner = line;
  if (!prev) {
    point->next = line->points;
    line->points = point;
    // The new first point drags the closing point along: prepending (5,5) to a polygon moves its
    // last point to (5,5) too. A lone point has no closing partner.
    if (line->subType == T_POLYGON) {
      FigPoint *last = lastOf(point);
      if (last != point) {
        last->x = point->x;
        last->y = point->y;
      }
    }
    return;
  }
  point->next = prev->next;
  prev->next = point;
  // Here the new point became the closing one, so the first point takes over its coordinates.
  if (line->subType == T_POLYGON && !point->next && line->points != point) {
    line->points->x = point->x;
    line->points->y = point->y;
  }
}

void addPoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigPoint *) {
  if (!s || !point || inChain(s, point))
    return;
  if (prev && !inChain(s, prev))
    return;
  const bool open = !isClosedSpline(s);
  const double interior = interiorFactor(s);
  auto *factor = new FigShapeFactor;
  point->owner = s;
  if (prev) {
    const int at = s->getIndex(prev);
    FigShapeFactor *prevFactor = factorAt(s, at, nullptr);
    if (!prevFactor) // a short factor chain: the new one goes to its end
      prevFactor = tailFactor(s);
    const bool becomesLast = prev->next == nullptr;
    point->next = prev->next;
    prev->next = point;
    // The new end takes 0.0 and the former end becomes interior: appending to an open
    // approximating spline with factors 0, 1, 0 gives 0, 1, 1, 0.
    if (open && becomesLast) {
      factor->value = 0.0;
      if (prevFactor)
        prevFactor->value = interior;
    } else {
      factor->value = interior;
    }
    putFactor(s, prevFactor, factor);
    return;
  }
  FigShapeFactor *formerFirst = s->shapeFactors;
  const bool hadPoints = s->points != nullptr;
  point->next = s->points;
  s->points = point;
  if (open) {
    factor->value = 0.0;
    if (formerFirst && hadPoints)
      formerFirst->value = interior;
  } else {
    factor->value = interior;
  }
  putFactor(s, nullptr, factor);
}

// The point stays allocated and still points into the chain through next; the caller decides what
// becomes of it.
void deletePoint(FigLine *line, FigPoint *point) {
  if (!line || !point || !inChain(line, point))
    return;
  FigPoint *pred = line->findPredecessor(point);
  const bool closed = line->subType != T_POLYLINE;
  if (!pred) {
    line->points = point->next;
    if (closed && line->points) {
      FigPoint *last = lastOf(line->points);
      // The closing point moves to the new first point. With A B C D A, removing the first A
      // leaves B C D and a last point at B's position.
      if (last != line->points) {
        last->x = line->points->x;
        last->y = line->points->y;
      }
    }
    return;
  }
  pred->next = point->next;
  if (closed && !point->next && pred != line->points) {
    pred->x = line->points->x;
    pred->y = line->points->y;
  }
}

void deletePoint(FigSpline *s, FigPoint *prev, FigPoint *point) {
  FigShapeFactor *removed = nullptr;
  deletePoint(s, prev, point, &removed, nullptr);
  delete removed;
}

void deletePoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigShapeFactor **removed,
                 FigShapeFactor **removedAfter) {
  if (removed)
    *removed = nullptr;
  if (removedAfter)
    *removedAfter = nullptr;
  if (!s || !point)
    return;
  // prev must be the direct predecessor, or null for the first point; otherwise nothing changes
  // and both outputs stay null.
  if (prev ? prev->next != point || !inChain(s, prev) : s->points != point)
    return;
  const bool open = !isClosedSpline(s);
  const int index = s->getIndex(point);
  FigPoint *next = point->next;
  int factorIndex = index;
  if (prev) {
    prev->next = next;
    // The end's 0.0 stays at the new end: the neighbour's factor goes.
    if (open && !next)
      factorIndex = index - 1;
  } else {
    s->points = next;
    // The first 0.0 stays for the new first point, and the record after it goes instead: 0, 1, 1,
    // 0 becomes 0, 1, 0.
    if (open && next)
      factorIndex = 1;
  }
  FigShapeFactor *before = nullptr;
  FigShapeFactor *f = factorAt(s, factorIndex, &before);
  if (!f) // a short factor chain: take its last record
    f = tailFactor(s);
  if (f) {
    // Searched afresh because f may come from the tail fallback, for which factorAt reports no
    // predecessor.
    before = nullptr;
    for (FigShapeFactor *g = s->shapeFactors; g && g != f; g = g->next)
      before = g;
    takeFactor(s, f);
  }
  // Ownership of the record passes to the caller only if it asked for it.
  if (removed)
    *removed = f;
  else
    delete f;
  // Null means the record was the head, which is how putFactor reads a null after when the record
  // is put back.
  if (removedAfter)
    *removedAfter = before;
}

// Point and factor are taken out independently, since at an open end the record that goes is not
// the one at the point's index. Neither is freed.
void unlinkSplinePoint(FigSpline *s, FigPoint *point, FigShapeFactor *factor) {
  if (!s)
    return;
  if (point && inChain(s, point)) {
    if (FigPoint *pred = s->findPredecessor(point))
      pred->next = point->next;
    else
      s->points = point->next;
  }
  takeFactor(s, factor);
}

// Point and factor go back to separately given places, with their values as they were. The factor
// must be detached and prevFactor must be in the chain, as only the point's side is checked here.
void relinkSplinePoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigShapeFactor *prevFactor,
                       FigShapeFactor *factor) {
  if (!s)
    return;
  if (point && !inChain(s, point) && (!prev || inChain(s, prev))) {
    point->owner = s;
    if (prev) {
      point->next = prev->next;
      prev->next = point;
    } else {
      point->next = s->points;
      s->points = point;
    }
  }
  if (factor)
    putFactor(s, prevFactor, factor);
}
