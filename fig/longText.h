#pragma once
// Texts of many thousand characters on one line: a whole file pasted into a
// text object, say. Shaping such a text as a whole takes time that grows
// faster than its length, and painting it as a whole lays out and draws
// glyphs far off the canvas.
//
// A long text is painted by pieces cut after spaces: each piece is shaped on
// its own, once per font and size for pieces of the same characters, and only
// the pieces up to the far end of the painted area are shaped at all (those
// before it for where the painted ones start). No font in use kerns a pair
// with a space, and shaping does not reach across one, so a piece that begins
// after a space puts its glyphs exactly where the text shaped as a whole puts
// them. Only a stretch of more than LONG_TEXT_MAX_PIECE characters without a
// space is cut elsewhere, where the kerning across the cut is lost.
//
// Its width is measured without shaping it: the advances of its characters
// one by one (no kerning, no ligatures), the ends shaped for their ink. That
// is within a fraction of a per cent of the width of the text shaped.

#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <Qt>

#include <utility>

class QFont;

// Texts longer than this are measured and painted as long texts.
constexpr qsizetype LONG_TEXT_CHARS = 4096;
// A piece ends at the first space after this many characters...
constexpr qsizetype LONG_TEXT_MIN_PIECE = 512;
// ...or here, when there is none.
constexpr qsizetype LONG_TEXT_MAX_PIECE = 2048;

inline bool isLongText(const QString &text) {
  return text.size() > LONG_TEXT_CHARS;
}

// The ends of the pieces of a text: the first character of each piece but
// the first, ascending.
QList<qsizetype> longTextCuts(const QString &text);

// Lays the whole of layout's text out on one line, unwrapped, in the
// direction given; the line is invalid when there is nothing to lay out.
QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction);

// A piece laid out on its own, with its base line start at the origin.
struct LaidOutPiece {
  QList<QGlyphRun> runs; // positions as laid out: y is the ascent
  qreal ascent = 0;
  qreal advance = 0; // where the next piece starts
  QRectF ink;        // every glyph's ink, base line start at the origin
};
LaidOutPiece layOutPiece(const QString &piece, const QFont &font, Qt::LayoutDirection direction);

// A long text in one font and pixel size, cut into pieces. Where each piece
// starts on the base line is known from the first piece up to the last one
// asked for.
struct LongTextLayout {
  QList<qsizetype> starts; // first character of each piece
  QList<qreal> offsets;    // x of the first pieces' starts, pixels from the text's start

  qsizetype pieceCount() const { return starts.size(); }
  qsizetype pieceLength(qsizetype i, qsizetype textSize) const {
    return (i + 1 < starts.size() ? starts[i + 1] : textSize) - starts[i];
  }
};

// The pieces, first and one past the last, of the text of `owner` (a text
// object, never dereferenced) in screen font `font` at `pixelSize` whose
// glyphs may reach into [left, right] (pixels along the base line from the
// text's start); `layout` shows where they start. The layout is kept while
// the characters, font and size stay. Valid until the next call.
struct LongTextPieces {
  const LongTextLayout *layout = nullptr;
  qsizetype first = 0;
  qsizetype end = 0;
};
LongTextPieces longTextPiecesWithin(const void *owner, const QString &text, int font, int pixelSize,
                                    qreal left, qreal right);

// The glyphs of piece i of a layout of the text, laid out in `direction` from
// the piece's own start; kept for the pieces used last. Valid until the next
// call.
const LaidOutPiece &longTextPiece(const LongTextLayout &layout, const QString &text, qsizetype i,
                                  int font, int pixelSize, Qt::LayoutDirection direction);

// The width of the text's bounding rectangle in pixels, as the font metrics
// give it for a short text, without shaping more than its ends.
int longTextWidth(const QString &text, int font, int pixelSize);

// Forgets every layout, measure and glyph kept (the font numbers may stand
// for other fonts now).
void clearLongTextLayouts();
