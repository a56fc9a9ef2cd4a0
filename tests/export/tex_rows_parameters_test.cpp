// The parameter lines of the PostScript, PDF, PsTeX and PdfTeX rows, each
// run through the real fig2dev, the rows' widget states and "Fit to page".

#include "TexExportHarness.h"

#include "export/PdfOptions.h"
#include "export/PostScriptOptions.h"
#include "export/TexPartsOptions.h"
#include "model/settings.h"

#include <functional>

namespace TRAZEL_UNITY_ID {

using namespace texexport;

namespace {

// One row of the table: widget changes made on a freshly opened row and the parameter line they
// should give. An empty set function stands for the row's defaults.
struct ParameterCase {
  const char *name;
  int row;
  std::function<void(Ui_ExportDlgForm &)> set;
  const char *text;
};

// Mode 0 gives both parts, 1 the graphics and 2 the text with its LaTeX commands.
void pstexMode(Ui_ExportDlgForm &f, int mode) {
  f.cbPsTexMode->setCurrentIndex(mode);
}

// The word foo is a dummy: fig2dev's -p, -l and -C take an argument in its PostScript and PDF
// drivers but ignore it. In the pstex_t and pdftex_t lines -p is different and names the graphics
// file the text is laid over.
const ParameterCase parameterCases[] = {
    {"ps defaults", EXPORT_ROW_POSTSCRIPT, {}, "-L ps -F -z A4 -p foo -c"},
    {"ps paper None", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.cbPsPageFormat->setCurrentIndex(0); }, "-L ps -F -p foo -c"},
    {"ps Letter", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.cbPsPageFormat->setCurrentIndex(1); },
     "-L ps -F -z Letter -p foo -c"},
    {"ps JIS B0, the last row", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.cbPsPageFormat->setCurrentIndex(29); },
     "-L ps -F -z B0 -p foo -c"},
    {"ps landscape centred", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) {
       // Index 1 turns -p foo into -l foo, and justification 0 keeps -c. The next case shows that
       // justification 1 gives -e.
       f.cbOrientation->setCurrentIndex(1);
       f.cbJustification->setCurrentIndex(0);
     },
     "-L ps -F -z A4 -l foo -c"},
    {"ps flush left", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.cbJustification->setCurrentIndex(1); },
     "-L ps -F -z A4 -p foo -e"},
    {"ps multiple pages overlapping", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) {
       // The three widgets append -M, -O and -A in this order. The order matters because the test
       // compares whole lines.
       f.cbMultiplePages->setCurrentIndex(1);
       f.overlapMargins->setChecked(true);
       f.cbPsPreview->setCurrentIndex(1);
     },
     "-L ps -F -z A4 -p foo -c -M -O -A"},
    {"ps colour TIFF grey", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) {
       // Preview entry 3 gives -C with its dummy argument and entry 2, in the next case, gives -T.
       f.cbPsPreview->setCurrentIndex(3);
       f.psGrayscale->setChecked(true);
     },
     "-L ps -F -z A4 -p foo -c -C foo -N"},
    {"ps monochrome TIFF", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.cbPsPreview->setCurrentIndex(2); }, "-L ps -F -z A4 -p foo -c -T"},
    {"ps title offsets anonymous", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) {
       // The expected line shows the title quoted for display, with the inner quote tripled. That
       // is the form QProcess::splitCommand reads back as one literal quote.
       f.psTitle->setText(QStringLiteral("a\"b c"));
       f.xOffset->setValue(10);
       f.yOffset->setValue(20);
       f.psAnonymous->setChecked(true);
     },
     "-L ps -F -z A4 -p foo -c -n \"a\"\"\"b c\" -x 10 -y 20 -a"},
    {"ps magnification", EXPORT_ROW_POSTSCRIPT,
     [](Ui_ExportDlgForm &f) { f.magnification->setValue(150); },
     "-L ps -m 1.5 -F -z A4 -p foo -c"},
    {"pdf defaults", EXPORT_ROW_PDF, {}, "-L pdf -F -z A4 -p foo -c"},
    {"pdf all pieces", EXPORT_ROW_PDF,
     [](Ui_ExportDlgForm &f) {
       // The PDF page has its own widgets, so each piece is set again here to show that none is
       // read from the PostScript page.
       f.cbPdfPageFormat->setCurrentIndex(3);
       f.cbPdfOrientation->setCurrentIndex(1);
       f.cbPdfJustification->setCurrentIndex(0);
       f.cbPdfMultiplePages->setCurrentIndex(1);
       f.pdfOverlapMargins->setChecked(true);
       f.pdfGrayscale->setChecked(true);
       f.pdfTitle->setText(QStringLiteral("Plan"));
       f.pdfxOffset->setValue(5);
       f.pdfyOffset->setValue(7);
       f.pdfAnonymous->setChecked(true);
     },
     "-L pdf -F -z Tabloid -l foo -c -M -O -N -n Plan -x 5 -y 7 -a"},
    {"pstex both parts", EXPORT_ROW_PSTEX, {}, "-L pstex -F -L pstex_t -E 0 -p fig.eps"},
    {"pstex graphics only", EXPORT_ROW_PSTEX,
     [](Ui_ExportDlgForm &f) {
       pstexMode(f, 1);
       f.pstexTitle->setText(QStringLiteral("a b"));
       // Despite its name this is the anonymous box of the PsTeX row, and it gives the -a below.
       f.pdfAnonymous_2->setChecked(true);
       // The fontspec and encoding choices belong to the text part, so setting them must leave no
       // trace in a line for the graphics.
       f.pstexNoFontspec->setChecked(true);
       f.cbPstexEncoding->setCurrentIndex(2);
     },
     "-L pstex -F -n \"a b\" -a"},
    {"pstex text only", EXPORT_ROW_PSTEX,
     [](Ui_ExportDlgForm &f) {
       pstexMode(f, 2);
       // The title belongs to the graphics part and must not show up here. The encoding gives -E 2
       // and the fontspec box gives -F.
       f.pstexTitle->setText(QStringLiteral("unused"));
       f.pstexNoFontspec->setChecked(true);
       f.cbPstexEncoding->setCurrentIndex(2);
     },
     "-L pstex_t -E 2 -F -p fig.eps"},
    {"pstex both parts, every option", EXPORT_ROW_PSTEX,
     [](Ui_ExportDlgForm &f) {
       // Magnification has to reach both parts, or text and graphics would no longer line up. The
       // title goes to the graphics alone, and encoding and overlay name to the text alone.
       f.magnification->setValue(150);
       f.pstexTitle->setText(QStringLiteral("T"));
       f.cbPstexEncoding->setCurrentIndex(1);
       // Switched off before the name is typed, so that the typed name counts and not the fig.eps
       // derived from the base name.
       f.useDefaultPstexOverlayFile->setChecked(false);
       f.pstexOverlay->setText(QStringLiteral("art/my fig.eps"));
     },
     "-L pstex -m 1.5 -F -n T -L pstex_t -m 1.5 -E 1 -p \"art/my fig.eps\""},
    {"pdftex both parts", EXPORT_ROW_PDFTEX, {}, "-L pdftex -F -L pdftex_t -E 0 -p fig.pdf"},
    {"pdftex text only", EXPORT_ROW_PDFTEX,
     [](Ui_ExportDlgForm &f) {
       f.cbPdfTexMode->setCurrentIndex(2);
       f.pdftexNoFontspec->setChecked(true);
     },
     "-L pdftex_t -E 0 -F -p fig.pdf"},
};

