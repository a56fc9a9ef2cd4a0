#pragma once
// Kind-independent painting into a document: clearing a screen rectangle, the
// single rubber-band line and the stroked, filled polyline of screen points.

#include <QColor>
#include <QPoint>

class CFigContext;

// Fills the screen rectangle from (x1, y1) to (x2, y2), both corners
// inclusive. Nothing without a painter.
void clear_canvas(CFigContext *ctx, QColor &color, int x1, int y1, int x2, int y2);

// One rubber-band line between two points in FIG units. style 0 solid, 11
// dash-dot, 2 dotted (any other keeps the painter's pen); rasterMode 1 or 4
// inverts, so drawing the same line again erases it.
void pw_vector(CFigContext *ctx, int x1, int y1, int x2, int y2, int style, int rasterMode);

// Fills (unless areaFill is -1) and strokes an open polyline of screen points
// with FIG attributes in a paint mode.
void pw_polygon(CFigContext *ctx, QPoint *points, int count, int mode, int thickness, int lineStyle,
                float styleVal, int joinStyle, int capStyle, int areaFill, int penColor,
                int fillColor);
