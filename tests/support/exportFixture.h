#pragma once
// The small figure the export tests share: an arrowed polyline, a filled
// box, the texts "Hello" and "Grüße" and the special text "$x^2$".

#include <QString>

struct ExportFixtureOptions {
  bool landscape = false;
  bool metric = true;
  QString paper = QStringLiteral("A4"); // FIG paper name
  double magnification = 100.0;
  bool latin1 = false; // write ISO 8859-1 instead of UTF-8
};

// The figure as FIG 3.2 text.
QString exportFixtureText(const ExportFixtureOptions &options = {});
// Writes it to path; false when the file cannot be written.
bool writeExportFixture(const QString &path, const ExportFixtureOptions &options = {});
