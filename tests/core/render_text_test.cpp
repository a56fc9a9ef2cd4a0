// The font map, text measuring and text painting with justification and
// rotation, on rendered images.
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/paintMode.h"
#include "render_canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace rendertest;

namespace {

// One expected row of the font map, held as plain strings and numbers so that the test does not
// lean on the map's own types. The style numbers are those of QFont::Style: 0 normal, 1 italic, 2
// oblique.
struct MapRow {
  const char *psName, *fileName, *family;
  int weight, style, stretch;
};

// The position of a row is its font number, so the order matters as much as the content: a row
// moved or inserted shifts every number after it. The loop that reads this table runs to
// FONTMAP_COUNT, so a larger map needs more rows here first.
const MapRow expectedMap[35] = {
    {"Times Roman", "NimbusRomNo9L", "Nimbus Roman No9 L", 400, 0, 100},
    {"Times Italic", "NimbusRomNo9L", "Nimbus Roman No9 L", 400, 1, 100},
    {"Times Bold", "NimbusRomNo9L", "Nimbus Roman No9 L", 700, 0, 100},
    {"Times Bold Italic", "NimbusRomNo9L", "Nimbus Roman No9 L", 700, 1, 100},
    {"AvantGarde Book", "URWGothicL", "URW Gothic L", 400, 0, 100},
    {"AvantGarde Book Oblique", "URWGothicL", "URW Gothic L", 400, 2, 100},
    {"AvantGarde Demi", "URWGothicLDem", "URWGothicLDem", 400, 0, 100},
    {"AvantGarde Demi Oblique", "URWGothicLDem", "URWGothicLDem", 400, 2, 100},
    {"Bookman Light", "URWBookmanL", "URW Bookman L", 300, 0, 100},
    {"Bookman Light Italic", "URWBookmanL", "URW Bookman L", 300, 1, 100},
    {"Bookman Demi", "URWBookmanL", "URW Bookman L", 600, 0, 100},
    {"Bookman Demi Italic", "URWBookmanL", "URW Bookman L", 600, 1, 100},
    {"Courier", "NimbusMonL", "Nimbus Mono L", 400, 0, 100},
    {"Courier Oblique", "NimbusMonL", "Nimbus Mono L", 400, 2, 100},
    {"Courier Bold", "NimbusMonL", "Nimbus Mono L", 700, 0, 100},
    {"Courier Bold Oblique", "NimbusMonL", "Nimbus Mono L", 700, 2, 100},
    {"Helvetica", "NimbusSanL", "Nimbus Sans L", 400, 0, 100},
    {"Helvetica Oblique", "NimbusSanL", "Nimbus Sans L", 400, 2, 100},
    {"Helvetica Bold", "NimbusSanL", "Nimbus Sans L", 700, 0, 100},
    {"Helvetica Bold Oblique", "NimbusSanL", "Nimbus Sans L", 700, 2, 100},
    {"Helvetica Narrow", "NimbusSanL", "NimbusSanL", 400, 0, 75},
    {"Helvetica Narrow Oblique", "NimbusSanL", "NimbusSanL", 400, 2, 75},
    {"Helvetica Narrow Bold", "NimbusSanL", "NimbusSanL", 700, 0, 75},
    {"Helvetica Narrow Bold Oblique", "NimbusSanL", "NimbusSanL", 700, 2, 75},
    {"New Century Schoolbook Roman", "CenturySchL", "Century Schoolbook L", 400, 0, 100},
    {"New Century Schoolbook Italic", "CenturySchL", "Century Schoolbook L", 400, 1, 100},
    {"New Century Schoolbook Bold", "CenturySchL", "Century Schoolbook L", 700, 0, 100},
    {"New Century Schoolbook Bold Italic", "CenturySchL", "Century Schoolbook L", 700, 1, 100},
    {"Palatino Roman", "URWPalladioL", "URW Palladio L", 400, 0, 100},
    {"Palatino Italic", "URWPalladioL", "URW Palladio L", 400, 1, 100},
    {"Palatino Bold", "URWPalladioL", "URW Palladio L", 700, 0, 100},
    {"Palatino Bold Italic", "URWPalladioL", "URW Palladio L", 700, 1, 100},
    {"Symbol", "StandardSymL", "Standard Symbols L", 400, 0, 100},
    {"Zapf Chancery Medium Italic", "URWChanceryLMed", "URW Chancery L", 400, 1, 87},
    {"Zapf Dingbats", "Dingbats", "Dingbats", 400, 0, 100},
};

// The family a font resolved to, without the foundry Qt appends when several
// foundries offer the family.
QString resolvedFamily(const QFont &font) {
  // QFontInfo tells the font that was really matched, while QFont::family() would only give back
  // the name asked for and hide a substitution.
  QString family = QFontInfo(font).family();
  // A name such as "Nimbus Sans [X]" has its bracket at index 11 and is cut to "Nimbus Sans";
  // without a bracket indexOf gives -1 and the name is kept whole.
  const int bracket = family.indexOf(" [");
  return bracket < 0 ? family : family.left(bracket);
}

// Runs each test with font sizes based on 72 points per inch and hands the global preference back
// afterwards. The expected pixel sizes in these tests, such as 27 for 24 points, hold only under
// that base.
class TextTest : public ::testing::Test {
protected:
  void SetUp() override {
    installFontSubstitutions();
    // The preference is global and outlives the test, and one test here switches it off, so the
    // earlier value is saved before it is overwritten.
    saved72 = gridPreferences.fontBase72dpi;
    gridPreferences.fontBase72dpi = true;
  }
  void TearDown() override { gridPreferences.fontBase72dpi = saved72; }

