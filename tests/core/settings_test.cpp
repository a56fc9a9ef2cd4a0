/*
 * Checks that the settings records survive a trip through QSettings, that odd stored values are
 * normalised on reading, and that the grid, version and key-value helpers parse their texts as
 * expected. The records are global, so a typical test resets them, fills the store or the records,
 * calls readSettings() or writeSettings(), and then compares globals or stored text. Custom grids
 * travel separately through customGridHooks(), which the fixture points at its own list. The store
 * and the hooks outlive a single test, so the fixture restores both before and after each one, and
 * the one plain test that needs them does so itself.
 */
#include "model/settings.h"

#include <QSettings>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Compares just the fields that are written to the store; preferredUnit is left out because it is
// not stored, and expectUnstoredInitial() covers it. A field that becomes persistent has to be
// added to its overload here, or the round-trip test will not notice when it gets lost.
void expectPersistedEqual(const OtherPreferencesData &a, const OtherPreferencesData &b) {
  EXPECT_EQ(a.showCommentsAsTooltips, b.showCommentsAsTooltips);
  EXPECT_EQ(a.commentToolTipDelay, b.commentToolTipDelay);
  EXPECT_EQ(a.widgetStyle, b.widgetStyle);
  EXPECT_EQ(a.antialiasing, b.antialiasing);
  EXPECT_EQ(a.compoundEditViewMode, b.compoundEditViewMode);
  EXPECT_EQ(a.uiScaleFactor, b.uiScaleFactor);
}

void expectPersistedEqual(const GridPreferences &a, const GridPreferences &b) {
  EXPECT_EQ(a.gridOn, b.gridOn);
  EXPECT_EQ(a.gridIndex, b.gridIndex);
  EXPECT_EQ(a.magnetMode, b.magnetMode);
  EXPECT_EQ(a.snapFlags, b.snapFlags);
  EXPECT_EQ(a.snapToGridUsingLineWidth, b.snapToGridUsingLineWidth);
  EXPECT_EQ(a.metric, b.metric);
  EXPECT_EQ(a.backgroundColour, b.backgroundColour);
  EXPECT_EQ(a.gridColour, b.gridColour);
  EXPECT_EQ(a.horzRuler, b.horzRuler);
  EXPECT_EQ(a.vertRuler, b.vertRuler);
  EXPECT_EQ(a.fontBase72dpi, b.fontBase72dpi);
  EXPECT_EQ(a.dpiAtZoom100, b.dpiAtZoom100);
}

void expectPersistedEqual(const EpsViewPreferencesData &a, const EpsViewPreferencesData &b) {
  EXPECT_EQ(a.generateEpsPreview, b.generateEpsPreview);
  EXPECT_EQ(a.epsPreviewFileType, b.epsPreviewFileType);
  EXPECT_EQ(a.epsPreviewResolution, b.epsPreviewResolution);
}

// The old and current default commands for latex and dvips are missing here on purpose: they are
// not stored, and expectUnstoredInitial() compares them with a fresh record instead.
void expectPersistedEqual(const TexViewPreferencesData &a, const TexViewPreferencesData &b) {
  EXPECT_EQ(a.renderSpecialTextUsingTex, b.renderSpecialTextUsingTex);
  EXPECT_EQ(a.latexCommand, b.latexCommand);
  EXPECT_EQ(a.dvipsCommand, b.dvipsCommand);
  EXPECT_EQ(a.tempDir, b.tempDir);
  EXPECT_EQ(a.useDefaultTempDir, b.useDefaultTempDir);
  EXPECT_EQ(a.texDocumentFrame, b.texDocumentFrame);
}

// The fields no operation stores must keep their initial values.
void expectUnstoredInitial() {
  EXPECT_EQ(otherPreferencesData.preferredUnit, 0);
  EXPECT_EQ(environmentPreferencesData.additionalPathReset, QString());
  EXPECT_TRUE(externalProgramsPreferences.autoGhostScript);
  EXPECT_EQ(externalProgramsPreferences.autoGhostScriptLocation, QString());
  // A fresh record supplies the expected commands, so changing a built-in default needs no edit
  // here.
  const TexViewPreferencesData initial;
  EXPECT_EQ(texViewPreferencesData.oldDefaultLatexCommand, initial.oldDefaultLatexCommand);
  EXPECT_EQ(texViewPreferencesData.defaultLatexCommand, initial.defaultLatexCommand);
  EXPECT_EQ(texViewPreferencesData.oldDefaultDvipsCommand, initial.oldDefaultDvipsCommand);
  EXPECT_EQ(texViewPreferencesData.defaultDvipsCommand, initial.defaultDvipsCommand);
}

