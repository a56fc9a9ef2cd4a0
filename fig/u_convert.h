#pragma once
// Turning a polyline into a spline and back. The new object is a copy that
// shares no record with the old one (points with copies of their links,
// shape factors, arrowheads), keeps its id so that links and metadata still
// find it, and remembers the sub-type it came from, so that converting back
// gives the same kind again.

class CFigContext;
class FigLine;
class FigSpline;

// A new spline (owned by the caller) through the polyline's points: a
// polygon without its closing repeat, starting at its second point so that
// its first corner closes the chain; sub-type 2 for an open polyline, 3 for
// a polygon, or the spline sub-type the polyline was made from. Null, after
// the status message "Not enough points for a spline!", for a chain of fewer
// than three points.
FigSpline *line_spline(CFigContext *ctx, FigLine *line);

// A new polyline (owned by the caller) through the spline's points: a
// polygon, whose first point repeats the spline's last, for a closed spline,
// else an open polyline; corner radius 7, the current join style. Null only
// for a null spline.
FigLine *spline_line(CFigContext *ctx, FigSpline *s);
