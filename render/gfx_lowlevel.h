#pragma once
// The screen point buffer into which lines, arcs and splines are flattened
// before they are painted, bounded or hit-tested, and the one conversion from
// FIG units to screen pixels that every painter uses.

#include "model/gfx_math.h"
#include "render/globals.h"
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <algorithm>

class CFigContext;
class FigLine;
class QPainter;
class QPen;

// FIG units to screen pixels. The scale is 1 / (1200 / pixels per inch) *
// zoom in single precision; a coordinate becomes round2(scale * x) - shift.
// Inline: a redraw converts millions of points.
inline float screenScale(float pixPerInch, float zoom) {
  return 1.0f / (1200.0f / pixPerInch) * zoom;
}
// round2(scale * value): lengths (radii, widths) take no scroll offset.
inline int scaleToScreen(float scale, float value) {
  // Far beyond any screen, and inside the int range round2 works in even at
  // absurd zoom levels.
  constexpr float limit = 1.0e9f;
  const float product = std::clamp(scale * value, -limit, limit);
  return round2(product);
}
// round2(scale * value) - shift.
inline int figToScreen(float scale, int value, int shift) {
  return scaleToScreen(scale, float(value)) - shift;
}

// The same with the view of a document (zoom, pixels per inch, scroll).
float screenScaleX(const CFigContext *ctx);
float screenScaleY(const CFigContext *ctx);
int toScreenX(const CFigContext *ctx, int x);
int toScreenY(const CFigContext *ctx, int y);
QPoint toScreen(const CFigContext *ctx, int x, int y);
// The FIG area the context's painter can reach (its clip, else its whole
// device), widened by two pixels all round. Painting wholly outside it shows
// nothing.
QRect visibleFigRect(const CFigContext *ctx);

// The raster engine strokes lines a pixel wide straight into the image only
// while the painter clips to a rectangle of its own; without a clip each
// pixel goes through the engine's clipping span functions, several times
// slower. For such a stroke (and a fill drawn in the same call) a clip to
// the whole device paints exactly the same pixels; wider pens are left
// alone, as the engine lays their dashes from the clip. While it lives, a
// ThinStrokeClip gives a raster painter that clips nothing and is not
// transformed that clip when `pen` is a pen a pixel wide or less, and takes
// it away again afterwards.
class ThinStrokeClip {
public:
  ThinStrokeClip(QPainter *painter, const QPen &pen);
  ~ThinStrokeClip();
  ThinStrokeClip(const ThinStrokeClip &) = delete;
  ThinStrokeClip &operator=(const ThinStrokeClip &) = delete;

private:
  QPainter *painter_ = nullptr; // borrows; set while the clip is ours
};

// The point buffer and the spline abort flag live in render/globals.h.

// Empties the buffer and forgets the last point.
void init_pointlist();
// Appends a screen point unless it repeats the last one. False only when the
// buffer is full (the point is dropped). Usable as a spline point callback.
bool add_point_to_list(int sx, int sy);
// Converts a FIG point to screen pixels of ctx and appends it likewise.
void add_point_to_list_scale(CFigContext *ctx, int x, int y);
// Empties the buffer and appends every point of the line's chain. False, the
// buffer untouched, for a line without points.
bool initPointListFromLine(CFigContext *ctx, FigLine *line);

// Removes consecutive duplicates in place; returns the new count.
long removeDuplicates(QPoint *points, long count);
// Copies count points (the ranges may overlap); nothing for count <= 0.
void copy_pointarray(QPoint *from, QPoint *to, int count);
// Appends count points to the polygon.
void toPolygon(QPolygon &polygon, QPoint *points, int count);
