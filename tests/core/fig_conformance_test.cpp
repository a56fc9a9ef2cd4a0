// FIG files made by other programs (gnuplot, GNU plotutils, pstoedit) keep
// every object through figround: the real fig2dev draws the original and the
// round-tripped file alike, and accepts every file written.
#include "fig_test_util.h"

#include <QRegularExpression>

namespace TRAZEL_UNITY_ID {

namespace {

struct Producer {
  const char *name;
  // All of these must be installed, or the test is skipped. pstoedit lists gs as well for that
  // reason.
  QStringList programs;
  // Makes the FIG file at path; false when the producer failed.
  std::function<bool(const QString &path)> make;
};

// The drawing part of fig2dev's SVG: without the page size and the clip
// paths (both follow the figure's bounds, which include the texts measured
// anew) and without the comments that carry METADATA, the creator line and
// the time of the conversion.
QString drawingOf(const QByteArray &svg) {
  // Works on whole lines: a line that matches is dropped with everything else on it, and the
  // others keep their order, so a changed drawing order still shows as a difference.
  QStringList kept;
  static const QRegularExpression skip(
      QStringLiteral(R"(^\s*(width=|viewBox=)|^<desc>|METADATA|clip-rule=|CreationDate)"));
  for (const QString &line : QString::fromUtf8(svg).split(QLatin1Char('\n')))
    if (!skip.match(line).hasMatch())
      kept << line;
  return kept.join(QLatin1Char('\n'));
}

// A failed run is recorded without ending the test, as a fatal assertion cannot be used in a
// function that returns a value. The caller then gets whatever was written, possibly nothing.
QByteArray svgOf(const QString &fig) {
  QByteArray out, err;
  if (figtest::run(QStringLiteral("fig2dev"), {QStringLiteral("-L"), QStringLiteral("svg"), fig},
                   &out, &err) != 0)
    ADD_FAILURE() << "fig2dev -L svg failed on " << fig.toStdString() << ": " << err.constData();
  return out;
}

// The parameter is an index into producers, not a producer itself.
class FigConformance : public ::testing::TestWithParam<int> {};

// The order matters: the instantiation below lists the indices 0 to 2 and maps each to a test
// name. A new entry needs a change in both places there.
const Producer producers[] = {
    {"gnuplot",
     {QStringLiteral("gnuplot")},
     [](const QString &path) {
       const QString script =
           QStringLiteral("set terminal fig color; set output '%1'; set label 'Peak' at 1,1; "
                          "set arrow from 0,0 to 1,1; set title 'Waves'; "
                          "plot sin(x) with linespoints, cos(x) with boxes fill solid")
               .arg(path);
       return figtest::run(QStringLiteral("gnuplot"), {QStringLiteral("-e"), script}) == 0;
     }},
    {"plotutils graph",
     {QStringLiteral("graph")},
     [](const QString &path) {
       // graph writes the figure to its standard output, so it is captured here and saved to path
       // afterwards. The last argument of run is its standard input: the five points (0,0), (1,1),
       // (2,4), (3,9) and (4,16).
       QByteArray out;
       if (figtest::run(QStringLiteral("graph"),
                        {QStringLiteral("-T"), QStringLiteral("fig"), QStringLiteral("-L"),
                         QStringLiteral("a title"), QStringLiteral("-S"), QStringLiteral("3")},
                        &out, nullptr, "0 0 1 1 2 4 3 9 4 16\n") != 0)
         return false;
       return testsupport::writeFile(path, out);
     }},
    {"pstoedit",
     {QStringLiteral("pstoedit"), QStringLiteral("gs")},
     [](const QString &path) {
       // The PostScript input is written next to the figure, under a name derived from it, so it
       // is as distinct per producer as path is. It holds a text, an open curve, a grey polygon
       // and a red circle, to have several kinds of object converted.
       const QString ps = path + QStringLiteral(".ps");
       testsupport::writeFile(ps, "%!PS\n/Times-Roman findfont 24 scalefont setfont\n"
                                  "72 72 moveto (Hello pstoedit) show\n"
                                  "newpath 100 200 moveto 200 300 300 100 400 200 curveto stroke\n"
                                  "newpath 100 400 moveto 200 400 lineto 200 500 lineto "
                                  "closepath 0.5 setgray fill\n"
                                  "newpath 300 500 50 0 360 arc 1 0 0 setrgbcolor fill\n"
                                  "showpage\n");
       return figtest::run(QStringLiteral("pstoedit"),
                           {QStringLiteral("-f"), QStringLiteral("fig"), ps, path}) == 0;
     }},
};

// Compares drawings rather than bytes for the first round trip, since figround may write the same
// objects differently from the other program. Only its own output, read again, has to come back
// byte for byte.
TEST_P(FigConformance, FigroundKeepsEveryObjectOfAnotherProgramsFile) {
  const Producer &p = producers[GetParam()];
  if (!figtest::havePrograms(p.programs + QStringList{QStringLiteral("fig2dev")}))
    GTEST_SKIP() << p.name << " or fig2dev is not installed";
  // The index in the name keeps the files of the three producers apart.
  const QString base = testsupport::tempPath(QStringLiteral("made-by-%1").arg(GetParam()));
  const QString original = base + QStringLiteral(".fig");
  const QString roundTrip = base + QStringLiteral(".rt.fig");
  ASSERT_TRUE(p.make(original)) << p.name << " could not make a FIG file";

  QByteArray err;
  ASSERT_EQ(figtest::run(figtest::figround(), {original, roundTrip}, nullptr, &err), 0)
      << err.constData();
  const QString before = drawingOf(svgOf(original));
  const QString after = drawingOf(svgOf(roundTrip));
  // Two empty or nearly empty drawings would compare equal, for example after fig2dev failed on
  // both files. More than ten tags show that there is something to compare.
  EXPECT_GT(before.count(QLatin1Char('<')), 10);
  EXPECT_EQ(after, before);

  EXPECT_EQ(figtest::run(QStringLiteral("fig2dev"),
                         {QStringLiteral("-L"), QStringLiteral("eps"), roundTrip,
                          base + QStringLiteral(".eps")},
                         nullptr, &err),
            0)
      << err.constData();
  // A second round trip changes nothing more.
  const QString again = base + QStringLiteral(".rt2.fig");
  ASSERT_EQ(figtest::run(figtest::figround(), {roundTrip, again}), 0);
  EXPECT_EQ(testsupport::readFile(again), testsupport::readFile(roundTrip));
}

INSTANTIATE_TEST_SUITE_P(Producers, FigConformance, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                           // GoogleTest takes no spaces in these names, so Producer::name, with
                           // its "plotutils graph", cannot be used directly.
                           return std::string(info.param == 0   ? "gnuplot"
                                              : info.param == 1 ? "plotutils"
                                                                : "pstoedit");
                         });

// Tells three failures apart by exit code: 1 for an input that cannot be read, 2 for an output
// that cannot be written, 64 for a missing argument.
TEST(FigroundTool, ReportsFilesItCannotReadOrWrite) {
  const QString missing = testsupport::tempPath(QStringLiteral("missing.fig"));
  QByteArray err;
  EXPECT_EQ(figtest::run(figtest::figround(),
                         {missing, testsupport::tempPath(QStringLiteral("never.fig"))}, nullptr,
                         &err),
            1);
  EXPECT_TRUE(err.contains("is not accessible")) << err.constData();
  const QString ok = testsupport::tempPath(QStringLiteral("ok.fig"));
  // A header without objects is enough of an input, so the code 2 below comes from the output
  // path, whose folder does not exist.
  testsupport::writeFile(ok, figtest::header32());
  EXPECT_EQ(figtest::run(figtest::figround(),
                         {ok, testsupport::tempPath(QStringLiteral("no/folder/out.fig"))}),
            2);
  EXPECT_EQ(figtest::run(figtest::figround(), {ok}), 64);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
