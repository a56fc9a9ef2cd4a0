#include "model/u_links.h"

#include <QSet>

namespace {

inline QList<FigObject *> *membersOf(FigObject *obj) {
  return obj && obj->objectType == O_COMPOUND ? static_cast<FigCompound *>(obj)->members : nullptr;
}

inline FigPath *pathOf(FigObject *obj) {
  if (obj && obj->objectType == O_POLYLINE)
    return static_cast<FigLine *>(obj);
  if (obj && obj->objectType == O_SPLINE)
    return static_cast<FigSpline *>(obj);
  return nullptr;
}

void collectIds(FigObject *obj, QSet<long> &ids) {
  if (!obj)
    return;
  // An object without id is never a link target.
  if (obj->id != -1)
    ids.insert(obj->id);
  if (QList<FigObject *> *m = membersOf(obj))
    for (FigObject *member : std::as_const(*m))
      collectIds(member, ids);
}

void collectLinks(QList<FigObject *> *list, const QSet<long> &ids, QList<FigLink *> *out,
                  QSet<FigLink *> &seen) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (FigPath *path = pathOf(obj)) {
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link && ids.contains(p->link->targetObjId) && !seen.contains(p->link)) {
          seen.insert(p->link);
          out->append(p->link);
        }
    } else if (QList<FigObject *> *m = membersOf(obj)) {
      collectLinks(m, ids, out, seen);
    }
  }
}

} // namespace

bool findLinksThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigLink *> *out) {
  if (!out)
    return false;
  if (!list || !obj)
    return !out->isEmpty();
  QSet<long> ids;
  collectIds(obj, ids);
  if (!ids.isEmpty()) {
    QSet<FigLink *> seen(out->cbegin(), out->cend());
    collectLinks(list, ids, out, seen);
  }
  return !out->isEmpty();
}

void removeAllLinks(QList<FigLink *> *links, bool keep) {
  if (!links)
    return;
  for (FigLink *link : std::as_const(*links)) {
    if (!link)
      continue;
    if (link->srcPoint && link->srcPoint->link == link)
      link->srcPoint->link = nullptr;
    if (!keep)
      delete link;
  }
}

void restoreLinks(QList<FigLink *> *links) {
  if (!links)
    return;
  for (FigLink *link : std::as_const(*links))
    if (link && link->srcPoint)
      link->srcPoint->link = link;
}
