#pragma once
// Pixel-by-pixel flattening of circular arcs and of the rounded corners of
// boxes into the screen point buffer (render/gfx_lowlevel.h). The caller
// empties the buffer first and paints what it holds afterwards.

class CFigContext;

// Walks the curve a*x^2 + b*y^2 = const through the start point (a circle
// when a == b, as every caller passes) from the start to the end point, one
// pixel at a time. Start and end are relative to the centre with y upwards;
// the centre (xoff, yoff) is in FIG units, y downwards. direction 1 walks
// counter-clockwise, 0 clockwise (y up). drawCenter closes the result through
// the centre (pie wedge). With scale the arguments are FIG units of ctx, else
// screen pixels; the scroll offsets of ctx are subtracted in both cases.
// The walk ends on the third pixel within two of the end pixel that is not
// the end pixel itself (the second within one for a closed arc); when
// rounding leaves the end pixel off the walked circle, on the first pixel
// past the end's angle; never after more than one revolution. An arc too
// long for the point buffer keeps its visible part and its end (see
// render/curve_writer.h). Nothing is appended when a or b is 0 or ctx is
// null.
void curve(CFigContext *ctx, int xstart, int ystart, int xend, int yend, bool drawCenter,
           int direction, int a, int b, int xoff, int yoff, bool scale);

// Appends the closed outline of the box (FIG units) with corners of radius r:
// it starts on the left edge and runs clockwise on the screen back to its
// start. `thickness` is not used.
void calculate_arcbox(CFigContext *ctx, int xmin, int ymin, int xmax, int ymax, int r,
                      int thickness);
