/*
 * Paints a document's canvas back to front through the context's painter. The rectangle redraw and
 * the strip redraw both end in paintEverything, which clears the given rectangles and then lays
 * down grid and page borders, the objects, the point markers and last the rubber band, so that
 * each layer covers the one before. The page areas handed down decide which objects are drawn. The
 * list painters reuse the object step alone and clear nothing. installRedrawHooks makes these
 * redraws reachable through the window hooks.
 */
#include "render/u_redraw.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/depthOrder.h"
#include "render/figAreas.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_primitives.h"
#include "render/globals.h"
#include "render/grid.h"
#include "render/inkBoxes.h"
#include "render/markers.h"
#include "render/paintMode.h"
#include "render/redrawCount.h"
#include "render/redrawInternals.h"
#include "render/strokeCache.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

namespace redraw {

// Running total of draw calls on objects, fed by both the sorted paint and the single-depth paint.
quint64 redrawnObjects = 0;
quint64 partialRepaints = 0;
quint64 laterRepaints = 0;
quint64 areaGatheredObjects = 0;
quint64 canvasOverpaints = 0;

void clearAllIgnoreFlags(CFigContext *ctx) {
  clearIgnoreFlags(&ctx->drawing.objects);
}

// Antialiasing is off while the band's callbacks run and is then put back as it was. In a scale
// gesture the box callback runs first; action_on is read again after it, so a callback that ends
// the gesture keeps elastic_proc from running.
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

void drawGridAndBorders(CFigContext *ctx) {
  const QPainter::RenderHints hints = ctx->painter->renderHints();
  if (ctx->gridOn)
    drawGrid(ctx);
  drawPageborders(ctx);
  // setRenderHints only switches the hints it is given, so restoring takes two calls: this one
  // switches off whatever was not set before, the next switches the former hints on again.
  ctx->painter->setRenderHints(QPainter::RenderHints(~hints), false);
  ctx->painter->setRenderHints(hints, true);
}

// Fills paintable[0] up to the returned depth and leaves later entries unwritten; a negative
// result means there is nothing to paint. With counted set, depths without objects are left out,
// which is right only for the list that depthCounts describes. A depth whose layer is off stays
// paintable unless the mode is PaintHidden.
int paintableDepths(const CFigContext *ctx, bool counted, bool *paintable) {
  const int maxDepth = std::min(ctx->maxDepth, FIG_DEPTH_COUNT - 1);
  for (int d = 0; d <= maxDepth; ++d)
    paintable[d] = !(counted && ctx->depthCounts[d] == 0) &&
                   (ctx->activeLayers[d] || ctx->paintMode != PaintHidden);
  return maxDepth;
}

// Screen pixels per FIG unit, of which an inch has 1200: zoom 2 at 120 pixels per inch gives 240 /
// 1200 = 0.2.
qreal keptOutlineScale(const CFigContext *ctx) {
  return qreal(ctx->zoom) * qreal(ctx->pixPerInchX) / 1200.0;
}

} // namespace redraw

namespace {

// Paints one object unless its ink box lies wholly outside the visible area.
void paintVisible(CFigContext *ctx, redraw::InkBoxes &inkBox, FigObject *obj,
                  const QRect &visible) {
  // An object for which no ink box can be found is painted rather than left out.
  QRect box;
  if (inkBox(obj, &box) && !box.intersects(visible))
    return;
  ++redraw::redrawnObjects;
  obj->draw(ctx);
}

void paintObjectList(CFigContext *ctx, redraw::InkBoxes &inkBox, QList<FigObject *> *list,
                     int depth, FigObject *skip, const QRect &visible) {
  // A compound's own depth is not looked at, only that of its members; an ignored, lifted or
  // skipped compound takes all its members with it.
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj || obj->ignore || obj->lifted || obj == skip)
      continue;
    if (obj->objectType == O_COMPOUND)
      paintObjectList(ctx, inkBox, static_cast<FigCompound *>(obj)->members, depth, skip, visible);
    else if (obj->depth == depth)
      paintVisible(ctx, inkBox, obj, visible);
  }
}

} // namespace

