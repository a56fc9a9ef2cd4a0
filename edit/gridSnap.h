#pragma once
// Rounding drawing positions to the grid of a document or to points of
// existing objects, and the offsets that bring the tagged objects' edges onto
// grid lines. The grids themselves and their painting are in render/grid.h.

#include <QtGlobal>

class CFigContext;
class FigObject;
class FigPoint;

// Bounding edges of the tagged objects that snap to the grid. Any other value
// selects no edge on that axis.
enum Orientation : int {
  ORIENT_NONE = 0,
  ORIENT_LEFT = 1,
  ORIENT_TOP = 2,
  ORIENT_RIGHT = 3,
  ORIENT_BOTTOM = 4,
  ORIENT_CENTER = 5,
};

// The point search of the editing modes used for snapping to object points:
// the first point of the working root (skipping `skip`) within `tolerance` FIG
// units of (x, y) in both axes, or null. The document windows install the
// modes' search; while it is null nothing snaps to object points.
using SnapPointSearch = FigPoint *(*)(CFigContext *ctx, FigObject *skip, int tolerance, int x,
                                      int y);
extern SnapPointSearch snapPointSearch;

// --- Rounding --------------------------------------------------------------

// Rounds a position to the nearest grid point when snapping to the grid is on.
void roundCoords(CFigContext *ctx, int *x, int *y);
// Moves the position onto an object point within 5 screen pixels (at least
// one FIG unit) when snapping to object points is on; true when it moved.
bool roundCoordsToObjectPoint(CFigContext *ctx, int *x, int *y);
// The box of the tagged objects of the working root whose edges snap to the
// grid (line widths counted as the grid preferences say); `any` is false
// when none is tagged.
struct TaggedSnapBox {
  bool any = false;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
// Measures it: the exact bounds of every tagged object, splines worked out
// and arrowheads placed.
TaggedSnapBox measureTaggedSnapBox(CFigContext *ctx);
// How many times the tagged objects were measured for snapping, counted.
quint64 taggedSnapMeasures();

// Adjusts the pointer position (x, y) of a drag anchored at (fixX, fixY) so
// that the chosen bounding edges of the tagged objects land on the grid.
// `known` is their box when the caller holds it (nothing changed since it
// was measured); null measures it.
void roundCoordsSnapCurObjectToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical,
                                    int fixX, int fixY, int *x, int *y,
                                    const TaggedSnapBox *known = nullptr);
// The offset that moves the tagged objects' chosen edge to the next grid line
// in the direction of the edge (right and bottom forward, left and top back).
void snapObjectsToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical, int *dx,
                       int *dy);
