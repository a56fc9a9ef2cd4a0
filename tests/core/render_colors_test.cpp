// Colour numbers, shade tables, paint-mode transforms and the merging of a
// placed drawing's user colours.
#include "Builders.h"
#include "model/FigContext.h"
#include "render/colorFunctions.h"
#include "render/globals.h"
#include "render/paintMode.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace TRAZEL_UNITY_ID {

namespace {

// QColor::rgb() carries alpha in its top byte, 0xff for an opaque colour, so it is masked off to
// compare with plain 0xRRGGBB constants.
unsigned int packed(const QColor &c) {
  return c.rgb() & 0xffffff;
}

// The tests read global tables such as fill_colors, so set_colors() runs before each one. The
// derived fixtures inherit this and must call it themselves if they override SetUp.
class ColorTest : public ::testing::Test {
protected:
  void SetUp() override { set_colors(); }
};

TEST_F(ColorTest, StandardColoursHoldTheirValuesAtFullStrength) {
  const unsigned int expected[32] = {
      0x000000, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff,
      0x000090, 0x0000b0, 0x0000d0, 0x87ceff, 0x009000, 0x00b000, 0x00d000, 0x009090,
      0x00b0b0, 0x00d0d0, 0x900000, 0xb00000, 0xd00000, 0x900090, 0xb000b0, 0xd000d0,
      0x803000, 0xa04000, 0xc06000, 0xff8080, 0xffa0a0, 0xffc0c0, 0xffe0e0, 0xffd700};
  for (int n = 0; n < 32; ++n) {
    // Each colour owns 41 consecutive entries, shades 0 to 20 and then tints 21 to 40, so index 20
    // is full strength. Red, number 4, is at 4 * 41 + 20 = 184.
    EXPECT_EQ(fill_colors[n * 41 + 20], expected[n]) << "colour " << n;
    // This overload takes no shade and must agree with entry 20. Standard colours need no user
    // table, hence the null pointer.
    EXPECT_EQ(packed(getQColor(nullptr, n, PaintNormal, true)), expected[n]) << "colour " << n;
  }
  EXPECT_STREQ(colorNames[0][0], "Black");
  EXPECT_STREQ(colorNames[11][0], "SkyBlue1");
  EXPECT_STREQ(colorNames[11][1], "#87ceff");
  EXPECT_STREQ(colorNames[31][0], "Gold");
  EXPECT_STREQ(colorNames[31][1], "gold");
}

TEST_F(ColorTest, BlackAndWhiteAreOppositeGreyRamps) {
  // Step i is i * 255 / 20 rounded down: 10 gives 127.5 and so 127, 13 gives 165.75 and so 165.
  const int steps[21] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                         140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
  for (int i = 0; i <= 20; ++i) {
    // The multiplication copies one grey level into all three channels: 127 is 0x7f and becomes
    // 0x7f7f7f.
    const unsigned int g = steps[i] * 0x010101u;
    EXPECT_EQ(fill_colors[7 * 41 + i], g) << "white shade " << i;
    // Black uses the same ramp backwards: i = 20 checks that shade 0 is 255, i = 0 that shade 20
    // is 0.
    EXPECT_EQ(fill_colors[0 * 41 + 20 - i], g) << "black shade " << 20 - i;
  }
  // Tints of black stay black; tints of white are white.
  for (int i = 21; i <= 40; ++i) {
    EXPECT_EQ(fill_colors[0 * 41 + i], 0u);
    EXPECT_EQ(fill_colors[7 * 41 + i], 0xffffffu);
  }
}

struct ShadeCase {
  int colour;
  int shade;
  int mode;
  unsigned int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShadeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShadeCase &c, std::ostream *os) {
  *os << "colour " << c.colour << " shade " << c.shade << " mode " << c.mode;
}

// ColorTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShadeTable : public ColorTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(ShadeTable, LooksUpTheListedColour) {
  const ShadeCase c = GetParam();
  // The final true selects white in PaintBlackWhite mode, which is why red is expected as 0xffffff
  // there.
  EXPECT_EQ(packed(getQColor(nullptr, c.colour, c.shade, c.mode, true)), c.expected);
}

