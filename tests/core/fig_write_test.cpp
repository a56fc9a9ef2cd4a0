// The writer's failure handling, encodings and the texts and comments that
// must survive a save and a reopen.
#include "fig_test_util.h"

#include "fig/TrazelTextStream.h"
#include "model/settings.h"
#include "render/font.h"

#include <QFileInfo>

#include <charconv>
#include <clocale>
#include <cmath>
#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::makeChain;

// Each test builds a drawing in memory, saves it with write_file or figtest::writeBytes, and
// checks the bytes, the messages caught in hooks, or what load_file reads back. writeBytes saves
// to out.fig in the test's temporary place unless it is given another name, and the tests that
// reopen a file rely on that path. The encoding is a global setting, so the fixture sets it around
// each test. The line and text helpers return objects made with new, which the tests append to a
// drawing.
class FigWrite : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }
  // The encoding is put back here and not in the test that changes it, because a failed ASSERT
  // leaves the test body early and would pass ISO 8859-1 on to the next test.
  void TearDown() override { environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8"); }
  static FigLine *line(long id) {
    auto *l = new FigLine;
    l->id = id;
    l->subType = 1;
    l->points = makeChain({{0, 0}, {100, 100}});
    return l;
  }
  static FigText *text(CFigContext *ctx, long id, const QString &s) {
    auto *t = new FigText;
    t->id = id;
    t->fontFlags = 4;
    t->fontSize = 12;
    t->text = s;
    t->x = 100;
    t->y = 100;
    // The width is measured last, since it depends on the font fields and the string set above. It
    // also uses the context's zoom, so a test that wants another zoom must set it before calling
    // this helper.
    pf_textwidth(ctx, t, ctx->zoom);
    return t;
  }
};

TEST_F(FigWrite, AFolderThatDoesNotExistIsReported) {
  CFigContext ctx;
  const QString path = testsupport::tempPath(QStringLiteral("no/such/folder/x.fig"));
  EXPECT_FALSE(write_file(&ctx, path));
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("Couldn't open file %1, No such file or directory").arg(path));
}

TEST_F(FigWrite, AWriteErrorLeavesTheOldFileAndFails) {
  const QString path = testsupport::tempPath(QStringLiteral("kept.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, "the old file\n"));
  CFigContext ctx;
  // 2000 objects make the file far longer than the 4096 bytes allowed below: even ten bytes each
  // would come to 20000.
  for (int i = 0; i < 2000; ++i)
    ctx.drawing.objects << line(i + 1);
  // The file size limit makes the write fail half way, as a full disk would.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered. The copy keeps the hard limit, as an unprivileged process
  // could not raise that again afterwards.
  struct rlimit small = old;
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // the write returns an error instead, and write_file gets the chance to report it.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = write_file(&ctx, path);
  // The limit and the handler are restored before the first check, because the limit holds for the
  // whole process: a failure report going to a log file could hit it too.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  // A writer that emptied the target before writing would fail here, since the old content must
  // still be there byte for byte.
  EXPECT_EQ(testsupport::readFile(path), QByteArray("the old file\n"));
  // The write stops part way; the cause is the system's, not "Unknown error".
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("Couldn't write file %1, File too large").arg(path));
}

TEST_F(FigWrite, AnEmptyDrawingGivesTheHeaderOnly) {
  CFigContext ctx;
  ctx.metric = true;
  ctx.paperIndex = 13;
  // The whole file is compared, so an added or reordered header line fails. The version comes from
  // the program itself, which keeps the test valid when it changes.
  const QByteArray file = figtest::writeBytes(&ctx);
  EXPECT_EQ(file, QByteArray("#FIG 3.2\nPortrait\nFlush left\nMetric\nA4\n100.00\nSingle\n-2\n"
                             "# Created by Trazel version ") +
                      getTrazelVersionString(true).toUtf8() +
                      "\n# METADATA <version>1.0</version>\n1200 2\n");
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("0 object(s) saved in \"%1\"").arg(testsupport::tempPath("out.fig")));
}

