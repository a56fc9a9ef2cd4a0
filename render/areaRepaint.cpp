#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/globals.h"
#include "render/inkBoxes.h"
#include "render/markers.h"
#include "render/redrawInternals.h"
#include "render/slicedRedraw.h"
#include "render/topLevelGrid.h"
#include "render/u_redraw.h"

#include <QPainter>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// An ellipse's markers sit on its start and end points, which can lie
// outside its outline's box: the area repainted for it covers them too.
QRect withMarkers(const FigObject *obj, QRect r) {
  if (obj && obj->objectType == O_ELLIPSE) {
    const auto *e = static_cast<const FigEllipse *>(obj);
    r |= QRect(QPoint(std::min(e->start.x, e->end.x), std::min(e->start.y, e->end.y)),
               QPoint(std::max(e->start.x, e->end.x), std::max(e->start.y, e->end.y)));
  }
  return r;
}

// Bounds of an object with arrowheads and line width, as a rectangle, its
// markers included.
QRect objectRect(CFigContext *ctx, FigObject *obj) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (obj)
    obj->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
  return withMarkers(obj, QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

// The area a repaint of the object covers: its cheap ink box where it has
// one, else its bounds. A repaint of many objects (all of them deleted or
// moved) would otherwise spend longer on their exact bounds, splines worked
// out and arrowheads placed, than on the edit. `enough` is told each
// member's area as it is found; once it says so the walk ends with what it
// has, and `*ended` is set.
template <typename Enough>
QRect repaintRectUntil(CFigContext *ctx, redraw::InkBoxes &inkBox, FigObject *obj, Enough &enough,
                       bool *ended) {
  if (QList<FigObject *> *members = membersOf(obj)) {
    QRect r;
    for (FigObject *m : std::as_const(*members)) {
      if (!m)
        continue;
      r |= repaintRectUntil(ctx, inkBox, m, enough, ended);
      if (*ended)
        return r;
    }
    return r.isNull() ? objectRect(ctx, obj) : r;
  }
  QRect box;
  const QRect r = inkBox(obj, &box) ? withMarkers(obj, box) : objectRect(ctx, obj);
  *ended = enough(r);
  return r;
}

QRect repaintRect(CFigContext *ctx, redraw::InkBoxes &inkBox, FigObject *obj) {
  const auto never = [](const QRect &) { return false; };
  bool ended = false;
  return repaintRectUntil(ctx, inkBox, obj, never, &ended);
}

// What a repaint of objects about to change, or just changed, covers,
// worked out only until it holds the view: a repaint is clipped to the
// view, so no further object can widen what it paints, and the boxes of
// the rest of a whole big figure need not be worked out. Without a view
// (export, figrender) the whole union. Objects `resting` where they were
// last painted or measured keep boxes that still hold.
QRect repaintAreaUpToView(CFigContext *ctx, const QList<FigObject *> &objects,
                          bool resting = false) {
  if (!resting)
    redraw::forgetHulls(&objects);
  QRect view;
  if (!hooks::viewArea(ctx, &view))
    view = QRect();
  // Looked at now and then: a test per object would cost as much as the
  // boxes it saves on a small change.
  constexpr int OBJECTS_BETWEEN_LOOKS = 64;
  QRect reached;
  int sinceLook = 0;
  const auto holdsView = [&](const QRect &r) {
    reached |= r;
    if (!view.isValid() || ++sinceLook < OBJECTS_BETWEEN_LOOKS)
      return false;
    sinceLook = 0;
    return reached.contains(view);
  };
  redraw::InkBoxes inkBox(ctx);
  QRect area;
  bool ended = false;
  for (FigObject *obj : objects) {
    if (!obj)
      continue;
    area |= repaintRectUntil(ctx, inkBox, obj, holdsView, &ended);
    if (ended)
      break;
  }
  return area;
}

// Whether an object is one of a list a repaint names. A repaint asks it of
// every top-level object of the figure: a long list (a drag of many
// objects names them and their previous frame's clones) is looked up in a
// set, a short one directly.
class NamedObjects {
public:
  explicit NamedObjects(const QList<FigObject *> *list) : list(list) {
    if (list && list->size() > SHORT)
      set = QSet<FigObject *>(list->cbegin(), list->cend());
  }
  bool contains(FigObject *obj) const {
    if (!list)
      return false;
    return list->size() > SHORT ? set.contains(obj) : list->contains(obj);
  }

private:
  static constexpr qsizetype SHORT = 16;
  const QList<FigObject *> *list; // borrows
  QSet<FigObject *> set;
};

// Markers over the kept objects: when the drawing itself is the working
// root, the ignored objects could show none, so the kept ones are all the
// marker refresh has to visit, in the same order.
// In list form, excepted is the set the repaint looked exceptList up in
// already: a whole big figure's worth of objects is not gathered twice.
void refreshKeptMarkers(CFigContext *ctx, const QList<FigObject *> &kept, FigObject *except,
                        QList<FigObject *> *exceptList, const NamedObjects *excepted,
                        bool listForm) {
  if (ctx->workingRoot && ctx->workingRoot != &ctx->drawing.objects) {
    if (listForm)
      refresh_pointmarker(ctx, exceptList);
    else
      refresh_pointmarker(ctx, except);
    return;
  }
  for (FigObject *obj : kept) {
    if (obj->ignore || obj->lifted || obj->marked == 0)
      continue;
    if (listForm ? excepted && excepted->contains(obj) : obj == except)
      continue;
    showPointMarker(ctx, obj);
  }
  if (!listForm && setcenter)
    center_marker(ctx, setcenter_x, setcenter_y);
}

// skipNamed: the set skipList was looked up in, in list form.
void repaintClipped(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *skipObject,
                    QList<FigObject *> *skipList, const NamedObjects *skipNamed, bool leaveOut,
                    bool listForm, QList<FigObject *> &kept) {
  ++redraw::partialRepaints;
  QPainter *painter = ctx->painter;
  const QPoint s1 = toScreen(ctx, x1, y1);
  const QPoint s2 = toScreen(ctx, x2, y2);
  for (SlicedRedraw *paint : redraw::slicedPaints())
    paint->canvasRepainted(ctx, QRect(s1, s2).normalized());
  painter->setClipRect(QRect(s1, s2), Qt::ReplaceClip);
  RectFill(painter, s1.x(), s1.y(), s2.x(), s2.y(), gridPreferences.backgroundColour);
  clearMarkerLayer(ctx, QRect(s1, s2));
  redraw::drawGridAndBorders(ctx);
  FigObject *skip = (!listForm && leaveOut) ? skipObject : nullptr;
  // Only the top-level objects the selection kept can paint here; walking
  // them alone, in drawing order, paints exactly what a walk of the whole
  // drawing would.
  redisplay_objects(ctx, &kept, skip, true);
  if (listForm && leaveOut)
    refreshKeptMarkers(ctx, kept, nullptr, skipList, skipNamed, true);
  else
    refreshKeptMarkers(ctx, kept, skip, nullptr, nullptr, false);
  redraw::drawGestureBand(ctx);
  painter->setClipping(false);
  // Only top-level objects were flagged, and only the kept ones when the
  // drawing is the working root (see selectTopLevel).
  const bool drawingRoot = !ctx->workingRoot || ctx->workingRoot == &ctx->drawing.objects;
  for (FigObject *obj : drawingRoot ? kept : std::as_const(ctx->drawing.objects))
    if (obj)
      obj->ignore = false;
}

using redraw::PAINT_AT_ONCE_LIMIT;

// Whether the objects paint more than `limit` objects, the members of their
// compounds counted: a compound of everything is one object kept but all of
// them painted. Counting stops at the limit.
bool paintsMoreThan(const QList<FigObject *> &objects, qsizetype limit) {
  if (objects.size() > limit)
    return true;
  qsizetype count = 0;
  std::vector<const QList<FigObject *> *> lists{&objects};
  while (!lists.empty()) {
    const QList<FigObject *> *list = lists.back();
    lists.pop_back();
    for (FigObject *obj : *list) {
      if (obj && obj->objectType == O_COMPOUND)
        lists.push_back(static_cast<FigCompound *>(obj)->members);
      else if (++count > limit)
        return true;
    }
  }
  return false;
}

// An area of many objects is handed to the window, which paints it a slice
// at a time as it paints an arrived preview's, so that it answers
// meanwhile. An area painted without some of its objects (their place while
// a mode shows them apart) is painted at once, and so is everything within
// an open compound, whose flags the repaint reads. Without a window the
// hand-over comes back here: the area is then painted at once.
// Set while an area is handed over: one that comes back here is painted at
// once.
bool handing = false;

bool mayPaintLater(CFigContext *ctx, bool leaveOut) {
  return !handing && !leaveOut && ctx->frame &&
         (!ctx->workingRoot || ctx->workingRoot == &ctx->drawing.objects);
}

void handOver(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  handing = true;
  ++redraw::laterRepaints;
  hooks::repaintAreasLater(ctx, {QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                                       QPoint(std::max(x1, x2), std::max(y1, y2)))});
  handing = false;
}

