#include "fig/longText.h"

#include "fig/fontMetrics.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A piece by its characters: two hashes of them and their count.
struct PieceKey {
  int font = 0;
  int pixelSize = 0;
  int direction = 0;
  qsizetype length = 0;
  size_t hash = 0;
  size_t check = 0;
  bool operator==(const PieceKey &o) const {
    return font == o.font && pixelSize == o.pixelSize && direction == o.direction &&
           length == o.length && hash == o.hash && check == o.check;
  }
};

size_t qHash(const PieceKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.font, k.pixelSize, k.direction, k.hash);
}

PieceKey pieceKey(QStringView piece, int font, int pixelSize, int direction) {
  PieceKey k;
  k.font = font;
  k.pixelSize = pixelSize;
  k.direction = direction;
  k.length = piece.size();
  k.hash = qHash(piece, 0x9e3779b97f4a7c15ULL);
  k.check = qHash(piece, 0x2545f4914f6cdd1dULL);
  return k;
}

struct PieceMeasures {
  qreal advance = 0;
  QRectF ink;
};

struct LayoutKey {
  const void *owner = nullptr;
  int font = 0;
  int pixelSize = 0;
  bool operator==(const LayoutKey &o) const {
    return owner == o.owner && font == o.font && pixelSize == o.pixelSize;
  }
};

size_t qHash(const LayoutKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.owner, k.font, k.pixelSize);
}

// The advances of single characters in one font and size.
struct CharAdvances {
  QFontMetricsF metrics;
  qreal latin1[256];
  QHash<char32_t, qreal> others;
  explicit CharAdvances(const QFont &font) : metrics(font) {
    for (int c = 0; c < 256; ++c)
      latin1[c] = metrics.horizontalAdvance(QChar(c));
  }
  qreal of(char32_t c, QStringView chars) {
    auto it = others.constFind(c);
    if (it == others.cend())
      it = others.insert(c, metrics.horizontalAdvance(chars.toString()));
    return *it;
  }
};

struct KeptLayout {
  QString text; // shares the characters of the text laid out
  LongTextLayout layout;
};

// Kept at most; each starts afresh when full. A screen shows few long texts,
// and a piece is a few hundred characters: the measures of every piece of
// several long texts at several sizes fit.
constexpr qsizetype MAX_LAYOUTS = 16;
constexpr qsizetype MAX_PIECE_MEASURES = 1000000;
constexpr qsizetype MAX_PIECE_GLYPHS = 512;
constexpr qsizetype MAX_ADVANCE_TABLES = 64;

struct Kept {
  QHash<LayoutKey, KeptLayout> layouts;
  QHash<PieceKey, PieceMeasures> measures;
  QHash<PieceKey, LaidOutPiece> glyphs;  // fonts held by their runs
  QHash<quint64, CharAdvances> advances; // by font and pixel size
  bool cleanupInstalled = false;
};

Kept &keptUnwatched() {
  // Never destroyed: emptied before the application goes, with the fonts
  // that glyph runs and metrics hold.
  static Kept *k = new Kept;
  return *k;
}

void clearAtExit() {
  clearLongTextLayouts();
  keptUnwatched().cleanupInstalled = false;
}

Kept &kept() {
  Kept &k = keptUnwatched();
  if (!k.cleanupInstalled) {
    qAddPostRoutine(clearAtExit);
    k.cleanupInstalled = true;
  }
  return k;
}

