#pragma once
// The object lines of FIG text: what a drawing test compares after a save,
// free of the header, comments and the continuation lines (points, arrows).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList figObjectLines(const QString &text) {
  QStringList lines;
  bool pastHeader = false;
  static const QRegularExpression resolution(QStringLiteral("^\\d+ \\d$"));
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    if (!pastHeader) {
      pastHeader = resolution.match(line).hasMatch();
      continue;
    }
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('\t')) &&
        !line.startsWith(QLatin1Char('#')))
      lines << line;
  }
  return lines;
}

} // namespace testsupport