// The records are globals that keep their values from one test to the next, and reading an empty
// store leaves them as they are. Without this reset a test could pass or fail on values left by an
// earlier one. A new global record belongs in this list too.
void resetRecords() {
  otherPreferencesData = OtherPreferencesData();
  gridPreferences = GridPreferences();
  epsViewPreferencesData = EpsViewPreferencesData();
  texViewPreferencesData = TexViewPreferencesData();
  environmentPreferencesData = EnvironmentPreferencesData();
  externalProgramsPreferences = ExternalProgramsPreferences();
  exportPreferences = ExportPreferences();
  librarySettings = LibrarySettings();
  lastInstalledVersion.clear();
  oldMajorVersion = oldMinorVersion = oldPatchLevel = 0;
  isTrazelUpgrade = false;
}

// Uses the same organisation and application names as store() and stored(), so the three helpers
// work on one store. QSettings objects with equal names in one process see each other's changes at
// once, which is why short-lived objects are enough.
void clearStore() {
  QSettings store("Trazel", "Trazel");
  store.clear();
}

void store(const QString &key, const QVariant &value) {
  QSettings s("Trazel", "Trazel");
  s.setValue(key, value);
}

// A missing key gives an invalid QVariant whose toString() is empty, so comparing with an empty
// text cannot tell a missing key from an empty value.
QVariant stored(const QString &key) {
  QSettings s("Trazel", "Trazel");
  return s.value(key);
}

// Every key the records are stored under, in the store's order.
const QStringList kAllKeys = {"version",
                              "show comments as tooltips",
                              "comment tool tip delay",
                              "widget style",
                              "antialiasing",
                              "compound edit view mode",
                              "ui scale factor",
                              "pdf viewer path",
                              "ps viewer path",
                              "generate eps preview",
                              "eps preview file type",
                              "eps preview resolution",
                              "render special text using tex",
                              "latex command",
                              "dvips command",
                              "use default temp dir",
                              "temp dir",
                              "special text tex document frame",
                              "additional path",
                              "file encoding",
                              "custom grids",
                              "grid on",
                              "grid index",
                              "magnet mode",
                              "snap mode",
                              "snap to grid using line width",
                              "metric",
                              "horz ruler",
                              "vert ruler",
                              "font base 72dpi",
                              "dpi at zoom 100%",
                              "background colour",
                              "grid colour",
                              "export tex document frame",
                              "library root directory",
                              "render latex in libraries"};

// Stands in for the grid list: the built-in grids plus `custom`.
class SettingsTest : public ::testing::Test {
protected:
  // Runs the cleanup before the test as well, so leftovers from an aborted run or from a test
  // outside the fixture do not leak in.
  void SetUp() override {
    clearStore();
    resetRecords();
    // This is a reference to the shared hooks; a copy would leave the settings code without the
    // lambdas below.
    CustomGridHooks &h = customGridHooks();
    // Computed on each call, so grids appended while reading count at once. With one custom grid,
    // index 7 is the last one accepted and 8 is past the end.
    h.gridCount = [this] { return BUILT_IN_GRID_COUNT + static_cast<int>(custom.size()); };
    h.appendCustomGrid = [this](const StoredCustomGrid &g) { custom.append(g); };
    h.customGrids = [this] { return custom; };
  }
  // The lambdas capture this fixture, so the hooks must be emptied before it is destroyed;
  // otherwise a later readSettings() would call into a dead object.
  void TearDown() override {
    customGridHooks() = CustomGridHooks();
    clearStore();
    resetRecords();
  }
  // Receives the grids that readSettings() appends and supplies those that writeSettings() stores.
  // Reading appends and does not replace, so a test that reads more than once has to clear it in
  // between.
  QList<StoredCustomGrid> custom;
};