bool sameText(const QString &a, const QString &b) {
  // A text that changed no longer shares its characters with the copy kept.
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// A cut may not split a surrogate pair nor part a mark from its base.
bool cuttableAt(const QString &text, qsizetype at) {
  return at > 0 && at < text.size() && !text[at].isLowSurrogate() && !text[at].isMark();
}

// Where the piece that begins at `start` ends: after the first space from
// LONG_TEXT_MIN_PIECE characters on, else LONG_TEXT_MAX_PIECE characters on
// (or a little later, at a place that may be cut); the text's end when no
// more than LONG_TEXT_MIN_PIECE characters are left.
qsizetype pieceEnd(const QString &text, qsizetype start) {
  const qsizetype n = text.size();
  if (n - start <= LONG_TEXT_MIN_PIECE)
    return n;
  const QChar *chars = text.constData();
  const qsizetype last = std::min(n, start + LONG_TEXT_MAX_PIECE);
  for (qsizetype k = start + LONG_TEXT_MIN_PIECE; k < last; ++k)
    if (chars[k - 1] == u' ' && cuttableAt(text, k))
      return k;
  qsizetype cut = last;
  while (cut < n && !cuttableAt(text, cut))
    ++cut;
  return cut;
}

// The start of a last stretch of the text that begins after a space, some
// LONG_TEXT_MIN_PIECE characters before its end.
qsizetype tailStart(const QString &text) {
  const qsizetype n = text.size();
  const QChar *chars = text.constData();
  qsizetype k = n - LONG_TEXT_MIN_PIECE;
  for (const qsizetype stop = std::max<qsizetype>(1, n - LONG_TEXT_MAX_PIECE); k > stop; --k)
    if (chars[k - 1] == u' ' && cuttableAt(text, k))
      return k;
  k = n - LONG_TEXT_MIN_PIECE;
  while (k > 1 && !cuttableAt(text, k))
    --k;
  return k;
}

} // namespace

QList<qsizetype> longTextCuts(const QString &text) {
  QList<qsizetype> cuts;
  for (qsizetype cut = pieceEnd(text, 0); cut < text.size(); cut = pieceEnd(text, cut))
    cuts.append(cut);
  return cuts;
}

QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(1.0e9);
  layout.endLayout();
  return line;
}

LaidOutPiece layOutPiece(const QString &piece, const QFont &font, Qt::LayoutDirection direction) {
  LaidOutPiece out;
  QTextLayout layout(piece, font);
  const QTextLine line = layOutOnOneLine(layout, direction);
  if (!line.isValid())
    return out;
  out.ascent = line.ascent();
  // Trailing spaces included: the next piece starts after them.
  out.advance = line.horizontalAdvance();
  out.runs = layout.glyphRuns();
  for (const QGlyphRun &run : std::as_const(out.runs)) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const QRectF box = raw.boundingRect(glyphs[i]);
      if (!box.isEmpty())
        out.ink |= box.translated(positions[i].x(), positions[i].y() - out.ascent);
    }
  }
  return out;
}

namespace {

// The measures of a piece, shaped when no piece of the same characters was.
const PieceMeasures &measuresOf(QStringView piece, int font, int pixelSize) {
  Kept &k = kept();
  const PieceKey pk = pieceKey(piece, font, pixelSize, Qt::LeftToRight);
  auto m = k.measures.constFind(pk);
  if (m == k.measures.cend()) {
    if (k.measures.size() >= MAX_PIECE_MEASURES)
      k.measures.clear();
    const LaidOutPiece laid =
        layOutPiece(piece.toString(), cachedScreenFont(font, pixelSize), Qt::LeftToRight);
    m = k.measures.insert(pk, PieceMeasures{laid.advance, laid.ink});
  }
  return *m;
}

// Glyphs reach beyond their pieces (italics, scripts) by less than this.
qreal glyphReach(int pixelSize) {
  return 2.0 * pixelSize + 4.0;
}

} // namespace

