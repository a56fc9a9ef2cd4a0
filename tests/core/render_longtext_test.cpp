// Texts of tens of thousands of characters on one line are painted and
// measured by pieces: where they show, the pixels must be those of the text
// laid out and drawn as a whole, scrolled along, turned, at large sizes and
// after an edit; and the width measured must stay that of the text shaped.
#include "fig/longText.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/paintMode.h"
#include "render_canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace rendertest;

namespace {

// Prose without a line break: words with kerning pairs, ligatures, Latin-1
// letters and numbers, none of its stretches repeating another.
QString prose(qsizetype size) {
  static const char *const words[] = {
      "AVAWAY", "To", "Tyne", "office",           "fifty", "caf\u00e9", "na\u00efve",
      "survey", "of", "the",  "r\u00e9sum\u00e9", "quay",  "Wall",      "\u00c5ngstr\u00f6m"};
  QString text;
  unsigned long long state = 7;
  while (text.size() < size) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned r = static_cast<unsigned>(state >> 33);
    text += r % 9 == 0 ? QString::number(r % 10000)
                       : QString::fromUtf8(words[r % (sizeof(words) / sizeof(words[0]))]);
    text += r % 7 == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
  }
  text.truncate(size);
  return text;
}

FigText *longText(const QString &chars, int font, int size, float angle) {
  auto *text = new FigText;
  text->text = chars;
  text->font = font;
  text->fontFlags = 4;
  text->fontSize = size;
  text->color = 0;
  text->angle = angle;
  text->x = 1500;
  text->y = 1500;
  return text;
}

constexpr int W = 400;
constexpr int H = 240;

// The canvas of a document at a zoom, scrolled by shiftX pixels along the
// text; at larger zooms down by as much as keeps the text's base line at 100
// pixels from the top.
void placeCanvas(Canvas &canvas, float zoom, int shiftX) {
  canvas.ctx.zoom = zoom;
  canvas.ctx.shiftX = shiftX;
  canvas.ctx.shiftY = std::max(0, static_cast<int>(std::lround(1500 / 15.0 * zoom)) - 100);
}

// The text as it was painted before long texts were painted by pieces: laid
// out as a whole (drawn as a whole from 64 pixels on) at its anchor.
QImage paintedAsAWhole(const FigText *text, float zoom, int shiftX) {
  Canvas canvas(W, H);
  placeCanvas(canvas, zoom, shiftX);
  const int pixelSize = textPixelSize(&canvas.ctx, text->fontSize, zoom);
  QPainter *painter = canvas.painter.get();
  painter->translate(toScreenX(&canvas.ctx, text->x), toScreenY(&canvas.ctx, text->y));
  painter->rotate(round2(-static_cast<double>(text->angle) * 180.0 / M_PI));
  painter->setPen(QPen(getQColor(&canvas.ctx.drawing.shades, text->color, PaintNormal, true)));
  const QFont font = cachedScreenFont(text->font, pixelSize);
  if (pixelSize >= 64) {
    painter->setFont(font);
    painter->drawText(0, 0, text->text);
  } else {
    QTextLayout layout(text->text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1.0e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs)
      painter->drawGlyphRun(QPointF(0, -line.ascent()), run);
  }
  painter->resetTransform();
  return canvas.finish();
}

QImage paintedNow(FigText *text, float zoom, int shiftX) {
  Canvas canvas(W, H);
  placeCanvas(canvas, zoom, shiftX);
  pw_text(&canvas.ctx, text->x, text->y, PaintNormal, text);
  EXPECT_TRUE(canvas.painter->transform().isIdentity());
  return canvas.finish();
}

class LongTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    installFontSubstitutions();
    saved72 = gridPreferences.fontBase72dpi;
    gridPreferences.fontBase72dpi = true;
  }
  void TearDown() override { gridPreferences.fontBase72dpi = saved72; }
  bool saved72 = true;
};

} // namespace

TEST_F(LongTextTest, TheVisiblePartPaintsAsTheWholeTextDid) {
  const QString chars = prose(40000);
  ASSERT_TRUE(isLongText(chars));
  const struct {
    const char *name;
    int font;
    int size;
    float zoom;
    float angle;
    int shiftX; // pixels along the text from its start
  } rows[] = {
      {"its start", 0, 12, 1.0f, 0.0f, 0},
      {"far along", 0, 12, 1.0f, 0.0f, 60000},
      {"near its end", 16, 12, 1.0f, 0.0f, 180000},
      {"italic, zoomed in", 1, 12, 2.5f, 0.0f, 25000},
      {"oblique, zoomed out", 17, 12, 0.4f, 0.0f, 9000},
      {"mono, turned", 12, 14, 1.0f, 0.3f, 0},
      {"turned upwards", 29, 12, 1.0f, 1.5707964f, 0},
      {"large glyphs drawn as text", 2, 12, 5.0f, 0.0f, 40000},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<FigText> text(longText(chars, row.font, row.size, row.angle));
    const QImage now = paintedNow(text.get(), row.zoom, row.shiftX);
    ASSERT_TRUE(inkBox(now).isValid()) << "some of the text shows";
    EXPECT_EQ(now, paintedAsAWhole(text.get(), row.zoom, row.shiftX));
    // A scroll step within the pieces laid out already.
    EXPECT_EQ(paintedNow(text.get(), row.zoom, row.shiftX + 37),
              paintedAsAWhole(text.get(), row.zoom, row.shiftX + 37));
  }
}

