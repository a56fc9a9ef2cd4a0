// The option pages of the TeX picture languages, the plotters, the image
// map, Tk and SVG: the parameter line each builds, that the converter runs
// on exactly those arguments, and the general options each keeps away from
// a driver that rejects them.

#include "OptionPage.h"
#include "TestEnvironment.h"

#include "fig/paper.h"

#include <QProcess>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// One page setting with its expected outcome: a fresh page is opened for row and figure, set
// changes it, and text is compared with the whole parameter line.
struct ParameterCase {
  const char *name;
  int row;
  ExportFixtureOptions figure;
  std::function<void(OptionPage &)> set; // changes the page like a user
  QString text;                          // "%DOC%" is the document's folder
  // Holds values with blanks or commas, whose survival as one list element is checked apart from
  // the text. The folder placeholder works here too.
  QStringList mustHoldArguments;         // values that must be one argument each
};

// Known only once a page exists, as each page has a folder of its own; hence the placeholder in
// the table instead of a path.
QString docFolder(OptionPage &page) {
  return page.dir.path();
}

ExportFixtureOptions paper(const char *name, bool landscape = false) {
  ExportFixtureOptions figure;
  figure.paper = QString::fromLatin1(name);
  figure.landscape = landscape;
  return figure;
}

const auto keep = [](OptionPage &) {};

