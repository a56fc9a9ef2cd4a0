/*
 * Ties the end points of polylines and splines to objects lying under them. createSmartLinks goes
 * through the sources, into compounds too, and hands the first and last point of each path to
 * searchForLinks, which goes through the targets in the same way and leaves the choice of object
 * to makeConnection. A link made is stored in the point, which moves to the spot hit; a point that
 * already has a link is passed over. checkForConnection applies the same test to a bare position
 * and makes no link.
 */
#include "render/smartLinks.h"

#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/u_links.h"
#include "render/kindSearch.h"

namespace {

FigPath *sourcePath(FigObject *obj) {
  if (obj && obj->objectType == O_POLYLINE)
    return static_cast<FigLine *>(obj);
  if (obj && obj->objectType == O_SPLINE)
    return static_cast<FigSpline *>(obj);
  return nullptr;
}

// The target a point of `source` dropped at (x, y) would be linked to, with
// the point hit; null when the first object found may not take the link.
FigObject *targetUnder(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int *hx, int *hy,
                       FigObject *source) {
  FigObject *hit = objectSearchForLinks(ctx, list, x, y, hx, hy, source);
  // The search already leaves out source itself; comparing ids also refuses another object
  // carrying the same id.
  if (!hit || (source && hit->id == source->id) || !isLinkableTargetObject(hit))
    return nullptr;
  return hit;
}

} // namespace

FigObject *objectSearchForLinks(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int *hx,
                                int *hy, FigObject *except) {
  if (!ctx || !list)
    return nullptr;
  const int tol = searchTolerance(ctx);
  int px = 0, py = 0;
  // The kinds are tried in a fixed order, so a polyline within tolerance wins over an ellipse or
  // spline that lies nearer.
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

// x and y are both input and result: they move to the spot hit on success and keep their values on
// false.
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
  // The point moves only once nothing can fail any more, so a null result leaves it where it was.
  point->x = hx;
  point->y = hy;
  return link;
}

bool searchForLinks(CFigContext *ctx, FigObject *source, FigPoint *point,
                    QList<FigObject *> *targets, QList<FigLink *> *newLinks) {
  if (!ctx || !point || !targets || point->link)
    return false;
  // makeConnection searches the whole list, so every target of one list
  // gives the same answer: ask once per list, and go on into the compounds.
  bool listAsked = false;
  for (FigObject *obj : std::as_const(*targets)) {
    if (!obj)
      continue;
    // List order decides: a compound standing before the first linkable object is searched first,
    // and a link found among its members ends the search.
    if (obj->objectType == O_COMPOUND) {
      if (searchForLinks(ctx, source, point, static_cast<FigCompound *>(obj)->members, newLinks))
        return true;
      continue;
    }
    if (listAsked || !isLinkableTargetObject(obj))
      continue;
    listAsked = true;
    if (FigLink *link = makeConnection(ctx, targets, point, source)) {
      point->link = link;
      // The list receives the same pointer as the point, not a second link.
      if (newLinks)
        newLinks->append(link);
      return true;
    }
  }
  return false;
}

void createSmartLinks(CFigContext *ctx, QList<FigObject *> *targets, QList<FigObject *> *sources,
                      QList<FigLink *> *newLinks) {
  if (!ctx || !targets || !sources)
    return;
  for (FigObject *obj : std::as_const(*sources)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND) {
      createSmartLinks(ctx, targets, static_cast<FigCompound *>(obj)->members, newLinks);
      continue;
    }
    if (!isLinkableSourceObject(obj))
      continue;
    FigPath *path = sourcePath(obj);
    if (!path->points)
      continue;
    FigPoint *last = path->points;
    while (last->next)
      last = last->next;
    searchForLinks(ctx, obj, path->points, targets, newLinks);
    // A path of points A, B, C tries A and C; a path of one point is tried once.
    if (last != path->points)
      searchForLinks(ctx, obj, last, targets, newLinks);
  }
}
