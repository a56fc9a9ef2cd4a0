// The EPS row: its parameter line, the arguments fig2dev receives, the
// bounding box it gives and the page's widget states.
#include "OptionsHarness.h"

#include "export/EpsOptions.h"
#include "model/settings.h"

#include <QRegularExpression>

#include <functional>

namespace TRAZEL_UNITY_ID {

using namespace exporttest;

namespace {

// Keeps the shared font base preference from leaking out of a test: one of the cases below turns
// it off, and tests that follow rely on -F being there.
class EpsOptionsTest : public testsupport::HookedTest {
protected:
  void SetUp() override { savedFontBase = gridPreferences.fontBase72dpi; }
  void TearDown() override { gridPreferences.fontBase72dpi = savedFontBase; }
  bool savedFontBase = true;
};

struct BoundingBox {
  // Corners in whole PostScript points, lower left and then upper right.
  int llx = 0, lly = 0, urx = 0, ury = 0;
  // Tells a missing comment line from a box that really is all zeros.
  bool found = false;
  int width() const { return urx - llx; }
  int height() const { return ury - lly; }
};

BoundingBox boundingBoxOf(const QByteArray &eps) {
  // Takes the first line with four whole numbers: "%%BoundingBox: 0 0 142 86" gives a width of 142
  // and a height of 86. The pattern is static so that it is compiled once.
  static const QRegularExpression line(
      QStringLiteral("%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)"));
  const QRegularExpressionMatch m = line.match(QString::fromLatin1(eps));
  BoundingBox box;
  if (m.hasMatch())
    box = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
           m.captured(4).toInt(), true};
  return box;
}

// The arguments come in the order fig2dev takes them, size before origin, and in the document's
// unit. They go into the fields as they are.
void setBox(Ui_ExportDlgForm &f, QRadioButton *kind, double wx, double wy, double x0, double y0) {
  kind->click();
  f.boundingBoxWX->setValue(wx);
  f.boundingBoxWY->setValue(wy);
  f.boundingBoxX0->setValue(x0);
  f.boundingBoxY0->setValue(y0);
}

} // namespace

