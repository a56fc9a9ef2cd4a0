// The general part of the fig2dev parameters that every format shares
// (magnification, border, grid, background, active layers), the figure-size
// label, the background list, the magnification a binding loads, and "Fit to
// page"; each parameter set is also run through the real fig2dev.

#include "TestEnvironment.h"
#include "exportFixture.h"

#include "export/ExportOptions.h"
#include "export/fitToPage.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/globals.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Builds small FIG files in memory, loads them into documents and compares the fig2dev parameters
// that ExportOptions derives from the form with exact strings. The header written here sets 1200
// units to the inch, which all sizes below rely on: 2400 units are 2 in. The magnification is
// written with two decimals, so 62.5 becomes 62.50. Most cases bind a document with
// initializeValues, change widgets and then call getFig2devParameters, which also refreshes the
// figure-size label.
QByteArray figHeader(const char *units, double magnification) {
  return QByteArray("#FIG 3.2\nPortrait\nCenter\n") + units + "\nA4\n" +
         QByteArray::number(magnification, 'f', 2) + "\nSingle\n-2\n1200 2\n";
}

// A thin box polyline from (x0, y0) to (x1, y1) on depth.
QByteArray box(int depth, int x0, int y0, int x1, int y1, int thickness = 0) {
  // The outline is closed by repeating the first corner, hence five points for four corners. With
  // the default thickness 0 the line adds nothing to the bounds, so the figure is exactly as large
  // as its corners say.
  return "2 2 0 " + QByteArray::number(thickness) + " 0 7 " + QByteArray::number(depth) +
         " -1 -1 0.000 0 0 -1 0 0 5\n\t " + QByteArray::number(x0) + " " + QByteArray::number(y0) +
         " " + QByteArray::number(x1) + " " + QByteArray::number(y0) + " " +
         QByteArray::number(x1) + " " + QByteArray::number(y1) + " " + QByteArray::number(x0) +
         " " + QByteArray::number(y1) + " " + QByteArray::number(x0) + " " +
         QByteArray::number(y0) + "\n";
}

// Holds one form and one ExportOptions on it. The options start unbound; a case that needs a
// drawing loads one with document() and binds it itself.
class GeneralOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    set_colors();
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
    form.setupUi(&dialog);
    // Built after setupUi, because the form's widget pointers are set only there.
    options = std::make_unique<ExportOptions>(&form);
  }
  void TearDown() override { environmentPreferencesData = EnvironmentPreferencesData(); }

  // Reads a FIG file written from bytes into a new document.
  std::unique_ptr<CFigContext> document(const QString &name, const QByteArray &bytes) {
    // The file stays in place after loading, so a case can give the same path to fig2dev later.
    const QString path = testsupport::tempPath(name);
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    auto doc = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(doc.get(), path));
    return doc;
  }

  QDialog dialog;
  Ui_ExportDlgForm form;
  // Declared last and so destroyed first, while the form and the widgets it works on still exist.
  std::unique_ptr<ExportOptions> options;
};

// Objects on depths 0, 10 and 999; depth 10 is hidden below, depth 50 is
// visible and empty.
QByteArray depthFigure() {
  return figHeader("Metric", 100) + box(0, 1200, 1200, 2400, 2400) +
         box(10, 3000, 1200, 4200, 2400) + box(999, 1200, 3000, 2400, 4200);
}

// One change to the default form and the whole parameter text it must give, including the blank
// before each option.
struct GeneralCase {
  const char *name;
  std::function<void(Ui_ExportDlgForm &)> set;
  const char *expected;
};