// The runs a parameter set stands for: both parts of PsTeX and PdfTeX in
// their first mode, else the one set.
QList<Fig2devParameters> runsOf(ExportOptions *options, int row, Ui_ExportDlgForm &form) {
  const bool tex = row == EXPORT_ROW_PSTEX || row == EXPORT_ROW_PDFTEX;
  // For the PostScript and PDF rows this reads the PdfTeX box, but the value is not used because
  // tex is false.
  const int mode = row == EXPORT_ROW_PSTEX ? form.cbPsTexMode->currentIndex()
                                           : form.cbPdfTexMode->currentIndex();
  if (tex && mode == TEX_PARTS_BOTH) {
    // The cast is unchecked and relies on options coming from h.open with this same row.
    auto *parts = static_cast<TexPartsOptions *>(options);
    // The line shown to the user joins both parts, but fig2dev writes one output language per run,
    // so each part needs its own call.
    return {parts->getFig2devParameters(true, QString()),
            parts->getFig2devParameters(false, QString())};
  }
  return {options->getFig2devParameters()};
}

class TexRowsParameters : public testsupport::HookedTest {
protected:
  // The expected PostScript and PDF lines contain -F, fig2dev's switch for font sizes in 1/72
  // inch, so the preference is set before each test.
  void SetUp() override { gridPreferences.fontBase72dpi = true; }
};

} // namespace

