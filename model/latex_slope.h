#pragma once
// Lines the LaTeX picture environment can draw: slopes of small coprime
// integer pairs, and end points snapped to such a slope and to a step.

int gcd(int a, int b);
// Least common multiple; 0 when either argument is 0.
int lcm(int a, int b);

// The drawable slope (sx, sy) nearest to the direction (dx, dy), with the
// signs of dx and dy. `arrow` non-zero uses the smaller set of slopes that
// LaTeX offers for arrows.
void get_slope(int dx, int dy, int *sx, int *sy, int arrow);

// End point of a drawable line from (x1, y1) towards (x2, y2) whose extent
// along its major axis is a multiple of a step derived from `step` (the grid
// step in FIG units; a step below 1 counts as 1).
void latex_endpoint(int x1, int y1, int x2, int y2, int *ox, int *oy, int arrow, int step);
