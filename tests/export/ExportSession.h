#pragma once
// One export through the real main window, the way a user makes it: the
// figure is opened in a document window, File > Export... (or Export Again)
// opens the export dialog, a format row is chosen, the caller sets widgets on
// the form, OK is pressed; "Export to", Save As and every message box are
// answered by script. The outcome tells what the user would have seen.
//
//   class MyExportTest : public ExportSessionTest {};
//   TEST_F(MyExportTest, Svg) {
//     openFigure(figPath);
//     ExportRequest request;
//     request.row = EXPORT_ROW_SVG;
//     request.exportFile = folder + "/out.svg";
//     request.setUp = [](Ui_ExportDlgForm *form) { form->borderWidth->setValue(5); };
//     const ExportOutcome outcome = runExport(request);
//     EXPECT_TRUE(outcome.exported);
//     EXPECT_EQ(outcome.status, "File exported");
//   }

#include "app/MainWindowFixture.h"
#include "app/ScriptedDialogs.h"
#include "export/ExportDlg.h"
#include "model/FigContext.h"
#include "model/hooks.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

struct ExportRequest {
  int row = EXPORT_ROW_POSTSCRIPT; // the format row chosen in the dialog
  // Sets widgets once the row is shown (may be empty).
  std::function<void(Ui_ExportDlgForm *form)> setUp;
  QString exportFile;          // the answer to "Export to"; empty cancels it
  QString saveAsFile;          // the answer to Save As, asked first for an untitled figure
  int saveAnswer = hooks::Yes; // the answer to "Save changes?" when it is asked
  bool again = false;          // Export Again instead of File > Export...
  bool pressCancel = false;    // Cancel instead of OK in the dialog
  // The answers to the message boxes after the "Save changes?" of the export.
  std::deque<int> laterAnswers;
};

struct ExportOutcome {
  bool dialogShown = false;
  QString parameterLine; // the dialog's fig2dev line when its button was pressed
  QString status;        // the last status-line text of the run
  QStringList statusMessages;
  QList<ScriptedMessageBoxes::Box> boxes; // every message box, in order
  QList<ScriptedFileDialogs::Question> fileQuestions;
  bool exported = false; // the export file exists and is not empty

  bool showedBox(const QString &title) const {
    for (const ScriptedMessageBoxes::Box &box : boxes)
      if (box.title == title)
        return true;
    return false;
  }
};

class ExportSessionTest : public MainWindowTest {
protected:
  // An export makes the document's folder current for its run; every test
  // gets the current folder back.
  void SetUp() override {
    MainWindowTest::SetUp();
    savedDir = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(savedDir);
    MainWindowTest::TearDown();
  }

  // A new, empty folder by its canonical path.
  QString folder(const QString &name) {
    const QString path = testsupport::tempPath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return QFileInfo(path).canonicalFilePath();
  }

  QString savedDir;

  // Opens path in a new document window and returns it (null on failure).
  // A question while reading takes its default answer.
  QTChildFrm *openFigure(const QString &path) {
    {
      ScriptedMessageBoxes questions;
      window->openFile(path.toUtf8().constData());
    }
    QTChildFrm *child = active();
    return child && child->currentFile == QFileInfo(path).canonicalFilePath() ? child : nullptr;
  }

  ExportDlg *exportDialog() const { return active() ? active()->exportDialog() : nullptr; }

  // Runs one export of the active document as request says.
  ExportOutcome runExport(const ExportRequest &request) {
    ExportOutcome outcome;
    ScriptedFileDialogs files;
    if (!request.saveAsFile.isEmpty())
      files.answers.push_back(request.saveAsFile);
    files.answers.push_back(request.exportFile);
    ScriptedMessageBoxes boxes;
    CFigContext *doc = active() ? active()->figContext : nullptr;
    if (doc && doc->modified)
      boxes.answers.push_back(request.saveAnswer);
    boxes.answers.insert(boxes.answers.end(), request.laterAnswers.begin(),
                         request.laterAnswers.end());
    auto &statusHook = hooks::windowHooks().showStatus;
    const auto savedStatus = statusHook;
    statusHook = [&outcome, savedStatus](const QString &text, int timeoutMs) {
      outcome.statusMessages << text;
      if (savedStatus)
        savedStatus(text, timeoutMs);
    };

    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<ExportDlg *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      outcome.dialogShown = true;
      Ui_ExportDlgForm *form = dialog->form();
      form->exportFormatList->setCurrentRow(request.row);
      if (request.setUp)
        request.setUp(form);
      outcome.parameterLine = form->fig2devParameters->text();
      form->buttonBox->button(request.pressCancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)
          ->click();
    });
    (request.again ? window->ui.actionExportAgain : window->ui.actionExport)->trigger();
    // A timer that found no dialog runs now, not during a later step.
    QApplication::processEvents();

    statusHook = savedStatus;
    outcome.status = outcome.statusMessages.isEmpty() ? QString() : outcome.statusMessages.last();
    outcome.boxes = boxes.shown;
    outcome.fileQuestions = files.asked;
    const QFileInfo result(request.exportFile);
    outcome.exported = !request.exportFile.isEmpty() && result.exists() && result.size() > 0;
    return outcome;
  }
};