  // A text at (3000, 1500) FIG units: pixel (200, 100) on the canvas.
  static FigText *makeText(const QString &s, int justification = 0, float angle = 0.0f) {
    // The caller owns the returned text; the tests put it in a unique_ptr. Font 16 is Helvetica in
    // the map, and 24 points at 80 pixels per inch are 24 * 80 / 72 = 26.67, so 27 pixels at zoom
    // 1.
    auto *text = new FigText;
    text->text = s;
    text->font = 16;
    text->fontFlags = 4;
    text->fontSize = 24;
    text->color = 0;
    // 0 starts the text at the anchor, 1 centres it there and 2 ends it there.
    text->subType = justification;
    // Radians, counterclockwise on the screen.
    text->angle = angle;
    text->x = 3000;
    text->y = 1500;
    return text;
  }

  // Paints the text on a fresh 400 x 200 canvas and returns the image.
  static QImage paint(FigText *text, int mode = PaintNormal) {
    // Painting can also write to the text: one whose cachedZoom differs from the canvas's zoom is
    // measured on the way, so width and cachedZoom may have changed when this returns.
    Canvas canvas(400, 200);
    pw_text(&canvas.ctx, text->x, text->y, mode, text);
    // A turn or shift left on the painter would displace whatever is painted next, so this is
    // checked for every mode and angle that goes through here.
    EXPECT_TRUE(canvas.painter->transform().isIdentity());
    return canvas.finish();
  }

