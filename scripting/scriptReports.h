#pragma once
// The error lines of values a script passes that are refused or changed
// before they take effect. Every such value gets one line naming the call
// and the keys down to the value, so that a script's author learns why the
// figure does not show what the script asked for.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Where a value came from: the script's call and the keys that lead to it
// ("drawPolyline", "pen", "width").
struct ValuePlace {
  const char *operation = "";
  QStringList keys;

  // The place of a key of the map at this place.
  ValuePlace operator/(const QString &key) const;
  // The keys in quotes, separated by blanks: "pen" "width".
  QString keysText() const;
};

// A value as the line shows it: text in quotes, numbers as numbers.
QString shownValue(const QVariant &value);

// "<operation> refused: <why> in <keys>" (without keys: "<operation>
// refused: <why>").
void reportRefused(const ValuePlace &place, const QString &why);
// "<operation> changed <keys> from <given> to <used>: <why>".
void reportChanged(const ValuePlace &place, const QVariant &given, const QString &used,
                   const QString &why);

// value held within lo..hi; a value outside is reported as changed.
int heldWithin(int value, int lo, int hi, const ValuePlace &place, const QVariant &given);
double heldWithin(double value, double lo, double hi, const ValuePlace &place,
                  const QVariant &given);

// The code of a name of a script table; a name the table lacks is reported
// as changed to the table's name of code 0, and gives 0.
template <class Code>
Code namedCode(const QHash<QString, Code> &table, const QString &name, const ValuePlace &place,
               const char *what) {
  const auto it = table.constFind(name);
  if (it != table.constEnd())
    return *it;
  reportChanged(place, name, shownValue(table.key(Code(0))),
                QStringLiteral("no %1 of that name").arg(QLatin1String(what)));
  return Code(0);
}
