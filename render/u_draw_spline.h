#pragma once
// Flattening of splines into screen points. Every spline, whatever its FIG
// sub-type, is drawn as an X-spline of its points and shape factors (0 a
// corner through the point, positive approximating, negative interpolating).
// The curve is evaluated in screen pixels of the document, segment by
// segment with a step that follows the segment's size and bend, and every
// point goes to a callback; a callback may set `done` (render/gfx_lowlevel.h)
// to stop the evaluation after the current segment.

#include "render/gfx_lowlevel.h"

#include <QPoint>

class CFigContext;
class FigSpline;

using SplinePointCallback = bool (*)(int x, int y);

// With the callback add_point_to_list a curve too long for the point buffer
// keeps its visible part and its end (see render/curve_writer.h); it is then
// evaluated twice.
//
// Evaluates an open spline (at least two points, a shape factor per point).
// Both generators empty the point buffer and clear `done` first. False, with
// nothing handed to the callback, for a spline they cannot evaluate; true
// otherwise. Every caller passes the precision 0.5.
bool compute_open_spline(CFigContext *ctx, FigSpline *spline, float precision,
                         bool (*callback)(int, int));
// Evaluates a closed spline (at least three points, a factor per point); its
// first curve point is handed again at the end to close the curve.
bool compute_closed_spline(CFigContext *ctx, FigSpline *spline, float precision,
                           bool (*callback)(int, int));

// Sides of a box, for a measure that needs only some of them.
enum BoxSide : unsigned {
  SIDE_XMIN = 1,
  SIDE_YMIN = 2,
  SIDE_XMAX = 4,
  SIDE_YMAX = 8,
  ALL_SIDES = 15
};

// Of the points compute_open_spline or compute_closed_spline hands a
// callback: the named sides of their box (the others may lie inside it), and
// the first and the last point handed.
struct CurveSides {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  QPoint first, last;
};

// Works out only the segments of the curve that may push a named side out:
// a segment whose shape factors are none below zero stays within the box of
// its control points. Neither the point buffer nor `done` is changed. False
// for a spline that cannot be evaluated.
bool spline_curve_sides(CFigContext *ctx, FigSpline *spline, float precision, unsigned sides,
                        CurveSides *out);