TEST_F(GeneralOptionsTest, GeneralPartInFixedOrderAndEachRunsThroughFig2dev) {
  auto doc = document(QStringLiteral("depths.fig"), depthFigure());
  // Hidden after loading. With "only active" the expected list is +0,999: depth 10 is left out as
  // hidden, and depth 50 because no object lies on it.
  doc->activeLayers[10] = false;
  options->initializeValues(doc.get());

  const QList<GeneralCase> cases = {
      {"defaults", [](Ui_ExportDlgForm &) {}, ""},
      {"150 %", [](Ui_ExportDlgForm &f) { f.magnification->setValue(150); }, " -m 1.5"},
      {"75 %", [](Ui_ExportDlgForm &f) { f.magnification->setValue(75); }, " -m 0.75"},
      {"200 %", [](Ui_ExportDlgForm &f) { f.magnification->setValue(200); }, " -m 2"},
      {"0 %", [](Ui_ExportDlgForm &f) { f.magnification->setValue(0); }, " -m 0"},
      {"disabled 150 %",
       [](Ui_ExportDlgForm &f) {
         // A disabled widget adds nothing, whatever its value. The other disabled cases check the
         // same for their widgets.
         f.magnification->setValue(150);
         f.magnification->setEnabled(false);
       },
       ""},
      {"border", [](Ui_ExportDlgForm &f) { f.borderWidth->setValue(5); }, " -b 5"},
      {"disabled border",
       [](Ui_ExportDlgForm &f) {
         f.borderWidth->setValue(5);
         f.borderWidth->setEnabled(false);
       },
       ""},
      {"grid minor and major",
       [](Ui_ExportDlgForm &f) {
         // Minor and major spacing are joined by a colon and the unit follows once: 1/4, 1 and cm
         // give 1/4:1cm.
         f.cbGridMinor->setCurrentText("1/4");
         f.cbGridMajor->setCurrentText("1");
         f.cbGridUnit->setCurrentText("cm");
       },
       " -G 1/4:1cm"},
      {"grid minor only",
       [](Ui_ExportDlgForm &f) {
         // Without a major spacing the colon goes too.
         f.cbGridMinor->setCurrentText("1/4");
         f.cbGridUnit->setCurrentText("cm");
       },
       " -G 1/4cm"},
      {"grid major only",
       [](Ui_ExportDlgForm &f) {
         // Without a minor spacing the colon stays in front, or fig2dev would take the value for
         // the minor one.
         f.cbGridMajor->setCurrentText("1");
         f.cbGridUnit->setCurrentText("cm");
       },
       " -G :1cm"},
      {"grid minor disabled",
       [](Ui_ExportDlgForm &f) {
         // A disabled minor box counts as empty, so the result has the form of the major-only
         // case.
         f.cbGridMinor->setCurrentText("1/4");
         f.cbGridMinor->setEnabled(false);
         f.cbGridMajor->setCurrentText("2");
         f.cbGridUnit->setCurrentText("in");
       },
       " -G :2in"},
      {"grid unit alone", [](Ui_ExportDlgForm &f) { f.cbGridUnit->setCurrentText("ft"); }, ""},
      {"background Black", [](Ui_ExportDlgForm &f) { f.cbBackground->setCurrentIndex(1); },
       " -g Black"},
      {"background 11", [](Ui_ExportDlgForm &f) { f.cbBackground->setCurrentIndex(12); },
       " -g SkyBlue1"},
      {"background Gold", [](Ui_ExportDlgForm &f) { f.cbBackground->setCurrentIndex(32); },
       " -g Gold"},
      {"disabled background",
       [](Ui_ExportDlgForm &f) {
         f.cbBackground->setCurrentIndex(1);
         f.cbBackground->setEnabled(false);
       },
       ""},
      {"only active", [](Ui_ExportDlgForm &f) { f.rbExportOnlyActive->setChecked(true); },
       " -D +0,999"},
      {"only active disabled",
       [](Ui_ExportDlgForm &f) {
         f.rbExportOnlyActive->setChecked(true);
         f.rbExportOnlyActive->setEnabled(false);
       },
       ""},
      {"everything, set backwards",
       [](Ui_ExportDlgForm &f) {
         // The widgets are set in the reverse of the output order, to show that the order of the
         // parameters does not depend on the order of the changes.
         f.rbExportOnlyActive->setChecked(true);
         // Item 0 is "none", so item 9 is colour 8, Blue4. In the same way item 12 above is colour
         // 11 and item 32 is colour 31.
         f.cbBackground->setCurrentIndex(9);
         f.cbGridMajor->setCurrentText("1");
         f.cbGridMinor->setCurrentText("1/4");
         f.cbGridUnit->setCurrentText("cm");
         f.borderWidth->setValue(5);
         f.magnification->setValue(150);
       },
       " -m 1.5 -b 5 -G 1/4:1cm -g Blue4 -D +0,999"},
  };

  // The path document() wrote above. Hiding depth 10 changed only the document in memory, not this
  // file.
  const QString fig = testsupport::tempPath(QStringLiteral("depths.fig"));
  const QString out = testsupport::tempPath(QStringLiteral("general.ps"));
  // The expected text is the same for both encodings, and neither may add -E.
  for (const QString &encoding : {QStringLiteral("UTF-8"), QStringLiteral("ISO 8859-1")}) {
    environmentPreferencesData.fileEncoding = encoding;
    for (const GeneralCase &c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + encoding.toStdString());
      // Back to the form's defaults, everything enabled.
      options->setWidgetState();
      form.magnification->setValue(100);
      form.borderWidth->setValue(0);
      form.cbGridMinor->setCurrentIndex(0);
      form.cbGridMajor->setCurrentIndex(0);
      form.cbGridUnit->setCurrentIndex(0);
      form.cbBackground->setCurrentIndex(0);
      // Checking this radio button also clears "only active", which an earlier case may have set.
      form.rbExportAll->setChecked(true);
      c.set(form);

      const Fig2devParameters p = options->getFig2devParameters();
      EXPECT_EQ(p.text(), QString::fromLatin1(c.expected));
      EXPECT_FALSE(p.arguments().contains(QStringLiteral("-E")));
      // Removed before each run, so a non-empty file afterwards was written by this run and not by
      // an earlier case.
      QFile::remove(out);
      // The parameters are passed as a list and stand between the output language and the two file
      // names.
      const ProgramOutcome run =
          runProgram(QStringLiteral("fig2dev"),
                     QStringList{"-L", "ps"} + p.arguments() + QStringList{fig, out});
      EXPECT_TRUE(run.succeeded()) << run.standardError.constData();
      EXPECT_GT(QFile(out).size(), 0);
    }
  }
}

