// The option objects of the Epic, Pict2e, TikZ, CGM, DXF, Metafile, PTK and
// Custom rows on a real export form: the parameter line they build, the
// arguments behind it, and the real fig2dev accepting those arguments and
// writing the format it names.
#include "TestEnvironment.h"
#include "exportFixture.h"

#include "export/CustomOptions.h"
#include "export/ExportOptions.h"
#include "export/LatexPictureOptions.h"
#include "export/VectorFormatOptions.h"
#include "export/formatRows.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::readFile;
using testsupport::tempPath;

// One export dialog form with a document read from the shared figure
// (landscape A4, as the users' figure of the issue).
class OtherFormatsTest : public testsupport::HookedTest {
protected:
  // Builds the form before the document is loaded, because each test binds the two together
  // through optionsFor(). The ASSERT macros end the set-up at the first failure, and googletest
  // then leaves the test body out, so no test runs on a half-read figure.
  void SetUp() override {
    // A missing fig2dev is a failure here, not a skip: nearly all tests of this fixture compare
    // the built options with what the real driver accepts.
    ASSERT_TRUE(!QStandardPaths::findExecutable(QStringLiteral("fig2dev")).isEmpty());
    form.setupUi(&dialog);
    figFile = tempPath(QStringLiteral("other-formats.fig"));
    // fig2dev's LaTeX and plotter drivers read ISO 8859-1.
    ExportFixtureOptions figure;
    // The PTK tests depend on the orientation: a landscape document gives "-l foo" in the
    // parameter line and index 1 in the orientation list.
    figure.landscape = true;
    figure.latin1 = true;
    ASSERT_TRUE(writeExportFixture(figFile, figure));
    ASSERT_TRUE(load_file(&ctx, figFile));
  }

  // The row's option object as the dialog uses it: bound to the document,
  // its widget state set.
  std::unique_ptr<ExportOptions> optionsFor(int row) {
    // The options object works on this fixture's form, so it must not outlive the fixture. Binding
    // comes before the widget state, the order in which the tests expect a row to be set up.
    // Because binding loads document values into the widgets, a test has to make its own choices
    // after this call.
    std::unique_ptr<ExportOptions> options(createExportOptions(row, &form));
    // A row without an options object comes back as null, so that the caller can report it with an
    // assertion instead of crashing here.
    if (options) {
      options->initializeValues(&ctx);
      options->setWidgetState();
    }
    return options;
  }

  // fig2dev run on the figure with the parameters' arguments; the output's
  // bytes, empty after a failed run.
  QByteArray runFig2dev(const QStringList &arguments, const QString &suffix,
                        ProgramOutcome *outcome = nullptr) {
    // The file name differs by suffix alone, so runs with the same suffix share one path. Removing
    // the old file first keeps the bytes of an earlier run from passing as the output of this one.
    const QString out = tempPath(QStringLiteral("other-formats-out.") + suffix);
    QFile::remove(out);
    // The figure and the output file go last, behind all options, which is where fig2dev expects
    // its two file names.
    const ProgramOutcome result =
        runProgram(QStringLiteral("fig2dev"), arguments + QStringList{figFile, out});
    // Copied before the result is judged, so that a caller gets fig2dev's error text for a failed
    // run too.
    if (outcome)
      *outcome = result;
    return result.succeeded() ? readFile(out) : QByteArray();
  }

  QDialog dialog;
  Ui_ExportDlgForm form;
  // Held by value and changed freely by tests, such as the paper and orientation in one PTK case.
  // googletest builds a new fixture for each test, so a change does not reach the next one.
  CFigContext ctx;
  QString figFile;
};

// The magic bytes of a format: at a fixed offset, or anywhere (-1).
struct Magic {
  // Counted in bytes from the start of the file; a negative value asks for a search through the
  // whole output.
  int offset;
  const char *bytes;
};

// Decides whether the output is of the expected format. Data too short for the offset gives a
// shorter or empty slice from mid(), which compares unequal, so an empty output fails without a
// length check of its own.
bool hasMagic(const QByteArray &data, const Magic &magic) {
  if (magic.offset < 0)
    return data.contains(magic.bytes);
  return data.mid(magic.offset, qstrlen(magic.bytes)) == magic.bytes;
}

