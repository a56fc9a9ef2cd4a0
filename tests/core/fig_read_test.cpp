// The reader on real files: header failures, the repair and drop table with
// its messages and line numbers, FIG 3.1, rescaling, shifting, ids, links,
// comments, texts and encodings.
#include "fig_test_util.h"

#include "fig/globals.h"
#include "fig/paper.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/grid.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using figtest::header32;

// Base of the reader tests: reads go through figtest, and the messages they cause are collected in
// hooks, where the tests look them up.
class FigRead : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    // The preference is global and the encoding test below changes it, so it is set again before
    // each test of this fixture.
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }
  // The messages shown, in order, must include the expected ones in order.
  void expectMessages(const QStringList &expected) {
    // The search resumes one past the last match, which enforces the order but allows other
    // messages in between. A missing message leaves the position alone, so the ones after it are
    // still looked for. An empty expected list checks nothing.
    qsizetype at = 0;
    for (const QString &m : expected) {
      const qsizetype found = hooks.statusMessages.indexOf(m, at);
      EXPECT_GE(found, 0) << "missing message: " << m.toStdString() << "\nshown:\n"
                          << hooks.statusMessages.join(QLatin1Char('\n')).toStdString();
      if (found >= 0)
        at = found + 1;
    }
  }
  // Matches a whole message, not a part of one, and pays no heed to its place in the order.
  bool shown(const QString &m) const { return hooks.statusMessages.contains(m); }
};

// ---- Header -------------------------------------------------------------------------

struct HeaderCase {
  const char *name;
  QByteArray bytes;
  int result;
  const char *message; // status message, or null
};

