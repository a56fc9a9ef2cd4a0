/*
 * Holds the single definition of the painting code's shared tables and point buffers.
 */
#include "render/globals.h"

unsigned int fill_colors[32 * 41] = {};

QBrush patternBrushes[22];

QPoint polygon_points[MAX_POLYGON_POINTS];
long npoints = 0;
int lastlistpx = -1;
int lastlistpy = -1;
bool done = false;

QPoint farpts[MAX_ARROW_POINTS];
// Zero means no outline yet.
long nfpts = 0;
QPoint barpts[MAX_ARROW_POINTS];
long nbpts = 0;