TEST_F(TexRowsParameters, TableOfExamplesRunsThroughFig2dev) {
  for (const ParameterCase &c : parameterCases) {
    SCOPED_TRACE(c.name);
    // A new form for each case keeps the widget changes of one case out of the next.
    FormHarness h;
    ASSERT_TRUE(h.loaded);
    ExportOptions *options = h.open(c.row);
    ASSERT_NE(options, nullptr);
    // Must come before the case's own changes: it fills in the default overlay names fig.eps and
    // fig.pdf, which a case may then replace.
    options->setBaseName(QStringLiteral("fig"));
    if (c.set)
      c.set(h.form);
    // Brings the enabled states in line with the values just set before the parameters are read.
    options->setWidgetState();
    EXPECT_EQ(options->getFig2devParameters().text().toStdString(), c.text);

    int part = 0;
    for (const Fig2devParameters &p : runsOf(options, c.row, h.form)) {
      // Numbered so that the second part does not overwrite the first and each can be checked by
      // itself.
      const QString out = h.folders.exportFile(QStringLiteral("out%1").arg(part++));
      const ProgramOutcome run =
          runProgram(QStringLiteral("fig2dev"), p.arguments() + QStringList{h.figFile, out});
      EXPECT_TRUE(run.succeeded()) << p.text().toStdString() << "\n"
                                   << run.standardError.toStdString();
      // A run that reports success but leaves an empty file counts as a failure too.
      EXPECT_GT(QFileInfo(out).size(), 0) << p.text().toStdString();
    }
  }
}

TEST_F(TexRowsParameters, TitleWithBlanksStaysOneArgument) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *ps = h.open(EXPORT_ROW_POSTSCRIPT);
  h.form.psTitle->setText(QStringLiteral("a\"b c"));
  const QStringList args = ps->getFig2devParameters().arguments();
  const int at = args.indexOf(QStringLiteral("-n"));
  // With -n missing, at would be -1 and the next line would compare the first argument instead.
  ASSERT_GE(at, 0);
  // The argument list holds the raw title. Quoting belongs to the displayed text and would end up
  // in the document title if it were passed on.
  EXPECT_EQ(args.value(at + 1), QStringLiteral("a\"b c"));

  // The quote and the blank arrive in the PostScript as typed.
  const QString out = h.folders.exportFile(QStringLiteral("title.ps"));
  const ProgramOutcome run =
      runProgram(QStringLiteral("fig2dev"), args + QStringList{h.figFile, out});
  ASSERT_TRUE(run.succeeded()) << run.standardError.toStdString();
  // The newline in the pattern makes sure that nothing follows the title on its line.
  EXPECT_TRUE(testsupport::readFile(out).contains("%%Title: a\"b c\n"));
}

