/*
 * Rescales the objects of a figure in place and moves a figure with negative coordinates back onto
 * the page. read_scale_objects sends each object to the function for its kind, and compounds call
 * it again for their members. Positions take factor and offset, sizes the factor alone, and both
 * are rounded and then clamped, arrowheads excepted. The shift is separate: shift_figure finds the
 * top left corner and shift_figure_box decides, asks and translates.
 */
#include "fig/u_scale.h"

#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/hooks.h"
#include "model/u_msg.h"
#include "model/u_translate.h"

#include <QString>

#include <algorithm>

namespace {

int clampCoord(int v) {
  return std::max(-FIG_COORD_LIMIT, std::min(FIG_COORD_LIMIT, v));
}

// With factor 1.5 and offset 10, position 100 becomes 160. The clamp comes last, so the stored
// result keeps within FIG_COORD_LIMIT on both sides of zero.
int scalePosition(int v, float factor, int offset) {
  const float t = static_cast<float>(v) * factor + static_cast<float>(offset);
  return clampCoord(round2(static_cast<double>(t)));
}

// A size is a distance between positions, in which an offset cancels out, so it takes none: 40 at
// factor 1.5 is 60.
int scaleSize(int v, float factor) {
  const float t = static_cast<float>(v) * factor;
  return clampCoord(round2(static_cast<double>(t)));
}

void scalePoint(FigPoint &p, float factor, int offset) {
  p.x = scalePosition(p.x, factor, offset);
  p.y = scalePosition(p.y, factor, offset);
}

void scaleChain(FigPoint *first, float factor, int offset) {
  for (FigPoint *p = first; p; p = p->next)
    scalePoint(*p, factor, offset);
}

} // namespace

void scale_figure(CFigContext *ctx, QList<FigObject *> *objects, float factor, int offset) {
  if (factor != 1.0f) {
    const QByteArray text =
        QString::asprintf("Scaling figure by a factor of %.3f for new %d pixel per inch "
                          "resolution.",
                          static_cast<double>(factor), static_cast<int>(ctx->pixPerInchX))
            .toUtf8();
    put_msg("%s", text.constData());
  }
  // Runs for factor 1 too, since the offset and the clamp still apply then.
  read_scale_objects(objects, factor, offset);
}

// A null list is accepted, but its entries must not be null. Objects of an unknown kind stay as
// they are.
void read_scale_objects(QList<FigObject *> *objects, float factor, int offset) {
  if (!objects)
    return;
  for (FigObject *o : *objects) {
    switch (o->objectType) {
    case O_ELLIPSE:
      read_scale_ellipse(static_cast<FigEllipse *>(o), factor, offset);
      break;
    case O_POLYLINE:
      read_scale_line(static_cast<FigLine *>(o), factor, offset);
      break;
    case O_SPLINE:
      read_scale_spline(static_cast<FigSpline *>(o), factor, offset);
      break;
    case O_TEXT:
      read_scale_text(static_cast<FigText *>(o), factor, offset);
      break;
    case O_ARC:
      read_scale_arc(static_cast<FigArc *>(o), factor, offset);
      break;
    case O_COMPOUND:
      read_scale_compound(static_cast<FigCompound *>(o), factor, offset);
      break;
    default:
      break;
    }
  }
}

// Null is allowed because the callers pass both arrowheads unchecked. The offset is ignored, as
// only sizes change; they are rounded to whole units although the fields are floats.
void read_scale_arrow(FigArrow *arrow, float factor, int) {
  if (!arrow)
    return;
  arrow->width = static_cast<float>(round2(static_cast<double>(arrow->width * factor)));
  arrow->height = static_cast<float>(round2(static_cast<double>(arrow->height * factor)));
}

void read_scale_ellipse(FigEllipse *e, float factor, int offset) {
  scalePoint(e->center, factor, offset);
  scalePoint(e->start, factor, offset);
  scalePoint(e->end, factor, offset);
  e->radii.x = scaleSize(e->radii.x, factor);
  e->radii.y = scaleSize(e->radii.y, factor);
}

void read_scale_line(FigLine *l, float factor, int offset) {
  scaleChain(l->points, factor, offset);
  read_scale_arrow(l->forwardArrow, factor, offset);
  read_scale_arrow(l->backwardArrow, factor, offset);
}

void read_scale_spline(FigSpline *s, float factor, int offset) {
  scaleChain(s->points, factor, offset);
  read_scale_arrow(s->forwardArrow, factor, offset);
  read_scale_arrow(s->backwardArrow, factor, offset);
}

void read_scale_text(FigText *t, float factor, int offset) {
  t->x = scalePosition(t->x, factor, offset);
  t->y = scalePosition(t->y, factor, offset);
}

void read_scale_arc(FigArc *a, float factor, int offset) {
  // The centre is kept as floats, yet it is rounded and clamped like the points.
  const auto centre = [&](float c) {
    const float v = c * factor + static_cast<float>(offset);
    return static_cast<float>(clampCoord(round2(static_cast<double>(v))));
  };
  a->centerX = centre(a->centerX);
  a->centerY = centre(a->centerY);
  for (FigPoint &p : a->point)
    scalePoint(p, factor, offset);
  read_scale_arrow(a->forwardArrow, factor, offset);
  read_scale_arrow(a->backwardArrow, factor, offset);
}

// The corners are scaled like points and not measured again from the members.
void read_scale_compound(FigCompound *c, float factor, int offset) {
  scalePoint(c->upperLeft, factor, offset);
  scalePoint(c->lowerRight, factor, offset);
  read_scale_objects(c->members, factor, offset);
}

void shift_figure(CFigContext *ctx, QList<FigObject *> *objects, bool merge) {
  if (!objects || objects->isEmpty())
    return;
  // The start value is positive, so a minimum turns out negative only if some object reaches below
  // zero, and that is all shift_figure_box tests.
  int minX = 10000, minY = 10000;
  for (FigObject *o : *objects) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    o->getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
  }
  shift_figure_box(ctx, objects, merge, minX, minY);
}

bool shift_figure_box(CFigContext *ctx, QList<FigObject *> *objects, bool merge, int minX,
                      int minY) {
  if (!objects || objects->isEmpty())
    return false;
  if (minX >= 0 && minY >= 0)
    return false;
  if (!merge) {
    const int answer = hooks::messageBox(
        hooks::MessageKind::Warning, QStringLiteral("Request"),
        QStringLiteral("The figure has objects, which have negative coordinates. Do you wish to "
                       "shift it back on the page?"),
        hooks::Yes | hooks::No, hooks::No);
    if (answer != hooks::Yes)
      return false;
  }
  const int g = round2(getGridRound(ctx));
  // Each axis is treated alone, and one without negative coordinates stays put. With grid step 100
  // and a minimum of -30 the shift is 100 + 30 - 1 = 129, which puts the corner at 99; without a
  // grid it is 30 and the corner lands on 0.
  const auto offset = [g](int min) {
    if (min >= 0)
      return 0;
    return g != 0 ? g - min - 1 : -min;
  };
  const int dx = offset(minX), dy = offset(minY);
  put_msg("Shifting entire figure %ld pixels right and %ld pixels down to keep on page.",
          static_cast<long>(dx), static_cast<long>(dy));
  // Objects already on the page move as well, so the figure keeps its arrangement.
  for (FigObject *o : *objects)
    translate_object(o, dx, dy);
  return true;
}