TEST_F(FigRead, HeaderFailuresAreReportedWithTheirResult) {
  // The eight valid header lines after the magic one, for the cases where just the first line is
  // at fault.
  const QByteArray rest = "Landscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n";
  // From "no orientation" on, each file ends one header line later, or has a bad one there, and
  // the message must name the line that is then wanted. Adding a header line to the reader means
  // adding a step here. The long line of x has no line end in a whole megabyte.
  const HeaderCase cases[] = {
      {"empty file", "", READ_EMPTY_FILE, nullptr},
      {"first line only", "#FIG 3.2\n", READ_EMPTY_FILE, nullptr},
      {"a blank line only", " \n", READ_EMPTY_FILE, nullptr},
      {"one line of something else", QByteArray(1 << 20, 'x'), READ_REPORTED_FAILURE,
       "Not a Fig file"},
      {"lower-case magic", "#fig 3.2\n" + rest, READ_REPORTED_FAILURE, "Not a Fig file"},
      {"newer version", "#FIG 3.3\n" + rest, READ_REPORTED_FAILURE,
       "You must have a NEWER version of Trazel to load this figure (3.3)."},
      {"no orientation", "#FIG 3.2\n# only a comment\n", READ_REPORTED_FAILURE,
       "No Portrait/Landscape specification"},
      {"no justification", "#FIG 3.2\nPortrait\n", READ_REPORTED_FAILURE,
       "No Center/Flushleft specification"},
      {"no units", "#FIG 3.2\nPortrait\nCenter\n", READ_REPORTED_FAILURE,
       "No Metric/Inches specification"},
      {"no paper", "#FIG 3.2\nPortrait\nCenter\nInches\n", READ_REPORTED_FAILURE,
       "No Paper size specification"},
      {"no magnification", "#FIG 3.2\nPortrait\nCenter\nInches\nA4\n", READ_REPORTED_FAILURE,
       "No Magnification specification"},
      {"bad multiple-page flag", "#FIG 3.2\nPortrait\nCenter\nInches\nA4\n100\nDouble\n",
       READ_REPORTED_FAILURE, "No Multiple page flag specification"},
      {"no transparent colour", "#FIG 3.2\nPortrait\nCenter\nInches\nA4\n100\nSingle\n",
       READ_REPORTED_FAILURE, "No Transparent color specification"},
      {"no resolution", "#FIG 3.2\nPortrait\nCenter\nInches\nA4\n100\nSingle\n-2\n",
       READ_REPORTED_FAILURE, "No Resolution specification; figure is empty"},
      {"longer magic word", "#FIGURE 3.2\n" + rest, 0, nullptr},
  };
  for (const HeaderCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, since the check looks at the last message and could otherwise find
    // the one left by the case before.
    hooks.statusMessages.clear();
    CFigContext ctx;
    EXPECT_EQ(figtest::readBytes(&ctx, c.bytes), c.result);
    // A null message leaves the messages unchecked; for those cases the result code alone counts.
    if (c.message) {
      EXPECT_EQ(hooks.statusMessages.last(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(FigRead, OldVersionsAreRefusedInAnOpenFailedBox) {
  QString title, text;
  // Stands in for the message box: it keeps title and text for the checks and answers with the
  // default button. It holds references to locals of this test, so both strings have to be
  // declared before it.
  hooks::windowHooks().messageBox = [&](hooks::MessageKind, const QString &t, const QString &x, int,
                                        int def) {
    title = t;
    text = x;
    return def;
  };
  CFigContext ctx;
  // The refusal returns the same code as the header failures that go to the status line; what sets
  // this one apart is the box.
  EXPECT_EQ(figtest::readBytes(&ctx, "#FIG 3.0\nLandscape\nCenter\nInches\n1200 2\n"),
            READ_REPORTED_FAILURE);
  EXPECT_EQ(title, QStringLiteral("Open failed"));
  EXPECT_EQ(text, QStringLiteral("Figure is in FIG 3.0 format. Use an older version of Trazel or "
                                 "another FIG editor to convert to FIG 3.2"));
}

TEST_F(FigRead, FilesThatCannotBeOpenedAreReportedWithTheSystemsReason) {
  CFigContext ctx;
  const QString missing = testsupport::tempPath(QStringLiteral("does-not-exist.fig"));
  EXPECT_FALSE(load_file(&ctx, missing));
  // The reason is taken from the system at run time, so the expected text fits whatever wording
  // the platform uses for a file that is not there.
  const QString why = QString::fromLocal8Bit(std::strerror(ENOENT));
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("File \"%1\" is not accessible: %2.").arg(missing, why));
  // The same text goes to the status line and to the message box.
  EXPECT_EQ(hooks.messageTexts.last(), hooks.statusMessages.last());

  const QString folder = testsupport::tempPath(QStringLiteral("a-folder.fig"));
  QDir().mkpath(folder);
  // A folder exists and so is not "not found"; read_fig is called directly here because its result
  // is the error number itself, which load_file turns into a plain false.
  EXPECT_EQ(read_fig(&ctx, folder, &ctx.drawing, false, 0, 0), EISDIR);

  // Three hundred characters exceed the usual limit of 255 for one file name, and this gets its
  // own message instead of the system's reason.
  const QString tooLong = testsupport::tempPath(QString(300, QLatin1Char('x')));
  EXPECT_FALSE(load_file(&ctx, tooLong));
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("File name \"%1\" is too long").arg(tooLong));

  // An empty name is refused with a short message of its own that quotes no file name.
  EXPECT_FALSE(load_file(&ctx, QString()));
  EXPECT_EQ(hooks.statusMessages.last(), QStringLiteral("Empty name"));

  // A file holding just the magic line counts as empty, as in the header table, and load_file
  // words that result as a message.
  EXPECT_FALSE(figtest::loadBytes(&ctx, "#FIG 3.2\n"));
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("File \"%1\" is empty.").arg(testsupport::tempPath("input.fig")));
}

TEST_F(FigRead, HeaderSetsThePageSetup) {
  // The units are part of each case because they decide which paper an unknown name falls back to.
  struct PaperCase {
    QByteArray paper;
    bool metric;
    int index;
    bool illegal;
  };
  // Lower-case "ledger" is accepted, lower-case "letter" is not. The refused name falls back by
  // units: index 13, the same as A4, in a metric file and index 0, the same as Letter, in inches.
  // Trailing blanks and a size in brackets do not hinder the match.
  const PaperCase cases[] = {
      {"Letter  ", false, 0, false}, {"A4", true, 13, false},           {"LEDGER", false, 2, false},
      {"ledger", true, 2, false},    {"letter", true, 13, true},        {"letter", false, 0, true},
      {"B10", false, 18, false},     {"A4(210x297)", false, 13, false},
  };
  for (const PaperCase &c : cases) {
    SCOPED_TRACE(c.paper.constData());
    hooks.statusMessages.clear();
    CFigContext ctx;
    // Each value is chosen to be told apart from those of the common header: portrait, flush left,
    // 75.5, multiple pages and colour 7.
    const QByteArray file = "#FIG 3.2\nPortrait\nFlush left\n" +
                            QByteArray(c.metric ? "Metric\n" : "Inches\n") + c.paper +
                            "\n75.5\nMultiple\n7\n1200 2\n";
    ASSERT_EQ(figtest::readBytes(&ctx, file), 0);
    EXPECT_EQ(ctx.paperIndex, c.index);
    // Checked both ways: the message must appear for an illegal name and must stay away for a
    // legal one.
    EXPECT_EQ(shown(QStringLiteral("Illegal paper size in file, using default")), c.illegal);
    EXPECT_FALSE(ctx.landscape);
    EXPECT_TRUE(ctx.flushLeft);
    EXPECT_EQ(ctx.metric, c.metric);
    EXPECT_FLOAT_EQ(ctx.magnification, 75.5f);
    EXPECT_TRUE(ctx.multiplePages);
    EXPECT_EQ(ctx.transparentColor, 7);
  }
  // A units line straight after the orientation leaves the justification.
  CFigContext ctx;
  // Set by hand before the read, so the check below shows that the reader left the value alone,
  // whatever a new context starts with.
  ctx.flushLeft = false;
  // The justification line is left out here, so "Metric" comes where it would stand. It must be
  // used as the units line and not be swallowed, or A4 and the lines after it would each be taken
  // for the wrong item.
  ASSERT_EQ(figtest::readBytes(&ctx, "#FIG 3.2\nLandscape\nMetric\nA4\n100\nSingle\n-2\n1200 2\n"),
            0);
  EXPECT_FALSE(ctx.flushLeft);
  EXPECT_TRUE(ctx.metric);
  EXPECT_TRUE(ctx.landscape);
}

// ---- Repairs and drops -----------------------------------------------------------------

struct RepairCase {
  const char *name;
  QByteArray objects; // after the nine header lines: the first object is line 10
  // Looked up with expectMessages, so they must come in this order, and an empty list does not
  // demand silence.
  QStringList messages;
  int count; // objects in the top-level list afterwards
  // Null where the messages and the object count say it all.
  std::function<void(CFigContext &)> check;
};

// value(0) gives null for an empty list instead of failing, so a caller that follows the pointer
// must know that an object is there.
FigObject *first(CFigContext &c) {
  return c.drawing.objects.value(0);
}

// Each damaged object is loaded behind a sound header. The load itself must succeed: the damage is
// either repaired, and the object stays, or the object is dropped, and the count shows it.
TEST_F(FigRead, RepairAndDropTable) {
  const QByteArray pts = "\t 0 0 100 100\n";
  // Four corners without the fifth point that repeats the first. The three box cases expect this
  // to be dropped with the zero-size message, although the corners lie 100 apart.
  const QByteArray box4 = "\t 0 0 100 0 100 100 0 100\n";
  const RepairCase cases[] = {
      {"depth above 999",
       "2 1 0 1 0 7 1500 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Depth > Maximum allowed (999), setting to 999 in line 10."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->depth, 999); }},
      {"negative depth",
       "2 1 0 1 0 7 -3 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->depth, 0); }},
      {"area fill above 62",
       "2 1 0 1 0 4 50 -1 70 0.000 0 0 -1 0 0 2\n" + pts,
       {},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->areaFill, 62); }},
      {"tint of the default fill",
       "2 1 0 1 0 0 50 -1 30 0.000 0 0 -1 0 0 2\n" + pts,
       {},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->areaFill, -1); }},
      {"tint of a colour",
       "2 1 0 1 0 4 50 -1 30 0.000 0 0 -1 0 0 2\n" + pts,
       {},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->areaFill, 30); }},
      {"zero-size box",
       "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 4\n" + box4,
       {"Deleting zero-size box at line 10"},
       0,
       nullptr},
      {"zero-size arcbox",
       "2 4 0 1 0 7 50 -1 -1 0.000 0 0 7 0 0 4\n" + box4,
       {"Deleting zero-size arcbox at line 10"},
       0,
       nullptr},
      {"zero-size picture",
       "2 5 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 4\n\t0 x.png\n" + box4,
       {"Deleting zero-size picture at line 10"},
       0,
       nullptr},
      {"two-point polygon",
       "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Deleting polygon containing fewer than 3 points at line 10"},
       0,
       nullptr},
      {"one-point polyline loses its arrows",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 1 1\n\t1 1 1.00 60.00 120.00\n"
       "\t1 1 1.00 60.00 120.00\n\t 5 5\n",
       {},
       1,
       [](CFigContext &c) {
         // Both arrow lines have to be read before the point line can be, so the arrows are
         // dropped after reading; otherwise their numbers would be taken for points.
         EXPECT_EQ(first(c)->forwardArrow, nullptr);
         EXPECT_EQ(first(c)->backwardArrow, nullptr);
       }},
      {"zero points read one",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 0\n\t 7 8\n",
       {},
       1,
       [](CFigContext &c) {
         // The count says 0, yet the data line is there and is read as one point. Left unread, "7
         // 8" would be met as the start of the next object.
         EXPECT_EQ(static_cast<FigLine *>(first(c))->getNumPoints(), 1);
         EXPECT_EQ(static_cast<FigLine *>(first(c))->points->x, 7);
       }},
      {"two-point closed spline",
       "3 1 0 1 0 7 50 -1 -1 0.000 0 0 0 2\n" + pts + "\t 1 1\n",
       {"Closed splines must have 3 or more points, removing spline at line 10"},
       0,
       nullptr},
      {"one-point open spline",
       "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 1\n\t 0 0\n\t 0\n",
       {"Open splines must have 2 or more points, removing spline at line 10"},
       0,
       nullptr},
      {"two-point open spline",
       "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 2\n" + pts + "\t 0 0\n",
       {},
       1,
       nullptr},
      {"PostScript font 40",
       "4 0 0 50 -1 40 12 0.0000 4 135 1020 100 100 ab\\001\n",
       {"Invalid text font (40) at line 10, setting to DEFAULT."},
       1,
       [](CFigContext &c) { EXPECT_EQ(static_cast<FigText *>(first(c))->font, -1); }},
      {"LaTeX font 6",
       "4 0 0 50 -1 6 12 0.0000 0 135 1020 100 100 ab\\001\n",
       {"Invalid text font (6) at line 10, setting to DEFAULT."},
       1,
       [](CFigContext &c) { EXPECT_EQ(static_cast<FigText *>(first(c))->font, -1); }},
      {"default font",
       "4 0 0 50 -1 -1 12 0.0000 4 135 1020 100 100 ab\\001\n",
       {},
       1,
       [](CFigContext &c) { EXPECT_EQ(static_cast<FigText *>(first(c))->font, 0); }},
      {"justification 5",
       "4 5 0 50 -1 0 12 0.0000 4 135 1020 100 100 ab\\001\n",
       {"Invalid text justification at line 10, setting to LEFT."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->subType, 0); }},
      {"object code 9", "9 1 2 3\n", {"Incorrect object code at line 10."}, 0, nullptr},
      {"colour after objects",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts + "0 32 #ff0000\n",
       {"Color definitions must come before other objects (line 12)."},
       1,
       [](CFigContext &c) { EXPECT_EQ(c.drawing.userColors.value(0), QColor(255, 0, 0)); }},
      {"negative arrow type",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n\t-3 0 1.00 60.00 120.00\n" + pts,
       {"Invalid arrow type (-3) at line 10, setting to 0."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->forwardArrow->type, 0); }},
      {"arrow style 5",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n\t2 5 1.00 60.00 120.00\n" + pts,
       {"Invalid arrow style (5) at line 10, setting to 0."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->forwardArrow->style, 0); }},
      {"colour definition 5",
       "0 5 #ff0000\n",
       {"Invalid color number (5) in color definition at line 10, ignored."},
       0,
       [](CFigContext &c) { EXPECT_TRUE(c.drawing.userColors.isEmpty()); }},
      {"pen colour -7",
       "2 1 0 1 -7 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Invalid color (-7) at line 10, setting to -1."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->penColor, -1); }},
      {"text colour -100",
       "4 0 -100 50 -1 0 12 0.0000 4 135 1020 100 100 ab\\001\n",
       {"Invalid color (-100) at line 10, setting to -1."},
       1,
       nullptr},
      {"polyline sub-type 9",
       "2 9 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Invalid polyline sub-type (9) at line 10, setting to 1."},
       1,
       nullptr},
      {"ellipse sub-type 0",
       "1 0 0 1 0 7 50 -1 -1 0.000 1 0.0000 10 10 5 5 10 10 15 10\n",
       {"Invalid ellipse sub-type (0) at line 10, setting to 1."},
       1,
       nullptr},
      {"spline sub-type -2",
       "3 -2 0 1 0 7 50 -1 -1 0.000 0 0 0 2\n" + pts + "\t 0 0\n",
       {"Invalid spline sub-type (-2) at line 10, setting to 0."},
       1,
       nullptr},
      {"arc sub-type 7",
       "5 7 0 1 0 7 50 -1 -1 0.000 0 1 0 0 15.0 10.0 10 10 15 5 20 10\n",
       {"Invalid arc sub-type (7) at line 10, setting to 1."},
       1,
       [](CFigContext &c) { EXPECT_EQ(first(c)->subType, 0); }},
      {"line style 8",
       "2 1 8 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Invalid line style (8) at line 10, setting to 0."},
       1,
       nullptr},
      {"cap and join styles",
       "2 1 0 1 0 7 50 -1 -1 0.000 4 5 -1 0 0 2\n" + pts,
       {"Invalid join style (4) at line 10, setting to 0.",
        "Invalid cap style (5) at line 10, setting to 0."},
       1,
       nullptr},
      {"shape factor 3.5",
       "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n\t 0 0 10 10 20 0\n\t 0.000 3.500 0.000\n",
       {"Invalid shape factor at line 10, setting it within -1..1."},
       1,
       [](CFigContext &c) {
         // The middle factor was 3.5 and is brought down to the upper limit, while the spline
         // itself stays.
         EXPECT_EQ(static_cast<FigSpline *>(first(c))->getShapeFactor(1)->value, 1.0);
       }},
      {"point count past the end",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2147483647\n" + pts,
       {"Invalid number of points (2147483647) at line 10, reading 2."},
       1,
       [](CFigContext &c) { EXPECT_EQ(static_cast<FigLine *>(first(c))->getNumPoints(), 2); }},
      {"point count beyond the data of the object",
       "# METADATA <id>1</id>\n2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 50\n" + pts +
           "# METADATA <id>2</id>\n2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Invalid number of points (50) at line 11, reading 2."},
       2,
       nullptr},
      {"missing -6",
       "6 0 0 100 100\n2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" + pts,
       {"Missing \"-6\" for the compound at line 10."},
       1,
       [](CFigContext &c) { EXPECT_EQ(static_cast<FigCompound *>(first(c))->members->size(), 1); }},
      {"pie wedge arrows are read and dropped",
       "5 2 0 1 0 7 50 -1 -1 0.000 0 1 1 0 15.0 10.0 10 10 15 5 20 10\n"
       "\t1 1 1.00 60.00 120.00\n2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n" +
           pts,
       {},
       2,
       [](CFigContext &c) { EXPECT_EQ(first(c)->forwardArrow, nullptr); }},
      {"truncated object line",
       "2 1 0 1\n",
       {"Incomplete object at line 10.", "Invalid number of points (0) at line 10, reading 0."},
       0,
       nullptr},
      {"extra values on a point line",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 0 1 1 2 2\n",
       {"Extra values at line 11 ignored."},
       1,
       nullptr},
      {"coordinates out of range",
       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 0 900000000 -900000000\n",
       {"Invalid coordinate at line 10, clamped."},
       1,
       [](CFigContext &c) {
         // Point 1 had x 900000000; it is held at the limit and the line is kept.
         EXPECT_EQ(static_cast<FigLine *>(first(c))->getPoint(1)->x, FIG_COORD_LIMIT);
       }},
      {"leading zeros are decimal",
       "2 1 0 1 0 7 010 -1 -1 0.000 0 0 -1 0 0 2\n\t 0100 0 10 10\n",
       {},
       1,
       [](CFigContext &c) {
         // Read as octal, 010 would give a depth of 8 and the coordinate 0100 would give 64.
         EXPECT_EQ(first(c)->depth, 10);
         EXPECT_EQ(static_cast<FigLine *>(first(c))->points->x, 100);
       }},
  };
  for (const RepairCase &c : cases) {
    SCOPED_TRACE(c.name);
    hooks.statusMessages.clear();
    CFigContext ctx;
    // A damaged object does not make the load fail, whether it is repaired or dropped.
    ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + c.objects));
    expectMessages(c.messages);
    EXPECT_EQ(ctx.drawing.objects.size(), c.count);
    // The check runs when there is an object to look at, or when none was expected, as for the
    // colour definition. If an expected object is absent the count has already failed, and the
    // check would follow a null pointer.
    if (c.check && !ctx.drawing.objects.isEmpty())
      c.check(ctx);
    else if (c.check && c.count == 0)
      c.check(ctx);
  }
}

