// Exports as a new user makes them, through File > Export... of the real
// main window with the real format rows and the real fig2dev, latex and gs:
// every row at its default options, Export Again, "Fit to page", and a
// converter that cannot be found.

#include "ExportSession.h"
#include "exportFixture.h"

#include "fig/externalPrograms.h"
#include "fig/paper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace TRAZEL_UNITY_ID {

namespace {

using ExportSessionRowsTest = ExportSessionTest;

// One export of the loop below. The rows with a mode appear three times: modes 0 and 1 write the
// graphics file, and mode 2 the TeX text that goes with it, under another extension.
struct RowCase {
  int row;
  int mode; // PsTeX and PdfTeX: the mode combo's index
  const char *ext;
  QByteArray magic; // within the file's first 4000 bytes
};

TEST_F(ExportSessionRowsTest, EveryRowAtItsDefaultsWritesItsFormatAndExportAgainRepeatsIt) {
  // The magic is searched for and not compared with the start, since some formats, such as EMF,
  // carry their mark further in. In "\x89PNG" the escape ends before the P, which is no hex digit.
  const QList<RowCase> cases = {
      {EXPORT_ROW_BITMAP, 0, "png", "\x89PNG"},
      {EXPORT_ROW_DXF, 0, "dxf", "SECTION"},
      {EXPORT_ROW_EPIC, 0, "tex", "\\setlength"},
      {EXPORT_ROW_GERBER, 0, "gbx", "G04"},
      {EXPORT_ROW_IBMGL, 0, "ibmgl", "IN;"},
      {EXPORT_ROW_LATEX, 0, "tex", "\\setlength"},
      {EXPORT_ROW_MAP, 0, "map", "<!DOCTYPE HTML"},
      {EXPORT_ROW_METAFILE, 0, "emf", " EMF"},
      {EXPORT_ROW_METAFONT, 0, "mf", "-L mf"},
      {EXPORT_ROW_METAPOST, 0, "mp", "-L (m)mp"},
      {EXPORT_ROW_PDF, 0, "pdf", "%PDF-"},
      {EXPORT_ROW_POSTSCRIPT, 0, "ps", "%!PS-Adobe"},
      {EXPORT_ROW_EPS, 0, "eps", "%!PS-Adobe-3.0 EPSF"},
      {EXPORT_ROW_PDFTEX, 0, "pdf", "%PDF-"},
      {EXPORT_ROW_PDFTEX, 1, "pdf", "%PDF-"},
      {EXPORT_ROW_PDFTEX, 2, "pdftex_t", "\\begin{picture}"},
      {EXPORT_ROW_PSTEX, 0, "ps", "%!PS-Adobe"},
      {EXPORT_ROW_PSTEX, 1, "ps", "%!PS-Adobe"},
      {EXPORT_ROW_PSTEX, 2, "pstex_t", "\\begin{picture}"},
      {EXPORT_ROW_PIC, 0, "pic", ".PS"},
      {EXPORT_ROW_PICT2E, 0, "tex", "\\begin{picture}"},
      {EXPORT_ROW_PSTRICKS, 0, "pstricks", "pspicture"},
      {EXPORT_ROW_SVG, 0, "svg", "<svg"},
      {EXPORT_ROW_TIKZ, 0, "tikz", "tikzpicture"},
      {EXPORT_ROW_TK, 0, "tk", "canvas"},
      {EXPORT_ROW_PTK, 0, "ptk", "Canvas"},
  };
  const QString dir = folder(QStringLiteral("rows"));
  const QString fig = dir + QStringLiteral("/fig.fig");
  ASSERT_TRUE(writeExportFixture(fig));
  // Opened once for all the cases, so each export also has to leave the document fit for the next.
  ASSERT_TRUE(openFigure(fig));

  for (const RowCase &c : cases) {
    SCOPED_TRACE(exportRowText(c.row).toStdString() + " mode " + std::to_string(c.mode));
    ExportRequest request;
    request.row = c.row;
    // Row and mode are both in the name, so the modes of one row do not overwrite each other, and
    // the checks after the loop can find the SVG and PostScript files again as mode 0.
    request.exportFile = dir + QStringLiteral("/out%1-%2.%3").arg(c.row).arg(c.mode).arg(c.ext);
    const int mode = c.mode;
    // Both combos are set for every row, which spares a distinction here; rows without a mode have
    // 0 in the table. The mode is captured by value because the request is copied for Export
    // Again.
    request.setUp = [mode](Ui_ExportDlgForm *form) {
      form->cbPsTexMode->setCurrentIndex(mode);
      form->cbPdfTexMode->setCurrentIndex(mode);
    };
    const ExportOutcome outcome = runExport(request);
    EXPECT_TRUE(outcome.dialogShown);
    EXPECT_TRUE(outcome.boxes.isEmpty())
        << (outcome.boxes.isEmpty() ? std::string() : outcome.boxes[0].text.toStdString());
    // An assertion and not an expectation, because the next line reads the first entry.
    ASSERT_EQ(outcome.fileQuestions.size(), 1);
    EXPECT_EQ(outcome.fileQuestions[0].filter, QStringLiteral("*.") + c.ext);
    EXPECT_TRUE(outcome.exported);
    EXPECT_EQ(outcome.status, "File exported");
    EXPECT_TRUE(testsupport::readFile(request.exportFile).left(4000).contains(c.magic))
        << testsupport::readFile(request.exportFile).left(200).constData();

    // Export Again writes it once more without the dialog.
    ASSERT_TRUE(QFile::remove(request.exportFile));
    ExportRequest again = request;
    again.again = true;
    const ExportOutcome repeated = runExport(again);
    EXPECT_FALSE(repeated.dialogShown);
    EXPECT_TRUE(repeated.exported);
    EXPECT_EQ(repeated.status, "File exported");
  }

  // The texts arrive readable: in the SVG as XML, in the PostScript for gs.
  const QString svg = dir + QStringLiteral("/out%1-0.svg").arg(EXPORT_ROW_SVG);
  QFile svgFile(svg);
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svgFile);
  QString texts;
  // atEnd() also becomes true at an error, so the loop ends on malformed XML too, and hasError()
  // afterwards tells the two apart.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isCharacters())
      texts += xml.text();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Gr\u00fc\u00dfe")));
  // The txtwrite device turns the page back into text and "-" sends it to standard output; -q
  // keeps the startup messages of gs out of it.
  const ProgramOutcome text = runProgram(
      QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite", "-sOutputFile=-",
                             dir + QStringLiteral("/out%1-0.ps").arg(EXPORT_ROW_POSTSCRIPT)});
  ASSERT_TRUE(text.succeeded()) << text.standardError.constData();
  EXPECT_TRUE(QString::fromUtf8(text.standardOutput).contains(QStringLiteral("Gr\u00fc\u00dfe")))
      << text.standardOutput.constData();
}

