#include "fig/TrazelTextStream.h"

#include "model/workPacing.h"

#include <QIODevice>
#include <QStringDecoder>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// Bytes read from the device at a time.
constexpr qsizetype READ_CHUNK = 1 << 20;

enum class Utf8Scan { Valid, Invalid, Incomplete };

// Bytes of the character that lead starts, with the range its second byte
// must lie in (which rules out overlong forms, surrogates and codes above
// U+10FFFF); 0 for a byte that starts no character.
int utf8Length(unsigned char lead, unsigned char *low, unsigned char *high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0)
      *low = 0xA0;
    else if (lead == 0xED)
      *high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0)
      *low = 0x90;
    else if (lead == 0xF4)
      *high = 0x8F;
    return 4;
  }
  return 0;
}

// Checks p..e as UTF-8. Incomplete: valid up to a character that the bytes
// end in, which starts at *tail.
Utf8Scan scanUtf8(const unsigned char *p, const unsigned char *e, const unsigned char **tail) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
  while (p < e) {
    // FIG files are ASCII nearly throughout: eight bytes at a time.
    while (e - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (word & HIGH_BITS)
        break;
      p += 8;
    }
    if (p == e)
      break;
    if (*p < 0x80) {
      ++p;
      continue;
    }
    unsigned char low, high;
    const int length = utf8Length(*p, &low, &high);
    if (length == 0)
      return Utf8Scan::Invalid;
    for (int k = 1; k < length; ++k) {
      if (p + k == e) {
        *tail = p;
        return Utf8Scan::Incomplete;
      }
      const unsigned char c = p[k];
      if (k == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80)
        return Utf8Scan::Invalid;
    }
    p += length;
  }
  return Utf8Scan::Valid;
}

// Whether input given piece by piece is valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). A character may be split between
// pieces.
class Utf8Check {
public:
  // False as soon as the input so far cannot be valid.
  bool feed(QByteArrayView bytes) {
    if (openSize_ > 0) {
      unsigned char low, high;
      const int length = utf8Length(open_[0], &low, &high);
      while (openSize_ < length && !bytes.isEmpty()) {
        open_[openSize_++] = static_cast<unsigned char>(bytes[0]);
        bytes = bytes.sliced(1);
      }
      const unsigned char *tail = nullptr;
      const Utf8Scan r = scanUtf8(open_, open_ + openSize_, &tail);
      if (r == Utf8Scan::Invalid)
        return false;
      if (r == Utf8Scan::Incomplete)
        return true; // the bytes ran out again
      openSize_ = 0;
    }
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *e = b + bytes.size();
    const unsigned char *tail = nullptr;
    const Utf8Scan r = scanUtf8(b, e, &tail);
    if (r == Utf8Scan::Invalid)
      return false;
    if (r == Utf8Scan::Incomplete) {
      openSize_ = static_cast<int>(e - tail);
      std::memcpy(open_, tail, static_cast<std::size_t>(openSize_));
    }
    return true;
  }
  // No character was left unfinished at the end.
  bool complete() const { return openSize_ == 0; }

private:
  unsigned char open_[4] = {}; // the start of a character whose other bytes are to come
  int openSize_ = 0;
};

} // namespace

// A piece of input read ahead. A whole large file is held so, and a page
// fault for every 4 KB of it would cost about as much as checking it: where
// the system allows, a chunk is mapped directly for a transparent huge page.
class ReadAheadChunk {
public:
  static constexpr std::size_t CAPACITY = std::size_t(2) << 20; // one huge page

  ReadAheadChunk() {
#ifdef __linux__
    // Twice the size, so that an aligned chunk lies inside; the rest goes back.
    void *raw =
        mmap(nullptr, 2 * CAPACITY, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw != MAP_FAILED) {
      const auto start = reinterpret_cast<std::uintptr_t>(raw);
      const std::uintptr_t aligned = (start + CAPACITY - 1) & ~std::uintptr_t(CAPACITY - 1);
      const std::uintptr_t end = aligned + CAPACITY;
      if (aligned > start)
        munmap(raw, aligned - start);
      if (start + 2 * CAPACITY > end)
        munmap(reinterpret_cast<void *>(end), start + 2 * CAPACITY - end);
      madvise(reinterpret_cast<void *>(aligned), CAPACITY, MADV_HUGEPAGE);
      data_ = reinterpret_cast<char *>(aligned);
      mapped_ = true;
      return;
    }
#endif
    data_ = static_cast<char *>(::operator new(CAPACITY));
  }
  ~ReadAheadChunk() {
#ifdef __linux__
    if (mapped_) {
      munmap(data_, CAPACITY);
      return;
    }
#endif
    ::operator delete(data_);
  }
  ReadAheadChunk(const ReadAheadChunk &) = delete;
  ReadAheadChunk &operator=(const ReadAheadChunk &) = delete;

