// The EPS and bitmap exports through the LaTeX route, with the real fig2dev,
// latex, dvips and gs: what the files hold, which devices and resolutions
// made them, what is left behind, and how a LaTeX error ends the export.
#include "OptionsHarness.h"

#include "Processes.h"
#include "Waiting.h"
#include "export/BitmapOptions.h"
#include "export/EpsOptions.h"
#include "fig/externalPrograms.h"
#include "model/settings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <QtEndian>

namespace TRAZEL_UNITY_ID {

using namespace exporttest;

namespace {

class LatexRouteTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    if (!testsupport::haveLatexTools())
      GTEST_SKIP() << "latex, dvips or gs missing";
    savedViewer = externalProgramsPreferences.psViewerPath;
  }
  void TearDown() override { externalProgramsPreferences.psViewerPath = savedViewer; }

  // A PostScript viewer that writes the file it was given into marker.
  void recordViewer(const QString &folder) {
    // The script works out its folder from $0, so its mark lands beside it. The name here and the
    // one inside the script must stay the same, or the tests would look for the wrong file.
    marker = folder + "/viewer-opened";
    const QString script = folder + "/viewer.sh";
    ASSERT_TRUE(testsupport::writeFile(
        script, "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/viewer-opened\"\n"));
    // The viewer line starts the script directly, so the file needs its execute bit; the
    // permissions it already has are kept.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    externalProgramsPreferences.psViewerPath = script + " FILENAME";
  }
  // The viewer starts detached: waits until it has left its mark.
  bool viewerOpened() const {
    testsupport::waitUntil([this] { return QFile::exists(marker); });
    return true;
  }
  // Whether the viewer left its mark within waitMs: for a viewer that must
  // not start.
  bool viewerOpened(int waitMs) const {
    // Looks every 50 ms and once more after the deadline, which catches a mark made during the
    // last sleep. When no viewer starts, the call takes the whole of waitMs.
    QDeadlineTimer deadline(waitMs);
    while (!QFile::exists(marker) && !deadline.hasExpired())
      QThread::msleep(50);
    return QFile::exists(marker);
  }

  QString savedViewer;
  QString marker;
};

// The text gs finds on the pages of file.
QString textOf(const QString &file) {
  // -q keeps the GhostScript banner out of the text, and the output file "-" sends the text to
  // standard output. A failed run gives an empty string, so the callers' contains() checks fail.
  const ProgramOutcome run = runProgram(
      "gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=txtwrite", "-sOutputFile=-", file});
  return run.succeeded() ? QString::fromUtf8(run.standardOutput) : QString();
}

// A TIFF's compression and samples per pixel (little-endian files only).
struct TiffLayout {
  // -1 stands for "not found": the file is no little-endian TIFF or lacks the entry. It differs
  // from the values the test expects, so such a file cannot pass.
  int compression = -1;
  int samplesPerPixel = -1;
};
TiffLayout tiffLayout(const QByteArray &tiff) {
  TiffLayout layout;
  if (!tiff.startsWith("II*"))
    return layout;
  // Reads past the end give 0 instead of touching foreign memory. In a file cut short the entry
  // count becomes 0 and the loop below does not run.
  const auto u16 = [&](qsizetype at) {
    return at + 2 <= tiff.size() ? qFromLittleEndian<quint16>(tiff.constData() + at) : 0;
  };
  const auto u32 = [&](qsizetype at) {
    return at + 4 <= tiff.size() ? qFromLittleEndian<quint32>(tiff.constData() + at) : 0;
  };
  // The four bytes at offset 4 hold the position of the first directory, which starts with a
  // two-byte entry count.
  const qsizetype ifd = u32(4);
  for (int i = 0; i < u16(ifd); ++i) {
    // Entries are 12 bytes each and follow the count. With a directory at 8 they start at 10, 22,
    // 34 and so on.
    const qsizetype entry = ifd + 2 + 12 * i;
    // Tag 259 is the compression and 277 the samples per pixel. Both are 16-bit values, stored 8
    // bytes into their entry.
    if (u16(entry) == 259)
      layout.compression = u16(entry + 8);
    if (u16(entry) == 277)
      layout.samplesPerPixel = u16(entry + 8);
  }
  return layout;
}

