// The LaTeX route of the PostScript, PDF, EPS and bitmap exports, run with
// the real fig2dev, latex, pdflatex, dvips and GhostScript.

#include "TexExportHarness.h"

#include "export/PaperPageOptions.h"
#include "export/texRoute.h"
#include "fig/paper.h"
#include "model/settings.h"

#include "Processes.h"

#include <cmath>

namespace TRAZEL_UNITY_ID {

using namespace texexport;

namespace {

// Fixture for the tests that run the whole route. The command of one recording viewer is set for
// both PostScript and PDF, so a test can ask which file was opened.
class TexRoute : public testsupport::HookedTest {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here and the test body does not run. TearDown still does,
    // which is harmless because it just assigns defaults.
    if (!testsupport::haveTools({"fig2dev", "latex", "pdflatex", "dvips", "gs"}))
      GTEST_SKIP() << "fig2dev, latex, pdflatex, dvips or gs missing";
    // requestFor sets fontBase72 to match, so direct calls of the route and exports through the
    // form agree on font sizes.
    gridPreferences.fontBase72dpi = true;
    // The preferences are global. EnvelopeWithoutTheFigureIsReported replaces the document frame
    // and relies on this reset to keep it out of the next test.
    exportPreferences = ExportPreferences();
    externalProgramsPreferences.psViewerPath = viewer.line();
    externalProgramsPreferences.pdfViewerPath = viewer.line();
  }
  // The viewer belongs to the fixture and goes away with it, so its command must not stay behind
  // in the global preferences.
  void TearDown() override { externalProgramsPreferences = ExternalProgramsPreferences(); }

  // Streamed into most assertions on a run, so that a failure shows what the route reported.
  QString messages() const { return hooks.messageTexts.join(QLatin1Char('\n')); }

  RecordingViewer viewer;
};

// Names are trimmed before the comparison, so padding in the table does not matter, but case does.
// An unknown name gives -1, which must not be used as an index into paper_sizes.
int paperIndexOf(const char *shortName) {
  for (int i = 0; i < PAPER_SIZE_COUNT; ++i)
    if (QString::fromLatin1(paper_sizes[i].shortName).trimmed() == QLatin1String(shortName))
      return i;
  return -1;
}

// Builds a request for calling runTexRoute without the form. Paper and orientation come from the
// loaded document, so h.loaded has to be checked first. Bitmap tests must add gsDevice and
// resolution themselves.
TexRouteRequest requestFor(const FormHarness &h, TexRouteOutput output, const QString &exportFile) {
  TexRouteRequest r;
  r.output = output;
  r.figFile = h.figFile;
  r.exportFile = exportFile;
  r.fontBase72 = true;
  r.paperIndex = h.doc.paperIndex;
  r.landscape = h.doc.landscape;
  return r;
}

} // namespace

TEST(TexRouteEnvelope, GeometryPaperNames) {
  // Papers the geometry package knows by name give that name, and the B sizes give its JIS names,
  // as in b5j. The others are spelled out in inches from table sizes in 1/1200 inch: for A9, 1748
  // / 1200 = 1.45667 and 2467 / 1200 = 2.05583.
  const struct {
    const char *paper;
    const char *option;
  } cases[] = {
      {"Letter", "letterpaper"},
      {"A4", "a4paper"},
      {"A0", "a0paper"},
      {"E", "ansiepaper"},
      {"B5", "b5j"},
      {"B0", "b0j"},
      {"B6", "b6j"},
      {"Tabloid", "paperwidth=11in,paperheight=17in"},
      {"A9", "paperwidth=1.45667in,paperheight=2.05583in"},
      {"B10", "paperwidth=1.26333in,paperheight=1.76417in"},
  };
  for (const auto &c : cases) {
    const int index = paperIndexOf(c.paper);
    // An assertion, because a -1 from a misspelt name would otherwise go on into
    // geometryPaperOption.
    ASSERT_GE(index, 0) << c.paper;
    EXPECT_EQ(geometryPaperOption(index), QString::fromLatin1(c.option)) << c.paper;
  }
}