// The text is compared as a whole, so the order of the options counts as well as their values. In
// the rows on the LaTeX dash a percentage becomes a factor, 150 giving 1.5, and 0 is still written
// because it differs from the default.
std::vector<ParameterCase> parameterCases() {
  return {
      // LaTeX picture
      {"latex defaults", EXPORT_ROW_LATEX, {}, keep, "-L latex -E 0", {}},
      {"latex dash 150",
       EXPORT_ROW_LATEX,
       {},
       [](OptionPage &p) { p.form.latexDashmag->setValue(150); },
       "-L latex -d 1.5 -E 0",
       {}},
      {"latex dash 0",
       EXPORT_ROW_LATEX,
       {},
       [](OptionPage &p) { p.form.latexDashmag->setValue(0); },
       "-L latex -d 0 -E 0",
       {}},
      {"latex all",
       EXPORT_ROW_LATEX,
       {},
       [](OptionPage &p) {
         p.form.latexBlankBorderWidth->setValue(5);
         p.form.cbLatexTextEncoding->setCurrentIndex(2);
         p.form.cbLatexDefaultFont->setCurrentText(QStringLiteral("tt"));
         p.form.latexLineThreshold->setValue(3);
         p.form.latexNoFontSpec->setChecked(true);
       },
       "-L latex -b 5 -E 2 -f tt -l 3 -F",
       {}},
      // PicTeX
      {"pictex defaults", EXPORT_ROW_PICTEX, {}, keep, "-L pictex -E 0", {}},
      {"pictex all",
       EXPORT_ROW_PICTEX,
       {},
       [](OptionPage &p) {
         p.form.cbPictexTextEncoding->setCurrentIndex(1);
         p.form.cbPictexDefaultFont->setCurrentText(QStringLiteral("bf"));
         p.form.pictexAnonymous->setChecked(true);
       },
       "-L pictex -E 1 -f bf -a",
       {}},
      // PSTricks writes its version, environment, arrows and fonts always.
      {"pstricks defaults",
       EXPORT_ROW_PSTRICKS,
       {},
       keep,
       "-L pstricks -t 1.20 -n 0 -R 0 -z 0",
       {}},
      {"pstricks all",
       EXPORT_ROW_PSTRICKS,
       {},
       [](OptionPage &p) {
         // Row 0 of the version list is 1.10, while the untouched page gives 1.20. For
         // environment, arrows and fonts the row is the option's number: 3, 2 and 2 become -n 3,
         // -R 2 and -z 2.
         p.form.cbPstricksVersion->setCurrentIndex(0);
         p.form.pstricksLineWeight->setValue(1.25);
         p.form.pstricksEnvironment->setCurrentIndex(3);
         p.form.pstricksArrowStyle->setCurrentIndex(2);
         p.form.pstricksVerbose->setChecked(true);
         p.form.pstricksGrid->setChecked(true);
         p.form.cbPstricksFontHandling->setCurrentIndex(2);
         p.form.cbPstricksDefaultFont->setCurrentText(QStringLiteral("it"));
         p.form.pstricksXMargin->setValue(1.5);
         p.form.pstricksYMargin->setValue(2);
       },
       "-L pstricks -t 1.10 -l 1.25 -n 3 -R 2 -v -G 1 -z 2 -f it -x 1.5 -y 2",
       {}},
      // A relative folder is the document's; a blank keeps it one argument.
      {"pstricks eps folder",
       EXPORT_ROW_PSTRICKS,
       {},
       [](OptionPage &p) {
         // The folder has to be there before fig2dev runs, since the driver writes its files into
         // it. The line quotes the path for its blank; the argument list holds it without quotes.
         QDir(docFolder(p)).mkpath(QStringLiteral("eps files"));
         p.form.pstricksBmEpsDir->setText(QStringLiteral("eps files"));
       },
       "-L pstricks -t 1.20 -n 0 -R 0 -p \"%DOC%/eps files\" -z 0",
       {"%DOC%/eps files"}},
      // MetaPost
      {"metapost defaults", EXPORT_ROW_METAPOST, {}, keep, "-L mp", {}},
      {"metapost all",
       EXPORT_ROW_METAPOST,
       {},
       [](OptionPage &p) {
         // The header must exist because fig2dev copies its contents into the output. Its name
         // becomes a path in the document's folder, whereas the name for -i goes through as typed,
         // and no file macros.mp is needed for the run.
         testsupport::writeFile(docFolder(p) + QStringLiteral("/my header.mp"), "% MYHEADER\n");
         p.form.multiLevel->setChecked(true);
         p.form.oldMode->setChecked(true);
         p.form.metapostPrologues->setValue(1);
         p.form.metapostInput->setText(QStringLiteral("macros.mp"));
         p.form.metapostHeader->setText(QStringLiteral("my header.mp"));
       },
       "-L mp -M -o -p 1 -i macros.mp -d \"%DOC%/my header.mp\"",
       {"%DOC%/my header.mp"}},
      // MetaFont writes only what differs from the page's defaults.
      {"metafont defaults", EXPORT_ROW_METAFONT, {}, keep, "-L mf", {}},
      {"metafont code pen top",
       EXPORT_ROW_METAFONT,
       {},
       [](OptionPage &p) {
         p.form.startCode->setValue(33);
         p.form.penMagnification->setValue(8);
         p.form.coordTop->setValue(10.5);
       },
       "-L mf -C 33 -p 8 -t 10.5",
       {}},
      {"metafont box and name",
       EXPORT_ROW_METAFONT,
       {},
       [](OptionPage &p) {
         // Small x and y take the minimum, capitals the maximum. 1234.57 is written out in full,
         // without an exponent or a group separator.
         p.form.coordXmin->setValue(1);
         p.form.coordYmin->setValue(0.5);
         p.form.coordXmax->setValue(9);
         p.form.coordYmax->setValue(1234.57);
         p.form.mfFilename->setText(QStringLiteral("my name"));
       },
       "-L mf -x 1 -y 0.5 -X 9 -Y 1234.57 -n \"my name\"",
       {"my name"}},
      // pic
      {"pic defaults", EXPORT_ROW_PIC, {}, keep, "-L pic", {}},
      {"pic all",
       EXPORT_ROW_PIC,
       {},
       [](OptionPage &p) {
         p.form.cbPicDefaultFont->setCurrentText(QStringLiteral("H"));
         p.form.picAllowArcbox->setChecked(true);
         p.form.picUseLineThickness->setChecked(true);
         p.form.picFilledEllipses->setChecked(true);
         p.form.picDontConvertPsFonts->setChecked(true);
       },
       "-L pic -f H -p arc -p line -p fill -p psfont",
       {}},
      // Gerber writes its geometry and precision always.
      {"gerber defaults", EXPORT_ROW_GERBER, {}, keep, "-L gbx -p neg -g 1x1+0+0 -f 3.5 -v", {}},
      {"gerber inch positive",
       EXPORT_ROW_GERBER,
       {},
       [](OptionPage &p) {
         // The geometry is scale x by scale y plus the two offsets: 1234.5678 comes out as
         // 1234.57, and the untouched y offset still supplies +0. The two precisions join as 2.4,
         // and row 1 of the comments list drops the -v the defaults carry.
         p.form.cbGbxDimensions->setCurrentIndex(1);
         p.form.cbGbxPolarity->setCurrentIndex(0);
         p.form.gbxScaleX->setValue(2.5);
         p.form.gbxScaleY->setValue(1234.5678);
         p.form.gbxOffsetX->setValue(0.25);
         p.form.gbxPrecisionX->setValue(2);
         p.form.gbxPrecisionY->setValue(4);
         p.form.cbGbxComments->setCurrentIndex(1);
       },
       "-L gbx -d in -p pos -g 2.5x1234.57+0.25+0 -f 2.4",
       {}},
      // IBM-GL
      {"ibmgl defaults", EXPORT_ROW_IBMGL, {}, keep, "-L ibmgl", {}},
      {"ibmgl area",
       EXPORT_ROW_IBMGL,
       {},
       [](OptionPage &p) {
         // The four corner values form one argument, joined by commas without blanks: lower left x
         // and y, then upper right x and y.
         p.form.ibmglRestrictArea->setChecked(true);
         p.form.ibmglAreaXll->setValue(1);
         p.form.ibmglAreaYll->setValue(2);
         p.form.ibmglAreaXur->setValue(30.5);
         p.form.ibmglAreaYur->setValue(40);
       },
       "-L ibmgl -d 1,2,30.5,40",
       {"1,2,30.5,40"}},
      {"ibmgl area unchecked",
       EXPORT_ROW_IBMGL,
       {},
       [](OptionPage &p) {
         // Corner values count only while the box is ticked; with it clear they stay on the page
         // and out of the line.
         p.form.ibmglAreaXur->setValue(30.5);
         p.form.ibmglAreaYur->setValue(40);
       },
       "-L ibmgl",
       {}},
      {"ibmgl all",
       EXPORT_ROW_IBMGL,
       {},
       [](OptionPage &p) {
         // The six plain switches come before the numbers in the line. An offset of 123.4567 is
         // rounded to 123.457, and 1 gets no trailing zeros.
         p.form.isoA4paper->setChecked(true);
         p.form.useHpgl->setChecked(true);
         p.form.mirrorImage->setChecked(true);
         p.form.ibmglUse6180->setChecked(true);
         p.form.ibmGlPortrait->setChecked(true);
         p.form.speed->setValue(12.5);
         p.form.ibmglXoffset->setValue(1);
         p.form.ibmglYoffset->setValue(123.4567);
       },
       "-L ibmgl -a -k -v -c -P -S 12.5 -x 1 -y 123.457",
       {}},
      // Map
      {"map", EXPORT_ROW_MAP, {}, keep, "-L map", {}},
      // Tk takes the orientation from the document, the paper on request.
      {"tk portrait", EXPORT_ROW_TK, {}, keep, "-L tk -p foo", {}},
      {"tk landscape", EXPORT_ROW_TK, paper("A4", true), keep, "-L tk -l foo", {}},
      {"tk full page A4",
       EXPORT_ROW_TK,
       paper("A4"),
       [](OptionPage &p) { p.form.tkFullpage->setChecked(true); },
       "-L tk -p foo -P -z A4",
       {}},
      {"tk full page Letter",
       EXPORT_ROW_TK,
       paper("Letter", true),
       [](OptionPage &p) { p.form.tkFullpage->setChecked(true); },
       "-L tk -l foo -P -z Letter",
       {}},
      {"tk full page JIS B5",
       EXPORT_ROW_TK,
       paper("B5"),
       [](OptionPage &p) { p.form.tkFullpage->setChecked(true); },
       "-L tk -p foo -P -z B5",
       {}},
      // SVG: row 0 is no paper, row i paper i - 1.
      {"svg none", EXPORT_ROW_SVG, {}, keep, "-L svg", {}},
      {"svg Letter",
       EXPORT_ROW_SVG,
       {},
       [](OptionPage &p) { p.form.cbSvgPageFormat->setCurrentIndex(1); },
       "-L svg -z Letter",
       {}},
      {"svg A4",
       EXPORT_ROW_SVG,
       {},
       [](OptionPage &p) { p.form.cbSvgPageFormat->setCurrentIndex(PAPER_A4 + 1); },
       "-L svg -z A4",
       {}},
      {"svg JIS B0",
       EXPORT_ROW_SVG,
       {},
       [](OptionPage &p) { p.form.cbSvgPageFormat->setCurrentIndex(PAPER_SIZE_COUNT); },
       "-L svg -z B0",
       {}},
  };
}

} // namespace

