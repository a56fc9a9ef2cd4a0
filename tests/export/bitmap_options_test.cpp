// The Bitmap row: its parameter line and the arguments fig2dev receives on
// "Use default rendering", the files each format gives, and the rule of the
// LaTeX tab (only the formats GhostScript writes).
#include "OptionsHarness.h"

#include "export/BitmapOptions.h"
#include "model/settings.h"

#include <QProcess>
#include <QSignalSpy>

#include <functional>

namespace TRAZEL_UNITY_ID {

using namespace exporttest;

namespace {

// These indexes select pages of tabBitmapRendering. The form starts on 0, which
// LatexTabOffersOnlyWhatGhostScriptWrites checks before it touches the tab.
constexpr int LATEX_TAB = 0;
constexpr int DEFAULT_TAB = 1;

// gridPreferences outlives a single test, so the flag is saved before and put back after each one.
// Without that, a case that turns it off would take -F out of the parameter lines of later tests
// in the same process.
class BitmapOptionsTest : public testsupport::HookedTest {
protected:
  void SetUp() override { savedFontBase = gridPreferences.fontBase72dpi; }
  void TearDown() override { gridPreferences.fontBase72dpi = savedFontBase; }
  bool savedFontBase = true;
};

struct FormatCase {
  const char *name;
  QRadioButton *Ui_ExportDlgForm::*button;
  QByteArray magic;
  bool gsWrites; // offered on the LaTeX tab
};

// The signatures stop before the first zero byte, since a QByteArray made from a literal ends
// there: a little-endian TIFF goes on with a zero right after "II*".
const FormatCase formatCases[] = {
    {"gif", &Ui_ExportDlgForm::rbGif, "GIF8", false},
    {"jpeg", &Ui_ExportDlgForm::rbJpeg, "\xFF\xD8\xFF", true},
    {"pcx", &Ui_ExportDlgForm::rbPcx, "\x0A\x05\x01", true},
    {"png", &Ui_ExportDlgForm::rbPng, "\x89PNG", true},
    {"ppm", &Ui_ExportDlgForm::rbPpm, "P6", true},
    {"tiff", &Ui_ExportDlgForm::rbTiff, "II*", true},
    {"xbm", &Ui_ExportDlgForm::rbXbm, "#define", false},
    {"xpm", &Ui_ExportDlgForm::rbXpm, "/* XPM */", false},
};

} // namespace

TEST_F(BitmapOptionsTest, ParameterLinesAreWhatFig2devReceivesAndAccepts) {
  struct Case {
    const char *name;
    // Runs on the loaded form with the default tab already in front, so a case only states what
    // differs from the starting values.
    std::function<void(Ui_ExportDlgForm &)> set;
    QString text;
    QByteArray magic;
  };
  const Case cases[] = {
      {"png defaults", [](Ui_ExportDlgForm &) {}, "-L png -F", "\x89PNG"},
      {"without font base 72 dpi",
       [](Ui_ExportDlgForm &) { gridPreferences.fontBase72dpi = false; }, "-L png", "\x89PNG"},
      {"jpeg at quality 75", [](Ui_ExportDlgForm &f) { f.rbJpeg->click(); }, "-L jpeg -F",
       "\xFF\xD8\xFF"},
      {"jpeg at quality 90",
       [](Ui_ExportDlgForm &f) {
         // A quality moved to 90 appears as -q 90, while the jpeg case above leaves the field
         // alone and expects no -q at all.
         f.rbJpeg->click();
         f.jpegQuality->setValue(90);
       },
       "-L jpeg -F -q 90", "\xFF\xD8\xFF"},
      {"gif, transparent white",
       [](Ui_ExportDlgForm &f) {
         f.rbGif->click();
         f.transpCol->setText("#ffffff");
       },
       "-L gif -F -t #ffffff", "GIF8"},
      {"gif without a transparent colour", [](Ui_ExportDlgForm &f) { f.rbGif->click(); },
       "-L gif -F", "GIF8"},
      {"quality and colour only for their formats",
       [](Ui_ExportDlgForm &f) {
         // Disabled fields still take values set from code, so both hold something here and the
         // option object itself has to leave them out for ppm.
         f.rbPpm->click();
         f.jpegQuality->setValue(90);
         f.transpCol->setText("#ffffff");
       },
       "-L ppm -F", "P6"},
      {"smoothing 2, grayscale",
       [](Ui_ExportDlgForm &f) {
         f.rbTiff->click();
         // The expected lines tie list index 1 to -S 2 and, in the next case, index 2 to -S 4.
         f.cbSmoothFactor->setCurrentIndex(1);
         f.bmGrayscale->setChecked(true);
       },
       "-L tiff -F -S 2 -N", "II*"},
      {"smoothing 4",
       [](Ui_ExportDlgForm &f) {
         f.rbPcx->click();
         f.cbSmoothFactor->setCurrentIndex(2);
       },
       "-L pcx -F -S 4", "\x0A\x05\x01"},
      {"xpm grayscale",
       [](Ui_ExportDlgForm &f) {
         f.rbXpm->click();
         f.bmGrayscale->setChecked(true);
       },
       "-L xpm -F -N", "/* XPM */"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The second case turns this off, so each pass switches it on again; otherwise the cases after
    // it would lose their -F.
    gridPreferences.fontBase72dpi = true;
    OptionsHarness h(EXPORT_ROW_BITMAP);
    ASSERT_TRUE(h.loaded);
    // The tab has to change before the case is applied: gif and xpm are disabled on the LaTeX tab,
    // and click() does nothing on a disabled button.
    h.form.tabBitmapRendering->setCurrentIndex(DEFAULT_TAB);
    c.set(h.form);
    const Fig2devParameters p = h.options->getFig2devParameters();
    // The line is checked as shown and then as arguments: "-L jpeg -F -q 90" must split into the
    // five arguments -L, jpeg, -F, -q and 90.
    EXPECT_EQ(p.text(), c.text);
    // Each value is one argument.
    EXPECT_EQ(p.arguments(), QProcess::splitCommand(c.text));

    const QString out = h.exportDir.filePath("out." + h.options->getExtension());
    const ProgramOutcome run = h.runFig2dev(out);
    EXPECT_TRUE(run.succeeded()) << run.standardError.toStdString();
    EXPECT_TRUE(hasMagic(testsupport::readFile(out), c.magic));
  }
}

TEST_F(BitmapOptionsTest, NoDocumentGivesNoParameters) {
  Ui_ExportDlgForm form;
  QDialog dialog;
  form.setupUi(&dialog);
  // initializeValues is not called, so the object has no document to describe. The parameters must
  // then be empty, yet the extension still has to be usable.
  BitmapOptions options(&form);
  EXPECT_TRUE(options.getFig2devParameters().isEmpty());
  EXPECT_EQ(options.getExtension(), QStringLiteral("png"));
}

TEST_F(BitmapOptionsTest, EachFormatAtDefaultOptionsWritesItsKindOfFile) {
  for (const FormatCase &c : formatCases) {
    SCOPED_TRACE(c.name);
    OptionsHarness h(EXPORT_ROW_BITMAP);
    ASSERT_TRUE(h.loaded);
    h.form.tabBitmapRendering->setCurrentIndex(DEFAULT_TAB);
    (h.form.*c.button)->click();
    // The harness was built for the bitmap row, which is what makes this downcast valid; with
    // another row it would be undefined behaviour.
    auto *bitmap = static_cast<BitmapOptions *>(h.options.get());
    EXPECT_EQ(bitmap->selectedImageFormat(), c.name);
    EXPECT_EQ(h.options->getExtension(), c.name);
    const QString out = h.exportDir.filePath(QStringLiteral("plan.") + c.name);
    const ProgramOutcome run = h.runFig2dev(out);
    EXPECT_TRUE(run.succeeded()) << run.standardError.toStdString();
    EXPECT_TRUE(hasMagic(testsupport::readFile(out), c.magic));
  }
}

TEST_F(BitmapOptionsTest, LatexTabOffersOnlyWhatGhostScriptWrites) {
  OptionsHarness h(EXPORT_ROW_BITMAP);
  ASSERT_TRUE(h.loaded);
  Ui_ExportDlgForm &f = h.form;
  // As the page first shows.
  EXPECT_EQ(f.tabBitmapRendering->currentIndex(), LATEX_TAB);
  EXPECT_TRUE(f.rbPng->isChecked());
  for (const FormatCase &c : formatCases)
    EXPECT_EQ((f.*c.button)->isEnabled(), c.gsWrites) << c.name;

  f.tabBitmapRendering->setCurrentIndex(DEFAULT_TAB);
  for (const FormatCase &c : formatCases)
    EXPECT_TRUE((f.*c.button)->isEnabled()) << c.name;

  // Back on the LaTeX tab a format GhostScript cannot write gives way to
  // PNG, and the dialog hears of it to refresh its parameter line.
  for (QRadioButton *only : {f.rbGif, f.rbXbm, f.rbXpm}) {
    SCOPED_TRACE(only->text().toStdString());
    only->click();
    // The spy is created after the click on the other format, so what it counts comes from the tab
    // change alone.
    QSignalSpy clicked(f.rbPng, &QRadioButton::clicked);
    f.tabBitmapRendering->setCurrentIndex(LATEX_TAB);
    EXPECT_TRUE(f.rbPng->isChecked());
    EXPECT_FALSE(only->isChecked());
    EXPECT_FALSE(only->isEnabled());
    // This must stop the test on failure, because the next line reads the first recorded signal
    // and there might be none.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toBool(), true);
    EXPECT_TRUE(h.options->getFig2devParameters().text().startsWith("-L png"));
    // The next format in the loop is disabled on the LaTeX tab, so its click would be lost without
    // this step back.
    f.tabBitmapRendering->setCurrentIndex(DEFAULT_TAB);
  }

  // A format GhostScript writes stays.
  f.rbTiff->click();
  f.tabBitmapRendering->setCurrentIndex(LATEX_TAB);
  EXPECT_TRUE(f.rbTiff->isChecked());
}

TEST_F(BitmapOptionsTest, QualityAndColourFieldsServeOnlyTheirFormats) {
  OptionsHarness h(EXPORT_ROW_BITMAP);
  ASSERT_TRUE(h.loaded);
  Ui_ExportDlgForm &f = h.form;
  f.tabBitmapRendering->setCurrentIndex(DEFAULT_TAB);
  // All formats share one form, so this also covers switching off: the jpeg step enables the
  // quality field and the pcx step after it must disable it again.
  for (const FormatCase &c : formatCases) {
    (f.*c.button)->click();
    // Wrapping the name in a QByteArray compares the characters; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(f.jpegQuality->isEnabled(), QByteArray(c.name) == "jpeg") << c.name;
    EXPECT_EQ(f.transpCol->isEnabled(), QByteArray(c.name) == "gif") << c.name;
  }
}

} // namespace TRAZEL_UNITY_ID
