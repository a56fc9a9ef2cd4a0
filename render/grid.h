#pragma once
// Grids: the list of grid definitions (seven built in, then the user's own),
// painting the grid and the page border into a document's back buffer, and
// rounding drawing positions to the grid or to points of existing objects.

#include "model/gridRound.h"

#include <QColor>
#include <QList>
#include <QString>

class CFigContext;
class FigObject;
class FigPoint;
class QAction;
struct StoredCustomGrid;

constexpr double ISO_COLUMN_FACTOR = 0.8660254037844387; // cos 30 degrees
extern const char *const CUSTOM_GRID_ICON;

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

// --- Definitions -----------------------------------------------------------

// Appends the seven built-in grids in the preferences' current grid colour and
// connects the settings store's custom-grid hooks to gridDefinitions (see
// installCustomGridHooks), so that readSettings, which runs next, appends the
// stored grids behind them.
void createDefaultGridDefinitions();
// Lets readCustomGrids and writeCustomGrids of the settings store work on
// gridDefinitions. Installing twice does no harm.
void installCustomGridHooks();
// Deletes every record and empties the list.
void deleteGridDefinitions();
bool isIsoGrid(int index);

// A new custom-grid record (owned by the caller) from a stored grid, with the
// custom-grid icon.
GridDefinition *gridDefinitionFromStored(const StoredCustomGrid &stored);
StoredCustomGrid storedCustomGrid(const GridDefinition &grid);
// The custom grids (index 7 on) as the JSON text kept under "custom grids":
// an array of objects with the members "COLOR", "NAME", "PENSTYLE",
// "STATUS_TIP" and "STEPSIZE", indented by four spaces.
QString customGridDefinitionsToJson();
// Appends the grids of such a JSON text to gridDefinitions; text that is not
// a JSON array adds nothing. Returns the number of grids appended.
int appendCustomGridsFromJson(const QString &json);

// --- Rounding --------------------------------------------------------------

// Rounds a position to the nearest grid point when snapping to the grid is on.
void roundCoords(CFigContext *ctx, int *x, int *y);
// Moves the position onto an object point within 5 screen pixels (at least
// one FIG unit) when snapping to object points is on; true when it moved.
bool roundCoordsToObjectPoint(CFigContext *ctx, int *x, int *y);
// Adjusts the pointer position (x, y) of a drag anchored at (fixX, fixY) so
// that the chosen bounding edges of the tagged objects land on the grid.
void roundCoordsSnapCurObjectToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical,
                                    int fixX, int fixY, int *x, int *y);
// The offset that moves the tagged objects' chosen edge to the next grid line
// in the direction of the edge (right and bottom forward, left and top back).
void snapObjectsToGrid(CFigContext *ctx, Orientation horizontal, Orientation vertical, int *dx,
                       int *dy);

// --- Display ---------------------------------------------------------------

// The status-line description of the document's grid.
QString gridInfoText(CFigContext *ctx);
// Puts that description on the status line.
void showGridInfo(CFigContext *ctx);
// Paint into ctx->painter; nothing while it is null.
void drawGrid(CFigContext *ctx);
void drawPageborders(CFigContext *ctx);
