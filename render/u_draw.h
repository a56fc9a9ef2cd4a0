#pragma once
// Painting of one drawing object into its document's painter: the outline of
// each kind flattened into the screen point buffer, then area fill, outline
// and arrowheads in that order. Every function paints nothing while the
// context has no painter.

class CFigContext;
class FigObject;
class FigLine;
class FigArc;
class FigEllipse;
class FigSpline;
class FigText;
class FigCompound;
class QPixmap;

// Per kind: choose the paint mode (inactive depth, outside the opened
// compound) and paint. Null objects paint nothing.
void draw_line(CFigContext *ctx, FigLine *line);
void draw_arc(CFigContext *ctx, FigArc *arc);
void draw_ellipse(CFigContext *ctx, FigEllipse *ellipse);
void draw_spline(CFigContext *ctx, FigSpline *spline);
void draw_text(CFigContext *ctx, FigText *text);
void draw_compound(CFigContext *ctx, FigCompound *compound);
// Dispatches on the object type code; nothing for unknown codes.
void draw_object(CFigContext *ctx, FigObject *obj);

// Kind painters with the paint mode already decided.
void pw_polygon(CFigContext *ctx, FigLine *line, int mode);
void pw_dot(CFigContext *ctx, FigLine *line, int mode);
void draw_arcbox(CFigContext *ctx, FigLine *line, int mode);
void pw_ellipse(CFigContext *ctx, FigEllipse *ellipse, int mode);
// Paints the spline already flattened into the point buffer.
void pw_spline(CFigContext *ctx, FigSpline *spline, int mode);

// Pictures: the image scaled into the box, or the box outline with the
// file name when there is no image.
void pw_picture(CFigContext *ctx, FigLine *box);
void pw_picbox(CFigContext *ctx, FigLine *box, int left, int top, int width, int height);

// Corner radius of a rounded box in FIG units: the FIG radius is in 1/80
// inch, whatever the screen resolution.
int arcbox_radius_fig(int radius);
// Whether a rounded box shows its rounded corners at the document's view:
// its radius covers more than 2 screen pixels.
bool arcbox_shows_corners(CFigContext *ctx, int radius);

// Paints the whole drawing of ctx scaled to fit a pixmap of width x height.
// An empty drawing, a null pixmap or a size below 2 pixels paints nothing.
// The context's zoom and painter are restored afterwards.
void createFIGBitmap(CFigContext *ctx, QPixmap *pixmap, int width, int height);
// The zoom createFIGBitmap uses for a drawing of w x h pixels at zoom 1 in a
// pixmap of width x height; 0 when the sizes give none.
float thumbnailZoom(int w, int h, int width, int height);