bool paintsLater(CFigContext *ctx, bool leaveOut, const QList<FigObject *> &kept, int x1, int y1,
                 int x2, int y2) {
  if (!mayPaintLater(ctx, leaveOut) || !paintsMoreThan(kept, PAINT_AT_ONCE_LIMIT))
    return false;
  handOver(ctx, x1, y1, x2, y2);
  return true;
}

// Hands the area over when more top-level objects than an area painted at
// once may hold reach it by their cheap ink boxes (or have none). Near a
// single object of a dense figure they number thousands: choosing among
// them by their exact bounds, splines worked out and arrowheads placed,
// would hold the window for longer than a slice of the paint the area goes
// to anyway, which chooses what it paints again. False, and nothing done,
// when fewer reach it or the objects near it are not known without a walk
// over the drawing.
bool handedOverByBoxes(CFigContext *ctx, const QList<FigObject *> &named, int x1, int y1, int x2,
                       int y2) {
  if (!mayPaintLater(ctx, false))
    return false;
  const redraw::OverlapTest overlap(ctx);
  const QRect area(
      QPoint(std::min(x1, x2) - 2 * overlap.mx - 1, std::min(y1, y2) - 2 * overlap.my - 1),
      QPoint(std::max(x1, x2) + 2 * overlap.mx + 1, std::max(y1, y2) + 2 * overlap.my + 1));
  std::vector<qsizetype> near;
  if (!redraw::visitedNear(ctx, area, named, near) || qsizetype(near.size()) <= PAINT_AT_ONCE_LIMIT)
    return false;
  const QList<FigObject *> &top = ctx->drawing.objects;
  redraw::InkBoxes inkBox(ctx);
  qsizetype reaching = 0;
  for (qsizetype index : near) {
    FigObject *obj = index < top.size() ? top.at(index) : nullptr;
    QRect box;
    if (!obj || (inkBox(obj, &box) &&
                 !overlap(box.left(), box.top(), box.right(), box.bottom(), x1, y1, x2, y2)))
      continue;
    if (++reaching > PAINT_AT_ONCE_LIMIT)
      break;
  }
  if (reaching <= PAINT_AT_ONCE_LIMIT)
    return false;
  // The objects near the area are left with no flag that leaves them out,
  // as choosing them for a repaint leaves them.
  if (IgnoreFlag::setCount() > 0)
    for (qsizetype index : near)
      if (FigObject *obj = index < top.size() ? top.at(index) : nullptr) {
        if (obj->objectType == O_COMPOUND)
          clearIgnoreFlags(static_cast<FigCompound *>(obj)->members);
        if (obj->ignore)
          obj->ignore = false;
      }
  handOver(ctx, x1, y1, x2, y2);
  return true;
}

} // namespace

