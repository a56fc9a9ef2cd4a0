// File > Export... and Export Again through the real main window: the save
// question, a figure never saved, a save that fails, the repeat without the
// dialog, Cancel, the suggested export file, and the current folder during
// and after the run. A probe stands in the format rows and records what it
// is asked to export.

#include "ExportSession.h"
#include "exportProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray FIGURE = "#FIG 3.2\nPortrait\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 600 600 3000 600 3000 2400 600 2400 600 600\n";

class ExportMenuTest : public ExportSessionTest {
protected:
  // Opens a copy of FIGURE at dir/name.
  QTChildFrm *open(const QString &dir, const QString &name) {
    const QString path = dir + QLatin1Char('/') + name;
    EXPECT_TRUE(testsupport::writeFile(path, FIGURE));
    return openFigure(path);
  }

  // A probe with extension ext in row of the active window's dialog.
  ExportProbe *probe(int row, const QString &ext) {
    auto *p = new ExportProbe(exportDialog()->form(), ext);
    exportDialog()->replaceOptions(row, p);
    return p;
  }

  ExportRequest request(int row, const QString &exportFile) {
    ExportRequest r;
    r.row = row;
    r.exportFile = exportFile;
    return r;
  }
};

TEST_F(ExportMenuTest, FileExportExportsTheFigureInTheChosenRow) {
  const QString dir = folder(QStringLiteral("a #b"));
  QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
  ASSERT_TRUE(child);
  ExportProbe *eps = probe(EXPORT_ROW_EPS, QStringLiteral("eps"));
  const QString out = dir + QStringLiteral("/out.eps");

  const ExportOutcome outcome = runExport(request(EXPORT_ROW_EPS, out));
  EXPECT_TRUE(outcome.dialogShown);
  EXPECT_EQ(outcome.parameterLine, "-L probe");
  ASSERT_EQ(outcome.fileQuestions.size(), 1);
  EXPECT_EQ(outcome.fileQuestions[0].caption, "Export to");
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/house.eps"));
  EXPECT_EQ(outcome.fileQuestions[0].filter, "*.eps");
  ASSERT_EQ(eps->calls.size(), 1);
  EXPECT_EQ(eps->calls[0].figFile, dir + QStringLiteral("/house.fig"));
  EXPECT_EQ(eps->calls[0].exportFile, out);
  EXPECT_TRUE(outcome.exported);
  EXPECT_EQ(outcome.status, "File exported");
  EXPECT_TRUE(outcome.boxes.isEmpty());
  EXPECT_FALSE(exportDialog()->isVisible());

  // An export that fails says nothing of success.
  eps->succeed = false;
  const ExportOutcome failed = runExport(request(EXPORT_ROW_EPS, out));
  EXPECT_EQ(eps->calls.size(), 2);
  EXPECT_FALSE(failed.statusMessages.contains("File exported"));
}

struct PromptCase {
  const char *name;
  int answer;
  bool exported;
  const char *header; // the magnification line the exported file holds
  bool modifiedAfter;
};

