// The FIG file fig2dev reads: the saved file when its encoding suits the
// driver, else a re-encoded copy in the run's folder whose picture names
// still find their files.
#include "ExportRunSupport.h"
#include "Processes.h"
#include "export/exportRun.h"
#include "export/fig2devInput.h"
#include "exportFixture.h"

#include <QImage>
#include <QXmlStreamReader>

namespace TRAZEL_UNITY_ID {

namespace {

// Both letters outside ASCII exist in ISO 8859-1 and ISO 8859-2 alike, while UTF-8 takes two bytes
// for each, so a wrong reading shows.
const QString GRUSSE = QStringLiteral("Gr\u00fc\u00dfe");

QByteArray header() {
  return "#FIG 3.2  Produced by a test\nLandscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n"
         "1200 2\n";
}

// All text of an SVG file, or an error text when it is not well-formed XML.
QString svgText(const QString &file, bool *wellFormed) {
  // The reader also counts as being at its end once it meets an error, so the loop stops on broken
  // XML. Joining all character data finds a text even when it is spread over several elements.
  QXmlStreamReader xml(testsupport::readFile(file));
  QString text;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::Characters)
      text += xml.text();
  *wellFormed = !xml.hasError();
  return xml.hasError() ? xml.errorString() : text;
}

void writePicture(const QString &path) {
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(Qt::red);
  ASSERT_TRUE(tile.save(path, "PNG"));
}

// Relies on the comment the EPS driver writes before a PNG it embeds, so a picture whose name
// leads nowhere lowers the count.
int embeddedPictures(const QString &eps) {
  return int(testsupport::readFile(eps).count("% PNG image follows"));
}

} // namespace

TEST(Fig2devInputScan, OnlyPictureNamesChangeAndTheyAsFig2devFindsThem) {
  // Comments, a text running on over a line that looks like a picture line,
  // arrows before a picture line, points across lines with extra numbers,
  // absolute names and the name of a picture without a file.
  const QByteArray body =
      "# 2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
      "0 32 #ff8000\n"
      "# Gr\xc3\xbc\xc3\x9f"
      "e comment\n"
      "6 0 0 9000 9000\n"
      "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 1 0 5\n"
      "\t1 1 1.00 60.00 120.00\n"
      "\t0 pic \xc3\xa4.png\n"
      "\t 1200 1200 2400 1200 2400 2400 1200 2400 1200 1200\n"
      "-6\n"
      "4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Gr\xc3\xbc\xc3\x9f"
      "e runs on\n"
      "\t0 not-a-picture.png\\001\n"
      "3 2 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n"
      "\t 1200 1200 2400 1200 2400 2400 0.000 -1.000 0.000\n"
      "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
      "\n"
      "# picture comment\n"
      "\t1 /abs/pic.png\n"
      "\t 1200 1200 2400 1200 2400\n"
      " 2400 1200 2400 1200 1200 7 7\n"
      "5 1 0 1 0 7 50 -1 -1 0.000 0 0 1 0 1500.000 1500.000 1200 1500 1500 1200 1800 1500\n"
      "\t1 1 1.00 60.00 120.00\n"
      "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
      "\t0 <empty>\n"
      "\t 1200 1200 2400 1200 2400 2400 1200 2400 1200 1200\n"
      "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 1000 1000 300 300 1000 1000 1300 1000\n"
      "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
      "\t0 sub/pic.png\r\n"
      "\t 1200 1200 2400 1200 2400 2400 1200 2400 1200 1200\n";
  const QByteArray input = header() + body;
  ASSERT_EQ(detectFigFileEncoding(input), FigFileEncoding::Utf8);
  const QString folder = QStringLiteral("/doc/Gr\u00fc\u00dfe");
  const QByteArray f = QFile::encodeName(folder) + '/';
  // Starting from the input and replacing four passages makes the other bytes part of the check:
  // the commented-out picture line, the picture-like line inside the text, the absolute name and
  // the carriage return must come through untouched. Each pattern carries enough context to match
  // one place.
  QByteArray expected = input;
  expected.replace("# Gr\xc3\xbc\xc3\x9f", "# Gr\xfc\xdf");
  expected.replace("1200 3600 Gr\xc3\xbc\xc3\x9f", "1200 3600 Gr\xfc\xdf");
  // Names are file-system bytes, whatever the encoding of the copy.
  expected.replace("\t0 pic \xc3\xa4.png", "\t0 " + f + "pic \xc3\xa4.png");
  expected.replace("\t0 sub/pic.png", "\t0 " + f + "sub/pic.png");
  int unencodable = -1;
  const QByteArray copy = recodeFigFile(input, FigFileEncoding::Utf8, Fig2devTextEncoding::Latin1,
                                        folder, &unencodable);
  EXPECT_EQ(unencodable, 0);
  EXPECT_EQ(copy.toStdString(), expected.toStdString());

  // A file that breaks off inside a text or holds something fig2dev does
  // not know keeps its later lines as they were.
  for (const QByteArray &broken :
       {QByteArray("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 no end\n"),
        QByteArray("9 1 2 3\n")}) {
    // The tail names a picture relatively, so a scan that went on would put the folder before
    // p.png. In the first case the text never meets its \001 and swallows the tail; in the second,
    // 9 is no known object code. As the whole file is ASCII, recoding alone changes nothing.
    const QByteArray tail = "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 p.png\n\t 0 0 1 1 "
                            "2 2 3 3 0 0\n";
    EXPECT_EQ(recodeFigFile(header() + broken + tail, FigFileEncoding::Latin1,
                            Fig2devTextEncoding::Utf8, folder, &unencodable),
              header() + broken + tail);
  }
}

