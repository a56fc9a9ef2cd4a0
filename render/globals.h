#pragma once
// Program-wide state of the painting code.

#include <QBrush>

// Shades and tints of the 32 standard colours, 41 per colour:
// fill_colors[n * 41 + i] is shade i of colour n, packed 0x00RRGGBB.
// Zero until set_colors() runs at start-up; read-only afterwards.
extern unsigned int fill_colors[32 * 41];

// One texture brush per FIG fill pattern: entry n serves area fill 41 + n.
// Default brushes until initializePatternBitmaps() gives them their bitmaps.
extern QBrush patternBrushes[22];
