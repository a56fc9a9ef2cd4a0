#pragma once
// The grid definitions (seven built in, then the user's own) and the step a
// document rounds positions to; painting sits in render/grid.h, snapping in
// edit/gridSnap.h.

#include <QColor>
#include <QList>
#include <QString>

class CFigContext;
class QAction;

// One grid. Records are made with new and owned by gridDefinitions.
struct GridDefinition {
  QString name;                  // shown in the grid menu and dialog
  QString statusTip;             // description; "%1" stands for the unit word
  QColor color;                  // grid colour when the record was made; lines use the preference
  int penStyle = 3;              // Qt pen style of the grid lines
  QString iconPath;              // resource path of the grid's icon
  QAction *menuAction = nullptr; // borrows: entry in the grid menu, owned by the menu
  float stepSize = 1.0f;         // centimetres for a metric document, inches otherwise
  double metricStep = 0.0;       // stepSize in FIG units of a metric document
  double imperialStep = 0.0;     // stepSize in FIG units of an imperial document
  double metricHalfStep = 0.0;
  double imperialHalfStep = 0.0;
};

// Indices 0 to 6 (BUILT_IN_GRID_COUNT of the settings) are the built-in grids,
// custom grids follow.
extern QList<GridDefinition *> gridDefinitions; // owns the records

// A new record (owned by the caller until it is put into gridDefinitions)
// with the derived steps filled in and no menu action.
GridDefinition *createGridDefinition(const QString &name, const QString &statusTip,
                                     const QColor &color, int penStyle, const QString &iconPath,
                                     float stepSize);
// Sets the step and recomputes the FIG-unit steps and half steps from it.
void setGridStepSize(GridDefinition *grid, float stepSize);
// The definition at index, or null for an index outside the list.
GridDefinition *gridDefinitionAt(int index);
// The grid a document rounds to and draws, or null for "None" and for an
// index that names no grid (a deleted custom grid, -1).
GridDefinition *activeGrid(CFigContext *ctx);

// Snap step of the document's grid in FIG units; 0 without a grid.
double getGridRound(CFigContext *ctx);
// Snap step and half step; without a grid only *step is set (to 0).
void getGridRoundHalf(CFigContext *ctx, double *step, double *half);

// A step the rounding and drawing can work with: a zero, negative or
// non-finite one would give NaN positions or endless line loops.
bool usableGridStep(double step);

// The distance of v above the grid line at or below it, in [0, step). fmod
// measures toward zero instead, which for negative coordinates would pick the
// line on the wrong side.
double distanceAboveGridLine(double v, double step);