TEST(Fig2devInputScan, WhichEncodingEachDriverReads) {
  // The driver's name sets the default: UTF-8 for svg, ISO 8859-1 for ps and even for an empty or
  // unknown name. For the TeX text drivers -E overrides it, 1 giving ISO 8859-1, 2 ISO 8859-2 and
  // 0 Any, with the number apart or joined on as in -E2.
  const struct {
    const char *language;
    QStringList arguments;
    Fig2devTextEncoding expected;
  } cases[] = {
      {"ps", {}, Fig2devTextEncoding::Latin1},
      {"", {}, Fig2devTextEncoding::Latin1},
      {"nosuch", {}, Fig2devTextEncoding::Latin1},
      {"svg", {}, Fig2devTextEncoding::Utf8},
      {"latex", {}, Fig2devTextEncoding::Latin1},
      {"latex", {"-E", "1"}, Fig2devTextEncoding::Latin1},
      {"pstex_t", {"-L", "pstex_t", "-E", "2"}, Fig2devTextEncoding::Latin2},
      {"tikz", {"-E2"}, Fig2devTextEncoding::Latin2},
      {"pict2e", {"-E", "0"}, Fig2devTextEncoding::Any},
      // Only the TeX text drivers have "-E".
      {"mp", {"-E", "2"}, Fig2devTextEncoding::Latin1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(fig2devTextEncoding(QLatin1String(c.language), c.arguments), c.expected)
        << c.language << " " << c.arguments.join(' ').toStdString();
}

TEST_F(ExportRunTest, TextsReachPostScriptAndSvgIntactFromEitherEncoding) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev", "gs"}));
  // A copy is needed where the encodings differ: ps reads ISO 8859-1 and svg UTF-8, so UTF-8 to ps
  // and ISO 8859-1 to svg are copied and the other two pairs are read in place.
  const struct {
    bool latin1;
    const char *language;
    bool copied;
  } cases[] = {
      {false, "ps", true},
      {false, "svg", false},
      {true, "ps", false},
      {true, "svg", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 to %2")
                     .arg(c.latin1 ? "ISO 8859-1" : "UTF-8", c.language)
                     .toStdString());
    const QString fig = work(QStringLiteral("fig.fig"));
    ExportFixtureOptions options;
    options.latin1 = c.latin1;
    ASSERT_TRUE(writeExportFixture(fig, options));
    const QByteArray saved = testsupport::readFile(fig);
    ExportRun run;
    const QString language = QLatin1String(c.language);
    // Either the path passed in or one in the run's folder; empty on failure, so it is checked
    // before use.
    const QString input = run.fig2devInput(fig, language);
    ASSERT_FALSE(input.isEmpty());
    EXPECT_EQ(input != fig, c.copied) << input;
    EXPECT_EQ(QFileInfo(input).fileName(), QStringLiteral("fig.fig"));
    if (c.copied) {
      EXPECT_TRUE(input.startsWith(run.folder() + QLatin1Char('/'))) << input;
    }
    const QString out = run.path(QStringLiteral("out.") + language);
    ASSERT_TRUE(run.runFig2dev({QStringLiteral("-L"), language, input, out}));
    if (language == QLatin1String("ps")) {
      EXPECT_TRUE(pageText(out).contains(GRUSSE)) << pageText(out);
      // fig2dev's default title: the figure's name, never a temporary path.
      const QByteArray title = "%%Title: " + QFile::encodeName(c.copied ? "fig.fig" : fig) + '\n';
      // With a copy the title is the bare fig.fig, while a file read in place is titled with its
      // full path. The text before and after the name in the pattern rules out a folder or a
      // longer name.
      EXPECT_TRUE(testsupport::readFile(out).contains(title)) << title.toStdString();
    } else {
      bool wellFormed = false;
      const QString text = svgText(out, &wellFormed);
      EXPECT_TRUE(wellFormed) << text;
      EXPECT_TRUE(text.contains(GRUSSE)) << text;
    }
    EXPECT_EQ(testsupport::readFile(fig), saved);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(ExportRunTest, TeXTextDriversGetTheEncodingTheirOptionNames) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
  // A special text, which the TeX drivers translate, with a Czech letter.
  const QString fig = work(QStringLiteral("tex.fig"));
  // U+0161 is in ISO 8859-2 but not in ISO 8859-1, which tells the encodings apart below. The
  // doubled backslash writes the four characters \001 that end a FIG text, not a control byte.
  ASSERT_TRUE(testsupport::writeFile(
      fig, header() + QStringLiteral("4 0 0 50 -1 0 12 0.0000 2 135 450 1200 3600 %1 \u0161\\001\n")
                          .arg(GRUSSE)
                          .toUtf8()));
  // Without -E the copy is ISO 8859-1, so the Czech letter becomes a question mark and one warning
  // follows. With -E 2 it survives and is written as a TeX accent. With -E 0 the saved UTF-8 bytes
  // reach the output without a copy. The last literal is split before the e because a hex escape
  // would take that letter as a further digit.
  const struct {
    QStringList options;
    bool copied;
    const char *translated;
    size_t warnings;
  } cases[] = {
      {{}, true, "Gr\\\"u\\ss{}e ?", 1},
      {{"-E", "2"}, true, "Gr\\\"u\\ss{}e \\v{s}", 0},
      {{"-E", "0"},
       false,
       "Gr\xc3\xbc\xc3\x9f"
       "e \xc5\xa1",
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    // The fixture's message list outlives one pass, so it is emptied to let the count below belong
    // to this case.
    boxes.clear();
    ExportRun run;
    const QString input = run.fig2devInput(fig, QStringLiteral("latex"), c.options);
    ASSERT_FALSE(input.isEmpty());
    EXPECT_EQ(input != fig, c.copied);
    ASSERT_EQ(boxes.size(), c.warnings);
    if (c.warnings) {
      EXPECT_EQ(boxes[0].kind, hooks::MessageKind::Warning);
      EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("1 character(s)"))) << boxes[0].text;
      EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("ISO 8859-1")));
    }
    const QString out = run.path(QStringLiteral("out.tex"));
    // These must be the options given to fig2devInput: they settle the encoding of the copy, and
    // others would make fig2dev read it differently.
    ASSERT_TRUE(run.runFig2dev(QStringList{QStringLiteral("-L"), QStringLiteral("latex")} +
                               c.options + QStringList{input, out}));
    EXPECT_TRUE(testsupport::readFile(out).contains(c.translated))
        << testsupport::readFile(out).toStdString();
  }
}

