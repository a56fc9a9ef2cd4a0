#include "render/textSprites.h"

#include "fig/fontMetrics.h"
#include "render/workInParts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace {

// Pixels around the measured ink: hinting and antialiasing reach a little
// beyond the glyphs' own boxes.
constexpr int EDGE = 3;
// Larger texts are few on a screen and painted directly.
constexpr qint64 MAX_SPRITE_PIXELS = 300000;
// Bytes kept at most. A canvas showing more texts than that holds keeps the
// images it has while they serve and paints the others through images made
// for the one paint: emptying the store whenever it filled made every image
// afresh on every repaint of such a canvas. Once the kept images serve fewer
// texts than are refused (a zoom step asks every text for another size),
// the store starts afresh.
constexpr qint64 MAX_KEPT_BYTES = 128LL * 1024 * 1024;
// Found fonts' names kept by font number and pixel size: a few dozen fonts
// at the sizes of many zooms; they start afresh when there are more.
constexpr qsizetype MAX_FOUND_NAMES = 16 * 2048;

struct Key {
  TextSpriteKey text;
  int hints = 0;
  bool operator==(const Key &o) const {
    return text.owner == o.text.owner && text.pixelSize == o.text.pixelSize &&
           text.degrees == o.text.degrees && text.colour == o.text.colour &&
           text.direction == o.text.direction && hints == o.hints;
  }
};

size_t qHash(const Key &k, size_t seed = 0) {
  return qHashMulti(seed, k.text.owner, k.text.pixelSize, k.text.degrees, k.text.colour,
                    k.text.direction, k.hints);
}

struct TrialKey {
  int font = 0;
  int pixelSize = 0;
  int format = 0;
  int hints = 0;
  bool operator==(const TrialKey &o) const {
    return font == o.font && pixelSize == o.pixelSize && format == o.format && hints == o.hints;
  }
};

size_t qHash(const TrialKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.font, k.pixelSize, k.format, k.hints);
}

struct Sprite {
  QString text;
  int font = 0;
  QPoint offset; // the image's top left from the base line start
  QImage image;  // null: the text has no ink
};

struct Kept {
  QHash<Key, Sprite> sprites;
  qint64 bytes = 0;
  // Since the store was last judged or emptied: texts painted from kept
  // images, and texts refused a place in the full store.
  qint64 hits = 0;
  qint64 refused = 0;
  qint64 budget = MAX_KEPT_BYTES;
  bool enabled = true;
  bool cleanupInstalled = false;
  // Fonts and sizes tried on canvas formats: whether a copy looks like the
  // text there.
  QHash<QString, bool> tried;
  // The same answers by font number, pixel size, canvas format and hints:
  // naming the font found costs more than copying a kept image. They hold
  // while the font numbers stand for the same fonts.
  QHash<TrialKey, bool> triedByNumber;
  // Found fonts' names by font number and pixel size.
  QHash<quint64, QString> foundNames;
  int triedGeneration = -1;
  bool asking = false; // paintTextSprite only asks for images
  // Images asked for ahead and not yet taken.
  QHash<Key, std::shared_ptr<struct SpriteJob>> ahead;
  qint64 asked = 0;
};

Kept &kept() {
  // Never destroyed: emptied before the application goes.
  static Kept *k = new Kept;
  return *k;
}

void clearAtExit() {
  clearTextSprites();
}

quint64 fontSizeKey(int font, int pixelSize) {
  return (quint64(quint32(font)) << 32) | quint32(pixelSize);
}

QHash<quint64, QString>::const_iterator keepFoundName(Kept &k, quint64 key, const QString &name) {
  if (k.foundNames.size() >= MAX_FOUND_NAMES)
    k.foundNames.clear();
  return k.foundNames.insert(key, name);
}

void forgetTrialsOfOldFonts(Kept &k) {
  if (k.triedGeneration != screenFontGeneration()) {
    k.triedByNumber.clear();
    k.foundNames.clear();
    k.triedGeneration = screenFontGeneration();
  }
}