TEST(TexRouteEnvelope, TokensAreReplacedWhereverTheyStand) {
  // The paper token stands twice to show that each occurrence is replaced, and the lower-case copy
  // has to survive because matching is case-sensitive.
  const QString envelope = QStringLiteral(
      "PAPERSIZETOKEN PAPERSIZETOKEN papersizetoken PAGEORIENTATIONTOKEN INPUTTEXFILETOKEN");
  EXPECT_EQ(fillTexEnvelope(envelope, paperIndexOf("A4"), true, QStringLiteral("f.pstex_t")),
            QStringLiteral("a4paper a4paper papersizetoken landscape f.pstex_t"));
  // The default frame is checked as well, so an edit to it that drops a token fails here. The
  // quotes around the \input name let LaTeX accept a file name with blanks.
  const QString filled = fillTexEnvelope(ExportPreferences().exportTexDocumentFrame,
                                         paperIndexOf("A4"), true, QStringLiteral("f.pstex_t"));
  EXPECT_TRUE(filled.contains(
      QStringLiteral("\\usepackage[a4paper,landscape,scale=1.0,margin=0pt]{geometry}")));
  EXPECT_TRUE(filled.contains(QStringLiteral("\\input{\"f.pstex_t\"}")));
}

TEST(TexRouteEnvelope, OverlayLosesOnlyTheBackground) {
  // The option -g goes together with its value Blue4. The neighbouring pairs must stay whole and
  // in order, since a value left without its option would be read as something else.
  EXPECT_EQ(withoutBackground({"-m", "1.5", "-g", "Blue4", "-b", "5", "-D", "+50"}),
            (QStringList{"-m", "1.5", "-b", "5", "-D", "+50"}));
}

// ---- Papers ---------------------------------------------------------------

struct PaperCase {
  const char *paper;
  bool landscape;
  bool pdf;
};

// Derives from TexRoute to get its tool check and recording viewer for each parameter set.
class TexRoutePaper : public TexRoute, public ::testing::WithParamInterface<PaperCase> {};

