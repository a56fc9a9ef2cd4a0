#pragma once
// Program-wide state of the painting code.

#include <QBrush>
#include <QPoint>

#include "model/editorState.h"

// Shades and tints of the 32 standard colours, 41 per colour:
// fill_colors[n * 41 + i] is shade i of colour n, packed 0x00RRGGBB.
// Zero until set_colors() runs at start-up; read-only afterwards.
extern unsigned int fill_colors[32 * 41];

// One texture brush per FIG fill pattern: entry n serves area fill 41 + n.
// Default brushes until initializePatternBitmaps() gives them their bitmaps.
extern QBrush patternBrushes[22];

// Capacity of the point buffer.
constexpr long MAX_POLYGON_POINTS = 100000;

// The buffer holds one flattened curve or line at a time; every producer
// starts with init_pointlist(). GUI thread only.
extern QPoint polygon_points[MAX_POLYGON_POINTS];
extern long npoints;
// The last point appended (meaningful while npoints > 0).
extern int lastlistpx, lastlistpy;
// Abort flag of a spline evaluation: cleared when one starts, set by a point
// callback to stop it after the current segment.
extern bool done;

// Outline capacity of one arrowhead: a circle head at the largest zoom
// (99.99) has round2(99.99 * 0.25) + 40 = 65 points; the table shapes use at
// most 6. Higher zooms are capped to this count.
constexpr int MAX_ARROW_POINTS = 65;

// Outlines of the last computed forward and backward arrowheads, in screen
// pixels, with their point counts. GUI thread only.
extern QPoint farpts[MAX_ARROW_POINTS];
extern long nfpts;
extern QPoint barpts[MAX_ARROW_POINTS];
extern long nbpts;
