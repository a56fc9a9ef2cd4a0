#include "fig/fontMetrics.h"

#include "fig/longText.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_geom.h"
#include "model/workPacing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

CFontMapEntry::CFontMapEntry(int index, QString psName, QString fileName, QString family,
                             QFont::Weight weight, QFont::Style style, QFont::Stretch stretch)
    : index(index), psName(std::move(psName)), fileName(std::move(fileName)),
      family(std::move(family)), weight(weight), style(style), stretch(stretch) {}

CFontMapEntry::~CFontMapEntry() = default;

namespace {
constexpr QFont::Weight W300 = QFont::Light;
constexpr QFont::Weight W400 = QFont::Normal;
constexpr QFont::Weight W600 = QFont::DemiBold;
constexpr QFont::Weight W700 = QFont::Bold;
constexpr QFont::Style NORMAL = QFont::StyleNormal;
constexpr QFont::Style ITALIC = QFont::StyleItalic;
constexpr QFont::Style OBLIQUE = QFont::StyleOblique;
constexpr QFont::Stretch S100 = QFont::Unstretched;
constexpr QFont::Stretch S87 = QFont::SemiCondensed;
constexpr QFont::Stretch S75 = QFont::Condensed;
} // namespace

const CFontMapEntry fontmapQt[FONTMAP_COUNT] = {
    {0, "Times Roman", "NimbusRomNo9L", "Nimbus Roman No9 L", W400, NORMAL, S100},
    {1, "Times Italic", "NimbusRomNo9L", "Nimbus Roman No9 L", W400, ITALIC, S100},
    {2, "Times Bold", "NimbusRomNo9L", "Nimbus Roman No9 L", W700, NORMAL, S100},
    {3, "Times Bold Italic", "NimbusRomNo9L", "Nimbus Roman No9 L", W700, ITALIC, S100},
    {4, "AvantGarde Book", "URWGothicL", "URW Gothic L", W400, NORMAL, S100},
    {5, "AvantGarde Book Oblique", "URWGothicL", "URW Gothic L", W400, OBLIQUE, S100},
    {6, "AvantGarde Demi", "URWGothicLDem", "URWGothicLDem", W400, NORMAL, S100},
    {7, "AvantGarde Demi Oblique", "URWGothicLDem", "URWGothicLDem", W400, OBLIQUE, S100},
    {8, "Bookman Light", "URWBookmanL", "URW Bookman L", W300, NORMAL, S100},
    {9, "Bookman Light Italic", "URWBookmanL", "URW Bookman L", W300, ITALIC, S100},
    {10, "Bookman Demi", "URWBookmanL", "URW Bookman L", W600, NORMAL, S100},
    {11, "Bookman Demi Italic", "URWBookmanL", "URW Bookman L", W600, ITALIC, S100},
    {12, "Courier", "NimbusMonL", "Nimbus Mono L", W400, NORMAL, S100},
    {13, "Courier Oblique", "NimbusMonL", "Nimbus Mono L", W400, OBLIQUE, S100},
    {14, "Courier Bold", "NimbusMonL", "Nimbus Mono L", W700, NORMAL, S100},
    {15, "Courier Bold Oblique", "NimbusMonL", "Nimbus Mono L", W700, OBLIQUE, S100},
    {16, "Helvetica", "NimbusSanL", "Nimbus Sans L", W400, NORMAL, S100},
    {17, "Helvetica Oblique", "NimbusSanL", "Nimbus Sans L", W400, OBLIQUE, S100},
    {18, "Helvetica Bold", "NimbusSanL", "Nimbus Sans L", W700, NORMAL, S100},
    {19, "Helvetica Bold Oblique", "NimbusSanL", "Nimbus Sans L", W700, OBLIQUE, S100},
    {20, "Helvetica Narrow", "NimbusSanL", "NimbusSanL", W400, NORMAL, S75},
    {21, "Helvetica Narrow Oblique", "NimbusSanL", "NimbusSanL", W400, OBLIQUE, S75},
    {22, "Helvetica Narrow Bold", "NimbusSanL", "NimbusSanL", W700, NORMAL, S75},
    {23, "Helvetica Narrow Bold Oblique", "NimbusSanL", "NimbusSanL", W700, OBLIQUE, S75},
    {24, "New Century Schoolbook Roman", "CenturySchL", "Century Schoolbook L", W400, NORMAL, S100},
    {25, "New Century Schoolbook Italic", "CenturySchL", "Century Schoolbook L", W400, ITALIC,
     S100},
    {26, "New Century Schoolbook Bold", "CenturySchL", "Century Schoolbook L", W700, NORMAL, S100},
    {27, "New Century Schoolbook Bold Italic", "CenturySchL", "Century Schoolbook L", W700, ITALIC,
     S100},
    {28, "Palatino Roman", "URWPalladioL", "URW Palladio L", W400, NORMAL, S100},
    {29, "Palatino Italic", "URWPalladioL", "URW Palladio L", W400, ITALIC, S100},
    {30, "Palatino Bold", "URWPalladioL", "URW Palladio L", W700, NORMAL, S100},
    {31, "Palatino Bold Italic", "URWPalladioL", "URW Palladio L", W700, ITALIC, S100},
    {32, "Symbol", "StandardSymL", "Standard Symbols L", W400, NORMAL, S100},
    {33, "Zapf Chancery Medium Italic", "URWChanceryLMed", "URW Chancery L", W400, ITALIC, S87},
    {34, "Zapf Dingbats", "Dingbats", "Dingbats", W400, NORMAL, S100},
};

