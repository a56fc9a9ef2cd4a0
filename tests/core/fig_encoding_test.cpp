// Texts of FIG files keep every character through opening and saving: files
// in ISO 8859-1, as most other programs write them, and texts whose octal
// escapes spell the UTF-8 bytes of a character, as graph tools write them.
#include "fig_test_util.h"
#include "render_canvas.h"

#include "model/logging.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/paintMode.h"

#include <QRegularExpression>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Every record of the leveled logger.
class AllRecords : public QsLogging::Destination {
public:
  // The level is dropped, so a record is kept whatever its severity, and lines holds the messages
  // in the order they were logged.
  void write(const QString &message, QsLogging::Level) override { lines << message; }
  bool isValid() override { return true; }
  QStringList lines;
};

// Puts each test on known ground: the font substitutions are installed, the preferred encoding is
// UTF-8, and the logger is a fresh one whose records land in a list. Tests look for the fallback
// message in two places, the status messages gathered by hooks and the records gathered by log.
class EncodingTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    // The preference is global and a test may change it, as the one on the ISO 8859-1 setting
    // does, so the old value is kept here for TearDown.
    savedEncoding = environmentPreferencesData.fileEncoding;
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8"); // the default
    // Destroying the logger first makes instance() build a new one, so destinations added earlier
    // do not take part.
    QsLogging::Logger::destroyInstance();
    log = std::make_shared<AllRecords>();
    QsLogging::Logger::instance().addDestination(log);
  }
  void TearDown() override {
    // The next user of the logger gets one that no longer writes into this fixture's list.
    QsLogging::Logger::destroyInstance();
    environmentPreferencesData.fileEncoding = savedEncoding;
  }

  // A text object line as the writer writes it, with the measures the
  // reader will find for text, the string given as the file's bytes.
  static QByteArray textLine(const QString &text, const QByteArray &string, int y) {
    // A context of its own keeps the measuring apart from the drawing under test.
    CFigContext measuring;
    FigText t;
    t.font = 0;
    t.fontFlags = 4;
    t.fontSize = 12;
    t.text = text;
    // Fills ascent, descent and length from the font, flags, size and text, so those must be set
    // before. They also have to agree with the fixed fields of the line below: font 0, size 12,
    // flags 4.
    pf_textwidth(&measuring, &t, 1.0);
    // After the fixed fields come height, length, x = 150 and y. Tests compare whole lines with
    // those of a saved file, so text must be what the reader makes of string, not always what
    // string was meant to say; otherwise the measures would differ.
    return "4 0 0 50 -1 0 12 0.0000 4 " + QByteArray::number(t.ascent + t.descent) + ' ' +
           QByteArray::number(t.length) + " 150 " + QByteArray::number(y) + ' ' + string +
           "\\001\n";
  }

  // Looks at the top level of the drawing only, in drawing order; texts inside compounds would not
  // be listed.
  static QStringList textsOf(const CFigContext &ctx) {
    QStringList texts;
    for (FigObject *o : ctx.drawing.objects)
      if (o->objectType == O_TEXT)
        texts << static_cast<FigText *>(o)->text;
    return texts;
  }

  // Draws t at its own x and y on a new canvas of fixed size, so two texts with the same font,
  // place and string give equal images.
  static QImage painted(FigText *t) {
    testsupport::Canvas canvas(300, 60);
    pw_text(&canvas.ctx, t->x, t->y, PaintNormal, t);
    return canvas.finish();
  }

  // The canvas shows each text of ctx as it shows the word expected.
  static void expectPaintedAs(const CFigContext &ctx, const QStringList &expected) {
    CFigContext measuring;
    int i = 0;
    for (FigObject *o : ctx.drawing.objects) {
      if (o->objectType != O_TEXT)
        continue;
      auto *t = static_cast<FigText *>(o);
      // Guards expected.at() below against a drawing with more texts than words. A failed ASSERT
      // leaves only this helper, and the calling test goes on.
      ASSERT_LT(i, expected.size());
      // want takes font, flags and size from the loaded text, so the string is the only thing that
      // can make the two images differ.
      FigText want;
      want.font = t->font;
      want.fontFlags = t->fontFlags;
      want.fontSize = t->fontSize;
      want.text = expected.at(i++);
      want.x = 150;
      want.y = 600;
      pf_textwidth(&measuring, &want, 1.0);
      FigText got;
      got.font = t->font;
      got.fontFlags = t->fontFlags;
      got.fontSize = t->fontSize;
      got.text = t->text;
      // Same place as want, whatever position the text has in the file; a shift would already make
      // the images unequal.
      got.x = 150;
      got.y = 600;
      pf_textwidth(&measuring, &got, 1.0);
      const QImage image = painted(&got);
      EXPECT_EQ(image, painted(&want)) << want.text.toStdString();
      // Two empty images would be equal as well, so the comparison counts only if something was
      // drawn.
      EXPECT_FALSE(rendertest::inkBox(image).isNull()) << want.text.toStdString();
    }
    // Catches the opposite case, fewer texts in the drawing than words expected.
    EXPECT_EQ(i, expected.size());
  }

  QString notUtf8Message(const QString &path) const {
    return path + QStringLiteral(" is not UTF-8; read as ISO 8859-1");
  }
  // A substring is enough, so anything the logger puts around the message does not matter.
  bool logged(const QString &text) const {
    for (const QString &line : log->lines)
      if (line.contains(text))
        return true;
    return false;
  }

  QString savedEncoding;
  // Shared with the logger, which writes to it while the tests read it through logged().
  std::shared_ptr<AllRecords> log;
};