TEST_F(SettingsTest, EmptyStoreKeepsEveryInitialValue) {
  readSettings();
  expectPersistedEqual(otherPreferencesData, OtherPreferencesData());
  expectPersistedEqual(gridPreferences, GridPreferences());
  expectPersistedEqual(epsViewPreferencesData, EpsViewPreferencesData());
  expectPersistedEqual(texViewPreferencesData, TexViewPreferencesData());
  expectUnstoredInitial();
  EXPECT_EQ(environmentPreferencesData.additionalPath, QString());
  EXPECT_EQ(environmentPreferencesData.fileEncoding, "UTF-8");
  EXPECT_EQ(externalProgramsPreferences.pdfViewerPath, "evince FILENAME");
  EXPECT_EQ(externalProgramsPreferences.psViewerPath, "evince FILENAME");
  EXPECT_EQ(externalProgramsPreferences.ghostScriptProgram, "gs");
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame, ExportPreferences().exportTexDocumentFrame);
  EXPECT_EQ(librarySettings.libraryRootDirectory, QString());
  EXPECT_FALSE(librarySettings.renderLatexInLibraries);
  EXPECT_TRUE(custom.isEmpty());
  // With no version stored, the running version is taken as the last installed one, so a first
  // start does not count as an upgrade.
  EXPECT_EQ(lastInstalledVersion, "2024.2");
  EXPECT_EQ(oldMajorVersion, 2024);
  EXPECT_EQ(oldMinorVersion, 2);
  EXPECT_EQ(oldPatchLevel, 0);
  EXPECT_FALSE(isTrazelUpgrade);
}

TEST_F(SettingsTest, InitialValuesOfTheRecords) {
  const GridPreferences g;
  // Both colours are compared as ARGB with an alpha of FF, that is, opaque.
  EXPECT_EQ(g.backgroundColour.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(g.gridColour.rgba(), 0xFFDCDCDCu);
  const TexViewPreferencesData t;
  EXPECT_EQ(t.latexCommand, t.defaultLatexCommand);
  EXPECT_EQ(t.dvipsCommand, t.defaultDvipsCommand);
  EXPECT_TRUE(t.texDocumentFrame.startsWith("\\documentclass[11pt]{article}\r\n"));
  EXPECT_TRUE(t.texDocumentFrame.endsWith("\\end{titlepage}\r\n\\end{document}"));
  const QString frame = ExportPreferences().exportTexDocumentFrame;
  // The frame mixes line ends: a single CRLF after the inputenc line and plain LF elsewhere. The
  // exact text matters because it is stored and read back as it stands.
  EXPECT_EQ(frame.count("\r\n"), 1);
  EXPECT_TRUE(frame.contains("{inputenc}\r\n\\usepackage{graphicx}"));
  EXPECT_TRUE(frame.endsWith("\\input{\"INPUTTEXFILETOKEN\"}\n\n\\end{document}\n"));
}

// Sets the stored fields to values that mostly differ from the initial ones, so a key that is not
// written or not read shows up as a default after the reset. Fields that are not stored are
// changed as well, to prove that they do not come back.
TEST_F(SettingsTest, WrittenRecordsReadBackUnchanged) {
  otherPreferencesData = {false, 250, 0, false, 2, 12, 150};
  gridPreferences.gridOn = true;
  gridPreferences.gridIndex = 7; // the custom grid below
  gridPreferences.magnetMode = 1;
  gridPreferences.snapFlags = SNAP_TO_GRID | SNAP_TO_VERTEX;
  gridPreferences.snapToGridUsingLineWidth = true;
  gridPreferences.metric = false;
  gridPreferences.backgroundColour = QColor(10, 20, 30);
  gridPreferences.gridColour = QColor(200, 100, 50);
  gridPreferences.horzRuler = false;
  gridPreferences.vertRuler = false;
  gridPreferences.fontBase72dpi = false;
  gridPreferences.dpiAtZoom100 = 2;
  epsViewPreferencesData = {false, "jpeg", 300};
  texViewPreferencesData.renderSpecialTextUsingTex = false;
  texViewPreferencesData.latexCommand = "pdflatex INFILE";
  texViewPreferencesData.dvipsCommand = "dvips INFILE";
  texViewPreferencesData.tempDir = "/var/tmp/tex";
  texViewPreferencesData.useDefaultTempDir = false;
  texViewPreferencesData.texDocumentFrame = "\\begin{x}\r\nTEXTTOKEN\r\n\\end{x}";
  environmentPreferencesData = {"reset", "/opt/a:/opt/b", "ISO 8859-1"};
  externalProgramsPreferences = {"okular FILENAME", "gv FILENAME", false, "/usr/bin", "gs9"};
  // CRLF, a non-ASCII letter and a final LF must all pass through the store unaltered.
  exportPreferences.exportTexDocumentFrame = "frame\r\nwith ümlaut\n";
  librarySettings = {"/home/u/clips", true};
  StoredCustomGrid grid;
  grid.name = "Fine";
  grid.statusTip = "Fine grid";
  grid.color = QColor(0, 128, 0);
  grid.penStyle = 2;
  grid.stepSize = 0.25f;
  custom = {grid};

  // The copies must be taken before resetRecords(), which overwrites the globals they are compared
  // with.
  const OtherPreferencesData o = otherPreferencesData;
  const GridPreferences g = gridPreferences;
  const EpsViewPreferencesData e = epsViewPreferencesData;
  const TexViewPreferencesData t = texViewPreferencesData;
  writeSettings();
  // Wiping the records and the list makes the store the only source of the values checked below.
  // Without clearing the list, the grid read back would be appended to the old one and the size
  // would be 2.
  resetRecords();
  custom.clear();
  readSettings();

  expectPersistedEqual(otherPreferencesData, o);
  expectPersistedEqual(gridPreferences, g);
  expectPersistedEqual(epsViewPreferencesData, e);
  expectPersistedEqual(texViewPreferencesData, t);
  expectUnstoredInitial();
  EXPECT_EQ(environmentPreferencesData.additionalPath, "/opt/a:/opt/b");
  EXPECT_EQ(environmentPreferencesData.fileEncoding, "ISO 8859-1");
  EXPECT_EQ(externalProgramsPreferences.pdfViewerPath, "okular FILENAME");
  EXPECT_EQ(externalProgramsPreferences.psViewerPath, "gv FILENAME");
  // The \"gs9\" set above is not stored, so the reset record's value remains.
  EXPECT_EQ(externalProgramsPreferences.ghostScriptProgram, "gs");
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame, "frame\r\nwith ümlaut\n");
  EXPECT_EQ(librarySettings.libraryRootDirectory, "/home/u/clips");
  EXPECT_TRUE(librarySettings.renderLatexInLibraries);
  ASSERT_EQ(custom.size(), 1);
  EXPECT_EQ(custom[0].name, "Fine");
  EXPECT_EQ(custom[0].statusTip, "Fine grid");
  EXPECT_EQ(custom[0].color, QColor(0, 128, 0));
  EXPECT_EQ(custom[0].penStyle, 2);
  EXPECT_EQ(custom[0].stepSize, 0.25f);
  EXPECT_EQ(lastInstalledVersion, "2024.2");
  EXPECT_FALSE(isTrazelUpgrade);
}

