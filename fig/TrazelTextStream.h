#pragma once
// The text stream through which FIG files are read and written.
//
// FIG files are line-oriented ASCII with texts, comments and file names in
// UTF-8 or ISO 8859-1. Both encodings keep ASCII as it is, so the stream
// splits lines and parses numbers on the raw bytes and decodes only the text
// parts. Numbers always follow C conventions (full stop, no grouping),
// whatever the process locale says.

#include <QByteArray>
#include <QByteArrayView>

#include <QString>

#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

class QIODevice;
class ReadAheadChunk;

enum class FigEncoding { Utf8, Latin1 };

// The encoding a value of the "file encoding" setting stands for: UTF-8 for
// exactly "UTF-8", ISO 8859-1 for anything else.
FigEncoding toEncoding(const QString &setting);

// Number parsing shared by the stream and the header and field readers. A
// token is a run of characters other than blanks, tabs and line ends.
namespace figparse {
// Whole-token decimal integer, or a real number rounded half away from zero;
// false when the token is neither or does not fit in the result.
bool tokenToLong(QByteArrayView token, long long *value);
bool tokenToInt(QByteArrayView token, int *value);
// Whole-token real number in C notation; false when it is not one or is not
// finite.
bool tokenToReal(QByteArrayView token, double *value);
// The view without leading and trailing blanks, tabs and line ends.
QByteArrayView trimmed(QByteArrayView text);
// Inline: the tokenizer asks for every byte of a file.
inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
// The short ways for the shapes of nearly every number in a FIG file, read
// in one pass from b up to the next blank or e; *end becomes the end of the
// number. False for a number of any other shape (or none), which the token
// functions above still read: the values given here are always the ones
// they give.
// An optional sign and one to nine digits.
inline bool scanPlainInt(const char *b, const char *e, int *value, const char **end) {
  const char *p = b;
  bool negative = false;
  if (p != e && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  const char *digits = p;
  int v = 0;
  for (; p != e && p - digits < 9; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
    if (digit > 9)
      break;
    v = v * 10 + static_cast<int>(digit);
  }
  // A tenth digit, or anything else than a blank, ends here too.
  if (p == digits || (p != e && !isBlank(*p)))
    return false;
  *value = negative ? -v : v;
  *end = p;
  return true;
}
// An optional sign and one to fifteen digits with at most one point that has
// digits on both sides.
bool scanPlainReal(const char *b, const char *e, double *value, const char **end);
} // namespace figparse

// The fields of one object line, taken left to right. A missing field reads
// as 0 and is remembered; a field that is no number reads as 0.
class FigFields {
public:
  explicit FigFields(QByteArrayView line) : rest_(line) {}

  int readInt();
  double readReal();
  // What follows the fields read so far, as it stands.
  QByteArrayView rest() const { return rest_; }
  // Some field was asked for that the line does not have.
  bool missing() const { return missing_; }

private:
  QByteArrayView nextToken();

  QByteArrayView rest_;
  bool missing_ = false;
};

class TrazelTextStream {
public:
  enum Mode { Read, Write };

  // Reads from the device's current position to its end, or writes to it.
  // When reading, a Unicode byte-order mark at the start overrides encoding.
  // Without one, UTF-8 input that is not valid UTF-8 as a whole is read as
  // ISO 8859-1, which keeps every byte. That is settled before the first line
  // is handed out: the input is read ahead, once, up to its end or its first
  // byte that is not UTF-8, and held until the lines reach it.
  TrazelTextStream(QIODevice *device, FigEncoding encoding, Mode mode);
  // Reads bytes held in memory.
  TrazelTextStream(const QByteArray &bytes, FigEncoding encoding);
  // Hands pending output to the device.
  ~TrazelTextStream();
  TrazelTextStream(const TrazelTextStream &) = delete;
  TrazelTextStream &operator=(const TrazelTextStream &) = delete;

  // The encoding the input is read in: known once the first line is read.
  FigEncoding encoding() const { return encoding_; }
  // The input was to be UTF-8 but is not; it is read as ISO 8859-1.
  bool readAsLatin1Fallback() const { return latin1Fallback_; }
  QString decode(QByteArrayView bytes) const;

  // ---- Reading -------------------------------------------------------------

  // The next line without its line end (a carriage return before the line
  // feed goes with it); false at the end of the input. The view stays valid
  // until the next read.
  bool readLine(QByteArrayView *line);
  // Number of the line last read (1 for the first line of the input).
  int lineNumber() const { return lineNumber_; }
  // Nothing is left to read.
  bool atEnd();
  // Bytes of the input handed out in lines so far (for a progress display;
  // input in a wide encoding counts as its UTF-8 form).
  qint64 bytesRead() const { return consumed_ + pos_; }
  // The device failed while being read.
  bool readFailed() const { return readFailed_; }

