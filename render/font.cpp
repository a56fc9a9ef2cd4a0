#include "render/font.h"

#include "fig/longText.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/u_geom.h"
#include "render/colorFunctions.h"
#include "render/gfx_lowlevel.h"
#include "render/paintMode.h"
#include "render/textSprites.h"
#include "render/workInParts.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

QRect textReach(CFigContext *ctx, const FigText *text, int x, int y) {
  const float unitsPerPixel = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  return textReach(text, x, y, static_cast<int>(std::ceil(4.0f * unitsPerPixel)));
}

QRect textReach(const FigText *text, int x, int y, int edge) {
  const int r =
      std::abs(text->length) + std::abs(text->width) + std::abs(text->fontSize) * 40 + edge;
  return QRect(QPoint(x - r, y - r), QPoint(x + r, y + r));
}

namespace {

// A text's glyphs as laid out for one font and pixel size. Laying out
// (shaping) is most of what painting a short text costs, and a redraw at an
// unchanged zoom paints the same texts again.
struct LaidOutText {
  int font = -1;
  int pixelSize = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QString text;
  QList<QGlyphRun> runs;
  qreal ascent = 0;
  // Holds every glyph's ink with the base line start at the origin.
  QRectF inkBox;
};

// Texts laid out already, by object, at the last two pixel sizes each was
// laid out at: zooming in and out again finds the texts of both sizes laid
// out. An entry is used only when the font, direction and characters match
// too, so a text that changed, or another text at the address of a deleted
// one, is laid out afresh. Sizes older than that go: their glyph runs hold
// their font engines, and the application's font cache walks every engine
// held whenever it takes a new one.
struct LaidOutSizes {
  LaidOutText sizes[2]; // the latest first; a pixel size of 0 is unused
};

struct LayoutCache {
  QHash<const FigText *, LaidOutSizes> texts;
  bool cleanupInstalled = false;
};

// From this pixel size on, glyphs are filled as outlines rather than taken
// from the glyph cache, and a laid-out run is not filled quite like a text
// drawn as such: large texts are drawn directly (they are few on a screen).
constexpr int LARGEST_LAID_OUT_PIXELS = 64;

// Texts kept at most; the cache starts afresh when it is full.
constexpr qsizetype MAX_LAID_OUT_TEXTS = 400000;

LayoutCache &layoutCache() {
  // Never destroyed: it is emptied before the application goes, with the
  // fonts its glyph runs hold.
  static LayoutCache *cache = new LayoutCache;
  return *cache;
}

void clearLayoutCache() {
  layoutCache().texts.clear();
  layoutCache().cleanupInstalled = false;
}

bool laidOutAs(const LaidOutText &entry, const FigText *text, int pixelSize,
               Qt::LayoutDirection direction) {
  return entry.pixelSize == pixelSize && entry.font == text->font && entry.direction == direction &&
         entry.text == text->text;
}

void layOut(LaidOutText &entry, const QString &chars, int font, int pixelSize,
            Qt::LayoutDirection direction, const QFont &screenFont) {
  entry.font = font;
  entry.pixelSize = pixelSize;
  entry.direction = direction;
  entry.text = chars;
  QTextLayout layout(chars, screenFont);
  const QTextLine line = layOutOnOneLine(layout, direction);
  entry.ascent = line.isValid() ? line.ascent() : 0.0;
  entry.runs = layout.glyphRuns();
  // Italic and script glyphs reach beyond their advances.
  QRectF ink;
  for (const QGlyphRun &run : std::as_const(entry.runs))
    ink |= run.boundingRect();
  const qreal reach = pixelSize / 3.0 + 1.0;
  entry.inkBox = ink.translated(0, -entry.ascent).adjusted(-reach, -reach, reach, reach);
}

void paintLaidOut(QPainter *painter, const LaidOutText &laid) {
  for (const QGlyphRun &run : laid.runs)
    painter->drawGlyphRun(QPointF(0, -laid.ascent), run);
}

// Valid until the next call.
const LaidOutText &laidOut(const FigText *text, int pixelSize, Qt::LayoutDirection direction) {
  LayoutCache &cache = layoutCache();
  auto it = cache.texts.find(text);
  if (it != cache.texts.end()) {
    if (laidOutAs(it->sizes[0], text, pixelSize, direction))
      return it->sizes[0];
    if (laidOutAs(it->sizes[1], text, pixelSize, direction))
      return it->sizes[1];
  }
  if (!cache.cleanupInstalled) {
    qAddPostRoutine(clearLayoutCache);
    cache.cleanupInstalled = true;
  }
  if (it == cache.texts.end()) {
    if (cache.texts.size() >= MAX_LAID_OUT_TEXTS)
      cache.texts.clear();
    it = cache.texts.insert(text, LaidOutSizes());
  }
  std::swap(it->sizes[0], it->sizes[1]);
  layOut(it->sizes[0], text->text, text->font, pixelSize, direction,
         cachedScreenFont(text->font, pixelSize));
  return it->sizes[0];
}

// Paints a long text with the painter's origin at its base line start: only
// the pieces whose glyphs can reach the area the painter can paint are laid
// out and drawn, each where the text laid out as a whole puts it.
void paintLongText(QPainter *painter, const FigText *text, int pixelSize) {
  // Along the base line, as far as the text may reach.
  qreal left = -1.0e12, right = 1.0e12;
  const QPaintDevice *device = painter->device();
  if (device && device->width() > 0 && device->height() > 0) {
    QRectF area =
        painter->transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter->hasClipping())
      area &= painter->clipBoundingRect();
    // Glyphs reach less than twice their size above or below the base line.
    if (area.isEmpty() || area.bottom() < -2.0 * pixelSize || area.top() > 2.0 * pixelSize)
      return;
    left = area.left();
    right = area.right();
  }
  const QString &chars = text->text;
  const LongTextPieces pieces =
      longTextPiecesWithin(text, chars, text->font, pixelSize, left, right);
  const LongTextLayout &layout = *pieces.layout;
  // Each piece is moved to its place by the painter: glyph positions are
  // fixed-point numbers that end some 33 million pixels along.
  const QTransform start = painter->transform();
  const bool large = pixelSize >= LARGEST_LAID_OUT_PIXELS;
  if (large)
    painter->setFont(cachedScreenFont(text->font, pixelSize));
  const Qt::LayoutDirection direction = painter->layoutDirection();
  for (qsizetype i = pieces.first; i < pieces.end; ++i) {
    painter->setTransform(QTransform(start).translate(layout.offsets[i], 0));
    if (large) {
      painter->drawText(0, 0, chars.mid(layout.starts[i], layout.pieceLength(i, chars.size())));
      continue;
    }
    const LaidOutPiece &piece = longTextPiece(layout, chars, i, text->font, pixelSize, direction);
    for (const QGlyphRun &run : piece.runs)
      painter->drawGlyphRun(QPointF(0, -piece.ascent), run);
  }
}