QByteArray fixtureWithSpecialText(const QByteArray &latex) {
  QByteArray fig = exportFixtureText(landscapeA4()).toUtf8();
  QByteArray escaped = latex;
  escaped.replace("\\", "\\\\");
  // The text ends with the four characters \001, the format's end mark, not with a byte of value
  // 1. The 2 after the angle is the font flag for special text, the kind meant for LaTeX.
  fig += "4 0 0 50 -1 0 12 0.0000 2 135 450 1200 4800 " + escaped + "\\001\n";
  return fig;
}

} // namespace

TEST_F(LatexRouteTest, EpsTypesetsTheSpecialTextAndKeepsTheOthers) {
  OptionsHarness h(EXPORT_ROW_EPS);
  ASSERT_TRUE(h.loaded);
  recordViewer(h.exportDir.path());
  h.form.epsUseLatex->setChecked(true);
  h.form.epsOpenInViewer->setChecked(true);
  const QString out = h.exportDir.filePath("plan.eps");
  ASSERT_TRUE(h.options->doExport(h.figFile, out)) << hooks.messageTexts.join("\n").toStdString();
  const QByteArray eps = testsupport::readFile(out);
  EXPECT_TRUE(hasMagic(eps, "%!PS-Adobe-"));
  // Ordinary PostScript begins with the same signature; the word EPSF near the start is what tells
  // an encapsulated file.
  EXPECT_TRUE(eps.left(100).contains("EPSF"));
  EXPECT_TRUE(eps.contains("%%BoundingBox:"));
  // The words are looked up through gs rather than in the bytes, because PostScript fonts may
  // store characters under other codes.
  const QString text = textOf(out);
  EXPECT_TRUE(text.contains("x2")) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Grüße"))) << text.toStdString();
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
  EXPECT_TRUE(viewerOpened());
}

TEST_F(LatexRouteTest, EachGhostScriptFormatOnTheLatexTab) {
  struct Case {
    const char *name;
    QRadioButton *Ui_ExportDlgForm::*button;
    QByteArray magic;
  };
  // gif, xbm and xpm are absent because their buttons are disabled on the LaTeX tab.
  const Case cases[] = {
      {"png", &Ui_ExportDlgForm::rbPng, "\x89PNG"},
      {"jpeg", &Ui_ExportDlgForm::rbJpeg, "\xFF\xD8\xFF"},
      {"pcx", &Ui_ExportDlgForm::rbPcx, "\x0A\x05\x01"},
      {"ppm", &Ui_ExportDlgForm::rbPpm, "P6"},
      {"tiff", &Ui_ExportDlgForm::rbTiff, "II*"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OptionsHarness h(EXPORT_ROW_BITMAP);
    ASSERT_TRUE(h.loaded);
    // The test never selects the tab itself, so it first makes sure that the LaTeX tab is the one
    // in front; on the other tab it would exercise the wrong route.
    ASSERT_EQ(h.form.tabBitmapRendering->currentIndex(), 0);
    (h.form.*c.button)->click();
    const QString out = h.exportDir.filePath(QStringLiteral("plan.") + c.name);
    ASSERT_TRUE(h.options->doExport(h.figFile, out)) << hooks.messageTexts.join("\n").toStdString();
    const QByteArray bytes = testsupport::readFile(out);
    EXPECT_TRUE(hasMagic(bytes, c.magic));
    if (QByteArray(c.name) == "tiff") {
      // tiff24nc: uncompressed RGB (fig2dev's own TIFF is deflated).
      const TiffLayout layout = tiffLayout(bytes);
      EXPECT_EQ(layout.compression, 1);
      EXPECT_EQ(layout.samplesPerPixel, 3);
    }
    if (QByteArray(c.name) == "pcx") {
      // pcx24b: 8 bits in each of three planes.
      ASSERT_GT(bytes.size(), 66);
      // Byte 3 of the header is the number of bits per pixel in a plane and byte 65 the number of
      // planes, hence the size check before them.
      EXPECT_EQ(bytes.at(3), 8);
      EXPECT_EQ(bytes.at(65), 3);
    }
  }
}

TEST_F(LatexRouteTest, ResolutionScalesThePixelSize) {
  OptionsHarness h(EXPORT_ROW_BITMAP);
  ASSERT_TRUE(h.loaded);
  QSize sizes[2];
  const char *dpi[2] = {"72", "300"};
  for (int i = 0; i < 2; ++i) {
    h.form.cbGsDpi->setCurrentText(dpi[i]);
    const QString out = h.exportDir.filePath(QStringLiteral("plan-%1.png").arg(dpi[i]));
    ASSERT_TRUE(h.options->doExport(h.figFile, out));
    sizes[i] = QImageReader(out).size();
    // An unreadable image has the size -1 x -1, which would make the comparison below meaningless.
    ASSERT_TRUE(sizes[i].isValid());
  }
  // From 72 to 300 dpi the size grows 300 / 72 = 4.17 times, so 100 pixels become about 417. The 2
  // pixels allow for rounding to whole pixels.
  EXPECT_NEAR(sizes[1].width(), sizes[0].width() * 300.0 / 72, 2);
  EXPECT_NEAR(sizes[1].height(), sizes[0].height() * 300.0 / 72, 2);
}

TEST_F(LatexRouteTest, OnlyTheChosenFileIsLeftBehind) {
  OptionsHarness h(EXPORT_ROW_BITMAP);
  ASSERT_TRUE(h.loaded);
  const QStringList documentBefore = OptionsHarness::filesIn(h.documentDir.path());
  // Taken after the harness has made its own temporary folders, so these are in both listings.
  // Anything else that adds or removes entries here during the export would upset the comparison.
  const QStringList tempBefore =
      QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // A file the user keeps where a fixed-name route would write its own.
  const QString users = h.exportDir.filePath("plan.eps");
  ASSERT_TRUE(testsupport::writeFile(users, "mine"));

  // The name has two dots on purpose: a route that cut it at the first one would arrive at
  // plan.eps and overwrite the user's file.
  const QString out = h.exportDir.filePath("plan.final.png");
  ASSERT_TRUE(h.options->doExport(h.figFile, out));
  EXPECT_TRUE(hasMagic(testsupport::readFile(out), "\x89PNG"));
  EXPECT_EQ(OptionsHarness::filesIn(h.exportDir.path()),
            QStringList({"plan.eps", "plan.final.png"}));
  EXPECT_EQ(testsupport::readFile(users), "mine");
  EXPECT_EQ(OptionsHarness::filesIn(h.documentDir.path()), documentBefore);
  EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore);
}