// Rounding differs by range: red at shade 10 is 127.5 rounded to 0x80, while its tint 30 has 0x7f
// in green and blue, and so does black's grey at shade 10. Colour 8 is 0x000090, yet tint 30 is
// 0x7f7fff; a straight half mix with white would give 0x7f7fc7. The dimmed values equal a fifth of
// the channel plus 204, so red keeps 255 and its empty channels become 0xcc.
INSTANTIATE_TEST_SUITE_P(
    Listed, ShadeTable,
    ::testing::Values(
        // The default colour paints like black: shade 0 white, 20 black.
        ShadeCase{-1, 0, PaintNormal, 0xffffff}, ShadeCase{-1, 20, PaintNormal, 0x000000},
        ShadeCase{0, 10, PaintNormal, 0x7f7f7f},
        // White runs the other way; black's tints are black, white's white.
        ShadeCase{7, 0, PaintNormal, 0x000000}, ShadeCase{7, 20, PaintNormal, 0xffffff},
        ShadeCase{0, 21, PaintNormal, 0x000000}, ShadeCase{7, 21, PaintNormal, 0xffffff},
        ShadeCase{7, 30, PaintNormal, 0xffffff}, ShadeCase{7, 40, PaintNormal, 0xffffff},
        // Shades darken, tints lighten, 0 is black and 40 white.
        ShadeCase{4, 0, PaintNormal, 0x000000}, ShadeCase{4, 10, PaintNormal, 0x800000},
        ShadeCase{4, 30, PaintNormal, 0xff7f7f}, ShadeCase{4, 40, PaintNormal, 0xffffff},
        ShadeCase{8, 30, PaintNormal, 0x7f7fff}, ShadeCase{1, 5, PaintNormal, 0x000040},
        ShadeCase{2, 39, PaintNormal, 0xf2fff2},
        // Outside the table: black.
        ShadeCase{4, 41, PaintNormal, 0x000000}, ShadeCase{4, -3, PaintNormal, 0x000000},
        // The two fixed greys ignore the paint mode.
        ShadeCase{-5, 20, PaintNormal, 0x999999}, ShadeCase{-4, 20, PaintNormal, 0xe5e5e5},
        ShadeCase{-5, 20, PaintDimmed, 0x999999}, ShadeCase{-4, 3, PaintGrayed, 0xe5e5e5},
        // Dimmed and greyed.
        ShadeCase{0, 20, PaintDimmed, 0xcccccc}, ShadeCase{0, 20, PaintGrayed, 0x808080},
        ShadeCase{4, 20, PaintDimmed, 0xffcccc}, ShadeCase{4, 20, PaintGrayed, 0xbfbfbf},
        ShadeCase{7, 20, PaintDimmed, 0xffffff}, ShadeCase{7, 20, PaintGrayed, 0xffffff},
        // Black and white mode, and modes without a transform.
        ShadeCase{4, 20, PaintBlackWhite, 0xffffff}, ShadeCase{4, 20, PaintHidden, 0xff0000}));

TEST_F(ColorTest, BlackAndWhiteModeCanChooseBlack) {
  // The flag decides the result, not the brightness of the input: red turns black with false, and
  // black turns white with true.
  EXPECT_EQ(packed(getQColor(nullptr, 4, 20, PaintBlackWhite, false)), 0x000000u);
  EXPECT_EQ(packed(getQColor(nullptr, 0, 20, PaintBlackWhite, true)), 0xffffffu);
}

TEST_F(ColorTest, UserColoursUseTheDocumentTables) {
  CFigContext ctx;
  // User colour numbers are the key plus 32, so key 0 is addressed as colour 32 below.
  const int key = ctx.addUserColor(QColor(0x12, 0x34, 0x56));
  ASSERT_EQ(key, 0);
  QHash<int, unsigned int *> *shades = &ctx.drawing.shades;
  EXPECT_EQ(packed(getQColor(shades, 32, PaintNormal, true)), 0x123456u);
  EXPECT_EQ(packed(getQColor(shades, 32, 0, PaintNormal, true)), 0x000000u);
  EXPECT_EQ(packed(getQColor(shades, 32, 40, PaintNormal, true)), 0xffffffu);
  // A number whose key the document does not have paints black, also
  // without any table at all.
  EXPECT_EQ(packed(getQColor(shades, 33, PaintNormal, true)), 0x000000u);
  EXPECT_EQ(packed(getQColor(nullptr, 32, PaintNormal, true)), 0x000000u);
  EXPECT_EQ(packed(getQColor(shades, 32, 41, PaintNormal, true)), 0x000000u);
}

