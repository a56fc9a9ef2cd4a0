// Bounding boxes of object lists.
#include "model/listBounds.h"

#include "model/FigObjects.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <utility>

using bounds::Box;

void objectlist_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin, int *xmax,
                      int *ymax, bool onlyTagged, bool withDescent, bool withLineWidth) {
  Box box;
  if (list != nullptr)
    for (FigObject *obj : std::as_const(*list)) {
      if (obj == nullptr || (onlyTagged && !obj->tagged))
        continue;
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      obj->getBounds(ctx, &x0, &y0, &x1, &y1, withDescent, withLineWidth);
      box.add(x0, y0, x1, y1);
    }
  box.store(xmin, ymin, xmax, ymax);
}

void objectlist_bound_stored_compounds(CFigContext *ctx, QList<FigObject *> *list, int *xmin,
                                       int *ymin, int *xmax, int *ymax) {
  Box box;
  if (list != nullptr)
    for (FigObject *obj : std::as_const(*list)) {
      if (obj == nullptr)
        continue;
      if (obj->objectType == O_COMPOUND) {
        const auto *c = static_cast<const FigCompound *>(obj);
        box.add(c->upperLeft.x, c->upperLeft.y, c->lowerRight.x, c->lowerRight.y);
        continue;
      }
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      obj->getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
      box.add(x0, y0, x1, y1);
    }
  box.store(xmin, ymin, xmax, ymax);
}

void tagged_objects_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin,
                          int *xmax, int *ymax) {
  objectlist_bound(ctx, list, xmin, ymin, xmax, ymax, true, true, true);
}

void extendBounds(int *xmin, int *ymin, int *xmax, int *ymax, int margin) {
  *xmin -= margin;
  *ymin -= margin;
  *xmax += margin;
  *ymax += margin;
}

void extendBounds(QRect *rect, long margin) {
  const int m = int(std::clamp(margin, long(INT_MIN / 2), long(INT_MAX / 2)));
  rect->setCoords(rect->left() - m, rect->top() - m, rect->right() + m, rect->bottom() + m);
}