TEST_F(ExportMenuTest, SaveQuestionForAModifiedFigure) {
  const QList<PromptCase> cases = {
      {"Yes saves first", hooks::Yes, true, "120.00", false},
      {"No exports the stored file", hooks::No, true, "100.00", true},
      {"Cancel exports nothing", hooks::Cancel, false, "", true},
  };
  int n = 0;
  for (const PromptCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = folder(QStringLiteral("prompt%1").arg(n++));
    QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
    ASSERT_TRUE(child);
    ExportProbe *ps = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
    child->figContext->magnification = 120.0f;
    child->figContext->setModifiedflag();

    ExportRequest r = request(EXPORT_ROW_POSTSCRIPT, dir + QStringLiteral("/out.ps"));
    r.saveAnswer = c.answer;
    const ExportOutcome outcome = runExport(r);
    ASSERT_FALSE(outcome.boxes.isEmpty());
    const ScriptedMessageBoxes::Box &box = outcome.boxes[0];
    EXPECT_EQ(box.title, "Save changes?");
    EXPECT_EQ(box.text, "'house.fig' has been modified.\nDo you want to save your changes to "
                        "include them in the exported file?");
    EXPECT_EQ(box.buttons, hooks::Yes | hooks::No | hooks::Cancel);
    EXPECT_EQ(box.defaultButton, hooks::Yes);
    EXPECT_EQ(outcome.exported, c.exported);
    EXPECT_EQ(ps->calls.size(), c.exported ? 1 : 0);
    if (c.exported) {
      const QByteArray copy = testsupport::readFile(dir + QStringLiteral("/out.ps"));
      EXPECT_TRUE(copy.contains(QByteArray("\n") + c.header + "\n")) << copy.constData();
    } else {
      EXPECT_TRUE(outcome.fileQuestions.isEmpty());
    }
    EXPECT_EQ(child->figContext->modified, c.modifiedAfter);
    EXPECT_FALSE(exportDialog()->isVisible());
    child->figContext->resetModifiedflag();
  }
}

TEST_F(ExportMenuTest, AFigureNeverSavedIsNotExported) {
  const QString dir = folder(QStringLiteral("untitled"));
  QDir::setCurrent(dir);
  // A file by the untitled figure's made-up name must not be taken for it.
  QTChildFrm *child = window->newFile();
  ASSERT_TRUE(testsupport::writeFile(dir + QLatin1Char('/') + child->currentFile, FIGURE));
  ExportProbe *ps = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
  const QString out = dir + QStringLiteral("/out.ps");

  // Unchanged: nothing to save, nothing to export.
  ExportOutcome outcome = runExport(request(EXPORT_ROW_POSTSCRIPT, out));
  ASSERT_EQ(outcome.boxes.size(), 1);
  EXPECT_EQ(outcome.boxes[0].title, "Not exported");
  EXPECT_TRUE(outcome.boxes[0].text.contains(child->currentFile));
  EXPECT_TRUE(outcome.fileQuestions.isEmpty());

  // Changed, and left unsaved at the question.
  child->figContext->setModifiedflag();
  ExportRequest no = request(EXPORT_ROW_POSTSCRIPT, out);
  no.saveAnswer = hooks::No;
  outcome = runExport(no);
  ASSERT_EQ(outcome.boxes.size(), 2);
  EXPECT_EQ(outcome.boxes[1].title, "Not exported");

  // Yes, but Save As cancelled.
  ExportRequest cancelled = request(EXPORT_ROW_POSTSCRIPT, QString());
  outcome = runExport(cancelled);
  ASSERT_EQ(outcome.fileQuestions.size(), 1);
  EXPECT_EQ(outcome.fileQuestions[0].caption, "Save As");
  ASSERT_EQ(outcome.boxes.size(), 2);
  EXPECT_EQ(outcome.boxes[1].title, "Not exported");
  EXPECT_TRUE(ps->calls.isEmpty());
  EXPECT_FALSE(QFile::exists(out));

  // Yes and saved: the new file is what is exported.
  ExportRequest saved = request(EXPORT_ROW_POSTSCRIPT, out);
  saved.saveAsFile = dir + QStringLiteral("/named.fig");
  outcome = runExport(saved);
  ASSERT_EQ(ps->calls.size(), 1);
  EXPECT_EQ(ps->calls[0].figFile, dir + QStringLiteral("/named.fig"));
  ASSERT_EQ(outcome.fileQuestions.size(), 2);
  EXPECT_EQ(outcome.fileQuestions[1].dir, dir + QStringLiteral("/named.ps"));
  EXPECT_TRUE(outcome.exported);
  EXPECT_EQ(outcome.status, "File exported");
}

