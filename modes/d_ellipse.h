#pragma once
// Circles and ellipses drawn with two presses. The first press fixes the
// centre (radius modes) or one end of the diameters (diameter modes) and is
// marked by an inverted cross; a rubber circle or ellipse follows the
// pointer; the second press makes the object as one undo step; a right press
// in between drops the gesture without a trace.

#include "modes/mode.h"

// A new ellipse with the values every new object takes from the current
// attributes, direction 1, sub-type 0, angle 0 and all its points at (0, 0).
// Not added to the document: the caller places it and commits it.
FigEllipse *createEllipseFromCurrentAttrs(CFigContext *ctx);

// Gives `ellipse` the sub-type and geometry its mode makes from the first
// press (x1, y1) and the second press (x2, y2). `subType` is one of the
// EllipseSubType values; the two ellipse kinds are turned by `angle`
// (radians), circles never. Halves drop their fraction, towards zero:
// - circle by radius: centre at the first press, radius the rounded
//   distance to the second;
// - circle by diameter: centre halfway, radius the rounded distance from
//   that centre to the second press;
// - ellipse by radii: centre at the first press, radii the distances along
//   x and y plus one;
// - ellipse by diameters: centre halfway, radii the distances from it to
//   the first press along x and y.
// The radius kinds start at the centre, the diameter kinds at the first
// press; all end at the second press. Nothing for a null ellipse or another
// sub-type.
void setEllipseFromPresses(FigEllipse *ellipse, int subType, int x1, int y1, int x2, int y2,
                           float angle);

// Mode entries.
void circlebyradius_drawing_selected(CFigContext *ctx);
void circlebydiameter_drawing_selected(CFigContext *ctx);
void ellipsebyradius_drawing_selected(CFigContext *ctx);
void ellipsebydiameter_drawing_selected(CFigContext *ctx);

// First press: the cross, the band and the gesture's handlers.
void init_circlebyradius_drawing(CFigContext *ctx, int x, int y);
void init_circlebydiameter_drawing(CFigContext *ctx, int x, int y);
void init_ellipsebyradius_drawing(CFigContext *ctx, int x, int y);
void init_ellipsebydiameter_drawing(CFigContext *ctx, int x, int y);

// Second press: band and cross erased, the object committed, the mode
// entered again.
void create_circlebyrad(CFigContext *ctx, int x, int y);
void create_circlebydia(CFigContext *ctx, int x, int y);
void create_ellipsebyrad(CFigContext *ctx, int x, int y);
void create_ellipsebydia(CFigContext *ctx, int x, int y);

// Right press: band and cross erased, the mode entered again.
void cancel_circlebyrad(CFigContext *ctx, int x, int y);
void cancel_circlebydia(CFigContext *ctx, int x, int y);
void cancel_ellipsebyrad(CFigContext *ctx, int x, int y);
void cancel_ellipsebydia(CFigContext *ctx, int x, int y);

// Registers the four entries with the palette commands and the four cancel
// handlers as cancellers of a drawing.
void registerEllipseModes();
