// The boxes a failing export shows in the real main window: a program's
// long output stays under "Show Details..." and the box stays small; a
// viewer that cannot be started is named with the command as it was run and
// the reason.

#include "ExportSession.h"
#include "Processes.h"
#include "exportFixture.h"

#include "model/settings.h"

#include <QMessageBox>
#include <QTimer>

namespace TRAZEL_UNITY_ID {

namespace {

// Holds what a message box showed, copied by value before the box is closed, so the checks can run
// after the export has returned. Each case prepares a FIG file, opens it in the main window and
// calls exportShowingBoxes, which blocks in modal event loops while two timers do the user's part:
// one fills in and accepts the export dialog, the other records and closes the message boxes. The
// external program settings are global, so the fixture saves and restores them around each case.
struct SeenBox {
  QString title;
  QString text;
  QString details;
  QSize size;
};

class ExportFailureBoxesTest : public ExportSessionTest {
protected:
  void SetUp() override {
    ExportSessionTest::SetUp();
    savedPrograms = externalProgramsPreferences;
  }
  void TearDown() override {
    // Put back before the base class tears down, the reverse of SetUp, because the viewer case
    // changes the PDF viewer's command.
    externalProgramsPreferences = savedPrograms;
    ExportSessionTest::TearDown();
  }

  // File > Export... with row and setUp, OK, "Export to" answered by
  // exportFile; every message box the window shows is looked at and closed
  // with its default button.
  QList<SeenBox> exportShowingBoxes(int row, const std::function<void(Ui_ExportDlgForm *)> &setUp,
                                    const QString &exportFile) {
    QList<SeenBox> seen;
    ScriptedFileDialogs files;
    // Queued before the export starts, since the question comes up while trigger() is still
    // running.
    files.answers.push_back(exportFile);
    // Repeats, because the number of boxes is not known beforehand and each one blocks trigger()
    // until it is closed.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      // A box that is not visible yet is left for the next tick; its size would not be the one the
      // user sees.
      if (!box || !box->isVisible())
        return;
      seen.append({box->windowTitle(), box->text(), box->detailedText(), box->size()});
      // A box need not have a default button; then its first button is taken.
      QAbstractButton *button = box->defaultButton();
      if (!button)
        button = box->buttons().value(0);
      // Clicked only after the values were copied. The click closes the box, so the next tick does
      // not record it a second time.
      button->click();
    });
    watcher.start(20);
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<ExportDlg *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      Ui_ExportDlgForm *form = dialog->form();
      form->exportFormatList->setCurrentRow(row);
      // Runs after the row is chosen, so it works on the widgets as that row leaves them.
      setUp(form);
      form->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    window->ui.actionExport->trigger();
    // Handles what is still queued while seen and the other captured locals are alive.
    QApplication::processEvents();
    return seen;
  }

  ExternalProgramsPreferences savedPrograms;
};

TEST_F(ExportFailureBoxesTest, AProgramsOutputStaysUnderTheDetailsOfASmallBox) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev", "latex", "gs"}));
  const QString dir = folder(QStringLiteral("latex-fails"));
  const QString fig = dir + QStringLiteral("/fig.fig");
  QString text = exportFixtureText();
  text.replace(QStringLiteral("$x^2$"), QStringLiteral("\\\\undefinedmacro"));
  ASSERT_TRUE(testsupport::writeFile(fig, text.toUtf8()));
  ASSERT_TRUE(openFigure(fig));

  const QList<SeenBox> seen = exportShowingBoxes(
      EXPORT_ROW_PDF, [](Ui_ExportDlgForm *form) { form->pdfUseLatex->setChecked(true); },
      dir + QStringLiteral("/out.pdf"));
  // One failure must give one box, not one for each program in the chain.
  ASSERT_EQ(seen.size(), 1);
  const SeenBox &box = seen.first();
  EXPECT_EQ(box.title, QStringLiteral("Export failed!"));
  EXPECT_TRUE(box.text.contains(QStringLiteral("failed with exit code"))) << box.text.toStdString();
  // TeX's own message may appear only in the details, which the next check looks at.
  EXPECT_FALSE(box.text.contains(QStringLiteral("Undefined control sequence")))
      << box.text.toStdString();
  EXPECT_TRUE(box.details.contains(QStringLiteral("! Undefined control sequence.")))
      << box.details.toStdString();
  // Pixel limits that a box with the whole LaTeX log in its text would exceed.
  EXPECT_LT(box.size.height(), 400) << "the box is " << box.size.height() << " pixels tall";
  EXPECT_LT(box.size.width(), 1000);
}

TEST_F(ExportFailureBoxesTest, AViewerThatCannotStartIsNamedAsItRan) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev", "gs"}));
  const QString dir = folder(QStringLiteral("no-viewer"));
  const QString fig = dir + QStringLiteral("/fig.fig");
  ASSERT_TRUE(writeExportFixture(fig));
  ASSERT_TRUE(openFigure(fig));
  // Nothing creates this file, so starting the viewer must fail.
  const QString viewer = dir + QStringLiteral("/missing-viewer");
  // FILENAME stands for the exported file: the command ending in "--fit FILENAME" has to be
  // reported as ending in "--fit" and the path of out.pdf.
  externalProgramsPreferences.pdfViewerPath = viewer + QStringLiteral(" --fit FILENAME");
  const QString out = dir + QStringLiteral("/out.pdf");

  const QList<SeenBox> seen = exportShowingBoxes(
      EXPORT_ROW_PDF, [](Ui_ExportDlgForm *form) { form->pdfOpenInViewer->setChecked(true); }, out);
  // The export itself worked; only the viewer failed, and the PDF stays.
  EXPECT_GT(QFileInfo(out).size(), 0);
  ASSERT_EQ(seen.size(), 1);
  const QString &report = seen.first().text;
  EXPECT_TRUE(report.contains(viewer + QStringLiteral(" --fit ") + out)) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("No such file or directory"))) << report.toStdString();
  EXPECT_FALSE(report.contains(QStringLiteral("FILENAME"))) << report.toStdString();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
