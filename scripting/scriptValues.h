#pragma once
// Reading the values of a script's argument maps, and turning script points
// into FIG points. Every number is tested for being finite and held within
// range before it becomes an integer, so no value a script passes can
// overflow a conversion.

#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Whether the map holds key with a defined value.
bool isGiven(const QVariantMap &map, const QString &key);
// The value as a list when it is one (a script's array), else empty.
QVariantList listOf(const QVariant &value);

// The value as a real, as the variant conversion reads it (0 for text that
// is no number, for a list or a map). False when the result is not finite.
bool realOf(const QVariant &value, double *out);
// The value as an integer: text as the variant conversion reads it (0 when
// it is no whole number), a number as the variant conversion rounds it after
// it has been held within +-2e9. False when the number is not finite.
bool intOf(const QVariant &value, int *out);
// A finite real cut toward zero, held within +-2e9.
int truncatedInt(double value);

// How script coordinates map to FIG units: the unit (Unit), the y direction
// (CoordDirecton) and the centre in FIG units added to every point.
struct ScriptFrame {
  int unit = 0;
  int direction = 0;
  int centerX = 0;
  int centerY = 0;
};

// A length or position in the script's unit turned into FIG units (not
// rounded). False when it is not finite or lies beyond the coordinates a
// figure keeps.
bool scaledToFig(double value, int unit, double *out);

enum class PointRead {
  Absent,  // the value is undefined: no point
  Ok,      // *out holds the point
  Refused, // a coordinate is not finite or lies beyond what a figure keeps
};
// A script point value ({x, y} in the script's unit) in FIG units: each
// coordinate read as a float, scaled by the unit (centimetres and inches
// rounded to whole units), y negated for the cartesian direction, cut toward
// zero and moved by the centre. A value that is no map reads as {0, 0}.
PointRead scriptPoint(const QVariant &value, const ScriptFrame &frame, QPoint *out);
