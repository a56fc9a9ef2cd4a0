#pragma once
// Circular arcs drawn through three presses: the start, a point on the arc
// and the end. A rubber line follows the pointer from the last point, the
// first chord stays drawn until the arc is made, and a right press before
// the third point drops the gesture without a trace. Three points that fix
// no circle make nothing.

#include "modes/mode.h"

// A new arc with the values every new object takes from the current
// attributes, the current arc type and cap style, the turning sense of
// arcPoints (1 counter-clockwise on the screen, else 0) and the automatic
// arrowheads that are switched on. Centre and points are the caller's. Not
// added to the document.
FigArc *createArcFromCurrentAttrs(CFigContext *ctx);

// Mode entry.
void arc_drawing_selected(CFigContext *ctx);
// First press: the start point, a rubber line from it.
void init_arc_drawing(CFigContext *ctx, int x, int y);
// Second and third press; a press on the last point is ignored.
void get_arcpoint(CFigContext *ctx, int x, int y);
// The third press: feedback erased, the arc committed when the three points
// fix a circle, the mode entered again in any case.
void create_arcobject(CFigContext *ctx, int x, int y);
// Right press: chord and rubber line erased, the mode entered again.
void cancel_arc_drawing(CFigContext *ctx, int x, int y);

// Registers the entry with the palette command and the cancel handler as a
// canceller of a drawing.
void registerArcMode();
