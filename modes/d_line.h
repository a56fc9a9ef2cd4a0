#pragma once
// Polylines and polygons traced with the mouse: the first left press starts a
// chain of points, each further left press fixes one more, and the right
// press finishes the object. The segment from the last fixed point to the
// pointer is a rubber line under the line constraint in force at the first
// press. The tracing routines here serve the spline modes too.

#include "model/FigObjects.h"

class CFigContext;

// Registers the entries of the polyline and polygon tools and the cancel
// handler of a traced chain.
void registerLineModes();

// Mode entry of both tools; the argument is not used. The polyline mode
// finishes on a right press even before any left press (a dot), the polygon
// mode from the second fixed point on.
void line_drawing_selected(CFigContext *ctx);
// First left press.
void init_line_drawing(CFigContext *ctx, int x, int y);
// The start of every traced chain: the chain holds the press, the rubber line
// starts there, and a tool change or Close from now on abandons the chain
// through canvas_cancel_proc (the mode puts its own cancel handler there).
void init_trace_drawing(CFigContext *ctx, int x, int y);
// A further left press: the rubber line's (constrained) end is fixed and
// appended to the chain.
void get_intermediatepoint(CFigContext *ctx, int x, int y);
// Right press: finishes the polyline or polygon as one undo step.
void create_lineobject(CFigContext *ctx, int x, int y);
// Abandons the chain without a trace: the rubber line and the fixed segments
// are erased, the chain is freed, nothing is recorded; the mode starts again.
void cancel_line_drawing(CFigContext *ctx, int x, int y);

// What a trace has on the canvas: the fixed segments of the chain, each a
// rubber line of its own, and the rubber line from (x1, y1) to (x2, y2). The
// tracing gestures' band drawer, so that a redraw in the middle of a trace
// shows the segments fixed so far and a later erase finds them.
void elastic_trace(CFigContext *ctx, int x1, int y1, int x2, int y2);
// Erases the rubber line and the fixed segments of the chain being traced and
// frees the chain. The line and spline cancel handlers share it.
void abandonTrace(CFigContext *ctx);

// A new polyline (T_POLYLINE) or polygon (T_POLYGON) made of `points`, with
// the values every new object takes from the current attributes, and the
// current cap and join style. The line owns the chain from then on; a
// polygon's chain gets a copy of its first point at the end. The caller owns
// the line; it is not added to the document.
FigLine *createLineFromCurrentAttrs(CFigContext *ctx, int subType, FigPoint *points);