LongTextPieces longTextPiecesWithin(const void *owner, const QString &text, int font, int pixelSize,
                                    qreal left, qreal right) {
  Kept &k = kept();
  const LayoutKey key{owner, font, pixelSize};
  auto it = k.layouts.find(key);
  if (it == k.layouts.end() || !sameText(it->text, text)) {
    if (it == k.layouts.end()) {
      if (k.layouts.size() >= MAX_LAYOUTS)
        k.layouts.clear();
      it = k.layouts.insert(key, KeptLayout());
    }
    it->text = text;
    it->layout.starts = longTextCuts(text);
    it->layout.starts.prepend(0);
    it->layout.offsets = {0.0};
  }
  LongTextLayout &layout = it->layout;
  LongTextPieces found;
  found.layout = &layout;
  const qreal reach = glyphReach(pixelSize);
  if (right < left)
    return found;
  // Where the pieces start is learnt piece by piece, as far as asked.
  QList<qreal> &offsets = layout.offsets;
  while (offsets.size() < layout.pieceCount() && offsets.last() < right + reach) {
    const qsizetype i = offsets.size() - 1;
    const QStringView piece =
        QStringView(text).sliced(layout.starts[i], layout.pieceLength(i, text.size()));
    offsets.append(offsets.last() + measuresOf(piece, font, pixelSize).advance);
  }
  // The last piece starting at or before left - reach, and every piece
  // starting before right + reach.
  auto first = std::upper_bound(offsets.cbegin(), offsets.cend(), left - reach);
  if (first != offsets.cbegin())
    --first;
  const auto end = std::lower_bound(first, offsets.cend(), right + reach);
  found.first = first - offsets.cbegin();
  found.end = end - offsets.cbegin();
  return found;
}

const LaidOutPiece &longTextPiece(const LongTextLayout &layout, const QString &text, qsizetype i,
                                  int font, int pixelSize, Qt::LayoutDirection direction) {
  Kept &k = kept();
  const QStringView piece =
      QStringView(text).sliced(layout.starts[i], layout.pieceLength(i, text.size()));
  const PieceKey pk = pieceKey(piece, font, pixelSize, direction);
  auto it = k.glyphs.constFind(pk);
  if (it != k.glyphs.cend())
    return *it;
  if (k.glyphs.size() >= MAX_PIECE_GLYPHS)
    k.glyphs.clear();
  return *k.glyphs.insert(
      pk, layOutPiece(piece.toString(), cachedScreenFont(font, pixelSize), direction));
}

int longTextWidth(const QString &text, int font, int pixelSize) {
  Kept &k = kept();
  const quint64 key = (quint64(quint32(font)) << 32) | quint32(pixelSize);
  auto table = k.advances.find(key);
  if (table == k.advances.end()) {
    if (k.advances.size() >= MAX_ADVANCE_TABLES)
      k.advances.clear();
    table = k.advances.insert(key, CharAdvances(cachedScreenFont(font, pixelSize)));
  }
  // Up to the last stretch the characters' own advances; the stretch itself
  // shaped for where its ink ends, the first piece for where its ink begins.
  const qsizetype tail = tailStart(text);
  const QChar *chars = text.constData();
  qreal x = 0;
  for (qsizetype i = 0; i < tail; ++i) {
    const char16_t c = chars[i].unicode();
    if (c < 256) {
      x += table->latin1[c];
    } else if (chars[i].isHighSurrogate() && i + 1 < tail && chars[i + 1].isLowSurrogate()) {
      x += table->of(QChar::surrogateToUcs4(chars[i], chars[i + 1]), QStringView(chars + i, 2));
      ++i;
    } else {
      x += table->of(c, QStringView(chars + i, 1));
    }
  }
  const QStringView head = QStringView(text).first(pieceEnd(text, 0));
  const qreal inkLeft = std::min(0.0, measuresOf(head, font, pixelSize).ink.left());
  const QRectF tailInk = measuresOf(QStringView(text).sliced(tail), font, pixelSize).ink;
  const qreal inkRight = x + (tailInk.isEmpty() ? 0.0 : tailInk.right());
  return static_cast<int>(std::lround(std::max(0.0, inkRight - inkLeft)));
}

void clearLongTextLayouts() {
  Kept &k = keptUnwatched();
  k.layouts.clear();
  k.measures.clear();
  k.glyphs.clear();
  k.advances.clear();
}