// Writes the initial values and checks the raw stored texts, which a round trip cannot do: a
// format changed in both reader and writer would still read back equal.
TEST_F(SettingsTest, WritingLeavesEveryKeyWithItsStoredForm) {
  writeSettings();
  QSettings s("Trazel", "Trazel");
  // EXPECT lets the loop go on, so one run names each missing key. Keys written but absent from
  // the list are not detected.
  for (const QString &key : kAllKeys)
    EXPECT_TRUE(s.contains(key)) << key.toStdString();
  EXPECT_EQ(s.value("version").toString(), "2024.2");
  // No snap bit is set, so the text is empty. An absent key would look the same here; the loop
  // above rules that out.
  EXPECT_EQ(s.value("snap mode").toString(), "");
  EXPECT_EQ(s.value("dpi at zoom 100%").toString(), "FIG dpi");
  // Colours are stored as the decimal form of the 32-bit ARGB value: opaque white, 0xFFFFFFFF,
  // becomes 4294967295.
  EXPECT_EQ(s.value("background colour").toString(), "4294967295");
  EXPECT_EQ(s.value("grid colour").toULongLong(), 0xFFDCDCDCull);
  EXPECT_EQ(s.value("custom grids").toString(), "[\n]\n");
}

// One change to the global records, with the key it affects and the text expected under that key.
struct WrittenCase {
  const char *what;
  std::function<void()> change;
  const char *key;
  const char *text;
};

