#include "render/u_redraw.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"
#include "render/globals.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/paintMode.h"

#include <QPainter>
#include <QRect>

namespace {

int marginAtZoom1(float pixels, float pixPerInch) {
  return round2(static_cast<double>(1200.0f / pixPerInch * pixels));
}

void clearAllIgnoreFlags(CFigContext *ctx) {
  applyFunction(&ctx->drawing.objects, clearIgnoreFlag);
}

// Bounds of an object with arrowheads and line width, as a rectangle.
QRect objectRect(CFigContext *ctx, FigObject *obj) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (obj)
    obj->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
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

// The rubber band of a gesture in progress. It inverts what lies under it,
// so it goes over everything else: a later erase (drawing it again) then
// restores the canvas exactly.
void drawGestureBand(CFigContext *ctx) {
  if (!action_on)
    return;
  if (cur_command == 32 && elastic_box_proc)
    elastic_box_proc(ctx, fix_x, fix_y, cur_x, cur_y);
  if (action_on && elastic_proc)
    elastic_proc(ctx, fix_x, fix_y, cur_x, cur_y);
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

void repaintClipped(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *skipObject,
                    QList<FigObject *> *skipList, bool leaveOut, bool listForm) {
  QPainter *painter = ctx->painter;
  const QPoint s1 = toScreen(ctx, x1, y1);
  const QPoint s2 = toScreen(ctx, x2, y2);
  painter->setClipRect(QRect(s1, s2), Qt::ReplaceClip);
  RectFill(painter, s1.x(), s1.y(), s2.x(), s2.y(), gridPreferences.backgroundColour);
  drawGridAndBorders(ctx);
  FigObject *skip = (!listForm && leaveOut) ? skipObject : nullptr;
  redisplay_objects(ctx, &ctx->drawing.objects, skip, true);
  if (listForm && leaveOut)
    refresh_pointmarker(ctx, skipList);
  else
    refresh_pointmarker(ctx, skip);
  drawGestureBand(ctx);
  painter->setClipping(false);
  clearAllIgnoreFlags(ctx);
}

} // namespace

int refreshMargin(CFigContext *ctx) {
  return marginAtZoom1(4.0f, ctx->pixPerInchX);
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

void redisplay_canvas(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (!ctx || !ctx->painter)
    return;
  QColor background = gridPreferences.backgroundColour;
  clear_canvas(ctx, background, x1, y1, x2, y2);
  clearAllIgnoreFlags(ctx);
  drawGridAndBorders(ctx);
  redisplay_objects(ctx, &ctx->drawing.objects, nullptr, true);
  refresh_pointmarker(ctx, static_cast<FigObject *>(nullptr));
  drawGestureBand(ctx);
}

void redisplay_objects(CFigContext *ctx) {
  if (!ctx)
    return;
  clearAllIgnoreFlags(ctx);
  redisplay_objects(ctx, &ctx->drawing.objects, nullptr, true);
}

void redisplay_objects(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip, bool) {
  if (!ctx || !list || !ctx->painter)
    return;
  for (int d = std::min(ctx->maxDepth, FIG_DEPTH_COUNT - 1); d >= 0; --d)
    if (ctx->activeLayers[d] || ctx->paintMode != PaintHidden)
      redisplay_object_list(ctx, list, d, skip);
}

void redisplay_object_list(CFigContext *ctx, QList<FigObject *> *list, int depth, FigObject *skip) {
  if (!ctx || !list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj || obj->ignore || obj == skip)
      continue;
    if (obj->objectType == O_COMPOUND) {
      redisplay_object_list(ctx, static_cast<FigCompound *>(obj)->members, depth, skip);
    } else if (obj->depth == depth) {
      obj->draw(ctx);
    }
  }
}

bool check_overlap(CFigContext *ctx, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                   int by2) {
  const int mx = marginAtZoom1(4.0f, ctx->pixPerInchX);
  const int my = marginAtZoom1(4.0f, ctx->pixPerInchY);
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

bool check_overlap(CFigContext *ctx, FigObject *object, int x1, int y1, int x2, int y2) {
  if (!object)
    return false;
  int ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  object->getBounds(ctx, &ax1, &ay1, &ax2, &ay2, true, true);
  return check_overlap(ctx, ax1, ay1, ax2, ay2, x1, y1, x2, y2);
}

namespace {

template <typename IsLeftOut>
void selectTopLevel(CFigContext *ctx, bool leaveOut, int x1, int y1, int x2, int y2,
                    IsLeftOut isLeftOut) {
  clearAllIgnoreFlags(ctx);
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (!obj)
      continue;
    if (isLeftOut(obj))
      obj->ignore = leaveOut;
    else
      obj->ignore = !check_overlap(ctx, obj, x1, y1, x2, y2);
    if (!obj->ignore && obj->objectType == O_COMPOUND)
      applyFunction(static_cast<FigCompound *>(obj)->members, clearIgnoreFlag);
  }
}

} // namespace

void select_redisplay_objects(CFigContext *ctx, FigObject *object, bool leaveOut, int x1, int y1,
                              int x2, int y2) {
  if (!ctx)
    return;
  selectTopLevel(ctx, leaveOut, x1, y1, x2, y2, [object](FigObject *o) { return o == object; });
}

void select_redisplay_objects(CFigContext *ctx, QList<FigObject *> *objects, bool leaveOut, int x1,
                              int y1, int x2, int y2) {
  if (!ctx)
    return;
  selectTopLevel(ctx, leaveOut, x1, y1, x2, y2,
                 [objects](FigObject *o) { return objects && objects->contains(o); });
}

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *object,
                  bool leaveOut) {
  if (!ctx || !ctx->painter)
    return;
  select_redisplay_objects(ctx, object, leaveOut, x1, y1, x2, y2);
  repaintClipped(ctx, x1, y1, x2, y2, object, nullptr, leaveOut, false);
}

void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, QList<FigObject *> *objects,
                  bool leaveOut) {
  if (!ctx || !ctx->painter)
    return;
  select_redisplay_objects(ctx, objects, leaveOut, x1, y1, x2, y2);
  repaintClipped(ctx, x1, y1, x2, y2, nullptr, objects, leaveOut, true);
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
  if (!h.redisplayObjectList)
    h.redisplayObjectList = [](CFigContext *ctx, QList<FigObject *> *list, int depth) {
      redisplay_object_list(ctx, list, depth, nullptr);
    };
}
