#pragma once
// Grids: the list of grid definitions (seven built in, then the user's own),
// painting the grid and the page border into a document's back buffer.
// Rounding drawing positions to the grid or to object points is editing's
// (edit/gridSnap.h).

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

// --- Display ---------------------------------------------------------------

// The status-line description of the document's grid.
QString gridInfoText(CFigContext *ctx);
// Puts that description on the status line.
void showGridInfo(CFigContext *ctx);
// Paint into ctx->painter; nothing while it is null.
void drawGrid(CFigContext *ctx);
void drawPageborders(CFigContext *ctx);
