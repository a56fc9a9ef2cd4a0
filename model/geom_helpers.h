#pragma once
// Geometry for hit testing, arc construction, arrowheads and smart links:
// nearness of a position to a segment or a polyline (splines: edit/splineSearch.h), the
// circle through three points, arc tangents, angles and turning direction.

class CFigContext;
class FigLine;
class FigPoint;
class FigSpline;

// Whether (px, py) lies near the segment p1-p2: within `tol` of an end point
// in both coordinates (that end point is returned as is), or at a squared
// distance below tol2 from the perpendicular foot (returned rounded).
bool close_to_vector(int x1, int y1, int x2, int y2, int px, int py, int tol, float tol2, int *fx,
                     int *fy);

// Whether (x, y) lies near the polyline: near its first point (within endTol
// in both coordinates) or near one of its segments (tol). Gives the nearest
// point and the segment found; the first segment that is near wins.
bool close_to_polyline(FigLine *line, int x, int y, int tol, int endTol, int *fx, int *fy, int *x1,
                       int *y1, int *x2, int *y2);

// The segment of a polyline near (x, y) as its two points and their indices;
// on a closed polyline the closing point is reported as the first point.
bool line_segment_search(CFigContext *ctx, FigLine *line, FigPoint **left, FigPoint **right,
                         int *leftIdx, int *rightIdx, int x, int y, int tol, int *fx, int *fy);

// Centre of the circle through three points given as coordinates. False, with
// the outputs untouched, when two points coincide or the points (nearly) lie
// on one line; the centre returned is always finite.
bool compute_arccenter(int x1, int y1, int x2, int y2, int x3, int y3, float *cx, float *cy);
bool compute_arccenter(const FigPoint &p1, const FigPoint &p2, const FigPoint &p3, float *cx,
                       float *cy);

// The point reached from (x, y) by the radius vector of the circle about
// (cx, cy) turned a quarter; dir chooses the direction of the turn.
void compute_normal(float cx, float cy, int x, int y, int dir, int *ox, int *oy);

// Direction angle of (dx, dy) with y pointing up, in [0, 2 pi).
double compute_angle(double dx, double dy);

// Whether the path p1, p2, p3 turns counter-clockwise on the screen.
bool compute_direction(int x1, int y1, int x2, int y2, int x3, int y3);
bool compute_direction(const FigPoint &p1, const FigPoint &p2, const FigPoint &p3);
