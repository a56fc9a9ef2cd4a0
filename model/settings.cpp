/*
 * Loads the program's preferences from QSettings into global structs and writes them back under
 * the same keys. Small helpers convert between stored and used forms: colours as numbers, snap
 * flags and dpi modes as words, custom grids as JSON text. Reading compares the stored version
 * with the running one to detect an upgrade, then restores the custom grids before it checks the
 * grid index against their number. Grid code can plug in through a set of hooks; without them the
 * stored grid text is kept and written back. The functions share the globals without locking.
 */
#include "model/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <limits>

const QString TRAZEL_MAJOR_VERSION = QStringLiteral("2024");
const QString TRAZEL_MINOR_VERSION = QStringLiteral("2");
// While this is empty, getTrazelVersionString gives "2024.2" with or without the patch level asked
// for.
const QString TRAZEL_PATCHLEVEL_VERSION;
const QString TRAZEL_DATE = QStringLiteral("2024-03-10");

// These five are set by readSettings from the stored version; until then the numbers are 0 and no
// upgrade is reported.
QString lastInstalledVersion;
int oldMajorVersion = 0;
int oldMinorVersion = 0;
int oldPatchLevel = 0;
bool isTrazelUpgrade = false;

// The structs start with their own defaults. readSettings passes the present value as the fallback
// for each stored preference, so a missing key leaves that default in place.
OtherPreferencesData otherPreferencesData;
GridPreferences gridPreferences;
EpsViewPreferencesData epsViewPreferencesData;
TexViewPreferencesData texViewPreferencesData;
EnvironmentPreferencesData environmentPreferencesData;
ExternalProgramsPreferences externalProgramsPreferences;
ExportPreferences exportPreferences;
LibrarySettings librarySettings;