// The header with a figure comment of one line.
QByteArray headerWithComment(const QByteArray &comment) {
  // The comment line goes directly before the resolution line "1200 2", where the reader takes it
  // for the comment of the figure. The header must contain that line, and comment must not hold a
  // line break, as only one "# " is put in front.
  QByteArray header = figtest::header32();
  header.insert(header.indexOf("1200 2\n"), "# " + comment + '\n');
  return header;
}

// The lines of a file that hold texts.
QList<QByteArray> textLines(const QByteArray &file) {
  // A text object starts with the code 4 and a blank. The split takes the line breaks away, so two
  // results compare by the content of the lines alone.
  QList<QByteArray> lines;
  for (const QByteArray &line : file.split('\n'))
    if (line.startsWith("4 "))
      lines << line;
  return lines;
}

// The string of a text line as it stands in the file, terminator included:
// what follows the thirteen fields and the blank after them.
QByteArray stringOf(const QByteArray &line) {
  // Each round skips blanks and then one field, so after 13 rounds i stands on the blank behind y.
  // For "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 end" the result is "end". Only one blank is
  // dropped, so a string that starts with blanks keeps them; a line with too few fields gives an
  // empty result.
  qsizetype i = 0;
  for (int field = 0; field < 13; ++field) {
    while (i < line.size() && line[i] == ' ')
      ++i;
    while (i < line.size() && line[i] != ' ')
      ++i;
  }
  return line.mid(i + 1);
}

// For files of other programs, whose height and length fields need not agree with the measures
// found here; there only the strings can be compared.
QList<QByteArray> textStrings(const QByteArray &file) {
  QList<QByteArray> strings;
  for (const QByteArray &line : textLines(file))
    strings << stringOf(line);
  return strings;
}