  bool saved72 = true;
};

TEST_F(TextTest, FontMapHoldsTheListedEntries) {
  // Every field is compared, with the font number in the message. The index field must equal the
  // position, since fonts are looked up by position.
  for (int i = 0; i < FONTMAP_COUNT; ++i) {
    const CFontMapEntry &e = fontmapQt[i];
    const MapRow &row = expectedMap[i];
    EXPECT_EQ(e.index, i);
    EXPECT_EQ(e.psName, QString(row.psName)) << i;
    EXPECT_EQ(e.fileName, QString(row.fileName)) << i;
    EXPECT_EQ(e.family, QString(row.family)) << i;
    EXPECT_EQ(static_cast<int>(e.weight), row.weight) << i;
    EXPECT_EQ(static_cast<int>(e.style), row.style) << i;
    EXPECT_EQ(static_cast<int>(e.stretch), row.stretch) << i;
  }
  // The position is the LaTeX font number, a numbering separate from that of the 35 PostScript
  // fonts.
  const char *latex[6] = {"default", "roman", "bold", "italic", "sansserif", "typewriter"};
  for (int i = 0; i < LATEX_FONT_COUNT; ++i)
    EXPECT_STREQ(latexFonts[i], latex[i]);
}

// Needs the URW fonts installed. The map asks for names such as "Nimbus Roman No9 L" and "URW
// Palladio L", while the fonts found call themselves "Nimbus Roman" and "P052", so the
// substitutions installed in SetUp have to bridge the two.
TEST_F(TextTest, MapEntriesResolveToTheirUrwTypefaces) {
  struct Case {
    int entry;
    const char *family;
  } cases[] = {{0, "Nimbus Roman"}, {12, "Nimbus Mono PS"}, {16, "Nimbus Sans"}, {28, "P052"}};
  for (const Case &c : cases)
    EXPECT_EQ(resolvedFamily(screenFont(c.entry, 20)), QString(c.family)) << c.entry;

  // No entry falls back to a typeface outside the URW set.
  const QSet<QString> urw = {"Nimbus Roman", "URW Gothic", "URW Bookman", "Nimbus Mono PS",
                             "Nimbus Sans",  "C059",       "P052",        "Standard Symbols PS",
                             "Z003",         "D050000L"};
  for (int i = 0; i < FONTMAP_COUNT; ++i) {
    const QFont font = screenFont(i, 20);
    EXPECT_TRUE(urw.contains(resolvedFamily(font))) << i << " " << qPrintable(resolvedFamily(font));
    // Oblique entries count as italic here too: the expectation is a slanted face for any style
    // but normal, and an upright one otherwise.
    EXPECT_EQ(QFontInfo(font).italic(), fontmapQt[i].style != QFont::StyleNormal) << i;
  }
  // The family check passes even when the wrong weight is picked, so a bold entry (2) and a light
  // one (8) are checked for weight as well.
  EXPECT_EQ(QFontInfo(screenFont(2, 20)).weight(), 700);
  EXPECT_EQ(QFontInfo(screenFont(8, 20)).weight(), 300);
}

TEST_F(TextTest, OutOfRangeFontNumbersUseTheFirstEntry) {
  // Addresses are compared, so the fallback has to be the map's own first entry and not a copy of
  // it. 34 is the last valid number and 35 the first beyond it.
  EXPECT_EQ(&fontMapEntry(-1), &fontmapQt[0]);
  EXPECT_EQ(&fontMapEntry(35), &fontmapQt[0]);
  EXPECT_EQ(&fontMapEntry(34), &fontmapQt[34]);
}

TEST_F(TextTest, PixelSizeFollowsTheFontBasePreference) {
  CFigContext ctx;
  // Only the vertical resolution is set, because it is the one that decides the height of a font.
  ctx.pixPerInchY = 80.0f;
  // 12 * 80 / 72 = 13.33 gives 13; at zoom 0.03 it is 0.4, which rounds to 0 and means too small
  // to show; at zoom 2 it is 26.67, which gives 27.
  EXPECT_EQ(textPixelSize(&ctx, 12, 1.0), 13);
  EXPECT_EQ(textPixelSize(&ctx, 12, 0.03), 0);
  EXPECT_EQ(textPixelSize(&ctx, 12, 2.0), 27);
  gridPreferences.fontBase72dpi = false;
  // With the other base the same 12 points at zoom 1 come out as 12 pixels instead of 13.
  EXPECT_EQ(textPixelSize(&ctx, 12, 1.0), 12);
  EXPECT_EQ(screenFont(0, 12).pixelSize(), 12);
}

TEST_F(TextTest, MeasurementIsStoredInFigUnitsAndPixels) {
  CFigContext ctx;
  std::unique_ptr<FigText> text(makeText("M"));
  pf_textwidth(&ctx, text.get(), 1.0);
  const QFontMetrics metrics(screenFont(16, 27));
  // The width is that of the box around the glyphs, not the advance to the next character, which
  // QFontMetrics can give differently.
  const int w = metrics.boundingRect("M").width();
  EXPECT_EQ(text->width, w * 15);
  EXPECT_EQ(text->length, (w + 1) * 15); // one pixel's worth more
  EXPECT_EQ(text->ascent, metrics.ascent() * 15);
  // Descent and height stay in pixels while width, length and ascent are in FIG units, so code
  // that combines them has to convert first.
  EXPECT_EQ(text->descent, metrics.descent());
  EXPECT_EQ(text->height, metrics.height());
  EXPECT_FLOAT_EQ(text->cachedZoom, 1.0f);

  // The FIG measures hardly change with the zoom.
  const int width1 = text->width;
  pf_textwidth(&ctx, text.get(), 2.0);
  EXPECT_FLOAT_EQ(text->cachedZoom, 2.0f);
  // The widths differ a little because the font size is rounded to whole pixels at each zoom: 27
  // at zoom 1, but 53 rather than 54 at zoom 2. 60 units are 4 pixels at zoom 1.
  EXPECT_NEAR(text->width, width1, 60);
  // At zoom 2 a pixel is 7.5 units. Width and length are rounded separately, so the difference is
  // 8 for an even pixel width (40 gives 300 and 307.5, rounded to 308) and would be 7 for an odd
  // one.
  EXPECT_EQ(text->length - text->width, 8); // round2(7.5)
}

// Widths measured once are taken again for the same font, size and string:
// every text, measured first or again, gets what a fresh measuring gives.
TEST_F(TextTest, RepeatedTextsGetTheWidthsOfAFreshMeasuring) {
  CFigContext ctx;
  // "Label 1" stands twice so that a width is met again within one round, and once more with a
  // trailing space, so that two nearly equal strings must be told apart.
  const QString strings[] = {"Label 1", "Label 1 ",      "AVATAR Wave", "fi ffl",
                             "x",       "\u00e9t\u00e9", "Label 1"};
  // In the second round every combination has been measured before, so a wrongly kept width shows
  // up there.
  for (int round = 0; round < 2; ++round) {
    for (const double zoom : {0.5, 1.0, 2.5}) {
      // -1 is out of range and measures as font 0, which both numbers must agree on whichever is
      // measured first.
      for (const int font : {0, 16, 12, 32, -1}) {
        for (const int size : {10, 12, 24}) {
          for (const QString &s : strings) {
            SCOPED_TRACE(QString("%1 font %2 size %3 zoom %4")
                             .arg(s)
                             .arg(font)
                             .arg(size)
                             .arg(zoom)
                             .toStdString());
            std::unique_ptr<FigText> text(makeText(s));
            text->font = font;
            text->fontSize = size;
            pf_textwidth(&ctx, text.get(), zoom);
            const int pixels = textPixelSize(&ctx, size, zoom);
            // The expected width comes straight from Qt and takes no part in whatever pf_textwidth
            // keeps.
            const int w = QFontMetrics(screenFont(font, pixels)).boundingRect(s).width();
            // FIG units per pixel: 30 at zoom 0.5, 15 at 1 and 6 at 2.5. The width is scaled in
            // float and the length in double, as the two expectations below repeat, since another
            // precision could tip a value near one half the other way.
            const float toFig = 1200.0f / ctx.pixPerInchX / float(zoom);
            EXPECT_EQ(text->width, round2(double(float(w) * toFig)));
            EXPECT_EQ(text->length, round2((w + 1.0) * double(1200.0f / ctx.pixPerInchX) / zoom));
          }
        }
      }
    }
  }
}

// One text object edited in place between measurings at two zooms: every
// measuring gives what a fresh text of the same content measures.
TEST_F(TextTest, TextEditedInPlaceMeasuresLikeAFreshOne) {
  CFigContext ctx;
  struct Edit {
    const char *text;
    int font, size;
  };
  // The first steps change one thing each, namely font, characters, then size, so that a measure
  // kept under too few of them is caught. The last step returns to the first content, which must
  // not bring back measures of the steps between.
  const Edit edits[] = {{"Label 1", 0, 12},   {"Label 1", 16, 12}, {"Label 11", 16, 12},
                        {"Label 11", 16, 24}, {"W", 12, 24},       {"Label 1", 0, 12}};
  std::unique_ptr<FigText> text(makeText("Label 1"));
  for (int round = 0; round < 2; ++round) {
    for (const Edit &e : edits) {
      // The zoom changes at every call, so each edit is measured at both zooms and never at the
      // zoom of the call before.
      for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(QString("%1 font %2 size %3 zoom %4")
                         .arg(e.text)
                         .arg(e.font)
                         .arg(e.size)
                         .arg(zoom)
                         .toStdString());
        text->text = QString::fromLatin1(e.text);
        text->font = e.font;
        text->fontSize = e.size;
        pf_textwidth(&ctx, text.get(), zoom);
        std::unique_ptr<FigText> fresh(makeText(text->text));
        fresh->font = e.font;
        fresh->fontSize = e.size;
        const QFontMetrics metrics(screenFont(e.font, textPixelSize(&ctx, e.size, zoom)));
        const int w = metrics.boundingRect(fresh->text).width();
        const float toFig = 1200.0f / ctx.pixPerInchX / float(zoom);
        EXPECT_EQ(text->width, round2(double(float(w) * toFig)));
        EXPECT_EQ(text->length, round2((w + 1.0) * double(1200.0f / ctx.pixPerInchX) / zoom));
        EXPECT_EQ(text->descent, metrics.descent());
        EXPECT_EQ(text->height, metrics.height());
      }
    }
  }
}

