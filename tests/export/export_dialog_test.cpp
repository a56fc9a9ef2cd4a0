// The export dialog on its own: its rows and pages, the refresh of the
// parameter line from every option widget, the general widgets each row
// admits, the binding of a document (its magnification above all) and the
// base names handed to the option objects.

#include "TestEnvironment.h"
#include "exportProbe.h"

#include "export/ExportDlg.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "render/colorFunctions.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// A box of 2400 by 1800 FIG units, at 1200 units to the inch 2in x 1.5in. Its line thickness is 0,
// so the line adds nothing to the size the dialog reports.
const QByteArray FIGURE = "#FIG 3.2\nPortrait\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                          "2 2 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 0 0 2400 0 2400 1800 0 1800 0 0\n";

// The replacement takes every match, so it relies on "100.00" standing in FIGURE once, on the
// magnification line. Another number written that way would change with it.
QByteArray figureAt(const QByteArray &magnification) {
  QByteArray text = FIGURE;
  text.replace("100.00", magnification);
  return text;
}

// Each test gets a new dialog that is never run as a modal one: the tests set widgets directly and
// read the parameter line back. No document is bound until a test binds one.
class ExportDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    set_colors();
    dialog = std::make_unique<ExportDlg>();
    form = dialog->form();
  }

  // Puts a probe with extension ext into row and returns it.
  ExportProbe *probe(int row, const QString &ext = QStringLiteral("prb")) {
    // The test never deletes the probe. It goes to the dialog with the row and is kept here as a
    // plain pointer, to read its counters.
    auto *p = new ExportProbe(form, ext);
    dialog->replaceOptions(row, p);
    return p;
  }

  // Writes bytes to a temporary file and loads it as a document. The checks are EXPECT because
  // ASSERT cannot be used in a function that returns a value, so a failed load still returns a
  // document. The caller owns it and must hold it while the dialog works with it, since the dialog
  // is given only the bare pointer.
  std::unique_ptr<CFigContext> document(const QString &name, const QByteArray &bytes) {
    const QString path = testsupport::tempPath(name);
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    auto doc = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(doc.get(), path));
    return doc;
  }

  std::unique_ptr<ExportDlg> dialog;
  Ui_ExportDlgForm *form = nullptr; // borrows: the dialog's
};