// The PostScript strings that fig2dev's EPS of a FIG file shows.
QStringList shownStrings(const QString &fig) {
  const QString eps = fig + QStringLiteral(".eps");
  QByteArray err;
  // ADD_FAILURE is used because an ASSERT cannot stand in a function that returns a value. The
  // test is marked as failed and the function still runs to its end.
  if (figtest::run(QStringLiteral("fig2dev"),
                   {QStringLiteral("-L"), QStringLiteral("eps"), fig, eps}, nullptr, &err) != 0)
    ADD_FAILURE() << "fig2dev -L eps failed on " << fig.toStdString() << ": " << err.constData();
  // Inside the parentheses a backslash is taken together with the character after it, so an
  // escaped parenthesis or backslash does not end the match early.
  static const QRegularExpression string(QStringLiteral(R"(\((?:[^()\\]|\\.)*\))"));
  QStringList shown;
  for (const QByteArray &line : testsupport::readFile(eps).split('\n')) {
    if (!line.contains(" sh"))
      continue;
    // ISO 8859-1 turns each byte into one character, so bytes above 127 reach the comparison
    // unchanged, whatever encoding the EPS uses.
    auto it = string.globalMatch(QString::fromLatin1(line));
    while (it.hasNext())
      shown << it.next().captured(0);
  }
  return shown;
}

// Four texts with bytes that are not UTF-8 are opened, painted, saved and shown by fig2dev; at
// each stage they have to be the same words or the same bytes.
TEST_F(EncodingTest, Latin1FileKeepsEveryTextThroughOpenAndSave) {
  const QStringList words = {QStringLiteral("café"), QStringLiteral("Grüße"),
                             QStringLiteral("niño"), QStringLiteral("C:\\Daten\\año")};
  QByteArray file = figtest::header32();
  int y = 600;
  for (const QString &w : words) {
    // A backslash starts an escape in the file, so a real one has to be written twice.
    QString doubled = w;
    doubled.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    // y is raised before it is passed on, so the lines stand at 1200, 1800, 2400 and 3000.
    file += textLine(w, doubled.toLatin1(), y += 600);
  }
  // Checks the test's own input: two backslashes for each real one, and ñ as the single byte F1.
  ASSERT_TRUE(file.contains("C:\\\\Daten\\\\a\xF1o\\001"));
  const QString path = testsupport::tempPath(QStringLiteral("latin1.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, file));

  CFigContext ctx;
  ASSERT_TRUE(load_file(&ctx, path));
  EXPECT_EQ(textsOf(ctx), words);
  expectPaintedAs(ctx, words);
  // last() needs a list that is not empty, hence the ASSERT.
  ASSERT_FALSE(hooks.statusMessages.isEmpty());
  EXPECT_EQ(hooks.statusMessages.last(), notUtf8Message(path));
  // One message for the file, although four of its texts hold such bytes.
  EXPECT_EQ(hooks.statusMessages.count(notUtf8Message(path)), 1);
  EXPECT_TRUE(logged(notUtf8Message(path)));

  const QString saved = testsupport::tempPath(QStringLiteral("latin1-saved.fig"));
  ASSERT_TRUE(write_file(&ctx, saved));
  const QByteArray written = testsupport::readFile(saved);
  EXPECT_EQ(textLines(written), textLines(file));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which would show that a byte
  // could not be decoded and was lost.
  EXPECT_EQ(written.count("\xEF\xBF\xBD"), 0);

  const QStringList before = shownStrings(path);
  // Without this count, two empty lists would pass the comparison that follows.
  EXPECT_EQ(before.size(), words.size());
  EXPECT_EQ(shownStrings(saved), before);
}

TEST_F(EncodingTest, Latin1DocumentStaysLatin1AndWarnsOfWhatItCannotHold) {
  QByteArray file = figtest::header32() + textLine(QStringLiteral("café"), "caf\xE9", 1200);
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, file, QStringLiteral("warn.fig")));
  // é has a code in ISO 8859-1 and € has none, so one character of the new text cannot be saved.
  static_cast<FigText *>(ctx.drawing.objects.first())->text = QStringLiteral("café €");
  // Drops messages from the loading, so that the count below is that of the save alone.
  hooks.messageTexts.clear();
  const QByteArray written = figtest::writeBytes(&ctx, QStringLiteral("warn-saved.fig"));
  // é is still the byte E9, which shows that the file was not turned into UTF-8 to make room for
  // the €; that one becomes a question mark.
  EXPECT_TRUE(written.contains(" caf\xE9 ?\\001\n"));
  ASSERT_EQ(hooks.messageTexts.size(), 1);
  EXPECT_TRUE(hooks.messageTexts.first().contains(QLatin1String("1 character(s)")));

  // A new document follows the setting.
  CFigContext fresh;
  // This context has read no file, so the UTF-8 chosen in SetUp decides, and there € fits.
  fresh.drawing.objects.append(testsupport::makeText(1, QStringLiteral("café €"), 600, 600));
  EXPECT_TRUE(figtest::writeBytes(&fresh, QStringLiteral("fresh.fig"))
                  .contains(QStringLiteral("café €").toUtf8()));
}

