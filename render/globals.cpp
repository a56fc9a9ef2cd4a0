#include "render/globals.h"

unsigned int fill_colors[32 * 41] = {};

QBrush patternBrushes[22];