// Fonts kept on a thread that lays out texts at most; they start afresh
// when there are more. A figure's texts in 35 fonts at twenty sizes each
// need 700 at one zoom.
constexpr qsizetype MAX_THREAD_FONTS = 2048;

// The screen font to lay a text out with on the thread that runs this: the
// paint's own on the GUI thread, elsewhere (the text thread, which never
// ends) one kept on that thread. A font made afresh for each text would find
// its glyphs afresh each time, and the application's font cache would let
// go of fonts no text holds. When full, the kept fonts go here, on their
// own thread, while its font data is there.
QFont layoutFontHere(int font, int pixelSize) {
  const QCoreApplication *app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread())
    return cachedScreenFont(font, pixelSize);
  thread_local QHash<quint64, QFont> kept;
  const quint64 key = (quint64(quint32(font)) << 32) | quint32(pixelSize);
  const auto it = kept.constFind(key);
  if (it != kept.constEnd())
    return *it;
  if (kept.size() >= MAX_THREAD_FONTS)
    kept.clear();
  return *kept.insert(key, screenFont(font, pixelSize));
}

TextSpriteKey spriteKey(CFigContext *ctx, const FigText *text, int mode, int pixelSize, int degrees,
                        Qt::LayoutDirection direction) {
  TextSpriteKey key;
  key.owner = text;
  key.pixelSize = pixelSize;
  key.degrees = degrees;
  key.colour = getQColor(&ctx->drawing.shades, text->color, mode, true).rgba();
  key.direction = direction;
  return key;
}