// Shared by the Epic and Pict2e cases, since both rows write a LaTeX picture environment. The text
// may follow a preamble, as with the complete-file option, so its position is left open.
const Magic picture{-1, "\\begin{picture}"};
const Magic tikzPicture{-1, "tikzpicture"};
const Magic cgm{0, "BEGMF"};
const Magic dxf{-1, "SECTION"};
// An enhanced metafile starts with a binary header whose signature field lies 40 bytes in, so this
// one is checked at its place and not searched for.
const Magic emf{40, " EMF"};
const Magic ptk{-1, "Canvas("};
const Magic svg{-1, "<svg"};

// One line of the table below: the row to open, the change made on its form, and what must come
// out of it as text, as arguments and as a file.
struct ParameterCase {
  const char *name;
  int row;
  // Runs after the row is bound and its widget state set, so it acts like a user's input. It also
  // gets the document and the options object, for cases that change the document and must bind it
  // again.
  std::function<void(Ui_ExportDlgForm &, CFigContext &, ExportOptions &)> set;
  QString text;
  QStringList arguments; // empty: the text split at blanks
  Magic magic;
};

// googletest finds this overload through the namespace of its argument and uses it to name a
// failing parameter. Without it the struct would be printed as raw bytes.
void PrintTo(const ParameterCase &c, std::ostream *os) {
  *os << c.name;
}

// Leaves the form as binding set it, for the cases of default values. The test calls the member
// without a check, and calling an empty std::function would throw.
void none(Ui_ExportDlgForm &, CFigContext &, ExportOptions &) {}

