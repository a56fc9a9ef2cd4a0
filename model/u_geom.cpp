/*
 * Plane geometry on integer coordinates, calculated in floating point and mostly rounded back with
 * round2. The largest part finds the bounds of a thick polyline: calc_linebounds gets the four
 * corners of each segment from calc_outline, asks calc_joinpoints for the corner pieces between
 * neighbouring segments, and widens one box over all of them. The rest are independent helpers for
 * lines, scaling, rotation, angles and ellipses. Angles are in radians and, with y growing
 * downward, positive ones turn counterclockwise on screen.
 */
#include "model/u_geom.h"

#include "model/FigObjects.h"
#include "model/gfx_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Treats both lines as endless. t and u are the positions of the crossing along the first and
// second line, 0 at the start and 1 at the end. (0,0)-(10,0) and (5,-5)-(5,5) give cross 100, u
// 0.5, the point (5,0) and t 0.5. When no crossing is found, ix and iy are left untouched and t
// and u are 0.
int intersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int *ix, int *iy,
                 double *t, double *u) {
  *t = 0.0;
  *u = 0.0;
  if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4))
    return IntersectionDegenerate;
  // Differences in 64 bits and products in double: no int overflow for any
  // coordinates, and exact for every drawing of sensible size.
  const double dx12 = double(int64_t(x2) - x1), dy12 = double(int64_t(y2) - y1);
  const double dx34 = double(int64_t(x4) - x3), dy34 = double(int64_t(y4) - y3);
  const double cross = dx12 * dy34 - dy12 * dx34;
  // Lines that lie on top of each other end here too.
  if (cross == 0.0)
    return IntersectionParallel;
  *u = (double(int64_t(y1) - y3) * dx12 + double(int64_t(x3) - x1) * dy12) / cross;
  const double px = x3 + *u * dx34;
  const double py = y3 + *u * dy34;
  *ix = round2(px);
  *iy = round2(py);
  // A vertical first line has dx12 zero, so t is taken from y; dy12 cannot be zero as well, since
  // that case was returned as degenerate.
  if (x2 != x1)
    *t = (px - x1) / dx12;
  else
    *t = (py - y1) / dy12;
  return IntersectionFound;
}

// Corners 0 and 1 lie at the start, 2 and 3 at the end; 0-3 is one long side and 1-2 the other,
// which the join functions rely on. (0,0)-(10,0) with width 4 gives (0,-2), (0,2), (10,2),
// (10,-2). The fifth point closes the outline.
void calc_outline(long x1, long y1, long x2, long y2, QPoint out[5], float width) {
  const float h = width / 2;
  // Without a length there is no direction to divide by, so diagonal corners of a square around
  // the point are given, enough for its bounds.
  if (x1 == x2 && y1 == y2) {
    out[0] = QPoint(round2(double(x1) - h), round2(double(y1) - h));
    out[1] = QPoint(round2(double(x1) + h), round2(double(y1) + h));
    out[2] = QPoint(round2(double(x2) - h), round2(double(y2) - h));
    out[3] = QPoint(round2(double(x2) + h), round2(double(y2) + h));
    out[4] = out[0];
    return;
  }
  const float dx = float(x2 - x1), dy = float(y2 - y1);
  const float len = std::sqrt(dx * dx + dy * dy);
  const float nx = h * dy / len;
  const float ny = h * -dx / len;
  out[0] = QPoint(round2(double(x1) + nx), round2(double(y1) + ny));
  out[1] = QPoint(round2(double(x1) - nx), round2(double(y1) - ny));
  out[2] = QPoint(round2(double(x2) - nx), round2(double(y2) - ny));
  out[3] = QPoint(round2(double(x2) + nx), round2(double(y2) + ny));
  out[4] = out[0];
}

void lengthen_line(int *x1, int *y1, int *x2, int *y2, double f, bool atStart, bool atEnd) {
  if (*x1 == *x2 && *y1 == *y2)
    return;
  if (atStart) {
    // The start moves so that it lies f times the old length before the end.
    const double nx = *x2 + f * (double(*x1) - *x2);
    const double ny = *y2 + f * (double(*y1) - *y2);
    *x1 = round2(nx);
    *y1 = round2(ny);
  }
  // Works from the start as it is now, already moved when atStart is set: (0,0)-(10,0) with f 2
  // and both flags first moves the start to -10 and then the end to 30.
  if (atEnd) {
    const double nx = *x1 + f * (double(*x2) - *x1);
    const double ny = *y1 + f * (double(*y2) - *y1);
    *x2 = round2(nx);
    *y2 = round2(ny);
  }
}

