#pragma once
// The objects a redraw paints, in the order it paints them.

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/figAreas.h"
#include "render/inkBoxes.h"

#include <QList>
#include <QRect>

#include <array>
#include <vector>

namespace redraw {

// The objects of a tree that a redraw paints, gathered in one walk instead of
// one walk per depth: a figure using all 1000 depths would otherwise be
// walked 1000 times over. Leaves are collected in tree order (an ignored or
// skipped compound hides its members) and then put in depth order by a
// stable counting sort, deepest first, which is exactly the order the walks
// per depth paint them in.
//
// Objects a drag has lifted off the canvas are left out, unless the paint
// is of them apart (the image floating with the pointer).
//
// Objects whose ink box lies wholly outside the visible area are left out as
// they are gathered: the tree walk meets the objects and their points in the
// order they lie in memory, where the walk in depth order jumps about the
// whole figure and waits on memory for each of them.
class DepthOrder {
public:
  DepthOrder(CFigContext *ctx, const FigAreas &visible, const bool *paintable, int maxDepth,
             bool withLifted = false)
      : boxes(ctx), visible(visible), paintable(paintable), maxDepth(maxDepth),
        withLifted(withLifted) {}

  void collect(QList<FigObject *> *list, FigObject *skip) {
    for (FigObject *obj : std::as_const(*list))
      add(obj, skip);
  }

  // One object of the tree, a compound with all its members.
  void add(FigObject *obj, FigObject *skip) {
    if (!obj || obj->ignore || obj == skip || (obj->lifted && !withLifted))
      return;
    if (obj->objectType == O_COMPOUND) {
      collect(static_cast<FigCompound *>(obj)->members, skip);
    } else if (obj->depth >= 0 && obj->depth <= maxDepth && paintable[obj->depth]) {
      QRect box;
      if (boxes(obj, &box) && !visible.intersects(box))
        return;
      leaves.push_back(obj);
      ++counts[obj->depth];
    }
  }

  // The collected objects, deepest depth first, tree order within a depth.
  std::vector<FigObject *> sorted() const {
    std::array<int, FIG_DEPTH_COUNT> start{};
    int next = 0;
    for (int d = maxDepth; d >= 0; --d) {
      start[d] = next;
      next += counts[d];
    }
    std::vector<FigObject *> out(leaves.size());
    for (FigObject *obj : leaves)
      out[start[obj->depth]++] = obj;
    return out;
  }

private:
  InkBoxes boxes;
  const FigAreas &visible; // borrows
  const bool *paintable;   // borrows: per depth, whether the redraw paints it
  int maxDepth;
  bool withLifted;
  std::array<int, FIG_DEPTH_COUNT> counts{};
  std::vector<FigObject *> leaves;
};

} // namespace redraw