TEST_F(ExportMenuTest, AFailedSaveEndsTheRunWithAMessage) {
  const QString dir = folder(QStringLiteral("failedsave"));
  QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
  ASSERT_TRUE(child);
  ExportProbe *ps = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
  // The file's place is taken by a folder: the save cannot write it.
  ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/house.fig")));
  ASSERT_TRUE(QDir().mkdir(dir + QStringLiteral("/house.fig")));
  child->figContext->setModifiedflag();

  const ExportOutcome outcome = runExport(request(EXPORT_ROW_POSTSCRIPT, dir + "/out.ps"));
  EXPECT_TRUE(outcome.showedBox("Not exported"));
  EXPECT_TRUE(ps->calls.isEmpty());
  EXPECT_TRUE(outcome.fileQuestions.isEmpty());
  EXPECT_FALSE(outcome.exported);
}

TEST_F(ExportMenuTest, ExportAgainRepeatsWithoutTheDialog) {
  const QString dir = folder(QStringLiteral("again"));
  QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
  ASSERT_TRUE(child);
  ExportProbe *ps = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
  ExportProbe *svg = probe(EXPORT_ROW_SVG, QStringLiteral("svg"));
  const QString out = dir + QStringLiteral("/out.ps");

  // Before any export it shows the dialog.
  ExportRequest first = request(EXPORT_ROW_POSTSCRIPT, out);
  first.again = true;
  ExportOutcome outcome = runExport(first);
  EXPECT_TRUE(outcome.dialogShown);
  ASSERT_EQ(ps->calls.size(), 1);

  // Then it repeats the export without it, into the same file.
  QFile::remove(out);
  outcome = runExport(first);
  EXPECT_FALSE(outcome.dialogShown);
  EXPECT_TRUE(outcome.fileQuestions.isEmpty());
  ASSERT_EQ(ps->calls.size(), 2);
  EXPECT_EQ(ps->calls[1].exportFile, out);
  EXPECT_TRUE(outcome.exported);
  EXPECT_EQ(outcome.status, "File exported");

  // A modified figure is saved without a question first.
  child->figContext->magnification = 130.0f;
  child->figContext->setModifiedflag();
  outcome = runExport(first);
  EXPECT_TRUE(outcome.boxes.isEmpty());
  EXPECT_FALSE(child->figContext->modified);
  EXPECT_TRUE(testsupport::readFile(dir + QStringLiteral("/house.fig")).contains("\n130.00\n"));
  EXPECT_EQ(ps->calls.size(), 3);

  // Cancel in another row brings the row back; the repeat keeps its format.
  ExportRequest cancel = request(EXPORT_ROW_SVG, QString());
  cancel.pressCancel = true;
  outcome = runExport(cancel);
  EXPECT_TRUE(outcome.dialogShown);
  EXPECT_EQ(exportDialog()->form()->exportFormatList->currentRow(), EXPORT_ROW_POSTSCRIPT);
  outcome = runExport(first);
  EXPECT_EQ(ps->calls.size(), 4);
  EXPECT_TRUE(svg->calls.isEmpty());

  // A cancelled "Export to" forgets the file: the repeat does nothing.
  outcome = runExport(request(EXPORT_ROW_POSTSCRIPT, QString()));
  EXPECT_EQ(outcome.fileQuestions.size(), 1);
  outcome = runExport(first);
  EXPECT_FALSE(outcome.dialogShown);
  EXPECT_EQ(ps->calls.size(), 4);
}