const char *const latexFonts[LATEX_FONT_COUNT] = {"default", "roman",     "bold",
                                                  "italic",  "sansserif", "typewriter"};

namespace {

// The URW fonts were renamed when they were re-released; the map keeps the
// older family names, the systems of today install the newer ones.
struct FamilySubstitution {
  const char *oldFamily;
  const char *newFamily;
};

const FamilySubstitution familySubstitutions[] = {
    {"Nimbus Roman No9 L", "Nimbus Roman"},
    {"URW Gothic L", "URW Gothic"},
    {"URWGothicLDem", "URW Gothic"},
    {"URW Bookman L", "URW Bookman"},
    {"Nimbus Mono L", "Nimbus Mono PS"},
    {"Nimbus Sans L", "Nimbus Sans"},
    // Helvetica Narrow is Helvetica condensed to 82 %; its entries ask for
    // stretch 75, which Qt applies on top of whatever face it finds, so the
    // regular face comes closer to the printed width than the narrow one
    // (which would end up at 61 %).
    {"NimbusSanL", "Nimbus Sans"},
    {"Century Schoolbook L", "C059"},
    {"URW Palladio L", "P052"},
    {"Standard Symbols L", "Standard Symbols PS"},
    {"URW Chancery L", "Z003"},
    {"Dingbats", "D050000L"},
};

struct FontHeights {
  int ascent = 0;
  int descent = 0;
  int height = 0;
};

// A font's metrics with the numbers a text's box takes from them: asking the
// metrics goes through the font's engine lookup every time.
struct KeptMetrics {
  QFontMetrics metrics;
  int ascent = 0;
  int descent = 0;
  int height = 0;
  explicit KeptMetrics(const QFont &font)
      : metrics(font), ascent(metrics.ascent()), descent(metrics.descent()),
        height(metrics.height()) {}
};

// What a text measured at the last two pixel sizes it was measured at:
// zooming in and out again measures every text shown at both sizes, and
// finding the text itself is cheaper than finding its characters among all
// the texts measured. Holds only while the text's characters and font are
// the ones stored; another text at the address of a deleted one with the
// same characters and font measures the same.
struct MeasuredText {
  QString text;
  int font = 0;
  TextMeasures sizes[2]; // the latest first; a pixel size of 0 is unused
  // At SAVED_METRICS_ZOOM, apart from the view's sizes: a save after a few
  // zoom steps finds it there rather than shaping every text of the figure
  // again. A pixel size of 0 is unused.
  TextMeasures saved;
};

// The zooms texts were measured at last, each with a number that the fonts
// and metrics used at it carry.
class RecentZooms {
public:
  static constexpr int KEPT = 5;
  // Makes `zoom` the current one; true when a zoom that was not among the
  // recent ones came in and the oldest went.
  bool use(double zoom) {
    if (count > 0 && zooms[0] == zoom)
      return false;
    int at = 0;
    while (at < count && zooms[at] != zoom)
      ++at;
    const bool fresh = at == count;
    if (fresh) {
      at = std::min(count, KEPT - 1);
      count = std::min(count + 1, KEPT);
      ids[at] = ++lastId;
    }
    const int id = ids[at];
    for (int i = at; i > 0; --i) {
      zooms[i] = zooms[i - 1];
      ids[i] = ids[i - 1];
    }
    zooms[0] = zoom;
    ids[0] = id;
    return fresh;
  }
  int current() const { return count > 0 ? ids[0] : 0; }
  bool recent(int id) const { return std::find(ids, ids + count, id) != ids + count; }

private:
  double zooms[KEPT] = {};
  int ids[KEPT] = {};
  int count = 0;
  int lastId = 0;
};

// Fonts or metrics by font number and pixel size, each with the zoom it was
// last used at. Every one kept holds its font engine with the glyphs it
// rendered, and the application's font cache walks all the engines held
// whenever it takes a new one: kept for every size ever shown (a zoom of 10
// shows a few hundred sizes of each font), they made each new zoom slower
// than the last and the memory grow. When more than KEPT_FONT_SIZES are
// kept, the ones no recent zoom used go as a new zoom comes in. Below that
// they stay: letting engines go costs the font cache a walk per engine too,
// and a few zooms' worth of sizes keep its walks short.
template <typename Value> class KeptBySize {
public:
  // The entry, made by make() when none is kept. Valid until the next call.
  template <typename Make> const Value &get(quint64 key, int zoomId, Make make) {
    auto it = entries.find(key);
    if (it == entries.end())
      it = entries.insert(key, Entry{make(), zoomId});
    else
      it->zoomId = zoomId;
    return it->value;
  }
  // The entry kept for the key, or null; leaves its zoom as it was.
  const Value *find(quint64 key) const {
    const auto it = entries.constFind(key);
    return it == entries.constEnd() ? nullptr : &it->value;
  }
  void keepRecent(const RecentZooms &zooms) {
    entries.removeIf([&zooms](const auto &entry) { return !zooms.recent(entry.value().zoomId); });
  }
  void clear() { entries.clear(); }
  qsizetype size() const { return entries.size(); }

private:
  struct Entry {
    Value value;
    int zoomId;
  };
  QHash<quint64, Entry> entries;
};

// Metrics of the screen fonts by font number and pixel size. Building a font
// and finding its engine costs far more than measuring a short text, and a
// figure uses few fonts. The cache goes with the application (fonts need it)
// and whenever the substitutions change.
//
// The widths measured go into the cache as well, by font, pixel size and
// text: figures repeat their labels, and shaping a text costs far more than
// finding its width again. A width depends on nothing else, so a cached one
// is the one measuring gives.
struct MetricsCache {
  KeptBySize<KeptMetrics> metrics;
  // Fonts by font and pixel size: a font kept keeps the engine it resolved
  // to, where a new one would go through the font database for every text.
  KeptBySize<QFont> fonts;
  // Widths in two generations: when the newer one is full it becomes the
  // older and the one before goes. A width found in the older moves to the
  // newer, so the texts of the zooms in use stay and only the ones not
  // measured for a whole generation are measured again.
  QHash<std::pair<quint64, QString>, int> widths;
  QHash<std::pair<quint64, QString>, int> olderWidths;
  QHash<const FigText *, MeasuredText> texts;
  // Ascent, descent and height by font and pixel size, from the metrics
  // kept or from measures made on another thread: a text whose width is
  // known then needs no font engine here.
  QHash<quint64, FontHeights> heights;
  RecentZooms zooms;
  bool cleanupInstalled = false;
  // Counts the changes of what the font numbers stand for.
  int generation = 0;
};

// Widths per generation. Every text of a figure is measured at each zoom a
// redraw paints it at: a generation holds a large figure's texts at a few
// zooms, so that zooming in and out again does not shape them all anew.
constexpr qsizetype MAX_CACHED_WIDTHS = 200000;
// Fonts and metrics kept by size before the ones of older zooms go.
constexpr qsizetype KEPT_FONT_SIZES = 2048;
// Texts whose measures are kept; they start afresh when there are more.
constexpr qsizetype MAX_MEASURED_TEXTS = 400000;
// Heights of fonts by size; a few numbers each, so many zooms' worth.
constexpr qsizetype MAX_KEPT_HEIGHTS = 16 * 2048;

MetricsCache &metricsCache() {
  // Never destroyed: it is emptied before the application goes.
  static MetricsCache *cache = new MetricsCache;
  return *cache;
}

void clearMetricsCache() {
  metricsCache().metrics.clear();
  metricsCache().fonts.clear();
  metricsCache().widths.clear();
  metricsCache().olderWidths.clear();
  metricsCache().texts.clear();
  metricsCache().heights.clear();
  metricsCache().cleanupInstalled = false;
}

quint64 metricsKey(int font, int pixelSize) {
  return (static_cast<quint64>(static_cast<quint32>(font)) << 32) | static_cast<quint32>(pixelSize);
}

void keepCleanedAtExit(MetricsCache &cache) {
  if (!cache.cleanupInstalled) {
    qAddPostRoutine(clearMetricsCache);
    cache.cleanupInstalled = true;
  }
}

// Valid until the next call.
const KeptMetrics &screenFontMetrics(int font, int pixelSize) {
  MetricsCache &cache = metricsCache();
  keepCleanedAtExit(cache);
  return cache.metrics.get(metricsKey(font, pixelSize), cache.zooms.current(),
                           [&] { return KeptMetrics(screenFont(font, pixelSize)); });
}

void keepWidth(MetricsCache &cache, std::pair<quint64, QString> key, int width) {
  if (cache.widths.size() >= MAX_CACHED_WIDTHS) {
    cache.olderWidths = std::move(cache.widths);
    cache.widths.clear();
  }
  cache.widths.insert(std::move(key), width);
}

// The width of the text's bounding rectangle in the screen font, in pixels.
int screenTextWidth(int font, int pixelSize, const QString &text) {
  MetricsCache &cache = metricsCache();
  std::pair<quint64, QString> key(metricsKey(font, pixelSize), text);
  const auto it = cache.widths.constFind(key);
  if (it != cache.widths.constEnd())
    return *it;
  const auto older = cache.olderWidths.constFind(key);
  const int w = older != cache.olderWidths.constEnd()
                    ? *older
                    : screenFontMetrics(font, pixelSize).metrics.boundingRect(text).width();
  keepWidth(cache, std::move(key), w);
  return w;
}

const FontHeights &fontHeights(int font, int pixelSize) {
  MetricsCache &cache = metricsCache();
  const quint64 key = metricsKey(font, pixelSize);
  auto it = cache.heights.constFind(key);
  if (it == cache.heights.constEnd()) {
    const KeptMetrics &metrics = screenFontMetrics(font, pixelSize);
    if (cache.heights.size() >= MAX_KEPT_HEIGHTS)
      cache.heights.clear();
    it = cache.heights.insert(key, FontHeights{metrics.ascent, metrics.descent, metrics.height});
  }
  return *it;
}

// The measures kept for the text, emptied when its characters or font are
// no longer the ones they were made for; made when there are none.
MeasuredText &measuredText(MetricsCache &cache, const FigText *text) {
  auto it = cache.texts.find(text);
  if (it == cache.texts.end()) {
    if (cache.texts.size() >= MAX_MEASURED_TEXTS)
      cache.texts.clear();
    it = cache.texts.insert(text, MeasuredText());
  }
  if (it->font != text->font || it->text != text->text) {
    it->font = text->font;
    it->text = text->text;
    it->sizes[0] = it->sizes[1] = it->saved = TextMeasures();
  }
  return *it;
}

// The measures kept for the text when they are for its characters and font.
const MeasuredText *keptMeasuredText(const MetricsCache &cache, const FigText *text) {
  const auto it = cache.texts.constFind(text);
  if (it == cache.texts.constEnd() || it->font != text->font || it->text != text->text)
    return nullptr;
  return &*it;
}

// The text's measures at the pixel size, measured without looking at what
// the text itself keeps.
TextMeasures measureTextAfresh(const FigText *text, int pixelSize) {
  TextMeasures m;
  {
    const FontHeights &heights = fontHeights(text->font, pixelSize);
    m.ascent = heights.ascent;
    m.descent = heights.descent;
    m.height = heights.height;
  }
  m.pixelSize = pixelSize;
  // A long text is not shaped as a whole; as a whole key it would also be
  // hashed and kept anew after every edit.
  m.width = isLongText(text->text) ? longTextWidth(text->text, text->font, pixelSize)
                                   : screenTextWidth(text->font, pixelSize, text->text);
  return m;
}

// The text's measures at the pixel size.
TextMeasures measureText(const FigText *text, int pixelSize) {
  MetricsCache &cache = metricsCache();
  if (const MeasuredText *kept = keptMeasuredText(cache, text)) {
    for (const TextMeasures &m : kept->sizes)
      if (m.pixelSize == pixelSize)
        return m;
  }
  const TextMeasures m = measureTextAfresh(text, pixelSize);
  MeasuredText &kept = measuredText(cache, text);
  kept.sizes[1] = kept.sizes[0];
  kept.sizes[0] = m;
  return m;
}

// Keeps what the text measures at SAVED_METRICS_ZOOM for the next save.
void keepSavedMeasures(const FigText *text, double zoom, const TextMeasures &m) {
  if (zoom == SAVED_METRICS_ZOOM)
    measuredText(metricsCache(), text).saved = m;
}

} // namespace