QRect spriteRect(const QRectF &inkBox, int degrees) {
  QTransform turn;
  turn.rotate(degrees);
  return turn.mapRect(inkBox).toAlignedRect().adjusted(-EDGE, -EDGE, EDGE, EDGE);
}

void paintWithHints(QPainter *p, QPainter::RenderHints hints);

QImage renderSprite(const QRect &rect, int degrees, QRgb colour, QPainter::RenderHints hints,
                    const std::function<void(QPainter *)> &paintGlyphs) {
  QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintWithHints(&p, hints);
  p.setPen(QPen(QColor::fromRgba(colour)));
  p.translate(-rect.x(), -rect.y());
  p.rotate(degrees);
  paintGlyphs(&p);
  return image;
}

void paintWithHints(QPainter *p, QPainter::RenderHints hints) {
  // A new painter starts with text antialiasing on: every hint as given.
  p->setRenderHints(QPainter::RenderHints(~hints), false);
  p->setRenderHints(hints, true);
}

// The bounds of the pixels that are not fully transparent.
QRect inkBounds(const QImage &image) {
  // Every text painted at a new size passes here: each row is searched from
  // its left end up to its first ink, and from its right end only as far as
  // the ink found so far.
  const int width = image.width(), height = image.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    int x = 0;
    while (x < width && row[x] == 0)
      ++x;
    if (x == width)
      continue;
    left = std::min(left, x);
    int end = width - 1;
    while (end > right && row[end] == 0)
      --end;
    right = std::max(right, end);
    top = std::min(top, y);
    bottom = y;
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A text's image as kept: only the pixels with ink. `fits` is false, and
// nothing made, where the image would be too large to be worth keeping.
struct MadeSprite {
  bool fits = false;
  qint64 bytes = 0; // what the image takes before its blank edges go
  QPoint offset;    // the image's top left from the base line start
  QImage image;     // null: the text has no ink
};

MadeSprite makeSprite(const Key &key, const std::function<QRectF()> &inkBox,
                      const std::function<void(QPainter *)> &paintGlyphs) {
  MadeSprite made;
  const QRect rect = spriteRect(inkBox(), key.text.degrees);
  if (qint64(rect.width()) * rect.height() > MAX_SPRITE_PIXELS)
    return made;
  made.fits = true;
  made.bytes = qint64(rect.width()) * rect.height() * 4;
  const QImage full = renderSprite(rect, key.text.degrees, key.text.colour,
                                   QPainter::RenderHints(key.hints), paintGlyphs);
  const QRect ink = inkBounds(full);
  made.offset = rect.topLeft() + ink.topLeft();
  if (!ink.isEmpty())
    made.image = full.copy(ink);
  return made;
}

// An image made on a render thread. The text's own layout, which its two
// calls hold, goes on the thread that made it.
struct SpriteJob : WorkAhead {
  Key key;
  QString text;
  int font = 0;
  std::function<QRectF()> inkBox;
  std::function<void(QPainter *)> paintGlyphs;
  MadeSprite made;

protected:
  void work() override {
    made = makeSprite(key, inkBox, paintGlyphs);
    inkBox = nullptr;
    paintGlyphs = nullptr;
  }
};

// On an opaque ground every 32-bit format holds the colour as it is.
bool nearlyEqual(const QImage &x, const QImage &y) {
  const bool direct = x.depth() == 32 && x.format() != QImage::Format_RGBA8888 &&
                      x.format() != QImage::Format_RGBX8888 &&
                      x.format() != QImage::Format_RGBA8888_Premultiplied;
  const QImage a = direct ? x : x.convertToFormat(QImage::Format_ARGB32);
  const QImage b = direct ? y : y.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < a.height(); ++row) {
    const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(row));
    const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(row));
    for (int col = 0; col < a.width(); ++col)
      if (std::abs(qRed(ra[col]) - qRed(rb[col])) > 1 ||
          std::abs(qGreen(ra[col]) - qGreen(rb[col])) > 1 ||
          std::abs(qBlue(ra[col]) - qBlue(rb[col])) > 1)
        return false;
  }
  return true;
}

