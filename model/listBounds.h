#pragma once
// Bounding boxes of object lists in FIG units (xmin, ymin, xmax, ymax; y
// down), built on each object's own getBounds, written through out-parameters.

#include <QList>

class CFigContext;
class FigCompound;
class FigObject;
class QRect;

namespace bounds {

// A box grown point by point.
struct Box {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  bool started = false;

  void add(int x, int y) {
    if (!started) {
      xmin = xmax = x;
      ymin = ymax = y;
      started = true;
      return;
    }
    xmin = std::min(xmin, x);
    ymin = std::min(ymin, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
  }
  void add(int x0, int y0, int x1, int y1) {
    add(x0, y0);
    add(x1, y1);
  }
  // (0, 0, 0, 0) when nothing was added.
  void store(int *x0, int *y0, int *x1, int *y1) const {
    *x0 = xmin;
    *y0 = ymin;
    *x1 = xmax;
    *y1 = ymax;
  }
};

} // namespace bounds

// Union of the boxes of the list's objects (only the tagged ones with
// onlyTagged), each with the two getBounds flags; (0, 0, 0, 0) when no object
// is taken.
void objectlist_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin, int *xmax,
                      int *ymax, bool onlyTagged, bool withDescent, bool withLineWidth);

// objectlist_bound of every object without descent and with line widths,
// except that a compound counts with its stored corners instead of its
// members measured anew. Right only while those corners hold that very box,
// as they do for the compounds of a read just made: measuring every member
// again at each level of nesting is most of the cost of reading.
void objectlist_bound_stored_compounds(CFigContext *ctx, QList<FigObject *> *list, int *xmin,
                                       int *ymin, int *xmax, int *ymax);

// Measures c's corners again as its getBounds without descent and with
// line widths gives them, right after a change that measured every compound
// among its members (at any depth) the same way: those count with the
// corners just measured instead of measuring their members again at each
// level of nesting.
void remeasureOverMeasuredMembers(CFigContext *ctx, FigCompound *c);

// objectlist_bound of the tagged objects with descent and line width.
void tagged_objects_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin,
                          int *xmax, int *ymax);

// Moves the minima out by margin and the maxima out by margin.
void extendBounds(int *xmin, int *ymin, int *xmax, int *ymax, int margin);
void extendBounds(QRect *rect, long margin);