// The texts are compared exactly, so they also fix the order of the options and the way numbers
// are written: 2.5 gives "-d 2.5", a magnification of 150 percent gives "1.5". An empty argument
// list means that splitting the text at blanks gives the right words; cases with a quoted blank
// must spell their arguments out.
const ParameterCase parameterCases[] = {
    {"EpicDefault", EXPORT_ROW_EPIC, none, "-L epic -E 0", {}, picture},
    {"EepicDefault",
     EXPORT_ROW_EPIC,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.cbEpicLanguage->setCurrentIndex(1);
     },
     "-L eepic -E 0",
     {},
     picture},
    {"EpicEverything",
     EXPORT_ROW_EPIC,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       // The position in the language list picks the driver: 0 is epic, 1 is eepic and 2 is
       // eepicemu. The encoding's position is itself the number after "-E".
       f.cbEpicLanguage->setCurrentIndex(2);
       f.cbEpicTextEncoding->setCurrentIndex(2);
       f.cbEpicDefaultFont->setCurrentText(QStringLiteral("tt"));
       f.epicLineThreshold->setValue(3);
       f.arrowDivide->setValue(2.5);
       f.epicNoFontSpec->setChecked(true);
       f.epicCompleteFile->setChecked(true);
       // This one box adds two words, "-R dummyarg", so the option is followed by an argument even
       // though the user has nothing to enter.
       f.epicRotatedText->setChecked(true);
       f.epicComments->setChecked(true);
       f.epicVariableWidth->setChecked(true);
     },
     "-L eepicemu -E 2 -f tt -l 3 -d 2.5 -F -P -R dummyarg -v -W",
     {},
     picture},
    {"EpicValuesBackAtDefaultAddNothing",
     EXPORT_ROW_EPIC,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       // Moves each value away and back again. A threshold of 2 and the first font add nothing to
       // the line, so an option must depend on the present value and not on whether the widget was
       // touched.
       f.epicLineThreshold->setValue(5);
       f.epicLineThreshold->setValue(2);
       f.cbEpicDefaultFont->setCurrentIndex(3);
       f.cbEpicDefaultFont->setCurrentIndex(0);
       // Zero is a value of its own here and not the default: the expected line ends in "-d 0",
       // while the untouched Epic case has no "-d".
       f.arrowDivide->setValue(0);
     },
     "-L epic -E 0 -d 0",
     {},
     picture},
    {"Pict2eDefault", EXPORT_ROW_PICT2E, none, "-L pict2e -E 0", {}, picture},
    {"Pict2eColourAndFont",
     EXPORT_ROW_PICT2E,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.pic2eDefaultColor->setText(QStringLiteral("7"));
       f.pict2eFont->setText(QStringLiteral("cmr"));
     },
     "-L pict2e -E 0 -C 7 -f cmr",
     {},
     picture},
    {"Pict2eEverything",
     EXPORT_ROW_PICT2E,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.cbPict2eTextEncoding->setCurrentIndex(1);
       f.pict2eEpicCompatible->setChecked(true);
       f.pict2eNoFontname->setChecked(true);
       // The blank makes text and arguments differ. The line shows the folder in quotes, while
       // fig2dev gets my figures/ as one argument without them; a plain split would cut it into
       // two pieces with stray quotes.
       f.pict2ePrependDir->setText(QStringLiteral("my figures/"));
       f.pict2eNoFontsizeOrBaselineskip->setChecked(true);
       f.pict2eDontQuoteChars->setChecked(true);
       f.pict2ePagemode->setChecked(true);
       f.pict2eReplaceArrowheads->setChecked(true);
     },
     "-L pict2e -E 1 -e -F -i \"my figures/\" -o -O -P -r",
     {"-L", "pict2e", "-E", "1", "-e", "-F", "-i", "my figures/", "-o", "-O", "-P", "-r"},
     picture},
    {"TikzDefault", EXPORT_ROW_TIKZ, none, "-L tikz -E 0", {}, tikzPicture},
    {"TikzAllBoxes",
     EXPORT_ROW_TIKZ,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.tikzNoFontname->setChecked(true);
       f.tikzNoFontsizeOrBaselineskip->setChecked(true);
       f.tikzDontQuoteChars->setChecked(true);
       f.tikzPagemode->setChecked(true);
       f.tikzUseTexFonts->setChecked(true);
       f.tikzDontEmitScalingCode->setChecked(true);
       f.tikzRemoveSuffix->setChecked(true);
     },
     "-L tikz -E 0 -F -o -O -P -T -W -w",
     {},
     tikzPicture},
    {"TikzTexts",
     EXPORT_ROW_TIKZ,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.tikzTextEncoding->setCurrentIndex(2);
       f.tikzDefaultColor->setText(QStringLiteral("7"));
       // A single blank counts as a font that was entered. It must neither be trimmed away nor be
       // taken for an empty field, so the argument after "-f" is one blank.
       f.tikzFont->setText(QStringLiteral(" "));
       f.tikzPrependDir->setText(QStringLiteral("pictures of plan/"));
     },
     "-L tikz -E 2 -C 7 -f \" \" -i \"pictures of plan/\"",
     {"-L", "tikz", "-E", "2", "-C", "7", "-f", " ", "-i", "pictures of plan/"},
     tikzPicture},
    {"CgmDefault", EXPORT_ROW_CGM, none, "-L cgm", {}, cgm},
    {"CgmNoLineCompensation",
     EXPORT_ROW_CGM,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.dontCompensateLineLength->setChecked(true);
     },
     "-L cgm -r",
     {},
     cgm},
    {"DxfDefault", EXPORT_ROW_DXF, none, "-L dxf", {}, dxf},
    {"DxfMagnified",
     EXPORT_ROW_DXF,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) { f.magnification->setValue(150); },
     "-L dxf -m 1.5,0,0",
     {},
     dxf},
    {"DxfYOffset",
     EXPORT_ROW_DXF,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) { f.dxfYoffset->setValue(0.25); },
     "-L dxf -m 1,0,0.25",
     {},
     dxf},
    {"DxfPageBoxes",
     EXPORT_ROW_DXF,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.dxfAnsiApaper->setChecked(true);
       f.dxfPortraitMode->setChecked(true);
       f.dxfReflected->setChecked(true);
       f.dxfUse6180->setChecked(true);
     },
     "-L dxf -a -P -v -c",
     {},
     dxf},
    {"DxfArea",
     EXPORT_ROW_DXF,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       // The lower left corner keeps its zeros, so the area becomes 0,0,8.5,11. The x offset alone
       // is enough to bring in "-m", which then carries all three values: magnification 1, offsets
       // 0.5 and 0.
       f.dxfRestrictArea->setChecked(true);
       f.dxfAreaXur->setValue(8.5);
       f.dxfAreaYur->setValue(11);
       f.dxfXoffset->setValue(0.5);
     },
     "-L dxf -d 0,0,8.5,11 -m 1,0.5,0",
     {},
     dxf},
    {"EmfDefault", EXPORT_ROW_METAFILE, none, "-L emf", {}, emf},
    {"EmfArrowheads",
     EXPORT_ROW_METAFILE,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       f.emfArrowheadPosition->setChecked(true);
     },
     "-L emf -r",
     {},
     emf},
    {"PtkDefault", EXPORT_ROW_PTK, none, "-L ptk -l foo", {}, ptk},
    {"PtkFullPage",
     EXPORT_ROW_PTK,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) { f.ptkFullpage->setChecked(true); },
     "-L ptk -l foo -P -z A4",
     {},
     ptk},
    {"PtkLetterPortraitPerl",
     EXPORT_ROW_PTK,
     [](Ui_ExportDlgForm &f, CFigContext &ctx, ExportOptions &o) {
       // The row was bound to the landscape A4 document before this runs, so the changed paper and
       // orientation need a second binding to reach the widgets. Portrait turns "-l foo" into "-p
       // foo", and the paper appears by name as "-z Letter".
       ctx.paperIndex = PAPER_LETTER;
       ctx.landscape = false;
       o.initializeValues(&ctx);
       f.ptkFullpage->setChecked(true);
       f.ptkWrapToCompletePerlFile->setChecked(true);
     },
     "-L ptk -p foo -P -z Letter -w",
     {},
     ptk},
    {"CustomSvg",
     EXPORT_ROW_CUSTOM,
     [](Ui_ExportDlgForm &f, CFigContext &, ExportOptions &) {
       // The expected text starts with a blank that was not typed: the Custom row puts it before
       // the user's words. It must not become an empty argument, hence the two words given
       // separately.
       f.customParameters->setText(QStringLiteral("-L svg"));
     },
     " -L svg",
     {"-L", "svg"},
     svg},
};

