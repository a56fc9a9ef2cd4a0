#pragma once
// One format's option object on a real export form, bound to the shared
// export figure read from disk, with fig2dev run on its parameters the way the
// plain export runs it.

#include "TestEnvironment.h"
#include "exportFixture.h"

#include "export/ExportOptions.h"
#include "export/formatRows.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace exporttest {

// The figure the export issue names: landscape A4, metric.
inline ExportFixtureOptions landscapeA4() {
  ExportFixtureOptions options;
  options.landscape = true;
  return options;
}

class OptionsHarness {
public:
  explicit OptionsHarness(int row, const ExportFixtureOptions &fixture = landscapeA4())
      : figFile(documentDir.filePath(QStringLiteral("figure.fig"))) {
    form.setupUi(&dialog);
    options.reset(createExportOptions(row, &form));
    loaded = options && writeExportFixture(figFile, fixture) && load_file(&doc, figFile);
    if (loaded)
      options->initializeValues(&doc);
  }

  // The files of a folder, sorted.
  static QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // fig2dev with the current parameters from figFile into out.
  ProgramOutcome runFig2dev(const QString &out) {
    QStringList arguments = options->getFig2devParameters().arguments();
    arguments << figFile << out;
    return runProgram(QStringLiteral("fig2dev"), arguments);
  }

  QTemporaryDir documentDir;
  QTemporaryDir exportDir;
  QString figFile;
  CFigContext doc;
  QDialog dialog;
  Ui_ExportDlgForm form;
  std::unique_ptr<ExportOptions> options; // goes before the form it borrows
  bool loaded = false;
};

// bytes begin with magic at offset.
inline bool hasMagic(const QByteArray &bytes, const QByteArray &magic, int offset = 0) {
  return bytes.size() >= offset + magic.size() && bytes.mid(offset, magic.size()) == magic;
}

} // namespace exporttest