// Through the PostScript and PDF rows with "Use LaTeX..." ticked, into a
// folder named "a #b": a page of the document's paper at the chosen path,
// the special text typeset, the viewer started on it, and nothing else left
// beside the document or the export file.
TEST_P(TexRoutePaper, PageHasThePapersSize) {
  const PaperCase c = GetParam();
  ExportFixtureOptions o;
  o.paper = QString::fromLatin1(c.paper);
  o.landscape = c.landscape;
  FormHarness h(o);
  ASSERT_TRUE(h.loaded);
  // A file of the user's with the name a LaTeX run on fig.fig could easily pick for itself. It has
  // to come through with its content unchanged.
  const QByteArray userTex("% the user's own\n");
  ASSERT_TRUE(testsupport::writeFile(h.folders.documentFile(QStringLiteral("fig.tex")), userTex));
  // Taken after fig.tex is written, so the later comparison expects that file too.
  const QStringList documentBefore = folderNames(h.folders.documentFolder);

  ExportOptions *options = h.open(c.pdf ? EXPORT_ROW_PDF : EXPORT_ROW_POSTSCRIPT);
  (c.pdf ? h.form.pdfUseLatex : h.form.psUseLatex)->setChecked(true);
  (c.pdf ? h.form.pdfOpenInViewer : h.form.psOpenInViewer)->setChecked(true);
  // The second dot shows that the chosen name is used whole and not cut at its first dot.
  const QString exportFile = h.folders.exportFile(c.pdf ? QStringLiteral("fig.final.pdf")
                                                        : QStringLiteral("fig.final.ps"));
  ASSERT_TRUE(options->doExport(h.figFile, exportFile)) << messages().toStdString();

  const QByteArray head = testsupport::readFile(exportFile).left(10);
  EXPECT_TRUE(head.startsWith(c.pdf ? "%PDF-" : "%!PS-Adobe")) << head.toStdString();
  const PaperSize &paper = paper_sizes[paperIndexOf(c.paper)];
  // Table sizes are in 1/1200 inch and points in 1/72 inch. Tabloid, 11 x 17 inches or 13200 x
  // 20400 units, becomes 792 x 1224 points.
  QSizeF expected(paper.width * 72.0 / 1200.0, paper.height * 72.0 / 1200.0);
  if (c.landscape)
    expected.transpose();
  const QSize page = pageSizeInPoints(exportFile, h.folders.root);
  // The measured page comes in whole points while the expected size can have a fraction, hence the
  // tolerance.
  EXPECT_LE(std::abs(page.width() - expected.width()), 1.5) << page.width();
  EXPECT_LE(std::abs(page.height() - expected.height()), 1.5) << page.height();
  // Typeset, $x^2$ reads back as x2. Had the text been drawn literally, the dollar signs and the
  // caret would still be there.
  EXPECT_TRUE(pageText(exportFile).contains(QStringLiteral("x2")));

  // Comparing the whole listing also catches leftovers such as .aux or .log files.
  EXPECT_EQ(folderNames(h.folders.exportFolder), QStringList{QFileInfo(exportFile).fileName()});
  EXPECT_EQ(folderNames(h.folders.documentFolder), documentBefore);
  EXPECT_EQ(testsupport::readFile(h.folders.documentFile(QStringLiteral("fig.tex"))), userTex);
  EXPECT_EQ(viewer.viewed(), exportFile);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, TexRoutePaper,
    ::testing::Values(PaperCase{"A4", false, false}, PaperCase{"A4", true, false},
                      PaperCase{"Tabloid", false, false}, PaperCase{"Tabloid", true, false},
                      PaperCase{"B5", false, false}, PaperCase{"B5", true, false},
                      PaperCase{"A4", false, true}, PaperCase{"A4", true, true},
                      PaperCase{"Tabloid", false, true}, PaperCase{"Tabloid", true, true},
                      PaperCase{"B5", false, true}, PaperCase{"B5", true, true}),
    [](const ::testing::TestParamInfo<PaperCase> &info) {
      // GoogleTest needs unique names made of letters, digits and underscores, so the parts are
      // joined without separators, as in PsA4Portrait.
      return std::string(info.param.pdf ? "Pdf" : "Ps") + info.param.paper +
             (info.param.landscape ? "Landscape" : "Portrait");
    });

// ---- Failures --------------------------------------------------------------

// A special text LaTeX cannot typeset ends the route at latex with LaTeX's
// own message, writes nothing and opens no viewer; an export file already
// there keeps its content.
TEST_F(TexRoute, UndefinedMacroFailsWithLatexsMessage) {
  for (const bool pdf : {false, true}) {
    SCOPED_TRACE(pdf ? "pdf" : "ps");
    QString text = exportFixtureText();
    text.replace(QStringLiteral("$x^2$"), QStringLiteral("\\\\undefinedmacro"));
    FormHarness h({}, text);
    ASSERT_TRUE(h.loaded);
    ExportOptions *options = h.open(pdf ? EXPORT_ROW_PDF : EXPORT_ROW_POSTSCRIPT);
    (pdf ? h.form.pdfUseLatex : h.form.psUseLatex)->setChecked(true);
    (pdf ? h.form.pdfOpenInViewer : h.form.psOpenInViewer)->setChecked(true);
    const QString exportFile = h.folders.exportFile(QStringLiteral("fig.out"));
    // Gives the export file a known content, so that both overwriting and deleting it would be
    // noticed.
    ASSERT_TRUE(testsupport::writeFile(exportFile, "old"));
    // Without this the PDF pass could succeed on the message left by the PostScript pass.
    hooks.messageTexts.clear();

    EXPECT_FALSE(options->doExport(h.figFile, exportFile));
    EXPECT_TRUE(messages().contains(QStringLiteral("! Undefined control sequence.")))
        << messages().toStdString();
    EXPECT_EQ(testsupport::readFile(exportFile), QByteArray("old"));
    EXPECT_EQ(folderNames(h.folders.exportFolder), QStringList{QStringLiteral("fig.out")});
    EXPECT_EQ(folderNames(h.folders.documentFolder), QStringList{QStringLiteral("fig.fig")});
    EXPECT_TRUE(viewer.viewed(500).isEmpty());
  }
}