TEST_F(SettingsTest, ValuesAreWrittenInTheirTextForms) {
  // Snap bits are 1 for GRID and 2 for VERTEX, so 3 gives both words, joined by a comma in that
  // order. A dpi value other than 1 or 2, such as 9, falls back to the text used for 0. The viewer
  // path is written with its quotes, since they are removed on reading and not on writing.
  const WrittenCase cases[] = {
      {"only grid", [] { gridPreferences.snapFlags = 1; }, "snap mode", "GRID"},
      {"only vertex", [] { gridPreferences.snapFlags = 2; }, "snap mode", "VERTEX"},
      {"both", [] { gridPreferences.snapFlags = 3; }, "snap mode", "GRID,VERTEX"},
      {"screen", [] { gridPreferences.dpiAtZoom100 = 1; }, "dpi at zoom 100%", "screen dpi"},
      {"font", [] { gridPreferences.dpiAtZoom100 = 2; }, "dpi at zoom 100%", "font dpi"},
      {"other dpi", [] { gridPreferences.dpiAtZoom100 = 9; }, "dpi at zoom 100%", "FIG dpi"},
      {"quoted viewer", [] { externalProgramsPreferences.pdfViewerPath = "evince \"FILENAME\""; },
       "pdf viewer path", "evince \"FILENAME\""},
  };
  for (const WrittenCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case's change; otherwise snap flags or paths would carry over into the
    // next one.
    resetRecords();
    c.change();
    writeSettings();
    EXPECT_EQ(stored(c.key).toString(), QString::fromUtf8(c.text));
  }
}

// Raw store values, the number of custom grids stored beside them, and a check on the records
// after reading. The check needs no captures because it looks at globals.
struct StoredCase {
  const char *what;
  std::vector<std::pair<const char *, QVariant>> values;
  int customGrids; // custom grids present when reading
  std::function<void()> check;
};

