#include "render/u_redraw.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/freedObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/figAreas.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"
#include "render/globals.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/paintMode.h"
#include "render/redrawCount.h"
#include "render/strokeCache.h"
#include "render/textSprites.h"
#include "render/workInParts.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

int marginAtZoom1(float pixels, float pixPerInch) {
  return round2(static_cast<double>(1200.0f / pixPerInch * pixels));
}

void clearAllIgnoreFlags(CFigContext *ctx) {
  clearIgnoreFlags(&ctx->drawing.objects);
}

// The overlap test with its margins worked out once.
struct OverlapTest {
  int mx, my;
  explicit OverlapTest(CFigContext *ctx)
      : mx(marginAtZoom1(4.0f, ctx->pixPerInchX)), my(marginAtZoom1(4.0f, ctx->pixPerInchY)) {}
  bool operator()(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) const {
    ax1 -= mx;
    ax2 += mx;
    bx1 -= mx;
    bx2 += mx;
    ay1 -= my;
    ay2 += my;
    by1 -= my;
    by2 += my;
    const bool inX = ax1 < bx1 ? ax2 >= bx1 : ax1 <= bx2;
    const bool inY = ay1 < by1 ? ay2 >= by1 : ay1 <= by2;
    return inX && inY;
  }
};

// Bounds of an object with arrowheads and line width, as a rectangle. An
// ellipse's markers sit on its start and end points, which can lie outside
// its outline's box: the area repainted for it covers them too.
QRect objectRect(CFigContext *ctx, FigObject *obj) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (obj)
    obj->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
  QRect r(QPoint(x1, y1), QPoint(x2, y2));
  if (obj && obj->objectType == O_ELLIPSE) {
    const auto *e = static_cast<const FigEllipse *>(obj);
    r |= QRect(QPoint(std::min(e->start.x, e->end.x), std::min(e->start.y, e->end.y)),
               QPoint(std::max(e->start.x, e->end.x), std::max(e->start.y, e->end.y)));
  }
  return r;
}

QRect listRect(CFigContext *ctx, QList<FigObject *> *list) {
  QRect r;
  bool first = true;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    const QRect b = objectRect(ctx, obj);
    r = first ? b : r.united(b);
    first = false;
  }
  return r;
}

// FIG units per screen pixel along x at the document's view.
float unitsPerPixel(CFigContext *ctx) {
  return 1200.0f / ctx->pixPerInchX / ctx->zoom;
}

// Room around a figure object's geometry that its ink can take: line width
// (at least one pixel), caps and joins (a miter reaches up to three widths
// from its corner), arrowheads and antialiasing. The arrowheads' share in
// FIG units and the share in pixels are apart, so that the first can be
// kept with the object's points.
float arrowMargin(const FigObject *obj) {
  float m = 0.0f;
  for (const FigArrow *head : {obj->forwardArrow, obj->backwardArrow})
    if (head)
      m += 3.0f * std::max(head->width, head->height) + head->thickness * 30.0f;
  return m;
}

int pixelMargin(CFigContext *ctx, const FigObject *obj, float fixed) {
  const int heads = (obj->forwardArrow ? 1 : 0) + (obj->backwardArrow ? 1 : 0);
  const float m = static_cast<float>(obj->thickness) * 1200.0f / 80.0f * 3.0f + fixed +
                  static_cast<float>(4 + 2 * heads) * unitsPerPixel(ctx);
  return static_cast<int>(std::ceil(m));
}

int inkMargin(CFigContext *ctx, FigObject *obj) {
  return pixelMargin(ctx, obj, arrowMargin(obj));
}

// The box around the points of a line or spline, widened by the swing of an
// interpolating spline and by its arrowheads, kept in the object: a partial
// repaint tests every top-level object of the figure, and walking all their
// points costs more than the painting. False without points.
bool pointHull(FigObject *obj) {
  if (obj->hullStamp == geometryStamp())
    return true;
  FigPoint *p = obj->objectType == O_POLYLINE ? static_cast<FigLine *>(obj)->points
                                              : static_cast<FigSpline *>(obj)->points;
  // A picture paints inside its box (image, or frame and file name).
  if (!p)
    return false;
  int x1 = p->x, x2 = p->x, y1 = p->y, y2 = p->y;
  for (p = p->next; p; p = p->next) {
    x1 = std::min(x1, p->x);
    x2 = std::max(x2, p->x);
    y1 = std::min(y1, p->y);
    y2 = std::max(y2, p->y);
  }
  // Interpolating splines can swing out of their points' hull.
  if (obj->objectType == O_SPLINE && obj->subType >= T_OPEN_INTERP) {
    const int swing = std::max(x2 - x1, y2 - y1) / 2;
    x1 -= swing;
    y1 -= swing;
    x2 += swing;
    y2 += swing;
  }
  const int heads = static_cast<int>(std::ceil(arrowMargin(obj)));
  obj->hull[0] = x1 - heads;
  obj->hull[1] = y1 - heads;
  obj->hull[2] = x2 + heads;
  obj->hull[3] = y2 + heads;
  obj->hullStamp = geometryStamp();
  return true;
}

// An object a repaint names may have just changed: its kept box, and those
// of its members, are found again.
void forgetHulls(FigObject *obj) {
  if (!obj)
    return;
  obj->hullStamp = 0;
  if (obj->objectType == O_COMPOUND)
    if (QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members)
      for (FigObject *member : std::as_const(*members))
        forgetHulls(member);
}

void forgetHulls(const QList<FigObject *> *list) {
  if (list)
    for (FigObject *obj : *list)
      forgetHulls(obj);
}

// A cheap box that holds all the ink of a line, spline, arc or ellipse, for
// leaving out objects far from an area before their exact bounds or
// outlines are computed. False for what it cannot bound cheaply (texts not
// measured at this zoom), which takes the exact way. A repaint asks for the
// box of every object of the figure: what depends only on the view, and the
// pixel margins of the few line widths in use, are worked out once per
// repaint rather than once per object.
class InkBoxes {
public:
  explicit InkBoxes(CFigContext *ctx)
      : ctx(ctx), textEdge(static_cast<int>(std::ceil(4.0f * unitsPerPixel(ctx)))) {
    margins.fill(-1);
  }