TEST_F(GeneralOptionsTest, ValuesWithBlanksOrSignsStayOneArgument) {
  auto doc = document(QStringLiteral("depths-args.fig"), depthFigure());
  options->initializeValues(doc.get());
  form.magnification->setValue(150);
  form.cbGridMinor->setCurrentText("1/4");
  form.cbGridMajor->setCurrentText("1");
  form.cbGridUnit->setCurrentText("cm");
  form.rbExportOnlyActive->setChecked(true);
  // Option and value are separate list entries, and a value such as 1/4:1cm or +0,10,999 is not
  // split further. Depth 10 is in the list here because this case leaves it visible.
  EXPECT_EQ(options->getFig2devParameters().arguments(),
            (QStringList{"-m", "1.5", "-G", "1/4:1cm", "-D", "+0,10,999"}));
}

TEST_F(GeneralOptionsTest, OnlyActiveLayersOfAnEmptyDrawingAndWithoutDocument) {
  form.rbExportOnlyActive->setChecked(true);
  form.borderWidth->setValue(2);
  // Unbound: the string built so far.
  EXPECT_EQ(options->getFig2devParameters().text(), " -b 2");
  auto doc = document(QStringLiteral("empty.fig"), figHeader("Inches", 100));
  options->initializeValues(doc.get());
  // Once bound, an empty drawing does give -D, with a plus sign and no depths after it.
  EXPECT_EQ(options->getFig2devParameters().text(), " -b 2 -D +");
}

