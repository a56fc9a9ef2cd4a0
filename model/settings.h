#pragma once
// The preference records, the program version and their persistence in the
// settings store QSettings("Trazel", "Trazel") (native format, flat keys).
//
// The records are plain globals that every part of the program reads and
// changes in place; readSettings fills them once at start-up and
// writeSettings stores them back.

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QSettings;

// Version of this program; fixed at build time.
extern const QString TRAZEL_MAJOR_VERSION;
extern const QString TRAZEL_MINOR_VERSION;
extern const QString TRAZEL_PATCHLEVEL_VERSION;
extern const QString TRAZEL_DATE;

// Version that last wrote the store, set by readSettings.
extern QString lastInstalledVersion;
extern int oldMajorVersion;
extern int oldMinorVersion;
extern int oldPatchLevel;
// The running version is newer than lastInstalledVersion.
extern bool isTrazelUpgrade;

struct OtherPreferencesData {
  bool showCommentsAsTooltips = true;
  int commentToolTipDelay = 1000; // milliseconds
  int widgetStyle = 1;            // 0 is "Fusion"
  bool antialiasing = true;
  int preferredUnit = 0;         // unit of the value dialogs; never stored
  int compoundEditViewMode = 10; // 3 normal, 10 dimmed, 11 greyed, 12 hidden
  int uiScaleFactor = 100;       // percent
};

// Bits of GridPreferences::snapFlags.
enum SnapFlag : int { SNAP_TO_GRID = 1, SNAP_TO_VERTEX = 2 };

struct GridPreferences {
  bool gridOn = false;
  int gridIndex = 2;  // index into gridDefinitions
  int magnetMode = 4; // 0 a tenth, 1 a fifth, 2 a quarter, 3 a half, 4 a whole step
  int snapFlags = 0;  // SnapFlag bits
  bool snapToGridUsingLineWidth = false;
  bool metric = true;
  QColor backgroundColour = QColor(255, 255, 255);
  QColor gridColour = QColor(220, 220, 220);
  bool horzRuler = true;
  bool vertRuler = true;
  bool fontBase72dpi = true;
  int dpiAtZoom100 = 0; // 0 FIG dpi (80), 1 the window's logical dpi, 2 font dpi (72)
};

struct EpsViewPreferencesData {
  bool generateEpsPreview = true;
  QString epsPreviewFileType = QStringLiteral("png256"); // GhostScript device
  int epsPreviewResolution = 96;                         // dots per inch
};

struct TexViewPreferencesData {
  bool renderSpecialTextUsingTex = true;
  // The four default commands never change; the upgrade from old releases
  // compares against the old ones.
  QString oldDefaultLatexCommand =
      QStringLiteral("latex -interaction=batchmode -jobname OUTFILE INFILE");
  QString defaultLatexCommand = QStringLiteral(
      "latex -interaction=batchmode -output-directory TEMPDIR -jobname OUTFILE TEMPDIR/INFILE");
  QString latexCommand = defaultLatexCommand;
  QString oldDefaultDvipsCommand = QStringLiteral("dvips -quiet -E* -o OUTFILE INFILE");
  QString defaultDvipsCommand =
      QStringLiteral("dvips -quiet -E* -o TEMPDIR/OUTFILE TEMPDIR/INFILE");
  QString dvipsCommand = defaultDvipsCommand;
  QString tempDir;
  bool useDefaultTempDir = true;
  // Tokens COLORTOKEN and TEXTTOKEN.
  QString texDocumentFrame = QStringLiteral("\\documentclass[11pt]{article}\r\n"
                                            "\\usepackage{color}\r\n"
                                            "\\usepackage[latin1]{inputenc}\r\n"
                                            "\\begin{document}\r\n"
                                            "\\begin{titlepage}\r\n"
                                            "COLORTOKEN\r\n"
                                            "TEXTTOKEN\r\n"
                                            "\\end{titlepage}\r\n"
                                            "\\end{document}");
};

struct EnvironmentPreferencesData {
  QString additionalPathReset; // never stored
  QString additionalPath;      // colon-separated, appended to PATH
  QString fileEncoding = QStringLiteral("UTF-8");
};

struct ExternalProgramsPreferences {
  QString pdfViewerPath = QStringLiteral("evince FILENAME");
  QString psViewerPath = QStringLiteral("evince FILENAME");
  bool autoGhostScript = true;     // never stored
  QString autoGhostScriptLocation; // never stored
  // Never stored. Every program that paints figures (the editor, figrender,
  // figround, the benchmarks) reads EPS pictures with it, whether or not it
  // reads the settings.
  QString ghostScriptProgram = QStringLiteral("gs");
};

