#pragma once
// Drawing attributes of an object turned into painter state: the paint mode
// an object is painted in, pen widths, dash patterns, caps and joins, area
// fills with shades, tints and patterns, the one-pixel rubber-band pens and a
// plain rectangle fill.

#include <QColor>
#include <QPen>
#include <QPoint>

class CFigContext;
class FigEllipse;
class FigObject;
class QPainter;

// Paint mode of an object from the visibility of its depth.
int getPaintMode(CFigContext *ctx, FigObject *obj);
// `mode` adjusted for an object that lies outside the opened compound; the
// result is the mode the object is painted in.
int isOutsideOpenedCurrentCompound(CFigContext *ctx, FigObject *obj, int mode);
// The rule behind the above for an object outside the opened compound: its
// layer mode combined with the compound edit view mode.
int outsideCompoundMode(int mode, int compoundEditViewMode);

// The widest pen QPen takes, in pixels.
constexpr int MAX_PEN_WIDTH = (1 << 15) - 1;
// Pen width in pixels of a FIG thickness (1/80 inch) at a zoom; never 0 for a
// positive thickness, never wider than MAX_PEN_WIDTH.
int getThickness(CFigContext *ctx, int thickness, float zoom);
// Dash pattern from the FIG line style and style value, cap from the FIG cap
// style. `thickness` is the FIG thickness, not the pixel width.
void setDashAndCapStyle(QPen &pen, int thickness, int lineStyle, float styleVal, int capStyle);
// The same dash patterns with the cap chosen by the style (ellipses).
void setDashStyle(QPen &pen, int thickness, int lineStyle, float styleVal, bool roundCaps);
void setLineJoin(QPen &pen, int joinStyle);
// Whether an area fill paints the whole area (a shade, tint or one of the
// patterns) rather than nothing.
bool fillsWholeArea(int areaFill);
// Fills the closed polygon of `count` points (not repeating the first) as
// fillPolygon does and strokes it with `outline` in the same painter call as
// the fill's last layer: the pixels of the fill and of drawPolygon with the
// outline pen after it, with fewer pen and brush changes. The brush is left
// at none. Nothing for a fill for which fillsWholeArea is false.
void fillAndOutlinePolygon(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                           const QPoint *points, int count, const QPen &outline);

// Area fills. The painter's pen is switched off; its brush is left at the
// last brush used.
void fillPolygon(CFigContext *ctx, int penColor, int fillColor, int areaFill, int mode,
                 QPoint *points, long count);
void fillPolygon(CFigContext *ctx, FigObject *obj, int mode, QPoint *points, long count);
// Fills an ellipse object; with `centred` the painter is already translated to
// the ellipse's centre (and rotated) and the rectangle is taken about it.
void fillEllipse(CFigContext *ctx, FigEllipse *ellipse, int mode, bool centred);

// Black one-pixel rubber-band pens. rasterMode 1 or 4 inverts what the pen
// covers, so drawing the same band twice restores the image; any other value
// paints normally.
void elasticMode(QPainter *painter, int rasterMode);
void rubberMode(QPainter *painter, int rasterMode);
void dottedMode(QPainter *painter, int rasterMode);

// Keeps antialiasing off while an inverting band is drawn and gives the
// painter back its own setting afterwards. Antialiased, a band covers other
// pixels than the same band drawn without it, so a band drawn by a press
// (which paints with the antialiasing preference) would not be erased by the
// move or cancel that follows (which paint without it). Null painter: nothing.
class AliasedBand {
public:
  explicit AliasedBand(QPainter *painter);
  ~AliasedBand();
  AliasedBand(const AliasedBand &) = delete;
  AliasedBand &operator=(const AliasedBand &) = delete;

private:
  QPainter *painter_; // borrows
  bool antialiased_ = false;
};

// Fills the rectangle from (x1, y1) reaching |x2 - x1| to the right and
// |y2 - y1| down, both edges inclusive.
void RectFill(QPainter *painter, int x1, int y1, int x2, int y2, QColor color);
