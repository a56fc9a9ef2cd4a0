#pragma once
// Loading an object's attributes into the current settings when it becomes
// the current object, so that the attribute pages show its values and a
// later edit changes only what the user touched. They emit nothing: the
// caller refreshes the pages. Compounds load nothing.

class CFigContext;
class FigObject;
class FigArc;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;

// Depth, the document's current pen colour, fill colour and area fill, line
// width, style and relative style value, and the ellipse angle.
void get_ellipse_attrs(CFigContext *ctx, FigEllipse *e);
// Depth; for a picture nothing more. Otherwise as an ellipse without the
// angle, plus cap and join style, the box type and corner radius of boxes,
// and both arrowheads.
void get_line_attrs(CFigContext *ctx, FigLine *l);
// As a polyline, without join style and box values.
void get_spline_attrs(CFigContext *ctx, FigSpline *s);
// As a spline, plus the arc type.
void get_arc_attrs(CFigContext *ctx, FigArc *a);
// Depth, the current pen colour (fill colour and area fill are left), the
// font by the PostScript-font flag, size, justification, the rigid and
// special flags and the angle.
void get_text_attrs(CFigContext *ctx, FigText *t);
// The forward arrowhead's index and whether new objects get one; then, for
// an object with a line width, the arrow sizes of the forward and then the
// backward arrowhead (the backward one wins), absolute and as multiples of
// the width. Whether sizes are absolute is left as it is.
void getArrowAttrs(FigObject *obj);