// Adds d units at each chosen end, where lengthen_line takes a factor. The step is worked out
// before either end moves: (0,0)-(30,40) with d 10 has length 50 and step (6,8), giving (-6,-8)
// and (36,48). A negative d shortens.
void lengthen_dash(int *x1, int *y1, int *x2, int *y2, int d, bool atStart, bool atEnd) {
  const float dx = float(*x2) - float(*x1);
  const float dy = float(*y2) - float(*y1);
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0.0f)
    return;
  const float ux = dx / len * float(d);
  const float uy = dy / len * float(d);
  if (atStart) {
    *x1 = round2(float(*x1) - ux);
    *y1 = round2(float(*y1) - uy);
  }
  if (atEnd) {
    *x2 = round2(float(*x2) + ux);
    *y2 = round2(float(*y2) + uy);
  }
}

// f 0 gives the first point, 1 the second, and values outside that range lie beyond them. For
// (0,0)-(40,80), 0.25 gives (10,20).
void getPointByFactor(int x1, int y1, int x2, int y2, double f, int *x, int *y) {
  *x = round2(x1 + f * (double(x2) - x1));
  *y = round2(y1 + f * (double(y2) - y1));
}

// Goes from a towards b by at most c: from 10 towards 50 with c 15 gives 25, towards -50 gives -5.
double limitValue(double a, double b, double c) {
  if (std::fabs(b - a) < c)
    return b;
  return b > a ? a + c : a - c;
}

namespace {

// The miter corner, kept within five widths of the vertex so that a sharp
// turn cannot push the bounds out to infinity.
QPoint limitedMiter(int x, int y, int ix, int iy, float width) {
  // The limit holds for x and y separately, so a diagonal corner may lie somewhat further away
  // than this.
  const double reach = 5.0 * width;
  return QPoint(int(limitValue(x, ix, reach)), int(limitValue(y, iy, reach)));
}

// Extends the matching long sides of both segments towards the vertex. A crossing past both ends
// (t and u at least 1) lies on the outer side of the turn. For (0,0)-(10,0)-(10,10) with width 4,
// sides 1-2 cross at (8,2) with t 0.8, the inner side; sides 0-3 cross at (12,-2) with t and u
// 1.2, and that is the miter corner.
bool miterJoin(QPoint cur[4], int x, int y, QPoint prev[4], float width, QPoint out[4]) {
  const float ax = float(prev[1].x() - prev[2].x()), ay = float(prev[1].y() - prev[2].y());
  const float bx = float(cur[2].x() - cur[1].x()), by = float(cur[2].y() - cur[1].y());
  const float lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  if (lengths == 0.0f)
    return false;
  // The first vector runs back along the previous segment and the second forward along the current
  // one, so going straight on gives -1 and a reversal gives 1.
  const float cosine = (ax * bx + ay * by) / lengths;
  // Straight on or turning back on itself: no miter corner exists.
  if (cosine > 0.999999f || cosine < -0.999999f)
    return false;
  int ix = 0, iy = 0;
  double t = 0.0, u = 0.0;
  intersection(prev[1].x(), prev[1].y(), prev[2].x(), prev[2].y(), cur[2].x(), cur[2].y(),
               cur[1].x(), cur[1].y(), &ix, &iy, &t, &u);
  if (t >= 1.0 && u >= 1.0) {
    out[0] = limitedMiter(x, y, ix, iy, width);
    out[1] = cur[1];
    out[2] = QPoint(x, y);
    out[3] = prev[2];
    return true;
  }
  intersection(prev[0].x(), prev[0].y(), prev[3].x(), prev[3].y(), cur[3].x(), cur[3].y(),
               cur[0].x(), cur[0].y(), &ix, &iy, &t, &u);
  if (t >= 1.0 && u >= 1.0) {
    out[0] = limitedMiter(x, y, ix, iy, width);
    out[1] = prev[3];
    out[2] = QPoint(x, y);
    out[3] = cur[0];
    return true;
  }
  return false;
}

// Finds the outer side as miterJoin does, but uses the crossing only for its position and not as a
// corner. For the turn (0,0)-(10,0)-(10,10) with width 4, u is 1.2 on sides 0-3 and the bevel runs
// from (10,-2) to (12,0). The vertex is given twice to fill four places. Parallel sides leave u at
// 0, so they get no bevel.
bool bevelJoin(QPoint cur[4], int x, int y, QPoint prev[4], QPoint out[4]) {
  int ix = 0, iy = 0;
  double t = 0.0, u = 0.0;
  intersection(prev[1].x(), prev[1].y(), prev[2].x(), prev[2].y(), cur[2].x(), cur[2].y(),
               cur[1].x(), cur[1].y(), &ix, &iy, &t, &u);
  if (u > 1.001) {
    out[0] = prev[2];
    out[1] = cur[1];
    out[2] = out[3] = QPoint(x, y);
    return true;
  }
  intersection(prev[0].x(), prev[0].y(), prev[3].x(), prev[3].y(), cur[3].x(), cur[3].y(),
               cur[0].x(), cur[0].y(), &ix, &iy, &t, &u);
  if (u > 1.001) {
    out[0] = prev[3];
    out[1] = cur[0];
    out[2] = out[3] = QPoint(x, y);
    return true;
  }
  return false;
}

// start must come before the first widen, because the initial zeros would otherwise pull the
// origin into the box.
struct SpanBox {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;