TEST_F(FigRead, TextSizesAndAnglesAreRepaired) {
  struct SizeCase {
    const char *size;
    int expected;
  };
  // 0.7 takes 12 and not the 1 that plain rounding would give, while 1.4 does round to 1 and 14.5
  // rounds up to 15. -1 counts as 12 but -5 becomes 1, and 500 is the ceiling.
  const SizeCase cases[] = {{"0", 12},    {"0.7", 12}, {"-1", 12},  {"1.4", 1},
                            {"800", 500}, {"-5", 1},   {"14.5", 15}};
  for (const SizeCase &c : cases) {
    SCOPED_TRACE(c.size);
    CFigContext ctx;
    // Each size is written with the angle -1.0, so the repair of the angle is checked along with
    // it.
    const QByteArray line =
        "4 0 0 50 -1 0 " + QByteArray(c.size) + " -1.0 4 135 1020 100 100 ab\\001\n";
    ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + line));
    auto *t = static_cast<FigText *>(first(ctx));
    EXPECT_EQ(t->fontSize, c.expected);
    // A full turn is added to the negative angle: 6.2831855 - 1.0 gives about 5.2831855. The
    // margin allows for float rounding.
    EXPECT_NEAR(t->angle, 6.2831855f - 1.0f, 1e-5);
  }
  CFigContext ctx;
  // At 1e30 neighbouring floats lie far more than a full turn apart, so taking off one turn at a
  // time would not change the value. The reader has to come back with an angle in range by another
  // way.
  ASSERT_TRUE(figtest::loadBytes(
      &ctx, header32() + "1 1 0 1 0 7 50 -1 -1 0.000 1 1e30 10 10 5 5 10 10 15 10\n"));
  const float a = static_cast<FigEllipse *>(first(ctx))->angle;
  // The range is all that is checked: so large a float says nothing exact about the direction, so
  // no value is expected.
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 6.2831855f);
}