// Each example gives its parameter line; the line read back as a command
// line is the argument list; fig2dev, run outside the document's folder,
// takes the arguments and writes a file of the format.
TEST(LanguageOptions, ParameterExamplesRunThroughFig2dev) {
  for (const ParameterCase &c : parameterCases()) {
    SCOPED_TRACE(c.name);
    // A new page for each case keeps settings from leaking into the next and gives each its own
    // folder and output file.
    OptionPage page(c.row, c.figure);
    ASSERT_TRUE(page.options);
    c.set(page);
    const Fig2devParameters p = page.parameters();
    QString expected = c.text;
    expected.replace(QStringLiteral("%DOC%"), docFolder(page));
    EXPECT_EQ(p.text(), expected);
    // Splitting the quoted line must give back the very list that is run, so a quoted path with a
    // blank returns as one element without its quotes.
    EXPECT_EQ(p.arguments(), QProcess::splitCommand(p.text()));
    // Taken by value because the placeholder is replaced in the loop's own copy. The search
    // compares whole elements, so a path cut at its blank would not be found.
    for (QString value : c.mustHoldArguments) {
      value.replace(QStringLiteral("%DOC%"), docFolder(page));
      EXPECT_TRUE(p.arguments().contains(value)) << p.arguments().join('|').toStdString();
    }
    const ProgramOutcome run = page.runFig2dev(p.arguments());
    EXPECT_TRUE(run.succeeded()) << run.exitCode << " " << run.standardError.toStdString();
    EXPECT_TRUE(holdsFormat(page.outputFile, c.row));
  }
}