TEST_F(GeneralOptionsTest, SetWidgetStateEnablesTheNineGeneralWidgets) {
  const QList<QWidget *> general = {form.magnification,      form.btFitToPage, form.rbExportAll,
                                    form.rbExportOnlyActive, form.borderWidth, form.cbBackground,
                                    form.cbGridMinor,        form.cbGridMajor, form.cbGridUnit};
  for (QWidget *w : general)
    w->setEnabled(false);
  // Not one of the nine, so setWidgetState must leave it disabled.
  form.fig2devParameters->setEnabled(false);
  options->setWidgetState();
  for (QWidget *w : general)
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(form.fig2devParameters->isEnabled());
}

TEST_F(GeneralOptionsTest, BackgroundListIsNoneAndTheStandardSwatchesFilledOnce) {
  // A second object on the same form must find the list filled and add nothing; the count stays at
  // 33, which is "none" plus 32 colours.
  ExportOptions second(&form);
  ASSERT_EQ(form.cbBackground->count(), 33);
  EXPECT_EQ(form.cbBackground->itemText(0), "none");
  // The item data is the colour number, with -1 for no background, so it is always one less than
  // the item's index.
  EXPECT_EQ(form.cbBackground->itemData(0).toInt(), -1);
  EXPECT_TRUE(form.cbBackground->itemIcon(0).isNull());
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    const int item = colour + 1;
    EXPECT_TRUE(form.cbBackground->itemText(item).isEmpty());
    EXPECT_EQ(form.cbBackground->itemData(item).toInt(), colour);
    // An icon may return a smaller pixmap than asked for, so the middle is worked out from the
    // actual size. Sampling there also keeps clear of any border.
    const QImage swatch = form.cbBackground->itemIcon(item).pixmap(126, 18).toImage();
    // The table has 41 shades for each colour, and shade 20 is the pure colour in FIG's fill
    // numbering. Colour 2 is therefore read at 2 * 41 + 20 = 102.
    const unsigned int rgb = fill_colors[colour * 41 + 20];
    // The mask drops the alpha byte that rgb() carries in its top bits.
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2).rgb() & 0xFFFFFF, rgb);
  }
}

// Width and height are in FIG units; width 0 stands for a drawing without objects.
struct SizeCase {
  const char *units;
  int width, height;
  int magnification;
  const char *expected;
};

TEST_F(GeneralOptionsTest, FigureSizeLabelAtTheBoxMagnification) {
  // Metric sizes too are counted at 1200 units to the inch: 945 / 1200 * 2.54 gives 2.00025 cm.
  // The second case halves 2 in x 1.5 in at 50 %.
  const QList<SizeCase> cases = {
      {"Inches", 2400, 1800, 100, "2in x 1.5in"},
      {"Inches", 2400, 1800, 50, "1in x 0.75in"},
      {"Inches", 2400, 1800, 0, "0in x 0in"},
      {"Metric", 945, 1890, 100, "2.00025cm x 4.0005cm"},
      {"Inches", 0, 0, 100, "0in x 0in"}, // empty drawing
  };
  int n = 0;
  for (const SizeCase &c : cases) {
    SCOPED_TRACE(c.expected);
    const QByteArray fig =
        figHeader(c.units, 100) +
        (c.width ? box(50, 600, 600, 600 + c.width, 600 + c.height) : QByteArray());
    auto doc = document(QStringLiteral("size%1.fig").arg(n++), fig);
    options->initializeValues(doc.get());
    // Set after binding, because initializeValues loads the document's own magnification into the
    // spin box.
    form.magnification->setValue(c.magnification);
    // Called for its side effect: it writes the label.
    options->getFig2devParameters();
    EXPECT_EQ(form.lbFigureSize->text(), QString::fromLatin1(c.expected));
  }
}