// Joins the form and document of the fixture with one table entry per test, so each entry starts
// from freshly set up widgets.
class ParameterTable : public OtherFormatsTest,
                       public ::testing::WithParamInterface<ParameterCase> {};

// Each case's line and arguments, accepted by the real fig2dev, which
// writes the format the row names.
TEST_P(ParameterTable, LineArgumentsAndOutput) {
  const ParameterCase &c = GetParam();
  // Opening the row comes first and the case's change second; the other way round, binding could
  // overwrite the values that the case sets.
  const std::unique_ptr<ExportOptions> options = optionsFor(c.row);
  ASSERT_TRUE(options);
  c.set(form, ctx, *options);
  const Fig2devParameters p = options->getFig2devParameters();
  EXPECT_EQ(p.text(), c.text);
  // For the text "-L cgm -r" with no list given, the expected arguments are the three words "-L",
  // "cgm" and "-r". SkipEmptyParts keeps a blank at either end from adding an empty word.
  const QStringList expected =
      c.arguments.isEmpty() ? c.text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : c.arguments;
  EXPECT_EQ(p.arguments(), expected);

  ProgramOutcome outcome;
  // The Custom row has no extension of its own, so its output gets the suffix svg, matching the
  // language of its one case in the table.
  const QByteArray out = runFig2dev(p.arguments(),
                                    options->getExtension().isEmpty() ? QStringLiteral("svg")
                                                                      : options->getExtension(),
                                    &outcome);
  EXPECT_TRUE(outcome.succeeded()) << outcome.standardError.toStdString();
  EXPECT_FALSE(out.isEmpty());
  EXPECT_TRUE(hasMagic(out, c.magic)) << out.left(120).toStdString();
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(OtherFormats, ParameterTable, ::testing::ValuesIn(parameterCases),
                         [](const ::testing::TestParamInfo<ParameterCase> &info) {
                           return std::string(info.param.name);
                         });

// Without a document every row gives no parameters, and Custom stores
// nothing.
TEST_F(OtherFormatsTest, NoDocumentNoParameters) {
  // A known value goes into the settings first. The loop types "-L png" instead, so a write
  // without a document would show up in the comparison at the end.
  QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"))
      .setValue(QLatin1String(CUSTOM_PARAMETERS_KEY), QStringLiteral("-L pdf"));
  for (int row : {EXPORT_ROW_EPIC, EXPORT_ROW_PICT2E, EXPORT_ROW_TIKZ, EXPORT_ROW_CGM,
                  EXPORT_ROW_DXF, EXPORT_ROW_METAFILE, EXPORT_ROW_PTK, EXPORT_ROW_CUSTOM}) {
    std::unique_ptr<ExportOptions> options(createExportOptions(row, &form));
    ASSERT_TRUE(options) << row;
    options->initializeValues(nullptr);
    // Typed after binding to no document, so the field is not empty when the parameters are asked
    // for. The empty result must then come from the missing document and not from missing text.
    form.customParameters->setText(QStringLiteral("-L png"));
    EXPECT_TRUE(options->getFig2devParameters().isEmpty()) << row;
    EXPECT_TRUE(options->getFig2devParameters().text().isEmpty()) << row;
  }
  EXPECT_EQ(QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"))
                .value(QLatin1String(CUSTOM_PARAMETERS_KEY))
                .toString(),
            QStringLiteral("-L pdf"));
}

TEST_F(OtherFormatsTest, Extensions) {
  const std::pair<int, const char *> extensions[] = {
      {EXPORT_ROW_EPIC, "tex"}, {EXPORT_ROW_PICT2E, "tex"}, {EXPORT_ROW_TIKZ, "tikz"},
      {EXPORT_ROW_CGM, "cgm"},  {EXPORT_ROW_DXF, "dxf"},    {EXPORT_ROW_METAFILE, "emf"},
      {EXPORT_ROW_PTK, "ptk"},  {EXPORT_ROW_CUSTOM, ""}};
  // Epic and Pict2e share "tex", as both write LaTeX text. Custom must give an empty string,
  // because the format depends on what the user types.
  for (const auto &[row, extension] : extensions) {
    std::unique_ptr<ExportOptions> options = optionsFor(row);
    EXPECT_EQ(options->getExtension(), QString::fromLatin1(extension)) << row;
  }
}

// The general options each row leaves enabled, against the real driver:
// every one of them must be accepted, and the widgets of the options the
// driver rejects must be off.
TEST_F(OtherFormatsTest, GeneralWidgetsLeftOnAreOptionsTheDriverAccepts) {
  struct Row {
    int row;
    const char *language;
  };
  // Epic is listed once for each of its three languages. The widget state belongs to the row, so a
  // widget left on there has to suit all three drivers.
  const Row rows[] = {
      {EXPORT_ROW_EPIC, "epic"},     {EXPORT_ROW_EPIC, "eepic"},   {EXPORT_ROW_EPIC, "eepicemu"},
      {EXPORT_ROW_PICT2E, "pict2e"}, {EXPORT_ROW_TIKZ, "tikz"},    {EXPORT_ROW_CGM, "cgm"},
      {EXPORT_ROW_DXF, "dxf"},       {EXPORT_ROW_METAFILE, "emf"}, {EXPORT_ROW_PTK, "ptk"}};
  struct General {
    QWidget *widget;
    QStringList arguments;
  };
  // The arguments are written by hand and do not come from the options object. This tests the
  // driver's own answer, apart from how a row builds its line.
  const General generals[] = {
      {form.magnification, {"-m", "1.5"}},      {form.borderWidth, {"-b", "5"}},
      {form.cbBackground, {"-g", "Blue"}},      {form.cbGridMinor, {"-G", "1:5cm"}},
      {form.rbExportOnlyActive, {"-D", "+50"}},
  };
  // Opening the row anew sets the enabled state of the shared widgets for it. All widgets in the
  // inner loop are therefore read in the state of this row.
  for (const Row &r : rows) {
    std::unique_ptr<ExportOptions> options = optionsFor(r.row);
    for (const General &g : generals) {
      // DXF writes its own " -m", so its magnification box stays on.
      if (r.row == EXPORT_ROW_DXF && g.widget == form.magnification)
        continue;
      ProgramOutcome outcome;
      const QString lang = QString::fromLatin1(r.language);
      runFig2dev(QStringList{"-L", lang} + g.arguments, QStringLiteral("out"), &outcome);
      // Reads as an implication: if the driver refuses the option, the widget must be off. A
      // widget that is off passes in either case, so a row may disable more than its driver
      // demands.
      EXPECT_TRUE(outcome.succeeded() || !g.widget->isEnabled())
          << r.language << ' ' << g.arguments.join(' ').toStdString() << ": "
          << outcome.standardError.toStdString();
    }
  }
}

// Border 5 and a background chosen while another row was shown never
// reach the rows whose drivers reject them; the runs still succeed.
TEST_F(OtherFormatsTest, BorderAndBackgroundOfAnotherRowStayOut) {
  // Another row (the base enables every general widget) takes the values.
  ExportOptions other(&form);
  // Uses the base class directly, in the same order as a real row: bind first, then set the widget
  // state, and enter values after that.
  other.initializeValues(&ctx);
  other.setWidgetState();
  form.borderWidth->setValue(5);
  form.cbBackground->setCurrentIndex(form.cbBackground->count() > 2 ? 2 : -1);
  for (int row : {EXPORT_ROW_EPIC, EXPORT_ROW_CGM, EXPORT_ROW_DXF, EXPORT_ROW_METAFILE,
                  EXPORT_ROW_PTK, EXPORT_ROW_PICT2E, EXPORT_ROW_TIKZ}) {
    std::unique_ptr<ExportOptions> options = optionsFor(row);
    const Fig2devParameters p = options->getFig2devParameters();
    EXPECT_FALSE(p.arguments().contains(QStringLiteral("-g"))) << p.text().toStdString();
    // Pict2e and TikZ are left out of the border check, so a "-b" may appear in their lines. The
    // background must stay out of all seven rows.
    if (row != EXPORT_ROW_PICT2E && row != EXPORT_ROW_TIKZ) {
      EXPECT_FALSE(p.arguments().contains(QStringLiteral("-b"))) << p.text().toStdString();
    }
    ProgramOutcome outcome;
    runFig2dev(p.arguments(), options->getExtension(), &outcome);
    EXPECT_TRUE(outcome.succeeded())
        << p.text().toStdString() << ": " << outcome.standardError.toStdString();
  }
}

// DXF's own " -m" holds the magnification; the general one never appears
// beside it, even after another row enabled the box again.
TEST_F(OtherFormatsTest, DxfMagnificationOnlyInItsOwnOption) {
  // The DXF row is opened first and then bound again after the other object has changed the
  // widgets, but its setWidgetState() is not called a second time. Leaving out the general "-m"
  // must therefore work without that call.
  std::unique_ptr<ExportOptions> dxfOptions = optionsFor(EXPORT_ROW_DXF);
  ExportOptions other(&form);
  other.initializeValues(&ctx);
  other.setWidgetState();
  dxfOptions->initializeValues(&ctx);
  // Binding loads the document's magnification; the user's value comes after.
  form.magnification->setValue(150);
  const Fig2devParameters p = dxfOptions->getFig2devParameters();
  // Counts whole arguments, so a second "-m" anywhere in the list fails. The text check then shows
  // which one is left: 150 percent gives 1.5, followed by the two untouched offsets.
  EXPECT_EQ(p.arguments().count(QStringLiteral("-m")), 1) << p.text().toStdString();
  EXPECT_TRUE(p.text().endsWith(QStringLiteral(" -m 1.5,0,0"))) << p.text().toStdString();
}

TEST_F(OtherFormatsTest, PtkPaperListFollowsFullPage) {
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_PTK);
  // List positions serve as paper indexes here and in the rebind test, so the list must hold every
  // paper size in the order of paper_sizes. The entry for A4 is checked as a sample.
  ASSERT_EQ(form.cbPtkPageFormat->count(), PAPER_SIZE_COUNT);
  EXPECT_EQ(form.cbPtkPageFormat->itemText(PAPER_A4),
            QString::fromLatin1(paper_sizes[PAPER_A4].displayName));

  form.ptkFullpage->setChecked(true);
  EXPECT_EQ(options->getFig2devParameters().text(), QStringLiteral("-L ptk -l foo -P -z A4"));
  EXPECT_TRUE(form.cbPtkPageFormat->isEnabled());

  // Switching the full page off has to remove both "-P" and "-z" with its paper name. The paper
  // list is looked at after the parameters were built, as in the other two steps of this test.
  form.ptkFullpage->setChecked(false);
  const Fig2devParameters p = options->getFig2devParameters();
  EXPECT_EQ(p.text(), QStringLiteral("-L ptk -l foo"));
  EXPECT_FALSE(p.arguments().contains(QStringLiteral("-P")));
  EXPECT_FALSE(p.arguments().contains(QStringLiteral("-z")));
  EXPECT_FALSE(form.cbPtkPageFormat->isEnabled());

  form.ptkFullpage->setChecked(true);
  // The returned parameters are not needed; the call is made because the enabled state of the
  // paper list is checked after building them.
  options->getFig2devParameters();
  EXPECT_TRUE(form.cbPtkPageFormat->isEnabled());
}