quint64 redrawnObjectCount() {
  return redraw::redrawnObjects;
}

void redisplay_canvas(CFigContext *ctx) {
  if (!ctx || !ctx->frame || !ctx->painter)
    return;
  const QPaintDevice *device = ctx->painter->device();
  if (!device)
    return;
  // Both corners are included, hence the 1 taken off: a device of 800 by 600 pixels is redrawn
  // from (0, 0) to (799, 599).
  redisplay_canvas(ctx, 0, 0, device->width() - 1, device->height() - 1);
}

namespace {

void paintObjectsWithin(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip,
                        const FigAreas &visible);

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
    startKeptOutlinePaint(redraw::keptOutlineScale(ctx));
  redraw::clearAllIgnoreFlags(ctx);
  redraw::drawGridAndBorders(ctx);
  paintObjectsWithin(ctx, &ctx->drawing.objects, nullptr, within);
  refresh_pointmarker_within(ctx, within);
  redraw::drawGestureBand(ctx);
}

} // namespace

void redisplay_canvas(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  // A whole redraw finds every kept box again, so that whatever changed
  // without telling shows right after it.
  bumpGeometryStamp();
  // The rectangle bounds only the clearing. The objects are chosen by the whole visible page area,
  // so holding the paint inside the rectangle is left to the painter's clip.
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
      // Two pixels more on each side, so that objects ending just beyond the edge are gathered
      // too: columns 10 to 19 become 8 to 21.
      within.add(figAreaOfScreen(ctx, area.adjusted(-2, -2, 2, 2)));
    }
  paintEverything(ctx, clears, within);
}

void redisplay_objects(CFigContext *ctx) {
  if (!ctx)
    return;
  redraw::clearAllIgnoreFlags(ctx);
  redisplay_objects(ctx, &ctx->drawing.objects, nullptr, true);
}

namespace {

void paintObjectsWithin(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip,
                        const FigAreas &visible) {
  // The drawing's own list counts its objects per depth: empty depths are
  // not painted.
  bool paintable[FIG_DEPTH_COUNT];
  const int maxDepth = redraw::paintableDepths(ctx, list == &ctx->drawing.objects, paintable);
  if (maxDepth < 0)
    return;
  redraw::DepthOrder order(ctx, visible, paintable, maxDepth);
  // The objects must be collected before sorted() is asked for them. They are drawn from first to
  // last, so that order alone decides what covers what.
  order.collect(list, skip);
  const std::vector<FigObject *> sorted = order.sorted();
  redraw::redrawnObjects += sorted.size();
  for (FigObject *obj : sorted)
    obj->draw(ctx);
}

} // namespace

// Leaves the ignore flags as it finds them, unlike the overload for the whole drawing.
void redisplay_objects(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip, bool) {
  if (!ctx || !list || !ctx->painter)
    return;
  paintObjectsWithin(ctx, list, skip, FigAreas(visibleFigRect(ctx)));
}

void redisplay_object_list(CFigContext *ctx, QList<FigObject *> *list, int depth, FigObject *skip) {
  if (!ctx || !list || !ctx->painter)
    return;
  ++redraw::canvasOverpaints;
  bumpGeometryStamp();
  redraw::InkBoxes inkBox(ctx);
  // One depth needs no sorting: objects are painted in list order, later ones over earlier ones.
  paintObjectList(ctx, inkBox, list, depth, skip, visibleFigRect(ctx));
}

void installRedrawHooks() {
  hooks::WindowHooks &h = hooks::windowHooks();
  if (!h.refreshObjects)
    h.refreshObjects = [](CFigContext *ctx, const QList<FigObject *> &objects, bool erase) {
      // refresh_obj_area takes a pointer to a list it may change, so it gets a copy.
      QList<FigObject *> list = objects;
      refresh_obj_area(ctx, &list, erase);
    };
  if (!h.refreshArea)
    h.refreshArea = [](CFigContext *ctx, int x1, int y1, int x2, int y2) {
      // The cast picks the overload for a single object; a bare nullptr would fit the list
      // overload as well.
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