TEST_F(GeneralOptionsTest, UnboundLeavesTheLabelAndGivesNoLayers) {
  options->initializeValues(nullptr);
  options->getFig2devParameters();
  // This is the text the form itself gives the label, so it shows that nothing was written.
  EXPECT_EQ(form.lbFigureSize->text(), "TextLabel");
}

TEST_F(GeneralOptionsTest, BindingKeepsAFractionalMagnification) {
  auto doc =
      document(QStringLiteral("mag625.fig"), figHeader("Inches", 62.5) + box(50, 0, 0, 2400, 1800));
  ASSERT_FLOAT_EQ(doc->magnification, 62.5f);
  options->initializeValues(doc.get());
  // The spin box holds whole numbers and shows 62, but as long as the user does not change it the
  // document's 62.5 is used: -m 0.625, and 2400 units become 2 in * 0.625 = 1.25 in.
  EXPECT_EQ(form.magnification->value(), 62);
  EXPECT_EQ(options->getFig2devParameters().text(), " -m 0.625");
  EXPECT_EQ(form.lbFigureSize->text(), "1.25in x 0.9375in");
  EXPECT_FLOAT_EQ(doc->magnification, 62.5f);
  // A value the user sets is taken as it is.
  form.magnification->setValue(63);
  EXPECT_EQ(options->getFig2devParameters().text(), " -m 0.63");
}

TEST_F(GeneralOptionsTest, MagnificationAboveTheBoxRange) {
  auto doc = document(QStringLiteral("mag12000.fig"),
                      figHeader("Inches", 12000) + box(50, 0, 0, 2400, 1800));
  options->initializeValues(doc.get());
  // The spin box stops at 10000. Unlike a lost fraction, this limit does apply to the export:
  // 10000 % becomes -m 100 and not -m 120.
  EXPECT_EQ(form.magnification->value(), 10000);
  EXPECT_EQ(options->getFig2devParameters().text(), " -m 100");
}

// The fig2dev bounding box of an EPS of fig with extra arguments.
QString epsBoundingBox(const QString &fig, const QStringList &arguments) {
  const QString out = fig + QStringLiteral(".eps");
  QFile::remove(out);
  const ProgramOutcome run = runProgram(
      QStringLiteral("fig2dev"), QStringList{"-L", "eps"} + arguments + QStringList{fig, out});
  EXPECT_TRUE(run.succeeded()) << run.standardError.constData();
  const QByteArray eps = testsupport::readFile(out);
  const QRegularExpression bbox(QStringLiteral("%%BoundingBox: ([^\\n]*)"));
  return bbox.match(QString::fromLatin1(eps)).captured(1);
}

TEST_F(GeneralOptionsTest, MagnificationIsPassedWheneverItDiffersFromTheFilesHeader) {
  const QByteArray figure = box(50, 0, 0, 2400, 1200);
  const QString at150 = testsupport::tempPath(QStringLiteral("header150.fig"));
  const QString at100 = testsupport::tempPath(QStringLiteral("header100.fig"));
  ASSERT_TRUE(testsupport::writeFile(at150, figHeader("Inches", 150) + figure));
  ASSERT_TRUE(testsupport::writeFile(at100, figHeader("Inches", 100) + figure));
  EXPECT_DOUBLE_EQ(figFileMagnification(at150), 150.0);
  EXPECT_DOUBLE_EQ(figFileMagnification(at100), 100.0);
  // A file that does not exist counts as 100 %.
  EXPECT_DOUBLE_EQ(figFileMagnification(testsupport::tempPath(QStringLiteral("none.fig"))), 100.0);

  // The document was set to 100 % after the file was saved at 150 %.
  auto doc = document(QStringLiteral("header150-doc.fig"), figHeader("Inches", 150) + figure);
  doc->magnification = 100.0f;
  options->initializeValues(doc.get());
  // Tells the options what the file on disk says, which here differs from the document in memory.
  options->setFileMagnification(figFileMagnification(at150));
  const Fig2devParameters p = options->getFig2devParameters();
  // At 100 % the parameter is normally left out, but fig2dev would then use the 150 % in the
  // file's header, so -m 1 has to be given.
  EXPECT_EQ(p.text(), " -m 1");
  EXPECT_EQ(epsBoundingBox(at150, p.arguments()), epsBoundingBox(at100, {}));
  // Without the parameter the two boxes differ, which shows that the equality above is the work of
  // -m.
  EXPECT_NE(epsBoundingBox(at150, {}), epsBoundingBox(at100, {}));
}