TEST_F(TexRoute, EnvelopeWithoutTheFigureIsReported) {
  // Valid LaTeX, but with no INPUTTEXFILETOKEN there is no place to pull in the figure. The
  // message has to name the missing token so the user knows what to add.
  exportPreferences.exportTexDocumentFrame =
      QStringLiteral("\\documentclass{article}\\begin{document}\\end{document}\n");
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.ps"));
  EXPECT_FALSE(runTexRoute(requestFor(h, TexRouteOutput::PostScript, exportFile)));
  EXPECT_TRUE(messages().contains(QStringLiteral("INPUTTEXFILETOKEN"))) << messages().toStdString();
  EXPECT_FALSE(QFileInfo::exists(exportFile));
}

// ---- EPS and bitmaps --------------------------------------------------------

TEST_F(TexRoute, EpsIsEncapsulatedWithTypesetAndPlainTexts) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  // The base name differs from the document's fig, so a leftover shows which of the two names it
  // was built from.
  const QString exportFile = h.folders.exportFile(QStringLiteral("plan.final.eps"));
  ASSERT_TRUE(runTexRoute(requestFor(h, TexRouteOutput::Eps, exportFile)))
      << messages().toStdString();
  const QByteArray eps = testsupport::readFile(exportFile);
  EXPECT_TRUE(eps.startsWith("%!PS-Adobe-")) << eps.left(40).toStdString();
  // The EPSF mark belongs to the header line, so it is looked for in the first 40 bytes and not in
  // the whole file.
  EXPECT_TRUE(eps.left(40).contains("EPSF"));
  EXPECT_TRUE(eps.contains("%%BoundingBox:"));
  const QString text = pageText(exportFile);
  EXPECT_TRUE(text.contains(QStringLiteral("x2"))) << text.toStdString();
  // Grüße is the plain text of the figure, and its non-ASCII letters show that the encoding
  // survives the route.
  EXPECT_TRUE(text.contains(QStringLiteral("Grüße"))) << text.toStdString();
  EXPECT_EQ(folderNames(h.folders.exportFolder), QStringList{QStringLiteral("plan.final.eps")});
  EXPECT_EQ(folderNames(h.folders.documentFolder), QStringList{QStringLiteral("fig.fig")});
}

TEST_F(TexRoute, EpsFromAnIso88591Figure) {
  ExportFixtureOptions o;
  // The same letters are stored as single bytes here, ü as FC instead of the UTF-8 pair C3 BC, and
  // must still read back as Grüße.
  o.latin1 = true;
  FormHarness h(o);
  ASSERT_TRUE(h.loaded);
  const QString exportFile = h.folders.exportFile(QStringLiteral("fig.eps"));
  ASSERT_TRUE(runTexRoute(requestFor(h, TexRouteOutput::Eps, exportFile)))
      << messages().toStdString();
  EXPECT_TRUE(pageText(exportFile).contains(QStringLiteral("Grüße")));
}

