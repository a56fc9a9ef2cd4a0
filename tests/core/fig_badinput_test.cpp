// Bad input never crashes or hangs the reader: each case is reported and the
// rest of the file is read.
#include "fig_test_util.h"

#include "fig/TrazelTextStream.h"
#include "model/settings.h"
#include "render/font.h"

namespace TRAZEL_UNITY_ID {

namespace {

using figtest::header32;

// Built on the hooked fixture because the tests find the reader's reports in hooks.statusMessages.
class FigBadInput : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    // A preference shared by the whole program, set before each test so that no value left by
    // another test decides how the bytes are decoded.
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }
};

// A valid line after the damage shows that reading went on.
const QByteArray tail = "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 10 10 5 5 10 10 15 10\n";

// Each body stands between a good header and the tail ellipse. A case passes when loading
// succeeds, one message starts as expected and, unless tailIsData is set, the last object found is
// that ellipse.
TEST_F(FigBadInput, EachDamageIsReportedAndTheRestIsRead) {
  struct Case {
    const char *name;
    QByteArray body;
    // Only the start is compared, so whatever the reader adds after it does not matter.
    const char *messageStart;
    // A count beyond the object's own data takes the lines after it as
    // points, as FIG files split data freely; the file still reads to its end.
    bool tailIsData = false;
  };
  const Case cases[] = {
      {"huge point count", "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2147483647\n\t 1 2 3 4\n",
       "Invalid number of points (2147483647)", true},
      {"huge spline point count", "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 99999999\n\t 1 2 3 4\n",
       "Invalid number of points (99999999)", true},
      {"negative arrow type",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 1 2\n\t-9 -9 -1 -1 -1\n\t1 1 1e30 1e30 1e30\n"
       "\t 1 2 3 4\n",
       "Invalid arrow type (-9)"},
      {"negative colours", "2 1 0 1 -100 -50 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 1 2 3 4\n",
       "Invalid color (-100)"},
      {"sub-type out of range", "3 77 0 1 0 7 50 -1 -1 0.000 0 0 0 2\n\t 1 2 3 4\n\t 0 0\n",
       "Invalid spline sub-type (77)"},
      {"missing -6", "6 0 0 1 1\n6 0 0 1 1\n", "Missing \"-6\""},
      {"truncated object line", "5 1 0 1\n", "Incomplete object"},
      {"huge values",
       "1 1 0 99999999999 0 7 50 -1 -1 1e300 1 1e300 2147483647 -2147483648 "
       "2147483647 2147483647 0 0 0 0\n",
       "Invalid coordinate"},
      {"garbage line", "\x01\x02\xff garbage\n", "Incorrect object code"},
      {"thickness far out", "2 1 0 -5 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 1 2 3 4\n",
       "Invalid line thickness (-5)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The hooks outlive one pass of the loop. Without this, a message from an earlier case could
    // satisfy the search below.
    hooks.statusMessages.clear();
    CFigContext ctx;
    ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + c.body + tail));
    bool found = false;
    for (const QString &m : std::as_const(hooks.statusMessages))
      found = found || m.startsWith(QString::fromLatin1(c.messageStart));
    EXPECT_TRUE(found) << hooks.statusMessages.join(QLatin1Char('\n')).toStdString();
    if (c.tailIsData)
      continue;
    // The ellipse after the damage is there, at the top level or as the last
    // member of an unclosed compound.
    FigObject *last = ctx.drawing.objects.isEmpty() ? nullptr : ctx.drawing.objects.last();
    // Goes down through the last member of each compound. The case "missing -6" opens two
    // compounds and closes neither, so the ellipse may lie two levels deep. In an empty compound
    // the index is -1, for which value() gives null; that ends the loop and fails the assertion
    // below.
    while (last && last->objectType == O_COMPOUND)
      last = static_cast<FigCompound *>(last)->members->value(
          static_cast<FigCompound *>(last)->members->size() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->objectType, O_ELLIPSE);
  }
}

// Opens 20000 compounds around one ellipse, closes them all and adds a second ellipse. Two
// top-level objects must result: the outermost compound with all it holds, and the ellipse after
// it.
TEST_F(FigBadInput, DeepNestingIsMergedInsteadOfRecursingWithoutEnd) {
  QByteArray body;
  for (int i = 0; i < 20000; ++i)
    body += "6 0 0 1 1\n";
  body += tail;
  for (int i = 0; i < 20000; ++i)
    body += "-6\n";
  body += tail;
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + body));
  EXPECT_EQ(ctx.drawing.objects.size(), 2);
  EXPECT_TRUE(hooks.statusMessages.join(QLatin1Char('\n'))
                  .contains(QStringLiteral("Compound nested too deeply at line 110")));
  EXPECT_EQ(ctx.drawing.objects.last()->objectType, O_ELLIPSE);
}

// Steps of three bytes put the cuts inside numbers, between fields and between records alike. The
// first pass, n = 0, reads an empty input.
TEST_F(FigBadInput, EveryTruncationOfAFullFileReads) {
  // A file with every kind, cut after every few bytes.
  const QByteArray full = header32() +
                          "0 32 #ff8000\n# METADATA <id>1</id>\n6 0 0 100 100\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 1 3\n\t1 1 1.00 60.00 120.00\n"
                          "\t1 1 1.00 60.00 120.00\n\t 0 0 100 100 200 0\n-6\n"
                          "3 5 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n\t 0 0 100 100 200 0\n\t -1 -1 -1\n"
                          "5 1 0 1 0 7 50 -1 -1 0.000 0 1 1 0 15.0 10.0 10 10 15 5 20 10\n"
                          "\t1 1 1.00 60.00 120.00\n"
                          "2 5 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 x.png\n"
                          "\t 0 0 100 0 100 100 0 100 0 0\n" +
                          tail + "4 0 0 50 -1 0 12 0.0000 4 135 1020 100 100 text\\001\n";
  for (qsizetype n = 0; n <= full.size(); n += 3) {
    SCOPED_TRACE(n);
    CFigContext ctx;
    const int r = figtest::readBytes(&ctx, full.left(n));
    // Which result a given length yields is left open, since a cut may leave a readable file or a
    // broken one. Any other code is a failure.
    EXPECT_TRUE(r == 0 || r == READ_EMPTY_FILE || r == READ_REPORTED_FAILURE) << r;
  }
}

// The name passed in is only a label here: the data comes from the stream, yet the context must
// still take the name as its file name.
TEST_F(FigBadInput, InMemoryStreamsReadLikeFiles) {
  CFigContext ctx;
  TrazelTextStream in(header32() + tail, FigEncoding::Utf8);
  EXPECT_EQ(read_fig_stream(&ctx, in, QStringLiteral("memory.fig"), &ctx.drawing, false, 0, 0), 0);
  EXPECT_EQ(ctx.drawing.objects.size(), 1);
  EXPECT_EQ(ctx.fileName, QStringLiteral("memory.fig"));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
