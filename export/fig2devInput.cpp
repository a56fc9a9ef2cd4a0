#include "export/fig2devInput.h"

#include "fig/TrazelTextStream.h"
#include "fig/textEscapes.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

// fig2dev's drivers that translate texts by their "-E" option.
bool isTexTextDriver(const QString &language) {
  static const char *const drivers[] = {"epic",    "eepic",    "eepicemu", "latex", "pictex",
                                        "pstex_t", "pdftex_t", "pict2e",   "tikz"};
  for (const char *d : drivers)
    if (language == QLatin1String(d))
      return true;
  return false;
}

// ISO 8859-2 from 0xA0 to 0xFF; below that it is ISO 8859-1.
constexpr char16_t LATIN2_HIGH[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The ISO 8859-2 byte of a character, 0 when it has none (NUL never occurs
// in a FIG text that fig2dev can read).
unsigned char latin2Byte(char32_t c) {
  if (c < 0xA0)
    return static_cast<unsigned char>(c);
  static const std::array<unsigned char, 0x300> table = [] {
    std::array<unsigned char, 0x300> t{};
    for (int i = 0; i < 96; ++i)
      t[LATIN2_HIGH[i]] = static_cast<unsigned char>(0xA0 + i);
    return t;
  }();
  return c < table.size() ? table[c] : 0;
}

QString decode(QByteArrayView bytes, FigFileEncoding from) {
  return from == FigFileEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The first byte from p on that is not ASCII, or end. FIG files are ASCII
// but for a few texts, so whole words are looked at while they are.
const unsigned char *firstNonAscii(const unsigned char *p, const unsigned char *end) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & HIGH_BITS)
      break;
    p += 8;
  }
  while (p < end && *p < 0x80)
    ++p;
  return p;
}

// The character starting at *p of valid UTF-8; *p moves past it.
char32_t nextUtf8(const unsigned char **p) {
  const unsigned char *s = *p;
  char32_t c = s[0];
  int more = 0;
  if (c >= 0xF0) {
    c &= 0x07;
    more = 3;
  } else if (c >= 0xE0) {
    c &= 0x0F;
    more = 2;
  } else if (c >= 0xC0) {
    c &= 0x1F;
    more = 1;
  }
  for (int i = 1; i <= more; ++i)
    c = (c << 6) | (s[i] & 0x3F);
  *p = s + 1 + more;
  return c;
}

// One character in encoding to, appended at *out; "?" when it has no byte
// there.
void putCharacter(char32_t c, Fig2devTextEncoding to, char **out, int *unencodable) {
  if (to == Fig2devTextEncoding::Utf8 || to == Fig2devTextEncoding::Any) {
    char *o = *out;
    if (c < 0x80) {
      *o++ = char(c);
    } else if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *o++ = char(0xE0 | (c >> 12));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    } else {
      *o++ = char(0xF0 | (c >> 18));
      *o++ = char(0x80 | ((c >> 12) & 0x3F));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    }
    *out = o;
    return;
  }
  unsigned char b =
      to == Fig2devTextEncoding::Latin1 ? (c <= 0xFF ? (unsigned char)c : 0) : latin2Byte(c);
  if (b == 0 && c != 0) {
    b = '?';
    ++*unencodable;
  }
  *(*out)++ = char(b);
}

// Output gathered in a buffer of bounded size and handed on in pieces.
class Sink {
public:
  explicit Sink(const std::function<bool(QByteArrayView)> &write) : write_(write) {}