void select_redisplay_objects(CFigContext *ctx, FigObject *object, bool leaveOut, int x1, int y1,
                              int x2, int y2) {
  if (!ctx)
    return;
  redraw::forgetHulls(object);
  redraw::selectTopLevel(ctx, leaveOut, x1, y1, x2, y2,
                         [object](FigObject *o) { return o == object; });
}

void select_redisplay_objects(CFigContext *ctx, QList<FigObject *> *objects, bool leaveOut, int x1,
                              int y1, int x2, int y2) {
  if (!ctx)
    return;
  redraw::forgetHulls(objects);
  const NamedObjects named(objects);
  redraw::selectTopLevel(ctx, leaveOut, x1, y1, x2, y2,
                         [&named](FigObject *o) { return named.contains(o); });
}

namespace {

// refresh_area of one object; hullsFresh: its kept boxes were just found
// again from what it is now (a compound's are those of every member).
void repaintAreaOf(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *object,
                   bool leaveOut, bool hullsFresh) {
  if (!ctx || !ctx->painter)
    return;
  if (redraw::gathers(ctx)) {
    QList<FigObject *> one;
    if (object)
      one.append(object);
    redraw::gather(x1, y1, x2, y2, &one);
    return;
  }
  // An area named without an object may hold any changed object.
  if (object && !hullsFresh)
    redraw::forgetHulls(object);
  else if (!object)
    bumpGeometryStamp();
  QList<FigObject *> named;
  if (object)
    named.append(object);
  if (!(leaveOut && object) && handedOverByBoxes(ctx, named, x1, y1, x2, y2))
    return;
  QList<FigObject *> kept;
  redraw::selectTopLevel(
      ctx, leaveOut, x1, y1, x2, y2, [object](FigObject *o) { return o == object; }, &kept, &named);
  // Without an object, nothing is left out.
  if (paintsLater(ctx, leaveOut && object, kept, x1, y1, x2, y2))
    return;
  repaintClipped(ctx, x1, y1, x2, y2, object, nullptr, nullptr, leaveOut, false, kept);
}

} // namespace

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *object,
                  bool leaveOut) {
  repaintAreaOf(ctx, x1, y1, x2, y2, object, leaveOut, false);
}

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, QList<FigObject *> *objects,
                  bool leaveOut) {
  if (!ctx || !ctx->painter)
    return;
  if (redraw::gathers(ctx)) {
    redraw::gather(x1, y1, x2, y2, objects);
    return;
  }
  if (objects && !objects->isEmpty())
    redraw::forgetHulls(objects);
  else
    bumpGeometryStamp();
  const QList<FigObject *> none;
  if (!leaveOut && handedOverByBoxes(ctx, objects ? *objects : none, x1, y1, x2, y2))
    return;
  QList<FigObject *> kept;
  const NamedObjects named(objects);
  redraw::selectTopLevel(
      ctx, leaveOut, x1, y1, x2, y2, [&named](FigObject *o) { return named.contains(o); }, &kept,
      objects ? objects : &none);
  if (paintsLater(ctx, leaveOut, kept, x1, y1, x2, y2))
    return;
  repaintClipped(ctx, x1, y1, x2, y2, nullptr, objects, &named, leaveOut, true, kept);
}