TEST_F(TexRoute, BitmapResolutionScalesThePixels) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  QSize sizes[2];
  const int resolutions[2] = {72, 300};
  for (int i = 0; i < 2; ++i) {
    const QString exportFile = h.folders.exportFile(QStringLiteral("plan.%1.png").arg(i));
    TexRouteRequest r = requestFor(h, TexRouteOutput::Bitmap, exportFile);
    r.gsDevice = QStringLiteral("png16m");
    r.resolution = resolutions[i];
    ASSERT_TRUE(runTexRoute(r)) << messages().toStdString();
    EXPECT_TRUE(testsupport::readFile(exportFile).startsWith("\x89PNG"));
    sizes[i] = QImage(exportFile).size();
  }
  // An unreadable PNG gives an empty size. Two of those would satisfy the ratio checks below,
  // since 0 times any factor is 0.
  ASSERT_FALSE(sizes[0].isEmpty());
  // The factor is 300 / 72, about 4.17. A side of 100 pixels at 72 dpi should be near 416.7 at 300
  // dpi, and 415 to 418 pass. The slack covers rounding to whole pixels.
  EXPECT_NEAR(sizes[1].width(), sizes[0].width() * 300.0 / 72.0, 2.0);
  EXPECT_NEAR(sizes[1].height(), sizes[0].height() * 300.0 / 72.0, 2.0);
  EXPECT_EQ(folderNames(h.folders.exportFolder),
            (QStringList{QStringLiteral("plan.0.png"), QStringLiteral("plan.1.png")}));
  EXPECT_EQ(folderNames(h.folders.documentFolder), QStringList{QStringLiteral("fig.fig")});
}

TEST_F(TexRoute, BitmapDevices) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  const struct {
    const char *device;
    const char *name;
    // Held as a QByteArray with an explicit length where the signature ends in a zero byte, which
    // a plain string literal would lose.
    QByteArray magic;
  } cases[] = {
      {"tiff24nc", "plan.tiff", QByteArray("II*\0", 4)},
      {"pcx24b", "plan.pcx", QByteArray("\x0a", 1)},
      {"jpeg", "plan.jpg", QByteArray("\xff\xd8\xff")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.device);
    const QString exportFile = h.folders.exportFile(QString::fromLatin1(c.name));
    TexRouteRequest r = requestFor(h, TexRouteOutput::Bitmap, exportFile);
    r.gsDevice = QString::fromLatin1(c.device);
    r.resolution = 96;
    ASSERT_TRUE(runTexRoute(r)) << messages().toStdString();
    EXPECT_TRUE(testsupport::readFile(exportFile).startsWith(c.magic));
  }
}

TEST_F(TexRoute, UnknownGhostScriptDeviceFails) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  const QString exportFile = h.folders.exportFile(QStringLiteral("plan.png"));
  TexRouteRequest r = requestFor(h, TexRouteOutput::Bitmap, exportFile);
  r.gsDevice = QStringLiteral("nosuchdevice");
  EXPECT_FALSE(runTexRoute(r));
  // Just the presence of a message is checked, so its wording is free to change.
  EXPECT_FALSE(hooks.messageTexts.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(exportFile));
}

// The "temp dir" preference holds the run's private folder: latex's output
// folder then has a blank and a "#" in its path, and the folder is gone
// afterwards.
TEST_F(TexRoute, PrivateFolderUnderTheTempDirPreference) {
  FormHarness h;
  ASSERT_TRUE(h.loaded);
  const QString tempDir = h.folders.root + QStringLiteral("/tmp x#y");
  ASSERT_TRUE(QDir().mkpath(tempDir));
  // The preference is global, so it is put back below. The checks in the loop are expectations and
  // not assertions, because an assertion would leave the test before the restore.
  const TexViewPreferencesData saved = texViewPreferencesData;
  texViewPreferencesData.useDefaultTempDir = false;
  texViewPreferencesData.tempDir = tempDir;
  // Both outputs are tried because latex and pdflatex are separate programs, and each has to cope
  // with the blank and the "#".
  for (const TexRouteOutput output : {TexRouteOutput::PostScript, TexRouteOutput::Pdf}) {
    const QString exportFile = h.folders.exportFile(
        output == TexRouteOutput::Pdf ? QStringLiteral("fig.pdf") : QStringLiteral("fig.ps"));
    EXPECT_TRUE(runTexRoute(requestFor(h, output, exportFile))) << messages().toStdString();
    EXPECT_TRUE(pageText(exportFile).contains(QStringLiteral("x2")));
  }
  texViewPreferencesData = saved;
  EXPECT_TRUE(folderNames(tempDir).isEmpty()) << folderNames(tempDir).join(' ').toStdString();
}

} // namespace TRAZEL_UNITY_ID
