#pragma once
// Putting an arrowhead on one end of a polyline, spline or arc. These are
// the operations behind the arrow actions of the undo history.

class CFigContext;
class FigLine;
class FigSpline;
class FigArc;
struct FigArrow;
enum ArrowDirection : int;

// Each puts arrow (null takes the arrow off) at the end direction names
// (forward: the last point, backward: the first), hands the arrow that was
// there over to *previous (the caller owns it from then on) and returns true.
// A refused end changes nothing, leaves *previous untouched and returns
// false; the caller keeps arrow. Lines refuse boxes, polygons, rounded boxes
// and chains of fewer than two points; splines refuse closed sub-types; arcs
// never refuse.
bool add_linearrow(CFigContext *ctx, FigLine *line, ArrowDirection direction, FigArrow *arrow,
                   FigArrow **previous);
bool add_splinearrow(CFigContext *ctx, FigSpline *spline, ArrowDirection direction, FigArrow *arrow,
                     FigArrow **previous);
bool add_arcarrow(CFigContext *ctx, FigArc *arc, ArrowDirection direction, FigArrow *arrow,
                  FigArrow **previous);