// Every font kept holds its engine, and the application's font cache grows
// slower with every engine held. A walk through many zooms keeps every size
// until there are many, then lets the sizes of zooms long gone go while those
// of the last five zooms stay; measures stay those of a fresh text throughout.
TEST_F(TextTest, FontsOfZoomsLongGoneAreLetGo) {
  installFontSubstitutions(); // starts the kept fonts afresh
  CFigContext ctx;
  std::vector<std::unique_ptr<FigText>> texts;
  // 35 fonts in two sizes make 70 pairs of font and pixel size at each zoom.
  for (int font = 0; font < 35; ++font)
    for (int size : {10, 20}) {
      texts.emplace_back(makeText(QStringLiteral("Kept %1 %2").arg(font).arg(size)));
      texts.back()->font = font;
      texts.back()->fontSize = size;
    }
  auto keysAt = [&](double zoom) {
    // A set, because zooms share sizes: 10 points at zoom 2 and 20 points at zoom 1 are both 22
    // pixels and count once. Over the whole walk each font meets 62 different sizes, so 2170 pairs
    // in all.
    QSet<QPair<int, int>> keys;
    for (const auto &t : texts)
      keys.insert({t->font, textPixelSize(&ctx, t->fontSize, zoom)});
    return keys;
  };
  auto measureAll = [&](double zoom) {
    for (const auto &t : texts) {
      pf_textwidth(&ctx, t.get(), zoom);
      // The check asks for the same font and pixel size as the measuring did, so it adds no pair
      // that keysAt does not count.
      const QFontMetrics metrics(screenFont(t->font, textPixelSize(&ctx, t->fontSize, zoom)));
      EXPECT_EQ(t->width, round2(double(float(metrics.boundingRect(t->text).width()) * 1200.0f /
                                        ctx.pixPerInchX / float(zoom))));
      EXPECT_EQ(t->height, metrics.height());
    }
  };
  QSet<QPair<int, int>> everKept;
  bool letGo = false;
  // Newest first, so that walk[0] to walk[4] are the last five zooms.
  QList<double> walk;
  for (int step = 0; step < 40; ++step) {
    const double zoom = 1.0 + 0.25 * step;
    SCOPED_TRACE(zoom);
    walk.prepend(zoom);
    measureAll(zoom);
    everKept |= keysAt(zoom);
    const qsizetype kept = keptScreenFontSizes();
    // The kept count may fall below the number of pairs ever used only once some have been let go;
    // until then the two must be equal.
    if (kept < everKept.size())
      letGo = true;
    else
      EXPECT_EQ(kept, everKept.size());
    // Never fewer than the sizes of the last five zooms, nor many more than
    // a few thousand.
    QSet<QPair<int, int>> recent;
    // The first four steps have fewer than five zooms behind them.
    for (qsizetype i = 0; i < std::min<qsizetype>(5, walk.size()); ++i)
      recent |= keysAt(walk[i]);
    EXPECT_GE(kept, recent.size());
    // The bound is 2048 + 70 = 2118, less than the 2170 pairs the whole walk uses, so a store that
    // never let go would fail here before the end. A shorter walk or fewer fonts would lose that.
    EXPECT_LE(kept, 2048 + keysAt(zoom).size());
  }
  EXPECT_TRUE(letGo);
  // The last five zooms' sizes are all still there: measuring again there
  // makes none anew.
  const qsizetype before = keptScreenFontSizes();
  for (qsizetype i = 0; i < 5; ++i)
    measureAll(walk[i]);
  EXPECT_EQ(keptScreenFontSizes(), before);
}