TEST_F(ColorTest, OwnedShadeTableMatchesTheStandardOne) {
  for (int n : {1, 4, 11, 24, 31}) {
    const QColor c = colorrefToQColor(standardColors[n]);
    // The table is a new array of 41 entries owned by the caller, which must release it with
    // delete[].
    unsigned int *table = create_shades(c.red(), c.green(), c.blue());
    for (int i = 0; i < 41; ++i)
      EXPECT_EQ(table[i], fill_colors[n * 41 + i]) << "colour " << n << " shade " << i;
    delete[] table;
  }
}

TEST_F(ColorTest, ConversionsRoundTripEveryStandardColour) {
  for (int n = 0; n < 32; ++n) {
    _RGB rgb;
    colorrefToRGB(standardColors[n], &rgb);
    // The way back from floating point has to land on the exact channel values, since a difference
    // of one in any channel fails the comparison.
    EXPECT_EQ(rgbToColorref(HSVToRGB(RGBToHSV(rgb))), standardColors[n]) << n;
    EXPECT_EQ(rgbToColorref(HSLToRGB(RGBToHSL(rgb))), standardColors[n]) << n;
    _HSL hsl;
    colorrefToHSL(standardColors[n], &hsl);
    EXPECT_EQ(hslToColorref(hsl), standardColors[n]) << n;
  }
  const _HSV red = RGBToHSV({255, 0, 0});
  EXPECT_FLOAT_EQ(red.h, 0.0f);
  EXPECT_FLOAT_EQ(red.s, 1.0f);
  EXPECT_FLOAT_EQ(red.v, 1.0f);
  const _HSV blue = RGBToHSV({0, 0, 255});
  // Hue is a fraction of the full circle: blue at 240 degrees is 4/6, green at 120 degrees is 1/3.
  EXPECT_FLOAT_EQ(blue.h, 4.0f / 6.0f);
  const _HSL green = RGBToHSL({0, 255, 0});
  EXPECT_FLOAT_EQ(green.h, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(green.l, 0.5f);
  // Fractions above 1 are clamped, products truncated when mixing.
  const _RGB clamped = PctToRGB(1.5f, 0.5f, 0.0f);
  EXPECT_EQ(clamped.r, 255);
  // A single fraction is rounded: 0.5 * 255 = 127.5 gives 128.
  EXPECT_EQ(clamped.g, 128);
  const _RGB mixed = MixRGB({100, 0, 250}, 1.0f, {255, 255, 255}, 0.05f);
  // Mixing adds the weighted channels: 100 + 12.75 is cut to 112 and 0 + 12.75 to 12, while 250 +
  // 12.75 exceeds the range and stops at 255.
  EXPECT_EQ(mixed.r, 112);
  EXPECT_EQ(mixed.g, 12);
  EXPECT_EQ(mixed.b, 255);
}

// merge_colors ------------------------------------------------------------

FigLine *lineWith(int pen, int fill) {
  // The caller owns the line; the tests free it directly or through qDeleteAll on their object
  // list.
  auto *line = new FigLine;
  line->penColor = pen;
  line->fillColor = fill;
  return line;
}

class MergeColors : public ColorTest {
protected:
  // The displayed full-strength colour of a colour number in the document.
  unsigned int shown(int colour) {
    // Looking the number up in the document's shade tables proves that a merged colour can be
    // painted, not just that it was renumbered.
    return packed(getQColor(&ctx.drawing.shades, colour, PaintNormal, true));
  }
  CFigContext ctx;
  FigDrawing placed;
};

TEST_F(MergeColors, SwappedNumbersAreTranslatedOnce) {
  ctx.addUserColor(QColor(0, 0, 255)); // document: blue is 32
  placed.userColors.insert(0, QColor(255, 0, 0));
  placed.userColors.insert(1, QColor(0, 0, 255));
  FigLine *red = lineWith(32, 33);
  FigLine *blue = lineWith(33, 32);
  auto *compound = new FigCompound;
  // The nested line is reachable only through the compound, so the merge must descend into
  // members. Fill 5 is a standard colour and must stay.
  FigLine *nested = lineWith(33, 5);
  compound->members->append(nested);
  auto *text = new FigText;
  text->color = 32;
  QList<FigObject *> objects{red, blue, compound, text};

  // Placed 32 is red, new to the document, and becomes key 1, number 33; placed 33 is blue and
  // becomes the existing 32. Replacing one number after the other over all objects would turn 32
  // into 33 and then back into 32, painting red objects blue.
  merge_colors(&ctx, &placed, &objects);

  ASSERT_EQ(ctx.drawing.userColors.size(), 2);
  EXPECT_EQ(ctx.drawing.userColors.value(1), QColor(255, 0, 0));
  ASSERT_TRUE(ctx.drawing.shades.contains(1));
  EXPECT_EQ(red->penColor, 33);
  EXPECT_EQ(red->fillColor, 32);
  EXPECT_EQ(blue->penColor, 32);
  EXPECT_EQ(blue->fillColor, 33);
  EXPECT_EQ(nested->penColor, 32);
  EXPECT_EQ(nested->fillColor, 5);
  EXPECT_EQ(text->color, 33);
  EXPECT_EQ(shown(red->penColor), 0xff0000u);
  EXPECT_EQ(shown(blue->penColor), 0x0000ffu);
  qDeleteAll(objects);
}

TEST_F(MergeColors, EqualColourReusesTheLowestDocumentKey) {
  ctx.drawing.userColors.insert(3, QColor(10, 20, 30));
  ctx.drawing.userColors.insert(7, QColor(10, 20, 30));
  placed.userColors.insert(5, QColor(10, 20, 30));
  FigLine *line = lineWith(37, 37);
  QList<FigObject *> objects{line};
  // Number 37 means placed key 5. Document keys 3 and 7 both hold that colour, and the lower one
  // gives 3 + 32 = 35 without adding an entry.
  merge_colors(&ctx, &placed, &objects);
  EXPECT_EQ(ctx.drawing.userColors.size(), 2);
  EXPECT_EQ(line->penColor, 35);
  EXPECT_EQ(line->fillColor, 35);
  qDeleteAll(objects);
}

TEST_F(MergeColors, NewColourTakesTheFirstFreeKey) {
  ctx.drawing.userColors.insert(0, QColor(1, 1, 1));
  ctx.drawing.userColors.insert(2, QColor(2, 2, 2));
  placed.userColors.insert(0, QColor(200, 100, 50));
  FigLine *line = lineWith(32, 4);
  QList<FigObject *> objects{line};
  merge_colors(&ctx, &placed, &objects);
  // Keys 0 and 2 are taken, so the gap at 1 is filled rather than key 3 being appended.
  EXPECT_EQ(ctx.drawing.userColors.value(1), QColor(200, 100, 50));
  EXPECT_EQ(line->penColor, 33);
  EXPECT_EQ(line->fillColor, 4);
  EXPECT_EQ(shown(33), 0xc86432u);
  qDeleteAll(objects);
}

TEST_F(MergeColors, NothingHappensWithoutPlacedUserColours) {
  ctx.addUserColor(QColor(0, 0, 255));
  FigLine *line = lineWith(32, 33);
  QList<FigObject *> objects{line};
  merge_colors(&ctx, &placed, &objects);
  // Number 33 has no entry in either drawing and is still left alone.
  EXPECT_EQ(line->penColor, 32);
  EXPECT_EQ(line->fillColor, 33);
  EXPECT_EQ(ctx.drawing.userColors.size(), 1);
  qDeleteAll(objects);
}

TEST_F(MergeColors, FullDocumentKeepsThePlacedNumber) {
  // Keys 0 to 0xfffd make 0xfffe entries, leaving none free. All have red 0, so the placed colour
  // with red 255 cannot match one either.
  for (int k = 0; k <= 0xfffd; ++k)
    ctx.drawing.userColors.insert(k, QColor(0, 0, k & 0xff));
  placed.userColors.insert(4, QColor(255, 1, 2));
  FigLine *line = lineWith(36, 36);
  QList<FigObject *> objects{line};
  merge_colors(&ctx, &placed, &objects);
  EXPECT_EQ(ctx.drawing.userColors.size(), 0xfffe);
  EXPECT_EQ(line->penColor, 36);
  qDeleteAll(objects);
}

TEST_F(MergeColors, ColourSettersChangeOnlyTheGivenNumber) {
  FigLine *line = lineWith(3, 3);
  setPenColor(line, 3, 9);
  EXPECT_EQ(line->penColor, 9);
  EXPECT_EQ(line->fillColor, 3);
  // The second argument is the number to replace. The fill is 3, not 4, so this call has no
  // effect.
  setFillColor(line, 4, 9);
  EXPECT_EQ(line->fillColor, 3);
  setFillColor(line, 3, 8);
  EXPECT_EQ(line->fillColor, 8);
  delete line;
}

} // namespace