TEST_F(EpsOptionsTest, ParameterLinesAreWhatFig2devReceivesAndAccepts) {
  struct Case {
    const char *name;
    std::function<void(Ui_ExportDlgForm &)> set;
    QString text;
    // Kept apart from the text because quotes belong to the displayed line only: the title shown
    // as "my figure" in quotes must reach fig2dev as one argument without them.
    QStringList specific; // the arguments after "-L eps"
  };
  const Case cases[] = {
      {"defaults", [](Ui_ExportDlgForm &) {}, "-L eps -F", {"-F"}},
      {"without font base 72 dpi",
       [](Ui_ExportDlgForm &) { gridPreferences.fontBase72dpi = false; },
       "-L eps",
       {}},
      {"ASCII preview",
       [](Ui_ExportDlgForm &f) { f.cbEpsPreview->setCurrentIndex(1); },
       "-L eps -F -A",
       {"-F", "-A"}},
      {"monochrome TIFF preview",
       [](Ui_ExportDlgForm &f) { f.cbEpsPreview->setCurrentIndex(2); },
       "-L eps -F -T",
       {"-F", "-T"}},
      {"colour TIFF preview",
       [](Ui_ExportDlgForm &f) { f.cbEpsPreview->setCurrentIndex(3); },
       "-L eps -F -C foo",
       {"-F", "-C", "foo"}},
      {"title with blanks",
       [](Ui_ExportDlgForm &f) { f.epsTitle->setText("my figure"); },
       "-L eps -F -n \"my figure\"",
       {"-F", "-n", "my figure"}},
      {"title of one blank",
       [](Ui_ExportDlgForm &f) { f.epsTitle->setText(" "); },
       "-L eps -F -n \" \"",
       {"-F", "-n", " "}},
      {"relative to screen",
       [](Ui_ExportDlgForm &f) { setBox(f, f.rbBoundingBox2, 12.5, 3, -1.25, 0); },
       "-L eps -F -B \"12.5 3 -1.25 0\"",
       {"-F", "-B", "12.5 3 -1.25 0"}},
      {"relative to figure",
       [](Ui_ExportDlgForm &f) { setBox(f, f.rbBoundingBox3, 5, 3, 0, 0); },
       "-L eps -F -R \"5 3 0 0\"",
       {"-F", "-R", "5 3 0 0"}},
      {"automatic ignores the fields",
       [](Ui_ExportDlgForm &f) {
         // The fields are filled under another box kind first, so the case shows that leftover
         // values stay out of the line once the automatic box is chosen.
         setBox(f, f.rbBoundingBox2, 5, 3, 1, 1);
         f.rbBoundingBox1->click();
       },
       "-L eps -F",
       {"-F"}},
      {"everything, in order",
       [](Ui_ExportDlgForm &f) {
         // The options must come out in a fixed order: preview, grayscale, title, box, anonymous.
         // The title t has no blank and stays unquoted, while the box has blanks and is quoted.
         f.cbEpsPreview->setCurrentIndex(3);
         f.epsGrayscale->setChecked(true);
         f.epsTitle->setText("t");
         setBox(f, f.rbBoundingBox3, 5, 3, 0, 0);
         f.epsAnonymous->setChecked(true);
       },
       "-L eps -F -C foo -N -n t -R \"5 3 0 0\" -a",
       {"-F", "-C", "foo", "-N", "-n", "t", "-R", "5 3 0 0", "-a"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gridPreferences.fontBase72dpi = true;
    OptionsHarness h(EXPORT_ROW_EPS);
    ASSERT_TRUE(h.loaded);
    // Must come after the harness has loaded the figure, since initializeValues writes the
    // figure's size into the box fields and would replace what a case had set.
    c.set(h.form);
    const Fig2devParameters p = h.options->getFig2devParameters();
    EXPECT_EQ(p.text(), c.text);
    EXPECT_EQ(p.arguments(), QStringList({"-L", "eps"}) + c.specific);

    const QString out = h.exportDir.filePath("out.eps");
    const ProgramOutcome run = h.runFig2dev(out);
    EXPECT_TRUE(run.succeeded()) << run.standardError.toStdString();
    const QByteArray eps = testsupport::readFile(out);
    // A TIFF preview puts the binary DOS EPS header in front.
    EXPECT_TRUE(hasMagic(eps, "%!PS-Adobe-3.0 EPSF") || hasMagic(eps, "\xC5\xD0\xD3\xC6"));
    // A title of one blank is not empty, so it is checked too. The newline in the expected text
    // pins the end of the title: "my figure" cut down to "my" would not match.
    if (!h.form.epsTitle->text().isEmpty()) {
      EXPECT_TRUE(eps.contains("%%Title: " + h.form.epsTitle->text().toLatin1() + "\n"));
    }
  }
}

TEST_F(EpsOptionsTest, NoDocumentGivesNoParameters) {
  Ui_ExportDlgForm form;
  QDialog dialog;
  form.setupUi(&dialog);
  // Without a call of initializeValues there is no document, and the parameter list has to stay
  // empty instead of describing a figure that is not there.
  EpsOptions options(&form);
  EXPECT_TRUE(options.getFig2devParameters().isEmpty());
  EXPECT_EQ(options.getExtension(), QStringLiteral("eps"));
}

// fig2dev reads the box as one argument "Wx Wy X0 Y0" in the document's unit.
TEST_F(EpsOptionsTest, BoundingBoxHasTheSizeAsked) {
  struct Case {
    const char *name;
    bool metric;
    int button; // 2 relative to screen, 3 relative to figure
    double wx, wy;
    // Ranges, because the box is written in whole points: 5 cm is 141.7 points and may become 141
    // or 142, and 3 cm is 85.04. Inches come out exactly, 2 in being 144 points.
    int minWidth, maxWidth, minHeight, maxHeight; // points
  };
  const Case cases[] = {
      {"screen, 5 cm x 3 cm", true, 2, 5, 3, 141, 142, 85, 86},
      {"figure, 5 cm x 3 cm", true, 3, 5, 3, 141, 142, 85, 86},
      {"figure, 2 in x 1 in", false, 3, 2, 1, 144, 144, 72, 72},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ExportFixtureOptions fixture = landscapeA4();
    // The fixture's unit decides both the labels on the page and how fig2dev reads the numbers, so
    // the same field value 2 means centimetres in one case and inches in another.
    fixture.metric = c.metric;
    OptionsHarness h(EXPORT_ROW_EPS, fixture);
    ASSERT_TRUE(h.loaded);
    EXPECT_EQ(h.form.lbBoundindBoxUnit1->text(), c.metric ? "cm" : "inch");
    EXPECT_EQ(h.form.lbBoundindBoxUnit2->text(), c.metric ? "cm" : "inch");
    setBox(h.form, c.button == 2 ? h.form.rbBoundingBox2 : h.form.rbBoundingBox3, c.wx, c.wy, 0, 0);
    const QString out = h.exportDir.filePath("box.eps");
    ASSERT_TRUE(h.runFig2dev(out).succeeded());
    const BoundingBox box = boundingBoxOf(testsupport::readFile(out));
    // Without a box line the width and height would both be 0 and the range checks would report a
    // misleading size.
    ASSERT_TRUE(box.found);
    EXPECT_GE(box.width(), c.minWidth);
    EXPECT_LE(box.width(), c.maxWidth);
    EXPECT_GE(box.height(), c.minHeight);
    EXPECT_LE(box.height(), c.maxHeight);
  }
}

// The fields start at the figure's size in the document's unit, in any size
// (the toolkit's default range stops at 99.99). fig2dev measures texts and
// line ends its own way, a few millimetres apart from the drawing's bounds.
TEST_F(EpsOptionsTest, BoxSizeStartsAtTheFiguresSize) {
  OptionsHarness h(EXPORT_ROW_EPS);
  ASSERT_TRUE(h.loaded);
  const QString automatic = h.exportDir.filePath("automatic.eps");
  ASSERT_TRUE(h.runFig2dev(automatic).succeeded());
  const BoundingBox box = boundingBoxOf(testsupport::readFile(automatic));
  ASSERT_TRUE(box.found);
  // 72 points to the inch make 28.35 points to the centimetre, so a box 142 points wide is about 5
  // cm.
  const double pointsPerCm = 72 / 2.54;
  EXPECT_NEAR(h.form.boundingBoxWX->value(), box.width() / pointsPerCm, 0.5);
  EXPECT_NEAR(h.form.boundingBoxWY->value(), box.height() / pointsPerCm, 0.5);

  // At 200 % the size doubles.
  const double wx = h.form.boundingBoxWX->value(), wy = h.form.boundingBoxWY->value();
  // The magnification is set in the document and in the form's field alike, so the two agree when
  // initializeValues works out the size again.
  h.doc.magnification = 200;
  h.form.magnification->setValue(200);
  h.options->initializeValues(&h.doc);
  EXPECT_NEAR(h.form.boundingBoxWX->value(), 2 * wx, 0.011);
  EXPECT_NEAR(h.form.boundingBoxWY->value(), 2 * wy, 0.011);

  // A line 150 cm long.
  QByteArray wide = exportFixtureText(landscapeA4()).toUtf8();
  // A polyline with two points, from 0 to 70866. At 1200 units to the inch that is 59.055 inches,
  // or 150 cm. It is appended to the fixture's text, so it has to end with a newline like any
  // other record.
  wide += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 0 70866 0\n";
  const QString wideFile = h.documentDir.filePath("wide.fig");
  ASSERT_TRUE(testsupport::writeFile(wideFile, wide));
  CFigContext wideDoc;
  ASSERT_TRUE(load_file(&wideDoc, wideFile));
  // The field still holds 200 from the step above, so it goes back to 100 before the wide figure
  // is measured.
  h.form.magnification->setValue(100);
  h.options->initializeValues(&wideDoc);
  // A field with the toolkit's default range would clip the value to 99.99 and fail here.
  EXPECT_NEAR(h.form.boundingBoxWX->value(), 150.0, 0.05);

  // Empty drawing.
  CFigContext empty;
  // The fields hold the size of the wide figure at this point, so zeros show that a document
  // without objects resets them.
  h.options->initializeValues(&empty);
  EXPECT_EQ(h.form.boundingBoxWX->value(), 0.0);
  EXPECT_EQ(h.form.boundingBoxWY->value(), 0.0);
}

TEST_F(EpsOptionsTest, WidgetsFollowTheBoxKindAndTheLatexRoute) {
  OptionsHarness h(EXPORT_ROW_EPS);
  ASSERT_TRUE(h.loaded);
  Ui_ExportDlgForm &f = h.form;
  const QList<QWidget *> fields = {f.boundingBoxX0, f.boundingBoxY0, f.boundingBoxWX,
                                   f.boundingBoxWY};
  // The settings of the plain fig2dev export. They have no say in the LaTeX route and must be
  // greyed out while it is chosen.
  const QList<QWidget *> plainOnly = {f.cbEpsPreview,   f.epsGrayscale,   f.epsTitle,
                                      f.rbBoundingBox1, f.rbBoundingBox2, f.rbBoundingBox3,
                                      f.epsAnonymous};
  // Returns the states as a list, so one comparison covers a whole group and a failure prints
  // which of its widgets is off.
  auto enabled = [](const QList<QWidget *> &widgets) {
    QList<bool> states;
    for (QWidget *w : widgets)
      states << w->isEnabled();
    return states;
  };
  const QList<bool> allOn(4, true), allOff(4, false);

  // The harness only calls initializeValues, so the enabled states are brought up to date here
  // once. The steps below do not call it again: the widgets have to follow the clicks through
  // their own signals.
  h.options->setWidgetState();
  EXPECT_TRUE(f.rbBoundingBox1->isChecked());
  EXPECT_EQ(enabled(fields), allOff);
  EXPECT_EQ(enabled(plainOnly), QList<bool>(plainOnly.size(), true));

  f.rbBoundingBox2->click();
  EXPECT_EQ(enabled(fields), allOn);
  f.rbBoundingBox3->click();
  EXPECT_EQ(enabled(fields), allOn);

  // setChecked emits toggled but not clicked, so the page has to react to the change of state
  // rather than to a click of the user.
  f.epsUseLatex->setChecked(true);
  EXPECT_EQ(enabled(plainOnly), QList<bool>(plainOnly.size(), false));
  // The third box kind is still checked, so here the LaTeX route overrules it.
  EXPECT_EQ(enabled(fields), allOff);
  EXPECT_TRUE(f.epsOpenTexEnvelope->isEnabled());
  EXPECT_TRUE(f.epsOpenInViewer->isEnabled());

  f.epsUseLatex->setChecked(false);
  EXPECT_EQ(enabled(plainOnly), QList<bool>(plainOnly.size(), true));
  // With LaTeX off the box kind decides again. The third kind was kept meanwhile, so the fields
  // come back without another click.
  EXPECT_EQ(enabled(fields), allOn);
  f.rbBoundingBox1->click();
  EXPECT_EQ(enabled(fields), allOff);
}

} // namespace TRAZEL_UNITY_ID
