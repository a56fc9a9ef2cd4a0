#pragma once
// Where the free end of a segment goes under a line constraint: horizontal
// and vertical (manhattan), the two diagonals (mountain), both, or the slopes
// the LaTeX picture environment can draw. Plain values in and out, so that
// every gesture that moves a segment end applies the same rule.

// The end of a segment from the fixed point (fixX, fixY) towards the pointer
// (x, y), put on the nearest allowed direction through the fixed point. False,
// *ox and *oy untouched, when the pointer lies within 2 units of the fixed
// point: the end stays where it was. With neither flag the pointer is the end.
bool constrainedLineEnd(int fixX, int fixY, int x, int y, bool manhattan, bool mountain, int *ox,
                        int *oy);

// The step a LaTeX segment's extent is a multiple of: 1 while positions snap to
// the grid (they are on it already), else the grid's rounding step in FIG
// units; 1 without a grid.
int latexStep(bool snapToGrid, double gridRound);

// The end of a segment from (fixX, fixY) towards (x, y) on the nearest LaTeX
// line slope (arrow slopes with `arrow`), its extent a multiple of `step`.
void latexLineEnd(int fixX, int fixY, int x, int y, bool arrow, int step, int *ox, int *oy);