  bool operator()(FigObject *obj, QRect *box) {
    int x1, y1, x2, y2;
    switch (obj->objectType) {
    case O_POLYLINE:
    case O_SPLINE: {
      if (!pointHull(obj))
        return false;
      const int m = marginWithoutHeads(obj);
      *box = QRect(QPoint(obj->hull[0] - m, obj->hull[1] - m),
                   QPoint(obj->hull[2] + m, obj->hull[3] + m));
      return true;
    }
    case O_ELLIPSE: {
      auto *e = static_cast<FigEllipse *>(obj);
      const int r = std::max(std::abs(e->radii.x), std::abs(e->radii.y));
      x1 = e->center.x - r;
      x2 = e->center.x + r;
      y1 = e->center.y - r;
      y2 = e->center.y + r;
      break;
    }
    case O_ARC: {
      auto *a = static_cast<FigArc *>(obj);
      if (!std::isfinite(a->centerX) || !std::isfinite(a->centerY) ||
          std::fabs(a->centerX) > 1e8f || std::fabs(a->centerY) > 1e8f)
        return false;
      const double dx = a->point[0].x - static_cast<double>(a->centerX);
      const double dy = a->point[0].y - static_cast<double>(a->centerY);
      const double r = std::sqrt(dx * dx + dy * dy) + 2.0;
      if (r > 1e8)
        return false;
      x1 = static_cast<int>(std::floor(a->centerX - r));
      x2 = static_cast<int>(std::ceil(a->centerX + r));
      y1 = static_cast<int>(std::floor(a->centerY - r));
      y2 = static_cast<int>(std::ceil(a->centerY + r));
      break;
    }
    case O_TEXT: {
      // Only a text without LaTeX images.
      auto *t = static_cast<FigText *>(obj);
      for (const auto &cache : t->images)
        if (!cache.isEmpty())
          return false;
      if (t->cachedZoom == ctx->zoom) {
        *box = textReach(t, t->x, t->y, textEdge);
        return true;
      }
      // Not measured at this zoom: measuring means shaping the text, which
      // a zoom step would otherwise do for every text of the figure. No
      // glyph is wider than 1.2 em (20 units per point of font size),
      // whatever the angle, so a square of that reach around the anchor
      // holds the text.
      const qint64 reach =
          (static_cast<qint64>(t->text.size()) + 2) * std::max(std::abs(t->fontSize), 1) * 20 +
          textEdge;
      if (reach > 100000000)
        return false;
      auto clamp = [](qint64 v) {
        return static_cast<int>(std::clamp<qint64>(v, -1000000000, 1000000000));
      };
      *box = QRect(QPoint(clamp(t->x - reach), clamp(t->y - reach)),
                   QPoint(clamp(t->x + reach), clamp(t->y + reach)));
      return true;
    }
    case O_COMPOUND: {
      // The members' boxes together; an empty compound, or one with a
      // member of a kind without a box, takes the exact way.
      QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members;
      if (!members || members->isEmpty())
        return false;
      QRect all;
      for (FigObject *member : std::as_const(*members)) {
        QRect one;
        if (!member || !(*this)(member, &one))
          return false;
        all |= one;
      }
      *box = all;
      return true;
    }
    default:
      return false;
    }
    const int m =
        obj->forwardArrow || obj->backwardArrow ? inkMargin(ctx, obj) : marginWithoutHeads(obj);
    *box = QRect(QPoint(x1 - m, y1 - m), QPoint(x2 + m, y2 + m));
    return true;
  }

private:
  static constexpr int KEPT_WIDTHS = 16;

  // pixelMargin(ctx, obj, 0), kept by line width and number of arrowheads.
  int marginWithoutHeads(const FigObject *obj) {
    const int heads = (obj->forwardArrow ? 1 : 0) + (obj->backwardArrow ? 1 : 0);
    if (obj->thickness < 0 || obj->thickness >= KEPT_WIDTHS)
      return pixelMargin(ctx, obj, 0.0f);
    int &kept = margins[obj->thickness * 3 + heads];
    if (kept < 0)
      kept = pixelMargin(ctx, obj, 0.0f);
    return kept;
  }

  CFigContext *ctx; // borrows
  int textEdge;     // 4 pixels in FIG units, rounded up
  std::array<int, KEPT_WIDTHS * 3> margins;
};

quint64 redrawnObjects = 0;
// Repaints of a part of a canvas, counted: a paint in slices under way takes
// in the change they show (see SlicedRedraw::run).
quint64 partialRepaints = 0;
// Repaints handed to the window to be painted later, counted: they cover
// their change as a repaint at once does.
quint64 laterRepaints = 0;
// Paints over a canvas without clearing what lay there, counted: a paint in
// slices under way cannot tell what they changed, and starts over.
quint64 canvasOverpaints = 0;

// The paints in slices under way, to be told of the canvas areas repainted
// meanwhile.
std::vector<SlicedRedraw *> &slicedPaints() {
  static std::vector<SlicedRedraw *> paints;
  return paints;
}

// Paints one object unless its ink box lies wholly outside the visible area.
void paintVisible(CFigContext *ctx, InkBoxes &inkBox, FigObject *obj, const QRect &visible) {
  QRect box;
  if (inkBox(obj, &box) && !box.intersects(visible))
    return;
  ++redrawnObjects;
  obj->draw(ctx);
}

void paintObjectList(CFigContext *ctx, InkBoxes &inkBox, QList<FigObject *> *list, int depth,
                     FigObject *skip, const QRect &visible) {
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj || obj->ignore || obj == skip)
      continue;
    if (obj->objectType == O_COMPOUND)
      paintObjectList(ctx, inkBox, static_cast<FigCompound *>(obj)->members, depth, skip, visible);
    else if (obj->depth == depth)
      paintVisible(ctx, inkBox, obj, visible);
  }
}

// The objects of a tree that a redraw paints, gathered in one walk instead of
// one walk per depth: a figure using all 1000 depths would otherwise be
// walked 1000 times over. Leaves are collected in tree order (an ignored or
// skipped compound hides its members) and then put in depth order by a
// stable counting sort, deepest first, which is exactly the order the walks
// per depth paint them in.
//
// Objects whose ink box lies wholly outside the visible area are left out as
// they are gathered: the tree walk meets the objects and their points in the
// order they lie in memory, where the walk in depth order jumps about the
// whole figure and waits on memory for each of them.
class DepthOrder {
public:
  DepthOrder(CFigContext *ctx, const FigAreas &visible, const bool *paintable, int maxDepth)
      : boxes(ctx), visible(visible), paintable(paintable), maxDepth(maxDepth) {}

  void collect(QList<FigObject *> *list, FigObject *skip) {
    for (FigObject *obj : std::as_const(*list))
      add(obj, skip);
  }

