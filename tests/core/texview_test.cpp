// LaTeX previews of special texts with the real latex, dvips and gs.
#include "Builders.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/settings.h"
#include "render/TexView.h"
#include "render/font.h"
#include "render/paintMode.h"
#include "render/texBatch.h"
#include "render/u_draw.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;
using rendertest::inkBox;

namespace {

class TexPreview : public ::testing::Test {
protected:
  void SetUp() override {
    saved = texViewPreferencesData;
    installFontSubstitutions();
    texViewPreferencesData.renderSpecialTextUsingTex = true;
    texViewPreferencesData.useDefaultTempDir = true;
  }
  void TearDown() override { texViewPreferencesData = saved; }

  static bool haveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("latex")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dvips")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty();
  }

  static std::unique_ptr<FigText> specialText(const QString &s, int just = 0) {
    std::unique_ptr<FigText> t(makeText(1, s, 1200, 1500));
    t->font = 1;
    t->fontSize = 12;
    t->fontFlags = 2;
    t->subType = just;
    return t;
  }

  // What a plain painting of the text gives.
  static QImage plain(FigText *t, float zoom = 1.0f) {
    Canvas canvas(300, 200);
    canvas.ctx.zoom = zoom;
    pw_text(&canvas.ctx, t->x, t->y, PaintNormal, t);
    return canvas.finish().copy();
  }

  // The text painted once its preview had the time to arrive.
  static QImage painted(FigText *t, float zoom = 1.0f, int activeDepth = 1) {
    Canvas canvas(300, 200);
    canvas.ctx.zoom = zoom;
    if (!activeDepth) {
      canvas.ctx.activeLayers[t->depth] = false;
      canvas.ctx.paintMode = PaintDimmed;
    }
    t->draw(&canvas.ctx);
    waitForTexPreviews(&canvas.ctx);
    canvas.finish().fill(Qt::white);
    canvas.restart();
    t->draw(&canvas.ctx);
    return canvas.finish().copy();
  }

  TexViewPreferencesData saved;
};

} // namespace

TEST_F(TexPreview, FontAndColourCommands) {
  auto t = specialText(QStringLiteral("abc"));
  EXPECT_EQ(getTexColorCommand(QColor(255, 0, 0)), QStringLiteral("\\color[rgb]{1,0,0}"));
  EXPECT_EQ(getTexFontCommand(t.get()),
            QStringLiteral("{\\fontsize{12}{14.4pt}\\fontfamily{\\rmdefault}\\fontseries{"
                           "\\mddefault}\\fontshape{\\updefault}\\selectfont abc}"));
  t->font = 9;
  t->fontSize = 60;
  EXPECT_EQ(getTexFontCommand(t.get()),
            QStringLiteral("{\\fontsize{41}{49.2pt}\\fontfamily{\\sfdefault}\\fontseries{"
                           "\\mddefault}\\fontshape{\\updefault}\\selectfont abc}"));
}