QFont cachedScreenFont(int font, int pixelSize) {
  MetricsCache &cache = metricsCache();
  keepCleanedAtExit(cache);
  return cache.fonts.get(metricsKey(font, pixelSize), cache.zooms.current(),
                         [&] { return screenFont(font, pixelSize); });
}

qsizetype keptScreenFontSizes() {
  return metricsCache().metrics.size() + metricsCache().fonts.size();
}

TextMeasures measureScreenText(const QFont &font, int pixelSize, const QString &chars) {
  const QFontMetrics metrics(font);
  TextMeasures m;
  m.pixelSize = pixelSize;
  m.ascent = metrics.ascent();
  m.descent = metrics.descent();
  m.height = metrics.height();
  m.width = metrics.boundingRect(chars).width();
  return m;
}

bool textMeasuresKept(int font, int pixelSize, const QString &chars) {
  const MetricsCache &cache = metricsCache();
  const quint64 key = metricsKey(font, pixelSize);
  if (!cache.heights.contains(key))
    return false;
  const std::pair<quint64, QString> widthKey(key, chars);
  return cache.widths.contains(widthKey) || cache.olderWidths.contains(widthKey);
}

void keepTextMeasures(int font, const QString &chars, const TextMeasures &m) {
  if (m.pixelSize <= 0 || isLongText(chars))
    return;
  MetricsCache &cache = metricsCache();
  const quint64 key = metricsKey(font, m.pixelSize);
  if (!cache.heights.contains(key)) {
    if (cache.heights.size() >= MAX_KEPT_HEIGHTS)
      cache.heights.clear();
    cache.heights.insert(key, FontHeights{m.ascent, m.descent, m.height});
  }
  std::pair<quint64, QString> widthKey(key, chars);
  if (!cache.widths.contains(widthKey))
    keepWidth(cache, std::move(widthKey), m.width);
}

