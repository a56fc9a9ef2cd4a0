// What a read leaves measured: every compound's corners and the drawing's box
// must be the boxes measured anew from the objects, however deeply the
// compounds nest and whether or not the figure was shifted; and a file read
// from disk in chunks must give what the same bytes give read at once.
#include "fig_test_util.h"

#include "fig/TrazelTextStream.h"
#include "fig/fontMetrics.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/grid.h"

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using figtest::header32;

class FigReadMeasures : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }

  // The object lines of the kitchen-sink figure: every kind, arrowheads,
  // thick lines with every join, rotated ellipses and texts, a compound.
  static QByteArray kitchenBody() {
    const QByteArray file =
        testsupport::readFile(QStringLiteral(TRAZEL_SOURCE_DIR "/tests/data/kitchen_sink.fig"));
    QList<QByteArray> lines = file.split('\n');
    lines.remove(0, 9);
    return lines.join('\n') + '\n';
  }

  // The body three times: at the top, in a compound, and in a compound
  // inside that one, next to an empty compound. The corners in the file are
  // wrong on purpose: reading must measure them.
  static QByteArray nested(const QByteArray &extra = QByteArray()) {
    const QByteArray body = kitchenBody();
    return header32() + "6 1 2 3 4\n" + body + "6 0 0 0 0\n" + body + "6 9 9 9 9\n-6\n" + extra +
           "-6\n-6\n" + body;
  }

  // Each compound's corners against its box measured anew, at every depth.
  static void expectCornersMeasured(CFigContext *ctx, QList<FigObject *> *list, int *compounds) {
    for (FigObject *o : std::as_const(*list)) {
      if (o->objectType != O_COMPOUND)
        continue;
      auto *c = static_cast<FigCompound *>(o);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      c->getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
      EXPECT_EQ(c->upperLeft.x, x0);
      EXPECT_EQ(c->upperLeft.y, y0);
      EXPECT_EQ(c->lowerRight.x, x1);
      EXPECT_EQ(c->lowerRight.y, y1);
      ++*compounds;
      expectCornersMeasured(ctx, c->members, compounds);
    }
  }

  static void expectDrawingBoxMeasured(CFigContext *ctx) {
    FigDrawing &d = ctx->drawing;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    d.getBounds(ctx, &x0, &y0, &x1, &y1, false, true);
    EXPECT_EQ(d.upperLeft.x, x0);
    EXPECT_EQ(d.upperLeft.y, y0);
    EXPECT_EQ(d.lowerRight.x, x1);
    EXPECT_EQ(d.lowerRight.y, y1);
  }
};

TEST_F(FigReadMeasures, NestedCompoundsHoldTheirMeasuredBoxes) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, nested()));
  int compounds = 0;
  expectCornersMeasured(&ctx, &ctx.drawing.objects, &compounds);
  EXPECT_EQ(compounds, 6); // three of the file's own, one per kitchen-sink copy
  expectDrawingBoxMeasured(&ctx);
  // The box is not empty: it holds the whole kitchen sink.
  EXPECT_LT(ctx.drawing.upperLeft.x, 700);
  EXPECT_GT(ctx.drawing.lowerRight.x, 8000);
}

TEST_F(FigReadMeasures, BoxesAreMeasuredWhetherOrNotTheFigureIsShifted) {
  // A thick line with a head reaching left of the page, deep inside.
  const QByteArray negative = "2 1 0 4 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
                              "\t1 1 2.00 120.00 240.00\n\t 300 700 -250 900\n";
  for (const int answer : {hooks::No, hooks::Yes}) {
    SCOPED_TRACE(answer == hooks::Yes ? "shifted" : "left in place");
    hooks.answers.push_back(answer);
    hooks.messageTexts.clear();
    CFigContext ctx;
    ctx.gridIndex = 0;
    ASSERT_TRUE(figtest::loadBytes(&ctx, nested(negative)));
    ASSERT_EQ(hooks.messageTexts.size(), 1); // the question was asked
    expectDrawingBoxMeasured(&ctx);
    if (answer == hooks::Yes) {
      EXPECT_GT(ctx.drawing.upperLeft.x, -250);
    } else {
      EXPECT_LT(ctx.drawing.upperLeft.x, -250);
      int compounds = 0;
      expectCornersMeasured(&ctx, &ctx.drawing.objects, &compounds);
      EXPECT_EQ(compounds, 6);
    }
  }
}

