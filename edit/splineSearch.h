#pragma once
// Hit testing of a spline against its curve as it is painted, which the
// X-spline evaluation of the painting code produces.

class CFigContext;
class FigSpline;

// Whether (x, y) lies near the spline's curve as it is painted: position,
// tolerance and results are screen pixels of ctx. The first curve segment
// that is near wins. False for a spline that cannot be evaluated.
bool close_to_spline(CFigContext *ctx, FigSpline *spline, int x, int y, int tol, int *fx, int *fy,
                     int *x1, int *y1, int *x2, int *y2);
