// PsTeX and PdfTeX exports: both parts land beside each other and a LaTeX
// document \input-ing the text part compiles; the text part alone takes its
// "-p" from the overlay field.

#include "TexExportHarness.h"

#include "Processes.h"
#include "model/settings.h"

namespace TRAZEL_UNITY_ID {

using namespace texexport;

namespace {

class TexPartsExport : public testsupport::HookedTest {
protected:
  void SetUp() override {
    // Skipping in the set-up also skips the test body, so a machine without TeX reports these
    // tests as skipped and not as failed.
    if (!testsupport::haveTools({"fig2dev", "latex", "pdflatex", "dvips"}))
      GTEST_SKIP() << "fig2dev, latex, pdflatex or dvips missing";
    // A setting shared by the whole program, not a member of the fixture. It is set before each
    // test creates its harness, so the figure is read and exported under the same value every
    // time.
    gridPreferences.fontBase72dpi = true;
  }
  QString messages() const { return hooks.messageTexts.join(QLatin1Char('\n')); }
};

// Compiles a document beside the exported parts that \input-s textFile.
ProgramOutcome compileDocument(const QString &folder, const QString &textFile, bool pdf) {
  // The exported text part has no preamble, so the document supplies one: graphicx defines
  // \includegraphics, and color the colour commands. The %1 is replaced by the name of the text
  // part.
  const QString document = QStringLiteral("\\documentclass{article}\n"
                                          "\\usepackage{graphicx}\n\\usepackage{color}\n"
                                          "\\begin{document}\n\\input{%1}\n\\end{document}\n")
                               .arg(textFile);
  testsupport::writeFile(folder + QStringLiteral("/doc.tex"), document.toUtf8());
  // Runs inside the export folder, because the names in \input and \includegraphics are relative
  // to it. The first two options make TeX stop with a failing exit code at an error instead of
  // waiting for input.
  return runProgram(pdf ? QStringLiteral("pdflatex") : QStringLiteral("latex"),
                    {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                     QStringLiteral("-no-shell-escape"), QStringLiteral("doc.tex")},
                    -1, folder);
}

// One combination of row and background, with the two file names and the first bytes expected of
// the graphics part.
struct BothPartsCase {
  int row;
  const char *graphicsName;
  const char *textName;
  const char *graphicsMagic;
  bool background;
};

} // namespace

TEST_F(TexPartsExport, BothPartsCompileInADocument) {
  const BothPartsCase cases[] = {
      {EXPORT_ROW_PSTEX, "fig.ps", "fig.pstex_t", "%!PS-Adobe", false},
      {EXPORT_ROW_PSTEX, "fig.ps", "fig.pstex_t", "%!PS-Adobe", true},
      {EXPORT_ROW_PDFTEX, "fig.pdf", "fig.pdftex_t", "%PDF-", false},
      {EXPORT_ROW_PDFTEX, "fig.pdf", "fig.pdftex_t", "%PDF-", true},
  };
  for (const BothPartsCase &c : cases) {
    const bool pdf = c.row == EXPORT_ROW_PDFTEX;
    SCOPED_TRACE(std::string(c.graphicsName) + (c.background ? " with background" : ""));
    // Each case gets its own form and folders, so the exact folder listings below cannot see files
    // of an earlier case.
    FormHarness h;
    ASSERT_TRUE(h.loaded);
    ExportOptions *options = h.open(c.row);
    options->setBaseName(QStringLiteral("fig"));
    if (c.background) {
      ASSERT_GT(h.form.cbBackground->count(), 5);
      h.form.cbBackground->setCurrentIndex(5); // a colour, not "none"
      // The colour was picked after the row was opened, so the widget state is set again before
      // the line is read. The count of one shows that the colour is neither lost nor added twice.
      options->setWidgetState();
      const QString line = options->getFig2devParameters().text();
      EXPECT_EQ(line.count(QStringLiteral(" -g ")), 1) << line.toStdString();
    }
    const QString exportFile = h.folders.exportFile(QString::fromLatin1(c.graphicsName));
    ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();

    // Listed before the compilation, which puts doc.tex and TeX's own files into the same folder.
    // Just the two parts may be there at this point.
    EXPECT_EQ(folderNames(h.folders.exportFolder),
              (QStringList{QString::fromLatin1(c.graphicsName), QString::fromLatin1(c.textName)}));
    // The folder of the figure must hold nothing but the figure itself, so neither a part nor a
    // temporary file may be left beside it.
    EXPECT_EQ(folderNames(h.folders.documentFolder), QStringList{QStringLiteral("fig.fig")});
    EXPECT_TRUE(testsupport::readFile(exportFile).startsWith(c.graphicsMagic));
    const QByteArray text =
        testsupport::readFile(h.folders.exportFile(QString::fromLatin1(c.textName)));
    // The text part must name the graphics file without a folder. That lets the two parts be moved
    // together and still be found by the document beside them.
    EXPECT_TRUE(text.contains("\\includegraphics{" + QByteArray(c.graphicsName) + "}"))
        << text.toStdString();
    EXPECT_EQ((pdf ? h.form.pdftexOverlay : h.form.pstexOverlay)->text(),
              QString::fromLatin1(c.graphicsName));

    const ProgramOutcome compiled =
        compileDocument(h.folders.exportFolder, QString::fromLatin1(c.textName), pdf);
    // TeX reports errors on standard output, near the end of a long log, so the last 2000 bytes
    // are shown.
    EXPECT_TRUE(compiled.succeeded()) << compiled.standardOutput.right(2000).toStdString();
    EXPECT_TRUE(QFileInfo::exists(
        h.folders.exportFile(pdf ? QStringLiteral("doc.pdf") : QStringLiteral("doc.dvi"))));
  }
}

TEST_F(TexPartsExport, TextOnlyTakesTheOverlayFieldAsOneArgument) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *options = h.open(EXPORT_ROW_PSTEX);
  h.form.cbPsTexMode->setCurrentIndex(2);
  // click() toggles the box and sends the signals of a user's click, so the form reacts as it does
  // in the dialog. The overlay name is entered afterwards.
  h.form.useDefaultPstexOverlayFile->click();
  h.form.pstexOverlay->setText(QStringLiteral("art/my fig.eps"));
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.pstex_t"));
  ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();
  // The blank in the name tests the way to fig2dev: had "-p" been cut at the blank, the name in
  // \includegraphics would end after art/my.
  EXPECT_TRUE(testsupport::readFile(exportFile).contains("\\includegraphics{art/my fig.eps}"));
  EXPECT_EQ(folderNames(h.folders.exportFolder), QStringList{QStringLiteral("fig.pstex_t")});
  EXPECT_EQ(h.form.pstexOverlay->text(), QStringLiteral("art/my fig.eps"));
}

