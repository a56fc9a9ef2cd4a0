#pragma once
// What the tests of the PostScript, PDF, PsTeX and PdfTeX rows and of the
// LaTeX route share: the export form in a dialog, the fixture figure saved
// in a folder of its own and read into a document, option objects bound to
// it, and questions to GhostScript and LaTeX about what came out.

#include "TestEnvironment.h"
#include "Waiting.h"
#include "exportFixture.h"

#include "export/ExportOptions.h"
#include "export/formatRows.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace texexport {

// A folder under the process's private root, with "a #b" in its path so
// that blanks and "#" reach every program of the routes.
class ExportFolders {
public:
  ExportFolders() {
    root = dir.path() + QStringLiteral("/a #b");
    documentFolder = root + QStringLiteral("/doc");
    exportFolder = root + QStringLiteral("/out");
    QDir().mkpath(documentFolder);
    QDir().mkpath(exportFolder);
  }
  QString documentFile(const QString &name) const { return documentFolder + '/' + name; }
  QString exportFile(const QString &name) const { return exportFolder + '/' + name; }

  QTemporaryDir dir{testsupport::privateRoot() + QStringLiteral("/texexport-XXXXXX")};
  QString root;
  QString documentFolder;
  QString exportFolder;
};

// The export form and one document read from a saved fixture figure.
class FormHarness {
public:
  explicit FormHarness(const ExportFixtureOptions &options = {},
                       const QString &figureText = QString()) {
    form.setupUi(&dialog);
    figFile = folders.documentFile(QStringLiteral("fig.fig"));
    if (figureText.isEmpty())
      saved = writeExportFixture(figFile, options);
    else
      saved = testsupport::writeFile(figFile, figureText.toUtf8());
    loaded = saved && load_file(&doc, figFile);
  }

  // The row's option object bound to the document, its page shown.
  ExportOptions *open(int row) {
    auto &slot = rows[row];
    if (!slot)
      slot.reset(createExportOptions(row, &form));
    if (!slot)
      return nullptr;
    form.stackedWidget->setCurrentIndex(row);
    slot->initializeValues(&doc);
    slot->setWidgetState();
    return slot.get();
  }

  QDialog dialog;
  Ui_ExportDlgForm form;
  ExportFolders folders;
  CFigContext doc;
  QString figFile;
  bool saved = false;
  bool loaded = false;
  std::unique_ptr<ExportOptions> rows[EXPORT_FORMAT_ROWS];
};

// The names in a folder, sorted.
inline QStringList folderNames(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The text GhostScript finds on the pages of a PostScript, EPS or PDF file.
inline QString pageText(const QString &file) {
  const ProgramOutcome run =
      runProgram(QStringLiteral("gs"),
                 {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=txtwrite"),
                  QStringLiteral("-sOutputFile=-"), file});
  return QString::fromUtf8(run.standardOutput);
}

// The first page of a PostScript or PDF file rendered at 72 dpi: one pixel a
// point, so its size is the page size.
inline QSize pageSizeInPoints(const QString &file, const QString &scratchFolder) {
  const QString png = scratchFolder + QStringLiteral("/page.png");
  QFile::remove(png);
  const ProgramOutcome run =
      runProgram(QStringLiteral("gs"),
                 {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-dFirstPage=1"),
                  QStringLiteral("-dLastPage=1"), QStringLiteral("-sDEVICE=png16m"),
                  QStringLiteral("-r72"), QStringLiteral("-sOutputFile=") + png, file});
  if (!run.succeeded())
    return {};
  return QImage(png).size();
}

// A viewer line that records the files it is started on, one a line.
class RecordingViewer {
public:
  RecordingViewer() {
    script = dir.path() + QStringLiteral("/viewer.sh");
    record = dir.path() + QStringLiteral("/viewed.txt");
    testsupport::writeFile(
        script, QStringLiteral("#!/bin/sh\necho \"$1\" >> \"%1\"\n").arg(record).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString line() const { return QStringLiteral("\"%1\" FILENAME").arg(script); }
  // What was viewed, once the viewer has written its first entry.
  QString viewed() const {
    testsupport::waitUntil([this] { return testsupport::readFile(record).contains('\n'); });
    return QString::fromUtf8(testsupport::readFile(record)).trimmed();
  }
  // What was viewed within timeoutMs: for a viewer that must not start.
  QString viewed(int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
      if (QFileInfo::exists(record))
        return QString::fromUtf8(testsupport::readFile(record)).trimmed();
      QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return QString();
  }

  QTemporaryDir dir{testsupport::privateRoot() + QStringLiteral("/viewer-XXXXXX")};
  QString script;
  QString record;
};

} // namespace texexport
