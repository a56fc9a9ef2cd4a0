/*
 * Builds a small FIG figure as text and writes it to a file. The options shape only the header
 * lines and the file's encoding; the objects are the same each time.
 */
#include "exportFixture.h"

#include <QFile>

QString exportFixtureText(const ExportFixtureOptions &o) {
  QString text = QStringLiteral("#FIG 3.2  Produced by Trazel\n");
  text += o.landscape ? QStringLiteral("Landscape\n") : QStringLiteral("Portrait\n");
  text += QStringLiteral("Center\n");
  text += o.metric ? QStringLiteral("Metric\n") : QStringLiteral("Inches\n");
  text += o.paper + QLatin1Char('\n');
  // Two decimals whatever the value: 100.0 becomes "100.00".
  text += QString::number(o.magnification, 'f', 2) + QLatin1Char('\n');
  text += QStringLiteral("Single\n-2\n1200 2\n");
  // Arrowed polyline.
  text += QStringLiteral("2 1 0 2 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
                         "\t1 1 1.00 60.00 120.00\n"
                         "\t 1200 1200 3600 1200\n");
  // Filled box.
  text += QStringLiteral("2 2 0 1 0 4 50 -1 20 0.000 0 0 -1 0 0 5\n"
                         "\t 1200 1800 3000 1800 3000 3000 1200 3000 1200 1800\n");
  // The doubled backslash puts the four characters \001 into the file, FIG's mark for the end of a
  // text.
  text += QStringLiteral("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Hello\\001\n");
  // The only line whose bytes depend on the encoding: its two non-ASCII letters take one byte each
  // in Latin-1 and two in UTF-8.
  text += QStringLiteral("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 4000 Gr\u00fc\u00dfe\\001\n");
  text += QStringLiteral("4 0 0 50 -1 0 12 0.0000 2 135 450 1200 4400 $x^2$\\001\n");
  return text;
}

bool writeExportFixture(const QString &path, const ExportFixtureOptions &options) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  const QString text = exportFixtureText(options);
  const QByteArray bytes = options.latin1 ? text.toLatin1() : text.toUtf8();
  // Flushing brings a failure of the buffered write into the result.
  return file.write(bytes) == bytes.size() && file.flush();
}
