#include "edit/smartLinks.h"

#include "edit/kindSearch.h"
#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/u_links.h"
#include "render/u_bound.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// The target a point of `source` dropped at (x, y) would be linked to, with
// the point hit; null when the first object found may not take the link.
FigObject *targetUnder(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int *hx, int *hy,
                       FigObject *source) {
  FigObject *hit = objectSearchForLinks(ctx, list, x, y, hx, hy, source);
  if (!hit || (source && hit->id == source->id) || !isLinkableTargetObject(hit))
    return nullptr;
  return hit;
}

// A box in FIG units, wide enough for 64-bit sums.
struct Reach {
  int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  bool covers(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  void unite(const Reach &o) {
    if (o.empty())
      return;
    if (empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

// The box of a point chain; false for an empty chain.
bool pointBox(FigPoint *first, Reach *box) {
  if (!first)
    return false;
  int xmin, ymin, xmax, ymax;
  points_bound(nullptr, first, &xmin, &ymin, &xmax, &ymax);
  *box = {xmin, ymin, xmax, ymax};
  return true;
}

// Where a search point may hit obj in any of the three target searches
// (outline, points, curve), widened by margin; empty for kinds those
// searches never find. A spline's curve stays within half its point box's
// size outside that box, whatever its shape factors. Compounds cover their
// members.
Reach reachOf(FigObject *obj, int64_t margin) {
  Reach box;
  if (!obj)
    return box;
  switch (obj->objectType) {
  case O_POLYLINE:
    if (!pointBox(static_cast<FigLine *>(obj)->points, &box))
      return Reach();
    break;
  case O_SPLINE:
    if (!pointBox(static_cast<FigSpline *>(obj)->points, &box))
      return Reach();
    margin += std::max(box.x1 - box.x0, box.y1 - box.y0) / 2 + 1;
    break;
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    double r = std::max(std::fabs(double(e->radii.x)), std::fabs(double(e->radii.y)));
    for (const FigPoint *p : {&e->start, &e->end})
      r = std::max(r, std::hypot(double(p->x) - e->center.x, double(p->y) - e->center.y));
    const int64_t ri = int64_t(std::ceil(r)) + 1;
    box = {e->center.x - ri, e->center.y - ri, e->center.x + ri, e->center.y + ri};
    break;
  }
  case O_COMPOUND:
    if (QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members)
      for (FigObject *member : std::as_const(*members))
        box.unite(reachOf(member, margin));
    return box;
  default:
    return box;
  }
  box.x0 -= margin;
  box.y0 -= margin;
  box.x1 += margin;
  box.y1 += margin;
  return box;
}

// The objects of one target list whose reach covers a point, found through a
// coarse grid, so that linking every end point of a drawing does not test
// every end against every object. Positions come in list order, which keeps
// the first hit of each search what a walk of the whole list would give.
class TargetIndex {
public:
  TargetIndex(QList<FigObject *> *list, int64_t margin) : list_(list) {
    reaches_.reserve(list->size());
    int64_t sizeSum = 0;
    int counted = 0;
    for (int i = 0; i < list->size(); ++i) {
      FigObject *obj = list->at(i);
      reaches_.append(reachOf(obj, margin));
      if (firstLinkable_ < 0 && obj && obj->objectType != O_COMPOUND && isLinkableTargetObject(obj))
        firstLinkable_ = i;
      const Reach &r = reaches_.last();
      if (!r.empty()) {
        sizeSum += std::max(r.x1 - r.x0, r.y1 - r.y0);
        ++counted;
      }
    }
    cell_ = std::max<int64_t>(64, counted ? 2 * (sizeSum / counted) : 64);
    for (int i = 0; i < reaches_.size(); ++i) {
      const Reach &r = reaches_[i];
      if (r.empty())
        continue;
      const int64_t cx0 = cellOf(r.x0), cx1 = cellOf(r.x1), cy0 = cellOf(r.y0), cy1 = cellOf(r.y1);
      // A very large object is tested for every point rather than filed in
      // thousands of cells.
      if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 64) {
        wide_.append(i);
        continue;
      }
      for (int64_t cy = cy0; cy <= cy1; ++cy)
        for (int64_t cx = cx0; cx <= cx1; ++cx)
          cells_[key(cx, cy)].append(i);
    }
  }

  QList<FigObject *> *list() const { return list_; }
  // The first object the whole-list search would stop at, or -1.
  int firstLinkable() const { return firstLinkable_; }

  // Ascending positions of the objects whose reach covers (x, y).
  void candidates(int x, int y, QVector<int> *out) const {
    out->clear();
    const auto found = cells_.constFind(key(cellOf(x), cellOf(y)));
    if (found != cells_.cend())
      for (int i : *found)
        if (reaches_[i].covers(x, y))
          out->append(i);
    for (int i : wide_)
      if (reaches_[i].covers(x, y))
        out->append(i);
    std::sort(out->begin(), out->end());
  }

private:
  int64_t cellOf(int64_t v) const { return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_); }
  static quint64 key(int64_t cx, int64_t cy) {
    return (quint64(quint32(int32_t(cx))) << 32) | quint32(int32_t(cy));
  }

  QList<FigObject *> *list_; // borrows
  QVector<Reach> reaches_;
  QHash<quint64, QVector<int>> cells_;
  QVector<int> wide_;
  int firstLinkable_ = -1;
  int64_t cell_ = 64;
};

// The indexes of a target list and of its compounds' member lists, made when
// first needed.
class TargetIndexes {
public:
  TargetIndexes(CFigContext *ctx, int tol) {
    // Room for the rounding slack of the searches and for source points
    // already moved onto their targets by at most a tolerance.
    const int64_t slack = int64_t(searchTolerance(ctx, 8)) + 4;
    margin_ = 3 * int64_t(tol) + 3 * slack;
  }
  const TargetIndex &of(QList<FigObject *> *list) {
    std::unique_ptr<TargetIndex> &index = indexes_[list];
    if (!index)
      index = std::make_unique<TargetIndex>(list, margin_);
    return *index;
  }

private:
  int64_t margin_ = 0;
  std::unordered_map<QList<FigObject *> *, std::unique_ptr<TargetIndex>> indexes_;
};

// Links `point` of `source` to a target of the list (compounds searched
// depth first, each list on its own), attaching the link and appending it to
// newLinks; a point that already carries a link is left alone. Each list is
// asked once, at the place of its first target, the compounds before that
// place first, as a walk of the whole list would; but only the objects near
// the point are asked.
bool searchIndexed(CFigContext *ctx, FigObject *source, FigPoint *point,
                   QList<FigObject *> *targets, QList<FigLink *> *newLinks,
                   TargetIndexes *indexes) {
  if (!targets || point->link)
    return false;
  const TargetIndex &index = indexes->of(targets);
  QVector<int> near;
  index.candidates(point->x, point->y, &near);
  const int askAt = index.firstLinkable();
  bool asked = askAt < 0;
  auto ask = [&]() {
    asked = true;
    QList<FigObject *> nearObjects;
    for (int i : std::as_const(near))
      if (targets->at(i)->objectType != O_COMPOUND)
        nearObjects.append(targets->at(i));
    FigLink *link = makeConnection(ctx, &nearObjects, point, source);
    if (!link)
      return false;
    point->link = link;
    if (newLinks)
      newLinks->append(link);
    return true;
  };
  for (int i : std::as_const(near)) {
    if (!asked && i > askAt && ask())
      return true;
    FigObject *obj = targets->at(i);
    if (obj->objectType == O_COMPOUND &&
        searchIndexed(ctx, source, point, static_cast<FigCompound *>(obj)->members, newLinks,
                      indexes))
      return true;
  }
  return !asked && ask();
}

void createIndexed(CFigContext *ctx, QList<FigObject *> *targets, QList<FigObject *> *sources,
                   QList<FigLink *> *newLinks, TargetIndexes *indexes) {
  for (FigObject *obj : std::as_const(*sources)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND) {
      if (QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members)
        createIndexed(ctx, targets, members, newLinks, indexes);
      continue;
    }
    if (!isLinkableSourceObject(obj))
      continue;
    FigPath *path = pathOf(obj);
    if (!path->points)
      continue;
    FigPoint *last = path->points;
    while (last->next)
      last = last->next;
    searchIndexed(ctx, obj, path->points, targets, newLinks, indexes);
    if (last != path->points)
      searchIndexed(ctx, obj, last, targets, newLinks, indexes);
  }
}

} // namespace

