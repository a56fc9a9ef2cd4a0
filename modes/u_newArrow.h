#pragma once
// Arrowheads made from the current arrow settings, and the arrowhead index
// of the attribute pages: index 0 is the stick arrow (type 0, style 0),
// index i > 0 is FIG type (i + 1) / 2 with style (i + 1) % 2, up to 28.

class CFigContext;
class FigObject;
struct FigArrow;

constexpr int ARROW_INDEX_COUNT = 29;

// FIG type and style of an index; an index outside 0..28 is the stick arrow.
int arrowTypeOfIndex(int index);
int arrowStyleOfIndex(int index);
// The index of an arrowhead's type and style.
int arrowIndexOf(const FigArrow *arrow);

// A new arrowhead (owned by the caller) of the given index, sized from the
// current settings: with absolute sizes thickness base and the absolute
// width and height, else the three multiples times base. The drawing modes
// pass the current arrow thickness as base, the arrow mode the object's line
// width. The last argument (the object's line width) is not used.
FigArrow *new_arrow(CFigContext *ctx, float base, int index, int lineThickness);

// The arrowheads a new open object (a traced line or spline of more than one
// point, an arc, a tangent or normal) gets while the automatic arrows are on,
// sized from the current arrow settings with the current arrow thickness as
// base.
void giveAutomaticArrows(CFigContext *ctx, FigObject *object);
