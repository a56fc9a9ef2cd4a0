/*
 * Builds the log lines that tell a script's author which value was refused or altered. A
 * ValuePlace grows by one key for each map level on the way down, and both report functions turn
 * it into text. The heldWithin pair clamps a number and reports only when that altered it, so
 * values in range pass silently.
 */
#include "scripting/scriptReports.h"

#include "model/logging.h"

#include <algorithm>

ValuePlace ValuePlace::operator/(const QString &key) const {
  // Extending a copy leaves the parent place usable for its other keys.
  ValuePlace place = *this;
  place.keys << key;
  return place;
}

QString ValuePlace::keysText() const {
  QStringList quoted;
  for (const QString &key : keys)
    quoted << QLatin1Char('"') + key + QLatin1Char('"');
  return quoted.join(QLatin1Char(' '));
}

QString shownValue(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::QString:
  case QMetaType::QByteArray:
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
  case QMetaType::Double:
  case QMetaType::Float:
    // Ten digits can expose single precision: a float 0.1 shows as 0.1000000015.
    return QString::number(value.toDouble(), 'g', 10);
  default:
    break;
  }
  const QString text = value.toString();
  // A map has no text form and shows as "a QVariantMap".
  return text.isEmpty() && !value.canConvert<QString>()
             ? QStringLiteral("a %1").arg(QLatin1String(value.typeName()))
             : text;
}

void reportRefused(const ValuePlace &place, const QString &why) {
  const QString keys = place.keysText();
  // One arg call fills all places, so a %1 inside a key or reason stays literal.
  QLOG_ERROR().noquote() << QStringLiteral("%1 refused: %2%3")
                                .arg(QLatin1String(place.operation), why,
                                     keys.isEmpty() ? QString() : QStringLiteral(" in ") + keys);
}

void reportChanged(const ValuePlace &place, const QVariant &given, const QString &used,
                   const QString &why) {
  const QString keys = place.keysText();
  // The blank after the keys travels with them, so a place without keys leaves no double blank.
  QLOG_ERROR().noquote() << QStringLiteral("%1 changed %2from %3 to %4: %5")
                                .arg(QLatin1String(place.operation),
                                     keys.isEmpty() ? QString() : keys + QLatin1Char(' '),
                                     shownValue(given), used, why);
}

int heldWithin(int value, int lo, int hi, const ValuePlace &place, const QVariant &given) {
  // lo must not exceed hi, as std::clamp requires. With 0 to 10, 12 becomes 10 and is reported.
  const int held = std::clamp(value, lo, hi);
  if (held != value)
    reportChanged(place, given, QString::number(held),
                  QStringLiteral("outside %1 to %2").arg(lo).arg(hi));
  return held;
}

double heldWithin(double value, double lo, double hi, const ValuePlace &place,
                  const QVariant &given) {
  const double held = std::clamp(value, lo, hi);
  if (held != value)
    reportChanged(place, given, QString::number(held, 'g', 10),
                  QStringLiteral("outside %1 to %2").arg(lo).arg(hi));
  return held;
}