  // One object of the tree, a compound with all its members.
  void add(FigObject *obj, FigObject *skip) {
    if (!obj || obj->ignore || obj == skip)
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
  std::array<int, FIG_DEPTH_COUNT> counts{};
  std::vector<FigObject *> leaves;
};

// The rubber band of a gesture in progress. It inverts what lies under it,
// so it goes over everything else: a later erase (drawing it again) then
// restores the canvas exactly.
// It is drawn without antialiasing, as the gestures draw and erase it: an
// antialiased line covers other pixels, which the next erase would leave.
void drawGestureBand(CFigContext *ctx) {
  if (!action_on)
    return;
  QPainter *painter = ctx->painter;
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (cur_command == cmd::Scale && elastic_box_proc)
    elastic_box_proc(ctx, fix_x, fix_y, cur_x, cur_y);
  if (action_on && elastic_proc)
    elastic_proc(ctx, fix_x, fix_y, cur_x, cur_y);
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

// Grid and page borders switch antialiasing off for their hairlines; the
// objects painted next get the hints of the paint bracket back.
void drawGridAndBorders(CFigContext *ctx) {
  const QPainter::RenderHints hints = ctx->painter->renderHints();
  if (ctx->gridOn)
    drawGrid(ctx);
  drawPageborders(ctx);
  ctx->painter->setRenderHints(QPainter::RenderHints(~hints), false);
  ctx->painter->setRenderHints(hints, true);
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
void refreshKeptMarkers(CFigContext *ctx, const QList<FigObject *> &kept, FigObject *except,
                        QList<FigObject *> *exceptList, bool listForm) {
  if (ctx->workingRoot && ctx->workingRoot != &ctx->drawing.objects) {
    if (listForm)
      refresh_pointmarker(ctx, exceptList);
    else
      refresh_pointmarker(ctx, except);
    return;
  }
  const NamedObjects excepted(listForm ? exceptList : nullptr);
  for (FigObject *obj : kept) {
    if (obj->ignore || obj->marked == 0)
      continue;
    if (listForm ? excepted.contains(obj) : obj == except)
      continue;
    showPointMarker(ctx, obj);
  }
  if (!listForm && setcenter)
    center_marker(ctx, setcenter_x, setcenter_y);
}

void repaintClipped(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *skipObject,
                    QList<FigObject *> *skipList, bool leaveOut, bool listForm,
                    QList<FigObject *> &kept) {
  ++partialRepaints;
  QPainter *painter = ctx->painter;
  const QPoint s1 = toScreen(ctx, x1, y1);
  const QPoint s2 = toScreen(ctx, x2, y2);
  for (SlicedRedraw *paint : slicedPaints())
    paint->canvasRepainted(ctx, QRect(s1, s2).normalized());
  painter->setClipRect(QRect(s1, s2), Qt::ReplaceClip);
  RectFill(painter, s1.x(), s1.y(), s2.x(), s2.y(), gridPreferences.backgroundColour);
  clearMarkerLayer(ctx, QRect(s1, s2));
  drawGridAndBorders(ctx);
  FigObject *skip = (!listForm && leaveOut) ? skipObject : nullptr;
  // Only the top-level objects the selection kept can paint here; walking
  // them alone, in drawing order, paints exactly what a walk of the whole
  // drawing would.
  redisplay_objects(ctx, &kept, skip, true);
  if (listForm && leaveOut)
    refreshKeptMarkers(ctx, kept, nullptr, skipList, true);
  else
    refreshKeptMarkers(ctx, kept, skip, nullptr, false);
  drawGestureBand(ctx);
  painter->setClipping(false);
  // Only top-level objects were flagged, and only the kept ones when the
  // drawing is the working root (see selectTopLevel).
  const bool drawingRoot = !ctx->workingRoot || ctx->workingRoot == &ctx->drawing.objects;
  for (FigObject *obj : drawingRoot ? kept : std::as_const(ctx->drawing.objects))
    if (obj)
      obj->ignore = false;
}

} // namespace

bool keptPointBox(FigObject *obj, QRect *box) {
  if (!obj || (obj->objectType != O_POLYLINE && obj->objectType != O_SPLINE) || !pointHull(obj))
    return false;
  *box = QRect(QPoint(obj->hull[0], obj->hull[1]), QPoint(obj->hull[2], obj->hull[3]));
  return true;
}

int refreshMargin(CFigContext *ctx) {
  return marginAtZoom1(4.0f, ctx->pixPerInchX);
}

quint64 redrawnObjectCount() {
  return redrawnObjects;
}

int refreshMargin5(CFigContext *ctx) {
  return marginAtZoom1(5.0f, ctx->pixPerInchX);
}

void redisplay_canvas(CFigContext *ctx) {
  if (!ctx || !ctx->frame || !ctx->painter)
    return;
  const QPaintDevice *device = ctx->painter->device();
  if (!device)
    return;
  redisplay_canvas(ctx, 0, 0, device->width() - 1, device->height() - 1);
}

namespace {

void paintObjectsWithin(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip,
                        const FigAreas &visible);

// The depths a whole paint shows, into paintable[0..]; returns the deepest
// one to look at (-1: none). The drawing's own list counts its objects per
// depth (counted): empty depths are not painted.
int paintableDepths(const CFigContext *ctx, bool counted, bool *paintable) {
  const int maxDepth = std::min(ctx->maxDepth, FIG_DEPTH_COUNT - 1);
  for (int d = 0; d <= maxDepth; ++d)
    paintable[d] = !(counted && ctx->depthCounts[d] == 0) &&
                   (ctx->activeLayers[d] || ctx->paintMode != PaintHidden);
  return maxDepth;
}

// The screen pixels per FIG unit the kept outlines of a whole paint are for.
qreal keptOutlineScale(const CFigContext *ctx) {
  return qreal(ctx->zoom) * qreal(ctx->pixPerInchX) / 1200.0;
}

// Clears the screen rectangles clears to the background, then paints
// everything that reaches the page areas within over them.
void paintEverything(CFigContext *ctx, const QVector<QRect> &clears, const FigAreas &within) {
  QColor background = gridPreferences.backgroundColour;
  for (const QRect &r : clears) {
    clear_canvas(ctx, background, r.left(), r.top(), r.right(), r.bottom());
    clearMarkerLayer(ctx, r);
  }
  if (within.isEmpty())
    return;
  // A paint of the whole canvas tells the kept outlines which of them the
  // view still uses.
  if (const QPaintDevice *device = ctx->painter->device();
      device && clears.size() == 1 &&
      clears[0].contains(QRect(0, 0, device->width(), device->height())))
    startKeptOutlinePaint(keptOutlineScale(ctx));
  clearAllIgnoreFlags(ctx);
  drawGridAndBorders(ctx);
  paintObjectsWithin(ctx, &ctx->drawing.objects, nullptr, within);
  refresh_pointmarker_within(ctx, within);
  drawGestureBand(ctx);
}

} // namespace

void redisplay_canvas(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  // A whole redraw finds every kept box again, so that whatever changed
  // without telling shows right after it.
  bumpGeometryStamp();
  paintEverything(ctx, {QRect(QPoint(x1, y1), QPoint(x2, y2))}, FigAreas(visibleFigRect(ctx)));
}

void redisplay_canvas_kept(CFigContext *ctx, const QVector<QRect> &areas) {
  if (!ctx || !ctx->painter)
    return;
  // Objects reaching an area are painted whole, the others not at all.
  QVector<QRect> clears;
  FigAreas within;
  for (const QRect &area : areas)
    if (!area.isEmpty()) {
      clears.append(area);
      within.add(figAreaOfScreen(ctx, area.adjusted(-2, -2, 2, 2)));
    }
  paintEverything(ctx, clears, within);
}

void redisplay_objects(CFigContext *ctx) {
  if (!ctx)
    return;
  clearAllIgnoreFlags(ctx);
  redisplay_objects(ctx, &ctx->drawing.objects, nullptr, true);
}

namespace {

void paintObjectsWithin(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip,
                        const FigAreas &visible) {
  // The drawing's own list counts its objects per depth: empty depths are
  // not painted.
  bool paintable[FIG_DEPTH_COUNT];
  const int maxDepth = paintableDepths(ctx, list == &ctx->drawing.objects, paintable);
  if (maxDepth < 0)
    return;
  DepthOrder order(ctx, visible, paintable, maxDepth);
  order.collect(list, skip);
  const std::vector<FigObject *> sorted = order.sorted();
  redrawnObjects += sorted.size();
  for (FigObject *obj : sorted)
    obj->draw(ctx);
}

} // namespace

void redisplay_objects(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip, bool) {
  if (!ctx || !list || !ctx->painter)
    return;
  paintObjectsWithin(ctx, list, skip, FigAreas(visibleFigRect(ctx)));
}

void redisplay_object_list(CFigContext *ctx, QList<FigObject *> *list, int depth, FigObject *skip) {
  if (!ctx || !list || !ctx->painter)
    return;
  ++canvasOverpaints;
  bumpGeometryStamp();
  InkBoxes inkBox(ctx);
  paintObjectList(ctx, inkBox, list, depth, skip, visibleFigRect(ctx));
}

bool check_overlap(CFigContext *ctx, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                   int by2) {
  return OverlapTest(ctx)(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}

bool check_overlap(CFigContext *ctx, FigObject *object, int x1, int y1, int x2, int y2) {
  if (!object)
    return false;
  int ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  object->getBounds(ctx, &ax1, &ay1, &ax2, &ay2, true, true);
  return check_overlap(ctx, ax1, ay1, ax2, ay2, x1, y1, x2, y2);
}

namespace {

// Where the top-level objects of the drawing lie, by their cheap ink boxes
// in a grid of cells, so that a partial repaint visits the objects near its
// area instead of every object of the figure: a drag repaints an area per
// pointer move, and a walk over 200,000 objects costs more than painting
// the few that show there.
//
// It holds while the view's scale and the geometry stamp stay as they were
// when it was built: every whole redraw, every repaint of an area named
// without its object and every change not noted with the objects it moved
// bump the stamp. A noted change (a recorded step that names what it moved
// or added) and objects added to or taken from the end of the top-level list
// are brought in place instead: only the top-level objects they concern are
// placed again, so that a step costs no walk over the figure. The objects a
// repaint names (those that changed, or the clones of a preview frame
// standing in their place) are visited apart from it. It is built on the
// fourth repaint under the same stamp, so that the repaints of a single
// unnoted change cost no more than the walk.
class TopLevelGrid {
public:
  // The indices into the top-level list of the objects whose boxes may
  // reach the area (already widened by the overlap margins), ascending;
  // false when the grid does not hold for the drawing now.
  bool candidates(CFigContext *ctx, const QRect &area, std::vector<qsizetype> &out) {
    if (!holds(ctx) && !(built_ && sameView(ctx) && update(ctx))) {
      // Noted changes between the repaints still count them.
      if (!sameView(ctx)) {
        remember(ctx);
        return false;
      }
      built_ = false;
      if (++unchangedRepaints_ < BUILD_AFTER)
        return false;
      build(ctx);
    }
    out = always_;
    if (!bounds_.isValid() || !area.intersects(bounds_))
      return true;
    const QRect r = area.intersected(bounds_);
    for (int level = 0; level < LEVELS; ++level) {
      const int n = SIDES[level];
      const int cx1 = cellX(r.left(), n), cx2 = cellX(r.right(), n);
      const int cy1 = cellY(r.top(), n), cy2 = cellY(r.bottom(), n);
      for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx) {
          const std::vector<qsizetype> &cell = cells_[level][size_t(cy) * n + size_t(cx)];
          out.insert(out.end(), cell.begin(), cell.end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
  }

  // The index of the top-level object that carries the id or holds an object
  // carrying it, as the grid last placed it; -1 for none.
  qsizetype holderOf(long id) const { return id == -1 ? -1 : holders_.value(id, -1); }

  // Whether obj left the end of the top-level list when the grid last
  // caught up with the drawing (an undone addition), and has not come back.
  bool leftTheEnd(const FigObject *obj) const { return left_.contains(obj); }

private:
  // Cells per side of the fine grid and of the coarse one, which takes the
  // objects spread over too many fine cells (long texts not measured yet
  // reach far): with a few hundred cells in all, it holds every object
  // with a box.
  static constexpr int LEVELS = 2;
  static constexpr int SIDES[LEVELS] = {128, 16};
  // An object over more fine cells than this goes to the coarse grid.
  static constexpr qsizetype SPREAD = 256;
  // Repaints under one key walk the figure before the grid is built: a step
  // repaints the area it changed once or twice, a drag many times.
  static constexpr int BUILD_AFTER = 3;
  // Beyond these, placing again costs more than building anew.
  static constexpr qsizetype MAX_TAIL = 4096;
  static constexpr size_t MAX_ALWAYS = 4096;

  struct Key {
    const CFigContext *ctx = nullptr;
    const void *data = nullptr;
    qsizetype size = -1;
    unsigned stamp = 0;
    unsigned changes = 0;
    float zoom = 0, ppiX = 0, ppiY = 0;
    bool operator==(const Key &o) const {
      return ctx == o.ctx && data == o.data && size == o.size && stamp == o.stamp &&
             changes == o.changes && zoom == o.zoom && ppiX == o.ppiX && ppiY == o.ppiY;
    }
    bool sameView(const Key &o) const {
      return ctx == o.ctx && stamp == o.stamp && zoom == o.zoom && ppiX == o.ppiX && ppiY == o.ppiY;
    }
  };

  // Where an object of the top-level list went in the cells: the grid and
  // its cell rectangle, or none when it is visited at every repaint or has
  // no box.
  struct Placed {
    int level = 0;
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;
    bool always = false;
  };

  static Key keyOf(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    return Key{ctx,           top.constData(), top.size(),       geometryStamp(),
               changeCount(), ctx->zoom,       ctx->pixPerInchX, ctx->pixPerInchY};
  }
  bool holds(CFigContext *ctx) const { return built_ && key_ == keyOf(ctx); }
  bool sameView(CFigContext *ctx) const { return key_.sameView(keyOf(ctx)); }
  void remember(CFigContext *ctx) {
    key_ = keyOf(ctx);
    built_ = false;
    unchangedRepaints_ = 0;
  }

  int cellX(int x, int n) const {
    return std::clamp(int((qint64(x) - bounds_.left()) * n / (qint64(bounds_.width()) + 1)), 0,
                      n - 1);
  }
  int cellY(int y, int n) const {
    return std::clamp(int((qint64(y) - bounds_.top()) * n / (qint64(bounds_.height()) + 1)), 0,
                      n - 1);
  }

  // The cheap box of a top-level object, false when it has none (then it is
  // visited at every repaint).
  static bool boxOf(InkBoxes &inkBox, FigObject *obj, QRect *box) {
    if (!obj)
      return false;
    // A LaTeX text's images may come in later and reach beyond the box
    // guessed from its characters.
    const bool latex = obj->objectType == O_TEXT && (static_cast<FigText *>(obj)->fontFlags & 2);
    return !latex && inkBox(obj, box) && box->isValid();
  }

  // Puts index i with its box into the cells (or among those always
  // visited).
  void place(qsizetype i, const QRect *box) {
    if (!locate(i, box)) {
      always_.insert(std::upper_bound(always_.begin(), always_.end(), i), i);
      return;
    }
    const Placed &p = placed_[size_t(i)];
    const int n = SIDES[p.level];
    for (int cy = p.cy1; cy <= p.cy2; ++cy)
      for (int cx = p.cx1; cx <= p.cx2; ++cx)
        cells_[p.level][size_t(cy) * n + size_t(cx)].push_back(i);
  }

  // Where index i goes for its box: false when it is visited at every
  // repaint.
  bool locate(qsizetype i, const QRect *box) {
    Placed &p = placed_[size_t(i)];
    p = Placed();
    if (!box) {
      p.always = true;
      return false;
    }
    for (p.level = 0;; ++p.level) {
      const int n = SIDES[p.level];
      p.cx1 = cellX(box->left(), n);
      p.cx2 = cellX(box->right(), n);
      p.cy1 = cellY(box->top(), n);
      p.cy2 = cellY(box->bottom(), n);
      if (qint64(p.cx2 - p.cx1 + 1) * (p.cy2 - p.cy1 + 1) <= SPREAD || p.level == LEVELS - 1)
        return true;
    }
  }

  void unplace(qsizetype i) {
    Placed &p = placed_[size_t(i)];
    if (p.always) {
      auto it = std::lower_bound(always_.begin(), always_.end(), i);
      if (it != always_.end() && *it == i)
        always_.erase(it);
    }
    const int n = SIDES[p.level];
    for (int cy = p.cy1; cy <= p.cy2; ++cy)
      for (int cx = p.cx1; cx <= p.cx2; ++cx) {
        std::vector<qsizetype> &cell = cells_[p.level][size_t(cy) * n + size_t(cx)];
        cell.erase(std::remove(cell.begin(), cell.end(), i), cell.end());
      }
    p = Placed();
  }

  // Places a top-level object that joined or changed: outside the bounds
  // the cells were laid over it is visited at every repaint.
  void placeAgain(InkBoxes &inkBox, qsizetype i, FigObject *obj) {
    QRect box;
    const bool boxed = boxOf(inkBox, obj, &box);
    place(i, boxed && bounds_.contains(box) ? &box : nullptr);
  }

  // Brings the grid up to the drawing after noted changes and additions or
  // removals at the end of the top-level list; false when it cannot (the
  // grid is then built anew).
  bool update(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    std::vector<FigObject *> moved;
    if (!movedSince(key_.changes, &moved) || qsizetype(moved.size()) > top.size() / 8 + 64)
      return false;
    // The list's objects before the first that differs from the ones the
    // grid placed stay where they are (a grid built during a preview frame
    // placed clones standing in their objects' places: from there on all is
    // placed again).
    qsizetype same = std::min(top.size(), qsizetype(tops_.size()));
    same = std::mismatch(tops_.begin(), tops_.begin() + same, top.cbegin()).first - tops_.begin();
    if (qsizetype(tops_.size()) - same > MAX_TAIL || top.size() - same > MAX_TAIL)
      return false;
    // What left before and changes now has come back somewhere the grid
    // does not know.
    const QSet<const FigObject *> leftBefore = std::exchange(left_, {});
    if (qsizetype(tops_.size()) > same) {
      for (qsizetype i = qsizetype(tops_.size()) - 1; i >= same; --i) {
        unplace(i);
        left_.insert(tops_[size_t(i)]);
      }
      // Ids held by the objects that left are not known any more (they
      // may be gone): every id held from there on is let go, as recorded
      // when it was taken.
      while (!heldIds_.empty() && heldIds_.back().first >= same) {
        const auto it = holders_.constFind(heldIds_.back().second);
        if (it != holders_.cend() && it.value() == heldIds_.back().first)
          holders_.erase(it);
        heldIds_.pop_back();
      }
    }
    tops_.resize(size_t(same));
    placed_.resize(size_t(same));
    InkBoxes inkBox(ctx);
    for (qsizetype i = same; i < top.size(); ++i) {
      FigObject *obj = top.at(i);
      left_.remove(obj);
      tops_.push_back(obj);
      placed_.emplace_back();
      placeAgain(inkBox, i, obj);
      addIds(obj, i);
    }
    // Stale entries (objects gone, their memory perhaps reused) only lead
    // to an object placed again, which is always safe. An object the grid
    // has never seen joined the drawing elsewhere than at the end of the
    // top-level list (inside a compound, whose box grew): the grid does not
    // know where, and is built anew.
    std::vector<qsizetype> again;
    for (FigObject *obj : moved) {
      const qsizetype i = topOf_.value(obj, -1);
      if (i < 0 || (leftBefore.contains(obj) && !left_.contains(obj) &&
                    (i >= top.size() || top.at(i) != obj)))
        return false;
      if (i < same)
        again.push_back(i);
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (qsizetype i : again) {
      unplace(i);
      placeAgain(inkBox, i, tops_[size_t(i)]);
    }
    // Objects placed outside the bounds the cells were laid over: a grid
    // built anew takes them in.
    if (always_.size() > builtAlways_ + MAX_ALWAYS)
      return false;
    key_ = keyOf(ctx);
    return true;
  }

  void build(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    InkBoxes inkBox(ctx);
    std::vector<QRect> boxes(size_t(top.size()));
    std::vector<bool> boxed(size_t(top.size()), false);
    bounds_ = QRect();
    always_.clear();
    for (qsizetype i = 0; i < top.size(); ++i) {
      QRect box;
      if (boxOf(inkBox, top.at(i), &box)) {
        boxes[size_t(i)] = box;
        boxed[size_t(i)] = true;
        bounds_ |= box;
      }
    }
    for (int level = 0; level < LEVELS; ++level)
      cells_[level].assign(size_t(SIDES[level]) * SIDES[level], {});
    placed_.assign(size_t(top.size()), Placed());
    tops_.assign(top.cbegin(), top.cend());
    // Every cell is given its size first: growing 30,000 cells one index at
    // a time costs more than finding the boxes.
    std::vector<std::vector<size_t>> sizes(LEVELS);
    for (int level = 0; level < LEVELS; ++level)
      sizes[size_t(level)].assign(cells_[level].size(), 0);
    for (qsizetype i = 0; i < top.size(); ++i) {
      if (!locate(i, boxed[size_t(i)] ? &boxes[size_t(i)] : nullptr)) {
        always_.push_back(i);
        continue;
      }
      const Placed &p = placed_[size_t(i)];
      const int n = SIDES[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx)
          ++sizes[size_t(p.level)][size_t(cy) * n + size_t(cx)];
    }
    for (int level = 0; level < LEVELS; ++level)
      for (size_t c = 0; c < cells_[level].size(); ++c)
        cells_[level][c].reserve(sizes[size_t(level)][c]);
    for (qsizetype i = 0; i < top.size(); ++i) {
      const Placed &p = placed_[size_t(i)];
      if (p.always)
        continue;
      const int n = SIDES[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx)
          cells_[p.level][size_t(cy) * n + size_t(cx)].push_back(i);
    }
    holders_.clear();
    holders_.reserve(top.size());
    heldIds_.clear();
    left_.clear();
    topOf_.clear();
    topOf_.reserve(top.size());
    for (qsizetype i = 0; i < top.size(); ++i)
      addIds(top.at(i), i);
    builtAlways_ = always_.size();
    key_ = keyOf(ctx);
    built_ = true;
  }

  // Records the object and those inside it as held by top-level object i;
  // an id keeps the first holder.
  void addIds(FigObject *obj, qsizetype i) {
    if (!obj)
      return;
    topOf_.insert(obj, i);
    if (obj->id != -1 && !holders_.contains(obj->id)) {
      holders_.insert(obj->id, i);
      heldIds_.emplace_back(i, obj->id);
    }
    if (QList<FigObject *> *m = membersOf(obj))
      for (FigObject *member : std::as_const(*m))
        addIds(member, i);
  }

  QHash<long, qsizetype> holders_;
  // (holder, id) of every entry of holders_, ascending by holder.
  std::vector<std::pair<qsizetype, long>> heldIds_;
  QHash<FigObject *, qsizetype> topOf_; // only compared: the top-level index of each object

  Key key_;
  bool built_ = false;
  int unchangedRepaints_ = 0; // since the key was last remembered
  QRect bounds_;              // of all boxes in the cells as built
  std::vector<std::vector<qsizetype>> cells_[LEVELS];
  std::vector<qsizetype> always_; // visited at every repaint, ascending
  size_t builtAlways_ = 0;        // always_'s size as built
  std::vector<Placed> placed_;    // by top-level index
  std::vector<FigObject *> tops_; // only compared: the top-level list as placed
  QSet<const FigObject *> left_;  // only compared: see leftTheEnd
};

TopLevelGrid &topLevelGrid() {
  static TopLevelGrid grid;
  return grid;
}

// The top-level objects a repaint of the area visits, ascending indices into
// the drawing's list: those the grid finds near it and the `named` ones
// (found by id). False when every object must be visited: the grid does not
// hold, many objects are named, or one is not known.
bool visitedNear(CFigContext *ctx, const QRect &area, const QList<FigObject *> &named,
                 std::vector<qsizetype> &out) {
  constexpr qsizetype FEW_NAMED = 16;
  if (named.size() > FEW_NAMED || !topLevelGrid().candidates(ctx, area, out))
    return false;
  const QList<FigObject *> &top = ctx->drawing.objects;
  bool added = false;
  for (FigObject *obj : named) {
    if (!obj)
      continue;
    // The top-level object carrying its id: the object itself, the clone
    // standing in its place, or the compound holding it, whose box may have
    // changed with it. Without a known id it is looked for at the top level;
    // not found there, it may lie in a compound the grid does not know to
    // hold it, and every object is visited.
    qsizetype i = topLevelGrid().holderOf(obj->id);
    // Out of the drawing, it paints nowhere.
    if (i < 0 && topLevelGrid().leftTheEnd(obj))
      continue;
    if (i < 0) {
      i = top.indexOf(obj);
      if (i < 0)
        return false;
    }
    out.push_back(i);
    added = true;
  }
  if (added) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return true;
}

// Whether the object's ink may reach the area: objects far from it are
// told by their cheap boxes; a compound whose box reaches it paints nothing
// there unless one of its members does, where its exact bounds would work
// out every member's (a group of thousands of splines near a dragged
// object, at every frame). A marked compound goes by its exact bounds: its
// markers sit on their corners.
bool inkMayReach(CFigContext *ctx, InkBoxes &inkBox, const OverlapTest &overlap, FigObject *obj,
                 int x1, int y1, int x2, int y2) {
  QRect quick;
  if (inkBox(obj, &quick) &&
      !overlap(quick.left(), quick.top(), quick.right(), quick.bottom(), x1, y1, x2, y2))
    return false;
  if (obj->objectType == O_COMPOUND && obj->marked == 0) {
    const QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members;
    return members && std::any_of(members->cbegin(), members->cend(), [&](FigObject *m) {
             return m && inkMayReach(ctx, inkBox, overlap, m, x1, y1, x2, y2);
           });
  }
  int ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  obj->getBounds(ctx, &ax1, &ay1, &ax2, &ay2, true, true);
  return overlap(ax1, ay1, ax2, ay2, x1, y1, x2, y2);
}

template <typename IsLeftOut>
void selectTopLevel(CFigContext *ctx, bool leaveOut, int x1, int y1, int x2, int y2,
                    IsLeftOut isLeftOut, QList<FigObject *> *kept = nullptr,
                    const QList<FigObject *> *named = nullptr) {
  // Every flag of the drawing ends up cleared or chosen: members of
  // compounds are cleared here, top-level objects chosen below.
  const OverlapTest overlap(ctx);
  InkBoxes inkBox(ctx);
  const bool flagAll = !kept || (ctx->workingRoot && ctx->workingRoot != &ctx->drawing.objects);
  // When only the kept objects are read afterwards, the objects far from
  // the area need not be visited at all: their flags stay clear, as every
  // repaint leaves them.
  std::vector<qsizetype> near;
  const QRect area(
      QPoint(std::min(x1, x2) - 2 * overlap.mx - 1, std::min(y1, y2) - 2 * overlap.my - 1),
      QPoint(std::max(x1, x2) + 2 * overlap.mx + 1, std::max(y1, y2) + 2 * overlap.my + 1));
  const bool someOnly = !flagAll && named && visitedNear(ctx, area, *named, near);
  QList<FigObject *> &top = ctx->drawing.objects;
  const qsizetype count = someOnly ? qsizetype(near.size()) : top.size();
  for (qsizetype k = 0; k < count; ++k) {
    FigObject *obj = top.at(someOnly ? near[size_t(k)] : k);
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND)
      clearIgnoreFlags(static_cast<FigCompound *>(obj)->members);
    const bool ignore =
        isLeftOut(obj) ? leaveOut : !inkMayReach(ctx, inkBox, overlap, obj, x1, y1, x2, y2);
    // When the drawing itself is the working root, a repaint of the kept
    // objects reads no other flag: they are left clear, as the repaint
    // leaves them, and written only when set, since writing every object of
    // the figure costs as much as reading it.
    if (flagAll)
      obj->ignore = ignore;
    else if (obj->ignore)
      obj->ignore = false;
    if (kept && !ignore)
      kept->append(obj);
  }
}

} // namespace

void select_redisplay_objects(CFigContext *ctx, FigObject *object, bool leaveOut, int x1, int y1,
                              int x2, int y2) {
  if (!ctx)
    return;
  forgetHulls(object);
  selectTopLevel(ctx, leaveOut, x1, y1, x2, y2, [object](FigObject *o) { return o == object; });
}

void select_redisplay_objects(CFigContext *ctx, QList<FigObject *> *objects, bool leaveOut, int x1,
                              int y1, int x2, int y2) {
  if (!ctx)
    return;
  forgetHulls(objects);
  const NamedObjects named(objects);
  selectTopLevel(ctx, leaveOut, x1, y1, x2, y2,
                 [&named](FigObject *o) { return named.contains(o); });
}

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
  if (objects)
    for (FigObject *obj : *objects)
      if (obj && !g.seen.contains(obj)) {
        g.seen.insert(obj);
        g.named.append(obj);
      }
}

qint64 extent(const QRect &r) {
  return qint64(r.width()) * r.height();
}

} // namespace

void beginGatheredRepaints(CFigContext *ctx) {
  Gathering &g = gathering();
  if (!ctx || (g.depth > 0 && g.ctx != ctx))
    return;
  g.ctx = ctx;
  ++g.depth;
}

bool gatheringRepaints(const CFigContext *ctx) {
  return ctx && gathers(ctx);
}

void endGatheredRepaints(CFigContext *ctx) {
  Gathering &g = gathering();
  if (!gathers(ctx) || --g.depth > 0)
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
    else
      refresh_area(ctx, r.left(), r.top(), r.right(), r.bottom(), &named, false);
  }
}

namespace {

// Beyond this many objects an area's repaint would hold the window for
// longer than a slice of the sliced paint.
constexpr qsizetype PAINT_AT_ONCE_LIMIT = 1500;

// An area of many objects is handed to the window, which paints it a slice
// at a time as it paints an arrived preview's, so that it answers
// meanwhile. An area painted without some of its objects (their place while
// a mode shows them apart) is painted at once, and so is everything within
// an open compound, whose flags the repaint reads. Without a window the
// hand-over comes back here: the area is then painted at once.
bool paintsLater(CFigContext *ctx, bool leaveOut, const QList<FigObject *> &kept, int x1, int y1,
                 int x2, int y2) {
  static bool handing = false;
  if (handing || leaveOut || kept.size() <= PAINT_AT_ONCE_LIMIT || !ctx->frame ||
      (ctx->workingRoot && ctx->workingRoot != &ctx->drawing.objects))
    return false;
  handing = true;
  ++laterRepaints;
  hooks::repaintAreasLater(ctx, {QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                                       QPoint(std::max(x1, x2), std::max(y1, y2)))});
  handing = false;
  return true;
}

} // namespace

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *object,
                  bool leaveOut) {
  if (!ctx || !ctx->painter)
    return;
  if (gathers(ctx)) {
    QList<FigObject *> one;
    if (object)
      one.append(object);
    gather(x1, y1, x2, y2, &one);
    return;
  }
  // An area named without an object may hold any changed object.
  if (object)
    forgetHulls(object);
  else
    bumpGeometryStamp();
  QList<FigObject *> kept;
  QList<FigObject *> named;
  if (object)
    named.append(object);
  selectTopLevel(
      ctx, leaveOut, x1, y1, x2, y2, [object](FigObject *o) { return o == object; }, &kept, &named);
  if (paintsLater(ctx, leaveOut, kept, x1, y1, x2, y2))
    return;
  repaintClipped(ctx, x1, y1, x2, y2, object, nullptr, leaveOut, false, kept);
}

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, QList<FigObject *> *objects,
                  bool leaveOut) {
  if (!ctx || !ctx->painter)
    return;
  if (gathers(ctx)) {
    gather(x1, y1, x2, y2, objects);
    return;
  }
  if (objects && !objects->isEmpty())
    forgetHulls(objects);
  else
    bumpGeometryStamp();
  QList<FigObject *> kept;
  const NamedObjects named(objects);
  const QList<FigObject *> none;
  selectTopLevel(
      ctx, leaveOut, x1, y1, x2, y2, [&named](FigObject *o) { return named.contains(o); }, &kept,
      objects ? objects : &none);
  if (paintsLater(ctx, leaveOut, kept, x1, y1, x2, y2))
    return;
  repaintClipped(ctx, x1, y1, x2, y2, nullptr, objects, leaveOut, true, kept);
}