// Asks a render thread for the text's image. The thread lays the text out
// on its own, with a font of its own: the laid-out texts kept here, and the
// fonts kept, are the paint's.
void askTextSprite(CFigContext *ctx, const FigText *text, int mode, int pixelSize, int degrees,
                   QPoint origin) {
  QPainter *painter = ctx->painter;
  const Qt::LayoutDirection direction = painter->layoutDirection();
  const QString chars = text->text;
  const int font = text->font;
  auto laid = std::make_shared<LaidOutText>();
  const auto glyphs = [=]() -> const LaidOutText & {
    if (laid->pixelSize == 0)
      layOut(*laid, chars, font, pixelSize, direction, layoutFontHere(font, pixelSize));
    return *laid;
  };
  paintTextSprite(
      painter, spriteKey(ctx, text, mode, pixelSize, degrees, direction), chars, font,
      cachedScreenFont(font, pixelSize), origin, [glyphs]() { return glyphs().inkBox; },
      [glyphs](QPainter *p) { paintLaidOut(p, glyphs()); });
}

} // namespace

void pw_text(CFigContext *ctx, int x, int y, int mode, FigText *text) {
  if (!ctx || !text || !ctx->painter)
    return;
  const int pixelSize = textPixelSize(ctx, text->fontSize, ctx->zoom);
  if (pixelSize <= 0)
    return;
  if (ctx->zoom != text->cachedZoom)
    pf_textwidth(ctx, text, ctx->zoom);
  QPainter *painter = ctx->painter;
  // Laying out glyphs that land wholly off the canvas shows nothing; a
  // figure with many texts would pay for all of them on every zoom step.
  if (painter->transform().type() == QTransform::TxNone &&
      !textReach(ctx, text, x, y).intersects(visibleFigRect(ctx)))
    return;

  int bx = text->x;
  if (text->subType == T_CENTER_JUSTIFIED)
    bx -= text->width / 2;
  else if (text->subType == T_RIGHT_JUSTIFIED)
    bx -= text->width;
  int rx = 0, ry = 0;
  rotatePoint(text->x, text->y, bx, text->y, &rx, &ry, static_cast<double>(text->angle));
  const int ox = toScreenX(ctx, x + rx - text->x);
  const int oy = toScreenY(ctx, y + ry - text->y);

  const int degrees = round2(-static_cast<double>(text->angle) * 180.0 / M_PI);
  const bool paints =
      mode == PaintNormal || mode == PaintDimmed || mode == PaintGrayed || mode == PaintBlackWhite;
  if (askingTextSpritesAhead()) {
    if (paints && pixelSize < LARGEST_LAID_OUT_PIXELS && !isLongText(text->text))
      askTextSprite(ctx, text, mode, pixelSize, degrees, QPoint(ox, oy));
    return;
  }
  if (paints && isLongText(text->text)) {
    // Never kept as an image: it would be far too large.
    painter->translate(ox, oy);
    painter->rotate(degrees);
    painter->setPen(QPen(getQColor(&ctx->drawing.shades, text->color, mode, true)));
    paintLongText(painter, text, pixelSize);
    painter->resetTransform();
    return;
  }
  if (paints && pixelSize < LARGEST_LAID_OUT_PIXELS) {
    // A kept image needs neither the glyphs nor their box: the text is laid
    // out only when its image is made.
    const LaidOutText *glyphs = nullptr;
    const Qt::LayoutDirection direction = painter->layoutDirection();
    auto glyphsOfText = [&]() -> const LaidOutText & {
      if (!glyphs)
        glyphs = &laidOut(text, pixelSize, direction);
      return *glyphs;
    };
    if (paintTextSprite(
            painter, spriteKey(ctx, text, mode, pixelSize, degrees, direction), text->text,
            text->font, cachedScreenFont(text->font, pixelSize), QPoint(ox, oy),
            [&glyphsOfText]() { return glyphsOfText().inkBox; },
            [&glyphsOfText](QPainter *p) { paintLaidOut(p, glyphsOfText()); }))
      return;
  }
  painter->translate(ox, oy);
  painter->rotate(degrees);
  if (paints) {
    painter->setPen(QPen(getQColor(&ctx->drawing.shades, text->color, mode, true)));
    if (pixelSize >= LARGEST_LAID_OUT_PIXELS) {
      painter->setFont(cachedScreenFont(text->font, pixelSize));
      painter->drawText(0, 0, text->text);
    } else {
      paintLaidOut(painter, laidOut(text, pixelSize, painter->layoutDirection()));
    }
  }
  painter->resetTransform();
}

