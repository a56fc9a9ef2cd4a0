#pragma once
// The regular-polygon mode: a first press fixes the centre, a rubber polygon
// of cur_numsides corners turns and grows with the pointer (its first corner
// under it), and the second press makes the polygon as one undo step. A
// right press in between abandons it.

class CFigContext;
class FigLine;
class FigPoint;

// Mode entry: waits for the centre.
void regpoly_drawing_selected(CFigContext *ctx);
// First press: fixes the centre and starts the band.
void init_regpoly_drawing(CFigContext *ctx, int x, int y);
// Second press: the polygon whose first corner is (x, y). A press on the
// centre makes nothing and the band goes on following the pointer.
void create_regpoly(CFigContext *ctx, int x, int y);
// Right press: erases the band and waits for a centre again.
void cancel_regpoly(CFigContext *ctx, int x, int y);

// A polygon with the current attributes, pen style -1 and no points; the
// caller gives it its chain and adds it. Scripts build polygons through it.
FigLine *createRegpolyFromCurrentAttrs(CFigContext *ctx);

// The closed chain (cur_numsides corners and the first again) of the regular
// polygon about (cx, cy) whose first corner is (x, y), the others following
// with decreasing angle (counter-clockwise on the screen). The caller owns
// it; null when cur_numsides is below 1.
FigPoint *calculateRepolyPoints(int cx, int cy, int x, int y);
// The same for radius r with the first corner at angle `start` (radians,
// y downwards), the others following with increasing angle (clockwise on the
// screen). The caller owns it; null when cur_numsides is below 1.
FigPoint *calculateRepolyPoints(int cx, int cy, double r, double start);