// Selecting the row again (the dialog binds the document anew) brings back
// the document's paper and orientation over the user's choice.
TEST_F(OtherFormatsTest, PtkRebindRestoresDocumentPaperAndOrientation) {
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_PTK);
  EXPECT_EQ(form.cbPtkPageFormat->currentIndex(), PAPER_A4);
  // Index 1 stands for landscape, the orientation of the shared figure. The test then picks index
  // 0 and Letter, so both widgets differ from the document before it is bound again.
  EXPECT_EQ(form.cbPtkOrientation->currentIndex(), 1);
  form.cbPtkPageFormat->setCurrentIndex(PAPER_LETTER);
  form.cbPtkOrientation->setCurrentIndex(0);
  options->initializeValues(&ctx);
  EXPECT_EQ(form.cbPtkPageFormat->currentIndex(), PAPER_A4);
  EXPECT_EQ(form.cbPtkOrientation->currentIndex(), 1);
}

// The typed text is split like a command line: a quoted value holding a
// blank reaches fig2dev as one argument.
TEST_F(OtherFormatsTest, CustomQuotedValueIsOneArgument) {
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CUSTOM);
  form.customParameters->setText(QStringLiteral("-L ps -n \"a b\""));
  const Fig2devParameters p = options->getFig2devParameters();
  // The text keeps the quotes as typed, with the row's leading blank before them. In the arguments
  // the quotes are gone and a b is one word, which the title in the PostScript output confirms.
  EXPECT_EQ(p.text(), QStringLiteral(" -L ps -n \"a b\""));
  EXPECT_EQ(p.arguments(), (QStringList{"-L", "ps", "-n", "a b"}));
  const QByteArray out = runFig2dev(p.arguments(), QStringLiteral("ps"));
  EXPECT_TRUE(out.contains("%%Title: a b\n")) << out.left(300).toStdString();
}

