#pragma once
// Painting texts; the font map and text measuring sit below, in fig/.

#include "fig/fontMetrics.h"

#include <QRect>

class CFigContext;
class FigText;

// A square about the anchor (x, y), FIG units, that holds all the ink of a
// text measured at the context's zoom, whichever way it is turned.
QRect textReach(CFigContext *ctx, const FigText *text, int x, int y);
// The same with the antialiasing edge in FIG units (4 pixels at the
// context's zoom, rounded up) given.
QRect textReach(const FigText *text, int x, int y, int edge);

// Paints the text in paint mode `mode` with its anchor moved to (x, y) in FIG
// units.
void pw_text(CFigContext *ctx, int x, int y, int mode, FigText *text);