void installFontSubstitutions() {
  ++metricsCache().generation;
  metricsCache().metrics.clear();
  metricsCache().fonts.clear();
  metricsCache().widths.clear();
  metricsCache().olderWidths.clear();
  metricsCache().texts.clear();
  metricsCache().heights.clear();
  clearLongTextLayouts();
  for (const FamilySubstitution &s : familySubstitutions) {
    const QString oldFamily = QString::fromLatin1(s.oldFamily);
    const QString newFamily = QString::fromLatin1(s.newFamily);
    if (!QFont::substitutes(oldFamily).contains(newFamily))
      QFont::insertSubstitution(oldFamily, newFamily);
  }
}

int screenFontGeneration() {
  return metricsCache().generation;
}

const CFontMapEntry &fontMapEntry(int font) {
  if (font < 0 || font >= FONTMAP_COUNT)
    return fontmapQt[0];
  return fontmapQt[font];
}

int textPixelSize(CFigContext *ctx, int fontSize, double zoom) {
  const double ppi = ctx ? static_cast<double>(ctx->pixPerInchY) : 80.0;
  const double base = gridPreferences.fontBase72dpi ? 72.0 : 80.0;
  return round2(ppi / base * zoom * fontSize);
}

QFont screenFont(int font, int pixelSize) {
  const CFontMapEntry &e = fontMapEntry(font);
  QFont f(e.family);
  if (pixelSize > 0)
    f.setPixelSize(pixelSize);
  f.setWeight(e.weight);
  f.setStyle(e.style);
  f.setStretch(e.stretch);
  return f;
}