// latex stops at the first error instead of waiting for an answer that
// never comes (it would take the run's ten-minute limit).
TEST_F(LatexRouteTest, LatexErrorEndsTheExportWithItsMessage) {
  for (int row : {EXPORT_ROW_EPS, EXPORT_ROW_BITMAP}) {
    SCOPED_TRACE(row);
    // The first row leaves its error message behind; without clearing, the second row could pass
    // on the strength of it.
    hooks.messageTexts.clear();
    OptionsHarness h(row);
    ASSERT_TRUE(h.loaded);
    // The harness has already loaded the plain fixture, so the figure is rewritten with the bad
    // macro, read into a new document, and the options are bound to that one.
    ASSERT_TRUE(testsupport::writeFile(h.figFile, fixtureWithSpecialText("\\undefinedmacro")));
    CFigContext doc;
    ASSERT_TRUE(load_file(&doc, h.figFile));
    h.options->initializeValues(&doc);
    recordViewer(h.exportDir.path());
    h.form.epsUseLatex->setChecked(true);
    h.form.epsOpenInViewer->setChecked(true);

    const QString out = h.exportDir.filePath(row == EXPORT_ROW_EPS ? "plan.eps" : "plan.png");
    EXPECT_FALSE(h.options->doExport(h.figFile, out));
    // A failed run must not leave a partial file under the name the user chose.
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_FALSE(hooks.messageTexts.isEmpty());
    EXPECT_TRUE(hooks.messageTexts.join("\n").contains("Undefined control sequence"))
        << hooks.messageTexts.join("\n").toStdString();
    EXPECT_FALSE(hooks.messageTexts.join("\n").contains("ran longer than"))
        << "latex waited for an answer until the time limit";
    // No viewer may start for a failed export. Nothing signals that, so a full second is waited
    // for each row.
    EXPECT_FALSE(viewerOpened(1000));
  }
}

} // namespace TRAZEL_UNITY_ID
