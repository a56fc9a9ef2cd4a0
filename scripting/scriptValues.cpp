/*
 * Converts loosely typed script values into numbers and FIG points. scriptPoint chains the steps:
 * realOf reads each coordinate, scaledToFig applies the unit, then the direction and centre of the
 * ScriptFrame are applied. Failure comes back as a result and nothing is logged here, so reporting
 * is left to the caller.
 */
#include "scripting/scriptValues.h"

#include "fig/f_read.h"
#include "model/gfx_math.h"
#include "scripting/nameTables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
// Within int on both sides, and far beyond every value a figure keeps.
constexpr double INT_BOUND = 2e9;
// 1200 units per inch divided by 2.54.
constexpr double FIG_PER_CM = 472.440944;
constexpr double FIG_PER_INCH = 1200.0;

bool isText(const QVariant &value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}
} // namespace

bool isGiven(const QVariantMap &map, const QString &key) {
  const auto it = map.constFind(key);
  return it != map.constEnd() && it->isValid();
}

QVariantList listOf(const QVariant &value) {
  return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

bool realOf(const QVariant &value, double *out) {
  const double d = value.toDouble();
  *out = d;
  return std::isfinite(d);
}

bool intOf(const QVariant &value, int *out) {
  if (isText(value)) {
    // Text converts by its own checked parse, which never overflows.
    *out = value.toInt();
    return true;
  }
  double d = 0.0;
  if (!realOf(value, &d)) {
    *out = 0;
    return false;
  }
  *out = QVariant(std::clamp(d, -INT_BOUND, INT_BOUND)).toInt();
  // Rounds where truncatedInt cuts: 2.6 gives 3 here and 2 there. 3e9 is held at 2000000000.
  return true;
}

int truncatedInt(double value) {
  // NaN passes through std::clamp, and casting it to int is undefined.
  if (std::isnan(value))
    return 0;
  return static_cast<int>(std::trunc(std::clamp(value, -INT_BOUND, INT_BOUND)));
}

bool scaledToFig(double value, int unit, double *out) {
  if (!std::isfinite(value))
    return false;
  double scaled = value;
  if (unit == SCRIPT_UNIT_METRIC)
    scaled = value * FIG_PER_CM;
  else if (unit == SCRIPT_UNIT_IMPERIAL)
    scaled = value * FIG_PER_INCH;
  // Also catches a product that overflowed to infinity.
  if (!(std::fabs(scaled) <= FIG_COORD_LIMIT))
    return false;
  *out = unit == SCRIPT_UNIT_FIG ? scaled : double(round2(scaled));
  return true;
}

PointRead scriptPoint(const QVariant &value, const ScriptFrame &frame, QPoint *out) {
  if (!value.isValid())
    return PointRead::Absent;
  const QVariantMap map = value.toMap();
  double x = 0.0, y = 0.0;
  // A missing coordinate reads as 0, so {x: 5} is the point (5, 0).
  if (!realOf(map.value(QStringLiteral("x")), &x) || !realOf(map.value(QStringLiteral("y")), &y))
    return PointRead::Refused;
  // Read in single precision, as the coordinates of a drawing are given.
  if (std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX)
    return PointRead::Refused;
  double fx = 0.0, fy = 0.0;
  if (!scaledToFig(double(float(x)), frame.unit, &fx) ||
      !scaledToFig(double(float(y)), frame.unit, &fy))
    return PointRead::Refused;
  if (frame.direction == DIRECTION_CARTESIAN)
    fy = -fy;
  // Cut before the centre is added: -2.7 with centre 10 gives 8, while cutting the sum 7.3 would
  // give 7. The 64-bit sum cannot overflow.
  const qint64 px = qint64(std::trunc(fx)) + frame.centerX;
  const qint64 py = qint64(std::trunc(fy)) + frame.centerY;
  // Tested again because the centre can push a coordinate that passed scaledToFig out of range.
  if (std::llabs(px) > FIG_COORD_LIMIT || std::llabs(py) > FIG_COORD_LIMIT)
    return PointRead::Refused;
  *out = QPoint(int(px), int(py));
  return PointRead::Ok;
}