TEST_F(ExportMenuTest, SuggestedExportFilesAndFilters) {
  const QString dir = folder(QStringLiteral("names"));
  const QString elsewhere = folder(QStringLiteral("elsewhere"));
  QTChildFrm *child = open(dir, QStringLiteral("my.house.fig"));
  ASSERT_TRUE(child);
  ExportProbe *eps = probe(EXPORT_ROW_EPS, QStringLiteral("eps"));
  ExportProbe *pstex = probe(EXPORT_ROW_PSTEX, QStringLiteral("pstex_t"));
  ExportProbe *custom = probe(EXPORT_ROW_CUSTOM, QString());

  // Before any export: the name up to its first dot, while the option
  // objects have the name up to the last one.
  ExportOutcome outcome = runExport(request(EXPORT_ROW_EPS, QString()));
  ASSERT_EQ(outcome.fileQuestions.size(), 1);
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/my.eps"));
  EXPECT_EQ(outcome.fileQuestions[0].filter, "*.eps");
  EXPECT_EQ(eps->storedBaseName(), "my.house");

  // Custom before any export through it: nothing after the dot.
  outcome = runExport(request(EXPORT_ROW_CUSTOM, elsewhere + QStringLiteral("/drawing.abc")));
  ASSERT_EQ(outcome.fileQuestions.size(), 1);
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/my."));
  EXPECT_EQ(outcome.fileQuestions[0].filter, "*.");
  EXPECT_EQ(custom->storedExtension(), "abc");

  // After an export to plan.final.eps elsewhere: that name, in the
  // document's folder, with each row's extension.
  outcome = runExport(request(EXPORT_ROW_EPS, elsewhere + QStringLiteral("/plan.final.eps")));
  outcome = runExport(request(EXPORT_ROW_PSTEX, QString()));
  ASSERT_EQ(outcome.fileQuestions.size(), 1);
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/plan.final.pstex_t"));
  EXPECT_EQ(outcome.fileQuestions[0].filter, "*.pstex_t");
  EXPECT_EQ(pstex->storedBaseName(), "plan.final");
  outcome = runExport(request(EXPORT_ROW_CUSTOM, QString()));
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/plan.final.abc"));
  EXPECT_EQ(outcome.fileQuestions[0].filter, "*.abc");

  // A chosen name without a dot changes neither.
  outcome = runExport(request(EXPORT_ROW_CUSTOM, elsewhere + QStringLiteral("/README")));
  EXPECT_EQ(custom->storedExtension(), "abc");
  outcome = runExport(request(EXPORT_ROW_CUSTOM, QString()));
  EXPECT_EQ(outcome.fileQuestions[0].dir, dir + QStringLiteral("/plan.final.abc"));
}

TEST_F(ExportMenuTest, TheDocumentsFolderIsCurrentOnlyDuringTheRun) {
  const QString dir = folder(QStringLiteral("docfolder"));
  const QString other = folder(QStringLiteral("otherfolder"));
  QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
  ASSERT_TRUE(child);
  ExportProbe *ps = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));

  QDir::setCurrent(other);
  runExport(request(EXPORT_ROW_POSTSCRIPT, other + QStringLiteral("/out.ps")));
  ASSERT_EQ(ps->calls.size(), 1);
  EXPECT_EQ(ps->calls[0].currentDir, dir);
  EXPECT_EQ(QDir::currentPath(), other);

  // Saving at the question makes no difference.
  child->figContext->setModifiedflag();
  runExport(request(EXPORT_ROW_POSTSCRIPT, other + QStringLiteral("/out.ps")));
  ASSERT_EQ(ps->calls.size(), 2);
  EXPECT_FALSE(child->figContext->modified);
  EXPECT_EQ(ps->calls[1].currentDir, dir);
  EXPECT_EQ(QDir::currentPath(), other);
}

TEST_F(ExportMenuTest, AChangedMagnificationMarksTheDocumentModified) {
  const QString dir = folder(QStringLiteral("magmark"));
  QTChildFrm *child = open(dir, QStringLiteral("house.fig"));
  ASSERT_TRUE(child);
  probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
  ExportRequest r = request(EXPORT_ROW_POSTSCRIPT, QString());
  r.pressCancel = true;
  r.setUp = [](Ui_ExportDlgForm *form) { form->magnification->setValue(150); };
  const ExportOutcome outcome = runExport(r);
  EXPECT_EQ(outcome.parameterLine, "-L probe -m 1.5");
  EXPECT_FLOAT_EQ(child->figContext->magnification, 150.0f);
  EXPECT_TRUE(child->figContext->modified);
  EXPECT_TRUE(child->isWindowModified());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