// Coordinates are in Fig units, 1200 to the inch: a box from 1200 to 7200 is 6000 units or 5 in
// wide. The expected value is the magnification in percent that the button must set.
struct FitCase {
  const char *name;
  bool landscape;
  int x1, y1; // the figure's box from (1200, 1200)
  int row;    // the format row whose page is shown
  int paperRow;
  int expected;
};

TEST_F(ExportSessionRowsTest, FitToPageForThePaperOfThePageShown) {
  const int a4 = PAPER_A4 + 1; // rows of the paper lists: 0 is "None"
  const int a3 = PAPER_A4 + 2; // the paper after A4
  ASSERT_STREQ(paper_sizes[a3 - 1].shortName, "A3");
  // The fixed values match the paper less one inch: Letter leaves 8.5 - 1 = 7.5 in, and 7.5 / 4 =
  // 187.5 %, rounded to 188. The tiny box, 10 units wide, would need far more than 10000 %, so its
  // value is a ceiling. The A3 case takes its value from fitToPageMagnification() itself, so it
  // checks which paper the dialog passes on, not the arithmetic.
  const QList<FitCase> cases = {
      {"A4 portrait, 5 x 2.5 in", false, 7200, 4200, EXPORT_ROW_POSTSCRIPT, a4, 145},
      {"A4 landscape", true, 7200, 4200, EXPORT_ROW_POSTSCRIPT, a4, 214},
      {"Letter, 4 in square", false, 6000, 6000, EXPORT_ROW_POSTSCRIPT, PAPER_LETTER + 1, 188},
      {"tiny figure", false, 1210, 1210, EXPORT_ROW_POSTSCRIPT, a4, 10000},
      {"None: the document's A4", false, 7200, 4200, EXPORT_ROW_POSTSCRIPT, 0, 145},
      {"PDF page on A3", false, 7200, 4200, EXPORT_ROW_PDF, a3,
       fitToPageMagnification({1200, 1200, 7200, 4200}, a3 - 1, false)},
  };
  const QString dir = folder(QStringLiteral("fit"));
  int n = 0;
  for (const FitCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QString fig = dir + QStringLiteral("/fit%1.fig").arg(n++);
    // A header followed by one closed box: five points, the last the same as the first. The header
    // names A4, which is the paper the "None" case has to fall back to.
    const QByteArray text = QByteArray("#FIG 3.2\n") + (c.landscape ? "Landscape" : "Portrait") +
                            "\nCenter\nInches\nA4\n100.00\nSingle\n-2\n1200 2\n"
                            "2 2 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n\t 1200 1200 " +
                            QByteArray::number(c.x1) + " 1200 " + QByteArray::number(c.x1) + " " +
                            QByteArray::number(c.y1) + " 1200 " + QByteArray::number(c.y1) +
                            " 1200 1200\n";
    ASSERT_TRUE(testsupport::writeFile(fig, text));
    ASSERT_TRUE(openFigure(fig));
    ExportRequest request;
    request.row = c.row;
    // Only the value in the dialog matters, so the dialog is left without exporting and no file
    // name is given.
    request.pressCancel = true;
    // Stays at -1 if the setup function is never called, which no case expects.
    int magnification = -1;
    const int paperRow = c.paperRow;
    request.setUp = [&magnification, paperRow](Ui_ExportDlgForm *form) {
      // Both pages start from A4 and only the one shown then gets the case's paper. If the button
      // read the hidden page's combo, the PDF case would be worked out for A4 instead of A3.
      form->cbPsPageFormat->setCurrentIndex(PAPER_A4 + 1);
      form->cbPdfPageFormat->setCurrentIndex(PAPER_A4 + 1);
      QComboBox *paper = form->stackedWidget->currentIndex() == EXPORT_ROW_PDF
                             ? form->cbPdfPageFormat
                             : form->cbPsPageFormat;
      paper->setCurrentIndex(paperRow);
      // click() runs the button's slots before it returns, so the value can be read on the next
      // line.
      form->btFitToPage->click();
      magnification = form->magnification->value();
    };
    const ExportOutcome outcome = runExport(request);
    EXPECT_TRUE(outcome.dialogShown);
    EXPECT_EQ(magnification, c.expected);
  }
}

