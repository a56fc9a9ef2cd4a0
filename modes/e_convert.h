#pragma once
// Turning the current polyline into a spline and a spline into a polyline,
// one undo step each.

class CFigContext;
class FigObject;

// Converts obj (an open polyline or polygon into a spline, a spline into a
// polyline) in the working root as one undo step; the result becomes the
// current, tagged object. Other kinds and other polyline sub-types are left
// alone. A conversion that cannot be made (too few points for a spline)
// records nothing and leaves the modified mark as it was; obj still becomes
// current and tagged. The five ints are not used; returns 0.
int do_convert_line_spline(CFigContext *ctx, FigObject *obj, int, int, int, int, int);