// Paints a sample text in `font` on a light and a dark ground in `format`
// both directly and through a copy; the copy serves where no channel differs
// by more than one level. Some fonts are blended with a gamma correction that
// needs the ground under the glyphs, which a copy made on a clear ground
// cannot know.
bool copiesLookAlike(QImage::Format format, QPainter::RenderHints hints, QFont font) {
  const QString sample = QStringLiteral("Qy@Wg&fi");
  auto glyphs = [&](QPainter *p) {
    p->setFont(font);
    p->drawText(0, 0, sample);
  };
  for (int pixelSize : {4, 13}) {
    font.setPixelSize(pixelSize);
    const QRectF ink = QFontMetricsF(font).boundingRect(sample).adjusted(-4, -4, 4, 4);
    for (QRgb colour : {qRgb(0, 0, 255)})
      for (int degrees : {0, 33}) {
        const QRect rect = spriteRect(ink, degrees);
        const QPoint origin = -rect.topLeft() + QPoint(2, 2);
        const QImage sprite = renderSprite(rect, degrees, colour, hints, glyphs);
        for (QRgb ground : {qRgb(250, 240, 200), qRgb(20, 30, 60)}) {
          QImage direct(rect.size() + QSize(4, 4), format);
          direct.fill(ground);
          QImage copied = direct;
          {
            QPainter p(&direct);
            paintWithHints(&p, hints);
            p.setPen(QPen(QColor::fromRgba(colour)));
            p.translate(origin);
            p.rotate(degrees);
            glyphs(&p);
          }
          {
            QPainter p(&copied);
            p.drawImage(origin + rect.topLeft(), sprite);
          }
          if (!nearlyEqual(direct, copied))
            return false;
        }
      }
  }
  return true;
}

// Counts a text refused a place in the full store; true, the store emptied,
// when the kept images no longer serve.
bool roomAfterJudging(Kept &k) {
  ++k.refused;
  if (k.refused < std::max<qint64>(64, k.sprites.size() / 4))
    return false;
  const bool serving = k.hits >= k.refused;
  k.hits = k.refused = 0;
  if (serving)
    return false;
  k.sprites.clear();
  k.bytes = 0;
  return true;
}

} // namespace