TEST_F(TextTest, TooSmallToShowIsNeitherMeasuredNorPainted) {
  Canvas canvas(400, 200);
  canvas.ctx.zoom = 0.03f;
  std::unique_ptr<FigText> text(makeText("Hidden"));
  text->fontSize = 12; // round2(0.4) pixels
  // 123 is a mark that no measuring of this text would be expected to give. cachedZoom is set
  // apart from 0.03, so a measuring would show in it as well.
  text->width = 123;
  text->cachedZoom = 1.0f;
  pf_textwidth(&canvas.ctx, text.get(), 0.03);
  EXPECT_EQ(text->width, 123);
  pw_text(&canvas.ctx, 0, 300, PaintNormal, text.get());
  // Still 1, so the painting also stopped before measuring.
  EXPECT_FLOAT_EQ(text->cachedZoom, 1.0f);
  EXPECT_TRUE(inkBox(canvas.finish()).isNull());
}

TEST_F(TextTest, LeftJustifiedTextStartsAtItsAnchor) {
  std::unique_ptr<FigText> text(makeText("HHHH"));
  const QRect box = inkBox(paint(text.get()));
  ASSERT_FALSE(box.isNull());
  // The leeway is for the blank strip a glyph has beside its stem.
  EXPECT_NEAR(box.left(), 200, 3);
  EXPECT_EQ(box.bottom(), 99);             // H sits on the baseline at pixel row 100
  EXPECT_FLOAT_EQ(text->cachedZoom, 1.0f); // measured on the way
}

