// Texts copied from their kept images land on the pixels the directly
// painted texts cover, in every font kind, size, turn and justification, on
// the canvas formats of the window and of figrender, with and without
// antialiasing; a text that changes is painted afresh.
#include "Builders.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/font.h"
#include "render/paintMode.h"
#include "render/textSprites.h"
#include "render/workInParts.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

struct Difference {
  int maxLevel = 0; // largest difference of one colour channel
  int pixels = 0;   // pixels that differ at all
};

Difference compare(const QImage &a, const QImage &b) {
  Difference d;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      const int level = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
      d.maxLevel = std::max(d.maxLevel, level);
      d.pixels += level > 0;
    }
  return d;
}

// A sheet of texts: every PostScript and LaTeX font, in sizes from 4 to 36
// points, turned every way, in every justification and several colours,
// some crossing each other.
std::vector<std::unique_ptr<FigText>> sheet() {
  std::vector<std::unique_ptr<FigText>> texts;
  const float angles[] = {0.0f, 0.3f, 1.5708f, 2.2f, 3.1416f, 4.0f, 5.9f};
  const int sizes[] = {4, 9, 12, 20, 36, 6, 15};
  for (int i = 0; i < 35 + 6; ++i) {
    auto t = std::make_unique<FigText>();
    const bool postscript = i < 35;
    t->fontFlags = postscript ? 4 : 0;
    t->font = postscript ? i : i - 35;
    t->fontSize = sizes[i % 7];
    t->subType = i % 3;
    t->angle = angles[(i * 3) % 7];
    t->color = i % 8;
    t->x = 900 + (i % 7) * 1300;
    t->y = 1100 + (i / 7) * 1000;
    t->text = QStringLiteral("Qy fj %1 Wg").arg(i);
    texts.push_back(std::move(t));
  }
  return texts;
}

// 80 pixels per inch: 15 FIG units a pixel at zoom 1.
QSize sheetSize(float zoom) {
  return QSize(int(9600 * zoom / 15) + 60, int(6500 * zoom / 15) + 60);
}

QImage paintSheet(std::vector<std::unique_ptr<FigText>> &texts, QImage::Format format, float zoom,
                  bool antialias, int repeats) {
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.zoom = zoom;
  QImage image(sheetSize(zoom), format);
  for (int r = 0; r < repeats; ++r) {
    image.fill(QColor(250, 240, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    ctx.setPainter(&painter);
    for (auto &t : texts)
      pw_text(&ctx, t->x, t->y, PaintNormal, t.get());
    ctx.setPainter(nullptr);
  }
  return image;
}

// Asks for the images of the sheet's texts ahead of a paint, as a paint of
// the sheet does: on a painter of one pixel clipped to the sheet. True when
// nothing reached that pixel.
bool askSheet(std::vector<std::unique_ptr<FigText>> &texts, QImage::Format format, float zoom,
              bool antialias) {
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.zoom = zoom;
  QImage dot(1, 1, format);
  dot.fill(Qt::white);
  QPainter aside(&dot);
  aside.setRenderHint(QPainter::Antialiasing, antialias);
  aside.setRenderHint(QPainter::TextAntialiasing, antialias);
  aside.setClipRect(QRect(QPoint(), sheetSize(zoom)));
  ctx.setPainter(&aside);
  beginTextSpritesAhead();
  for (auto &t : texts)
    pw_text(&ctx, t->x, t->y, PaintNormal, t.get());
  endTextSpritesAhead();
  ctx.setPainter(nullptr);
  aside.end();
  return dot.pixel(0, 0) == qRgb(255, 255, 255);
}

class TextSpriteTest : public ::testing::Test {
protected:
  void SetUp() override {
    set_colors();
    installFontSubstitutions();
  }
  void TearDown() override {
    setTextSpriteBudget(-1);
    setTextSpritesEnabled(true);
  }
};

TEST_F(TextSpriteTest, CopiedTextsCoverTheDirectlyPaintedPixels) {
  auto texts = sheet();
  for (QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32})
    for (float zoom : {0.1f, 0.5f, 1.0f, 2.5f})
      for (bool antialias : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "format " << format << " zoom " << zoom << " antialias " << antialias);
        setTextSpritesEnabled(false);
        const QImage direct = paintSheet(texts, format, zoom, antialias, 2);
        setTextSpritesEnabled(true);
        // The second paint copies the images the first one kept.
        const QImage copied = paintSheet(texts, format, zoom, antialias, 2);
        const Difference d = compare(direct, copied);
        EXPECT_GT(keptTextSpriteCount(), qsizetype(texts.size() / 2));
        EXPECT_LE(d.maxLevel, 1);
        // Only blending may round the other way, on a small share of pixels.
        EXPECT_LE(d.pixels, direct.width() * direct.height() / 50);
      }
}

