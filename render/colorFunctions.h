#pragma once
// Colour shade tables.

// A new 41-entry table of 0xRRGGBB shades and tints of one colour; the caller
// owns it (delete[]).
unsigned int *create_shades(int r, int g, int b);