// load_file opens a document and settles how it will be saved; read_fig here reads a second file
// into a drawing of its own. That file is decoded by its own bytes, while savedAsLatin1 of the
// context has to stay as it was.
TEST_F(EncodingTest, MergingKeepsTheDrawingsEncoding) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(
      &ctx, figtest::header32() + textLine(QStringLiteral("Grüße"), "Grüße", 1200),
      QStringLiteral("utf8-first.fig")));
  EXPECT_FALSE(ctx.savedAsLatin1);
  const QString other = testsupport::tempPath(QStringLiteral("latin1-merged.fig"));
  ASSERT_TRUE(testsupport::writeFile(other, figtest::header32() +
                                                textLine(QStringLiteral("niño"), "ni\xF1o", 2400)));
  FigDrawing aux;
  // Zero means success. The text must come out right even though the open document is UTF-8.
  ASSERT_EQ(read_fig(&ctx, other, &aux, true, 0, 0), 0);
  ASSERT_EQ(aux.objects.size(), 1);
  EXPECT_EQ(static_cast<FigText *>(aux.objects.first())->text, QStringLiteral("niño"));
  EXPECT_FALSE(ctx.savedAsLatin1);

  // And the other way round.
  CFigContext latin1;
  ASSERT_TRUE(load_file(&latin1, other));
  EXPECT_TRUE(latin1.savedAsLatin1);
  FigDrawing aux2;
  // Reads the file left under this name by the first step of the test, so the order of the two
  // halves matters.
  ASSERT_EQ(
      read_fig(&latin1, testsupport::tempPath(QStringLiteral("utf8-first.fig")), &aux2, true, 0, 0),
      0);
  EXPECT_EQ(static_cast<FigText *>(aux2.objects.first())->text, QStringLiteral("Grüße"));
  EXPECT_TRUE(latin1.savedAsLatin1);
}