TEST_F(ExportSessionRowsTest, AConverterThatCannotBeFoundLeavesTheOldFile) {
  const QString dir = folder(QStringLiteral("nofig2dev"));
  const QString fig = dir + QStringLiteral("/fig.fig");
  ASSERT_TRUE(writeExportFixture(fig));
  ASSERT_TRUE(openFigure(fig));
  const QString out = dir + QStringLiteral("/out.svg");
  ASSERT_TRUE(testsupport::writeFile(out, "old content"));

  const QByteArray path = qgetenv("PATH");
  // The document's folder holds no programs, so no converter can be found through PATH. The figure
  // is opened before this, with the usual PATH.
  qputenv("PATH", QFile::encodeName(dir));
  ExportRequest request;
  request.row = EXPORT_ROW_SVG;
  request.exportFile = out;
  const ExportOutcome outcome = runExport(request);
  // Restored before the first check, and with no assertion in between that could return early, so
  // that later tests find their programs again.
  qputenv("PATH", path);

  EXPECT_TRUE(outcome.showedBox(QStringLiteral("Export failed!")));
  EXPECT_FALSE(outcome.statusMessages.contains(QStringLiteral("File exported")));
  EXPECT_EQ(testsupport::readFile(out), "old content");
  // Only the chosen file (and the figure) stand in the document's folder.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{"fig.fig", "out.svg"}));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
