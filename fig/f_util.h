#pragma once
// Object parts made from values read from a file.

class CFigContext;
class FigSpline;
struct FigArrow;

// A new arrowhead (owned by the caller) from the five values of an arrow
// line. A type above 15 gives type 0 and style 0, otherwise a style of 2 or
// more gives style 0; a thickness of 0 or less or above 10 times the
// document's pixels per inch, a width of 0 or less or beyond the coordinate
// range, and a height below 0 or above 50 times the pixels per inch take the
// current arrow settings' values (cur_arrowthick, cur_arrowwidth,
// cur_arrowheight). The last argument (the object's line thickness) is unused.
FigArrow *new_arrow(CFigContext *ctx, int type, int style, float thickness, float width,
                    float height, int lineThickness);

// Gives a spline without shape factors one factor per point: -1 for
// interpolating splines and X-splines, else 1; an open spline has 0 at both
// ends, a closed one the same value everywhere. Returns 1.
int make_sfactors(FigSpline *spline);