void refresh_obj_area(CFigContext *ctx, FigObject *object, bool erase) {
  if (!ctx || !object || !ctx->painter)
    return;
  QRect r = objectRect(ctx, object);
  if (object->objectType == O_COMPOUND)
    r.setBottom(r.bottom() +
                round2(static_cast<double>(1200.0f / ctx->pixPerInchY / ctx->zoom * 4.0f)));
  const int m = refreshMargin(ctx);
  refresh_area(ctx, r.left() - m, r.top() - m, r.right() + m, r.bottom() + m, object, erase);
}

void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *objects, bool erase) {
  if (!ctx || !objects || objects->isEmpty() || !ctx->painter)
    return;
  const QRect r = listRect(ctx, objects);
  const int m = refreshMargin(ctx);
  refresh_area(ctx, r.left() - m, r.top() - m, r.right() + m, r.bottom() + m, objects, erase);
}

void refresh_obj_area(CFigContext *ctx, FigObject *first, FigObject *second, FigObject *skip) {
  if (!ctx || !ctx->painter)
    return;
  forgetHulls(first);
  forgetHulls(second);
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
  forgetHulls(first);
  forgetHulls(second);
  QRect u(QPoint(0, 0), QPoint(-1, -1));
  bool seen = false;
  const int m5 = refreshMargin5(ctx);
  auto add = [&](const QRect &r) {
    u = seen ? u.united(r) : r;
    seen = true;
  };
  if (first)
    for (FigObject *obj : std::as_const(*first))
      if (obj)
        add(objectRect(ctx, obj));
  if (second)
    for (FigObject *obj : std::as_const(*second))
      if (obj)
        add(objectRect(ctx, obj).adjusted(-m5, -m5, m5, m5));
  const int m = refreshMargin(ctx);
  refresh_area(ctx, u.left() - m, u.top() - m, u.right() + m, u.bottom() + m, skip, true);
}