// ---- FIG 3.1, rescaling and shifting ------------------------------------------------------

TEST_F(FigRead, Fig31FilesHaveAShortHeaderAndOldSplines) {
  CFigContext ctx;
  // A header of FIG 3.1 has no paper line, so a paper set before the read must still be there
  // after it.
  ctx.paperIndex = 5;
  ASSERT_TRUE(figtest::loadBytes(&ctx, "#FIG 3.1\nPortrait\nCenter\nMetric\n1200 2\n"
                                       "3 3 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
                                       "\t 0 0 100 0 100 100 0 100\n"
                                       "\t 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
                                       "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n"
                                       "\t 0 0 50 50 100 0\n"
                                       "3 1 0 1 0 7 50 -1 -1 0.000 0 0 0 1\n\t 0 0\n"
                                       "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                       "\t 0 0 10 10\n"));
  EXPECT_EQ(ctx.paperIndex, 5);
  EXPECT_TRUE(ctx.metric);
  // The removed spline must take its data line with it, so that the polyline behind it is still
  // recognised as the third object.
  ASSERT_EQ(ctx.drawing.objects.size(), 3);
  auto *closed = static_cast<FigSpline *>(ctx.drawing.objects[0]);
  // Four points in the file become three: the first, at 0 0, goes, and the list starts with 100 0.
  EXPECT_EQ(closed->getNumPoints(), 3);
  EXPECT_EQ(closed->points->x, 100);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(closed->getShapeFactor(i)->value, -1.0);
  auto *open = static_cast<FigSpline *>(ctx.drawing.objects[1]);
  // The old format has no line of shape factors for this spline, so the reader makes them up: 0 at
  // both ends and 1 between them.
  EXPECT_EQ(open->getShapeFactor(0)->value, 0.0);
  EXPECT_EQ(open->getShapeFactor(1)->value, 1.0);
  EXPECT_EQ(open->getShapeFactor(2)->value, 0.0);
  EXPECT_TRUE(shown("Closed splines must have 3 or more points, removing spline at line 11"));
  EXPECT_EQ(ctx.drawing.objects[2]->objectType, O_POLYLINE);
}

TEST_F(FigRead, Resolution80IsScaledTo1200) {
  CFigContext ctx;
  QByteArray file = header32();
  // Changes the resolution line of the common header, so the rest of the header is the same as in
  // the other tests.
  file.replace("1200 2\n", "80 2\n");
  file += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n\t1 1 1.00 4.00 8.00\n\t 10 20 30 40\n"
          "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 20 20 10 10 20 20 30 20\n"
          "4 0 0 50 -1 0 12 0.0000 4 135 1020 0 0 ab\\001\n"
          "5 1 0 1 0 7 50 -1 -1 0.000 0 1 0 0 15.5 10.0 10 10 15 5 20 10\n";
  ASSERT_TRUE(figtest::loadBytes(&ctx, file));
  // The factor is 1200 / 80 = 15.
  EXPECT_TRUE(shown(QStringLiteral(
      "Scaling figure by a factor of 15.000 for new 80 pixel per inch resolution.")));
  // The drawing keeps the resolution of the file, not the 1200 its coordinates were scaled to.
  EXPECT_EQ(ctx.drawing.resolution, 80);
  auto *l = static_cast<FigLine *>(ctx.drawing.objects[0]);
  // Positions are moved by one before scaling: (10 + 1) * 15 = 165 and (20 + 1) * 15 = 315.
  EXPECT_EQ(l->points->x, 165);
  EXPECT_EQ(l->points->y, 315);
  // Line thickness is not a length in figure units and stays 1. Arrow width and height are, so 4
  // and 8 become 60 and 120, while the thickness of the arrow stays.
  EXPECT_EQ(l->thickness, 1);
  EXPECT_EQ(l->forwardArrow->width, 60.0f);
  EXPECT_EQ(l->forwardArrow->height, 120.0f);
  EXPECT_EQ(l->forwardArrow->thickness, 1.0f);
  // A radius is a distance, so it is scaled without the added one: 10 * 15 = 150. The centre is a
  // position: (20 + 1) * 15 = 315.
  EXPECT_EQ(static_cast<FigEllipse *>(ctx.drawing.objects[1])->radii.x, 150);
  EXPECT_EQ(static_cast<FigEllipse *>(ctx.drawing.objects[1])->center.x, 315);
  auto *t = static_cast<FigText *>(ctx.drawing.objects[2]);
  // Even a position of 0 moves, to (0 + 1) * 15 = 15, while the font size stays at 12.
  EXPECT_EQ(t->x, 15);
  EXPECT_EQ(t->y, 15);
  EXPECT_EQ(t->fontSize, 12);
  // The centre of an arc is a real but is rounded after scaling: (15.5 + 1) * 15 = 247.5 gives
  // 248.
  EXPECT_EQ(static_cast<FigArc *>(ctx.drawing.objects[3])->centerX, 248.0f);
}

TEST_F(FigRead, Resolution1200IsNotScaledAndZeroOrNegativeIsRefused) {
  // 1200 needs no scaling, and 0 and -5 cannot give a usable factor. In all three cases the figure
  // loads with its coordinates as written.
  for (const char *res : {"1200", "0", "-5"}) {
    SCOPED_TRACE(res);
    hooks.statusMessages.clear();
    CFigContext ctx;
    QByteArray file = header32();
    file.replace("1200 2\n", QByteArray(res) + " 2\n");
    file += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 10 20 30 40\n";
    ASSERT_TRUE(figtest::loadBytes(&ctx, file));
    EXPECT_EQ(static_cast<FigLine *>(ctx.drawing.objects[0])->points->x, 10);
    // Looks for the start of the message, since the factor and resolution in it would differ.
    for (const QString &m : std::as_const(hooks.statusMessages))
      EXPECT_FALSE(m.startsWith(QLatin1String("Scaling")));
    if (QByteArray(res) != "1200") {
      EXPECT_TRUE(shown(QStringLiteral("Invalid resolution (%1) at line 9, figure not scaled.")
                            .arg(QString::fromLatin1(res))));
    }
  }
}

// Adds a figure that reaches left of the page, which makes the reader ask whether to shift it.
// Answers are queued in hooks before the read.
class FigShift : public FigRead {
protected:
  // A polyline from (-100, 50) to (200, 300), drawn without line width.
  QByteArray negative() {
    // With a line width of 0 the box of the figure ends exactly at its points, so the shift needed
    // is exactly 100. A thick line would reach further left and change the numbers expected below.
    return header32() + "2 1 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t -100 50 200 300\n";
  }
  FigPoint *firstPoint(CFigContext &c) { return static_cast<FigLine *>(first(c))->points; }
  // A document without a grid, whatever the grid preferences say.
  static void noGrid(CFigContext &c) { c.gridIndex = 0; }
};

TEST_F(FigShift, YesMovesTheFigureOntoThePage) {
  // The answer must be queued before the load, because the question is asked while the file is
  // being read.
  hooks.answers.push_back(hooks::Yes);
  CFigContext ctx;
  // With a grid the shift would not be the bare 100 that the message and the point are checked
  // against.
  noGrid(ctx);
  ASSERT_TRUE(figtest::loadBytes(&ctx, negative()));
  EXPECT_EQ(hooks.messageTexts.last(),
            QStringLiteral("The figure has objects, which have negative coordinates. Do you wish "
                           "to shift it back on the page?"));
  // The smallest y is 50, already on the page, so there is no shift down and y stays as it was.
  EXPECT_TRUE(shown(QStringLiteral(
      "Shifting entire figure 100 pixels right and 0 pixels down to keep on page.")));
  EXPECT_EQ(firstPoint(ctx)->x, 0);
  EXPECT_EQ(firstPoint(ctx)->y, 50);
}

TEST_F(FigShift, NoLeavesTheFigureWhereItIs) {
  hooks.answers.push_back(hooks::No);
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, negative()));
  // Exactly one question must have been asked; without this the point would also be at -100 if the
  // reader had not noticed it at all.
  EXPECT_EQ(hooks.messageTexts.size(), 1);
  EXPECT_EQ(firstPoint(ctx)->x, -100);
}