TEST_F(EncodingTest, ValidUtf8StaysUtf8) {
  const QByteArray file =
      headerWithComment("Grüße") + textLine(QStringLiteral("Grüße"), "Grüße", 1200);
  const QString path = testsupport::tempPath(QStringLiteral("utf8.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, file));
  CFigContext ctx;
  ASSERT_TRUE(load_file(&ctx, path));
  EXPECT_EQ(textsOf(ctx), QStringList{QStringLiteral("Grüße")});
  EXPECT_EQ(ctx.drawing.comment, QStringLiteral("Grüße"));
  EXPECT_FALSE(ctx.savedAsLatin1);
  // All messages are searched, not only the last, since the notice could come before another one.
  EXPECT_FALSE(hooks.statusMessages.join(QLatin1Char('\n')).contains(QLatin1String("not UTF-8")));
  const QByteArray written = figtest::writeBytes(&ctx, QStringLiteral("utf8-saved.fig"));
  EXPECT_EQ(textLines(written), textLines(file));
  // The line breaks on both sides make sure that the comment is a whole line of its own.
  EXPECT_TRUE(written.contains("\n# Grüße\n"));
}

// The first text is measured as ISO 8859-1 will show it: ü, the bytes C3 BC, becomes two
// characters, and so does ß, C3 9F. In the expected text below the literal is split before the
// last e, because e is a hex digit and would otherwise become part of the escape \x9F.
TEST_F(EncodingTest, FirstInvalidByteAfterAMegabyteStillMakesTheWholeFileLatin1) {
  // Valid UTF-8 up to well past the first megabyte, with UTF-8 "Grüße" at
  // the start; the only byte that is not UTF-8 comes in the last text.
  QByteArray file = figtest::header32() + textLine(QStringLiteral("GrÃ¼Ã\u009fe"), "Grüße", 600);
  // 101 bytes a line, as a comment, so the file grows without gaining objects. The loop ends at
  // 1,248,576 bytes or just above.
  const QByteArray filler = "# " + QByteArray(98, 'x') + '\n';
  while (file.size() < (1 << 20) + 200000)
    file += filler;
  file += textLine(QStringLiteral("café"), "caf\xE9", 1200);
  const QString path = testsupport::tempPath(QStringLiteral("late-invalid.fig"));
  ASSERT_TRUE(testsupport::writeFile(path, file));

  CFigContext ctx;
  ASSERT_TRUE(load_file(&ctx, path));
  // Read as ISO 8859-1 from the first byte: each UTF-8 byte is a character.
  EXPECT_EQ(textsOf(ctx), (QStringList{QString::fromLatin1("Gr\xC3\xBC\xC3\x9F"
                                                           "e"),
                                       QStringLiteral("café")}));
  EXPECT_TRUE(ctx.savedAsLatin1);
  EXPECT_EQ(hooks.statusMessages.last(), notUtf8Message(path));
  const QByteArray written = figtest::writeBytes(&ctx, QStringLiteral("late-invalid-saved.fig"));
  // Each character goes back to the one byte it came from, so even the word that was UTF-8 is
  // unchanged in the saved file.
  EXPECT_EQ(textLines(written), textLines(file));
}

TEST_F(EncodingTest, CharactersSplitBetweenReadChunksStayUtf8) {
  // The file is read a megabyte at a time; a character whose bytes fall on
  // both sides of that border is still valid UTF-8.
  constexpr int CHUNK = 1 << 20;
  // Two, three and four bytes long, which gives one, two and three ways to split them, six files
  // in all.
  for (const QString &c : {QStringLiteral("é"), QStringLiteral("€"), QString::fromUcs4(U"😀")}) {
    const QByteArray bytes = c.toUtf8();
    for (int before = 1; before < bytes.size(); ++before) {
      SCOPED_TRACE(before);
      // The figure comment, in the header, takes the character.
      const int commentAt = int(figtest::header32().indexOf("1200 2\n")) + 2;
      // commentAt is where the comment's text starts, two bytes after the "# ". The padding puts
      // the first byte of the character at CHUNK - before. For € with before = 2 that is 1048574:
      // two bytes lie before the border at 1048576 and the third lies on it.
      const int pad = CHUNK - before - commentAt;
      QByteArray file = headerWithComment(QByteArray(pad, 'x') + bytes);
      // Confirms the sum above; with a wrong offset the character would not lie across the border
      // and the test would prove nothing.
      ASSERT_EQ(file.indexOf(bytes), CHUNK - before);
      file += textLine(QStringLiteral("Grüße"), "Grüße", 600);
      CFigContext ctx;
      ASSERT_TRUE(figtest::loadBytes(&ctx, file, QStringLiteral("split.fig")));
      EXPECT_FALSE(ctx.savedAsLatin1);
      EXPECT_TRUE(ctx.drawing.comment.endsWith(c));
      EXPECT_EQ(textsOf(ctx), QStringList{QStringLiteral("Grüße")});
    }
  }
  // A character cut short by the end of the file is not UTF-8.
  CFigContext cut;
  // E2 82 are the first two of the three bytes of €. The line also lacks terminator and line
  // break, so the file really ends inside the character, and the text still has to be kept.
  ASSERT_TRUE(figtest::loadBytes(
      &cut, figtest::header32() + "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 end\xE2\x82",
      QStringLiteral("cut.fig")));
  EXPECT_TRUE(cut.savedAsLatin1);
  EXPECT_EQ(textsOf(cut), QStringList{QString::fromLatin1("end\xE2\x82")});
}

TEST_F(EncodingTest, OnlyStrictUtf8CountsAsUtf8) {
  // The cases sit on the borders of valid UTF-8. E0 A0 80 is U+0800, the first with three bytes;
  // ED 9F BF is U+D7FF, the last before the surrogates; F4 8F BF BF is U+10FFFF, the highest. The
  // others are overlong forms, a surrogate, codes above the range, a lone continuation byte and
  // sequences that are cut short by the b after them.
  const struct {
    QByteArray bytes;
    bool utf8;
  } cases[] = {
      {"\xE0\xA0\x80", true},
      {"\xED\x9F\xBF", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xC0\x80", false},
      {"\xE0\x9F\xBF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},
      {"\xC3", false},
      {"\xE2\x82", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    CFigContext ctx;
    ASSERT_TRUE(figtest::loadBytes(
        &ctx,
        figtest::header32() + "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 a" + c.bytes + "b\\001\n",
        QStringLiteral("strict.fig")));
    // The flag also decides the expected text below: one character for a valid sequence, else one
    // for each byte.
    EXPECT_EQ(ctx.savedAsLatin1, !c.utf8);
    const QString text = static_cast<FigText *>(ctx.drawing.objects.first())->text;
    EXPECT_EQ(text,
              "a" + (c.utf8 ? QString::fromUtf8(c.bytes) : QString::fromLatin1(c.bytes)) + "b");
  }
}

TEST_F(EncodingTest, ByteOrderMarkAndLatin1SettingReadAsBefore) {
  // A UTF-8 mark keeps the file UTF-8 whatever its bytes.
  CFigContext marked;
  // With the mark, the byte E9 does not switch the file to ISO 8859-1; it becomes U+FFFD, and the
  // text is measured with that character.
  ASSERT_TRUE(figtest::loadBytes(&marked,
                                 "\xEF\xBB\xBF" + figtest::header32() +
                                     textLine(QStringLiteral("Grüße"), "Grüße", 600) +
                                     textLine(QStringLiteral("caf\uFFFD"), "caf\xE9", 1200),
                                 QStringLiteral("bom.fig")));
  EXPECT_EQ(textsOf(marked), (QStringList{QStringLiteral("Grüße"), QStringLiteral("caf\uFFFD")}));
  EXPECT_FALSE(marked.savedAsLatin1);

  // Now the preference itself names ISO 8859-1, so the byte E9 is read as é without any fallback.
  // Hence there is no message and savedAsLatin1 stays false. TearDown puts the preference back.
  environmentPreferencesData.fileEncoding = QStringLiteral("ISO 8859-1");
  CFigContext latin1;
  ASSERT_TRUE(figtest::loadBytes(
      &latin1, figtest::header32() + textLine(QStringLiteral("café"), "caf\xE9", 600),
      QStringLiteral("setting.fig")));
  EXPECT_EQ(textsOf(latin1), QStringList{QStringLiteral("café")});
  EXPECT_FALSE(latin1.savedAsLatin1);
  EXPECT_FALSE(hooks.statusMessages.join(QLatin1Char('\n')).contains(QLatin1String("not UTF-8")));
}

// The octal escapes in the PostScript below are resolved by C++, so the file holds raw bytes such
// as F1 for ñ. The font copies each entry of Times-Roman except FID and gets the ISO Latin-1
// encoding, in which those bytes are the intended letters.
TEST_F(EncodingTest, PstoeditFileWithLatin1TextKeepsEveryTextThroughFiground) {
  if (!figtest::havePrograms({QStringLiteral("pstoedit"), QStringLiteral("gs")}))
    GTEST_SKIP() << "pstoedit or gs is not installed";
  const QString base = testsupport::tempPath(QStringLiteral("pstoedit-latin1"));
  const QString ps = base + QStringLiteral(".ps"), original = base + QStringLiteral(".fig"),
                roundTrip = base + QStringLiteral(".rt.fig");
  // A Times font re-encoded to ISO Latin-1, with Spanish and German words.
  ASSERT_TRUE(testsupport::writeFile(
      ps, "%!PS\n/Times-Roman findfont dup length dict begin\n"
          "{ 1 index /FID ne { def } { pop pop } ifelse } forall\n"
          "/Encoding ISOLatin1Encoding def currentdict end /Times-Latin1 exch definefont pop\n"
          "/Times-Latin1 findfont 24 scalefont setfont\n"
          "72 72 moveto (El ni\361o y el cami\363n) show\n"
          "72 144 moveto (Gr\374\337e aus M\374nchen) show\n"
          "72 216 moveto (caf\351 cr\350me \340 la carte) show\n"
          "showpage\n"));
  ASSERT_EQ(figtest::run(QStringLiteral("pstoedit"),
                         {QStringLiteral("-f"), QStringLiteral("fig"), ps, original}),
            0);
  const QList<QByteArray> strings = textStrings(testsupport::readFile(original));
  // One text for each show in the PostScript.
  ASSERT_EQ(strings.size(), 3);
  EXPECT_TRUE(strings.join('\n').contains("ni\xF1o"));

  QByteArray err;
  // figround runs as a separate program, so its message is looked for in its error output and not
  // in hooks.
  ASSERT_EQ(figtest::run(figtest::figround(), {original, roundTrip}, nullptr, &err), 0)
      << err.constData();
  EXPECT_TRUE(err.contains("is not UTF-8; read as ISO 8859-1")) << err.constData();
  EXPECT_EQ(textStrings(testsupport::readFile(roundTrip)), strings);
}

// A graph of seven nodes, the first labelled "Café ünïcode", drawn by dot.
bool makeGraph(const QString &fig) {
  // The label goes to dot as UTF-8. The result is true only if dot ends with status 0, and callers
  // must check it before they read fig.
  const QString dot = fig + QStringLiteral(".dot");
  testsupport::writeFile(dot, QStringLiteral("digraph G { a [label=\"Café ünïcode\"]; a -> b; "
                                             "b -> c; c -> d; d -> e; e -> f; f -> g; }\n")
                                  .toUtf8());
  return figtest::run(QStringLiteral("dot"),
                      {QStringLiteral("-Tfig"), dot, QStringLiteral("-o"), fig}) == 0;
}

TEST_F(EncodingTest, GraphLabelEscapedAsUtf8BytesReadsAsItsCharacters) {
  if (!figtest::havePrograms({QStringLiteral("dot"), QStringLiteral("fig2dev")}))
    GTEST_SKIP() << "graphviz or fig2dev is not installed";
  const QString original = testsupport::tempPath(QStringLiteral("graph.fig"));
  ASSERT_TRUE(makeGraph(original));
  const QByteArray file = testsupport::readFile(original);
  const QList<QByteArray> strings = textStrings(file);
  ASSERT_EQ(strings.size(), 7);
  // Here the escapes are plain text in the file: a backslash and three digits. Octal 303 251 is C3
  // A9, the UTF-8 form of é.
  ASSERT_EQ(strings.first(), QByteArray(R"(Caf\303\251 \303\274n\303\257code\001)"));

  CFigContext ctx;
  ASSERT_TRUE(load_file(&ctx, original));
  QStringList expected = {QStringLiteral("Café ünïcode")};
  for (const char *node : {"b", "c", "d", "e", "f", "g"})
    expected << QString::fromLatin1(node);
  EXPECT_EQ(textsOf(ctx), expected);
  expectPaintedAs(ctx, expected);
  // The escapes are pure ASCII, so the file counts as UTF-8 and needs no fallback.
  EXPECT_FALSE(ctx.savedAsLatin1);

  const QString saved = testsupport::tempPath(QStringLiteral("graph-saved.fig"));
  ASSERT_TRUE(write_file(&ctx, saved));
  QList<QByteArray> resolved = strings;
  // Saving writes the characters themselves in place of the escapes; the other six strings stay as
  // they were.
  resolved.first() = QStringLiteral("Café ünïcode").toUtf8() + "\\001";
  EXPECT_EQ(textStrings(testsupport::readFile(saved)), resolved);

  const QStringList before = shownStrings(original);
  EXPECT_TRUE(before.contains(QStringLiteral(R"((Caf\303\251 \303\274n\303\257code))")))
      << before.join(QLatin1Char(' ')).toStdString();
  // fig2dev shows the same strings whether the bytes come as escapes or directly, so the change of
  // spelling is not visible in the output.
  EXPECT_EQ(shownStrings(saved), before);
}

TEST_F(EncodingTest, OctalEscapesAreBytesOfTheFilesEncoding) {
  struct Case {
    const char *name;
    QByteArray string; // as in the file, before the terminator
    bool latin1File;   // another text of the file is not UTF-8
    QString text;
  };
  // In a UTF-8 file, escapes that follow each other are joined and decoded if they form valid
  // UTF-8; a byte that does not fit is taken as ISO 8859-1. So \303\251\351 gives é from the first
  // two and é again from the third. A backslash between two escapes keeps them apart, and in an
  // ISO 8859-1 file each escape is one character. \777 is 511, above a byte, and becomes the
  // character with that code.
  const Case cases[] = {
      {"utf8 pair", R"(Caf\303\251)", false, QStringLiteral("Café")},
      {"utf8 lone byte falls back", R"(Caf\351)", false, QStringLiteral("Café")},
      {"latin1 byte", R"(Caf\351)", true, QStringLiteral("Café")},
      {"latin1 pair is two characters", R"(Caf\303\251)", true, QString::fromLatin1("Caf\xC3\xA9")},
      {"utf8 pair then lone byte", R"(\303\251\351)", false, QStringLiteral("éé")},
      {"four bytes", R"(\360\237\230\200!)", false, QString::fromUcs4(U"😀!")},
      {"overlong form falls back", R"(\300\201)", false, QString::fromLatin1("\xC0\x81")},
      {"run broken by a backslash", R"(\303\\\251)", false, QString::fromLatin1("\xC3\\\xA9")},
      {"control character", R"(a\001b)", false, QStringLiteral("a\u0001b")},
      {"doubled backslash", R"(a\\b)", false, QStringLiteral("a\\b")},
      {"lone trailing backslash", R"(ab\)", false, QStringLiteral("ab") + QChar(0)},
      {"escape too short", R"(a\12)", false, QStringLiteral("a\\12")},
      {"digits not octal", R"(x\9aby)", false,
       QStringLiteral("x") + QChar(0) + QStringLiteral("y")},
      {"code above a byte", R"(\777)", false, QString(QChar(0777))},
      {"other character", R"(\q)", false, QStringLiteral("q")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray file =
        figtest::header32() + "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 " + c.string + "\\001\n";
    // A second text with the raw byte E9 makes the whole file ISO 8859-1 and leaves the text under
    // test, which comes first, untouched.
    if (c.latin1File)
      file += "4 0 0 50 -1 0 12 0.0000 4 150 600 150 1200 \xE9\\001\n";
    CFigContext ctx;
    ASSERT_TRUE(figtest::loadBytes(&ctx, file, QStringLiteral("escapes.fig")));
    EXPECT_EQ(ctx.savedAsLatin1, c.latin1File);
    ASSERT_FALSE(ctx.drawing.objects.isEmpty());
    EXPECT_EQ(static_cast<FigText *>(ctx.drawing.objects.first())->text, c.text);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