struct ExportPreferences {
  // Tokens PAPERSIZETOKEN, PAGEORIENTATIONTOKEN, INPUTTEXFILETOKEN.
  QString exportTexDocumentFrame = QStringLiteral(
      "\\documentclass[]{article}\n"
      "\\usepackage[PAPERSIZETOKEN,PAGEORIENTATIONTOKEN,scale=1.0,margin=0pt]{geometry}\n"
      "\\usepackage{color}\n"
      "\\usepackage[latin1]{inputenc}\r\n"
      "\\usepackage{graphicx}\n"
      "\\usepackage{mathrsfs}\n"
      "\\thispagestyle{empty}\n"
      "\n"
      "\\begin{document}\n"
      "\n"
      "\\input{\"INPUTTEXFILETOKEN\"}\n"
      "\n"
      "\\end{document}\n");
};

struct LibrarySettings {
  QString libraryRootDirectory; // empty: the default folder
  bool renderLatexInLibraries = false;
};

extern OtherPreferencesData otherPreferencesData;
extern GridPreferences gridPreferences;
extern EpsViewPreferencesData epsViewPreferencesData;
extern TexViewPreferencesData texViewPreferencesData;
extern EnvironmentPreferencesData environmentPreferencesData;
extern ExternalProgramsPreferences externalProgramsPreferences;
extern ExportPreferences exportPreferences;
extern LibrarySettings librarySettings;

// Fills the installed-version globals, the records and the custom grids from
// the store. Runs once, after the built-in grids exist.
void readSettings();
// Stores the running version, the records and the custom grids.
void writeSettings();

// ---- Custom grids ----------------------------------------------------------
// The store keeps the user's grids as JSON text under "custom grids". The grid
// list itself belongs to the grid code, which plugs into customGridHooks();
// this file only converts between the JSON text and StoredCustomGrid.

// Number of built-in grids at the head of the grid list.
constexpr int BUILT_IN_GRID_COUNT = 7;

// One user-defined grid as the store describes it.
struct StoredCustomGrid {
  QString name;             // "NAME"
  QString statusTip;        // "STATUS_TIP"
  QColor color = Qt::black; // "COLOR", always opaque
  int penStyle = 0;         // "PENSTYLE", a Qt pen style
  float stepSize = 1.0f;    // "STEPSIZE": cm when metric, inches otherwise; positive
};

struct CustomGridHooks {
  // Number of entries of the grid list, built-in and custom. Empty: the
  // built-in grids plus the custom grids last read from the store.
  std::function<int()> gridCount;
  // Appends one grid read from the store behind the existing entries.
  std::function<void(const StoredCustomGrid &grid)> appendCustomGrid;
  // The grids from index BUILT_IN_GRID_COUNT on, in list order. Empty: the
  // text last read is stored back unchanged, so no grid is lost.
  std::function<QList<StoredCustomGrid>()> customGrids;
};
CustomGridHooks &customGridHooks();

// Appends the grids stored under "custom grids" through the hooks.
void readCustomGrids(const QSettings &store);
// Stores the grids the hooks report under "custom grids".
void writeCustomGrids(QSettings *store);
// The "custom grids" text last read or written by the two functions above.
QString customGridsText();
// Parses a "custom grids" text; text that is not a JSON array gives no grid.
QList<StoredCustomGrid> parseCustomGrids(const QString &jsonText);
// The "custom grids" text of the given grids (indented JSON array).
QString customGridsToJson(const QList<StoredCustomGrid> &grids);

// ---- Version text and comparison -------------------------------------------

// "2024.2", with "." and the patch level appended when withPatch is set and
// the patch level is not empty.
QString getTrazelVersionString(bool withPatch);
// Splits "major.minor.patch" (anything from the first blank on is ignored);
// missing or unreadable parts give 0.
void getVersionParts(QString text, int *major, int *minor, int *patch);
// True when the version in text is strictly newer than major.minor.patch.
bool isNewerVersion(QString text, int major, int minor, int patch);

// For every line holding "=", maps the text before the first "=" to the text
// after it; a repeated key takes the later value.
void getKeyValueMap(QList<QString> &lines, QMap<QString, QString> *map);