TEST_F(TextTest, RightAndCentredTextEndAndCentreAtTheAnchor) {
  std::unique_ptr<FigText> right(makeText("HHHH", 2));
  const QRect rightBox = inkBox(paint(right.get()));
  EXPECT_NEAR(rightBox.right(), 200, 3);
  std::unique_ptr<FigText> centred(makeText("HHHH", 1));
  const QRect centreBox = inkBox(paint(centred.get()));
  EXPECT_NEAR(centreBox.center().x(), 200, 3);
}

TEST_F(TextTest, JustificationShiftsTheBaselineByTheStoredWidth) {
  // Right-justified, width 600 at x 1000 starts at 400; centred, width 601,
  // at 1000 - 300 = 700. Painted images equal left-justified ones there.
  struct Case {
    int justification, width, leftX;
  } cases[] = {{2, 600, 400}, {1, 601, 700}, {1, 600, 700}, {0, 600, 1000}};
  for (const Case &c : cases) {
    std::unique_ptr<FigText> text(makeText("Wg", c.justification));
    text->x = 1000;
    text->width = c.width;
    // It equals the canvas's zoom, so painting takes the text as measured and uses the made-up
    // width instead of the real one.
    text->cachedZoom = 1.0f; // keep the stored width
    std::unique_ptr<FigText> left(makeText("Wg"));
    left->x = c.leftX;
    left->width = c.width;
    left->cachedZoom = 1.0f;
    // Width 601 halves to 300 in whole numbers, the same as 600, so both centred cases start at
    // 700.
    EXPECT_EQ(paint(text.get()), paint(left.get())) << c.justification << " " << c.width;
  }
}

TEST_F(TextTest, AngleRotatesThePainterByWholeDegrees) {
  std::unique_ptr<FigText> text(makeText("Rotated", 0, 0.3f));
  Canvas reference(400, 200);
  // Moving comes before turning, so that the text turns about its anchor; the other way round the
  // anchor itself would swing about the corner of the canvas.
  reference.painter->translate(200, 100);
  // 0.3 radians are 17.19 degrees, painted as 17. The sign is negative because QPainter turns
  // clockwise for positive angles.
  reference.painter->rotate(-17.0);
  reference.painter->setFont(screenFont(16, 27));
  reference.painter->setPen(QColor(Qt::black));
  reference.painter->drawText(0, 0, "Rotated");
  EXPECT_EQ(paint(text.get()), reference.finish());
}

TEST_F(TextTest, QuarterTurnRunsUpwards) {
  std::unique_ptr<FigText> text(makeText("HHHHHH", 0, static_cast<float>(M_PI / 2)));
  const QRect box = inkBox(paint(text.get()));
  ASSERT_FALSE(box.isNull());
  // Six letters in a row are far longer than one is tall, so a box this much higher than wide can
  // only come from upright running text.
  EXPECT_GT(box.height(), 2 * box.width());
  EXPECT_NEAR(box.bottom(), 100, 3); // the text starts at the anchor
  EXPECT_NEAR(box.right(), 199, 1);  // and its glyphs stand left of the baseline
}

TEST_F(TextTest, RotatedRightJustifiedTextRotatesItsStartAboutTheAnchor) {
  // Width 600 FIG (40 px) right-justified at a quarter turn: the baseline
  // starts 40 px below the anchor.
  std::unique_ptr<FigText> text(makeText("Wg", 2, static_cast<float>(M_PI / 2)));
  text->width = 600;
  text->cachedZoom = 1.0f;
  Canvas reference(400, 200);
  // The start lies 40 pixels left of the anchor before turning; a quarter turn counterclockwise
  // carries (-40, 0) to (0, 40), hence 100 + 40 = 140.
  reference.painter->translate(200, 140);
  reference.painter->rotate(-90.0);
  reference.painter->setFont(screenFont(16, 27));
  reference.painter->setPen(QColor(Qt::black));
  reference.painter->drawText(0, 0, "Wg");
  EXPECT_EQ(paint(text.get()), reference.finish());
}

TEST_F(TextTest, AnchorArgumentMovesTheText) {
  std::unique_ptr<FigText> moved(makeText("Moved", 1));
  std::unique_ptr<FigText> at(makeText("Moved", 1));
  at->x = 1500;
  at->y = 2250;
  Canvas canvas(400, 200);
  // The text itself still says (3000, 1500), so the match shows that the position comes from the
  // arguments and not from its own x and y.
  pw_text(&canvas.ctx, 1500, 2250, PaintNormal, moved.get());
  EXPECT_EQ(canvas.finish(), paint(at.get()));
}