FigObject *objectSearchForLinks(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int *hx,
                                int *hy, FigObject *except) {
  if (!ctx || !list)
    return nullptr;
  const int tol = searchTolerance(ctx);
  int px = 0, py = 0;
  FigObject *hit = line_search(ctx, list, x, y, tol, &px, &py, except);
  if (!hit)
    hit = ellipse_search(ctx, list, x, y, tol, &px, &py, except);
  if (!hit)
    hit = spline_search(ctx, list, x, y, tol, &px, &py, except);
  if (hit) {
    if (hx)
      *hx = px;
    if (hy)
      *hy = py;
  }
  return hit;
}

bool checkForConnection(CFigContext *ctx, int *x, int *y, FigObject *source) {
  if (!ctx || !x || !y)
    return false;
  int hx = 0, hy = 0;
  if (!targetUnder(ctx, ctx->getWorkingRoot(), *x, *y, &hx, &hy, source))
    return false;
  *x = hx;
  *y = hy;
  return true;
}

FigLink *makeConnection(CFigContext *ctx, QList<FigObject *> *list, FigPoint *point,
                        FigObject *source) {
  if (!ctx || !list || !point)
    return nullptr;
  int hx = 0, hy = 0;
  FigObject *target = targetUnder(ctx, list, point->x, point->y, &hx, &hy, source);
  if (!target)
    return nullptr;
  auto *link = new FigLink(target->id, point);
  if (target->objectType == O_POLYLINE) {
    FigPoint *left = nullptr, *right = nullptr;
    int leftIdx = -1, rightIdx = -1, fx = 0, fy = 0;
    // The hit lies on the outline; a segment must take it, or the link could
    // not follow the target and would not survive a save.
    if (!line_segment_search(ctx, static_cast<FigLine *>(target), &left, &right, &leftIdx,
                             &rightIdx, hx, hy, 1, &fx, &fy) ||
        !left || !right) {
      delete link;
      return nullptr;
    }
    link->targetLeftPoint = left;
    link->targetRightPoint = right;
    link->targetLeftPointIdx = leftIdx;
    link->targetRightPointIdx = rightIdx;
  }
  point->x = hx;
  point->y = hy;
  return link;
}

void createSmartLinks(CFigContext *ctx, QList<FigObject *> *targets, QList<FigObject *> *sources,
                      QList<FigLink *> *newLinks) {
  if (!ctx || !targets || !sources)
    return;
  TargetIndexes indexes(ctx, searchTolerance(ctx));
  createIndexed(ctx, targets, sources, newLinks, &indexes);
}
