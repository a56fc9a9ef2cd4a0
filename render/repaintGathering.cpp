#include "model/FigContext.h"
#include "render/redrawInternals.h"
#include "render/u_redraw.h"

#include <QList>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The repaints noted while a gathering is open.
struct Gathering {
  struct Area {
    QRect rect;           // FIG units
    bool unnamed = false; // named without its objects: anything in it may have changed
  };
  const CFigContext *ctx = nullptr; // borrows
  int depth = 0;
  QList<Area> areas;
  QList<FigObject *> named; // borrows: the objects the repaints named
  // borrows: the same, to look them up; made when a list that is not the
  // same as named arrives
  QSet<FigObject *> seen;
  bool seenMade = false;
};

Gathering &gathering() {
  static Gathering g;
  return g;
}

qint64 extent(const QRect &r) {
  return qint64(r.width()) * r.height();
}

// The objects of a list taken as it came, each once, as the repaint decides
// on them; once more than an area painted at once may hold are met, the
// repeats change nothing it decides (the area goes to the sliced paint,
// which looks every object up) and the list is kept as it is.
QList<FigObject *> distinctUnlessMany(QList<FigObject *> named) {
  QSet<FigObject *> seen;
  QList<FigObject *> distinct;
  for (FigObject *obj : std::as_const(named)) {
    if (!obj || seen.contains(obj))
      continue;
    if (seen.size() >= redraw::PAINT_AT_ONCE_LIMIT)
      return named;
    seen.insert(obj);
    distinct.append(obj);
  }
  return distinct;
}

// Files the objects of list not named yet.
void addNamed(Gathering &g, const QList<FigObject *> &list) {
  for (FigObject *obj : list)
    if (obj && !g.seen.contains(obj)) {
      g.seen.insert(obj);
      g.named.append(obj);
    }
}

} // namespace

namespace redraw {

bool gathers(const CFigContext *ctx) {
  const Gathering &g = gathering();
  return g.depth > 0 && g.ctx == ctx;
}

void gather(int x1, int y1, int x2, int y2, const QList<FigObject *> *objects) {
  Gathering &g = gathering();
  Gathering::Area area;
  area.rect =
      QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
  area.unnamed = !objects || objects->isEmpty();
  g.areas.append(area);
  if (!objects || objects->isEmpty())
    return;
  // A change repainted before and after names the same objects twice: the
  // first list is taken as it is and a later one equal to it adds nothing,
  // so that a step on every object of a big figure does not file them all
  // in a set to find each one there again.
  if (g.named.isEmpty() && !g.seenMade) {
    g.named = *objects;
    return;
  }
  if (!g.seenMade && *objects == g.named)
    return;
  if (!g.seenMade) {
    // Room for all at once: growing the set in steps rehashes them again
    // and again.
    g.seen.reserve(std::max(g.named.size(), objects->size()));
    QList<FigObject *> first = std::move(g.named);
    g.named = QList<FigObject *>();
    g.named.reserve(first.size());
    g.seenMade = true;
    addNamed(g, first);
  }
  addNamed(g, *objects);
}

} // namespace redraw

void beginGatheredRepaints(CFigContext *ctx) {
  Gathering &g = gathering();
  if (!ctx || (g.depth > 0 && g.ctx != ctx))
    return;
  g.ctx = ctx;
  ++g.depth;
}

bool gatheringRepaints(const CFigContext *ctx) {
  return ctx && redraw::gathers(ctx);
}

void endGatheredRepaints(CFigContext *ctx) {
  Gathering &g = gathering();
  if (!redraw::gathers(ctx) || --g.depth > 0)
    return;
  QList<Gathering::Area> areas = std::move(g.areas);
  QList<FigObject *> named =
      g.seenMade ? std::move(g.named) : distinctUnlessMany(std::move(g.named));
  g = Gathering();
  // Areas that overlap, or whose joint box costs no more than both, are
  // painted as one.
  for (bool joined = true; joined;) {
    joined = false;
    for (qsizetype i = 0; i < areas.size() && !joined; ++i)
      for (qsizetype j = i + 1; j < areas.size() && !joined; ++j) {
        const QRect both = areas[i].rect | areas[j].rect;
        if (areas[i].rect.intersects(areas[j].rect) ||
            extent(both) <= extent(areas[i].rect) + extent(areas[j].rect)) {
          areas[i].rect = both;
          areas[i].unnamed = areas[i].unnamed || areas[j].unnamed;
          areas.removeAt(j);
          joined = true;
        }
      }
  }
  for (const Gathering::Area &a : std::as_const(areas)) {
    const QRect &r = a.rect;
    if (a.unnamed)
      refresh_area(ctx, r.left(), r.top(), r.right(), r.bottom(), static_cast<FigObject *>(nullptr),
                   false);
    else if (!redraw::handNamedAreaLater(ctx, r, named))
      refresh_area(ctx, r.left(), r.top(), r.right(), r.bottom(), &named, false);
  }
}
