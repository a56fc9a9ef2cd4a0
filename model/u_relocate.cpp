/*
 * Moves one point of an object by a step and recomputes the radii, centre or direction that depend
 * on it. Lines, boxes and splines first make sure the point is in their chain, and coordinates
 * change through movePoint, which clamps them to the int range. Lines and boxes carry linked
 * points along right after a vertex has moved, while an ellipse is changed completely and then
 * compared with a clone taken beforehand. An arc is worked out on copies, so a failed move leaves
 * no trace.
 */
#include "model/u_relocate.h"

#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/u_links.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// v + d in 64 bits, clamped to the int range.
int moved(int v, long long d) {
  return round2(double((long long)v + d));
}

void movePoint(FigPoint *p, int dx, int dy) {
  p->x = moved(p->x, dx);
  p->y = moved(p->y, dy);
}

// Half of a 64-bit value, truncated toward zero as C division does.
long long half(long long v) {
  return v / 2;
}

} // namespace

void relocate_linepoint(QList<FigObject *> *list, FigLine *line, int dx, int dy, FigPoint *point) {
  if (!line || !point)
    return;
  const int index = line->getIndex(point);
  if (index < 0)
    return;
  movePoint(point, dx, dy);
  // The closing repeat takes the same step as the first point, so the two stay equal. In a chain
  // of one point, last is the point itself and must not move twice.
  if (line->subType == T_POLYGON && index == 0) {
    FigPoint *last = point;
    while (last->next)
      last = last->next;
    if (last != point)
      movePoint(last, dx, dy);
  }
  follow_vertex_links(list, line, index, dx, dy);
}

void relocate_boxpoint(QList<FigObject *> *list, FigLine *line, int dx, int dy, FigPoint *point) {
  if (!line || !point || line->getIndex(point) < 0)
    return;
  // Kept as copies because the loop below moves the grabbed point too, and later corners are still
  // compared with its old place.
  const int ox = point->x, oy = point->y;
  if (line->subType == T_PICTURE && line->pic) {
    const FigPoint *p0 = line->getPoint(0), *p2 = line->getPoint(2);
    if (p0 && p2) {
      const long long w = std::llabs((long long)p2->x - p0->x);
      const long long h = std::llabs((long long)p2->y - p0->y);
      const bool left = ox == std::min(p0->x, p2->x);
      const bool top = oy == std::min(p0->y, p2->y);
      // Mirrored only when the corner goes beyond the opposite side: with a width of 100, a left
      // corner moved by 120 flips the picture, one moved by 100 does not. Passing on both axes
      // toggles twice and leaves flipped as it was. This has to be decided before the loop changes
      // the corners.
      if (w < std::llabs(dx) && ((dx > 0 && left) || (dx < 0 && !left)))
        line->pic->flipped = 1 - line->pic->flipped;
      if (h < std::llabs(dy) && ((dy > 0 && top) || (dy < 0 && !top)))
        line->pic->flipped = 1 - line->pic->flipped;
    }
  }
  // Each corner is moved and its linked points carried before the next one,
  // so the segment a link lies on is always the current one.
  int index = 0;
  // For corners (0,0), (100,0), (100,50), (0,50), (0,0), moving (100,50) by (10,5) gives (0,0),
  // (110,0), (110,55), (0,55), (0,0). The closing repeat matches the same tests as the first
  // corner, so it needs no case of its own.
  for (FigPoint *p = line->points; p; p = p->next, ++index) {
    int mx = 0, my = 0;
    if (p->x == ox) {
      mx = dx;
      if (p->y == oy)
        my = dy;
    } else if (p->y == oy) {
      my = dy;
    }
    if (mx == 0 && my == 0)
      continue;
    movePoint(p, mx, my);
    follow_vertex_links(list, line, index, mx, my);
  }
}

void relocate_splinepoint(QList<FigObject *> *, FigSpline *s, int dx, int dy, FigPoint *point) {
  if (s && point && s->getIndex(point) >= 0)
    movePoint(point, dx, dy);
}

bool relocate_arcpoint(QList<FigObject *> *, FigArc *a, int dx, int dy, int index) {
  if (!a || index < 0 || index > 2)
    return false;
  FigPoint p[3] = {a->point[0], a->point[1], a->point[2]};
  movePoint(&p[index], dx, dy);
  float cx = 0, cy = 0;
  if (!compute_arccenter(p[0], p[1], p[2], &cx, &cy))
    return false;
  // Only the coordinates are copied back, so the other fields of the arc's points stay untouched.
  // The direction is taken from the new points and must come after them.
  a->point[index].x = p[index].x;
  a->point[index].y = p[index].y;
  a->centerX = cx;
  a->centerY = cy;
  a->direction = compute_direction(a->point[0], a->point[1], a->point[2]) ? 1 : 0;
  return true;
}

void relocate_ellipsepoint(QList<FigObject *> *list, FigEllipse *e, int dx, int dy, int index) {
  if (!e)
    return;
  FigEllipse *before = nullptr; // owns: the shape the linked points are carried from
  if (list)
    before = static_cast<FigEllipse *>(e->clone());

  // Sub-types 2 and 4: the points by index, the centre by half the move.
  auto moveByDiameter = [&]() {
    if (index == -1) {
      movePoint(&e->start, -dx, -dy);
      movePoint(&e->end, dx, dy);
      return;
    }
    movePoint(index == 0 ? &e->start : &e->end, dx, dy);
    // Truncation is symmetric: a step of 5 shifts the centre by 2 and a step of -5 by -2, so the
    // opposite move brings it back.
    movePoint(&e->center, int(half(dx)), int(half(dy)));
  };
  switch (e->subType) {
  case T_ELLIPSE_BY_RAD:
    e->radii.x = round2(std::fabs(double(e->radii.x) + dx));
    e->radii.y = round2(std::fabs(double(e->radii.y) + dy));
    movePoint(&e->end, dx, dy);
    break;
  case T_ELLIPSE_BY_DIA:
    moveByDiameter();
    e->radii.x = int(half(std::llabs((long long)e->start.x - e->end.x)));
    e->radii.y = int(half(std::llabs((long long)e->start.y - e->end.y)));
    break;
  case T_CIRCLE_BY_RAD: {
    movePoint(&e->end, dx, dy);
    const int r = round2(std::hypot(double(e->end.x) - e->start.x, double(e->end.y) - e->start.y));
    e->radii.x = e->radii.y = r;
    break;
  }
  case T_CIRCLE_BY_DIA: {
    moveByDiameter();
    // Each axis is halved and truncated before the distance is taken: a diameter of (61, 80) gives
    // (30, 40) and a radius of 50.
    const double hx = double(half((long long)e->end.x - e->start.x));
    const double hy = double(half((long long)e->end.y - e->start.y));
    e->radii.x = e->radii.y = round2(std::hypot(hx, hy));
    break;
  }
  default:
    break;
  }
  if (before) {
    QList<FigPoint *> moved;
    adjust_links_resize_ellipse(e, before, list, nullptr, &moved);
    delete before;
  }
}