namespace {

void useZoom(double zoom) {
  MetricsCache &cache = metricsCache();
  if (cache.zooms.use(zoom) && cache.metrics.size() + cache.fonts.size() > KEPT_FONT_SIZES) {
    cache.metrics.keepRecent(cache.zooms);
    cache.fonts.keepRecent(cache.zooms);
  }
}

// What a text keeps of its measures at a zoom: width, ascent and length in
// FIG units, descent and height in pixels, as FIG files have always had them.
struct KeptTextMeasures {
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int length = 0;
};

KeptTextMeasures keptMeasures(const CFigContext *ctx, double zoom, const TextMeasures &m) {
  const int w = m.width;
  const float toFigX = 1200.0f / ctx->pixPerInchX / static_cast<float>(zoom);
  const float toFigY = 1200.0f / ctx->pixPerInchY / static_cast<float>(zoom);
  KeptTextMeasures k;
  k.width = round2(static_cast<double>(static_cast<float>(w) * toFigX));
  k.ascent = round2(static_cast<double>(static_cast<float>(m.ascent) * toFigY));
  k.descent = m.descent;
  k.height = m.height;
  k.length = round2((w + 1.0) * static_cast<double>(1200.0f / ctx->pixPerInchX) / zoom);
  return k;
}

void storeMeasures(CFigContext *ctx, FigText *text, double zoom, const TextMeasures &m) {
  const KeptTextMeasures k = keptMeasures(ctx, zoom, m);
  text->width = k.width;
  text->ascent = k.ascent;
  text->cachedZoom = static_cast<float>(zoom);
  text->descent = k.descent;
  text->height = k.height;
  text->length = k.length;
}

} // namespace