namespace {

const char *const CUSTOM_GRIDS_KEY = "custom grids";

// The "custom grids" text as last read or written; it stands in for the grid
// list while no grid code is plugged in.
QString &lastCustomGridsText() {
  static QString text;
  return text;
}

bool readBool(const QSettings &s, const char *key, bool current) {
  return s.value(key, current).toBool();
}
// The fallback covers a missing key only: a stored text that is no number gives 0, not current.
int readInt(const QSettings &s, const char *key, int current) {
  return s.value(key, current).toInt();
}
QString readText(const QSettings &s, const char *key, const QString &current) {
  return s.value(key, current).toString();
}

// The low 32 bits of a stored number as an opaque colour.
QColor colourFromArgb(qlonglong value) {
  QColor c;
  // For example 4294901760 is 0xffff0000, opaque red; the negative -65536 has the same low 32 bits
  // and gives the same colour.
  c.setRgb(static_cast<QRgb>(static_cast<quint32>(value & 0xffffffffLL)));
  return c;
}

void readColour(const QSettings &s, const char *key, QColor *colour) {
  // Read as 64 bits because an opaque colour has its top byte at 255 and so exceeds the range of a
  // signed int.
  const qlonglong stored = s.value(key, static_cast<uint>(colour->rgb())).toLongLong();
  *colour = colourFromArgb(stored);
}

// Drops the quotes directly around the token and keeps all others: a command ending in "FILENAME"
// with quotes comes back ending in the bare word.
QString unquoteFileToken(QString path) {
  return path.replace(QStringLiteral("\"FILENAME\""), QStringLiteral("FILENAME"));
}

// Only adds bits to the flags passed in, so an empty text returns them unchanged. "GRID, VERTEX"
// splits into three parts, and the empty one between comma and blank matches nothing. Unknown
// words are ignored.
int snapFlagsFromText(const QString &text, int flags) {
  static const QRegularExpression separators(QStringLiteral("[, ]"));
  const QStringList parts = text.split(separators);
  for (const QString &part : parts) {
    if (part == QLatin1String("GRID"))
      flags |= SNAP_TO_GRID;
    else if (part == QLatin1String("VERTEX"))
      flags |= SNAP_TO_VERTEX;
  }
  return flags;
}

// Joins the words with a comma, one of the separators snapFlagsFromText splits at; no flags give
// an empty text.
QString snapFlagsToText(int flags) {
  QString text;
  if (flags & SNAP_TO_GRID)
    text += QLatin1String("GRID");
  if (flags & SNAP_TO_VERTEX) {
    if (!text.isEmpty())
      text += QLatin1Char(',');
    text += QLatin1String("VERTEX");
  }
  return text;
}

// An unknown or empty text keeps the current mode, which is how a missing key leaves the setting
// alone.
int dpiModeFromText(const QString &text, int current) {
  if (text == QLatin1String("FIG dpi"))
    return 0;
  if (text == QLatin1String("screen dpi"))
    return 1;
  if (text == QLatin1String("font dpi"))
    return 2;
  return current;
}

// A mode other than 1 or 2 is written as "FIG dpi", so the stored word is one that dpiModeFromText
// knows.
QString dpiModeToText(int mode) {
  switch (mode) {
  case 1:
    return QStringLiteral("screen dpi");
  case 2:
    return QStringLiteral("font dpi");
  default:
    return QStringLiteral("FIG dpi");
  }
}

// Valid grid indexes run from 0 to this count minus 1. Plugged-in grid code gives the count
// itself; otherwise the stored text is parsed for the custom grids that follow the built-in ones.
int gridListSize() {
  const CustomGridHooks &h = customGridHooks();
  if (h.gridCount)
    return h.gridCount();
  return BUILT_IN_GRID_COUNT + static_cast<int>(parseCustomGrids(lastCustomGridsText()).size());
}

// A JSON number as a pen style; values outside int give 0 instead of an
// undefined conversion.
int penStyleFromJson(double value) {
  // The limits lie just outside the int range because the cast cuts off the fraction: 2147483647.9
  // still becomes 2147483647. The negated test also catches NaN, for which both comparisons are
  // false.
  if (!(value > -2147483649.0 && value < 2147483648.0))
    return 0;
  return static_cast<int>(value);
}

// A JSON number as a grid step. A step that is not a positive single
// precision number would make the grid drawing loop forever or divide by
// zero, so it becomes 1 like a missing one.
float stepSizeFromJson(double value) {
  // Written as a negation so that NaN is refused too. The upper limit comes before the cast, which
  // is undefined for values beyond float.
  if (!(value > 0.0) || value > static_cast<double>(std::numeric_limits<float>::max()))
    return 1.0f;
  const float step = static_cast<float>(value);
  // A tiny positive double such as 1e-60 rounds to 0 as a float, so the sign is tested again after
  // the conversion.
  return step > 0.0f ? step : 1.0f;
}

} // namespace

// Callers fill in the hooks through this reference. appendCustomGrid must be set before
// readSettings runs if it is to receive the stored grids.
CustomGridHooks &customGridHooks() {
  static CustomGridHooks hooks;
  return hooks;
}

// Text that is empty, malformed or not an array gives an empty list. An element that is not an
// object still gives a grid, with empty texts, black, pen style 0 and step 1, so the count and the
// indexes after it do not shift.
QList<StoredCustomGrid> parseCustomGrids(const QString &jsonText) {
  QList<StoredCustomGrid> grids;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray())
    return grids;
  const QJsonArray array = doc.array();
  for (const QJsonValue &element : array) {
    const QJsonObject obj = element.toObject();
    StoredCustomGrid grid;
    grid.name = obj.value(QLatin1String("NAME")).toString();
    grid.statusTip = obj.value(QLatin1String("STATUS_TIP")).toString();
    bool ok = false;
    // The colour is decimal text, as customGridsToJson writes it. A plain JSON number gives an
    // empty string here, fails to parse and ends up as black.
    qlonglong argb = obj.value(QLatin1String("COLOR")).toString().toLongLong(&ok, 10);
    grid.color = colourFromArgb(ok ? argb : 0);
    grid.penStyle = penStyleFromJson(obj.value(QLatin1String("PENSTYLE")).toDouble(0.0));
    grid.stepSize = stepSizeFromJson(obj.value(QLatin1String("STEPSIZE")).toDouble(0.0));
    grids.append(grid);
  }
  return grids;
}