TEST_F(TexRowsParameters, DocumentPageSetupLoadsTheBoxes) {
  ExportFixtureOptions o;
  o.landscape = true;
  o.paper = QStringLiteral("B5");
  FormHarness h(o);
  ASSERT_TRUE(h.loaded);
  // Changed before the row is opened, because opening it is what loads the boxes from the
  // document.
  h.doc.flushLeft = false;
  h.doc.multiplePages = true;
  ExportOptions *ps = h.open(EXPORT_ROW_POSTSCRIPT);
  EXPECT_EQ(h.form.cbPsPageFormat->currentText(), QStringLiteral("JIS B5  ( 182mm x  257mm)"));
  // Rows 0 to 29, where row 0 is None and row 29 is JIS B0, as the table of examples uses them.
  EXPECT_EQ(h.form.cbPsPageFormat->count(), 30);
  EXPECT_EQ(h.form.cbOrientation->currentIndex(), 1);
  EXPECT_EQ(h.form.cbJustification->currentIndex(), 0);
  EXPECT_EQ(h.form.cbMultiplePages->currentIndex(), 1);
  EXPECT_EQ(ps->getFig2devParameters().text(), QStringLiteral("-L ps -F -z B5 -l foo -c -M"));
  h.open(EXPORT_ROW_PDF);
  // B5 is row 24. The tests address papers by row number, so inserting a paper in the list shifts
  // these numbers.
  EXPECT_EQ(h.form.cbPdfPageFormat->currentIndex(), 24);
  EXPECT_EQ(h.form.cbPdfOrientation->currentIndex(), 1);
}

TEST_F(TexRowsParameters, NoDocumentGivesNoParametersAndNoFit) {
  FormHarness h;
  PostScriptOptions ps(&h.form);
  // Without a document there is no paper or drawing to work from, so the parameters must be empty
  // and the fit must leave the magnification as it is.
  ps.initializeValues(nullptr);
  EXPECT_TRUE(ps.getFig2devParameters().isEmpty());
  h.form.magnification->setValue(100);
  ps.onExportFitToPage();
  EXPECT_EQ(h.form.magnification->value(), 100);
}

TEST_F(TexRowsParameters, OverlapMarginsFollowsThePagesBox) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *ps = h.open(EXPORT_ROW_POSTSCRIPT);
  h.form.cbMultiplePages->setCurrentIndex(1);
  h.form.overlapMargins->setChecked(true);
  EXPECT_TRUE(ps->getFig2devParameters().text().endsWith(QStringLiteral(" -M -O")));
  EXPECT_TRUE(h.form.overlapMargins->isEnabled());
  h.form.cbMultiplePages->setCurrentIndex(0);
  // The test does not untick the overlap box, yet -O has to go along with -M, since overlapping
  // means nothing on a single page.
  EXPECT_EQ(ps->getFig2devParameters().text(), QStringLiteral("-L ps -F -z A4 -p foo -c"));
  EXPECT_FALSE(h.form.overlapMargins->isEnabled());
}