TEST_F(TexPartsExport, GraphicsOnlyWritesOneFile) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  ExportOptions *options = h.open(EXPORT_ROW_PDFTEX);
  options->setBaseName(QStringLiteral("fig"));
  // Index 1 exports the graphics part alone, index 2 the text part alone. The overlay field still
  // takes the name of the graphics file, ready for a later text part.
  h.form.cbPdfTexMode->setCurrentIndex(1);
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.pdf"));
  ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();
  EXPECT_TRUE(testsupport::readFile(exportFile).startsWith("%PDF-"));
  EXPECT_EQ(folderNames(h.folders.exportFolder), QStringList{QStringLiteral("fig.pdf")});
  EXPECT_EQ(h.form.pdftexOverlay->text(), QStringLiteral("fig.pdf"));
}

TEST_F(TexPartsExport, BothPartsRefuseTheTextPartsName) {
  for (const int row : {int(EXPORT_ROW_PSTEX), int(EXPORT_ROW_PDFTEX)}) {
    SCOPED_TRACE(row);
    FormHarness h;
    ASSERT_TRUE(h.loaded);
    ExportOptions *options = h.open(row);
    const QString name =
        row == EXPORT_ROW_PSTEX ? QStringLiteral("fig.pstex_t") : QStringLiteral("fig.pdftex_t");
    const QString exportFile = h.folders.exportFile(name);
    // Emptied so that the count of one below covers the refusal alone. The size is asserted and
    // not merely expected, because first() needs a non-empty list.
    hooks.messageTexts.clear();
    EXPECT_FALSE(options->doExport(h.figFile, exportFile));
    ASSERT_EQ(hooks.messageTexts.size(), 1);
    EXPECT_TRUE(hooks.messageTexts.first().contains(name)) << messages().toStdString();
    EXPECT_TRUE(folderNames(h.folders.exportFolder).isEmpty());
  }
}