bool paintTextSprite(QPainter *painter, const TextSpriteKey &key, const QString &text, int font,
                     const QFont &screenFont, QPoint origin, const std::function<QRectF()> &inkBox,
                     const std::function<void(QPainter *)> &paintGlyphs) {
  Kept &k = kept();
  if (!k.enabled || !painter || !painter->isActive() || !painter->device() ||
      painter->device()->devType() != QInternal::Image ||
      painter->transform().type() != QTransform::TxNone ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter->opacity() != 1.0)
    return false;
  const QPainter::RenderHints hints = painter->renderHints();
  const Key hashKey{key, int(hints)};
  auto it = k.sprites.find(hashKey);
  if (it != k.sprites.end() && (it->font != font || it->text != text)) {
    // Another text now at the address of one kept, or the text changed.
    k.bytes -= it->image.sizeInBytes();
    k.sprites.erase(it);
    it = k.sprites.end();
  }
  if (it != k.sprites.end() && k.asking)
    return true;
  if (it != k.sprites.end())
    ++k.hits;
  if (it == k.sprites.end()) {
    const QImage::Format format = static_cast<QImage *>(painter->device())->format();
    forgetTrialsOfOldFonts(k);
    const TrialKey numberKey{font, key.pixelSize, int(format), int(hints)};
    auto answer = k.triedByNumber.constFind(numberKey);
    if (answer == k.triedByNumber.constEnd()) {
      // By the font found for it: fonts of several numbers and sizes are
      // one font tried once.
      const quint64 nameKey = fontSizeKey(font, key.pixelSize);
      auto name = k.foundNames.constFind(nameKey);
      if (name == k.foundNames.constEnd())
        name = keepFoundName(k, nameKey, foundFontName(screenFont));
      const QString trialKey =
          QStringLiteral("%1 %2 %3").arg(int(format)).arg(int(hints)).arg(*name);
      auto works = k.tried.find(trialKey);
      if (works == k.tried.end())
        works = k.tried.insert(trialKey, copiesLookAlike(format, hints, screenFont));
      answer = k.triedByNumber.insert(numberKey, *works);
    }
    if (!*answer)
      return false;

    if (k.asking) {
      auto asked = k.ahead.find(hashKey);
      if (asked == k.ahead.end() || (*asked)->font != font || (*asked)->text != text) {
        auto job = std::make_shared<SpriteJob>();
        job->key = hashKey;
        job->text = text;
        job->font = font;
        job->inkBox = inkBox;
        job->paintGlyphs = paintGlyphs;
        if (asked != k.ahead.end())
          (*asked)->drop();
        k.ahead.insert(hashKey, job);
        ++k.asked;
        WorkAhead::ask(job, WorkAhead::Threads::Text);
      }
      return true;
    }
    MadeSprite made;
    const auto asked = k.ahead.find(hashKey);
    if (asked != k.ahead.end()) {
      const std::shared_ptr<SpriteJob> job = *asked;
      k.ahead.erase(asked);
      if (job->font == font && job->text == text) {
        job->finish();
        made = std::move(job->made);
      } else {
        job->drop();
        made = makeSprite(hashKey, inkBox, paintGlyphs);
      }
    } else {
      made = makeSprite(hashKey, inkBox, paintGlyphs);
    }
    if (!made.fits)
      return false;
    if (!k.cleanupInstalled) {
      qAddPostRoutine(clearAtExit);
      k.cleanupInstalled = true;
    }
    if (k.bytes + made.bytes > k.budget && !roomAfterJudging(k)) {
      if (!made.image.isNull())
        painter->drawImage(origin + made.offset, made.image);
      return true;
    }
    it = k.sprites.insert(hashKey, Sprite());
    it->text = text;
    it->font = font;
    it->offset = made.offset;
    it->image = std::move(made.image);
    k.bytes += it->image.sizeInBytes();
  }
  if (!it->image.isNull())
    painter->drawImage(origin + it->offset, it->image);
  return true;
}

QString foundFontName(const QFont &screenFont) {
  const QFontInfo found(screenFont);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(found.family(), found.styleName())
      .arg(found.weight())
      .arg(int(found.style()));
}

bool foundFontNameKept(int font, int pixelSize) {
  Kept &k = kept();
  forgetTrialsOfOldFonts(k);
  return k.foundNames.contains(fontSizeKey(font, pixelSize));
}

void keepFoundFontName(int font, int pixelSize, int fontGeneration, const QString &name) {
  Kept &k = kept();
  forgetTrialsOfOldFonts(k);
  if (fontGeneration != k.triedGeneration)
    return;
  keepFoundName(k, fontSizeKey(font, pixelSize), name);
}

void beginTextSpritesAhead() {
  kept().asking = kept().enabled && partThreads() > 1;
}

void endTextSpritesAhead() {
  kept().asking = false;
}

void dropTextSpritesAhead() {
  dropAllAhead(kept().ahead);
}

bool askingTextSpritesAhead() {
  return kept().asking;
}

qint64 textSpritesAskedAhead() {
  return kept().asked;
}

qsizetype textSpritesWaitingAhead() {
  return kept().ahead.size();
}

void setTextSpriteBudget(qint64 bytes) {
  clearTextSprites();
  kept().budget = bytes < 0 ? MAX_KEPT_BYTES : bytes;
}

qsizetype keptTextSpriteCount() {
  return kept().sprites.size();
}

void setTextSpritesEnabled(bool enabled) {
  kept().enabled = enabled;
  if (!enabled)
    clearTextSprites();
}

void clearTextSprites() {
  dropTextSpritesAhead();
  Kept &k = kept();
  k.sprites.clear();
  k.bytes = 0;
  k.hits = k.refused = 0;
}
