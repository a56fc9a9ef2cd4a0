#include "render/inkBoxes.h"

#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/font.h"
#include "render/u_redraw.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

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

} // namespace

namespace redraw {

int marginAtZoom1(float pixels, float pixPerInch) {
  return round2(static_cast<double>(1200.0f / pixPerInch * pixels));
}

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

InkBoxes::InkBoxes(CFigContext *ctx)
    : ctx(ctx), textEdge(static_cast<int>(std::ceil(4.0f * unitsPerPixel(ctx)))) {
  margins.fill(-1);
}

bool InkBoxes::operator()(FigObject *obj, QRect *box) {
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
    if (!std::isfinite(a->centerX) || !std::isfinite(a->centerY) || std::fabs(a->centerX) > 1e8f ||
        std::fabs(a->centerY) > 1e8f)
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

int InkBoxes::marginWithoutHeads(const FigObject *obj) {
  const int heads = (obj->forwardArrow ? 1 : 0) + (obj->backwardArrow ? 1 : 0);
  if (obj->thickness < 0 || obj->thickness >= KEPT_WIDTHS)
    return pixelMargin(ctx, obj, 0.0f);
  int &kept = margins[obj->thickness * 3 + heads];
  if (kept < 0)
    kept = pixelMargin(ctx, obj, 0.0f);
  return kept;
}

} // namespace redraw

bool keptPointBox(FigObject *obj, QRect *box) {
  if (!obj || (obj->objectType != O_POLYLINE && obj->objectType != O_SPLINE) || !pointHull(obj))
    return false;
  *box = QRect(QPoint(obj->hull[0], obj->hull[1]), QPoint(obj->hull[2], obj->hull[3]));
  return true;
}

int refreshMargin(CFigContext *ctx) {
  return redraw::marginAtZoom1(4.0f, ctx->pixPerInchX);
}

int refreshMargin5(CFigContext *ctx) {
  return redraw::marginAtZoom1(5.0f, ctx->pixPerInchX);
}

bool check_overlap(CFigContext *ctx, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                   int by2) {
  return redraw::OverlapTest(ctx)(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}

bool check_overlap(CFigContext *ctx, FigObject *object, int x1, int y1, int x2, int y2) {
  if (!object)
    return false;
  int ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  object->getBounds(ctx, &ax1, &ay1, &ax2, &ay2, true, true);
  return check_overlap(ctx, ax1, ay1, ax2, ay2, x1, y1, x2, y2);
}