// A graphics part fig2dev cannot write ends the export before the text part.
TEST_F(TexPartsExport, FailedGraphicsPartStopsTheExport) {
  // The harness gets text that is no figure, so h.loaded is not asserted here; the export is tried
  // all the same.
  FormHarness h({}, QStringLiteral("not a figure\n"));
  // Reading it was refused in a box of its own; the export adds one.
  const qsizetype before = hooks.messageTexts.size();
  ExportOptions *options = h.open(EXPORT_ROW_PSTEX);
  options->setBaseName(QStringLiteral("fig"));
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.ps"));
  EXPECT_FALSE(options->doExport(h.figFile, exportFile));
  // Exactly one more message: an attempt at the text part after the failure would read the same
  // bad figure and could add a second. The empty folder shows that no partial file stays behind.
  EXPECT_EQ(hooks.messageTexts.size(), before + 1) << messages().toStdString();
  EXPECT_TRUE(folderNames(h.folders.exportFolder).isEmpty());
}

// The text part reads the figure in the encoding its "-E" names: a Polish
// special text in a UTF-8 figure comes out as TeX's own letters.
TEST_F(TexPartsExport, TextPartInIso88592) {
  QString figure = exportFixtureText();
  // Replaces the formula of the shared figure, its special text, with the Polish word. fig2dev
  // passes special text to TeX, so the word can be found in the text part.
  figure.replace(QStringLiteral("$x^2$"), QStringLiteral("\u0141\u00f3d\u017a"));
  FormHarness h({}, figure);
  ASSERT_TRUE(h.loaded);
  ExportOptions *options = h.open(EXPORT_ROW_PSTEX);
  options->setBaseName(QStringLiteral("fig"));
  h.form.cbPsTexMode->setCurrentIndex(2);
  h.form.cbPstexEncoding->setCurrentIndex(2);
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.pstex_t"));
  ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();
  const QByteArray text = testsupport::readFile(exportFile);
  // Shows the translation letter by letter: the crossed L becomes {\L}, the accented o becomes
  // \'o, d stays, and the accented z becomes \'z. The doubled backslashes belong to the C++
  // string.
  EXPECT_TRUE(text.contains("{\\L}\\'od\\'z")) << text.toStdString();
}

// "None" asks for no translation: the text part keeps the figure's UTF-8
// letters, where leaving out "-E" made fig2dev take them for ISO 8859-1.
TEST_F(TexPartsExport, TextPartWithoutTranslationKeepsTheFiguresLetters) {
  QString figure = exportFixtureText();
  figure.replace(QStringLiteral("$x^2$"), QStringLiteral("Caf\u00e9"));
  const struct {
    int row;
    const char *textName;
  } rows[] = {{EXPORT_ROW_PSTEX, "fig.pstex_t"}, {EXPORT_ROW_PDFTEX, "fig.pdftex_t"}};
  // Both rows have their own mode and encoding lists, so the test picks the pair that belongs to
  // the row. Index 2 is the text part alone, and encoding index 0 is "None".
  for (const auto &row : rows) {
    SCOPED_TRACE(row.textName);
    FormHarness h({}, figure);
    ASSERT_TRUE(h.loaded);
    ExportOptions *options = h.open(row.row);
    options->setBaseName(QStringLiteral("fig"));
    const bool pdf = row.row == EXPORT_ROW_PDFTEX;
    (pdf ? h.form.cbPdfTexMode : h.form.cbPsTexMode)->setCurrentIndex(2);
    (pdf ? h.form.cbPdftexEncoding : h.form.cbPstexEncoding)->setCurrentIndex(0);
    const QString exportFile = h.folders.exportFile(QString::fromLatin1(row.textName));
    ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();
    const QByteArray text = testsupport::readFile(exportFile);
    // These two bytes are the accented e in UTF-8. Read as ISO 8859-1 they would count as two
    // separate letters, and the word would not come out unchanged.
    EXPECT_TRUE(text.contains("Caf\xc3\xa9")) << text.toStdString();
  }
}

} // namespace TRAZEL_UNITY_ID