void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *first, FigObject *second,
                      FigObject *skip) {
  QList<FigObject *> one;
  if (second)
    one.append(second);
  refresh_obj_area(ctx, first, &one, skip);
}

void installRedrawHooks() {
  hooks::WindowHooks &h = hooks::windowHooks();
  if (!h.refreshObjects)
    h.refreshObjects = [](CFigContext *ctx, const QList<FigObject *> &objects, bool erase) {
      QList<FigObject *> list = objects;
      refresh_obj_area(ctx, &list, erase);
    };
  if (!h.refreshArea)
    h.refreshArea = [](CFigContext *ctx, int x1, int y1, int x2, int y2) {
      refresh_area(ctx, x1, y1, x2, y2, static_cast<FigObject *>(nullptr), false);
    };
  if (!h.redisplayCanvas)
    h.redisplayCanvas = [](CFigContext *ctx) { redisplay_canvas(ctx); };
  if (!h.gatherRepaints)
    h.gatherRepaints = [](CFigContext *ctx, bool open) {
      if (open)
        beginGatheredRepaints(ctx);
      else
        endGatheredRepaints(ctx);
    };
  if (!h.redisplayObjectList)
    h.redisplayObjectList = [](CFigContext *ctx, QList<FigObject *> *list, int depth) {
      redisplay_object_list(ctx, list, depth, nullptr);
    };
}

