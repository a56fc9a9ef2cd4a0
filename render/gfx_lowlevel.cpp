/*
 * Maps FIG coordinates to screen pixels through a context's zoom, resolution and scroll, and
 * gathers mapped points in the global buffer polygon_points. Filling starts with a reset, then
 * appends point by point, npoints and the last point moving together so that neighbours landing on
 * one pixel are stored once. The array helpers work on the points handed to them and leave npoints
 * alone, so a caller that shortens the buffer with them must store the new count itself.
 */
#include "render/gfx_lowlevel.h"
#include "render/figAreas.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

float screenScaleX(const CFigContext *ctx) {
  return screenScale(ctx->pixPerInchX, ctx->zoom);
}

float screenScaleY(const CFigContext *ctx) {
  return screenScale(ctx->pixPerInchY, ctx->zoom);
}

// At 80 pixels per inch and zoom 1 the scale is 1/15, so x = 1200 with shiftX = 30 gives 80 - 30 =
// 50.
int toScreenX(const CFigContext *ctx, int x) {
  return figToScreen(screenScaleX(ctx), x, ctx->shiftX);
}

int toScreenY(const CFigContext *ctx, int y) {
  return figToScreen(screenScaleY(ctx), y, ctx->shiftY);
}

QPoint toScreen(const CFigContext *ctx, int x, int y) {
  return QPoint(toScreenX(ctx, x), toScreenY(ctx, y));
}

QRect visibleFigRect(const CFigContext *ctx) {
  const QPainter *painter = ctx->painter;
  QRect px = painter->hasClipping()
                 ? painter->clipBoundingRect().toAlignedRect()
                 : QRect(0, 0, painter->device()->width(), painter->device()->height());
  return figAreaOfScreen(ctx, px.adjusted(-2, -2, 2, 2));
}

ThinStrokeClip::ThinStrokeClip(QPainter *painter, const QPen &pen) {
  // A painter that already clips is left alone: setClipRect would replace its clip, and the
  // destructor would then switch clipping off altogether.
  if (!painter || pen.style() == Qt::NoPen || pen.widthF() > 1.0 || painter->hasClipping() ||
      !painter->isActive() || !painter->transform().isIdentity())
    return;
  const QPaintEngine *engine = painter->paintEngine();
  const QPaintDevice *device = painter->device();
  if (!engine || engine->type() != QPaintEngine::Raster || !device)
    return;
  painter->setClipRect(QRect(0, 0, device->width(), device->height()));
  // Set only once the clip is in place, so the destructor undoes nothing after an early return.
  // The painter must outlive this object.
  painter_ = painter;
}

ThinStrokeClip::~ThinStrokeClip() {
  if (painter_)
    painter_->setClipping(false);
}

void init_pointlist() {
  npoints = 0;
  lastlistpx = -1;
  lastlistpy = -1;
}

bool add_point_to_list(int sx, int sy) {
  // Tested before the repeat check, so with a full buffer even a repeated point returns false.
  if (npoints >= MAX_POLYGON_POINTS)
    return false;
  // The last point counts only while the buffer holds points, so a buffer
  // emptied by hand never swallows its first point.
  if (npoints > 0 && sx == lastlistpx && sy == lastlistpy)
    return true;
  polygon_points[npoints++] = QPoint(sx, sy);
  lastlistpx = sx;
  lastlistpy = sy;
  return true;
}

void add_point_to_list_scale(CFigContext *ctx, int x, int y) {
  if (ctx == nullptr || npoints >= MAX_POLYGON_POINTS)
    return;
  const QPoint p = toScreen(ctx, x, y);
  add_point_to_list(p.x(), p.y());
}

bool initPointListFromLine(CFigContext *ctx, FigLine *line) {
  if (ctx == nullptr || line == nullptr || line->points == nullptr)
    return false;
  // Comes after the checks, so a refused line leaves the earlier points in place.
  init_pointlist();
  // The scales once for the whole chain; each point as toScreen maps it.
  const float sx = screenScaleX(ctx), sy = screenScaleY(ctx);
  // A chain too long for the buffer is cut off at its capacity, and the result is still true.
  for (const FigPoint *p = line->points; p != nullptr && npoints < MAX_POLYGON_POINTS; p = p->next)
    add_point_to_list(figToScreen(sx, p->x, ctx->shiftX), figToScreen(sy, p->y, ctx->shiftY));
  return true;
}

long removeDuplicates(QPoint *points, long count) {
  if (points == nullptr || count <= 0)
    return 0;
  // points[0..kept) is the finished part, and kept never passes i, so no unread point is
  // overwritten. A A B B A becomes A B A and returns 3: a closing point equal to the first stays.
  long kept = 1;
  for (long i = 1; i < count; ++i)
    if (points[i] != points[kept - 1])
      points[kept++] = points[i];
  return kept;
}

void copy_pointarray(QPoint *from, QPoint *to, int count) {
  static_assert(std::is_trivially_copyable<QPoint>::value, "QPoint is copied bytewise");
  if (count <= 0 || from == nullptr || to == nullptr)
    return;
  std::memmove(static_cast<void *>(to), from, sizeof(QPoint) * size_t(count));
}

void toPolygon(QPolygon &polygon, QPoint *points, int count) {
  if (points == nullptr || count <= 0)
    return;
  // May move the polygon's storage, so points must not point into the polygon itself.
  polygon.reserve(polygon.size() + count);
  for (int i = 0; i < count; ++i)
    polygon.append(points[i]);
}
