#pragma once
// One format's option object on the export dialog's form, bound to the
// shared export figure saved in a private folder: what the dialog does when
// the user picks the format's row, without the dialog around it.

#include "export/ExportOptions.h"
#include "export/formatRows.h"
#include "exportFixture.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"

#include "ui_ExportDlg.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

class OptionPage {
public:
  explicit OptionPage(int row, const ExportFixtureOptions &figure = {}) {
    form.setupUi(&dialog);
    figFile = dir.filePath(QStringLiteral("fig.fig"));
    EXPECT_TRUE(writeExportFixture(figFile, figure));
    EXPECT_TRUE(load_file(&doc, figFile));
    options.reset(createExportOptions(row, &form));
    EXPECT_NE(options, nullptr) << "row " << row;
    if (options) {
      options->initializeValues(&doc);
      options->setWidgetState();
    }
  }

  Fig2devParameters parameters() { return options->getFig2devParameters(); }

  // fig2dev with the parameters' arguments on the figure, run like an export
  // in a folder of its own (not the document's); the output lands in
  // outputFile.
  ProgramOutcome runFig2dev(const QStringList &arguments) {
    const QString work = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(work);
    outputFile = dir.filePath(QStringLiteral("out.") + options->getExtension());
    QFile::remove(outputFile);
    return runProgram(QStringLiteral("fig2dev"), arguments + QStringList{figFile, outputFile}, -1,
                      work);
  }

  QTemporaryDir dir;
  QDialog dialog;
  Ui_ExportDlgForm form;
  CFigContext doc;
  QString figFile;
  QString outputFile;
  std::unique_ptr<ExportOptions> options;
};

// What a file of the row's format holds near its start: the first bytes of
// pic and Gerber, the opening of the picture or plot elsewhere.
struct FormatMark {
  const char *text;
  bool atStart;
};

inline FormatMark formatMark(int row) {
  switch (row) {
  case EXPORT_ROW_GERBER:
    return {"G04", true};
  case EXPORT_ROW_IBMGL:
    return {"BP;IN;", false}; // behind the IBM 6180 escape when asked
  case EXPORT_ROW_LATEX:
    return {"\\begin{picture}", false};
  case EXPORT_ROW_MAP:
    return {"<MAP NAME=", false};
  case EXPORT_ROW_METAFONT:
    return {"beginmfpic", false};
  case EXPORT_ROW_METAPOST:
    return {"beginfig(", false};
  case EXPORT_ROW_PIC:
    return {".PS", true};
  case EXPORT_ROW_PICTEX:
    return {"\\beginpicture", false};
  case EXPORT_ROW_PSTRICKS:
    return {"\\begin{pspicture}", false};
  case EXPORT_ROW_SVG:
    return {"<svg", false};
  case EXPORT_ROW_TK:
    return {"canvas .c", false};
  default:
    return {"", false};
  }
}

// The file is not empty and carries the row's mark.
inline ::testing::AssertionResult holdsFormat(const QString &file, int row) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return ::testing::AssertionFailure() << file.toStdString() << " not written";
  const QByteArray bytes = f.readAll();
  if (bytes.isEmpty())
    return ::testing::AssertionFailure() << file.toStdString() << " is empty";
  const FormatMark mark = formatMark(row);
  const bool found =
      mark.atStart ? bytes.startsWith(mark.text) : bytes.left(4096).contains(mark.text);
  if (!found)
    return ::testing::AssertionFailure() << exportRowText(row).toStdString() << " file lacks \""
                                         << mark.text << "\": " << bytes.left(200).toStdString();
  return ::testing::AssertionSuccess();
}

// The rows whose option classes live in the picture-language and vector
// format files.
constexpr int languageRows[] = {EXPORT_ROW_LATEX,  EXPORT_ROW_METAFONT, EXPORT_ROW_METAPOST,
                                EXPORT_ROW_PIC,    EXPORT_ROW_PICTEX,   EXPORT_ROW_PSTRICKS,
                                EXPORT_ROW_GERBER, EXPORT_ROW_IBMGL,    EXPORT_ROW_MAP,
                                EXPORT_ROW_SVG,    EXPORT_ROW_TK};