// --- A whole redraw in slices ---------------------------------------------

struct SlicedRedraw::Walk {
  FigAreas within;
  std::array<bool, FIG_DEPTH_COUNT> paintable{};
  int maxDepth = -1;
  std::unique_ptr<DepthOrder> order; // owns: the objects gathered so far
  qsizetype nextTop = 0;             // the next top-level object to gather
  std::vector<FigObject *> sorted;   // the objects to paint, in depth order
  std::size_t nextPaint = 0;         // the next of them to paint
  std::size_t nextAhead = 0;         // the next of them to ask the outlines of
  std::size_t nextMeasured = 0;      // the next of them to ask the text measures of
  TextMeasuresAhead measures;
  // Learns which of the sorted objects an edit freed; made with them.
  std::unique_ptr<FreedObjectWatch> freeWatch; // owns
  qsizetype nextMarked = 0;                    // the next top-level object to show the markers of
};

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, bool viewOnly)
    : ctx(ctx), target(std::move(target)), antialias(antialias), viewOnly(viewOnly) {
  screenRect = this->target.rect();
  slicedPaints().push_back(this);
}

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, const QRect &area)
    : ctx(ctx), target(std::move(target)), antialias(antialias), viewOnly(true), partial(true),
      figArea(area.normalized()) {
  slicedPaints().push_back(this);
}