// The source is UTF-8 and says so, whatever encoding the template names.
TEST_F(TexPreview, SourceIsUtf8WithMatchingEncoding) {
  auto t = specialText(QStringLiteral("Grüße €"));
  const QString path = QDir::tempPath() + QStringLiteral("/trazel-texview-test.tex");
  ASSERT_TRUE(writeTexFile(path, t.get(), QColor(0, 0, 0)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains(QStringLiteral("Grüße €").toUtf8()));
  EXPECT_TRUE(bytes.contains("\\usepackage[utf8]{inputenc}"));
  EXPECT_FALSE(bytes.contains("latin1"));
  EXPECT_TRUE(bytes.contains("\\color[rgb]{0,0,0}"));
  file.remove();
  EXPECT_FALSE(writeTexFile(QStringLiteral("/nonexistent-folder/x.tex"), t.get(), Qt::black));
}

// latex always runs non-interactively, goes on past errors (a batch of texts
// must not stop at one bad text) and may not run shell commands, whatever
// the template says; a folder with blanks stays one argument.
TEST_F(TexPreview, LatexArgumentsAreSafe) {
  texViewPreferencesData.latexCommand =
      QStringLiteral("latex -interaction=batchmode --shell-escape -halt-on-error "
                     "-output-directory TEMPDIR -jobname OUTFILE TEMPDIR/INFILE");
  const QStringList words = latexCommandWords(QStringLiteral("texclip.tex"),
                                              QStringLiteral("texclip"), QStringLiteral("/t m/p"));
  ASSERT_FALSE(words.isEmpty());
  EXPECT_EQ(words.first(), QStringLiteral("latex"));
  EXPECT_TRUE(words.contains(QStringLiteral("-interaction=nonstopmode")));
  EXPECT_FALSE(words.contains(QStringLiteral("-halt-on-error")));
  EXPECT_TRUE(words.contains(QStringLiteral("-no-shell-escape")));
  EXPECT_FALSE(words.contains(QStringLiteral("-interaction=batchmode")));
  EXPECT_FALSE(words.contains(QStringLiteral("--shell-escape")));
  EXPECT_TRUE(words.contains(QStringLiteral("/t m/p")));
  EXPECT_TRUE(words.contains(QStringLiteral("/t m/p/texclip.tex")));
}

// A special text shows the typeset image at its justified position, and the
// cache spares the programs a second run at the same zoom and mode.
TEST_F(TexPreview, RendersImageAndCachesIt) {
  if (!haveTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  auto t = specialText(QStringLiteral("Wave $x^2$"));
  const QImage first = painted(t.get());
  EXPECT_FALSE(t->texCallFailed);
  ASSERT_TRUE(t->images[0].contains(80));
  EXPECT_NE(first, plain(t.get()));
  const QRect ink = inkBox(first);
  ASSERT_FALSE(ink.isNull());
  // Left-justified at x = 1200 (pixel 80), standing on the baseline (pixel
  // 100).
  EXPECT_LE(std::abs(ink.left() - 80), 2);
  EXPECT_LE(std::abs(ink.bottom() - 100), 3);

  // With latex gone the cached image still shows: nothing ran.
  texViewPreferencesData.latexCommand = QStringLiteral("/nonexistent/latex TEMPDIR/INFILE");
  EXPECT_EQ(painted(t.get()), first);
  EXPECT_FALSE(t->texCallFailed);
  // A new zoom needs a new run, which now fails: plain text from then on.
  const QImage zoomed = painted(t.get(), 2.0f);
  EXPECT_TRUE(t->texCallFailed);
  EXPECT_EQ(zoomed, plain(t.get(), 2.0f));
}

// Centred and right-justified images are placed like the text.
TEST_F(TexPreview, JustifiedPlacement) {
  if (!haveTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  auto centred = specialText(QStringLiteral("abc"), 1);
  const QRect c = inkBox(painted(centred.get()));
  ASSERT_FALSE(c.isNull());
  EXPECT_LE(std::abs((c.left() + c.right()) / 2 - 80), 2);
  auto right = specialText(QStringLiteral("abc"), 2);
  const QRect r = inkBox(painted(right.get()));
  ASSERT_FALSE(r.isNull());
  EXPECT_LE(std::abs(r.right() - 80), 2);
  // Descender letters push the image down so the base line stays in place.
  auto descender = specialText(QStringLiteral("gy"));
  const QRect d = inkBox(painted(descender.get()));
  ASSERT_FALSE(d.isNull());
  EXPECT_GT(d.bottom(), 100);
}

// Dimmed texts are typeset again in their dimmed colour and kept apart.
TEST_F(TexPreview, DimmedModeCachedSeparately) {
  if (!haveTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  auto t = specialText(QStringLiteral("abc"));
  t->depth = 5;
  const QImage normal = painted(t.get());
  const QImage dimmed = painted(t.get(), 1.0f, 0);
  EXPECT_TRUE(t->images[0].contains(80));
  EXPECT_TRUE(t->images[1].contains(80));
  EXPECT_NE(normal, dimmed);
}

// Without latex the text is plain and later paints run nothing.
TEST_F(TexPreview, MissingLatexGivesPlainText) {
  texViewPreferencesData.latexCommand =
      QStringLiteral("/nonexistent/latex -jobname OUTFILE TEMPDIR/INFILE");
  auto t = specialText(QStringLiteral("abc"));
  EXPECT_EQ(painted(t.get()), plain(t.get()));
  EXPECT_TRUE(t->texCallFailed);
  EXPECT_TRUE(t->images[0].isEmpty());
}

// A LaTeX error is a failure: the text is plain, never the image an earlier
// preview left behind.
TEST_F(TexPreview, LatexErrorNeverShowsAnEarlierImage) {
  if (!haveTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  auto good = specialText(QStringLiteral("Earlier"));
  painted(good.get());
  ASSERT_FALSE(good->texCallFailed);
  auto bad = specialText(QStringLiteral("\\undefinedcommandhere{x}"));
  EXPECT_EQ(painted(bad.get()), plain(bad.get()));
  EXPECT_TRUE(bad->texCallFailed);
}

} // namespace TRAZEL_UNITY_ID