TEST_F(FigReadMeasures, MovedAndRescaledReadsMeasureTheirBoxAnew) {
  CFigContext ctx;
  const QString path = testsupport::tempPath(QStringLiteral("moved.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, nested()));
  FigDrawing moved;
  ASSERT_EQ(read_fig(&ctx, path, &moved, true, 37, -11), 0);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  moved.getBounds(&ctx, &x0, &y0, &x1, &y1, false, true);
  EXPECT_EQ(moved.upperLeft.x, x0);
  EXPECT_EQ(moved.upperLeft.y, y0);
  EXPECT_EQ(moved.lowerRight.x, x1);
  EXPECT_EQ(moved.lowerRight.y, y1);

  QByteArray file = nested();
  file.replace("1200 2\n", "1000 2\n");
  CFigContext scaled;
  ASSERT_TRUE(figtest::loadBytes(&scaled, file, QStringLiteral("scaled.fig")));
  expectDrawingBoxMeasured(&scaled);
}

// Texts are measured once the whole file is read, a font size at a time;
// each must measure what it measures on its own, in every font, size and
// string, repeated labels, texts inside compounds and a long text included.
TEST_F(FigReadMeasures, TextsMeasureWhatTheyMeasureOneByOne) {
  QByteArray file = header32() + "6 0 0 0 0\n";
  const char *strings[] = {"Part 1 / Qy", "label", "Wg,jq", "label", "x"};
  int count = 0;
  for (int font = -1; font < 35; ++font)
    for (const int size : {1, 6, 11, 12, 30}) {
      const int flags = font % 3 == 0 && font < 6 ? 0 : 4; // some LaTeX fonts
      file += "4 " + QByteArray::number(count % 3) + " 0 50 -1 " + QByteArray::number(font) + ' ' +
              QByteArray::number(size) + " 0.0000 " + QByteArray::number(flags) + " 1 1 " +
              QByteArray::number(300 + 40 * count) + " 900 " + strings[count % 5] + "\\001\n";
      if (++count == 60)
        file += "-6\n";
    }
  // A long text, measured without being shaped as a whole.
  file += "4 0 0 50 -1 0 12 0.0000 4 1 1 300 1200 " + QByteArray("long words ").repeated(450) +
          "\\001\n";
  ++count;
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, file));
  QList<FigText *> texts;
  std::function<void(QList<FigObject *> *)> collect = [&](QList<FigObject *> *list) {
    for (FigObject *o : std::as_const(*list))
      if (o->objectType == O_COMPOUND)
        collect(static_cast<FigCompound *>(o)->members);
      else if (o->objectType == O_TEXT)
        texts.append(static_cast<FigText *>(o));
  };
  collect(&ctx.drawing.objects);
  ASSERT_EQ(texts.size(), count);
  for (FigText *t : std::as_const(texts)) {
    SCOPED_TRACE(QStringLiteral("font %1 size %2 %3")
                     .arg(t->font)
                     .arg(t->fontSize)
                     .arg(t->text)
                     .toStdString());
    const int read[] = {t->width, t->ascent, t->descent, t->height, t->length};
    EXPECT_EQ(t->cachedZoom, ctx.zoom);
    pf_textwidth(&ctx, t, ctx.zoom);
    const int alone[] = {t->width, t->ascent, t->descent, t->height, t->length};
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(read[k], alone[k]) << k;
  }
  int compounds = 0;
  expectCornersMeasured(&ctx, &ctx.drawing.objects, &compounds);
  EXPECT_EQ(compounds, 1);
}

// Reading from a file goes through a buffer refilled in chunks of a
// megabyte, whose unread rest moves to the front at every refill.
TEST_F(FigReadMeasures, ChunkedReadingGivesWhatReadingAtOnceGives) {
  QByteArray file = header32();
  const QByteArray body = kitchenBody();
  for (int i = 0; file.size() < 2600000; ++i) {
    file += "6 0 0 0 0\n# group " + QByteArray::number(i) + "\n" + body + "-6\n";
    // Lines of odd lengths, so that the seams fall anywhere.
    file += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 3\n\t " + QByteArray::number(i % 997) +
            " 5 17 " + QByteArray(static_cast<qsizetype>(i % 7), ' ') + "23\n\t 40 50\n";
  }
  CFigContext fromDisk;
  ASSERT_TRUE(figtest::loadBytes(&fromDisk, file, QStringLiteral("large.fig")));

  CFigContext atOnce;
  TrazelTextStream in(file, FigEncoding::Utf8);
  ASSERT_EQ(read_fig_stream(&atOnce, in, testsupport::tempPath(QStringLiteral("large.fig")),
                            &atOnce.drawing, false, 0, 0),
            0);
  EXPECT_EQ(fromDisk.drawing.objects.size(), atOnce.drawing.objects.size());
  const QByteArray a = figtest::writeBytes(&fromDisk, QStringLiteral("a.fig"));
  const QByteArray b = figtest::writeBytes(&atOnce, QStringLiteral("b.fig"));
  ASSERT_FALSE(a.isEmpty());
  EXPECT_TRUE(a == b);
  EXPECT_GT(a.size(), 2000000);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