void pf_textwidth(CFigContext *ctx, FigText *text, double zoom) {
  if (!ctx || !text)
    return;
  const int pixelSize = textPixelSize(ctx, text->fontSize, zoom);
  // A text too small to show keeps what it measured last: the font metrics
  // of no size at all would make its box arbitrary.
  if (pixelSize <= 0 || zoom <= 0.0)
    return;
  useZoom(zoom);
  const TextMeasures m = measureText(text, pixelSize);
  keepSavedMeasures(text, zoom, m);
  storeMeasures(ctx, text, zoom, m);
}

void pf_textwidths(CFigContext *ctx, const std::vector<FigText *> &texts, double zoom) {
  if (!ctx || zoom <= 0.0)
    return;
  struct Item {
    quint64 key;
    int pixelSize;
    FigText *text;
  };
  std::vector<Item> items;
  items.reserve(texts.size());
  for (FigText *text : texts) {
    if (!text)
      continue;
    const int pixelSize = textPixelSize(ctx, text->fontSize, zoom);
    if (pixelSize > 0)
      items.push_back({metricsKey(text->font, pixelSize), pixelSize, text});
  }
  if (items.empty())
    return;
  useZoom(zoom);
  std::stable_sort(items.begin(), items.end(),
                   [](const Item &a, const Item &b) { return a.key < b.key; });
  MetricsCache &cache = metricsCache();
  for (std::size_t first = 0; first < items.size();) {
    const Item &head = items[first];
    // Metrics kept from earlier serve; others are made for this size and
    // let go after it, which keeps the application's font cache small.
    // A copy: a big read lets the window paint between texts, and a paint
    // may change the kept metrics.
    const KeptMetrics *kept = cache.metrics.find(head.key);
    const KeptMetrics metrics =
        kept ? *kept : KeptMetrics(screenFont(head.text->font, head.pixelSize));
    QHash<QString, int> widths; // labels repeat
    std::size_t end = first;
    for (; end < items.size() && items[end].key == head.key; ++end) {
      if (!pacing::step())
        return;
      FigText *text = items[end].text;
      TextMeasures m;
      m.pixelSize = head.pixelSize;
      m.ascent = metrics.ascent;
      m.descent = metrics.descent;
      m.height = metrics.height;
      auto known = widths.constFind(text->text);
      if (known == widths.constEnd()) {
        const std::pair<quint64, QString> key(head.key, text->text);
        std::optional<int> w;
        for (const auto *table : {&cache.widths, &cache.olderWidths}) {
          const auto kept = table->constFind(key);
          if (kept != table->constEnd()) {
            w = *kept;
            break;
          }
        }
        // A long text as measureText takes it: the same text must not
        // measure differently when read and when edited.
        if (!w)
          w = isLongText(text->text) ? longTextWidth(text->text, text->font, head.pixelSize)
                                     : metrics.metrics.boundingRect(text->text).width();
        known = widths.insert(text->text, *w);
      }
      m.width = *known;
      keepSavedMeasures(text, zoom, m);
      storeMeasures(ctx, text, zoom, m);
    }
    first = end;
  }
}

SavedTextMetrics savedTextMetrics(CFigContext *ctx, const FigText *text) {
  if (!text)
    return {};
  // Measured at the saving zoom already (a figure read and saved without
  // zooming): nothing to measure.
  const SavedTextMetrics held{text->ascent + text->descent, text->length};
  if (!ctx || text->cachedZoom == static_cast<float>(SAVED_METRICS_ZOOM))
    return held;
  const int pixelSize = textPixelSize(ctx, text->fontSize, SAVED_METRICS_ZOOM);
  // As pf_textwidth: a text too small to show keeps what it measured last.
  if (pixelSize <= 0)
    return held;
  MetricsCache &cache = metricsCache();
  const MeasuredText *kept = keptMeasuredText(cache, text);
  TextMeasures m;
  if (kept && kept->saved.pixelSize == pixelSize) {
    m = kept->saved;
  } else {
    m = measureTextAfresh(text, pixelSize);
    measuredText(cache, text).saved = m;
  }
  const KeptTextMeasures k = keptMeasures(ctx, SAVED_METRICS_ZOOM, m);
  return {k.ascent + k.descent, k.length};
}