TEST_F(LongTextTest, AnEditShowsAndMeasuresAsTheEditedText) {
  std::unique_ptr<FigText> text(longText(prose(30000), 16, 12, 0.0f));
  const int shiftX = 20000;
  ASSERT_EQ(paintedNow(text.get(), 1.0f, shiftX), paintedAsAWhole(text.get(), 1.0f, shiftX));
  const int widthBefore = text->width;

  // A wide word early on moves everything after it, the part shown included.
  text->text.replace(40, 2, QStringLiteral("WWWWWWWW"));
  text->cachedZoom = 0.0f; // as the editing code asks for a new measure
  const QImage edited = paintedNow(text.get(), 1.0f, shiftX);
  EXPECT_EQ(edited, paintedAsAWhole(text.get(), 1.0f, shiftX));
  EXPECT_GT(text->width, widthBefore);

  // The same as a text that never had the old characters.
  std::unique_ptr<FigText> fresh(longText(text->text, 16, 12, 0.0f));
  EXPECT_EQ(paintedNow(fresh.get(), 1.0f, shiftX), edited);
  EXPECT_EQ(fresh->width, text->width);
  EXPECT_EQ(fresh->length, text->length);
}

TEST_F(LongTextTest, TheWidthIsThatOfTheTextShaped) {
  for (int font : {0, 1, 12, 16, 33}) {
    for (float zoom : {0.5f, 1.0f, 3.0f}) {
      SCOPED_TRACE(font);
      SCOPED_TRACE(zoom);
      std::unique_ptr<FigText> text(longText(prose(20000), font, 12, 0.0f));
      Canvas canvas(W, H);
      canvas.ctx.zoom = zoom;
      pf_textwidth(&canvas.ctx, text.get(), zoom);
      const int pixelSize = textPixelSize(&canvas.ctx, text->fontSize, zoom);
      const int shaped =
          QFontMetrics(cachedScreenFont(font, pixelSize)).boundingRect(text->text).width();
      const int measured = longTextWidth(text->text, font, pixelSize);
      EXPECT_NEAR(measured, shaped, shaped * 0.005);
      // In FIG units, as for any text.
      const float toFig = 1200.0f / canvas.ctx.pixPerInchX / zoom;
      EXPECT_EQ(text->width, round2(static_cast<double>(static_cast<float>(measured) * toFig)));
      EXPECT_EQ(text->cachedZoom, zoom);
    }
  }
}

// Glyph positions are fixed-point numbers that end some 33.5 million pixels
// (2^31 / 64) along a line: a text laid out as a whole showed nothing right
// of that, or glyphs from elsewhere. In a monospace font the characters
// there must show exactly as a short text of them placed at that point.
TEST_F(LongTextTest, GlyphsFarBeyondTheFixedPointRangeShowWhereTheyBelong) {
  const int size = 500; // 556 pixels at zoom 1
  const int font = 12;  // Courier: every character, the space too, one advance
  QString chars;
  while (chars.size() < 120000)
    chars += QStringLiteral("Trazel draws ");
  Canvas probe(W, H);
  probe.ctx.zoom = 1.0f;
  const int pixelSize = textPixelSize(&probe.ctx, size, 1.0);
  const qreal advance = QFontMetricsF(cachedScreenFont(font, pixelSize)).horizontalAdvance(u'T');
  ASSERT_GT(advance, 0.0);
  // A character whose start lies a whole number of pixels along, past the
  // range: 64 characters span a whole number of pixels.
  qsizetype k = 64;
  while (k * advance <= 33554432.0 + 1000.0)
    k += 64;
  ASSERT_LT(k + 40, chars.size());
  const qint64 along = std::llround(k * advance);

  auto paint = [&](const QString &s, int figX, int shiftX) {
    auto *text = new FigText;
    text->text = s;
    text->font = font;
    text->fontFlags = 4;
    text->fontSize = size;
    text->x = figX;
    text->y = 7500; // base line 500 pixels down
    Canvas canvas(W, 700);
    canvas.ctx.zoom = 1.0f;
    canvas.ctx.shiftX = shiftX;
    pw_text(&canvas.ctx, text->x, text->y, PaintNormal, text);
    QImage image = canvas.finish();
    delete text;
    return image;
  };
  // The long text's start far left of the canvas, character k at pixel 60.
  const QImage far = paint(chars, 0, static_cast<int>(along - 60));
  const QImage near = paint(chars.mid(k, 40), 60 * 15, 0);
  // Right of pixel 60: the characters before k ink only left of it.
  const QRect from(60, 0, W - 60, 700);
  ASSERT_TRUE(inkBox(near.copy(from)).isValid());
  EXPECT_EQ(far.copy(from), near.copy(from));
  EXPECT_TRUE(inkBox(far.copy(0, 0, 60, 700)).isValid()) << "the character before shows too";
}

} // namespace TRAZEL_UNITY_ID