TEST_F(FigShift, TheShiftLandsOnTheSnapGrid) {
  // The grid list is global. The test fills it if it is empty and later clears it just in that
  // case, so a list made elsewhere survives.
  const bool made = gridDefinitions.isEmpty();
  if (made)
    createDefaultGridDefinitions();
  GridDefinition *grid = gridDefinitionAt(1);
  ASSERT_TRUE(grid);
  // Kept so that the shared grid gets its own step back after the load.
  const float oldStep = grid->stepSize;
  // The step is 75 units at 1200 to the inch, written as 75 / 1200.
  setGridStepSize(grid, 75.0f / 1200.0f);
  hooks.answers.push_back(hooks::Yes);
  CFigContext ctx;
  ctx.gridIndex = 1;
  ctx.magnetMode = 4;
  ASSERT_TRUE(figtest::loadBytes(&ctx, negative()));
  // Put back as soon as the load is done, ahead of the check on the point, which no longer needs
  // the grid.
  setGridStepSize(grid, oldStep);
  if (made)
    deleteGridDefinitions();
  // The point goes from -100 to 74, a shift of 174 against the 100 used without a grid.
  EXPECT_EQ(firstPoint(ctx)->x, 74);
}

TEST_F(FigShift, MergedReadsShiftWithoutAsking) {
  CFigContext ctx;
  noGrid(ctx);
  const QString path = testsupport::tempPath(QStringLiteral("clip.fig"));
  testsupport::writeFile(path, negative());
  FigDrawing clip;
  // The arguments true, 10 and 20 make this a merged read moved by 10 and 20, into a drawing other
  // than that of the context.
  ASSERT_EQ(read_fig(&ctx, path, &clip, true, 10, 20), 0);
  // No answer was queued for this test; the shift must come about without a question.
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
  auto *l = static_cast<FigLine *>(clip.objects[0]);
  // The offset comes first: -100 + 10 = -90, which is then shifted by 90 to 0. The other order
  // would leave the point at 10. The y is 50 + 20 = 70 and needs no shift.
  EXPECT_EQ(l->points->x, 0);
  EXPECT_EQ(l->points->y, 70);
}

