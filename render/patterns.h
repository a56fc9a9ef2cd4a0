#pragma once
// The 22 FIG fill patterns as monochrome bitmaps: a bitmap texture paints its
// marks in the brush colour and leaves the rest alone when the background is
// transparent, which is how a pattern shows in the pen colour over the fill.

#include <QImage>

constexpr int PATTERN_COUNT = 22;
// Area fill of pattern 0; patterns run to 62.
constexpr int FIRST_PATTERN_FILL = 41;
// Every pattern image is this many pixels square (the cell repeated).
constexpr int PATTERN_IMAGE_SIZE = 32;

// The image of pattern n (0..21): 32 x 32, one bit per pixel, colour index 1
// (black) where the pattern has a mark, 0 (white) elsewhere. A null image for
// an n outside the table.
QImage patternImage(int n);

// True when the cell of pattern n has a mark at (x, y), the cell repeated
// over the plane (any x, y >= 0).
bool patternBitSet(int n, int x, int y);

// Gives each brush of patternBrushes its bitmap texture. Needs the Qt GUI
// application object (bitmaps are pixmaps).
void initializePatternBitmaps();
