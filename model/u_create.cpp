/*
 * Copies point chains and whole objects. Single objects are cloned and then given a fresh id, and
 * lines and splines can lose their links on the way. A compound is cloned as one tree and then
 * worked over in a fixed order: new ids are handed out while an old-to-new map is filled, link
 * targets are renamed from that map, and the link points are resolved last.
 */
#include "model/u_create.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"

FigPoint *copy_points(FigPoint *first, bool withLinks) {
  FigPoint *head = nullptr;
  FigPoint *tail = nullptr;
  for (FigPoint *p = first; p; p = p->next) {
    FigPoint *q = new FigPoint(p->x, p->y);
    q->markerState = p->markerState;
    q->owner = p->owner;
    // The new link gets q as its source point, so it does not lead back into the source chain.
    if (withLinks && p->link) {
      q->link = new FigLink(*p->link);
      q->link->srcPoint = q;
      q->link->anchored = false;
    }
    if (tail)
      tail->next = q;
    else
      head = q;
    tail = q;
  }
  return head;
}

FigShapeFactor *copy_sfactors(FigShapeFactor *first) {
  FigShapeFactor *head = nullptr;
  FigShapeFactor *tail = nullptr;
  for (FigShapeFactor *f = first; f; f = f->next) {
    FigShapeFactor *g = new FigShapeFactor;
    g->value = f->value;
    if (tail)
      tail->next = g;
    else
      head = g;
    tail = g;
  }
  return head;
}

namespace {

template <typename T> T *cloneWithNewId(CFigContext *ctx, T *obj) {
  if (!obj)
    return nullptr;
  T *copy = static_cast<T *>(obj->clone());
  if (copy)
    copy->id = ctx->getNextId();
  return copy;
}

// The points stay in use after this, so each pointer is cleared along with its link; a stale one
// would be deleted again with its point.
void dropLinks(FigPath *path) {
  for (FigPoint *p = path->points; p; p = p->next) {
    delete p->link;
    p->link = nullptr;
  }
}

} // namespace

FigArc *copy_arc(CFigContext *ctx, FigArc *arc) {
  return cloneWithNewId(ctx, arc);
}

FigEllipse *copy_ellipse(CFigContext *ctx, FigEllipse *ellipse) {
  return cloneWithNewId(ctx, ellipse);
}

FigEllipse *copy_ellipse(FigEllipse *ellipse) {
  return ellipse ? static_cast<FigEllipse *>(ellipse->clone()) : nullptr;
}

FigText *copy_text(CFigContext *ctx, FigText *text) {
  return cloneWithNewId(ctx, text);
}

FigLine *copy_line(CFigContext *ctx, FigLine *line, bool keepLinks) {
  FigLine *copy = cloneWithNewId(ctx, line);
  if (copy && !keepLinks)
    dropLinks(copy);
  return copy;
}

FigSpline *copy_spline(CFigContext *ctx, FigSpline *spline, bool keepLinks) {
  FigSpline *copy = cloneWithNewId(ctx, spline);
  if (copy && !keepLinks)
    dropLinks(copy);
  return copy;
}

namespace {

// Pre-order: the compound takes its id before its members. If ids 7, 8 and 9 receive 20, 21 and
// 22, the map holds 7 to 20, 8 to 21 and 9 to 22.
void assignNewIdsMapped(CFigContext *ctx, FigCompound *c, QMap<long, long> &map) {
  const long newId = ctx->getNextId();
  // An id of -1 is not recorded, since links whose target is -1 would then be renamed to this
  // object.
  if (c->id != -1)
    map.insert(c->id, newId);
  c->id = newId;
  for (FigObject *obj : std::as_const(*c->members)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND) {
      assignNewIdsMapped(ctx, static_cast<FigCompound *>(obj), map);
    } else {
      const long id = ctx->getNextId();
      if (obj->id != -1)
        map.insert(obj->id, id);
      obj->id = id;
    }
  }
}

} // namespace

// The map is dropped, so links among the members keep the old target ids; copy_compound is the
// variant that renames them.
void assignNewIds(CFigContext *ctx, FigCompound *c) {
  if (!c)
    return;
  QMap<long, long> unused;
  assignNewIdsMapped(ctx, c, unused);
}

namespace {

// Renames the targets of links found in the map; other links stay as they are.
void renameLinkTargets(QList<FigObject *> *list, const QMap<long, long> &map) {
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    FigPath *path = nullptr;
    if (obj->objectType == O_COMPOUND)
      renameLinkTargets(static_cast<FigCompound *>(obj)->members, map);
    else if (obj->objectType == O_POLYLINE)
      path = static_cast<FigLine *>(obj);
    else if (obj->objectType == O_SPLINE)
      path = static_cast<FigSpline *>(obj);
    if (!path)
      continue;
    for (FigPoint *p = path->points; p; p = p->next) {
      if (!p->link)
        continue;
      // One lookup per link: with 8 to 9 and 9 to 10 in the map, a link to 8 ends at 9 and is not
      // carried on to 10.
      auto it = map.constFind(p->link->targetObjId);
      if (it != map.constEnd())
        p->link->targetObjId = it.value();
    }
  }
}

} // namespace

FigCompound *copy_compound(CFigContext *ctx, FigCompound *compound) {
  if (!compound)
    return nullptr;
  auto *copy = static_cast<FigCompound *>(compound->clone());
  if (!copy)
    return nullptr;
  QMap<long, long> map;
  assignNewIdsMapped(ctx, copy, map);
  // Links among the members follow the copies rather than the originals;
  // links to objects outside the compound keep their targets.
  QList<FigObject *> scope{copy};
  // Needs the map filled by assignNewIdsMapped. The list holds the copy itself, and the recursion
  // reaches its members from there.
  renameLinkTargets(&scope, map);
  resolveLinkPoints(&scope);
  return copy;
}
