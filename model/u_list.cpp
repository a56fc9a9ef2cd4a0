/*
 * Grows and walks singly linked point chains by following next until null, so finding an end or a
 * predecessor takes linear time.
 */
#include "model/u_list.h"

#include "model/FigContext.h"

FigPoint *append_point(int x, int y, FigPoint **last) {
  FigPoint *p = new FigPoint(x, y);
  if (*last)
    (*last)->next = p;
  *last = p;
  return p;
}

FigPoint *append_point_to_last(int x, int y, FigPoint *first) {
  // An empty chain leaves the new point unattached, reachable only through the returned pointer.
  FigPoint *last = last_point(first);
  return append_point(x, y, &last);
}

int num_points(FigPoint *first) {
  int n = 0;
  for (; first; first = first->next)
    n++;
  return n;
}

FigPoint *last_point(FigPoint *first) {
  if (!first)
    return nullptr;
  while (first->next)
    first = first->next;
  return first;
}

// A p that is not in the chain yields the last point; null means p is the first or the chain is
// empty.
FigPoint *prev_point(FigPoint *first, FigPoint *p) {
  FigPoint *prev = nullptr;
  for (FigPoint *q = first; q && q != p; q = q->next)
    prev = q;
  return prev;
}

FigShapeFactor *search_sfactor(FigSpline *spline, FigPoint *p) {
  return spline->getShapeFactor(spline->getIndex(p));
}

int object_count(QList<FigObject *> *list) {
  return list ? int(list->size()) : 0;
}

void clear_current_object_tag(CFigContext *ctx) {
  if (ctx && ctx->curObject)
    ctx->curObject->tagged = false;
}