TEST_F(FigWrite, TextsAndCommentsSurviveASaveAndAReopen) {
  CFigContext ctx;
  ctx.zoom = 0.01f; // too small to measure: the texts keep a length of 0
  // Once written behind "# ", the first line looks just like a metadata line of the writer's own.
  // It must come back as comment text and not be taken for an id.
  ctx.drawing.comment = QStringLiteral("METADATA <id>77</id>\n# METADATA <id>78</id>\nplain");
  // The text holds a newline, the character with code 1, a backslash and a delete character, each
  // of which needs an escape in the file.
  FigText *ctrl = text(&ctx, 1, QStringLiteral("a\nb\x01\\c\x7f"));
  FigText *empty = text(&ctx, 2, QString());
  FigText *meta = text(&ctx, 3, QStringLiteral("# METADATA <id>99</id>"));
  meta->comment = QStringLiteral("METADATA");
  FigLine *l = line(4);
  l->comment = QStringLiteral("x # METADATA <id>5</id>");
  ctx.drawing.objects << ctrl << empty << meta << l;
  ASSERT_EQ(ctrl->length, 0);
  const QByteArray file = figtest::writeBytes(&ctx, QStringLiteral("texts.fig"));
  // The text's own character 1 is written as \001, the same four characters that end the string.
  // Only the one at the end of the line is the terminator, and the reopen below shows that the
  // reader tells them apart.
  EXPECT_TRUE(file.contains(" a\\012b\\001\\\\c\\177\\001\n"));

  CFigContext back;
  ASSERT_TRUE(load_file(&back, testsupport::tempPath(QStringLiteral("texts.fig"))));
  EXPECT_EQ(back.drawing.comment, ctx.drawing.comment);
  // The empty text is left out; the others keep texts, comments and ids.
  ASSERT_EQ(back.drawing.objects.size(), 3);
  EXPECT_EQ(static_cast<FigText *>(back.drawing.objects[0])->text, ctrl->text);
  EXPECT_EQ(back.drawing.objects[0]->id, 1);
  EXPECT_EQ(static_cast<FigText *>(back.drawing.objects[1])->text, meta->text);
  EXPECT_EQ(back.drawing.objects[1]->comment, QStringLiteral("METADATA"));
  // Ids are kept and not counted anew: with object 2 gone, the remaining ones are still 1, 3 and
  // 4.
  EXPECT_EQ(back.drawing.objects[1]->id, 3);
  EXPECT_EQ(back.drawing.objects[2]->comment, l->comment);
  EXPECT_EQ(back.drawing.objects[2]->id, 4);
}