// The document-relative names are what fig2dev uses, though it runs in a
// folder of its own: the header is copied in, the folder receives the
// driver's notes.
TEST(LanguageOptions, RelativeNamesAreTakenFromTheDocumentFolder) {
  {
    OptionPage page(EXPORT_ROW_METAPOST);
    // The marker is written to this one file, so finding it in the output proves that the header
    // was read from the document's folder.
    ASSERT_TRUE(testsupport::writeFile(page.dir.filePath(QStringLiteral("head.mp")),
                                       "% HEADER-FROM-DOCUMENT-FOLDER\n"));
    page.form.metapostHeader->setText(QStringLiteral("head.mp"));
    ASSERT_TRUE(page.runFig2dev(page.parameters().arguments()).succeeded());
    EXPECT_TRUE(testsupport::readFile(page.outputFile).contains("HEADER-FROM-DOCUMENT-FOLDER"));
  }
  {
    OptionPage page(EXPORT_ROW_PSTRICKS);
    ASSERT_TRUE(QDir(page.dir.path()).mkpath(QStringLiteral("eps")));
    page.form.pstricksBmEpsDir->setText(QStringLiteral("eps"));
    ASSERT_TRUE(page.runFig2dev(page.parameters().arguments()).succeeded());
    EXPECT_FALSE(QDir(page.dir.filePath(QStringLiteral("eps"))).isEmpty());
    // A folder eps under run, where fig2dev works, would mean that the relative name had been
    // taken from the wrong place.
    EXPECT_FALSE(QFileInfo::exists(page.dir.filePath(QStringLiteral("run/eps"))));
  }
}

TEST(LanguageOptions, NoDocumentGivesNoParameters) {
  for (int row : languageRows) {
    OptionPage page(row);
    // Passing null takes away the document the page was opened with. The earlier line must not
    // linger: the parameters and their text both have to become empty.
    page.options->initializeValues(nullptr);
    EXPECT_TRUE(page.parameters().isEmpty()) << exportRowText(row).toStdString();
    EXPECT_TRUE(page.parameters().text().isEmpty());
  }
}

// Whatever general option fig2dev's driver for a row exits on, the row
// switches off the widget that makes it.
TEST(LanguageOptions, GeneralOptionsADriverRejectsAreSwitchedOff) {
  // Pairs an option as fig2dev takes it with the widget that makes it. The widget is looked up
  // through a function since each row opens a page with a form of its own.
  struct General {
    const char *name;
    QStringList arguments;
    std::function<QWidget *(Ui_ExportDlgForm &)> widget;
  };
  const General generals[] = {
      {"magnification", {"-m", "1.5"}, [](Ui_ExportDlgForm &f) { return f.magnification; }},
      {"border", {"-b", "10"}, [](Ui_ExportDlgForm &f) { return f.borderWidth; }},
      {"grid", {"-G", "1/4:1cm"}, [](Ui_ExportDlgForm &f) { return f.cbGridMinor; }},
      {"background", {"-g", "Red"}, [](Ui_ExportDlgForm &f) { return f.cbBackground; }},
      {"layers", {"-D", "+50"}, [](Ui_ExportDlgForm &f) { return f.rbExportOnlyActive; }},
  };
  for (int row : languageRows) {
    OptionPage page(row);
    const QString language = page.parameters().language();
    for (const General &g : generals) {
      // Only the language and the one option are given, so a failure can be put down to that
      // option.
      const ProgramOutcome run = page.runFig2dev(QStringList{"-L", language} + g.arguments);
      // Checked one way only: a row may switch a widget off though its driver would take the
      // option.
      if (!run.succeeded()) {
        EXPECT_FALSE(g.widget(page.form)->isEnabled())
            << exportRowText(row).toStdString() << " rejects " << g.name;
      }
    }
  }
}

