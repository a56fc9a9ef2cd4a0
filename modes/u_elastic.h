#pragma once
// Rubber bands: the shape a gesture is drawing, painted straight into the
// document's back buffer with an inverting raster operation, so that painting
// the same band again at the same coordinates restores the pixels under it.
// The objects are never repainted while a band moves. All coordinates are FIG
// units; nothing is drawn without a document or a painter.
//
// The move handlers keep a band under the pointer: each erases the band at
// (fix_x, fix_y)-(cur_x, cur_y), stores the new (possibly constrained) end in
// cur_x, cur_y and draws the band there.

#include "modes/mode.h"

// The segment, solid pen.
void elastic_line(CFigContext *ctx, int x1, int y1, int x2, int y2);
// The rectangle with opposite corners (x1, y1) and (x2, y2) as four edges,
// solid or dotted pen.
void elastic_box(CFigContext *ctx, int x1, int y1, int x2, int y2);
void elastic_dottedbox(CFigContext *ctx, int x1, int y1, int x2, int y2);
// The regular polygon with centre (cx, cy), first corner (x, y) and n corners;
// a dot at (x, y) for n <= 1.
void elastic_poly(CFigContext *ctx, int cx, int cy, int x, int y, int n);
// The outline of the ellipse with centre (cx, cy) and radii rx, ry, turned
// counter-clockwise on the screen by `angle` radians (whole degrees); nothing
// when either radius is 0. Leaves the painter untransformed.
void elastic_ellipse(CFigContext *ctx, int cx, int cy, int rx, int ry, float angle);

// The ellipse and circle bands. They have the ElasticProc form, but take the
// fixed and current points from fix_x, fix_y, cur_x, cur_y; the ellipses are
// turned by cur_angle. Halves drop their fraction.
// Centre at the fixed point, radii to the current point.
void elastic_ebr(CFigContext *ctx, int, int, int, int);
// Inscribed in the rectangle from the fixed to the current point.
void elastic_ebd(CFigContext *ctx, int, int, int, int);
// Circle about the fixed point through the current point.
void elastic_cbr(CFigContext *ctx, int, int, int, int);
// Circle whose diameter runs from the fixed to the current point.
void elastic_cbd(CFigContext *ctx, int, int, int, int);

// Every segment between consecutive points of the chain, each point shifted by
// (dx, dy); a chain of one point is a dot at (cur_x, cur_y).
void elastic_moveline(CFigContext *ctx, FigPoint *chain, int dx, int dy);

// Move handlers.
// A line from the fixed point to the pointer.
void freehand_line(CFigContext *ctx, int x, int y);
// A line on the nearest LaTeX slope (arrow slopes under latexarrow_mode).
void latex_line(CFigContext *ctx, int x, int y);
// A line on the nearest direction manhattan_mode and mountain_mode allow; a
// pointer within 2 units of the fixed point leaves the band where it is.
void constrainedangle_line(CFigContext *ctx, int x, int y);
// The move handler of a line, polygon or spline segment under the constraint
// in force: latex_line for either LaTeX flag, else constrainedangle_line for
// manhattan or mountain, else freehand_line. Chosen at a gesture's first
// press, it holds for the whole object.
CanvasProc lineMoveHandler();
void resizing_box(CFigContext *ctx, int x, int y);
void resizing_dottedbox(CFigContext *ctx, int x, int y);
// The regular polygon about the fixed point with cur_numsides corners.
void resizing_poly(CFigContext *ctx, int x, int y);
void resizing_ebr(CFigContext *ctx, int x, int y);
void resizing_ebd(CFigContext *ctx, int x, int y);
void resizing_cbr(CFigContext *ctx, int x, int y);
void resizing_cbd(CFigContext *ctx, int x, int y);