TEST_F(SettingsTest, OddStoredValuesAreNormalised) {
  // One default grid as stored text; it goes through the real writer so that the format is not
  // repeated here.
  const QString oneGrid = customGridsToJson({StoredCustomGrid()});
  // The cases fall into three kinds: a value is clamped (magnet mode 7 becomes 4), converted, or
  // ignored (an unknown dpi text leaves 0). Text under an int key becomes 0, not the initial
  // value. Colours keep their low 32 bits and are made opaque: 8589934847 is 2 * 2^32 + 255, so
  // 0x000000FF remains and turns into 0xFF0000FF.
  const StoredCase cases[] = {
      {"quoted file placeholders lose their quotes",
       {{"pdf viewer path", "evince \"FILENAME\" --x=\"FILENAME\""},
        {"ps viewer path", "gv \"filename\""}},
       0,
       [] {
         // Each quoted FILENAME loses its quotes, not just the first. The match is case-sensitive,
         // so the lower-case one below keeps them.
         EXPECT_EQ(externalProgramsPreferences.pdfViewerPath, "evince FILENAME --x=FILENAME");
         EXPECT_EQ(externalProgramsPreferences.psViewerPath, "gv \"filename\"");
       }},
      {"snap words split at a blank",
       {{"snap mode", "VERTEX GRID"}},
       0,
       [] { EXPECT_EQ(gridPreferences.snapFlags, 3); }},
      {"snap words split at a comma",
       {{"snap mode", "VERTEX,GRID"}},
       0,
       [] { EXPECT_EQ(gridPreferences.snapFlags, 3); }},
      {"snap words are case-sensitive",
       {{"snap mode", "grid"}},
       0,
       [] { EXPECT_EQ(gridPreferences.snapFlags, 0); }},
      {"magnet mode above 4",
       {{"magnet mode", 7}},
       0,
       [] { EXPECT_EQ(gridPreferences.magnetMode, 4); }},
      {"grid index of the one custom grid",
       {{"grid on", true}, {"grid index", 7}},
       1,
       [] {
         // Index 7 is valid only because the stored custom grid is already in the list when the
         // index is checked. Checking the index before loading the grids would switch this grid
         // off.
         EXPECT_TRUE(gridPreferences.gridOn);
         EXPECT_EQ(gridPreferences.gridIndex, 7);
       }},
      {"grid index past the list",
       {{"grid on", true}, {"grid index", 8}},
       1,
       [] {
         // An index outside the list switches the grid off and goes back to 0, even though \"grid
         // on\" was stored as true.
         EXPECT_FALSE(gridPreferences.gridOn);
         EXPECT_EQ(gridPreferences.gridIndex, 0);
       }},
      {"negative grid index",
       {{"grid on", true}, {"grid index", -1}},
       0,
       [] {
         EXPECT_FALSE(gridPreferences.gridOn);
         EXPECT_EQ(gridPreferences.gridIndex, 0);
       }},
      {"dpi screen",
       {{"dpi at zoom 100%", "screen dpi"}},
       0,
       [] { EXPECT_EQ(gridPreferences.dpiAtZoom100, 1); }},
      {"dpi font",
       {{"dpi at zoom 100%", "font dpi"}},
       0,
       [] { EXPECT_EQ(gridPreferences.dpiAtZoom100, 2); }},
      {"unknown dpi text keeps the value",
       {{"dpi at zoom 100%", "Screen dpi"}},
       0,
       [] { EXPECT_EQ(gridPreferences.dpiAtZoom100, 0); }},
      {"colour with alpha byte 255",
       {{"background colour", 0xFF0000FFu}},
       0,
       [] { EXPECT_EQ(gridPreferences.backgroundColour.rgba(), 0xFF0000FFu); }},
      {"colour without alpha byte is opaque",
       {{"grid colour", 255}},
       0,
       [] { EXPECT_EQ(gridPreferences.gridColour.rgba(), 0xFF0000FFu); }},
      {"colour wider than 32 bits keeps the low bits",
       {{"grid colour", "8589934847"}},
       0,
       [] { EXPECT_EQ(gridPreferences.gridColour.rgba(), 0xFF0000FFu); }},
      {"text in an int key",
       {{"comment tool tip delay", "soon"}},
       0,
       [] { EXPECT_EQ(otherPreferencesData.commentToolTipDelay, 0); }},
      {"old version",
       {{"version", "4.61"}},
       0,
       [] {
         // The stored text is kept as read and also split: 4.61 gives 4, 61 and a patch level of
         // 0. It is older than the running version, so this counts as an upgrade.
         EXPECT_EQ(lastInstalledVersion, "4.61");
         EXPECT_EQ(oldMajorVersion, 4);
         EXPECT_EQ(oldMinorVersion, 61);
         EXPECT_EQ(oldPatchLevel, 0);
         EXPECT_TRUE(isTrazelUpgrade);
       }},
      {"version that is no version",
       {{"version", "unknown"}},
       0,
       [] {
         // Text without a number parses as version 0, which is older than the running version and
         // therefore counts as an upgrade.
         EXPECT_EQ(oldMajorVersion, 0);
         EXPECT_TRUE(isTrazelUpgrade);
       }},
      {"newer patch level stored",
       {{"version", "2024.2.1 beta"}},
       0,
       [] {
         // The stored 2024.2.1 is newer than the running 2024.2, and going back to an older
         // program is no upgrade.
         EXPECT_EQ(oldPatchLevel, 1);
         EXPECT_FALSE(isTrazelUpgrade);
       }},
  };
  for (const StoredCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Store, records and list are all cleared for each case, since SetUp() runs just once for the
    // whole loop.
    clearStore();
    resetRecords();
    custom.clear();
    for (const auto &kv : c.values)
      store(kv.first, kv.second);
    if (c.customGrids)
      store("custom grids", oneGrid);
    readSettings();
    EXPECT_EQ(custom.size(), c.customGrids);
    c.check();
  }
}

// Reading ORs the stored bits into the flags: 2 from before and 1 from GRID give 3. Callers that
// want exactly the stored flags have to start from a reset record.
TEST_F(SettingsTest, SnapBitsAreOnlySetByReading) {
  gridPreferences.snapFlags = SNAP_TO_VERTEX;
  store("snap mode", "GRID");
  readSettings();
  EXPECT_EQ(gridPreferences.snapFlags, SNAP_TO_GRID | SNAP_TO_VERTEX);
}

// Reading strips the quotes from the record, so the next write replaces the quoted text in the
// store for good.
TEST_F(SettingsTest, QuotedViewerPathIsWrittenBackWithoutQuotes) {
  store("ps viewer path", "evince \"FILENAME\"");
  readSettings();
  writeSettings();
  EXPECT_EQ(stored("ps viewer path").toString(), "evince FILENAME");
}