// Tk shows the document's orientation and paper each time it is bound; the
// paper list is usable exactly while a full-page canvas is asked for.
TEST(LanguageOptions, TkFollowsTheDocumentAndItsFullPageChoice) {
  OptionPage page(EXPORT_ROW_TK, paper("B5", true));
  // Row 1 is landscape. Both choices of the document lie away from row 0, so lists merely left at
  // their first row would fail here.
  EXPECT_EQ(page.form.cbTkOrientation->currentIndex(), 1);
  EXPECT_EQ(page.form.cbTkPageFormat->currentIndex(), 23); // JIS B5
  page.form.cbTkOrientation->setCurrentIndex(0);
  page.form.cbTkPageFormat->setCurrentIndex(0);
  page.options->initializeValues(&page.doc);
  EXPECT_EQ(page.form.cbTkOrientation->currentIndex(), 1);
  // Row 23 of the list and entry 23 of paper_sizes are the same paper, so the list must keep the
  // order of the table.
  EXPECT_EQ(page.form.cbTkPageFormat->currentText(),
            QString::fromLatin1(paper_sizes[23].displayName));

  // The list shows B5, but without a full page the paper stays out of the line; the orientation is
  // written either way.
  EXPECT_EQ(page.parameters().text(), QStringLiteral("-L tk -l foo"));
  EXPECT_FALSE(page.form.cbTkPageFormat->isEnabled());
  page.form.tkFullpage->setChecked(true);
  EXPECT_EQ(page.parameters().text(), QStringLiteral("-L tk -l foo -P -z B5"));
  EXPECT_TRUE(page.form.cbTkPageFormat->isEnabled());
  page.form.tkFullpage->setChecked(false);
  EXPECT_EQ(page.parameters().text(), QStringLiteral("-L tk -l foo"));
  EXPECT_FALSE(page.form.cbTkPageFormat->isEnabled());
}

// With every general option set as on another format's page, each row's
// arguments leave out what its driver rejects, and fig2dev writes the file.
TEST(LanguageOptions, GeneralOptionsSetElsewhereNeverReachARejectingDriver) {
  // fig2dev itself decides which of these a driver rejects, so the test needs no table of drivers
  // to keep up to date.
  const QStringList probes[] = {
      {"-m", "1.5"}, {"-b", "10"}, {"-G", "1/4:1cm"}, {"-g", "Red"}, {"-D", "+50"}};
  for (int row : languageRows) {
    SCOPED_TRACE(exportRowText(row).toStdString());
    OptionPage page(row);
    const QString language = page.parameters().language();
    QStringList rejected;
    for (const QStringList &probe : probes)
      if (!page.runFig2dev(QStringList{"-L", language} + probe).succeeded())
        rejected << probe.first();

    // Setters work on disabled widgets as well, so this can leave values where a user of this row
    // could not have entered them.
    page.form.magnification->setValue(150);
    page.form.borderWidth->setValue(10);
    page.form.cbGridMinor->setCurrentIndex(3);
    page.form.cbGridMajor->setCurrentIndex(5);
    if (page.form.cbBackground->count() > 5)
      page.form.cbBackground->setCurrentIndex(5);
    page.form.rbExportOnlyActive->setChecked(true);
    // Lets the page bring its widgets in line with the values just set, before the parameters are
    // read from them.
    page.options->setWidgetState();
    const Fig2devParameters p = page.parameters();
    for (const QString &flag : rejected)
      EXPECT_FALSE(p.arguments().contains(flag))
          << flag.toStdString() << " in " << p.text().toStdString();
    // What is left must also work in combination, which the single probes above do not show.
    const ProgramOutcome run = page.runFig2dev(p.arguments());
    EXPECT_TRUE(run.succeeded()) << p.text().toStdString() << run.standardError.toStdString();
    EXPECT_TRUE(holdsFormat(page.outputFile, row));
  }
}

} // namespace TRAZEL_UNITY_ID