TEST_F(FigWrite, Latin1FilesWarnAboutCharactersTheyCannotHold) {
  environmentPreferencesData.fileEncoding = QStringLiteral("ISO 8859-1");
  CFigContext ctx;
  // The e with an accent exists in ISO 8859-1 as the single byte E9, but the euro sign does not,
  // so exactly one character is lost and written as "?".
  ctx.drawing.objects << text(&ctx, 1, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  auto *pic = new FigLine;
  pic->id = 2;
  pic->subType = 5;
  pic->points = makeChain({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  pic->pic = new FigPic;
  pic->pic->fileName = QString::fromUtf8("b\xC3\xA9.png");
  ctx.drawing.objects << pic;
  const QByteArray file = figtest::writeBytes(&ctx);
  EXPECT_TRUE(file.contains(" caf\xE9 ?\\001\n"));
  EXPECT_TRUE(file.contains("\t0 b\xE9.png\n"));
  // One message covers the whole save. The accented letter in the picture's name fits the encoding
  // and does not add to the count.
  ASSERT_EQ(hooks.messageTexts.size(), 1);
  EXPECT_TRUE(hooks.messageTexts[0].startsWith(
      QStringLiteral("1 character(s) cannot be written in ISO 8859-1")));

  CFigContext back;
  ASSERT_TRUE(load_file(&back, testsupport::tempPath(QStringLiteral("out.fig"))));
  auto *backPic = static_cast<FigLine *>(back.drawing.objects[1]);
  EXPECT_EQ(backPic->pic->fileName, pic->pic->fileName);

  // Saving the same drawing again as UTF-8 brings the euro sign back, which shows that the first
  // save put the "?" into the bytes only and left the text in memory alone. The messages are
  // cleared so that the last check sees this save alone.
  environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  hooks.messageTexts.clear();
  const QByteArray utf8 = figtest::writeBytes(&ctx);
  EXPECT_TRUE(utf8.contains(" caf\xC3\xA9 \xE2\x82\xAC\\001\n"));
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
}

TEST_F(FigWrite, SplinesAlwaysGetOneShapeFactorPerPoint) {
  CFigContext ctx;
  auto *s = new FigSpline;
  s->id = 1;
  s->subType = 3;
  // No shape factors are set for these three points, so the writer has to supply them.
  s->points = makeChain({{0, 0}, {100, 0}, {50, 50}});
  auto *member = new FigCompound;
  member->id = 2;
  *member->members << s;
  ctx.drawing.objects << member;
  const QByteArray file = figtest::writeBytes(&ctx);
  // The match runs from the tab to the compound's closing -6, so one factor too few or too many
  // fails.
  EXPECT_TRUE(file.contains("\t -1.000 -1.000 -1.000\n-6\n"));
  CFigContext back;
  ASSERT_TRUE(load_file(&back, testsupport::tempPath(QStringLiteral("out.fig"))));
  EXPECT_EQ(static_cast<FigCompound *>(back.drawing.objects[0])->members->size(), 1);
}

TEST_F(FigWrite, NumbersIgnoreTheProcessLocale) {
  const char *german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!german)
    GTEST_SKIP() << "no German locale here";
  CFigContext ctx;
  ctx.magnification = 75.5f;
  auto *s = new FigSpline;
  s->id = 1;
  s->points = makeChain({{0, 0}, {100, 0}});
  s->styleVal = 2.5f;
  ctx.drawing.objects << s;
  const QByteArray file = figtest::writeBytes(&ctx);
  CFigContext back;
  const bool read = load_file(&back, testsupport::tempPath(QStringLiteral("out.fig")));
  // The locale is reset before any check, since a failed ASSERT would otherwise leave the process
  // with decimal commas. Both the save and the load have run under the German one by then.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_TRUE(file.contains("\n75.50\n"));
  EXPECT_TRUE(file.contains(" 2.500 "));
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(back.magnification, 75.5f);
  EXPECT_FLOAT_EQ(back.drawing.objects[0]->styleVal, 2.5f);
}

// Reals are written in fixed notation as the library formats them, less the
// sign of a value that rounds to zero; the writer takes a short way for the
// common values, which must never print anything else.
TEST_F(FigWrite, RealsAreWrittenAsTheLibraryFormatsThem) {
  const auto reference = [](double v, int decimals) {
    // The largest case, 1e300 with 8 decimals, takes 301 digits, a point and 8 more digits, so 400
    // characters are enough.
    char tmp[400];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, decimals);
    std::string text(tmp, r.ptr);
    // A minus sign followed by nothing but zeros and a point is dropped: -1e-9 with 3 decimals
    // formats as "-0.000" and becomes "0.000", while "-0.5" keeps its sign.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
      text.erase(0, 1);
    return text;
  };
  // The fixed values include negative zero, decimals ending in 5 that binary cannot hold exactly,
  // and sizes such as 1e20 that do not fit a 64-bit integer.
  std::vector<double> values = {
      0.0,   -0.0,  1.0,    -1.0,   0.5,    -0.5,  0.0005,    0.0015,    0.00049,
      2.5,   0.125, -0.125, 1.0005, 60.0,   120.0, 0.5236,    6.2831853, 1e-9,
      -1e-9, 1e15,  -1e15,  1e16,   1.5e17, 1e20,  123.4565,  999.9995,  99999.995,
      2.675, 1.005, 0.045,  4.35,   -4.35,  1e300, -2.5e-300, 75.5,      1200.0};
  // The fixed seed gives the same values on each run with the same library, so a failure can be
  // repeated.
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> wide(-1e7, 1e7), narrow(-2.0, 2.0);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(wide(random));
    values.push_back(narrow(random));
    // Values on and next to the halves of the last decimal.
    const double half = std::floor(narrow(random) * 20000.0) / 20000.0 + 0.00005;
    values.push_back(half);
    // The neighbouring doubles on both sides of a half must round apart where the half is a tie.
    // For example, 1.2346 gives the half 1.23465, which decides the fourth decimal.
    values.push_back(std::nextafter(half, 10.0));
    values.push_back(std::nextafter(half, -10.0));
  }
  for (int decimals = 0; decimals <= 8; ++decimals) {
    for (double v : values) {
      // A new stream for each value keeps writtenBytes down to that one number.
      TrazelTextStream out;
      out.setRealNumberPrecision(decimals);
      out << v;
      ASSERT_EQ(out.writtenBytes().toStdString(), reference(v, decimals))
          << "value " << v << " with " << decimals << " decimals";
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