// The bounds are in FIG units, the expected magnification is in percent, and -1 means that there
// is no answer.
struct FitCase {
  const char *name;
  FigureBox bounds;
  int paper;
  bool landscape;
  int expected;
};

TEST(FitToPage, MagnificationForThePaper) {
  // One inch, 1200 units, is taken off each side of the paper, and the smaller of the two ratios
  // is rounded. A4 is 9921 units wide: (9921 - 1200) * 100 / 6000 = 145.35 gives 145. Landscape
  // swaps the sides, so the longer one gives 214. Letter gives 187.5, which rounds up to 188.
  // Bounds without extent and paper numbers outside the table give -1.
  const QList<FitCase> cases = {
      {"A4, 5 x 2.5 in", {0, 0, 6000, 3000}, PAPER_A4, false, 145},
      {"A4 landscape", {0, 0, 6000, 3000}, PAPER_A4, true, 214},
      {"Letter, 4 in square", {1200, 1200, 6000, 6000}, PAPER_LETTER, false, 188},
      {"JIS B0, the last paper",
       {0, 0, 6000, 3000},
       PAPER_SIZE_COUNT - 1,
       false,
       static_cast<int>(std::lround(
           std::min((paper_sizes[PAPER_SIZE_COUNT - 1].width - 1200) * 100.0 / 6000,
                    (paper_sizes[PAPER_SIZE_COUNT - 1].height - 1200) * 100.0 / 3000)))},
      {"tiny figure", {0, 0, 10, 10}, PAPER_A4, false, 87210},
      {"no width", {100, 0, 100, 3000}, PAPER_A4, false, -1},
      {"empty drawing", {0, 0, 0, 0}, PAPER_A4, false, -1},
      {"no paper", {0, 0, 6000, 3000}, -1, false, -1},
      {"past the table", {0, 0, 6000, 3000}, PAPER_SIZE_COUNT, false, -1},
  };
  for (const FitCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fitToPageMagnification(c.bounds, c.paper, c.landscape), c.expected);
  }
}

TEST_F(GeneralOptionsTest, FitToPageOnNoPaperUsesTheDocumentsPaper) {
  // A 5 x 2.5 in figure (line width 0) on an A4 document.
  auto doc = document(QStringLiteral("fit.fig"),
                      figHeader("Inches", 100) + box(50, 1200, 1200, 7200, 4200));
  // The expected values below hold only if the header's A4 line was read as this paper.
  ASSERT_EQ(doc->paperIndex, PAPER_A4);
  EXPECT_EQ(options->fitMagnification(PAPER_A4), -1); // unbound
  options->initializeValues(doc.get());
  EXPECT_EQ(options->fitMagnification(PAPER_A4), 145);
  // Paper -1 falls back to the document's paper, so the result equals the one for A4 above. The
  // plain function returns -1 for the same number.
  EXPECT_EQ(options->fitMagnification(-1), 145);
  EXPECT_EQ(options->fitMagnification(PAPER_LETTER),
            fitToPageMagnification({1200, 1200, 7200, 4200}, PAPER_LETTER, false));
  // Takes effect without binding again, so the orientation is read from the document at each call.
  doc->landscape = true;
  EXPECT_EQ(options->fitMagnification(-1), 214);
  // The spin box stops the tiny figure's value at its maximum.
  form.magnification->setValue(87210);
  EXPECT_EQ(form.magnification->value(), 10000);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