// ---- Ids and links ---------------------------------------------------------------------

QByteArray trazelHeader() {
  QByteArray h = header32();
  h.replace("1200 2\n", "# Created by Trazel version 2024.2\n# METADATA <version>1.0</version>\n"
                        "1200 2\n");
  return h;
}

const QByteArray ellipseLine = "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 10 10 5 5 10 10 15 10\n";
// Five points, the last repeating the first, so point 3 is 0 100 and the segment after it closes
// the box.
const QByteArray boxLines =
    "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n\t 0 0 100 0 100 100 0 100 0 0\n";
const QByteArray lineLines = "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 0 50 50\n";

TEST_F(FigRead, IdsAndLinksAreRestoredOnlyFromThisProgramsFiles) {
  // The METADATA lines belong to the object that follows them: the line object gets id 12 and two
  // links, its point 0 to the ellipse and its point 1 to the box segment that starts at point 3.
  const QByteArray body = "# METADATA <id>7</id>\n" + ellipseLine + "# METADATA <id>9</id>\n" +
                          boxLines +
                          "# METADATA <id>12</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=7 targetLeftPointIdx=-1/>\n"
                          "# METADATA <link srcPointIdx=1 targetObjId=9 targetLeftPointIdx=3 />\n" +
                          lineLines;
  CFigContext ours;
  ASSERT_TRUE(figtest::loadBytes(&ours, trazelHeader() + body));
  ASSERT_EQ(ours.drawing.objects.size(), 3);
  EXPECT_EQ(ours.drawing.objects[0]->id, 7);
  EXPECT_EQ(ours.drawing.objects[1]->id, 9);
  // The highest id in the file is taken over as the last one given out, so new objects do not
  // reuse 7, 9 or 12.
  EXPECT_EQ(ours.lastId, 12);
  auto *l = static_cast<FigLine *>(ours.drawing.objects[2]);
  ASSERT_TRUE(l->points->link);
  EXPECT_EQ(l->points->link->targetObjId, 7);
  // A target index of -1 means that no segment is named, as suits an ellipse, which has no points
  // of its own.
  EXPECT_EQ(l->points->link->targetLeftPointIdx, -1);
  ASSERT_TRUE(l->points->next->link);
  auto *box = static_cast<FigLine *>(ours.drawing.objects[1]);
  // The index from the file is turned into a pointer to the box's real point, which can be done
  // once the target is known.
  EXPECT_EQ(l->points->next->link->targetLeftPoint, box->getPoint(3));
  // The box's last segment wraps to its first point.
  EXPECT_EQ(l->points->next->link->targetRightPointIdx, 0);

  CFigContext theirs;
  // The same lines under the plain header and inside a compound: the ids in the file are passed
  // over and objects are numbered from 1, the compound before its members, so the three members
  // get 2, 3 and 4. The links go too, as the ids they name no longer hold.
  ASSERT_TRUE(figtest::loadBytes(&theirs, header32() + "6 0 0 1 1\n" + body + "-6\n"));
  const auto *c = static_cast<FigCompound *>(theirs.drawing.objects[0]);
  EXPECT_EQ(c->id, 1);
  EXPECT_EQ(c->members->at(0)->id, 2);
  EXPECT_EQ(c->members->at(2)->id, 4);
  EXPECT_EQ(static_cast<FigLine *>(c->members->at(2))->points->link, nullptr);
}

TEST_F(FigRead, RepeatedIdsRenumberAndDropLinks) {
  CFigContext ctx;
  // With id 5 given twice a link to 5 has no single target, so all ids are given anew from 1 and
  // the link is dropped instead of being tied to either object.
  ASSERT_TRUE(figtest::loadBytes(
      &ctx, trazelHeader() + "# METADATA <id>5</id>\n" + ellipseLine + "# METADATA <id>5</id>\n" +
                "# METADATA <link srcPointIdx=0 targetObjId=5 targetLeftPointIdx=-1/>\n" +
                lineLines));
  EXPECT_EQ(ctx.drawing.objects[0]->id, 1);
  EXPECT_EQ(ctx.drawing.objects[1]->id, 2);
  EXPECT_EQ(ctx.lastId, 2);
  EXPECT_EQ(static_cast<FigLine *>(ctx.drawing.objects[1])->points->link, nullptr);
}

