// The grid definitions and the step a document rounds positions to.
#include "model/gridRound.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"

#include <cmath>

QList<GridDefinition *> gridDefinitions;

GridDefinition *createGridDefinition(const QString &name, const QString &statusTip,
                                     const QColor &color, int penStyle, const QString &iconPath,
                                     float stepSize) {
  GridDefinition *grid = new GridDefinition;
  grid->name = name;
  grid->statusTip = statusTip;
  grid->color = color;
  grid->penStyle = penStyle;
  grid->iconPath = iconPath;
  grid->menuAction = nullptr;
  // Goes through the setter so that the derived steps agree with stepSize from the start.
  setGridStepSize(grid, stepSize);
  return grid;
}

void setGridStepSize(GridDefinition *grid, float stepSize) {
  if (!grid)
    return;
  grid->stepSize = stepSize;
  // Both unit systems are filled in because the document's metric flag picks one only at lookup. A
  // stepSize of 1 gives 472.44 metric and 1200 imperial, with halves of 236.22 and 600.
  grid->metricStep = double(stepSize) * FIG_UNITS_PER_CM;
  grid->imperialStep = double(stepSize) * FIG_UNITS_PER_INCH;
  grid->metricHalfStep = grid->metricStep * 0.5;
  grid->imperialHalfStep = grid->imperialStep * 0.5;
}

GridDefinition *gridDefinitionAt(int index) {
  if (index < 0 || index >= gridDefinitions.size())
    return nullptr;
  return gridDefinitions.at(index);
}

GridDefinition *activeGrid(CFigContext *ctx) {
  // Index 0 stands for "None" although the list has a record there, so it must be caught before
  // the lookup.
  if (!ctx || ctx->gridIndex == 0)
    return nullptr;
  return gridDefinitionAt(ctx->gridIndex);
}

double getGridRound(CFigContext *ctx) {
  double step = 0.0;
  double half = 0.0;
  getGridRoundHalf(ctx, &step, &half);
  return step;
}

void getGridRoundHalf(CFigContext *ctx, double *step, double *half) {
  const GridDefinition *grid = activeGrid(ctx);
  if (!grid) {
    *step = 0.0;
    return;
  }
  double s = ctx->metric ? grid->metricStep : grid->imperialStep;
  double h = ctx->metric ? grid->metricHalfStep : grid->imperialHalfStep;
  // Step and half are scaled alike, so half stays half of step. An imperial step of 1200 in mode 2
  // becomes 300 with a half of 150; a mode outside 0 to 3 keeps the full step.
  switch (ctx->magnetMode) {
  case 0:
    s /= 10.0;
    h /= 10.0;
    break;
  case 1:
    s /= 5.0;
    h /= 5.0;
    break;
  case 2:
    s *= 0.25;
    h *= 0.25;
    break;
  case 3:
    s *= 0.5;
    h *= 0.5;
    break;
  default:
    break;
  }
  *step = s;
  *half = h;
}

bool usableGridStep(double step) {
  // NaN already fails the comparison; isfinite is there to turn down infinity.
  return step > 0.0 && std::isfinite(step);
}

double distanceAboveGridLine(double v, double step) {
  // With v = -130 and step = 100, fmod gives -30, and adding the step gives 70, the distance above
  // the line at -200.
  double r = std::fmod(v, step);
  if (r < 0.0)
    r += step;
  // A tiny negative remainder plus step can round to step itself, which lies outside the range; it
  // counts as being on the line.
  return r >= step ? 0.0 : r;
}