TEST_F(TextTest, ScrollOffsetsShiftTheText) {
  std::unique_ptr<FigText> text(makeText("Scroll"));
  Canvas canvas(400, 200);
  // Offsets are in pixels and move the picture left and up: 50 * 15 = 750 and 20 * 15 = 300 units
  // are taken off the text painted without them.
  canvas.ctx.shiftX = 50;
  canvas.ctx.shiftY = 20;
  pw_text(&canvas.ctx, text->x, text->y, PaintNormal, text.get());
  std::unique_ptr<FigText> shifted(makeText("Scroll"));
  shifted->x -= 750;
  shifted->y -= 300;
  EXPECT_EQ(canvas.finish(), paint(shifted.get()));
}

// A text whose anchor lies off the canvas still paints the glyphs that reach
// into it: the same text painted on a larger canvas holding the anchor shows
// the same pixels where the two overlap.
TEST_F(TextTest, AnchorOffTheCanvasStillShowsWhatReachesIn) {
  struct Case {
    const char *text;
    int justification;
    float angle;
    int px, py; // anchor pixel on the 400 x 200 canvas
  };
  const float quarter = static_cast<float>(M_PI / 2);
  for (const Case &c :
       {Case{"Right-justified text reaching in", 2, 0.0f, 600, 100},
        Case{"Left text starting before the edge", 0, 0.0f, -150, 100},
        Case{"Centred words wider than the canvas itself", 1, 0.0f, 200, 215},
        Case{"Upwards from below", 0, quarter, 200, 260}, Case{"ggggg", 0, 0.0f, 100, -3}}) {
    auto make = [&] {
      FigText *t = makeText(QString::fromLatin1(c.text), c.justification, c.angle);
      t->x = c.px * 15;
      t->y = c.py * 15;
      return std::unique_ptr<FigText>(t);
    };
    std::unique_ptr<FigText> small = make(), large = make();
    Canvas canvas(400, 200);
    pw_text(&canvas.ctx, small->x, small->y, PaintNormal, small.get());
    Canvas wide(1000, 700);
    // Negative offsets push the picture 300 pixels right and down, which brings every anchor onto
    // the larger canvas: -150 lands at 150, 600 at 900 and 260 at 560. The small canvas's area
    // then begins at (300, 300).
    wide.ctx.shiftX = wide.ctx.shiftY = -300;
    pw_text(&wide.ctx, large->x, large->y, PaintNormal, large.get());
    const QImage shown = canvas.finish();
    // Two blank images are equal too, so something must be seen before the comparison means
    // anything.
    EXPECT_FALSE(inkBox(shown).isNull()) << c.text;
    EXPECT_EQ(shown, wide.finish().copy(300, 300, 400, 200)) << c.text;
  }
}

TEST_F(TextTest, ColourFollowsThePaintMode) {
  std::unique_ptr<FigText> text(makeText("HHHH"));
  text->color = 4;
  const QImage red = paint(text.get());
  // Row 90 crosses the stems of the H, 10 pixels above the baseline. The leftmost column may be
  // blended with the background, so the next one is accepted as well.
  EXPECT_TRUE(red.pixel(inkBox(red).left(), 90) == qRgb(255, 0, 0) ||
              red.pixel(inkBox(red).left() + 1, 90) == qRgb(255, 0, 0));
  // -1 is the default colour and paints black.
  text->color = -1;
  const QImage black = paint(text.get());
  bool sawBlack = false;
  for (int x = 195; x < 215; ++x)
    sawBlack |= (black.pixel(x, 90) & 0xffffff) == 0;
  EXPECT_TRUE(sawBlack);
  const QImage dimmed = paint(text.get(), PaintDimmed);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      ASSERT_GE(qRed(dimmed.pixel(x, y)), 0xcc); // black dims to #cccccc
}

TEST_F(TextTest, HiddenAndUnknownModesPaintNothing) {
  std::unique_ptr<FigText> text(makeText("Hidden", 1, 0.7f));
  // 0 and 7 stand for values that are no paint mode. The text is centred and turned, so the check
  // in paint() also sees that such a call leaves the painter unturned.
  for (int mode : {int(PaintHidden), 0, 7})
    EXPECT_TRUE(inkBox(paint(text.get(), mode)).isNull()) << mode;
  // A missing context or text must be taken quietly; these two calls pass by not crashing.
  pw_text(nullptr, 0, 0, PaintNormal, text.get());
  Canvas canvas;
  pw_text(&canvas.ctx, 0, 0, PaintNormal, nullptr);
}