namespace redraw {

bool handNamedAreaLater(CFigContext *ctx, const QRect &area, const QList<FigObject *> &named) {
  if (!ctx || !ctx->painter || gathers(ctx) || !paintsMoreThan(named, PAINT_AT_ONCE_LIMIT))
    return false;
  // What refresh_area does first with objects named.
  forgetHulls(&named);
  return paintsLater(ctx, false, named, area.left(), area.top(), area.right(), area.bottom());
}

} // namespace redraw

void refresh_area_without_lifted(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  if (redraw::gathers(ctx)) {
    redraw::gather(x1, y1, x2, y2, nullptr);
    return;
  }
  // Nothing changed: the lifted objects are left out by their flag, where
  // naming them would look each of a whole big figure up in a set.
  const QList<FigObject *> none;
  QList<FigObject *> kept;
  redraw::selectTopLevel(
      ctx, true, x1, y1, x2, y2, [](FigObject *o) { return bool(o->lifted); }, &kept, &none);
  repaintClipped(ctx, x1, y1, x2, y2, nullptr, nullptr, nullptr, false, false, kept);
}

void refresh_area_holding(CFigContext *ctx, int x1, int y1, int x2, int y2,
                          const QList<FigObject *> &inside) {
  if (!ctx || !ctx->painter)
    return;
  if (!redraw::gathers(ctx) && paintsMoreThan(inside, PAINT_AT_ONCE_LIMIT)) {
    // What refresh_area does first with no object named.
    bumpGeometryStamp();
    // The grid of the top-level objects is asked about the area as
    // refresh_area asks it: a grid the change left out of date is then built
    // again while the window is idle, not in one piece by a later edit.
    const redraw::OverlapTest overlap(ctx);
    const QRect near(
        QPoint(std::min(x1, x2) - 2 * overlap.mx - 1, std::min(y1, y2) - 2 * overlap.my - 1),
        QPoint(std::max(x1, x2) + 2 * overlap.mx + 1, std::max(y1, y2) + 2 * overlap.my + 1));
    std::vector<qsizetype> found;
    redraw::visitedNear(ctx, near, {}, found);
    if (paintsLater(ctx, false, inside, x1, y1, x2, y2))
      return;
  }
  refresh_area(ctx, x1, y1, x2, y2, static_cast<QList<FigObject *> *>(nullptr), false);
}