// The measures of the texts of a run of objects, made on the text thread.
// The job holds the characters, not the texts: an edit during the paint
// leaves it measuring characters nobody shows any more, which is harmless.
struct MeasureJob : WorkAhead {
  struct Item {
    int font = 0;
    QString chars;
    TextMeasures measures;
    bool findsFont = false; // the first of its font and size the paint has not found
    QString foundFont;
  };
  std::vector<Item> items;
  std::size_t from = 0; // the first object it measures texts of
  int generation = 0;   // of the screen fonts, when asked

  void work() override {
    for (Item &item : items) {
      const QFont screen = layoutFontHere(item.font, item.measures.pixelSize);
      item.measures = measureScreenText(screen, item.measures.pixelSize, item.chars);
      if (item.findsFont)
        item.foundFont = foundFontName(screen);
    }
  }
};

TextMeasuresAhead::~TextMeasuresAhead() {
  drop();
}

void TextMeasuresAhead::ask(CFigContext *ctx, const std::vector<FigObject *> &objects,
                            std::size_t from, std::size_t to) {
  if (!ctx || from >= to)
    return;
  auto job = std::make_shared<MeasureJob>();
  job->from = from;
  job->generation = screenFontGeneration();
  // Figures repeat their labels, in few fonts and sizes.
  QSet<std::pair<quint64, QString>> asked;
  QSet<quint64> fonts;
  for (std::size_t i = from; i < to && i < objects.size(); ++i) {
    // A freed object leaves a null in the paint's list.
    if (!objects[i] || objects[i]->objectType != O_TEXT)
      continue;
    const auto *text = static_cast<const FigText *>(objects[i]);
    // What pw_text measures: LaTeX texts show their own pictures.
    if ((text->fontFlags & 2) || ctx->zoom == text->cachedZoom || isLongText(text->text))
      continue;
    const int pixelSize = textPixelSize(ctx, text->fontSize, ctx->zoom);
    if (pixelSize <= 0 || textMeasuresKept(text->font, pixelSize, text->text))
      continue;
    const quint64 fontKey = (quint64(quint32(text->font)) << 32) | quint32(pixelSize);
    std::pair<quint64, QString> key(fontKey, text->text);
    if (asked.contains(key))
      continue;
    asked.insert(std::move(key));
    MeasureJob::Item item;
    item.font = text->font;
    item.chars = text->text;
    item.measures.pixelSize = pixelSize;
    // The images of the texts need the font found too.
    if (!fonts.contains(fontKey)) {
      fonts.insert(fontKey);
      item.findsFont = !foundFontNameKept(text->font, pixelSize);
    }
    job->items.push_back(std::move(item));
  }
  if (job->items.empty())
    return;
  WorkAhead::ask(job, WorkAhead::Threads::Text);
  this->asked.push_back(std::move(job));
}

void TextMeasuresAhead::takeBefore(std::size_t end) {
  while (!asked.empty() && asked.front()->from < end) {
    const std::shared_ptr<MeasureJob> job = std::move(asked.front());
    asked.pop_front();
    // Work not done yet is left to the paint, which measures a text at a
    // time between its checks of the time: a run's first sizes of fonts
    // take tens of milliseconds to load.
    if (!job->hasRun()) {
      job->drop();
      continue;
    }
    if (job->generation != screenFontGeneration())
      continue;
    for (const MeasureJob::Item &item : job->items) {
      keepTextMeasures(item.font, item.chars, item.measures);
      if (item.findsFont)
        keepFoundFontName(item.font, item.measures.pixelSize, job->generation, item.foundFont);
    }
  }
}

void TextMeasuresAhead::drop() {
  dropAllAhead(asked);
}