// Produces what parseCustomGrids reads back: opaque red is stored as the text "4294901760", and a
// float step widens to double without loss.
QString customGridsToJson(const QList<StoredCustomGrid> &grids) {
  QJsonArray array;
  for (const StoredCustomGrid &grid : grids) {
    QJsonObject obj;
    obj.insert(QLatin1String("COLOR"), QString::number(static_cast<uint>(grid.color.rgb())));
    obj.insert(QLatin1String("NAME"), grid.name);
    obj.insert(QLatin1String("PENSTYLE"), grid.penStyle);
    obj.insert(QLatin1String("STATUS_TIP"), grid.statusTip);
    obj.insert(QLatin1String("STEPSIZE"), static_cast<double>(grid.stepSize));
    array.append(obj);
  }
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString customGridsText() {
  return lastCustomGridsText();
}

// The text is remembered even when no hook takes the grids: gridListSize counts from it and
// writeCustomGrids stores it again, so custom grids survive a session without grid code.
void readCustomGrids(const QSettings &store) {
  const QString text = store.value(CUSTOM_GRIDS_KEY, QString()).toString();
  lastCustomGridsText() = text;
  const CustomGridHooks &h = customGridHooks();
  if (!h.appendCustomGrid)
    return;
  const QList<StoredCustomGrid> grids = parseCustomGrids(text);
  for (const StoredCustomGrid &grid : grids)
    h.appendCustomGrid(grid);
}

// The list from the hook wins and replaces the remembered text. Without the hook the text goes
// back as it was read, and an empty one becomes an empty JSON array.
void writeCustomGrids(QSettings *store) {
  const CustomGridHooks &h = customGridHooks();
  if (h.customGrids)
    lastCustomGridsText() = customGridsToJson(h.customGrids());
  else if (lastCustomGridsText().isEmpty())
    lastCustomGridsText() = customGridsToJson({});
  store->setValue(CUSTOM_GRIDS_KEY, lastCustomGridsText());
}

void readSettings() {
  QSettings s("Trazel", "Trazel");

  // On a first start the key is missing and the running version stands in, so both sides compare
  // equal and no upgrade is reported.
  lastInstalledVersion = readText(s, "version", getTrazelVersionString(true));
  getVersionParts(lastInstalledVersion, &oldMajorVersion, &oldMinorVersion, &oldPatchLevel);
  // With an empty patch level this is "2024.2.", whose empty third part getVersionParts turns into
  // 0. A stored "2023.8" then counts as an upgrade, a stored "2024.2" does not.
  const QString running =
      QStringLiteral("%1.%2.%3")
          .arg(TRAZEL_MAJOR_VERSION, TRAZEL_MINOR_VERSION, TRAZEL_PATCHLEVEL_VERSION);
  isTrazelUpgrade = isNewerVersion(running, oldMajorVersion, oldMinorVersion, oldPatchLevel);

  OtherPreferencesData &o = otherPreferencesData;
  o.showCommentsAsTooltips = readBool(s, "show comments as tooltips", o.showCommentsAsTooltips);
  o.commentToolTipDelay = readInt(s, "comment tool tip delay", o.commentToolTipDelay);
  o.widgetStyle = readInt(s, "widget style", o.widgetStyle);
  o.antialiasing = readBool(s, "antialiasing", o.antialiasing);
  o.compoundEditViewMode = readInt(s, "compound edit view mode", o.compoundEditViewMode);
  o.uiScaleFactor = readInt(s, "ui scale factor", o.uiScaleFactor);

  ExternalProgramsPreferences &x = externalProgramsPreferences;
  x.pdfViewerPath = unquoteFileToken(readText(s, "pdf viewer path", x.pdfViewerPath));
  x.psViewerPath = unquoteFileToken(readText(s, "ps viewer path", x.psViewerPath));
  // Taken from a fresh struct and not from the store, so a value set earlier in the session is
  // replaced by the default.
  x.ghostScriptProgram = ExternalProgramsPreferences().ghostScriptProgram;

  EpsViewPreferencesData &e = epsViewPreferencesData;
  e.generateEpsPreview = readBool(s, "generate eps preview", e.generateEpsPreview);
  e.epsPreviewFileType = readText(s, "eps preview file type", e.epsPreviewFileType);
  e.epsPreviewResolution = readInt(s, "eps preview resolution", e.epsPreviewResolution);

  TexViewPreferencesData &t = texViewPreferencesData;
  t.renderSpecialTextUsingTex =
      readBool(s, "render special text using tex", t.renderSpecialTextUsingTex);
  t.latexCommand = readText(s, "latex command", t.latexCommand);
  t.dvipsCommand = readText(s, "dvips command", t.dvipsCommand);
  t.useDefaultTempDir = readBool(s, "use default temp dir", t.useDefaultTempDir);
  t.tempDir = readText(s, "temp dir", t.tempDir);
  t.texDocumentFrame = readText(s, "special text tex document frame", t.texDocumentFrame);

  EnvironmentPreferencesData &env = environmentPreferencesData;
  env.additionalPath = readText(s, "additional path", env.additionalPath);
  env.fileEncoding = readText(s, "file encoding", env.fileEncoding);

  // The grid list must be complete before the stored grid index is checked.
  readCustomGrids(s);

  GridPreferences &g = gridPreferences;
  g.gridOn = readBool(s, "grid on", g.gridOn);
  const int index = readInt(s, "grid index", g.gridIndex);
  // The stored index may point at a custom grid that is gone. Falling back to grid 0 also turns
  // the grid off, so a grid that was not chosen does not appear.
  if (index < 0 || index >= gridListSize()) {
    g.gridOn = false;
    g.gridIndex = 0;
  } else {
    g.gridIndex = index;
  }
  // Larger stored values are cut to 4; a stored 7 becomes 4.
  g.magnetMode = std::min(readInt(s, "magnet mode", g.magnetMode), 4);
  // The fallback is an empty text, which leaves the present flags as they are; the dpi mode below
  // works the same way.
  g.snapFlags = snapFlagsFromText(readText(s, "snap mode", QString()), g.snapFlags);
  g.snapToGridUsingLineWidth =
      readBool(s, "snap to grid using line width", g.snapToGridUsingLineWidth);
  g.metric = readBool(s, "metric", g.metric);
  g.horzRuler = readBool(s, "horz ruler", g.horzRuler);
  g.vertRuler = readBool(s, "vert ruler", g.vertRuler);
  g.fontBase72dpi = readBool(s, "font base 72dpi", g.fontBase72dpi);
  g.dpiAtZoom100 = dpiModeFromText(readText(s, "dpi at zoom 100%", QString()), g.dpiAtZoom100);
  readColour(s, "background colour", &g.backgroundColour);
  readColour(s, "grid colour", &g.gridColour);

  exportPreferences.exportTexDocumentFrame =
      readText(s, "export tex document frame", exportPreferences.exportTexDocumentFrame);

  LibrarySettings &l = librarySettings;
  l.libraryRootDirectory = readText(s, "library root directory", l.libraryRootDirectory);
  l.renderLatexInLibraries = readBool(s, "render latex in libraries", l.renderLatexInLibraries);
}

// The keys have to match those in readSettings letter for letter, since a key that differs is not
// reported but read as missing. Storing the running version ends the upgrade state for the next
// start.
void writeSettings() {
  // QSettings may hold changes back; its destructor at the end of this function writes out what is
  // pending.
  QSettings s("Trazel", "Trazel");

  s.setValue("version", getTrazelVersionString(true));

  const OtherPreferencesData &o = otherPreferencesData;
  s.setValue("show comments as tooltips", o.showCommentsAsTooltips);
  s.setValue("comment tool tip delay", o.commentToolTipDelay);
  s.setValue("widget style", o.widgetStyle);
  s.setValue("antialiasing", o.antialiasing);
  s.setValue("compound edit view mode", o.compoundEditViewMode);
  s.setValue("ui scale factor", o.uiScaleFactor);

  s.setValue("pdf viewer path", externalProgramsPreferences.pdfViewerPath);
  s.setValue("ps viewer path", externalProgramsPreferences.psViewerPath);

  const EpsViewPreferencesData &e = epsViewPreferencesData;
  s.setValue("generate eps preview", e.generateEpsPreview);
  s.setValue("eps preview file type", e.epsPreviewFileType);
  s.setValue("eps preview resolution", e.epsPreviewResolution);

  const TexViewPreferencesData &t = texViewPreferencesData;
  s.setValue("render special text using tex", t.renderSpecialTextUsingTex);
  s.setValue("latex command", t.latexCommand);
  s.setValue("dvips command", t.dvipsCommand);
  s.setValue("use default temp dir", t.useDefaultTempDir);
  s.setValue("temp dir", t.tempDir);
  s.setValue("special text tex document frame", t.texDocumentFrame);

  s.setValue("additional path", environmentPreferencesData.additionalPath);
  s.setValue("file encoding", environmentPreferencesData.fileEncoding);

  writeCustomGrids(&s);

  const GridPreferences &g = gridPreferences;
  s.setValue("grid on", g.gridOn);
  s.setValue("grid index", g.gridIndex);
  s.setValue("magnet mode", g.magnetMode);
  s.setValue("snap mode", snapFlagsToText(g.snapFlags));
  s.setValue("snap to grid using line width", g.snapToGridUsingLineWidth);
  s.setValue("metric", g.metric);
  s.setValue("horz ruler", g.horzRuler);
  s.setValue("vert ruler", g.vertRuler);
  s.setValue("font base 72dpi", g.fontBase72dpi);
  s.setValue("dpi at zoom 100%", dpiModeToText(g.dpiAtZoom100));
  // Stored as an unsigned number, the form readColour expects; rgb() leaves out transparency, so
  // the colour comes back opaque.
  s.setValue("background colour", static_cast<uint>(g.backgroundColour.rgb()));
  s.setValue("grid colour", static_cast<uint>(g.gridColour.rgb()));

  s.setValue("export tex document frame", exportPreferences.exportTexDocumentFrame);

  s.setValue("library root directory", librarySettings.libraryRootDirectory);
  s.setValue("render latex in libraries", librarySettings.renderLatexInLibraries);
}

QString getTrazelVersionString(bool withPatch) {
  QString text = TRAZEL_MAJOR_VERSION + QLatin1Char('.') + TRAZEL_MINOR_VERSION;
  if (withPatch && !TRAZEL_PATCHLEVEL_VERSION.isEmpty())
    text += QLatin1Char('.') + TRAZEL_PATCHLEVEL_VERSION;
  return text;
}

// All three targets must be valid pointers, as they are zeroed first; parts that are missing or
// not numeric stay 0. Text from the first blank on is cut, so "2024.2.1 beta" gives 2024, 2 and 1,
// while "7.x" gives 7, 0 and 0. Parts after the third are ignored.
void getVersionParts(QString text, int *major, int *minor, int *patch) {
  int *results[3] = {major, minor, patch};
  for (int *r : results)
    *r = 0;
  const int blank = text.indexOf(QLatin1Char(' '));
  if (blank >= 0)
    text.truncate(blank);
  const QStringList parts = text.split(QLatin1Char('.'));
  for (int i = 0; i < 3 && i < parts.size(); ++i) {
    bool ok = false;
    const int value = parts[i].toInt(&ok, 10);
    *results[i] = ok ? value : 0;
  }
}

// The first part that differs decides: 2024.1 is newer than 2023.8.5 although 1 is less than 8.
// Equal versions give false.
bool isNewerVersion(QString text, int major, int minor, int patch) {
  int a = 0, b = 0, c = 0;
  getVersionParts(text, &a, &b, &c);
  if (a != major)
    return a > major;
  if (b != minor)
    return b > minor;
  return c > patch;
}

// Splits at the first equals sign, so "a=b=c" maps "a" to "b=c". Lines without one are skipped and
// blanks are kept. For a repeated key the last line wins, also over an entry already in the map,
// which is not cleared.
void getKeyValueMap(QList<QString> &lines, QMap<QString, QString> *map) {
  for (const QString &line : lines) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
      continue;
    map->insert(line.left(eq), line.mid(eq + 1));
  }
}
