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
  QSet<FigObject *> seen;   // borrows: the same, to look them up
};

Gathering &gathering() {
  static Gathering g;
  return g;
}

qint64 extent(const QRect &r) {
  return qint64(r.width()) * r.height();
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
  // Room for the first list at once: an undo of a step on every object
  // names them all, and growing the set in steps rehashes them again and
  // again. Later lists mostly name the same objects again.
  if (objects && g.seen.isEmpty()) {
    g.seen.reserve(objects->size());
    g.named.reserve(objects->size());
  }
  if (objects)
    for (FigObject *obj : *objects)
      if (obj && !g.seen.contains(obj)) {
        g.seen.insert(obj);
        g.named.append(obj);
      }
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
  QList<FigObject *> named = std::move(g.named);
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