TEST(CustomGrids, ParsedFromTheStoredText) {
  // The %1 is filled with the decimal ARGB value of red, 4294901760, the same form the writer
  // uses.
  const QString text =
      QStringLiteral(
          "[{\"COLOR\": \"%1\", \"NAME\": \"Red\", \"PENSTYLE\": 2.9, \"STATUS_TIP\": \"tip\","
          " \"STEPSIZE\": 0.5},"
          " {\"STEPSIZE\": 0, \"COLOR\": \"reddish\"},"
          " 17,"
          " {\"PENSTYLE\": 1e300, \"STEPSIZE\": -3}]")
          .arg(QColor(Qt::red).rgb());
  const QList<StoredCustomGrid> grids = parseCustomGrids(text);
  // The bare number 17 still yields a grid, made of defaults, so the elements after it keep their
  // position and with it their grid index.
  ASSERT_EQ(grids.size(), 4);
  EXPECT_EQ(grids[0].name, "Red");
  EXPECT_EQ(grids[0].statusTip, "tip");
  EXPECT_EQ(grids[0].color.rgba(), 0xFFFF0000u);
  // A fractional pen style is cut off, not rounded: 2.9 gives 2.
  EXPECT_EQ(grids[0].penStyle, 2);
  EXPECT_EQ(grids[0].stepSize, 0.5f);
  // A zero step, a colour that is no number and a non-object element.
  for (int i : {1, 2}) {
    EXPECT_EQ(grids[i].name, QString());
    EXPECT_EQ(grids[i].color.rgba(), 0xFF000000u);
    EXPECT_EQ(grids[i].penStyle, 0);
    EXPECT_EQ(grids[i].stepSize, 1.0f);
  }
  // Numbers no grid can use become the defaults instead of undefined values.
  EXPECT_EQ(grids[3].penStyle, 0);
  EXPECT_EQ(grids[3].stepSize, 1.0f);
}

// Covers text that does not parse, an array cut off in the middle, and valid JSON whose top level
// is an object or a number. Each gives an empty list, not an error.
TEST(CustomGrids, TextThatIsNoArrayGivesNoGrid) {
  for (const char *text : {"", "not json", "{\"NAME\": \"x\"}", "[{\"NAME\": ", "42"})
    EXPECT_TRUE(parseCustomGrids(QString::fromUtf8(text)).isEmpty()) << text;
}

TEST(CustomGrids, WrittenAsIndentedArrayWithSortedMembers) {
  StoredCustomGrid grid;
  grid.name = "Gitter ä";
  // A %1 inside a user's text must stay as it is; it would be replaced if the writer built its
  // output with QString::arg().
  grid.statusTip = "Step %1";
  grid.color = QColor(Qt::red);
  grid.penStyle = 3;
  grid.stepSize = 0.1f;
  const QString text = customGridsToJson({grid});
  EXPECT_TRUE(text.startsWith("[\n    {\n        \"COLOR\": \"4294901760\",\n"));
  // indexOf() gives -1 for a missing key, which breaks the chain of comparisons below, so this
  // checks presence as well as order.
  const int color = text.indexOf("COLOR"), name = text.indexOf("NAME"),
            pen = text.indexOf("PENSTYLE"), tip = text.indexOf("STATUS_TIP"),
            step = text.indexOf("STEPSIZE");
  EXPECT_TRUE(color < name && name < pen && pen < tip && tip < step);
  const QList<StoredCustomGrid> back = parseCustomGrids(text);
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0].name, "Gitter ä");
  EXPECT_EQ(back[0].statusTip, "Step %1");
  EXPECT_EQ(back[0].color, QColor(Qt::red));
  EXPECT_EQ(back[0].penStyle, 3);
  // 0.1f has no exact binary form, yet must come back as the identical float after passing through
  // JSON's decimal text.
  EXPECT_EQ(back[0].stepSize, 0.1f);
}

// Until the grid code is plugged in, the stored grids must survive a run.
TEST(CustomGrids, WithoutGridCodeTheStoredTextIsKept) {
  clearStore();
  resetRecords();
  // With the hooks empty there is no list to append to or to count, so the settings code must hold
  // on to the raw text itself.
  customGridHooks() = CustomGridHooks();
  StoredCustomGrid a, b;
  a.name = "A";
  b.name = "B";
  const QString text = customGridsToJson({a, b});
  store("custom grids", text);
  store("grid on", true);
  // Two grids are stored, so 8 is the index of the second one. It must not be reset merely because
  // no grid code is there to report a count.
  store("grid index", 8);
  readSettings();
  EXPECT_EQ(customGridsText(), text);
  EXPECT_EQ(gridPreferences.gridIndex, 8);
  EXPECT_TRUE(gridPreferences.gridOn);
  // Emptying the store before writing proves that the text comes from what readSettings() kept,
  // not from the old entry.
  clearStore();
  writeSettings();
  EXPECT_EQ(stored("custom grids").toString(), text);
  clearStore();
  resetRecords();
}