  void start(const QPoint &p) {
    xmin = xmax = p.x();
    ymin = ymax = p.y();
  }
  void widen(const QPoint &p) {
    xmin = std::min(xmin, p.x());
    xmax = std::max(xmax, p.x());
    ymin = std::min(ymin, p.y());
    ymax = std::max(ymax, p.y());
  }
};

} // namespace

bool calc_joinpoints(QPoint cur[4], int x, int y, QPoint prev[4], int joinStyle, float width,
                     QPoint out[4]) {
  if (prev[0].x() == -1 || joinStyle == 3)
    return false;
  switch (joinStyle) {
  case 0:
    return miterJoin(cur, x, y, prev, width, out);
  case 1: {
    // The four outermost points of the circle around the vertex are enough for its bounds; width
    // 10 reaches 5 units each way.
    const int h = round2(width / 2);
    out[0] = QPoint(x - h, y);
    out[1] = QPoint(x, y - h);
    out[2] = QPoint(x + h, y);
    out[3] = QPoint(x, y + h);
    return true;
  }
  case 2:
    return bevelJoin(cur, x, y, prev, out);
  default:
    return false;
  }
}

void calc_linebounds(QPoint *pts, long n, bool joinLastToFirst, float width, int joinStyle,
                     int *xmin, int *ymin, int *xmax, int *ymax) {
  // An empty list gives a box of zeros at the origin.
  if (pts == nullptr || n < 1) {
    *xmin = *ymin = *xmax = *ymax = 0;
    return;
  }
  if (n == 1) {
    const float half = width / 2;
    *xmin = round2(pts[0].x() - half);
    *xmax = round2(pts[0].x() + half);
    *ymin = round2(pts[0].y() - half);
    *ymax = round2(pts[0].y() + half);
    return;
  }
  SpanBox box;
  QPoint first[5];
  // The -1 corners mean that there is no previous segment, so calc_joinpoints makes no join at the
  // first point.
  QPoint previous[5] = {QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1),
                        QPoint(-1, -1)};
  QPoint outline[5];
  QPoint join[4];
  for (long i = 0; i + 1 < n; ++i) {
    calc_outline(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), outline, width);
    if (i == 0) {
      box.start(outline[0]);
      // Kept because the closing join needs the first segment again after the loop.
      std::copy(outline, outline + 5, first);
    }
    for (int c = 0; c < 4; ++c)
      box.widen(outline[c]);
    if (calc_joinpoints(outline, pts[i].x(), pts[i].y(), previous, joinStyle, width, join))
      for (const QPoint &p : join)
        box.widen(p);
    // Only after the join has been made, which needs the segment before this one.
    std::copy(outline, outline + 5, previous);
  }
  // Adds only the corner piece between the last and the first segment, not a segment between the
  // end points, so a closed chain is expected to repeat its first point at the end.
  if (joinLastToFirst &&
      calc_joinpoints(first, pts[n - 1].x(), pts[n - 1].y(), previous, joinStyle, width, join))
    for (const QPoint &p : join)
      box.widen(p);
  *xmin = box.xmin;
  *ymin = box.ymin;
  *xmax = box.xmax;
  *ymax = box.ymax;
}

// Stops at capacity, so n is the number of points stored and not the length of the chain. A null
// line gives 0.
void getPointArray(FigLine *line, QPoint *pts, long *n, long capacity) {
  long count = 0;
  if (line != nullptr)
    for (FigPoint *p = line->points; p != nullptr && count < capacity; p = p->next)
      pts[count++] = QPoint(p->x, p->y);
  *n = count;
}