  // Values of object data (arrows, points, shape factors) are read value by
  // value from the lines after the object line, across line ends. A line that
  // does not start with a number ends the data and is left for readLine; so
  // does the end of the input. Both give false and leave *value alone.
  bool readInt(int *value);
  bool readReal(double *value);
  // The rest of the line the last value came from (leading blank included);
  // the next value comes from the following line.
  QByteArrayView restOfLine();
  // Ends the data of an object: whatever is left on the line of its last
  // value is dropped. True when something other than blanks was left.
  bool finishData();

  // ---- Writing -------------------------------------------------------------

  // The writer sends a few bytes at a time, millions of times for a large
  // figure: the plain kinds are inline.
  TrazelTextStream &operator<<(const char *text) { // ASCII
    put(text, std::strlen(text));
    flushWhenFull();
    return *this;
  }
  TrazelTextStream &operator<<(char c) {
    put(c);
    return *this;
  }
  TrazelTextStream &operator<<(long long value) {
    constexpr std::size_t MOST_DIGITS = 20; // and a sign
    if (out_.size() - outUsed_ < MOST_DIGITS)
      growOutput(MOST_DIGITS);
    char *at = out_.data() + outUsed_;
    outUsed_ += static_cast<std::size_t>(std::to_chars(at, at + MOST_DIGITS, value).ptr - at);
    flushWhenFull();
    return *this;
  }
  TrazelTextStream &operator<<(int value) { return *this << static_cast<long long>(value); }
  TrazelTextStream &operator<<(long value) { return *this << static_cast<long long>(value); }
  // Fixed notation with the current precision; a value that rounds to zero is
  // written without a sign, and one that is not finite as zero.
  TrazelTextStream &operator<<(double value);
  TrazelTextStream &operator<<(float value) { return *this << static_cast<double>(value); }
  // In the stream's encoding. ISO 8859-1 writes "?" for every character it
  // cannot hold and counts them.
  TrazelTextStream &operator<<(const QString &text);
  void setRealNumberPrecision(int decimals) { precision_ = decimals; }
  // Hands the output so far to the device; false once any write has failed.
  bool flush();
  bool writeFailed() const { return writeFailed_; }
  // Characters written as "?" because the encoding cannot hold them.
  int unencodableCount() const { return unencodable_; }
  // The bytes written so far, for a stream writing without a device.
  TrazelTextStream(); // writes into memory
  QByteArray writtenBytes() const { return QByteArray(out_.data(), qsizetype(outUsed_)); }

private:
  // Output kept before it is handed to the device.
  static constexpr std::size_t WRITE_CHUNK = 1 << 18;
  void flushWhenFull() {
    if (outUsed_ > WRITE_CHUNK)
      flush();
  }
  void put(const char *bytes, std::size_t n) {
    if (n > out_.size() - outUsed_)
      growOutput(n);
    std::memcpy(out_.data() + outUsed_, bytes, n);
    outUsed_ += n;
  }
  void put(char c) {
    if (outUsed_ == out_.size())
      growOutput(1);
    out_[outUsed_++] = c;
  }
  void growOutput(std::size_t needed);

  bool fill();
  void detectByteOrderMark();
  void chooseUtf8OrLatin1();
  // The next token of the data lines without consuming it; false when the
  // data has ended (see readInt).
  bool peekDataToken(QByteArrayView *token);
  void consumeDataToken(QByteArrayView token);

  QIODevice *device_ = nullptr; // borrows
  FigEncoding encoding_ = FigEncoding::Utf8;
  Mode mode_ = Read;

  // Reading: buf_[pos_..] is unread, then the chunks of ahead_; the device is
  // exhausted when eof_.
  QByteArray buf_;
  std::deque<std::unique_ptr<ReadAheadChunk>> ahead_; // read while the encoding was chosen
  qsizetype pos_ = 0;
  qint64 consumed_ = 0; // bytes dropped from the front of buf_
  qsizetype lastLineStart_ = 0;
  bool eof_ = false;
  bool bomChecked_ = false;
  bool readFailed_ = false;
  bool latin1Fallback_ = false;
  int lineNumber_ = 0;
  QByteArrayView dataRest_; // the unread part of the current data line
  bool dataLineOpen_ = false;

  // Writing. A buffer of its own: the writer appends a few bytes at a time,
  // and a bounds check and a copy are all such an append needs. Its room is
  // not cleared when it is made or grows (every byte is written before it
  // is read): clearing a quarter of a megabyte for every stream cost more
  // than writing a small figure.
  struct OutputRoom {
    std::unique_ptr<char[]> bytes; // owns
    std::size_t room = 0;
    char *data() const { return bytes.get(); }
    std::size_t size() const { return room; }
    char &operator[](std::size_t i) { return bytes[i]; }
    // Keeps the first `kept` bytes.
    void grow(std::size_t to, std::size_t kept) {
      std::unique_ptr<char[]> more(new char[to]);
      if (kept)
        std::memcpy(more.get(), bytes.get(), kept);
      bytes = std::move(more);
      room = to;
    }
  };
  OutputRoom out_; // outUsed_ bytes of its room are taken
  std::size_t outUsed_ = 0;
  int precision_ = 6;
  bool writeFailed_ = false;
  int unencodable_ = 0;
};