// Ids close together and far apart are looked up alike; a repeat among the
// far ones is found as well.
TEST_F(FigRead, LinksFindTargetsWhateverTheirIds) {
  // Builds a link from point 0 to a target without a segment, which is enough for the ellipses
  // used here.
  const auto linkTo = [](const char *id) {
    return QByteArray("# METADATA <link srcPointIdx=0 targetObjId=") + id +
           " targetLeftPointIdx=-1/>\n";
  };
  // The far ids do not fit in 32 bits, whose largest value is 4294967295, so a narrower type on
  // the way would break them. Id 0 is in the list to show that it is a real id and not a mark for
  // "none".
  const QByteArray body =
      "# METADATA <id>0</id>\n" + ellipseLine + "# METADATA <id>5000000000</id>\n" + ellipseLine +
      "# METADATA <id>3</id>\n" + linkTo("0") + lineLines + "# METADATA <id>4</id>\n" +
      linkTo("5000000000") + lineLines + "# METADATA <id>5000000001</id>\n" + ellipseLine;
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, trazelHeader() + body));
  const QList<FigObject *> &o = ctx.drawing.objects;
  ASSERT_EQ(o.size(), 5);
  EXPECT_EQ(o[0]->id, 0);
  EXPECT_EQ(o[1]->id, 5000000000L);
  EXPECT_EQ(ctx.lastId, 5000000001L);
  // Object 2 links back to the ellipse with id 0, object 3 to the one with id 5000000000.
  FigLink *near = static_cast<FigLine *>(o[2])->points->link;
  FigLink *far = static_cast<FigLine *>(o[3])->points->link;
  ASSERT_TRUE(near);
  ASSERT_TRUE(far);
  EXPECT_EQ(near->targetObjId, 0);
  EXPECT_EQ(far->targetObjId, 5000000000L);

  QByteArray repeated = body;
  // Turns the last id into a repeat of the second. One repeat is enough to number all five objects
  // anew, so the last gets 5, and the link of the fourth goes although its own id was not
  // repeated.
  repeated.replace("<id>5000000001</id>", "<id>5000000000</id>");
  CFigContext again;
  ASSERT_TRUE(figtest::loadBytes(&again, trazelHeader() + repeated));
  EXPECT_EQ(again.drawing.objects[4]->id, 5);
  EXPECT_EQ(again.lastId, 5);
  EXPECT_EQ(static_cast<FigLine *>(again.drawing.objects[3])->points->link, nullptr);
}

TEST_F(FigRead, UnusableLinkLinesGiveNoLink) {
  struct LinkCase {
    const char *name;
    const char *link;
    bool linked;
  };
  // The target ids are 7 for the ellipse, 9 for the box and 11 for the closed spline. The line has
  // points 0 and 1, so source 5 is out of range, and the box has points 0 to 4, so index 7 is. A
  // box needs a segment to be named; a closed spline is accepted without one.
  const LinkCase cases[] = {
      {"missing target", "srcPointIdx=0 targetObjId=99 targetLeftPointIdx=-1", false},
      {"source index beyond the points", "srcPointIdx=5 targetObjId=7 targetLeftPointIdx=-1",
       false},
      {"polyline target without segment", "srcPointIdx=0 targetObjId=9 targetLeftPointIdx=-1",
       false},
      {"polyline target index beyond", "srcPointIdx=0 targetObjId=9 targetLeftPointIdx=7", false},
      {"closed spline target without segment", "srcPointIdx=0 targetObjId=11 targetLeftPointIdx=-1",
       true},
      {"ellipse target", "srcPointIdx=1 targetObjId=7 targetLeftPointIdx=-1", true},
  };
  for (const LinkCase &c : cases) {
    SCOPED_TRACE(c.name);
    CFigContext ctx;
    // Everything but the link text is the same in each case. The line comes fourth, behind its
    // three possible targets.
    ASSERT_TRUE(figtest::loadBytes(
        &ctx, trazelHeader() + "# METADATA <id>7</id>\n" + ellipseLine + "# METADATA <id>9</id>\n" +
                  boxLines + "# METADATA <id>11</id>\n" +
                  "3 1 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n\t 0 0 100 0 50 50\n\t 1 1 1\n" +
                  "# METADATA <id>12</id>\n# METADATA <link " + c.link + "/>\n" + lineLines));
    auto *l = static_cast<FigLine *>(ctx.drawing.objects[3]);
    // The link may sit on either point, as the ellipse case starts from point 1 and the others
    // that are accepted from point 0.
    const bool linked = l->points->link || l->points->next->link;
    EXPECT_EQ(linked, c.linked);
    if (linked) {
      FigLink *k = l->points->link ? l->points->link : l->points->next->link;
      // Both accepted cases name no segment, so there are no target points to hold on to.
      EXPECT_EQ(k->targetLeftPoint, nullptr);
      EXPECT_EQ(k->targetRightPoint, nullptr);
    }
  }
}

TEST_F(FigRead, MetadataOfADroppedObjectIsNotPassedOn) {
  CFigContext ctx;
  // The polygon with two points is dropped. Its id 40 must go with it and not land on the line
  // that follows, which is numbered 1 like any object without an id.
  ASSERT_TRUE(figtest::loadBytes(&ctx, trazelHeader() +
                                           "# METADATA <id>40</id>\n"
                                           "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 0 0 1 1\n" +
                                           lineLines + "  # METADATA <id>41</id>\n" + ellipseLine));
  ASSERT_EQ(ctx.drawing.objects.size(), 2);
  EXPECT_EQ(ctx.drawing.objects[0]->id, 1);
  // A METADATA line after leading blanks is no comment, but it is no id line
  // either.
  EXPECT_EQ(ctx.drawing.objects[1]->id, 2);
  EXPECT_EQ(ctx.drawing.objects[1]->comment, QString());
}

// ---- Comments, texts, encodings -----------------------------------------------------------

TEST_F(FigRead, CommentsGoToTheFigureAndToTheNextObject) {
  CFigContext ctx;
  // The comment right after the magic line is left out; later header comments are joined into that
  // of the figure. Just one blank after the # is taken off, so "#x" gives "x" and "#  y" gives "
  // y". A comment with no object after it is not kept.
  ASSERT_TRUE(figtest::loadBytes(
      &ctx, "#FIG 3.2\n# dropped\n# kept 1\nLandscape\nCenter\nInches\nLetter  \n100.00\n"
            "Single\n-2\n#x\n#  y\n1200 2\n# on the compound\n6 0 0 1 1\n# on the member\n" +
                lineLines + "-6\n# lost at the end\n"));
  EXPECT_EQ(ctx.drawing.comment, QStringLiteral("kept 1\nx\n y"));
  // The comment before the compound line stays with the compound and does not pass to its first
  // member, which has one of its own.
  auto *c = static_cast<FigCompound *>(first(ctx));
  EXPECT_EQ(c->comment, QStringLiteral("on the compound"));
  EXPECT_EQ(c->members->at(0)->comment, QStringLiteral("on the member"));
}