void SlicedRedraw::canvasRepainted(const CFigContext *of, const QRect &area) {
  if (of == ctx && step != Step::Done)
    repainted += area & target.rect();
}

namespace {

// Drops whatever was asked for ahead and not taken.
void dropWorkAhead() {
  dropOutlinesAhead();
  dropTextSpritesAhead();
}

} // namespace

SlicedRedraw::~SlicedRedraw() {
  if (walk)
    dropWorkAhead();
  auto &paints = slicedPaints();
  paints.erase(std::remove(paints.begin(), paints.end(), this), paints.end());
}

namespace {

// How many objects ahead of the paint their outlines and text images are
// asked for: enough to keep the render threads busy while the paint lays
// those before. What they work out waits until the paint takes it:
// page-sized outlines cover a few megabytes each, so fewer are asked for
// while many wait.
constexpr std::size_t ASK_AHEAD = 96;
constexpr qsizetype MAX_WAITING_AHEAD = 48;
// Texts are measured further ahead, before their images are asked for
// (which needs their measures), a run of objects at a time.
constexpr std::size_t MEASURE_AHEAD = 512;
constexpr std::size_t MEASURE_RUN = 128;

// Asks for the outlines and text images of objects[next, end) by painting
// them on a painter of one pixel with the hints and format of the paint:
// chains, ellipses, polygons, pictures (their frames and names) and texts of
// the screen fonts ask, and nothing reaches the canvas. LaTeX texts would do
// their own work twice and are passed over.
void askWorkAhead(CFigContext *ctx, const std::vector<FigObject *> &objects, std::size_t *next,
                  std::size_t end, QPainter::RenderHints hints, const QImage &target,
                  const QRect &painted) {
  QImage dot(1, 1, target.format());
  QPainter aside(&dot);
  aside.setRenderHints(QPainter::RenderHints(~hints), false);
  aside.setRenderHints(hints, true);
  // Objects are passed over where they would not reach the paint's canvas,
  // which they judge by the painter's clip or device: the one pixel
  // clips what the canvas would show.
  aside.setClipRect(painted);
  QPainter *const painter = ctx->painter;
  ctx->setPainter(&aside);
  beginOutlinesAhead();
  beginTextSpritesAhead();
  WorkAhead::holdStarts();
  for (; *next < end && outlinesWaitingAhead() < MAX_WAITING_AHEAD; ++*next) {
    FigObject *obj = objects[*next];
    if (!obj)
      continue;
    const bool screenText =
        obj->objectType == O_TEXT && !(static_cast<FigText *>(obj)->fontFlags & 2);
    if (obj->objectType == O_POLYLINE || obj->objectType == O_SPLINE ||
        obj->objectType == O_ELLIPSE || obj->objectType == O_ARC || screenText)
      obj->draw(ctx);
  }
  WorkAhead::startHeld();
  endTextSpritesAhead();
  endOutlinesAhead();
  ctx->setPainter(painter);
}

} // namespace

