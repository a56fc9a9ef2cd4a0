#pragma once
// Hit testing by object kind: which object of a list lies under a position in
// FIG units, and where on it the position falls. Every search walks its list
// in order and the first object that passes wins; there is no choice of the
// nearest. Objects on hidden depths are never found, and a compound is found
// as a whole, never through its members. The searches use the screen point
// buffer (arcs, splines): GUI thread only, never while a painter fills it.

#include <QList>

class CFigContext;
class FigArc;
class FigEllipse;
class FigObject;
class FigPoint;
class FigSpline;

// --- Tolerance ---------------------------------------------------------------

// `pixels` screen pixels of the document's view in FIG units (the horizontal
// resolution serves both axes), computed in single precision and rounded.
// Never less than 1: at high zoom or resolution a pixel is less than a FIG
// unit, and a tolerance of 0 would leave curves unpickable.
int searchTolerance(const CFigContext *ctx, int pixels = 2);

// --- Direction at the last curve hit ------------------------------------------

// The polyline, ellipse, arc and spline searches clear smart_points_valid when
// they start and, on a hit on a curve, store two points whose difference is
// the direction of the curve there. Only x and y of the points are used.
extern FigPoint smart_point1;
extern FigPoint smart_point2;
extern bool smart_points_valid;
void set_smart_points(int x1, int y1, int x2, int y2);

// --- Object searches --------------------------------------------------------------

// The single-kind searches: the first object of the kind (other than
// `except`) within `tol` FIG units of (x, y), with the point hit in *px, *py;
// null when none.
// Polylines of every sub-type, by their outline only (never inside).
FigObject *line_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol, int *px,
                       int *py, FigObject *except);
// Ellipses by outline, centre, start and end point.
FigObject *ellipse_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol,
                          int *px, int *py, FigObject *except);
// Splines by the curve as painted, else by a control point.
FigObject *spline_search(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int tol, int *px,
                         int *py, FigObject *except);
// Splines by their first point or their control polygon, for inserting
// points between control points.
FigObject *spline_search_like_line(CFigContext *ctx, QList<FigObject *> *list, int x, int y,
                                   int tol, int *px, int *py, FigObject *except);

// The same over the working root.
// Arcs by the curve as painted.
FigObject *arc_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py, FigObject *except);
// Compounds by the edges of their stored box, members untested.
FigObject *compound_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                           FigObject *except);
// Texts by their anchor and their top handle only.
FigObject *text_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                       FigObject *except);
// Picture boxes by their first point or outline.
FigObject *picbox_search(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                         FigObject *except);

// Polylines (skipping `except`), ellipses, arcs, splines, compounds and texts
// of the working root, in one walk: the first kind in that order that hits
// wins, and within it the first object in list order, as if each kind were
// searched in turn. The smart points are those of the winning hit.
FigObject *search_all_kinds(CFigContext *ctx, int x, int y, int tol, int *px, int *py,
                            FigObject *except);

// --- Per-object tests ---------------------------------------------------------------

// Within tol of the centre (strictly): hit at the centre.
bool isPointOnEllipseCenter(FigEllipse *e, int x, int y, int tol, int *px, int *py);
// Centre, start point, end point, then the outline; the point hit in *px, *py.
bool isPointOnEllipse(FigEllipse *e, int x, int y, int tol, int *px, int *py);
// The arc's curve as painted at the context's view.
bool isPointOnArc(CFigContext *ctx, FigArc *arc, int x, int y, int tol, int *px, int *py);
// The spline's curve points as painted at the context's view.
bool isPointOnSpline(CFigContext *ctx, FigSpline *spline, int x, int y, int tol, int *px, int *py);

// --- Point searches -------------------------------------------------------------------

// Over the working root in list order and each object's points in chain
// order: the first point within tol of (x, y) on both axes. `except` is
// skipped (the ellipse search has none). *px, *py receive the point found.

// A point found: its object and kind code, position, the point before it in
// a chain (null for the first and for other kinds), the point (null for a
// compound corner) and its index in an ellipse (0 start, 1 end) or arc.
struct PointHit {
  FigObject *object = nullptr; // borrows
  int kind = 2;
  int x = 0, y = 0;
  FigPoint *prev = nullptr;  // borrows
  FigPoint *point = nullptr; // borrows
  int index = 0;
};

// Polyline points, with the point before the one found (null for the first).
FigObject *line_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                             int *py, FigPoint **prev, FigPoint **point);
// Which spline points count; null accepts every point.
using SplinePointFilter = bool (*)(CFigContext *ctx, FigSpline *spline, FigPoint *point);
// Spline control points that pass the filter, with the point before.
FigObject *spline_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                               int *py, FigPoint **prev, FigPoint **point,
                               SplinePointFilter filter = nullptr);
// Start point (index 0) then end point (index 1) of ellipses.
FigObject *ellipse_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                                int *py, FigPoint **point, int *index);
// The three arc points (index 0 to 2).
FigObject *arc_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol, int *px,
                            int *py, FigPoint **point, int *index);
// Compound corners: upper-left, lower-left, upper-right, lower-right.
FigObject *compound_point_search(CFigContext *ctx, FigObject *except, int x, int y, int tol,
                                 int *px, int *py);

// The point searches of the kinds listed (object type codes, first wins) in
// one walk over the working root, as if each kind were searched in turn; the
// filter applies to spline points. False when nothing is within reach.
bool point_search_in_order(CFigContext *ctx, const int *kinds, int kindCount, FigObject *except,
                           int x, int y, int tol, SplinePointFilter filter, PointHit *hit);

// The spline points that lie on the drawn curve: every point of an
// interpolating spline, the end points of any other open spline.
bool checkObjectForSnapping(CFigContext *ctx, FigSpline *spline, FigPoint *point);