void refresh_obj_area(CFigContext *ctx, FigObject *object, bool erase) {
  if (!ctx || !object || !ctx->painter)
    return;
  QRect r;
  const bool compound = object->objectType == O_COMPOUND;
  if (compound) {
    // The members' cheap ink boxes: the exact bounds of a compound of a
    // whole big figure would work out every spline and arrowhead in it,
    // twice for a change repainted before and after. Its markers sit on
    // its stored corners.
    const auto *c = static_cast<const FigCompound *>(object);
    r = repaintAreaUpToView(ctx, {object}) |
        QRect(QPoint(std::min(c->upperLeft.x, c->lowerRight.x),
                     std::min(c->upperLeft.y, c->lowerRight.y)),
              QPoint(std::max(c->upperLeft.x, c->lowerRight.x),
                     std::max(c->upperLeft.y, c->lowerRight.y)));
    r.setBottom(r.bottom() +
                round2(static_cast<double>(1200.0f / ctx->pixPerInchY / ctx->zoom * 4.0f)));
  } else {
    r = objectRect(ctx, object);
  }
  // A compound's members' boxes were just found again: the repaint need not
  // forget them and walk every member's points once more.
  const int m = refreshMargin(ctx);
  repaintAreaOf(ctx, r.left() - m, r.top() - m, r.right() + m, r.bottom() + m, object, erase,
                compound);
}

QRect objectsRepaintArea(CFigContext *ctx, const QList<FigObject *> &objects) {
  redraw::forgetHulls(&objects);
  return restingObjectsArea(ctx, objects);
}

QRect restingObjectsArea(CFigContext *ctx, const QList<FigObject *> &objects) {
  redraw::InkBoxes inkBox(ctx);
  QRect area;
  for (FigObject *obj : objects)
    if (obj)
      area |= repaintRect(ctx, inkBox, obj);
  return area;
}

namespace {

void refreshListArea(CFigContext *ctx, QList<FigObject *> *objects, bool erase, bool resting) {
  if (!ctx || !objects || objects->isEmpty() || !ctx->painter)
    return;
  const QRect r = repaintAreaUpToView(ctx, *objects, resting);
  const int m = refreshMargin(ctx);
  refresh_area(ctx, r.left() - m, r.top() - m, r.right() + m, r.bottom() + m, objects, erase);
}

} // namespace

void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *objects, bool erase) {
  refreshListArea(ctx, objects, erase, false);
}

void refresh_resting_obj_area(CFigContext *ctx, QList<FigObject *> *objects) {
  refreshListArea(ctx, objects, true, true);
}

void refresh_obj_area(CFigContext *ctx, FigObject *first, FigObject *second, FigObject *skip) {
  if (!ctx || !ctx->painter)
    return;
  redraw::forgetHulls(first);
  redraw::forgetHulls(second);
  const QRect a = objectRect(ctx, first);
  const int m5 = refreshMargin5(ctx);
  const QRect b = objectRect(ctx, second).adjusted(-m5, -m5, m5, m5);
  const QRect u = a.united(b);
  const int m = refreshMargin(ctx);
  refresh_area(ctx, u.left() - m, u.top() - m, u.right() + m, u.bottom() + m, skip, true);
}

void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *first, QList<FigObject *> *second,
                      FigObject *skip) {
  if (!ctx || !ctx->painter)
    return;
  redraw::forgetHulls(first);
  redraw::forgetHulls(second);
  QRect u(QPoint(0, 0), QPoint(-1, -1));
  bool seen = false;
  const int m5 = refreshMargin5(ctx);
  auto add = [&](const QRect &r) {
    u = seen ? u.united(r) : r;
    seen = true;
  };
  redraw::InkBoxes inkBox(ctx);
  if (first)
    for (FigObject *obj : std::as_const(*first))
      if (obj)
        add(repaintRect(ctx, inkBox, obj));
  if (second)
    for (FigObject *obj : std::as_const(*second))
      if (obj)
        add(repaintRect(ctx, inkBox, obj).adjusted(-m5, -m5, m5, m5));
  const int m = refreshMargin(ctx);
  const QRect area = u.adjusted(-m, -m, m, m);
  // With nothing left out, states of more objects than an area painted at
  // once may hold go to the sliced paint without the drawing's objects
  // being looked through first (a drag of a whole big figure landing).
  if (!skip && seen && second && redraw::handNamedAreaLater(ctx, area, *second))
    return;
  refresh_area(ctx, area.left(), area.top(), area.right(), area.bottom(), skip, true);
}

void refresh_landed_area(CFigContext *ctx, const QRect &area, const QList<FigObject *> &landed) {
  if (!ctx || !ctx->painter || area.isNull())
    return;
  if (redraw::handNamedAreaLater(ctx, area, landed))
    return;
  redraw::forgetHulls(&landed);
  refresh_area(ctx, area.left(), area.top(), area.right(), area.bottom(),
               static_cast<FigObject *>(nullptr), true);
}

void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *first, FigObject *second,
                      FigObject *skip) {
  QList<FigObject *> one;
  if (second)
    one.append(second);
  refresh_obj_area(ctx, first, &one, skip);
}