// The centre stays fixed and distances from it are multiplied: x 30 about 10 with factor 2 gives
// 50. A negative factor also mirrors.
void scale_point(FigPoint *p, float sx, float sy, int cx, int cy) {
  if (!p)
    return;
  // The difference of two ints may not fit an int, and a float holds whole
  // units exactly only up to 2^24.
  p->x = round2((double(p->x) - cx) * double(sx) + cx);
  p->y = round2((double(p->y) - cy) * double(sy) + cy);
}

// The offset is rounded before the whole-unit centre is added. A point 10 to the right of the
// centre turned by a quarter circle ends 10 above it.
void rotatePoint(int cx, int cy, int px, int py, int *x, int *y, double a) {
  const double dx = double(px) - cx;
  const double dy = double(py) - cy;
  const double c = std::cos(a), s = std::sin(a);
  *x = cx + round2(c * dx + s * dy);
  *y = cy + round2(-s * dx + c * dy);
}

double getCrossProduct(double a, double b, double c, double d) {
  return a * d - b * c;
}

// The signed angle from the first vector to the second, above -pi and up to pi. From (1,0) to
// (0,-1), which points up on screen, cross is -1 and the result is pi/2, the same sense as in
// rotatePoint. A vector without length gives 0.
double getAngle(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const double vx = double(x2) - x1, vy = double(y2) - y1;
  const double wx = double(x4) - x3, wy = double(y4) - y3;
  if ((vx == 0 && vy == 0) || (wx == 0 && wy == 0))
    return 0.0;
  // The angle whose cosine is v.w / (|v| |w|), taken through atan2: exact for
  // (anti)parallel vectors, where acos of a rounded cosine is off by 1e-8 or
  // has no value at all.
  const double cross = getCrossProduct(vx, vy, wx, wy);
  const double angle = std::atan2(std::fabs(cross), vx * wx + vy * wy);
  return cross > 0 ? -angle : angle;
}

int sign(int v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Compares on which side of its centre each end point lies. Level with the centre counts as a side
// of its own.
bool isFlippedX(FigEllipse *a, FigEllipse *b) {
  return sign(a->end.x - a->center.x) != sign(b->end.x - b->center.x);
}

bool isFlippedY(FigEllipse *a, FigEllipse *b) {
  return sign(a->end.y - a->center.y) != sign(b->end.y - b->center.y);
}

namespace {

// The ordinate of an ellipse point for a given abscissa, both relative to the
// roles the caller assigns (the same formula serves both axes).
double ellipseOrdinate(double c0, double c1, double r0, double r1, double v, bool plus, bool *ok) {
  *ok = false;
  if (r0 == 0.0)
    return 0.0;
  // From the ellipse equation: centre 0, radii 5 and 3 and v 4 give (1 - 16/25) * 9 = 3.24, hence
  // 1.8 or -1.8.
  const double w = (1.0 - (v - c0) * (v - c0) / (r0 * r0)) * r1 * r1;
  // Written as a negation so that a NaN is refused too, along with a v beyond the radius; ok then
  // stays false.
  if (!(w >= 0.0))
    return 0.0;
  *ok = true;
  return plus ? c1 + std::sqrt(w) : c1 - std::sqrt(w);
}

} // namespace

double getEllipseY(double cx, double cy, double rx, double ry, double x, bool plus, bool *ok) {
  return ellipseOrdinate(cx, cy, rx, ry, x, plus, ok);
}

// The same formula with the roles of the axes swapped.
double getEllipseX(double cx, double cy, double rx, double ry, double y, bool plus, bool *ok) {
  return ellipseOrdinate(cy, cx, ry, rx, y, plus, ok);
}

double getTangentOnEllipseAngle(double cx, double cy, double rx, double ry, int px, int py) {
  const double num = (px - cx) * ry * ry;
  const double den = (py - cy) * rx * rx;
  // Both are zero at the centre, for instance, where the quotient would be NaN. A zero den alone
  // is fine: the quotient is infinite and the angle a quarter circle, a vertical tangent.
  if (num == 0.0 && den == 0.0)
    return 0.0;
  return std::atan(num / den);
}

// The leg opposite angle a in a right triangle with hypotenuse c: 10 and pi/6 give 5.
// getBforCandAngle gives the adjacent leg.
double getAforCandAngle(double c, double a) {
  return c * std::sin(a);
}

double getBforCandAngle(double c, double a) {
  return c * std::cos(a);
}

// y is subtracted because it grows downward while positive angles point up. The results are cut
// towards zero and not rounded: from 0 with angle 0 and length 10.7, x becomes 10.
void get2ndPointForLine(int x, int y, double a, double len, int *ex, int *ey) {
  *ex = int(x + len * std::cos(a));
  *ey = int(y - len * std::sin(a));
}
