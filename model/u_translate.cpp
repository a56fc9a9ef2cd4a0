/*
 * Shifts objects by adding the offset to their stored coordinates, with no rounding or clamping.
 * translate_object picks the routine by kind, and compounds come back to it through
 * translate_object_list, so nested members move by the same offset.
 */
#include "model/u_translate.h"

void translate_ellipse(FigEllipse *e, int dx, int dy) {
  e->center.x += dx;
  e->center.y += dy;
  e->start.x += dx;
  e->start.y += dy;
  e->end.x += dx;
  e->end.y += dy;
}

void translate_arc(FigArc *a, int dx, int dy) {
  for (FigPoint &p : a->point) {
    p.x += dx;
    p.y += dy;
  }
  a->centerX += dx;
  a->centerY += dy;
}

namespace {

void translatePath(FigPath *path, int dx, int dy) {
  for (FigPoint *p = path->points; p; p = p->next) {
    // Decided point by point, so a line can stretch: (0,0) to (100,0) with an anchored start,
    // moved by (10,0), ends as (0,0) to (110,0).
    if (p->link && p->link->anchored)
      continue;
    p->x += dx;
    p->y += dy;
  }
}

} // namespace

void translate_line(FigLine *l, int dx, int dy) {
  translatePath(l, dx, dy);
}

void translate_spline(FigSpline *s, int dx, int dy) {
  translatePath(s, dx, dy);
}

void translate_text(FigText *t, int dx, int dy) {
  t->x += dx;
  t->y += dy;
}

// The corners are shifted along with the members, not measured again from them.
void translate_compound(FigCompound *c, int dx, int dy) {
  c->upperLeft.x += dx;
  c->upperLeft.y += dy;
  c->lowerRight.x += dx;
  c->lowerRight.y += dy;
  translate_object_list(c->members, dx, dy);
}

void translate_object(FigObject *obj, int dx, int dy) {
  if (!obj)
    return;
  switch (obj->objectType) {
  case O_ELLIPSE:
    translate_ellipse(static_cast<FigEllipse *>(obj), dx, dy);
    break;
  case O_ARC:
    translate_arc(static_cast<FigArc *>(obj), dx, dy);
    break;
  case O_POLYLINE:
    translate_line(static_cast<FigLine *>(obj), dx, dy);
    break;
  case O_SPLINE:
    translate_spline(static_cast<FigSpline *>(obj), dx, dy);
    break;
  case O_TEXT:
    translate_text(static_cast<FigText *>(obj), dx, dy);
    break;
  case O_COMPOUND:
    translate_compound(static_cast<FigCompound *>(obj), dx, dy);
    break;
  default:
    break;
  }
}

void translate_object_list(QList<FigObject *> *list, int dx, int dy) {
  // Also covers a compound whose member list is null.
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list))
    translate_object(obj, dx, dy);
}