  // Room for n more bytes; used() of them are taken by the caller.
  char *room(std::size_t n) {
    if (buffer_.size() - used_ < n) {
      flush();
      if (buffer_.size() < n)
        buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }
  void took(std::size_t n) { used_ += n; }
  void append(QByteArrayView bytes) {
    std::memcpy(room(std::size_t(bytes.size())), bytes.data(), std::size_t(bytes.size()));
    took(std::size_t(bytes.size()));
  }
  bool flush() {
    if (used_ > 0 && ok_)
      ok_ = write_(QByteArrayView(buffer_.data(), qsizetype(used_)));
    used_ = 0;
    return ok_;
  }

private:
  const std::function<bool(QByteArrayView)> &write_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// bytes of encoding from, appended to out in encoding to. The bytes of
// ASCII, nearly all of a FIG file, are the same in all of them.
void recodeInto(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to, Sink *out,
                int *unencodable) {
  // Only ISO 8859-1 to UTF-8 grows, to at most two bytes a byte.
  const bool grows = from != FigFileEncoding::Utf8 &&
                     (to == Fig2devTextEncoding::Utf8 || to == Fig2devTextEncoding::Any);
  constexpr qsizetype PIECE = 1 << 18;
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const unsigned char *end = p + bytes.size();
  while (p < end) {
    // A piece ends where a character does: a UTF-8 sequence is not split.
    const unsigned char *pieceEnd = end - p > PIECE ? p + PIECE : end;
    while (pieceEnd < end && (*pieceEnd & 0xC0) == 0x80)
      ++pieceEnd;
    char *const start = out->room(std::size_t((pieceEnd - p) * (grows ? 2 : 1)));
    char *o = start;
    while (p < pieceEnd) {
      const unsigned char *ascii = firstNonAscii(p, pieceEnd);
      std::memcpy(o, p, std::size_t(ascii - p));
      o += ascii - p;
      p = ascii;
      if (p == pieceEnd)
        break;
      const char32_t c = from == FigFileEncoding::Utf8 ? nextUtf8(&p) : char32_t(*p++);
      putCharacter(c, to, &o, unencodable);
    }
    out->took(std::size_t(o - start));
  }
}

bool isOctalDigit(unsigned char c) {
  return c >= '0' && c <= '7';
}

// The byte an octal escape at p (its backslash) stands for when it is one of
// a byte above 127, else -1. fig2dev, like the reader, takes a backslash and
// three octal digits for one byte.
int escapedHighByte(const unsigned char *p, const unsigned char *end) {
  if (end - p < 4 || p[0] != '\\' || !isOctalDigit(p[1]) || !isOctalDigit(p[2]) ||
      !isOctalDigit(p[3]))
    return -1;
  const int code = (p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0');
  return code >= 0x80 && code <= 0xFF ? code : -1;
}

// The lines of a text object, in encoding from, appended to out in encoding
// to. A run of escaped bytes above 127 stands for the characters the editor
// reads from it in the file's encoding (in UTF-8 several bytes may make one);
// fig2dev would take each byte for a character of its own encoding, so the
// run is written as those characters in to. Every other escape stays as it
// is written, for fig2dev to read.
void recodeText(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to, Sink *out,
                int *unencodable) {
  const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
  const unsigned char *end = begin + bytes.size();
  const unsigned char *p = begin;
  const auto plain = [&](const unsigned char *upTo) {
    recodeInto(bytes.sliced(p - begin, upTo - p), from, to, out, unencodable);
    p = upTo;
  };
  while (p < end) {
    const auto *slash = static_cast<const unsigned char *>(std::memchr(p, '\\', end - p));
    if (!slash) {
      plain(end);
      break;
    }
    plain(slash);
    QByteArray run;
    for (int b; (b = escapedHighByte(p, end)) >= 0; p += 4)
      run += char(b);
    if (!run.isEmpty()) {
      const QString characters = decodeEscapedBytes(
          run, from == FigFileEncoding::Utf8 ? FigEncoding::Utf8 : FigEncoding::Latin1);
      char *const start = out->room(std::size_t(characters.size()) * 4);
      char *o = start;
      for (const char32_t c : characters.toUcs4())
        putCharacter(c, to, &o, unencodable);
      out->took(std::size_t(o - start));
      continue;
    }
    // Any other escape: the backslash and the character it escapes as they
    // are, so that an escaped backslash never starts an escape here.
    const unsigned char *next = p + 1;
    out->append(QByteArrayView(reinterpret_cast<const char *>(p), 1));
    p = next;
    if (p < end && *p < 0x80) {
      out->append(QByteArrayView(reinterpret_cast<const char *>(p), 1));
      ++p;
    }
  }
}

// A file name as fig2dev would open it, as bytes: it takes the name's bytes
// as they stand in the FIG file.
bool pathExists(const QByteArray &path) {
  return ::access(path.constData(), F_OK) == 0;
}

// ---- Finding the picture lines ---------------------------------------------
//
// fig2dev reads object, arrow and picture lines one line each, skipping blank
// lines and comments; points and shape factors are numbers across lines, the
// rest of the line of the last one dropped; a text runs on over further lines
// until one holds its "\001". The scan follows the same steps, so a line is
// taken for a picture line exactly when fig2dev takes it for one. Where the
// file stops making sense to it, the scan stops too and leaves the rest alone.

struct Line {
  qsizetype begin = 0; // first byte
  qsizetype end = 0;   // before the line end ("\n" or "\r\n")
};

// A byte range of the file.
struct NameRange {
  qsizetype begin = 0;
  qsizetype end = 0;
};

// What the copy treats apart from the rest: the file names of pictures and
// the lines of texts, each in file order.
struct FigRanges {
  std::vector<NameRange> pictures;
  std::vector<NameRange> texts;
};

class FigScanner {
public:
  explicit FigScanner(QByteArrayView bytes) : bytes_(bytes) {}

  bool physicalLine(Line *line) {
    if (pos_ >= bytes_.size())
      return false;
    line->begin = pos_;
    qsizetype nl = bytes_.indexOf('\n', pos_);
    if (nl < 0)
      nl = bytes_.size();
    pos_ = nl + 1;
    line->end = nl > line->begin && bytes_[nl - 1] == '\r' ? nl - 1 : nl;
    return true;
  }

  // The next line that is neither blank nor a comment.
  bool logicalLine(Line *line) {
    while (physicalLine(line)) {
      const QByteArrayView t = figparse::trimmed(view(*line));
      if (!t.isEmpty() && t.front() != '#')
        return true;
    }
    return false;
  }

  // Takes count numbers from the following lines. A token is taken for a
  // number by its first character: enough to stay in step with fig2dev,
  // which fails on the file anyway where it is not one.
  bool numbers(qint64 count) {
    Line line;
    while (count > 0) {
      if (!physicalLine(&line))
        return false;
      const char *p = bytes_.data() + line.begin;
      const char *e = bytes_.data() + line.end;
      while (count > 0) {
        while (p < e && figparse::isBlank(*p))
          ++p;
        if (p == e)
          break;
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'))
          return false;
        while (p < e && !figparse::isBlank(*p))
          ++p;
        --count;
      }
    }
    return true;
  }

  QByteArrayView view(const Line &line) const {
    return bytes_.sliced(line.begin, line.end - line.begin);
  }

  // The first fields of an object line (as many as an object line of
  // interest here has before its points).
  static constexpr int FIELDS = 16;
  struct Fields {
    QByteArrayView token[FIELDS];
    int count = 0;
  };
  static Fields split(QByteArrayView text) {
    Fields f;
    qsizetype i = 0;
    while (i < text.size() && f.count < FIELDS) {
      while (i < text.size() && figparse::isBlank(text[i]))
        ++i;
      const qsizetype start = i;
      while (i < text.size() && !figparse::isBlank(text[i]))
        ++i;
      if (i > start)
        f.token[f.count++] = text.sliced(start, i - start);
    }
    return f;
  }

private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

int field(const FigScanner::Fields &fields, int index, bool *ok) {
  int value = 0;
  if (index >= fields.count || !figparse::tokenToInt(fields.token[index], &value))
    *ok = false;
  return value;
}

// The header lines after "#FIG x.y" by version; 0 for a file fig2dev reads
// some other way, which the scan then leaves alone.
int headerLines(QByteArrayView firstLine) {
  if (!firstLine.startsWith("#FIG"))
    return 0;
  const FigScanner::Fields fields = FigScanner::split(firstLine.sliced(4));
  double version = 0;
  if (fields.count == 0 || !figparse::tokenToReal(fields.token[0], &version))
    return 0;
  if (version >= 3.15)
    return 8;
  if (version >= 3.0)
    return 4;
  return 0;
}

constexpr qint64 MOST_POINTS = 100000000;

FigRanges figRanges(QByteArrayView bytes) {
  FigRanges ranges;
  std::vector<NameRange> &names = ranges.pictures;
  FigScanner scan(bytes);
  Line line;
  if (!scan.physicalLine(&line))
    return ranges;
  const int header = headerLines(scan.view(line));
  if (header == 0)
    return ranges;
  for (int i = 0; i < header; ++i)
    if (!scan.logicalLine(&line))
      return ranges;
  while (scan.logicalLine(&line)) {
    const FigScanner::Fields tokens = FigScanner::split(scan.view(line));
    bool ok = true;
    const int code = field(tokens, 0, &ok);
    int arrows = 0;
    qint64 data = 0;
    bool picture = false;
    switch (code) {
    case 0: // colour
    case 1: // ellipse
    case 6: // compound
    case -6:
      break;
    case 2: {
      picture = field(tokens, 1, &ok) == 5;
      arrows = (field(tokens, 13, &ok) != 0) + (field(tokens, 14, &ok) != 0);
      data = 2 * qint64(field(tokens, 15, &ok));
      break;
    }
    case 3:
      arrows = (field(tokens, 11, &ok) != 0) + (field(tokens, 12, &ok) != 0);
      data = 3 * qint64(field(tokens, 13, &ok)); // points and shape factors
      break;
    case 4: {
      // The text ends at its "\001", maybe some lines further on.
      const qsizetype start = line.begin;
      while (!scan.view(line).contains("\\001"))
        if (!scan.physicalLine(&line))
          return ranges;
      ranges.texts.push_back({start, line.end});
      break;
    }
    case 5:
      arrows = (field(tokens, 12, &ok) != 0) + (field(tokens, 13, &ok) != 0);
      break;
    default:
      ok = false;
    }
    if (!ok || data < 0 || data > 3 * MOST_POINTS)
      return ranges;
    for (int a = 0; a < arrows; ++a)
      if (!scan.logicalLine(&line))
        return ranges;
    if (picture) {
      if (!scan.logicalLine(&line))
        return ranges;
      // "<flipped> <file name>": the name is the rest of the line.
      const QByteArrayView text = scan.view(line);
      qsizetype i = 0;
      while (i < text.size() && figparse::isBlank(text[i]))
        ++i;
      while (i < text.size() && !figparse::isBlank(text[i]))
        ++i;
      while (i < text.size() && figparse::isBlank(text[i]))
        ++i;
      if (i < text.size())
        names.push_back({line.begin + i, line.end});
    }
    if (!scan.numbers(data))
      return ranges;
  }
  return ranges;
}

// The bytes of the name fig2dev should open: the name as written, in folder
// when it is relative (folder empty for an absolute name).
QByteArray absoluteName(QByteArrayView name, FigFileEncoding from, const QByteArray &folder) {
  const QByteArray asWritten = folder + name.toByteArray();
  if (from == FigFileEncoding::Utf8 || pathExists(asWritten))
    return asWritten;
  // A name in ISO 8859-1 may stand for a file whose name the file system
  // keeps in its own encoding.
  const QByteArray asFileSystem = folder + QFile::encodeName(decode(name, from));
  return pathExists(asFileSystem) ? asFileSystem : asWritten;
}

} // namespace

FigFileEncoding detectFigFileEncoding(QByteArrayView bytes) {
  const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
  const unsigned char *end = begin + bytes.size();
  const unsigned char *other = firstNonAscii(begin, end);
  if (other == end)
    return FigFileEncoding::Ascii;
  // What comes before is ASCII, so no sequence starts there.
  return bytes.sliced(other - begin).isValidUtf8() ? FigFileEncoding::Utf8
                                                   : FigFileEncoding::Latin1;
}

Fig2devTextEncoding fig2devTextEncoding(const QString &language, const QStringList &arguments) {
  if (language == QLatin1String("svg"))
    return Fig2devTextEncoding::Utf8;
  if (!isTexTextDriver(language))
    return Fig2devTextEncoding::Latin1;
  // The last "-E" counts, as with any repeated option; "-E2" is the same.
  QString value;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String("-E") && i + 1 < arguments.size())
      value = arguments[++i];
    else if (a.startsWith(QLatin1String("-E")) && a.size() > 2)
      value = a.mid(2);
  }
  if (value == QLatin1String("0"))
    return Fig2devTextEncoding::Any;
  if (value == QLatin1String("2"))
    return Fig2devTextEncoding::Latin2;
  return Fig2devTextEncoding::Latin1;
}

QString encodingName(Fig2devTextEncoding encoding) {
  switch (encoding) {
  case Fig2devTextEncoding::Latin1:
    return QStringLiteral("ISO 8859-1");
  case Fig2devTextEncoding::Latin2:
    return QStringLiteral("ISO 8859-2");
  case Fig2devTextEncoding::Utf8:
  case Fig2devTextEncoding::Any:
    break;
  }
  return QStringLiteral("UTF-8");
}

bool hasEscapedHighBytes(QByteArrayView bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const unsigned char *end = p + bytes.size();
  while ((p = static_cast<const unsigned char *>(std::memchr(p, '\\', end - p)))) {
    if (escapedHighByte(p, end) >= 0)
      return true;
    // An escaped backslash escapes nothing after it.
    p += end - p >= 2 && p[1] == '\\' ? 2 : 1;
  }
  return false;
}

FigFileEncoding figTextEncoding(FigFileEncoding file, bool escapedHighBytes, bool readsUtf8) {
  if (file != FigFileEncoding::Ascii || !escapedHighBytes)
    return file;
  return readsUtf8 ? FigFileEncoding::Utf8 : FigFileEncoding::Latin1;
}

bool fig2devReadsAsIs(FigFileEncoding file, bool hasByteOrderMark, Fig2devTextEncoding driver,
                      bool escapedHighBytes) {
  // fig2dev does not read a file that starts with a byte-order mark.
  if (hasByteOrderMark)
    return false;
  // fig2dev takes each escaped byte for a character; in UTF-8 it is a piece
  // of one.
  if (escapedHighBytes && file == FigFileEncoding::Utf8)
    return false;
  switch (file) {
  case FigFileEncoding::Ascii:
    return true;
  case FigFileEncoding::Utf8:
    return driver == Fig2devTextEncoding::Utf8 || driver == Fig2devTextEncoding::Any;
  case FigFileEncoding::Latin1:
    return driver == Fig2devTextEncoding::Latin1 || driver == Fig2devTextEncoding::Any;
  }
  return false;
}

bool recodeFigFile(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to,
                   const QString &figFolder, int *unencodable,
                   const std::function<bool(QByteArrayView)> &write) {
  *unencodable = 0;
  QByteArrayView input(bytes);
  if (from == FigFileEncoding::Utf8 && input.startsWith(UTF8_BOM))
    input = input.sliced(3);
  const FigRanges ranges = figRanges(input);
  QByteArray folder = QFile::encodeName(QDir(figFolder).absolutePath());
  if (!folder.endsWith('/'))
    folder += '/';

  Sink out(write);
  qsizetype done = 0;
  // Picture names and texts never overlap: they are taken in file order.
  auto picture = ranges.pictures.cbegin();
  auto text = ranges.texts.cbegin();
  while (picture != ranges.pictures.cend() || text != ranges.texts.cend()) {
    const bool isText = picture == ranges.pictures.cend() ||
                        (text != ranges.texts.cend() && text->begin < picture->begin);
    const NameRange n = isText ? *text++ : *picture++;
    recodeInto(input.sliced(done, n.begin - done), from, to, &out, unencodable);
    done = n.end;
    if (isText) {
      recodeText(input.sliced(n.begin, n.end - n.begin), from, to, &out, unencodable);
      continue;
    }
    const QByteArrayView name = input.sliced(n.begin, n.end - n.begin);
    // The name of a picture without a file stays as the program writes it.
    if (name == "<empty>")
      out.append(name);
    else
      out.append(absoluteName(name, from, name.startsWith('/') ? QByteArray() : folder));
  }
  recodeInto(input.sliced(done), from, to, &out, unencodable);
  return out.flush();
}

QByteArray recodeFigFile(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to,
                         const QString &figFolder, int *unencodable) {
  QByteArray all;
  recodeFigFile(bytes, from, to, figFolder, unencodable, [&all](QByteArrayView piece) {
    all += piece;
    return true;
  });
  return all;
}