void SlicedRedraw::takeInChanges() {
  const bool changed = changeCount() != changesAtStart;
  const bool shown = partialRepaints != repaintsAtStart || laterRepaints != laterAtStart;
  if (!changed && !shown)
    return;
  // A change whose area the canvas showed at once is taken in: the paint
  // goes on, and the area repainted on the canvas is taken from it when the
  // paint ends (see repaintedMeanwhile). A change not shown, or a paint over
  // the canvas that cleared nothing, may lie anywhere: start over from a
  // clear image. So does a change while the objects are being gathered,
  // whose pointers no watch follows yet.
  if ((changed && !shown) || canvasOverpaints != overpaintsAtStart || step == Step::Gather ||
      !walk) {
    step = Step::Start;
    return;
  }
  changesAtStart = changeCount();
  repaintsAtStart = partialRepaints;
  laterAtStart = laterRepaints;
  if (step == Step::Paint && walk->freeWatch && walk->freeWatch->anyFreed()) {
    const std::vector<FigObject *> freed = walk->freeWatch->takeFreed();
    const QSet<FigObject *> gone(freed.cbegin(), freed.cend());
    for (std::size_t k = walk->nextPaint; k < walk->sorted.size(); ++k)
      if (gone.contains(walk->sorted[k]))
        walk->sorted[k] = nullptr;
  }
  // What was asked for ahead may be of the objects as they were.
  if (step == Step::Paint) {
    dropWorkAhead();
    walk->nextAhead = walk->nextPaint;
  }
  // The marks may have changed under the markers shown so far.
  if (step == Step::Markers) {
    clearMarkerLayer(ctx, screenRect);
    walk->nextMarked = 0;
  }
}

bool SlicedRedraw::run(qint64 budgetNs) {
  if (step == Step::Done)
    return true;
  if (!ctx || target.isNull()) {
    step = Step::Done;
    return true;
  }
  QElapsedTimer clock;
  clock.start();
  auto spent = [&] { return budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs; };
  if (step != Step::Start)
    takeInChanges();

  // A repaint of an area is clipped to its place on the canvas, as found
  // when it began: the caller ends it when the view moves.
  if (partial && step == Step::Start) {
    const QPoint s1 = toScreen(ctx, figArea.left(), figArea.top());
    const QPoint s2 = toScreen(ctx, figArea.right(), figArea.bottom());
    screenRect = QRect(s1, s2).normalized() & target.rect();
  }
  if (partial && screenRect.isEmpty()) {
    walk.reset();
    step = Step::Done;
    return true;
  }
  QPainter *const canvasPainter = ctx->painter;
  QPainter painter(&target);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  if (partial)
    painter.setClipRect(screenRect);
  ctx->setPainter(&painter);
  startThinStrokeBoxes();

  if (step == Step::Start) {
    // A redraw for a change of the drawing finds every kept box again, so
    // that whatever changed without telling shows right after it.
    if (!viewOnly && startCount == 0)
      bumpGeometryStamp();
    // The kept outlines learn which of them the view still uses once per
    // whole paint: a start over is the same paint, and counting it again
    // would let go of outlines the view needs.
    if (startCount == 0 && !partial)
      startKeptOutlinePaint(keptOutlineScale(ctx));
    ++startCount;
    dropWorkAhead();
    walk = std::make_unique<Walk>();
    const QRect all = screenRect;
    clear_canvas(ctx, gridPreferences.backgroundColour, all.left(), all.top(), all.right(),
                 all.bottom());
    // The markers of an area stay shown until the area is painted.
    if (!partial)
      clearMarkerLayer(ctx, all);
    walk->within = FigAreas(visibleFigRect(ctx));
    clearAllIgnoreFlags(ctx);
    drawGridAndBorders(ctx);
    walk->maxDepth = paintableDepths(ctx, true, walk->paintable.data());
    walk->order =
        std::make_unique<DepthOrder>(ctx, walk->within, walk->paintable.data(), walk->maxDepth);
    changesAtStart = changeCount();
    repaintsAtStart = partialRepaints;
    laterAtStart = laterRepaints;
    overpaintsAtStart = canvasOverpaints;
    repainted = QRegion();
    step = walk->maxDepth < 0 ? Step::Finish : Step::Gather;
  }
  // The top-level objects are gathered a few at a time; a compound is
  // gathered whole.
  constexpr qsizetype GATHER_BETWEEN_CHECKS = 64;
  while (step == Step::Gather && !spent()) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    const qsizetype end = std::min(top.size(), walk->nextTop + GATHER_BETWEEN_CHECKS);
    for (; walk->nextTop < end; ++walk->nextTop)
      walk->order->add(top.at(walk->nextTop), nullptr);
    if (walk->nextTop >= top.size()) {
      walk->sorted = walk->order->sorted();
      walk->order.reset();
      walk->freeWatch = std::make_unique<FreedObjectWatch>();
      for (FigObject *obj : walk->sorted)
        walk->freeWatch->hold(obj);
      redrawnObjects += walk->sorted.size();
      step = Step::Paint;
    }
  }
  // One object is the smallest unit: a single slow one runs past the budget.
  while (step == Step::Paint && !spent()) {
    if (walk->nextPaint >= walk->sorted.size()) {
      dropWorkAhead();
      step = Step::Finish;
      break;
    }
    // Once every object asked for is painted, whatever it did not take (an
    // outline another object put in the store meanwhile) goes.
    if (walk->nextAhead <= walk->nextPaint &&
        (outlinesWaitingAhead() > 0 || textSpritesWaitingAhead() > 0))
      dropWorkAhead();
    // Asked for again once half of what was asked for is painted.
    const std::size_t objects = walk->sorted.size();
    if (walk->nextAhead < walk->nextPaint + ASK_AHEAD / 2 &&
        outlinesWaitingAhead() < MAX_WAITING_AHEAD && outlinesAheadServe()) {
      const std::size_t askEnd = std::min(objects, walk->nextPaint + ASK_AHEAD);
      // What this asks for is needed at once: the paint measures it.
      walk->nextMeasured = std::max(walk->nextMeasured, askEnd);
      for (const std::size_t end = std::min(objects, walk->nextPaint + MEASURE_AHEAD);
           walk->nextMeasured < end;) {
        const std::size_t from = walk->nextMeasured;
        walk->nextMeasured = std::min(end, from + MEASURE_RUN);
        walk->measures.ask(ctx, walk->sorted, from, walk->nextMeasured);
      }
      walk->measures.takeBefore(askEnd);
      askWorkAhead(ctx, walk->sorted, &walk->nextAhead, askEnd, painter.renderHints(), target,
                   screenRect);
    }
    walk->measures.takeBefore(walk->nextPaint + 1);
    if (FigObject *obj = walk->sorted[walk->nextPaint++])
      obj->draw(ctx);
  }
  if (step == Step::Finish && !spent()) {
    // Markers shown while the paint went on are shown again from the marks,
    // a few objects at a time: looking at the marks of two hundred thousand
    // objects takes most of a tenth of a second.
    clearMarkerLayer(ctx, screenRect);
    walk->nextMarked = 0;
    step = Step::Markers;
  }
  constexpr qsizetype MARKS_BETWEEN_CHECKS = 4096;
  while (step == Step::Markers && !spent()) {
    if (refresh_pointmarker_within(ctx, walk->within, &walk->nextMarked, MARKS_BETWEEN_CHECKS)) {
      drawGestureBand(ctx);
      walk.reset();
      step = Step::Done;
    }
  }

  for (const QRect &box : takeThinStrokeBoxes())
    if (thinStrokes.size() <= THIN_STROKE_BOX_LIMIT)
      thinStrokes.append(box);
  painter.end();
  ctx->setPainter(canvasPainter);
  return step == Step::Done;
}
