#pragma once
// The arrow mode: a left press on the first or last point of an open
// polyline or spline, or on an end of an arc, puts an arrowhead of the
// current kind there, or takes off the one that is there. Each change is one
// undo step.

class CFigContext;
class FigObject;
class FigPoint;

// Mode entry: a left press searches for an object point. Leaves the gesture
// state alone.
void arrow_head_selected(CFigContext *ctx);
// The point handler of the arrow mode. `previous` is the point before
// `point` in a chain (null for the first), `index` the point's place in an
// arc. An end that takes no arrowhead (a box, polygon or rounded-box corner,
// a line of one point, a closed spline) and a point that is no end change
// nothing and record nothing; false only when no object was hit.
bool change_arrow_head(CFigContext *ctx, FigObject *object, int kind, int x, int y, int px, int py,
                       FigPoint *previous, FigPoint *point, int index);
