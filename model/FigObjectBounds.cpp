// Bounding boxes of the object kinds, from their points.
#include "model/FigContext.h"
#include "model/FigObjects.h"

#include <algorithm>
#include <climits>

namespace {

// Folds points into the smallest box that holds them and writes its edges through four out
// pointers. Box starts inverted, so the first add sets both ends of each axis, and xmin > xmax
// marks a box that got no point. Arcs and paths feed it their points, while a drawing feeds it the
// boxes its objects report through the virtual getBounds. Ellipses, texts and compounds work
// straight from their own fields.
struct Box {
  int xmin = INT_MAX, ymin = INT_MAX, xmax = INT_MIN, ymax = INT_MIN;
  void add(int x, int y) {
    xmin = std::min(xmin, x);
    ymin = std::min(ymin, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
  }
  bool empty() const { return xmin > xmax; }
  // Without a point all four edges come out as 0, so the INT_MAX and INT_MIN start values never
  // reach a caller.
  void store(int *x0, int *y0, int *x1, int *y1) const {
    *x0 = empty() ? 0 : xmin;
    *y0 = empty() ? 0 : ymin;
    *x1 = empty() ? 0 : xmax;
    *y1 = empty() ? 0 : ymax;
  }
};

void pathBounds(const FigPath *path, int *xmin, int *ymin, int *xmax, int *ymax) {
  Box box;
  for (const FigPoint *p = path->points; p; p = p->next)
    box.add(p->x, p->y);
  box.store(xmin, ymin, xmax, ymax);
}

} // namespace

void FigObject::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = *ymin = *xmax = *ymax = 0;
}

void FigEllipse::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = center.x - radii.x;
  *ymin = center.y - radii.y;
  *xmax = center.x + radii.x;
  *ymax = center.y + radii.y;
}

void FigArc::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  Box box;
  for (const FigPoint &p : point)
    box.add(p.x, p.y);
  box.store(xmin, ymin, xmax, ymax);
}

void FigLine::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  pathBounds(this, xmin, ymin, xmax, ymax);
}

void FigSpline::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  pathBounds(this, xmin, ymin, xmax, ymax);
}

void FigText::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = x;
  *ymin = y - ascent;
  *xmax = x + length;
  *ymax = y;
}

// Reads the stored corners without visiting the members, so the box is only as current as those
// corners.
void FigCompound::getBounds(CFigContext *, int *xmin, int *ymin, int *xmax, int *ymax, bool, bool) {
  *xmin = upperLeft.x;
  *ymin = upperLeft.y;
  *xmax = lowerRight.x;
  *ymax = lowerRight.y;
}

void FigDrawing::getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                           bool withDescent, bool withLineWidthAndArrows) {
  Box box;
  for (FigObject *obj : std::as_const(objects)) {
    if (!obj)
      continue;
    int x0, y0, x1, y1;
    obj->getBounds(ctx, &x0, &y0, &x1, &y1, withDescent, withLineWidthAndArrows);
    // Two opposite corners are enough to merge a box: 0,0 to 4,4 and 2,1 to 9,3 give 0,0 to 9,4.
    box.add(x0, y0);
    box.add(x1, y1);
  }
  box.store(xmin, ymin, xmax, ymax);
}