// A filled box of each colour and area fill, painted on the canvas and by
// the figrender tool from a FIG file: white's tints are white, black's
// shade 0 is white and 20 black.
TEST(WhiteAndBlackFills, PaintTheirColourOnCanvasAndInFigrender) {
  struct Case {
    int colour, areaFill;
    unsigned int expected;
  } cases[] = {{7, 40, 0xffffff}, {7, 30, 0xffffff}, {7, 21, 0xffffff},
               {0, 0, 0xffffff},  {0, 20, 0x000000}, {7, 20, 0xffffff}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case &c : cases) {
    const QString what = QStringLiteral("colour %1 fill %2").arg(c.colour).arg(c.areaFill);
    // A 1200-unit square with a black outline on a grey canvas, so that a
    // white fill shows as painted.
    {
      testsupport::Canvas canvas(120, 120);
      canvas.image.fill(QColor(0x80, 0x80, 0x80));
      std::unique_ptr<FigLine> box(testsupport::makeBox(1, 150, 150, 1350, 1350));
      box->thickness = 1;
      box->penColor = 0;
      box->fillColor = c.colour;
      box->areaFill = c.areaFill;
      box->draw(&canvas.ctx);
      EXPECT_EQ(canvas.at(50, 50), c.expected) << what.toStdString() << " on the canvas";
    }
    const QString fig = dir.filePath(QStringLiteral("fill.fig"));
    const QString png = dir.filePath(QStringLiteral("fill.png"));
    QFile file(fig);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n");
    // Pen colour 0 is followed by the fill colour in %1 and, after depth and pen style, the area
    // fill in %2. The five points close the square on its start.
    file.write(QStringLiteral("2 2 0 1 0 %1 50 -1 %2 0.000 0 0 -1 0 0 5\n\t 0 0 1200 0 1200 1200 "
                              "0 1200 0 0\n")
                   .arg(c.colour)
                   .arg(c.areaFill)
                   .toLatin1());
    // Closing flushes the buffered text, so the tool started next reads a complete file.
    file.close();
    QProcess render;
    render.start(QStringLiteral(TRAZEL_BINARY_DIR "/figrender"), {fig, png});
    // End of input on stdin keeps the tool from waiting for data there.
    render.closeWriteChannel();
    ASSERT_TRUE(render.waitForFinished(60000));
    // The exit code is meaningful only after a normal exit, so the status is checked first.
    ASSERT_EQ(render.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The centre lies well inside the square, away from the black outline, so the sample shows the
    // fill alone.
    EXPECT_EQ(packed(image.pixelColor(image.width() / 2, image.height() / 2)), c.expected)
        << what.toStdString() << " in figrender";
  }
}

} // namespace TRAZEL_UNITY_ID