TEST_F(TexRowsParameters, LatexRouteDisablesThePlainRouteWidgets) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  h.open(EXPORT_ROW_POSTSCRIPT);
  // The overlap box is enabled just for multiple pages. Without this line it would still be
  // disabled in the last check of psPlain.
  h.form.cbMultiplePages->setCurrentIndex(1);
  QList<QWidget *> psPlain = {h.form.cbPsPageFormat,  h.form.cbOrientation,  h.form.cbJustification,
                              h.form.cbMultiplePages, h.form.overlapMargins, h.form.cbPsPreview,
                              h.form.psGrayscale,     h.form.psTitle,        h.form.xOffset,
                              h.form.yOffset,         h.form.psAnonymous};
  h.form.psUseLatex->setChecked(true);
  for (QWidget *w : psPlain)
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget *w : QList<QWidget *>{h.form.psOpenInViewer, h.form.psUseLatex,
                                     h.form.psOpenTexEnvelope, h.form.magnification})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  h.form.psUseLatex->setChecked(false);
  for (QWidget *w : psPlain)
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

  h.open(EXPORT_ROW_PDF);
  // The page format box is left out on purpose: unlike its PostScript counterpart it stays enabled
  // on the LaTeX route, as the list further down checks.
  QList<QWidget *> pdfPlain = {
      h.form.cbPdfOrientation, h.form.cbPdfJustification, h.form.cbPdfMultiplePages,
      h.form.pdfGrayscale,     h.form.pdfTitle,           h.form.pdfxOffset,
      h.form.pdfyOffset,       h.form.pdfAnonymous,       h.form.pdfOverlapMargins};
  h.form.pdfUseLatex->setChecked(true);
  for (QWidget *w : pdfPlain)
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget *w :
       QList<QWidget *>{h.form.cbPdfPageFormat, h.form.pdfOpenInViewer, h.form.pdfOpenTexEnvelope})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(TexRowsParameters, TexPartsModesSetTheirWidgets) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *pstex = h.open(EXPORT_ROW_PSTEX);
  // The expected enabled states for one mode. The title flag also covers the anonymous box, as
  // both belong to the graphics part.
  struct State {
    int mode;
    bool background, title, fontspec, encoding, useDefault;
  };
  // Mode 1 has no text part, so fontspec, encoding and the overlay default are off. Mode 2 has no
  // graphics part, so background and title are off.
  for (const State s :
       {State{0, true, true, true, true, true}, State{1, true, true, false, false, false},
        State{2, false, false, true, true, true}}) {
    SCOPED_TRACE(s.mode);
    h.form.cbPsTexMode->setCurrentIndex(s.mode);
    EXPECT_EQ(h.form.cbBackground->isEnabled(), s.background);
    EXPECT_EQ(h.form.pstexTitle->isEnabled(), s.title);
    EXPECT_EQ(h.form.pdfAnonymous_2->isEnabled(), s.title);
    EXPECT_EQ(h.form.pstexNoFontspec->isEnabled(), s.fontspec);
    EXPECT_EQ(h.form.cbPstexEncoding->isEnabled(), s.encoding);
    EXPECT_EQ(h.form.useDefaultPstexOverlayFile->isEnabled(), s.useDefault);
    EXPECT_FALSE(h.form.pstexOverlay->isEnabled()); // "Use default" is on
  }
  // The loop ended in mode 2, where the text file is the main output.
  EXPECT_EQ(pstex->getExtension(), QStringLiteral("pstex_t"));
  h.form.cbPsTexMode->setCurrentIndex(0);
  EXPECT_EQ(pstex->getExtension(), QStringLiteral("ps"));
  // A click and not setChecked, because it also sends the clicked signal, as a user's action does.
  h.form.useDefaultPstexOverlayFile->click();
  EXPECT_TRUE(h.form.pstexOverlay->isEnabled());

  ExportOptions *pdftex = h.open(EXPORT_ROW_PDFTEX);
  EXPECT_EQ(pdftex->getExtension(), QStringLiteral("pdf"));
  h.form.cbPdfTexMode->setCurrentIndex(2);
  EXPECT_EQ(pdftex->getExtension(), QStringLiteral("pdftex_t"));
}

TEST_F(TexRowsParameters, BaseNameFillsTheDefaultOverlay) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *pstex = h.open(EXPORT_ROW_PSTEX);
  pstex->setBaseName(QStringLiteral("plan"));
  EXPECT_EQ(h.form.pstexOverlay->text(), QStringLiteral("plan.eps"));
  // The user's own name stays while "Use default" is off...
  h.form.useDefaultPstexOverlayFile->setChecked(false);
  h.form.pstexOverlay->setText(QStringLiteral("art/fig.eps"));
  // The same base name again, this time with a typed name in the field, which has to win.
  pstex->setBaseName(QStringLiteral("plan"));
  EXPECT_EQ(h.form.pstexOverlay->text(), QStringLiteral("art/fig.eps"));
  // ...until the field is emptied.
  h.form.pstexOverlay->clear();
  // With the field empty the default is built again even though "Use default" is still off, and it
  // now takes the new extension: plan.ps instead of plan.eps.
  pstex->setExtension(QStringLiteral("ps"));
  pstex->setBaseName(QStringLiteral("plan"));
  EXPECT_EQ(h.form.pstexOverlay->text(), QStringLiteral("plan.ps"));
  h.open(EXPORT_ROW_PDFTEX)->setBaseName(QStringLiteral("plan"));
  EXPECT_EQ(h.form.pdftexOverlay->text(), QStringLiteral("plan.pdf"));
}

// ---- Fit to page ----------------------------------------------------------

