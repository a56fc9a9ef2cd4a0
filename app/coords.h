#pragma once
// Texts of the coordinates panel, and the page-size and scroll-centring
// arithmetic shared by the document window and the page setup.

#include "model/FigObjects.h"
#include "model/editorState.h"

#include <QString>

class CFigContext;

// A measure in the document's unit: the value cut toward zero to two
// decimals, at most six significant digits, no trailing zeros ("1.25 cm").
QString formatMeasure(double value, const char *unit);
// A position in hundredths of the unit with its sign ("-1.05 in").
QString formatPosition(const char *axis, int coord, double figUnitsPerUnit, const char *unit);

// Fills the six texts of the panel for the pointer at (x, y) FIG units. The
// measures are set only while a gesture is in progress and the command
// measures something; otherwise they stay as given. Nothing without a
// context or with a missing string.
void printCoords(CFigContext *ctx, int x, int y, QString *xScreen, QString *xUnit, QString *yScreen,
                 QString *yUnit, QString *measure1, QString *measure2);
// Radius or diameter texts of an ellipse whose point is being dragged;
// empty texts for an unknown sub-type.
void ellipseMeasures(bool metric, FigEllipse *ellipse, QString *measure1, QString *measure2);

// The paper's width and height in centimetres (landscape swapped); returns
// the height. Nothing, and 0, without a context.
float getPagesizes(CFigContext *ctx, float *width, float *height);
// The paper's width and height in FIG units (landscape swapped).
void getPagesizesPixels1200(CFigContext *ctx, int *width, int *height);
// Scroll offsets that put the FIG point (x, y) in the middle of the view at
// zoom (the document's zoom is already set to it). Never negative.
void getShift4Centering(CFigContext *ctx, int *shiftX, int *shiftY, int x, int y, float zoom);
// Scroll offsets that keep the FIG point in the middle of the view in place
// across a zoom change. Never negative.
void getShift4Centering(CFigContext *ctx, int *shiftX, int *shiftY, int oldShiftX, int oldShiftY,
                        float oldZoom, float newZoom);