  char *data() {
    return data_;
  }
  QByteArrayView bytes() const {
    return QByteArrayView(data_, size);
  }

  qsizetype size = 0; // bytes held

private:
  char *data_ = nullptr; // owns
  bool mapped_ = false;
};

FigEncoding toEncoding(const QString &setting) {
  return setting == QLatin1String("UTF-8") ? FigEncoding::Utf8 : FigEncoding::Latin1;
}

namespace figparse {

QByteArrayView trimmed(QByteArrayView text) {
  qsizetype b = 0, e = text.size();
  while (b < e && isBlank(text[b]))
    ++b;
  while (e > b && isBlank(text[e - 1]))
    --e;
  return text.sliced(b, e - b);
}

namespace {

constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

bool scanPlainReal(const char *b, const char *e, double *value, const char **end) {
  const char *p = b;
  bool negative = false;
  if (p != e && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  long long mantissa = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; p != e && !isBlank(*p); ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
    if (digit <= 9) {
      // More digits than a double holds exactly take the general way.
      if (++digits > 15)
        return false;
      mantissa = mantissa * 10 + digit;
      decimals += point;
    } else if (*p == '.' && !point && digits > 0) {
      point = true;
    } else {
      return false;
    }
  }
  // Digits on both sides of a point, and few enough to be exact.
  if (digits == 0 || (point && decimals == 0))
    return false;
  // Both numbers are exact doubles, and one division rounds correctly: this
  // is the double the general parser finds for the same text.
  const double v = static_cast<double>(mantissa) / POWERS_OF_TEN[decimals];
  *value = negative ? -v : v;
  *end = p;
  return true;
}

bool tokenToReal(QByteArrayView token, double *value) {
  const char *b = token.data(), *e = b + token.size();
  const char *end = nullptr;
  if (scanPlainReal(b, e, value, &end))
    return end == e;
  if (b != e && *b == '+')
    ++b;
  if (b == e)
    return false;
  double v = 0.0;
  const auto r = std::from_chars(b, e, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
    return false;
  *value = v;
  return true;
}

namespace {

// A sign and at most 18 decimal digits, read without the general parser;
// false for anything else, which then takes the general way. 18 digits
// cannot overflow.
bool plainDecimal(const char *b, const char *e, long long *value) {
  bool negative = false;
  if (b != e && (*b == '-' || *b == '+')) {
    negative = *b == '-';
    ++b;
  }
  if (b == e || e - b > 18)
    return false;
  long long v = 0;
  for (; b != e; ++b) {
    const unsigned digit = static_cast<unsigned char>(*b) - unsigned('0');
    if (digit > 9)
      return false;
    v = v * 10 + digit;
  }
  *value = negative ? -v : v;
  return true;
}

} // namespace

bool tokenToLong(QByteArrayView token, long long *value) {
  const char *b = token.data(), *e = b + token.size();
  if (plainDecimal(b, e, value))
    return true;
  if (b != e && *b == '+')
    ++b;
  if (b == e)
    return false;
  long long v = 0;
  // Always decimal: a leading zero is no octal prefix in FIG files.
  const auto r = std::from_chars(b, e, v, 10);
  if (r.ec == std::errc() && r.ptr == e) {
    *value = v;
    return true;
  }
  if (r.ec == std::errc::result_out_of_range)
    return false;
  double d = 0.0;
  if (!tokenToReal(token, &d) || std::fabs(d) >= 9.0e18)
    return false;
  *value = static_cast<long long>(d < 0 ? d - 0.5 : d + 0.5);
  return true;
}

bool tokenToInt(QByteArrayView token, int *value) {
  long long v = 0;
  if (!tokenToLong(token, &v) || v < INT_MIN || v > INT_MAX)
    return false;
  *value = static_cast<int>(v);
  return true;
}

} // namespace figparse

// ---- Object line fields -----------------------------------------------------

namespace {

const char *skipBlanks(const char *p, const char *e) {
  while (p != e && figparse::isBlank(*p))
    ++p;
  return p;
}

} // namespace

QByteArrayView FigFields::nextToken() {
  qsizetype i = 0;
  while (i < rest_.size() && figparse::isBlank(rest_[i]))
    ++i;
  qsizetype j = i;
  while (j < rest_.size() && !figparse::isBlank(rest_[j]))
    ++j;
  QByteArrayView token = rest_.sliced(i, j - i);
  rest_ = rest_.sliced(j);
  if (token.isEmpty())
    missing_ = true;
  return token;
}

int FigFields::readInt() {
  const char *e = rest_.data() + rest_.size();
  const char *p = skipBlanks(rest_.data(), e);
  const char *end = nullptr;
  int v = 0;
  if (figparse::scanPlainInt(p, e, &v, &end)) {
    rest_ = QByteArrayView(end, e - end);
    return v;
  }
  return figparse::tokenToInt(nextToken(), &v) ? v : 0;
}

double FigFields::readReal() {
  const char *e = rest_.data() + rest_.size();
  const char *p = skipBlanks(rest_.data(), e);
  const char *end = nullptr;
  double v = 0.0;
  if (figparse::scanPlainReal(p, e, &v, &end)) {
    rest_ = QByteArrayView(end, e - end);
    return v;
  }
  return figparse::tokenToReal(nextToken(), &v) ? v : 0.0;
}

// ---- Stream -----------------------------------------------------------------

TrazelTextStream::TrazelTextStream(QIODevice *device, FigEncoding encoding, Mode mode)
    : device_(device), encoding_(encoding), mode_(mode) {
  if (mode_ == Write)
    out_.grow(WRITE_CHUNK + 4096, 0);
}

TrazelTextStream::TrazelTextStream(const QByteArray &bytes, FigEncoding encoding)
    : encoding_(encoding), mode_(Read), buf_(bytes), eof_(true) {}

TrazelTextStream::TrazelTextStream() : mode_(Write) {}

TrazelTextStream::~TrazelTextStream() {
  if (mode_ == Write && device_)
    flush();
}

QString TrazelTextStream::decode(QByteArrayView bytes) const {
  if (encoding_ == FigEncoding::Utf8)
    return QString::fromUtf8(bytes);
  return QString::fromLatin1(bytes);
}

bool TrazelTextStream::fill() {
  const bool fromAhead = !ahead_.empty();
  if (!fromAhead && (eof_ || !device_))
    return false;
  if (pos_ > 0) {
    // The unread rest moves to the front of the same storage. Dropping the
    // front instead leaves its room unusable, so every chunk would go into
    // fresh memory and pay a page fault per page.
    const qsizetype rest = buf_.size() - pos_;
    char *d = buf_.data();
    std::memmove(d, d + pos_, static_cast<std::size_t>(rest));
    buf_.resize(rest);
    lastLineStart_ -= pos_;
    consumed_ += pos_;
    pos_ = 0;
  }
  if (fromAhead) {
    // Each chunk goes as soon as it is taken over, so the input held in
    // memory shrinks while the objects grow.
    buf_.append(ahead_.front()->bytes());
    ahead_.pop_front();
    return true;
  }
  const qsizetype old = buf_.size();
  buf_.resize(old + READ_CHUNK);
  const qint64 n = device_->read(buf_.data() + old, READ_CHUNK);
  if (n <= 0) {
    buf_.resize(old);
    eof_ = true;
    if (n < 0)
      readFailed_ = true;
    return false;
  }
  buf_.resize(old + n);
  return true;
}

void TrazelTextStream::detectByteOrderMark() {
  bomChecked_ = true;
  while (buf_.size() - pos_ < 4 && fill()) {
  }
  const QByteArrayView head = QByteArrayView(buf_).sliced(pos_);
  if (head.startsWith("\xEF\xBB\xBF")) {
    pos_ += 3;
    encoding_ = FigEncoding::Utf8;
    return;
  }
  // The views carry their lengths: the marks contain zero bytes.
  const QByteArrayView utf32le("\xFF\xFE\x00\x00", 4), utf32be("\x00\x00\xFE\xFF", 4);
  const QByteArrayView utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
  QStringConverter::Encoding wide;
  if (head.startsWith(utf32le))
    wide = QStringConverter::Utf32LE;
  else if (head.startsWith(utf32be))
    wide = QStringConverter::Utf32BE;
  else if (head.startsWith(utf16le))
    wide = QStringConverter::Utf16LE;
  else if (head.startsWith(utf16be))
    wide = QStringConverter::Utf16BE;
  else {
    if (encoding_ == FigEncoding::Utf8)
      chooseUtf8OrLatin1();
    return;
  }
  // A wide encoding is not ASCII-compatible: take the whole input over into
  // UTF-8 once and read that.
  while (fill()) {
  }
  QStringDecoder decoder(wide, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder.decode(QByteArrayView(buf_).sliced(pos_));
  buf_ = text.toUtf8();
  if (buf_.startsWith("\xEF\xBB\xBF"))
    buf_.remove(0, 3);
  pos_ = 0;
  encoding_ = FigEncoding::Utf8;
}

void TrazelTextStream::chooseUtf8OrLatin1() {
  Utf8Check check;
  bool valid = check.feed(QByteArrayView(buf_).sliced(pos_));
  // A file that shows itself not to be UTF-8 is read as ISO 8859-1 whatever
  // follows: the rest is read as parsing goes on.
  // The whole of a big file is read here before its first line: the window
  // gets its turns between chunks.
  while (valid && device_ && !eof_ && pacing::step(pacing::LOOK_NOW)) {
    auto chunk = std::make_unique<ReadAheadChunk>();
    const qint64 n = device_->read(chunk->data(), qint64(ReadAheadChunk::CAPACITY));
    if (n <= 0) {
      eof_ = true;
      if (n < 0)
        readFailed_ = true;
      break;
    }
    chunk->size = static_cast<qsizetype>(n);
    valid = check.feed(chunk->bytes());
    ahead_.push_back(std::move(chunk));
  }
  if (valid && check.complete())
    return;
  encoding_ = FigEncoding::Latin1;
  latin1Fallback_ = true;
}

bool TrazelTextStream::readLine(QByteArrayView *line) {
  if (!bomChecked_)
    detectByteOrderMark();
  dataRest_ = QByteArrayView();
  dataLineOpen_ = false;
  qsizetype searchFrom = pos_;
  for (;;) {
    const char *data = buf_.constData();
    const auto *p = static_cast<const char *>(
        std::memchr(data + searchFrom, '\n', static_cast<std::size_t>(buf_.size() - searchFrom)));
    const qsizetype nl = p ? p - data : -1;
    if (nl >= 0) {
      lastLineStart_ = pos_;
      qsizetype end = nl;
      if (end > pos_ && buf_[end - 1] == '\r')
        --end;
      *line = QByteArrayView(buf_).sliced(pos_, end - pos_);
      pos_ = nl + 1;
      ++lineNumber_;
      return true;
    }
    const qsizetype scanned = buf_.size() - pos_;
    if (!fill()) {
      if (pos_ >= buf_.size())
        return false;
      lastLineStart_ = pos_;
      qsizetype end = buf_.size();
      if (end > pos_ && buf_[end - 1] == '\r')
        --end;
      *line = QByteArrayView(buf_).sliced(pos_, end - pos_);
      pos_ = buf_.size();
      ++lineNumber_;
      return true;
    }
    searchFrom = pos_ + scanned;
  }
}

bool TrazelTextStream::atEnd() {
  if (!bomChecked_)
    detectByteOrderMark();
  if (pos_ < buf_.size())
    return false;
  return !fill();
}

bool TrazelTextStream::peekDataToken(QByteArrayView *token) {
  for (;;) {
    qsizetype i = 0;
    while (i < dataRest_.size() && figparse::isBlank(dataRest_[i]))
      ++i;
    if (i < dataRest_.size()) {
      qsizetype j = i;
      while (j < dataRest_.size() && !figparse::isBlank(dataRest_[j]))
        ++j;
      dataRest_ = dataRest_.sliced(i);
      *token = dataRest_.first(j - i);
      return true;
    }
    // The current line is used up: the data goes on on the next line unless
    // that one is not data at all.
    QByteArrayView line;
    if (!readLine(&line))
      return false;
    const QByteArrayView t = figparse::trimmed(line);
    if (t.isEmpty())
      continue;
    const char c = t[0];
    const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (!numeric) {
      pos_ = lastLineStart_;
      --lineNumber_;
      return false;
    }
    dataRest_ = line;
    dataLineOpen_ = true;
  }
}

void TrazelTextStream::consumeDataToken(QByteArrayView token) {
  dataRest_ = dataRest_.sliced(token.size());
}

bool TrazelTextStream::readInt(int *value) {
  // Nearly every value is a plain number on the current line: read it there
  // in one pass.
  const char *e = dataRest_.data() + dataRest_.size();
  const char *p = skipBlanks(dataRest_.data(), e);
  const char *end = nullptr;
  if (figparse::scanPlainInt(p, e, value, &end)) {
    dataRest_ = QByteArrayView(end, e - end);
    return true;
  }
  QByteArrayView token;
  if (!peekDataToken(&token) || !figparse::tokenToInt(token, value))
    return false;
  consumeDataToken(token);
  return true;
}

bool TrazelTextStream::readReal(double *value) {
  const char *e = dataRest_.data() + dataRest_.size();
  const char *p = skipBlanks(dataRest_.data(), e);
  const char *end = nullptr;
  if (figparse::scanPlainReal(p, e, value, &end)) {
    dataRest_ = QByteArrayView(end, e - end);
    return true;
  }
  QByteArrayView token;
  if (!peekDataToken(&token) || !figparse::tokenToReal(token, value))
    return false;
  consumeDataToken(token);
  return true;
}

QByteArrayView TrazelTextStream::restOfLine() {
  const QByteArrayView rest = dataRest_;
  dataRest_ = QByteArrayView();
  return rest;
}

bool TrazelTextStream::finishData() {
  const bool left = !figparse::trimmed(dataRest_).isEmpty();
  dataRest_ = QByteArrayView();
  dataLineOpen_ = false;
  return left;
}

// ---- Writing ------------------------------------------------------------------

namespace {

// Fixed notation of value with `decimals` digits after the point, for the
// values a FIG file holds (shape factors, arrow sizes, angles), without the
// general formatter. With r the product value * 10^decimals as computed, the
// exact product lies within 1/16 of r while |r| < 2^50; when r is also
// within 1/4 of a whole number n, the exact product is nearer to n than to
// any other whole number, so n is what the general formatter would print.
// False for every other value, which then takes the general way. A result
// of zero gets no sign.
bool writeSimpleFixed(double value, int decimals, char *out, char **end) {
  static const double powers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
  if (decimals < 0 || decimals > 6)
    return false;
  const double r = value * powers[decimals];
  if (!(std::fabs(r) < 1125899906842624.0)) // 2^50
    return false;
  // Halves away from zero; r + 0.5 is exact below 2^50.
  long long n = static_cast<long long>(r < 0 ? r - 0.5 : r + 0.5);
  if (std::fabs(r - static_cast<double>(n)) >= 0.25)
    return false;
  if (n < 0) {
    *out++ = '-';
    n = -n;
  }
  // The digits from the last, with leading zeros up to one before the point.
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 || count <= decimals);
  while (count > decimals)
    *out++ = digits[--count];
  if (decimals > 0) {
    *out++ = '.';
    while (count > 0)
      *out++ = digits[--count];
  }
  *end = out;
  return true;
}

} // namespace

TrazelTextStream &TrazelTextStream::operator<<(double value) {
  if (!std::isfinite(value))
    value = 0.0;
  char tmp[400];
  char *end = nullptr;
  if (writeSimpleFixed(value, precision_, tmp, &end)) {
    put(tmp, static_cast<std::size_t>(end - tmp));
    return *this;
  }
  const auto r = std::to_chars(tmp, tmp + sizeof tmp, value, std::chars_format::fixed, precision_);
  const char *b = tmp;
  if (*b == '-') {
    bool zero = true;
    for (const char *p = tmp + 1; p < r.ptr; ++p)
      if (*p != '0' && *p != '.')
        zero = false;
    if (zero)
      ++b;
  }
  put(b, static_cast<std::size_t>(r.ptr - b));
  return *this;
}

TrazelTextStream &TrazelTextStream::operator<<(const QString &text) {
  if (encoding_ == FigEncoding::Utf8) {
    const QByteArray bytes = text.toUtf8();
    put(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  } else {
    for (const QChar ch : text) {
      const char16_t u = ch.unicode();
      if (u <= 0xff) {
        put(static_cast<char>(u));
      } else {
        // A surrogate pair is one character.
        if (!ch.isLowSurrogate()) {
          ++unencodable_;
          put('?');
        }
      }
    }
  }
  flushWhenFull();
  return *this;
}

void TrazelTextStream::growOutput(std::size_t needed) {
  out_.grow(std::max({out_.size() * 2, outUsed_ + needed, std::size_t(4096)}), outUsed_);
}

bool TrazelTextStream::flush() {
  if (!device_ || outUsed_ == 0)
    return !writeFailed_;
  if (!writeFailed_) {
    const qint64 n = device_->write(out_.data(), static_cast<qint64>(outUsed_));
    if (n != static_cast<qint64>(outUsed_))
      writeFailed_ = true;
  }
  outUsed_ = 0;
  return !writeFailed_;
}