TEST_F(ExportRunTest, TheCopyFindsThePicturesTheSavedFileNames) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
  // A folder name outside ASCII, which the ISO 8859-1 copy must still reach.
  const QString doc = work(QStringLiteral("Gr\u00fc\u00dfe doc"));
  QDir().mkpath(doc + QStringLiteral("/sub"));
  writePicture(doc + QStringLiteral("/pic \u00e4.png"));
  writePicture(doc + QStringLiteral("/sub/pic.png"));
  const QByteArray pictures = "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 pic \xc3\xa4.png\n"
                              "\t 1200 1200 2400 1200 2400 2400 1200 2400 1200 1200\n"
                              "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 sub/pic.png\n"
                              "\t 3200 1200 4400 1200 4400 2400 3200 2400 3200 1200\n";
  const QString fig = doc + QStringLiteral("/fig.fig");
  // The UTF-8 text outside ASCII forces a copy for eps, which moves the figure away from the
  // folder its relative picture names start from.
  ASSERT_TRUE(testsupport::writeFile(
      fig, header() + pictures +
               QStringLiteral("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 %1\\001\n")
                   .arg(GRUSSE)
                   .toUtf8()));
  ExportRun run;
  const QString input = run.fig2devInput(fig, QStringLiteral("eps"));
  ASSERT_NE(input, fig);
  ASSERT_TRUE(run.runFig2dev(
      {QStringLiteral("-L"), QStringLiteral("eps"), input, run.path(QStringLiteral("o.eps"))}));
  EXPECT_EQ(embeddedPictures(run.path(QStringLiteral("o.eps"))), 2);
  // The saved file itself, run from elsewhere, finds the same two.
  const ProgramOutcome direct = ::runProgram(
      QStringLiteral("fig2dev"),
      {QStringLiteral("-L"), QStringLiteral("eps"), fig, work(QStringLiteral("d.eps"))}, -1,
      run.folder());
  ASSERT_TRUE(direct.succeeded());
  // fig2dev ran in the run's folder here, so finding both pictures shows that it takes relative
  // names from the figure's folder, not the current one.
  EXPECT_EQ(embeddedPictures(work(QStringLiteral("d.eps"))), 2);
}