TEST_F(ExportDialogTest, ANewDialogListsTheFormatsAndStandsOnPostscript) {
  EXPECT_EQ(dialog->windowTitle(), "Export figure");
  // Its layout sizes it, and the user may make it larger.
  EXPECT_EQ(dialog->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // Must stop the test on failure: with fewer rows, item(row) below would return null.
  ASSERT_EQ(form->exportFormatList->count(), EXPORT_FORMAT_ROWS);
  for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
    EXPECT_EQ(form->exportFormatList->item(row)->text(), exportRowText(row));
  EXPECT_EQ(form->exportFormatList->currentRow(), EXPORT_ROW_POSTSCRIPT);
  EXPECT_EQ(form->stackedWidget->count(), EXPORT_FORMAT_ROWS);
  EXPECT_EQ(form->stackedWidget->currentWidget(), form->ps);
  EXPECT_EQ(form->groupBoxSpecific->title(), "PostScript Options");
  ASSERT_TRUE(dialog->options(EXPORT_ROW_POSTSCRIPT));
  EXPECT_EQ(form->fig2devParameters->text(),
            dialog->options(EXPORT_ROW_POSTSCRIPT)->getFig2devParameters().text());
  EXPECT_FALSE(dialog->exportedOnce);
}

TEST_F(ExportDialogTest, ARowShowsItsPageTitleAndParametersAndRowsWithoutObjectAreSkipped) {
  ExportProbe *svg = probe(EXPORT_ROW_SVG, QStringLiteral("svg"));
  dialog->replaceOptions(EXPORT_ROW_TK, nullptr);
  auto doc = document(QStringLiteral("rows.fig"), FIGURE);
  dialog->setFigContext(doc.get());
  // Set while the PostScript row is current. The general widgets are shared by the rows, so the
  // value turns up in the SVG row's line below.
  form->borderWidth->setValue(3);

  form->exportFormatList->setCurrentRow(EXPORT_ROW_SVG);
  EXPECT_EQ(form->stackedWidget->currentIndex(), EXPORT_ROW_SVG);
  EXPECT_EQ(form->groupBoxSpecific->title(), "SVG Options");
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -b 3");
  EXPECT_EQ(svg->boundDocument(), doc.get());

  // A row without an option object leaves everything as it was.
  form->exportFormatList->setCurrentRow(EXPORT_ROW_TK);
  EXPECT_EQ(form->stackedWidget->currentIndex(), EXPORT_ROW_SVG);
  EXPECT_EQ(form->groupBoxSpecific->title(), "SVG Options");
  // The current row has no object to build a line from, so the change leaves the SVG line with its
  // old "-b 3".
  form->borderWidth->setValue(4);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -b 3");
}

TEST_F(ExportDialogTest, EachRowChangeSetsTheGeneralWidgetsItAdmits) {
  ExportProbe *all = probe(EXPORT_ROW_POSTSCRIPT, QStringLiteral("ps"));
  ExportProbe *few = probe(EXPORT_ROW_MAP, QStringLiteral("map"));
  few->disabled = {form->borderWidth, form->cbBackground};
  auto doc = document(QStringLiteral("admit.fig"), FIGURE);
  dialog->setFigContext(doc.get());
  // PostScript is already the current row, and selecting it again would signal no change. Going to
  // another row and back makes the dialog set the widgets through the probe.
  form->exportFormatList->setCurrentRow(EXPORT_ROW_MAP);
  form->exportFormatList->setCurrentRow(EXPORT_ROW_POSTSCRIPT);
  form->borderWidth->setValue(5);
  form->cbBackground->setCurrentIndex(1);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -b 5 -g Black");

  // The row changes above have already raised both counters, so the checks below compare with
  // these values and expect exactly one more.
  const int allStates = all->widgetStates;
  const int fewStates = few->widgetStates;
  form->exportFormatList->setCurrentRow(EXPORT_ROW_MAP);
  EXPECT_EQ(few->widgetStates, fewStates + 1);
  EXPECT_FALSE(form->borderWidth->isEnabled());
  // A disabled widget drops its option from the line but keeps its value: "-b 5 -g Black" is back
  // as soon as the PostScript row enables both again.
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe");
  form->exportFormatList->setCurrentRow(EXPORT_ROW_POSTSCRIPT);
  EXPECT_EQ(all->widgetStates, allStates + 1);
  EXPECT_TRUE(form->borderWidth->isEnabled());
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -b 5 -g Black");
}

// Changes w the way its connected signal reports; false when it cannot be
// changed (a combo box with one item, a checked radio button).
bool change(QWidget *w) {
  // The edit inside a spin box or an editable combo box is also a QLineEdit. It is passed over
  // here, since its owner is changed as a whole.
  if (qobject_cast<QAbstractSpinBox *>(w->parent()) || qobject_cast<QComboBox *>(w->parent()))
    return false;
  if (auto *check = qobject_cast<QCheckBox *>(w)) {
    check->toggle();
    return true;
  }
  if (auto *combo = qobject_cast<QComboBox *>(w)) {
    if (combo->count() < 2)
      return false;
    // Goes on to the next item and wraps round: with 3 items, index 2 goes to 0. With one item the
    // index would stay the same and no signal would come, hence the count check.
    combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    return true;
  }
  if (auto *real = qobject_cast<QDoubleSpinBox *>(w)) {
    if (real->minimum() == real->maximum())
      return false;
    // Goes to the maximum, or to the minimum when already there, so the value is sure to differ
    // and the signal to come.
    real->setValue(real->value() < real->maximum() ? real->maximum() : real->minimum());
    return true;
  }
  if (auto *whole = qobject_cast<QSpinBox *>(w)) {
    if (whole->minimum() == whole->maximum())
      return false;
    whole->setValue(whole->value() < whole->maximum() ? whole->maximum() : whole->minimum());
    return true;
  }
  if (auto *edit = qobject_cast<QLineEdit *>(w)) {
    // A disabled edit ignores keys. A typed key, unlike setText, also emits textEdited, so a
    // connection to either text signal is reached.
    edit->setEnabled(true);
    QTest::keyClick(edit, Qt::Key_X);
    return true;
  }
  if (auto *radio = qobject_cast<QRadioButton *>(w)) {
    if (radio->isChecked())
      return false;
    radio->setChecked(true);
    return true;
  }
  return false;
}

TEST_F(ExportDialogTest, EveryOptionWidgetRefreshesTheParameterLineButTheExcludedOnes) {
  const QStringList excluded = {"btFitToPage",
                                "tabBitmapRendering",
                                "bitmapOpenTexEnvelope",
                                "cbGsDpi",
                                "pdfUseLatex",
                                "pdfOpenInViewer",
                                "pdfOpenTexEnvelope",
                                "psUseLatex",
                                "psOpenInViewer",
                                "psOpenTexEnvelope",
                                "epsUseLatex",
                                "epsOpenInViewer",
                                "epsOpenTexEnvelope",
                                "useDefaultPdftexOverlayFile",
                                "useDefaultPstexOverlayFile",
                                "pdfAnonymous_2"};
  // The probe stands in the row shown and watches the dialog's refreshes.
  ExportProbe *watch = probe(EXPORT_ROW_CUSTOM);
  // The probe counts a build before it looks for a document, so this test needs none bound.
  form->exportFormatList->setCurrentRow(EXPORT_ROW_CUSTOM);
  int changed = 0;
  for (QWidget *container :
       {static_cast<QWidget *>(form->groupBoxGeneral), static_cast<QWidget *>(form->groupBoxGrid),
        static_cast<QWidget *>(form->stackedWidget)}) {
    // The search goes through the pages of all rows, not just the one shown, so options on hidden
    // pages are tested too.
    for (QWidget *w : container->findChildren<QWidget *>()) {
      const int before = watch->parameterBuilds;
      if (!change(w))
        continue;
      ++changed;
      if (excluded.contains(w->objectName()))
        EXPECT_EQ(watch->parameterBuilds, before) << w->objectName().toStdString();
      else
        EXPECT_GT(watch->parameterBuilds, before) << w->objectName().toStdString();
    }
  }
  // The general and grid groups at least: two spin boxes, four combo boxes
  // and a radio button.
  EXPECT_GE(changed, 7);
}

TEST_F(ExportDialogTest, BindingReachesEveryRowAndKeepsTheDocumentUnmodified) {
  ExportProbe *a = probe(EXPORT_ROW_GERBER);
  ExportProbe *b = probe(EXPORT_ROW_CUSTOM);
  auto doc = document(QStringLiteral("bind.fig"), figureAt("62.50"));
  dialog->setFigContext(doc.get());
  EXPECT_EQ(a->boundDocument(), doc.get());
  EXPECT_EQ(b->boundDocument(), doc.get());
  // The box holds whole percents and shows 62, but binding must not write that back: the document
  // keeps 62.5, and the line below says 0.625.
  EXPECT_EQ(form->magnification->value(), 62);
  EXPECT_FLOAT_EQ(doc->magnification, 62.5f);
  EXPECT_FALSE(doc->modified);
  form->exportFormatList->setCurrentRow(EXPORT_ROW_GERBER);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -m 0.625");
  // 2in x 1.5in times 0.625.
  EXPECT_EQ(form->lbFigureSize->text(), "1.25in x 0.9375in");

  // A change in the box is a change of the document.
  form->magnification->setValue(80);
  EXPECT_FLOAT_EQ(doc->magnification, 80.0f);
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -m 0.8");

  auto big = document(QStringLiteral("bind-big.fig"), figureAt("12000.00"));
  dialog->setFigContext(big.get());
  // The box stops at 10000 while the document keeps 12000. The line follows the limit: "-m 100",
  // not 120.
  EXPECT_EQ(form->magnification->value(), 10000);
  EXPECT_FLOAT_EQ(big->magnification, 12000.0f);
  EXPECT_FALSE(big->modified);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -m 100");
}

TEST_F(ExportDialogTest, TheFilesOwnMagnificationDecidesOverMinusM) {
  probe(EXPORT_ROW_POSTSCRIPT);
  form->exportFormatList->setCurrentRow(EXPORT_ROW_POSTSCRIPT);
  const QString path = testsupport::tempPath(QStringLiteral("saved150.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, figureAt("150.00")));
  auto doc = document(QStringLiteral("saved150-doc.fig"), figureAt("150.00"));
  dialog->setFigContext(doc.get());
  dialog->setPathAndName(path);
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -m 1.5");
  form->magnification->setValue(100);
  // The file still says 150, so 100 percent has to be written out as "-m 1". Leaving it out, as
  // the lines for a 100 percent figure do, would let the file's 150 decide.
  EXPECT_EQ(form->fig2devParameters->text(), "-L probe -m 1");
}

// The probe's row is not the one shown, so the names must reach it there too. Only the last
// extension is cut, and a dot in a folder name does not count: "/d.x/plain" gives "plain". In
// ".hidden" the leading dot starts the extension, which leaves an empty name.
TEST_F(ExportDialogTest, BaseNamesHandedToTheOptionObjects) {
  ExportProbe *p = probe(EXPORT_ROW_SVG);
  const struct {
    const char *path;
    const char *name;
  } cases[] = {
      {"/d/house.fig", "house"}, {"/d/my.house.fig", "my.house"}, {"house.fig", "house"},
      {"plain", "plain"},        {"/d.x/plain", "plain"},         {"/d/plain", "plain"},
      {"/d/.hidden", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    dialog->setPathAndName(QString::fromUtf8(c.path));
    EXPECT_EQ(p->storedBaseName(), QString::fromUtf8(c.name));
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