namespace {

// A figure holding one box of width x height FIG units drawn with no line
// width, on paper in the given orientation.
QString boxFigure(int width, int height, const QString &paper, bool landscape) {
  // The box starts at 1200,1200, so its far corner is that plus the size: width 6000 gives x =
  // 7200. At 1200 units to the inch this is 5 inches. The two-argument arg call fills %1 and %2,
  // and the single ones then take %3 and %4.
  return QStringLiteral("#FIG 3.2  Produced by Trazel\n%1\nCenter\nInches\n%2\n100.00\nSingle\n"
                        "-2\n1200 2\n2 2 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                        "\t 1200 1200 %3 1200 %3 %4 1200 %4 1200 1200\n")
      .arg(landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"), paper)
      .arg(1200 + width)
      .arg(1200 + height);
}

struct FitCase {
  const char *name;
  int width, height;
  const char *paper;
  bool landscape;
  // Row 0 is None, which falls back to the document's paper, so it should give the same result as
  // -1.
  int paperRow; // -1: the document's
  int expected;
};

// The values match the paper less one inch in each direction, divided by the figure, with the
// smaller ratio taken and rounded. Letter with a 4 inch square: 7.5 / 4 = 187.5 %, against 10 / 4
// = 250 % for the height, gives 188. A4 with 5 x 2.5 inches: 7.27 / 5 gives 145. The tiny figure
// would need far more than 10000 and is held there.
const FitCase fitCases[] = {
    {"A4, 5 x 2.5 in", 6000, 3000, "A4", false, -1, 145},
    {"A4 landscape", 6000, 3000, "A4", true, -1, 214},
    {"Letter, 4 in square", 4800, 4800, "Letter", false, -1, 188},
    {"tiny figure stops at the box's maximum", 10, 10, "A4", false, -1, 10000},
    {"None fits to the document's paper", 6000, 3000, "A4", false, 0, 145},
    {"None on a Letter document", 4800, 4800, "Letter", false, 0, 188},
    {"JIS B0 row", 6000, 3000, "A4", false, 29, 791},
};

} // namespace

TEST_F(TexRowsParameters, FitToPage) {
  for (const FitCase &c : fitCases) {
    SCOPED_TRACE(c.name);
    FormHarness h({}, boxFigure(c.width, c.height, QString::fromLatin1(c.paper), c.landscape));
    ASSERT_TRUE(h.loaded);
    h.open(EXPORT_ROW_PDF);
    // Opened last, so that its page is the one shown and its paper box decides the fit.
    h.open(EXPORT_ROW_POSTSCRIPT);
    if (c.paperRow >= 0)
      h.form.cbPsPageFormat->setCurrentIndex(c.paperRow);
    h.form.btFitToPage->click();
    EXPECT_EQ(h.form.magnification->value(), c.expected);
  }
}

TEST_F(TexRowsParameters, FitToPageTakesThePaperOfThePageShown) {
  FormHarness h({}, boxFigure(6000, 3000, QStringLiteral("A4"), false));
  ASSERT_TRUE(h.loaded);
  h.open(EXPORT_ROW_POSTSCRIPT);
  h.open(EXPORT_ROW_PDF);
  // A3 is as wide as A4 is high, about 11.69 inches, so 10.69 / 5 gives the same 214 as the A4
  // landscape case.
  h.form.cbPdfPageFormat->setCurrentIndex(15); // ISO A3
  h.form.btFitToPage->click();
  EXPECT_EQ(h.form.magnification->value(), 214);
  // Switches the page without opening the row again. The fit must go back to the PostScript page's
  // A4 and ignore the A3 still chosen on the PDF page.
  h.form.stackedWidget->setCurrentIndex(EXPORT_ROW_POSTSCRIPT);
  h.form.btFitToPage->click();
  EXPECT_EQ(h.form.magnification->value(), 145);
}

TEST_F(TexRowsParameters, FitToPageLeavesAnEmptyDrawingAlone) {
  // A header with no objects, so there is no extent to divide the paper by.
  FormHarness h({}, QStringLiteral("#FIG 3.2\nPortrait\nCenter\nInches\nA4\n100.00\nSingle\n-2\n"
                                   "1200 2\n"));
  ASSERT_TRUE(h.loaded);
  h.open(EXPORT_ROW_POSTSCRIPT);
  // A value other than 100, so that a fall back to full size would be noticed as well.
  h.form.magnification->setValue(120);
  h.form.btFitToPage->click();
  EXPECT_EQ(h.form.magnification->value(), 120);
}

} // namespace TRAZEL_UNITY_ID
