#pragma once
// Splines traced like polylines: left presses fix control points, the right
// press finishes. Four tools: open and closed approximating, open and closed
// interpolating splines. Open splines finish from the first fixed point on,
// closed ones from the second.

#include "model/FigObjects.h"

class CFigContext;

// Registers the entries of the four spline tools and their cancel handler.
void registerSplineModes();
// The same for every mode that traces a chain of points: the polyline and
// polygon modes and the spline modes.
void registerTracingModes();

// Mode entry of the four tools; the argument is not used.
void spline_drawing_selected(CFigContext *ctx);
// First left press: starts the chain of control points.
void init_spline_drawing(CFigContext *ctx, int x, int y);
// Right press: the press becomes the last control point (also when it
// repeats the last one while the spline has too few), then the spline is
// committed as one undo step.
void create_splineobject(CFigContext *ctx, int x, int y);
// Abandons the traced control points without a trace and starts the mode
// again.
void cancel_spline_drawing(CFigContext *ctx, int x, int y);

// The spline sub-type a spline tool draws; -1 for any other command.
int splineSubTypeOf(int command);

// A new spline of `subType` through `points`, with the values every new
// object takes from the current attributes and the current cap style, and
// no shape factors yet. The spline owns the chain from then on; closed
// splines do not repeat their first point. The caller owns the spline; it is
// not added to the document.
FigSpline *createSplineFromCurrentAttrs(CFigContext *ctx, int subType, FigPoint *points);