TEST_F(TextSpriteTest, ChangedTextIsPaintedAfresh) {
  auto texts = sheet();
  texts.resize(3);
  paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 2);
  for (auto &t : texts) {
    t->text = QStringLiteral("Other %1").arg(t->font);
    t->color = 4;
    t->font = (t->font + 5) % 35;
    t->cachedZoom = 0.0f; // measured afresh at the next paint
  }
  const QImage copied = paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 3);
  setTextSpritesEnabled(false);
  const QImage direct = paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 1);
  EXPECT_LE(compare(direct, copied).maxLevel, 1);
}

// Text images asked for ahead of a paint are made on the text thread and
// copied by the paint that meets them: pixel for pixel the images the paint
// makes itself, whether it takes them or they were dropped. Asking paints
// nothing.
TEST_F(TextSpriteTest, ImagesAskedAheadAreThePaintsOwn) {
  if (partThreads() < 2)
    GTEST_SKIP() << "one core: nothing is asked for ahead";
  auto texts = sheet();
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (bool antialias : {false, true}) {
      clearTextSprites();
      const QImage own = paintSheet(texts, format, 1.0f, antialias, 1);
      const qsizetype made = keptTextSpriteCount();
      ASSERT_GT(made, qsizetype(texts.size() / 2));
      for (bool dropped : {false, true}) {
        SCOPED_TRACE(testing::Message() << "format " << format << " antialias " << antialias
                                        << (dropped ? " dropped" : " taken"));
        clearTextSprites();
        const qint64 asked = textSpritesAskedAhead();
        EXPECT_TRUE(askSheet(texts, format, 1.0f, antialias)) << "asking painted";
        EXPECT_EQ(textSpritesAskedAhead() - asked, made);
        EXPECT_EQ(keptTextSpriteCount(), 0);
        if (dropped)
          dropTextSpritesAhead();
        EXPECT_TRUE(paintSheet(texts, format, 1.0f, antialias, 1) == own);
        EXPECT_EQ(textSpritesWaitingAhead(), 0);
        EXPECT_EQ(keptTextSpriteCount(), made);
      }
    }
}

// A canvas showing more texts than the store holds keeps the images it has
// while they serve, rather than emptying the store each time it fills, and
// paints the texts refused a place as the kept ones are painted.
TEST_F(TextSpriteTest, FullStoreKeepsTheImagesThatServe) {
  auto texts = sheet();
  setTextSpritesEnabled(false);
  const QImage direct = paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 1);
  setTextSpritesEnabled(true);
  paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 1);
  const qsizetype all = keptTextSpriteCount();
  ASSERT_GT(all, qsizetype(texts.size() / 2));
  // A budget with room for two thirds of the images or more, not all.
  qsizetype first = 0;
  for (qint64 budget = 16 * 1024; budget < 64 * 1024 * 1024 && first == 0;
       budget = budget * 5 / 4) {
    setTextSpriteBudget(budget);
    paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 1);
    if (keptTextSpriteCount() >= all * 2 / 3 && keptTextSpriteCount() < all)
      first = keptTextSpriteCount();
  }
  ASSERT_GT(first, 0);
  const QImage copied = paintSheet(texts, QImage::Format_RGB32, 1.0f, true, 4);
  EXPECT_EQ(keptTextSpriteCount(), first);
  EXPECT_LE(compare(direct, copied).maxLevel, 1);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
