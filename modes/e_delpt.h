#pragma once
// The delete point mode: a left press on a point of a polyline, polygon or
// spline takes that point out, as one undo step, as long as the object keeps
// the least number of points its kind needs; the status line says why when
// it would not.

class CFigContext;
class FigLine;
class FigObject;
class FigPoint;
class FigSpline;

// Mode entry: clears every handler slot, then a left press searches for an
// object point.
void delete_point_selected(CFigContext *ctx);
// The point handler of the mode. A polyline or spline hit becomes the
// current object; its point goes unless the kind's limit refuses it (then a
// status message and no change). Points of other kinds change nothing.
// False when no object was hit or the deletion was refused.
bool init_delete_point(CFigContext *ctx, FigObject *object, int kind, int x, int y, int px, int py,
                       FigPoint *previous, FigPoint *point, int index);
// Take point (following previous, null for the first) out as one undo step.
// A polygon's point first moves onto the middle of its neighbours, so that
// points of other objects linked to it end up on the side that remains.
void linepoint_deleting(CFigContext *ctx, FigLine *line, FigPoint *previous, FigPoint *point);
void splinepoint_deleting(CFigContext *ctx, FigSpline *s, FigPoint *previous, FigPoint *point);
// Registers the entry of the mode.
void registerDeletePointMode();
