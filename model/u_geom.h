#pragma once
// Plane geometry on FIG coordinates: outlines and joins of thick polylines,
// line intersection, stretching and rotating, angles and ellipse points.
// Everything that becomes a coordinate is rounded half away from zero.

#include <QPoint>
#include <limits>

class FigLine;
class FigEllipse;
class FigPoint;

// Return codes of intersection().
enum IntersectionResult : int {
  IntersectionFound = 0,
  IntersectionDegenerate = 1, // a segment of length 0
  IntersectionParallel = 2,
};

// Intersects the line p1-p2 with the line p3-p4. Sets *t and *u to 0 first;
// on success (0) stores the rounded crossing point, *u its parameter along
// p3->p4 and *t its parameter along p1->p2. Returns 1 when a segment has
// length 0 and 2 for parallel lines, leaving ix and iy untouched.
int intersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int *ix, int *iy,
                 double *t, double *u);

// The rectangle covered by segment p1-p2 drawn with the given width:
// out[0] = p1 + n, out[1] = p1 - n, out[2] = p2 - n, out[3] = p2 + n with n the
// half-width normal, out[4] = out[0].
void calc_outline(long x1, long y1, long x2, long y2, QPoint out[5], float width);

// Scales the segment's length by f, moving the start (atStart) and then the
// end (atEnd) along the segment. A segment of length 0 is left alone.
void lengthen_line(int *x1, int *y1, int *x2, int *y2, double f, bool atStart, bool atEnd);

// Extends the segment by d units before its start and/or beyond its end.
void lengthen_dash(int *x1, int *y1, int *x2, int *y2, int d, bool atStart, bool atEnd);

// The point p1 + f (p2 - p1), rounded.
void getPointByFactor(int x1, int y1, int x2, int y2, double f, int *x, int *y);

// b clamped to within c of a.
double limitValue(double a, double b, double c);

// The four points bounding the join at vertex (x, y) between the outline
// prev of the segment ending there and the outline cur of the segment
// starting there (both from calc_outline). Join styles: 0 miter, 1 round,
// 2 bevel. False (out untouched) when prev[0].x is -1, for style 3 and any
// unknown style, and when no join corner exists.
bool calc_joinpoints(QPoint cur[4], int x, int y, QPoint prev[4], int joinStyle, float width,
                     QPoint out[4]);

// Bounding box of the polyline pts[0..n-1] drawn with the given width and
// join style; joinLastToFirst adds the join at the closing point. A count
// below 1 gives the box (0, 0, 0, 0).
void calc_linebounds(QPoint *pts, long n, bool joinLastToFirst, float width, int joinStyle,
                     int *xmin, int *ymin, int *xmax, int *ymax);

// Copies the coordinates of the line's chain into pts and sets *n to their
// number. At most `capacity` points are copied (the chain is cut there), so
// callers filling a fixed buffer stay inside it.
void getPointArray(FigLine *line, QPoint *pts, long *n,
                   long capacity = std::numeric_limits<long>::max());

// x' = cx + (x - cx) sx, y' likewise, in double precision, rounded.
void scale_point(FigPoint *p, float sx, float sy, int cx, int cy);

// p rotated about c by a radians (counter-clockwise on the y-down canvas for
// positive a).
void rotatePoint(int cx, int cy, int px, int py, int *x, int *y, double a);

// a*d - b*c.
double getCrossProduct(double a, double b, double c, double d);

// The angle in radians between p2 - p1 and p4 - p3, negative when the cross
// product of the two is positive; 0 when either vector has length 0.
double getAngle(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

int sign(int v);

// Whether the end point lies on the other side of the centre (x or y) in the
// two ellipses, i.e. a resize mirrored the ellipse.
bool isFlippedX(FigEllipse *a, FigEllipse *b);
bool isFlippedY(FigEllipse *a, FigEllipse *b);

// Points on the axis-aligned ellipse about (cx, cy) with radii rx, ry: the y
// for a given x (getEllipseY) or the x for a given y (getEllipseX), on the
// plus or minus side. *ok is false (result 0) when the line misses the
// ellipse or the ellipse has a radius of 0.
double getEllipseY(double cx, double cy, double rx, double ry, double x, bool plus, bool *ok);
double getEllipseX(double cx, double cy, double rx, double ry, double y, bool plus, bool *ok);

// Slope angle of the ellipse's tangent at p; 0 when p is the centre.
double getTangentOnEllipseAngle(double cx, double cy, double rx, double ry, int px, int py);

// Legs of a right triangle with hypotenuse c and angle a: c sin a, c cos a.
double getAforCandAngle(double c, double a);
double getBforCandAngle(double c, double a);

// End of a line of length len leaving (x, y) at angle a (y upwards),
// truncated toward zero.
void get2ndPointForLine(int x, int y, double a, double len, int *ex, int *ey);