// The text is stored while the parameters are built and shows up in the
// Custom row of any other dialog when it binds a document.
TEST_F(OtherFormatsTest, CustomTextIsSharedThroughTheSettings) {
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CUSTOM);
  // The blanks at both ends are deliberate: the stored text must equal the typed one exactly,
  // without trimming.
  form.customParameters->setText(QStringLiteral(" -L svg "));
  // Called for its effect alone: building the parameters is what writes the text to the settings.
  options->getFig2devParameters();
  EXPECT_EQ(QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"))
                .value(QLatin1String(CUSTOM_PARAMETERS_KEY))
                .toString(),
            QStringLiteral(" -L svg "));

  QDialog otherDialog;
  Ui_ExportDlgForm otherForm;
  otherForm.setupUi(&otherDialog);
  // This text must lose against the stored one when the second form binds the document. Had the
  // field been left empty, the test could not show that binding replaces what is already there.
  otherForm.customParameters->setText(QStringLiteral("-L pdf"));
  CustomOptions otherOptions(&otherForm);
  otherOptions.initializeValues(&ctx);
  EXPECT_EQ(otherForm.customParameters->text(), QStringLiteral(" -L svg "));
  // The stored blanks come back in the field but not in the arguments, which hold the two words
  // alone.
  EXPECT_EQ(otherOptions.getFig2devParameters().arguments(), (QStringList{"-L", "svg"}));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
