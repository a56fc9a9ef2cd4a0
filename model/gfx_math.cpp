/*
 * Converts lengths between FIG units and centimetres, inches or pixels. Values on their way to
 * coordinates end in round2, which yields a whole int kept within range; the way back divides by
 * the same factors and then rounds to decimals. Pixel factors are worked out from the context's
 * pixels per inch, so ctx must be valid for that unit.
 */
#include "model/gfx_math.h"

#include "model/FigContext.h"
#include "model/settings.h"

#include <climits>
#include <cmath>

// Scales, rounds to a whole number and scales back: 1.26 to 1 decimal goes 12.6, 13, 1.3. As
// round2 stops at the int range, 3 decimals cap the result at 2147483.647.
double round(double x, int decimals) {
  const double factor = pow(10.0, decimals);
  return round2(x * factor) / factor;
}

float truncate(float x, int decimals) {
  const float factor = float(pow(10.0, decimals));
  const float product = x * factor;
  // Converting an out-of-range float to int is undefined; pin it instead.
  int cut;
  // Written as a negated range test so that NaN, which fails both comparisons, is pinned as well.
  if (!(product > float(INT_MIN) && product < float(INT_MAX)))
    cut = INT_MIN;
  else
    cut = int(product);
  return float(cut) / factor;
}

int convertToCoord(CFigContext *ctx, double value, bool horizontal) {
  switch (otherPreferencesData.preferredUnit) {
  case UNIT_CM:
    return round2(value * FIG_UNITS_PER_CM);
  case UNIT_INCH:
    return round2(value * FIG_UNITS_PER_INCH);
  case UNIT_PIXEL: {
    // At 96 pixels per inch a pixel is 1200 / 96 = 12.5 units, so a value of 10 becomes 125.
    const float perPixel = 1200.0f / (horizontal ? ctx->pixPerInchX : ctx->pixPerInchY);
    return round2(value * double(perPixel));
  }
  case UNIT_FIG:
    return round2(value);
  default:
    return 0;
  }
}

double convertToUnit(CFigContext *ctx, int coord, int unit, int decimals) {
  switch (unit) {
  case UNIT_INCH:
    return round(coord / FIG_UNITS_PER_INCH, decimals);
  case UNIT_PIXEL: {
    const float perPixel = 1200.0f / ctx->pixPerInchX;
    // Pixels come back whole whatever decimals says: 130 units at 12.5 per pixel are 10.4, given
    // as 10.
    return round(double(float(coord) / perPixel), 0);
  }
  case UNIT_FIG:
    return coord;
  case UNIT_CM:
  default:
    return round(coord / FIG_UNITS_PER_CM, decimals);
  }
}

double convertToUnit(CFigContext *ctx, double value, int unit, int decimals) {
  switch (unit) {
  case UNIT_CM:
    return round(value / FIG_UNITS_PER_CM, decimals);
  case UNIT_INCH:
    return round(value / FIG_UNITS_PER_INCH, decimals);
  case UNIT_PIXEL: {
    const float perPixel = 1200.0f / ctx->pixPerInchX;
    return round(value / double(perPixel), 0);
  }
  case UNIT_FIG:
    return value;
  default:
    return 0.0;
  }
}
