// Bounding boxes of object lists.
#include "model/listBounds.h"

#include "model/FigObjects.h"
#include "model/workPacing.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

using bounds::Box;

namespace {

// An object's box as far as it is known: exact, or a box within the exact
// one that the exact one lies within widened by `reach`; or none, for an
// object the union leaves out.
struct KnownBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int reach = 0;
  enum : int { None, Exact, Inner } kind = None;
};

// The known boxes of a list, in a buffer kept from one union to the next:
// the first touch of fresh memory for every object of a big figure costs
// more than finding their boxes. A union inside a union (a compound among
// the objects) takes a buffer of its own.
class KnownBoxes {
public:
  explicit KnownBoxes(qsizetype count) {
    boxes_.swap(spare());
    boxes_.resize(std::size_t(count));
  }
  ~KnownBoxes() {
    if (boxes_.capacity() > spare().capacity())
      boxes_.swap(spare());
  }
  KnownBoxes(const KnownBoxes &) = delete;
  KnownBoxes &operator=(const KnownBoxes &) = delete;
  KnownBox &operator[](qsizetype i) { return boxes_[std::size_t(i)]; }

private:
  static std::vector<KnownBox> &spare() {
    thread_local std::vector<KnownBox> kept;
    return kept;
  }
  std::vector<KnownBox> boxes_;
};

// The union of the exact boxes of the list's objects (the tagged ones only
// with onlyTagged), `exact` giving an object's. Only the objects that may
// reach an edge of the union are measured exactly: the union of the boxes
// within the exact ones bounds it from inside, and an object whose widened
// box stays inside that cannot push any edge out. The objects are read in
// the first pass only: the second goes by what it kept.
template <class Exact>
void unionMeasuringEdges(CFigContext *ctx, QList<FigObject *> *list, bool onlyTagged, Exact exact,
                         Box *box) {
  if (list == nullptr)
    return;
  KnownBoxes known(list->size());
  Box inside;
  // The whole figure is measured so as a big one is read: the window gets its
  // turns between objects, and a read given up stops here.
  for (qsizetype i = 0; i < list->size(); ++i) {
    if (!pacing::step())
      return;
    FigObject *obj = list->at(i);
    KnownBox &k = known[i];
    if (obj == nullptr || (onlyTagged && !obj->tagged)) {
      k.kind = KnownBox::None;
      continue;
    }
    k.kind =
        obj->objectType != O_COMPOUND && obj->innerBounds(ctx, &k.x0, &k.y0, &k.x1, &k.y1, &k.reach)
            ? KnownBox::Inner
            : KnownBox::Exact;
    if (k.kind == KnownBox::Exact)
      exact(obj, &k.x0, &k.y0, &k.x1, &k.y1);
    inside.add(k.x0, k.y0, k.x1, k.y1);
  }
  if (!inside.started)
    return;
  // Every exact box is in `inside` already.
  box->add(inside.xmin, inside.ymin, inside.xmax, inside.ymax);
  for (qsizetype i = 0; i < list->size(); ++i) {
    if (!pacing::step())
      return;
    const KnownBox &k = known[i];
    if (k.kind != KnownBox::Inner)
      continue;
    if (qint64(k.x0) - k.reach < inside.xmin || qint64(k.y0) - k.reach < inside.ymin ||
        qint64(k.x1) + k.reach > inside.xmax || qint64(k.y1) + k.reach > inside.ymax) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      exact(list->at(i), &x0, &y0, &x1, &y1);
      box->add(x0, y0, x1, y1);
    }
  }
}

} // namespace

void objectlist_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin, int *xmax,
                      int *ymax, bool onlyTagged, bool withDescent, bool withLineWidth) {
  Box box;
  if (withLineWidth) {
    unionMeasuringEdges(
        ctx, list, onlyTagged,
        [&](FigObject *obj, int *x0, int *y0, int *x1, int *y1) {
          obj->getBounds(ctx, x0, y0, x1, y1, withDescent, true);
        },
        &box);
  } else if (list != nullptr) {
    for (FigObject *obj : std::as_const(*list)) {
      if (obj == nullptr || (onlyTagged && !obj->tagged))
        continue;
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      obj->getBounds(ctx, &x0, &y0, &x1, &y1, withDescent, false);
      box.add(x0, y0, x1, y1);
    }
  }
  box.store(xmin, ymin, xmax, ymax);
}

void objectlist_bound_stored_compounds(CFigContext *ctx, QList<FigObject *> *list, int *xmin,
                                       int *ymin, int *xmax, int *ymax) {
  Box box;
  unionMeasuringEdges(
      ctx, list, false,
      [&](FigObject *obj, int *x0, int *y0, int *x1, int *y1) {
        if (obj->objectType == O_COMPOUND) {
          const auto *c = static_cast<const FigCompound *>(obj);
          *x0 = c->upperLeft.x;
          *y0 = c->upperLeft.y;
          *x1 = c->lowerRight.x;
          *y1 = c->lowerRight.y;
        } else {
          obj->getBounds(ctx, x0, y0, x1, y1, false, true);
        }
      },
      &box);
  box.store(xmin, ymin, xmax, ymax);
}

void remeasureOverMeasuredMembers(CFigContext *ctx, FigCompound *c) {
  if (!c)
    return;
  Box box;
  unionMeasuringEdges(
      ctx, c->members, false,
      [&](FigObject *obj, int *x0, int *y0, int *x1, int *y1) {
        const auto *member =
            obj->objectType == O_COMPOUND ? static_cast<FigCompound *>(obj) : nullptr;
        // An empty compound measures as nothing at the origin, whatever its
        // corners say.
        if (member && member->members && !member->members->isEmpty()) {
          *x0 = member->upperLeft.x;
          *y0 = member->upperLeft.y;
          *x1 = member->lowerRight.x;
          *y1 = member->lowerRight.y;
        } else {
          obj->getBounds(ctx, x0, y0, x1, y1, false, true);
        }
      },
      &box);
  box.store(&c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y);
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
