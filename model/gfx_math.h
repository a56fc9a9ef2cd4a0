#pragma once
// Rounding and conversion between FIG units and the user's units. Every
// conversion from a real value to a coordinate goes through round2.

#include <climits>
#include <cmath>

class CFigContext;

// User units, as held in the preferred-unit preference.
enum UnitCode : int { UNIT_CM = 0, UNIT_INCH = 1, UNIT_PIXEL = 2, UNIT_FIG = 3 };

// FIG units per centimetre and per inch.
constexpr double FIG_UNITS_PER_CM = 472.440944;
constexpr double FIG_UNITS_PER_INCH = 1200.0;

// Nearest int, halves away from zero; NaN gives 0 and values beyond the int
// range its nearest end. Inline: reading and bounds call it millions of times.
inline int round2(double x) {
  // Out-of-range values would make the int conversion undefined.
  if (std::isnan(x))
    return 0;
  if (x >= double(INT_MAX))
    return INT_MAX;
  if (x <= double(INT_MIN))
    return INT_MIN;
  const int t = int(x);
  const double d = x - t;
  if (d >= 0.5)
    return int(x + 0.5);
  if (d <= -0.5)
    return int(x - 0.5);
  return t;
}
// x rounded (half away from zero) to the given number of decimals.
double round(double x, int decimals);
// x cut toward zero to the given number of decimals; a product outside the
// int range gives the int minimum scaled back.
float truncate(float x, int decimals);

// A value in the preferred unit to FIG units (horizontal selects the pixel
// resolution); 0 for an unknown unit code.
int convertToCoord(CFigContext *ctx, double value, bool horizontal);
// FIG units to the given unit; an unknown unit code gives centimetres.
double convertToUnit(CFigContext *ctx, int coord, int unit, int decimals);
// A real-valued coordinate to the given unit; an unknown unit code gives 0.
double convertToUnit(CFigContext *ctx, double value, int unit, int decimals);