TEST_F(TextTest, LatexFontsLookLikeThePostScriptFontOfTheSameIndex) {
  std::unique_ptr<FigText> latex(makeText("italic"));
  // LaTeX font 3 is named "italic", yet on the screen it takes entry 3 of the PostScript map, so
  // it shows bold as well.
  latex->font = 3;
  latex->fontFlags = 0;
  std::unique_ptr<FigText> ps(makeText("italic"));
  ps->font = 3;
  ps->fontFlags = 4;
  EXPECT_EQ(paint(latex.get()), paint(ps.get()));
  EXPECT_EQ(fontmapQt[3].psName, QString("Times Bold Italic"));
  const QFontInfo info(screenFont(3, 27));
  EXPECT_TRUE(info.italic());
  EXPECT_EQ(info.weight(), 700);
}

} // namespace

// The box of a text covers every pixel painted for it, for every font of the
// map at sizes where the painted size exceeds the point size taken as pixels.
TEST_F(TextTest, BoundsCoverThePaintedInkOfLargeText) {
  for (int size : {16, 24, 48}) {
    for (int font = 0; font < FONTMAP_COUNT; ++font) {
      // Accented capitals reach highest and g, j and y lowest, so the ink spans nearly the full
      // height of each font.
      std::unique_ptr<FigText> text(makeText(QStringLiteral("\u00c1Mgjy\u00c9"), 0, 0.0f));
      text->font = font;
      text->fontSize = size;
      // Pixel row 160 of 300, which leaves room on both sides for 48 points, or 53 pixels.
      text->y = 2400;
      Canvas canvas(700, 300);
      pw_text(&canvas.ctx, text->x, text->y, PaintNormal, text.get());
      int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
      text->getBounds(&canvas.ctx, &xmin, &ymin, &xmax, &ymax, true, true);
      const QImage &image = canvas.finish();
      // Both start outside the image, so a canvas without ink leaves inkBottom at -1 and is caught
      // before the bounds are compared.
      int inkTop = image.height(), inkBottom = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
          }
      ASSERT_GE(inkBottom, 0) << "font " << font << " size " << size;
      // One pixel is 15 FIG units; allow the one-pixel rounding of the edges.
      EXPECT_LE(ymin / 15, inkTop + 1) << "font " << font << " size " << size;
      EXPECT_GE(ymax / 15, inkBottom - 1) << "font " << font << " size " << size;
    }
  }
}

// A text painted once and then changed in place paints as a fresh text with
// the new content would, whatever changed: glyphs laid out for the old
// content are never reused for the new.
TEST_F(TextTest, TextChangedInPlacePaintsLikeAFreshOne) {
  struct Change {
    const char *what;
    // A function, so that exactly the same change can be made to the painted text and to the fresh
    // one.
    void (*apply)(FigText *);
  };
  // Each change is large enough to show: turns are painted in whole degrees and 0.2 radians are
  // about 11 of them, and going from 24 to 30 points goes from 27 to 33 pixels.
  const Change changes[] = {
      {"characters", [](FigText *t) { t->text = QStringLiteral("WWWW"); }},
      {"one character", [](FigText *t) { t->text = QStringLiteral("HHHI"); }},
      {"font", [](FigText *t) { t->font = 4; }},
      {"size", [](FigText *t) { t->fontSize = 30; }},
      {"angle", [](FigText *t) { t->angle += 0.2f; }},
      {"colour", [](FigText *t) { t->color = 4; }},
  };
  // Upright and turned texts.
  for (const float angle : {0.0f, 0.7f})
    for (const Change &change : changes) {
      std::unique_ptr<FigText> text(makeText("HHHH", 0, angle));
      const QImage before = paint(text.get());
      // cachedZoom is left alone, so the stored width may still be that of the old content. The
      // texts are left-justified, where the width does not move the start.
      change.apply(text.get());
      std::unique_ptr<FigText> fresh(makeText("HHHH", 0, angle));
      change.apply(fresh.get());
      const QImage expected = paint(fresh.get());
      fresh.reset();
      const QImage after = paint(text.get());
      // Guards the comparison below: a change that did not show would let old glyphs pass as new
      // ones.
      EXPECT_NE(after, before) << change.what << " at " << angle;
      EXPECT_EQ(after, expected) << change.what << " at " << angle;
    }
}

} // namespace TRAZEL_UNITY_ID