TEST_F(FigRead, TextStringsKeepBackslashesAndEscapes) {
  struct TextCase {
    QByteArray raw;
    QString text;
  };
  // In the file two backslashes stand for one, and a backslash with three octal digits for a
  // character: 101 is 65, the letter A, and 011 a tab. A doubled backslash before 001 is text and
  // not the end mark, and a single digit after a backslash is left as it stands. The METADATA
  // words inside a text are just text.
  const TextCase cases[] = {
      {"a\\\\b\\001", QStringLiteral("a\\b")},
      {"\\101B\\001", QStringLiteral("AB")},
      {"x\\\\001y\\001", QStringLiteral("x\\001y")},
      {"no terminator", QStringLiteral("no terminator")},
      {"tab\\011x\\001", QStringLiteral("tab\tx")},
      {"\\1\\001", QStringLiteral("\\1")},
      {"says # METADATA <id>3</id>\\001", QStringLiteral("says # METADATA <id>3</id>")},
  };
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.raw.constData());
    CFigContext ctx;
    // The raw string closes the object line, so the case without an end mark is ended by the line
    // end.
    ASSERT_TRUE(figtest::loadBytes(
        &ctx, header32() + "4 0 0 50 -1 0 12 0.0000 4 135 1020 100 100 " + c.raw + "\n"));
    ASSERT_EQ(ctx.drawing.objects.size(), 1);
    EXPECT_EQ(static_cast<FigText *>(first(ctx))->text, c.text);
  }
}

TEST_F(FigRead, EncodingsAndLineEnds) {
  // The single byte E9 is an e with an acute accent in ISO 8859-1 but no complete character in
  // UTF-8, so the text comes out right just if the setting is followed.
  const QByteArray textLine = "4 0 0 50 -1 0 12 0.0000 4 135 1020 100 100 caf\xE9\\001\n";
  {
    // This stays set for the blocks below, so the files with a mark are read against a setting
    // that would misread them.
    environmentPreferencesData.fileEncoding = QStringLiteral("ISO 8859-1");
    CFigContext ctx;
    ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + textLine));
    EXPECT_EQ(static_cast<FigText *>(first(ctx))->text, QString::fromUtf8("caf\xC3\xA9"));
  }
  {
    // A byte-order mark wins over the setting.
    CFigContext ctx;
    // Under the ISO setting the bytes C3 A9 would turn into two characters; one character shows
    // that the mark decided.
    QByteArray utf8 = "\xEF\xBB\xBF" + header32() +
                      "4 0 0 50 -1 0 12 0.0000 4 135 1020 100 100 caf\xC3\xA9\\001\n";
    ASSERT_TRUE(figtest::loadBytes(&ctx, utf8));
    EXPECT_EQ(static_cast<FigText *>(first(ctx))->text, QString::fromUtf8("caf\xC3\xA9"));
  }
  {
    CFigContext ctx;
    QString wide = QString::fromUtf8(header32() + "4 0 0 50 -1 0 12 0.0000 4 135 1020 100 100 "
                                                  "caf\xC3\xA9\\001\n");
    // FF FE announces the low byte first. The units appended next are copied in the machine's own
    // order, so the two agree on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    // The size counts 16-bit units, so it is doubled to give bytes.
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    ASSERT_TRUE(figtest::loadBytes(&ctx, utf16));
    EXPECT_EQ(static_cast<FigText *>(first(ctx))->text, QString::fromUtf8("caf\xC3\xA9"));
  }
  {
    CFigContext ctx;
    QByteArray crlf = header32() + lineLines;
    // Each line now ends in CR LF. A carriage return left on the line would spoil the paper name
    // and the last coordinate, which are the two things checked.
    crlf.replace("\n", "\r\n");
    ASSERT_TRUE(figtest::loadBytes(&ctx, crlf));
    EXPECT_EQ(ctx.paperIndex, 0);
    EXPECT_EQ(static_cast<FigLine *>(first(ctx))->getPoint(1)->y, 50);
  }
}

TEST_F(FigRead, CompoundMembersCountAsObjects) {
  CFigContext ctx;
  ASSERT_TRUE(
      figtest::loadBytes(&ctx, header32() + "6 0 0 1 1\n" +
                                   "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 2\n\t 0 0 9 9\n\t 0 0\n" +
                                   "6 0 0 1 1\n" + lineLines + "-6\n-6\n" + ellipseLine));
  // Spline, line and ellipse make 3. The two compounds are not counted themselves, or it would be
  // 5, and counting just the top level would give 2.
  EXPECT_EQ(hooks.statusMessages.last(), QStringLiteral("Opened \"%1\" Figure contains 3 objects")
                                             .arg(testsupport::tempPath("input.fig")));
}

TEST_F(FigRead, UserColoursAreReadInHexadecimal) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, header32() + "0 32 #FF8000\n0 40 #0a0B0c\n"));
  // Colour numbers in the file start at 32 for user colours, so 32 is stored under 0 and 40 under
  // 8. Hexadecimal digits of either case are read.
  EXPECT_EQ(ctx.drawing.userColors.value(0), QColor(255, 128, 0));
  EXPECT_EQ(ctx.drawing.userColors.value(8), QColor(10, 11, 12));
  ASSERT_TRUE(ctx.drawing.shades.contains(0));
  // The shades are stored under the same index as the colour, and entry 20 is the colour itself.
  // The mask takes off the alpha byte before comparing.
  EXPECT_EQ(ctx.drawing.shades.value(0)[20] & 0xffffff, 0xff8000u);
}

} // namespace

TEST_F(FigRead, UnusableArrowSizesTakeTheCurrentArrowSettings) {
  // The current arrow settings are global, so they are put back to their defaults both before and
  // after the test.
  resetEditorState();
  // The three values differ from each other and from those in the file, so a mix-up between
  // thickness, width and height would show.
  cur_arrowthick = 2.0f;
  cur_arrowwidth = 90.0f;
  cur_arrowheight = 150.0f;
  CFigContext ctx;
  QByteArray file = header32();
  // Thickness 0, width -5 and a height far beyond 50 inches are unusable; the
  // backward arrow's values are kept as they stand, a height of 0 included.
  file += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 1 2\n\t1 1 0.00 -5.00 99999999.00\n"
          "\t1 1 3.00 45.00 0.00\n\t 10 20 30 40\n";
  ASSERT_TRUE(figtest::loadBytes(&ctx, file));
  auto *l = static_cast<FigLine *>(ctx.drawing.objects[0]);
  ASSERT_NE(l->forwardArrow, nullptr);
  // All three values of the forward arrow are replaced, each by its own setting, and the arrow
  // itself is kept.
  EXPECT_EQ(l->forwardArrow->thickness, 2.0f);
  EXPECT_EQ(l->forwardArrow->width, 90.0f);
  EXPECT_EQ(l->forwardArrow->height, 150.0f);
  ASSERT_NE(l->backwardArrow, nullptr);
  EXPECT_EQ(l->backwardArrow->thickness, 3.0f);
  EXPECT_EQ(l->backwardArrow->width, 45.0f);
  EXPECT_EQ(l->backwardArrow->height, 0.0f);
  resetEditorState();
}

} // namespace TRAZEL_UNITY_ID