TEST_F(ExportRunTest, AFileFig2devReadsAsItIsIsNotCopied) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
  QDir().mkpath(work(QStringLiteral("doc")));
  // ASCII bytes read the same in each encoding a driver may expect, so the saved file will do for
  // all the languages below, the empty one included.
  const QByteArray ascii = header() + "4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Hello\\001\n";
  ASSERT_TRUE(testsupport::writeFile(work(QStringLiteral("doc/ascii.fig")), ascii));
  ExportRun run;
  for (const char *language : {"ps", "svg", "latex", ""}) {
    SCOPED_TRACE(language);
    // A relative name is made absolute: the run works in another folder.
    QDir::setCurrent(work(QStringLiteral("doc")));
    const QString input = run.fig2devInput(QStringLiteral("ascii.fig"), QLatin1String(language));
    // The current folder belongs to the whole process, so it is set back before the check and
    // before the next pass.
    QDir::setCurrent(testsupport::privateRoot());
    EXPECT_EQ(input, work(QStringLiteral("doc/ascii.fig")));
  }
  EXPECT_EQ(QDir(run.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

  // A byte-order mark stops fig2dev at the first line: such a file is copied.
  const QString bom = work(QStringLiteral("bom.fig"));
  ASSERT_TRUE(testsupport::writeFile(bom, "\xEF\xBB\xBF" + ascii));
  const QString input = run.fig2devInput(bom, QStringLiteral("svg"));
  ASSERT_NE(input, bom);
  // Only the three bytes of the mark are dropped; the rest is ASCII and needs no translation.
  EXPECT_EQ(testsupport::readFile(input), ascii);
  EXPECT_TRUE(run.runFig2dev(
      {QStringLiteral("-L"), QStringLiteral("svg"), input, run.path(QStringLiteral("o.svg"))}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportRunTest, AFigureThatCannotBeReadIsReported) {
  ExportRun run;
  // The empty result is the caller's sign to stop, and the message box carries the reason.
  EXPECT_TRUE(
      run.fig2devInput(work(QStringLiteral("missing.fig")), QStringLiteral("ps")).isEmpty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Export failed!"));
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("missing.fig")));
}

TEST(Fig2devInputScan, EscapedBytesOfTextsBecomeTheCharactersTheyStandFor) {
  // Puts a string into a complete text object. Written and expected forms both go through it, so
  // the comparison also shows that the closing \001 stays.
  const auto text = [](const QByteArray &string) {
    return header() + "4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 " + string + "\\001\n";
  };
  // The escapes are octal bytes: \303\251 is C3 A9, the UTF-8 form of U+00E9, hence the single
  // byte E9 in ISO 8859-1. \342\202\254 is the euro sign, which has no place there, so three bytes
  // shrink to one question mark and count as one loss. \351 alone is not valid UTF-8 and is taken
  // as U+00E9. In a\\303b the first backslash escapes the second, leaving 303 as plain digits.
  const struct {
    const char *name;
    QByteArray written;
    FigFileEncoding from;
    Fig2devTextEncoding to;
    QByteArray expected;
    int unencodable;
  } cases[] = {
      {"UTF-8 bytes to ISO 8859-1", "Caf\\303\\251", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Latin1, "Caf\xe9", 0},
      {"UTF-8 bytes to UTF-8", "Caf\\303\\251", FigFileEncoding::Utf8, Fig2devTextEncoding::Utf8,
       "Caf\xc3\xa9", 0},
      {"untranslated: the figure's UTF-8", "Caf\\303\\251", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Any, "Caf\xc3\xa9", 0},
      {"a lone byte in UTF-8 is its own character", "Caf\\351", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Utf8, "Caf\xc3\xa9", 0},
      {"ISO 8859-1 bytes to UTF-8", "Caf\\351", FigFileEncoding::Latin1, Fig2devTextEncoding::Utf8,
       "Caf\xc3\xa9", 0},
      {"no room in ISO 8859-1", "\\342\\202\\254 5", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Latin1, "? 5", 1},
      {"ISO 8859-2", "\\305\\241", FigFileEncoding::Utf8, Fig2devTextEncoding::Latin2, "\xb9", 0},
      // What escapes no byte above 127 stays for fig2dev to read.
      {"an escaped backslash before digits", "a\\\\303b", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Latin1, "a\\\\303b", 0},
      {"escapes below 128", "\\101\\\\\\001x", FigFileEncoding::Utf8, Fig2devTextEncoding::Latin1,
       "\\101\\\\\\001x", 0},
      {"raw and escaped side by side", "\xc3\xa9\\303\\251", FigFileEncoding::Utf8,
       Fig2devTextEncoding::Latin1, "\xe9\xe9", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int unencodable = -1;
    EXPECT_EQ(recodeFigFile(text(c.written), c.from, c.to, QStringLiteral("/doc"), &unencodable)
                  .toStdString(),
              text(c.expected).toStdString());
    EXPECT_EQ(unencodable, c.unencodable);
  }
  // Comments and picture names keep their escapes: only texts have any.
  const QByteArray comment = header() + "# Caf\\303\\251\n";
  int unencodable = -1;
  EXPECT_EQ(recodeFigFile(comment, FigFileEncoding::Utf8, Fig2devTextEncoding::Latin1,
                          QStringLiteral("/doc"), &unencodable),
            comment);

  // Only octal values from 200 up count: \303 is one, while \101 is the letter A and digits after
  // a doubled backslash are no escape.
  EXPECT_TRUE(hasEscapedHighBytes(text("Caf\\303\\251")));
  EXPECT_FALSE(hasEscapedHighBytes(text("a\\\\303b \\101")));
  // An ASCII file stays ASCII while the second argument is false. When it is true, the third
  // decides between UTF-8 and ISO 8859-1, since the raw bytes give no hint.
  EXPECT_EQ(figTextEncoding(FigFileEncoding::Ascii, true, true), FigFileEncoding::Utf8);
  EXPECT_EQ(figTextEncoding(FigFileEncoding::Ascii, true, false), FigFileEncoding::Latin1);
  EXPECT_EQ(figTextEncoding(FigFileEncoding::Ascii, false, true), FigFileEncoding::Ascii);
  // With the last argument true, a UTF-8 figure is not read in place even by a driver that takes
  // any encoding, while an ISO 8859-1 figure for an ISO 8859-1 driver still is.
  EXPECT_FALSE(fig2devReadsAsIs(FigFileEncoding::Utf8, false, Fig2devTextEncoding::Any, true));
  EXPECT_TRUE(fig2devReadsAsIs(FigFileEncoding::Latin1, false, Fig2devTextEncoding::Latin1, true));
}

} // namespace TRAZEL_UNITY_ID