struct VersionCase {
  const char *text;
  int major, minor, patch;
};

TEST(Version, PartsOfAVersionText) {
  // A part that is missing, not a number or too large for an int gives 0 without stopping the
  // later parts: 3.x.7 is 3, 0, 7 and 99999999999.1 is 0, 1, 0. A fourth part and words after a
  // blank are ignored, while a leading blank gives zeros throughout. A minus sign is kept.
  const VersionCase cases[] = {
      {"2024.2", 2024, 2, 0},  {"4.61", 4, 61, 0},   {"2024.2.1 beta", 2024, 2, 1},
      {"2024.2.", 2024, 2, 0}, {"1.2.3.4", 1, 2, 3}, {"", 0, 0, 0},
      {"abc", 0, 0, 0},        {"3.x.7", 3, 0, 7},   {"99999999999.1", 0, 1, 0},
      {" 2024.2", 0, 0, 0},    {"5..2", 5, 0, 2},    {"-1.2", -1, 2, 0},
  };
  for (const VersionCase &c : cases) {
    // Seeded with -7, which no case expects, so an output that getVersionParts() fails to set is
    // caught even where the answer is 0.
    int a = -7, b = -7, p = -7;
    getVersionParts(QString::fromUtf8(c.text), &a, &b, &p);
    EXPECT_EQ(a, c.major) << c.text;
    EXPECT_EQ(b, c.minor) << c.text;
    EXPECT_EQ(p, c.patch) << c.text;
  }
}

// The text is the candidate version and the three numbers are the version it is compared with.
struct NewerCase {
  const char *text;
  int major, minor, patch;
  bool newer;
};

TEST(Version, NewerComparesMajorThenMinorThenPatch) {
  // Parts compare as numbers, so 2024.10 is newer than 2024.9.5, although it would sort lower as
  // text. A higher major part wins whatever follows: 2025.0 beats 2024.99.99. Equal versions are
  // not newer, and a missing patch equals 0.
  const NewerCase cases[] = {
      {"2024.2", 2024, 2, 0, false},  {"2024.2.0", 2024, 2, 0, false},
      {"2024.10", 2024, 9, 5, true},  {"2024.2.1", 2024, 2, 0, true},
      {"2025.0", 2024, 99, 99, true}, {"2024.1.9", 2024, 2, 0, false},
      {"2023.99", 2024, 0, 0, false}, {"2024.2.", 4, 61, 0, true},
      {"garbage", 0, 0, 0, false},    {"2024.2 rc", 2024, 1, 0, true},
  };
  for (const NewerCase &c : cases)
    EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.text), c.major, c.minor, c.patch), c.newer)
        << c.text << " vs " << c.major << "." << c.minor << "." << c.patch;
}

// The flag makes no difference to the text for this version. The same literal is expected in the
// read and write tests above, so a version change has to update them together.
TEST(Version, VersionText) {
  EXPECT_EQ(getTrazelVersionString(false), "2024.2");
  EXPECT_EQ(getTrazelVersionString(true), "2024.2");
  EXPECT_EQ(TRAZEL_DATE, "2024-03-10");
}

TEST(KeyValueMap, SplitsAtTheFirstEqualsSign) {
  // Six lines give four entries: the line without an equals sign is skipped, and the second value
  // for a replaces the first. An empty key and an empty value are both kept.
  QList<QString> lines = {"a=1", "no pair", "b=x=y", "=empty key", "a=2", "c="};
  QMap<QString, QString> map;
  getKeyValueMap(lines, &map);
  EXPECT_EQ(map.size(), 4);
  EXPECT_EQ(map.value("a"), "2");
  EXPECT_EQ(map.value("b"), "x=y");
  EXPECT_EQ(map.value(""), "empty key");
  // value() also returns an empty text for an unknown key, so contains() is needed to show that c
  // was really stored.
  EXPECT_TRUE(map.contains("c"));
  EXPECT_EQ(map.value("c"), "");
}

} // namespace

} // namespace TRAZEL_UNITY_ID
