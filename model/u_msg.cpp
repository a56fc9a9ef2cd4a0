/*
 * Turns printf-like formats and typed arguments into status bar texts. The put_msg overloads that
 * take arguments wrap them in an array, format_msg copies literal runs and serves one conversion
 * after another, and show stores the result in message_line before print_msg hands it to the
 * status hook. Each conversion is parsed and checked against the kind of its argument before
 * anything is formatted, so a format that does not fit its arguments ends up as visible text
 * instead of a misread argument.
 */
#include "model/u_msg.h"

#include "model/hooks.h"

#include <cstdio>
#include <cstring>

QString message_line;

namespace {

// Larger widths would only serve to make huge texts.
constexpr int MAX_FIELD = 1000;

struct Conversion {
  bool left = false;      // '-'
  bool plus = false;      // '+'
  bool space = false;     // ' '
  bool alternate = false; // '#'
  bool zero = false;      // '0'
  // For width and precision -1 means not given, which differs from an explicit 0: "%.0s" shows
  // nothing, "%s" the whole text.
  int width = -1;
  int precision = -1;
  enum Length { None, Char, Short, Long } length = None;
  char kind = 0; // the conversion letter
};

// Reads a decimal field; false when it is too large to be sensible.
bool readNumber(const char *&p, int *out) {
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Checked after every digit, so value cannot overflow however long the digit run is: "1001" is
    // refused at its fourth digit, "1000" passes.
    if (value > MAX_FIELD)
      return false;
    ++p;
  }
  *out = static_cast<int>(value);
  return true;
}

// Parses the conversion starting after a '%'; on success p is past the
// conversion character.
bool parseConversion(const char *&p, Conversion *conv) {
  // A leading 0 is taken here as a flag, so the width that follows starts with a digit from 1 to
  // 9: "%05d" gives zero and width 5.
  for (;; ++p) {
    if (*p == '-')
      conv->left = true;
    else if (*p == '+')
      conv->plus = true;
    else if (*p == ' ')
      conv->space = true;
    else if (*p == '#')
      conv->alternate = true;
    else if (*p == '0')
      conv->zero = true;
    else
      break;
  }
  if (*p >= '0' && *p <= '9' && !readNumber(p, &conv->width))
    return false;
  if (*p == '.') {
    ++p;
    // A dot without digits means precision 0, as in C; readNumber accepts an empty digit run and
    // stores 0.
    conv->precision = 0;
    if (!readNumber(p, &conv->precision))
      return false;
  }
  if (p[0] == 'h' && p[1] == 'h') {
    conv->length = Conversion::Char;
    p += 2;
  } else if (p[0] == 'h') {
    conv->length = Conversion::Short;
    ++p;
  } else if (p[0] == 'l' && p[1] == 'l') {
    // The two-letter forms are tested before the one-letter ones, otherwise the second letter
    // would be taken for the conversion letter. Since a number arrives as a long, ll needs no
    // length of its own.
    conv->length = Conversion::Long;
    p += 2;
  } else if (p[0] == 'l' || p[0] == 'j' || p[0] == 'z' || p[0] == 't') {
    conv->length = Conversion::Long;
    ++p;
  }
  const char c = *p;
  if (c == '\0')
    return false;
  ++p;
  conv->kind = c;
  switch (c) {
  case 'd':
  case 'i':
  case 'u':
  case 'x':
  case 'X':
  case 'o':
    return true;
  case 's':
  case 'c':
    // Text and character conversions take no length modifier, so "%ls" is refused and shown
    // literally.
    return conv->length == Conversion::None;
  default:
    return false;
  }
}

QString pad(QString text, const Conversion &conv) {
  // The width counts UTF-16 units, as QString::size does, and the fill is blanks even when the
  // zero flag is set.
  if (conv.width > text.size()) {
    const QString fill(conv.width - text.size(), QLatin1Char(' '));
    text = conv.left ? text + fill : fill + text;
  }
  return text;
}

QString formatText(const char *s, const Conversion &conv) {
  QString text = QString::fromUtf8(s); // a null pointer gives an empty text
  if (conv.precision >= 0 && conv.precision < text.size()) {
    int cut = conv.precision;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
      --cut; // never leave half a character
    text.truncate(cut);
  }
  return pad(text, conv);
}

QString formatChar(long value, const Conversion &conv) {
  QString text;
  // Zero, negative values, surrogates and anything beyond the Unicode range give an empty text,
  // which is still padded to the width.
  if (value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
    const char32_t code = static_cast<char32_t>(value);
    text = QString::fromUcs4(&code, 1);
  }
  return pad(text, conv);
}

// The argument narrowed as the length modifier says, as the C conversion
// would read it from an argument of that type.
QString formatInteger(long value, const Conversion &conv) {
  const bool isSigned = conv.kind == 'd' || conv.kind == 'i';
  char format[32];
  int n = 0;
  // A new format is built from the parsed fields for snprintf, with the length always l because
  // the value is passed as a long. "%-5hd" becomes "%-5ld", and the h takes effect through the
  // casts below. A width that was not given is written as 0, which snprintf reads as a zero flag
  // without a width and so adds no padding.
  format[n++] = '%';
  if (conv.left)
    format[n++] = '-';
  if (conv.plus)
    format[n++] = '+';
  if (conv.space)
    format[n++] = ' ';
  if (conv.alternate)
    format[n++] = '#';
  if (conv.zero)
    format[n++] = '0';
  format[n] = '\0';
  char fields[32];
  if (conv.precision >= 0)
    std::snprintf(fields, sizeof fields, "%d.%dl%c", conv.width < 0 ? 0 : conv.width,
                  conv.precision, conv.kind);
  else
    std::snprintf(fields, sizeof fields, "%dl%c", conv.width < 0 ? 0 : conv.width, conv.kind);
  std::strncat(format, fields, sizeof format - std::strlen(format) - 1);

  // Width and precision are at most MAX_FIELD each, so the digits, sign and prefix fit with room
  // to spare.
  char buffer[2 * MAX_FIELD + 64];
  if (isSigned) {
    long v = value;
    // With a 16-bit short, 70000 under "%hd" becomes 4464.
    if (conv.length == Conversion::None)
      v = static_cast<int>(value);
    else if (conv.length == Conversion::Short)
      v = static_cast<short>(value);
    else if (conv.length == Conversion::Char)
      v = static_cast<signed char>(value);
    std::snprintf(buffer, sizeof buffer, format, v);
  } else {
    // Narrowing to the unsigned type first keeps the sign bits of a negative long out of the
    // result: with a 32-bit int, -1 under "%u" gives 4294967295, and under "%hhu" 255.
    unsigned long v = static_cast<unsigned long>(value);
    if (conv.length == Conversion::None)
      v = static_cast<unsigned int>(value);
    else if (conv.length == Conversion::Short)
      v = static_cast<unsigned short>(value);
    else if (conv.length == Conversion::Char)
      v = static_cast<unsigned char>(value);
    std::snprintf(buffer, sizeof buffer, format, v);
  }
  return QString::fromLatin1(buffer);
}

void show(const QString &text) {
  // Must be set before print_msg, which takes its text from message_line.
  message_line = text;
  print_msg();
}

} // namespace

QString format_msg(const char *fmt, const MsgArg *args, int count) {
  if (!fmt)
    return QString();
  QString out;
  int next = 0;
  const char *literal = fmt; // start of text not yet copied
  const char *p = fmt;
  // Literal text is decoded in whole runs. The byte '%' never occurs inside a multi-byte UTF-8
  // sequence, so cutting there splits no character.
  auto flushLiteral = [&](const char *end) {
    if (end > literal)
      out += QString::fromUtf8(literal, static_cast<qsizetype>(end - literal));
    literal = end;
  };
  while (*p) {
    if (*p != '%') {
      ++p;
      continue;
    }
    flushLiteral(p);
    const char *start = p++;
    if (*p == '%') {
      out += QLatin1Char('%');
      literal = ++p;
      continue;
    }
    // A conversion that cannot be served is shown as written; scanning goes
    // on right after its '%', so a following valid conversion still works.
    Conversion conv;
    if (!parseConversion(p, &conv)) {
      literal = start;
      p = start + 1;
      continue;
    }
    const bool wantsText = conv.kind == 's';
    // A refused conversion leaves next alone, so its argument stays available: "%s %d" with the
    // single number 7 gives "%s 7".
    if (next >= count || args[next].isText != wantsText) {
      literal = start;
      p = start + 1;
      continue;
    }
    const MsgArg &arg = args[next++];
    if (wantsText)
      out += formatText(arg.text, conv);
    else if (conv.kind == 'c')
      out += formatChar(arg.number, conv);
    else
      out += formatInteger(arg.number, conv);
    literal = p;
  }
  flushLiteral(p);
  return out;
}

void print_msg() {
  hooks::showStatus(message_line, 0);
}

void put_timed_msg(const QString &text, int timeoutMs) {
  hooks::showStatus(text, timeoutMs);
}

// The text is not run through format_msg, so percent signs in it appear as they are. Null empties
// the message line.
void put_msg(const char *msg) {
  show(msg ? QString::fromUtf8(msg) : QString());
}

// The MsgArg array only borrows the strings, which is enough because format_msg copies what it
// needs before the call ends.
void put_msg(const char *fmt, const char *s) {
  const MsgArg args[] = {MsgArg(s)};
  show(format_msg(fmt, args, 1));
}

void put_msg(const char *fmt, const char *s1, const char *s2) {
  const MsgArg args[] = {MsgArg(s1), MsgArg(s2)};
  show(format_msg(fmt, args, 2));
}

void put_msg(const char *fmt, const char *s1, const char *s2, const char *s3) {
  const MsgArg args[] = {MsgArg(s1), MsgArg(s2), MsgArg(s3)};
  show(format_msg(fmt, args, 3));
}

void put_msg(const char *fmt, long a) {
  const MsgArg args[] = {MsgArg(a)};
  show(format_msg(fmt, args, 1));
}

void put_msg(const char *fmt, long a, long b) {
  const MsgArg args[] = {MsgArg(a), MsgArg(b)};
  show(format_msg(fmt, args, 2));
}

void put_msg(const char *fmt, long a, const char *s) {
  const MsgArg args[] = {MsgArg(a), MsgArg(s)};
  show(format_msg(fmt, args, 2));
}

void put_msg(const char *fmt, const char *s, long a) {
  const MsgArg args[] = {MsgArg(s), MsgArg(a)};
  show(format_msg(fmt, args, 2));
}

void put_msg(const char *fmt, long a, long b, long c) {
  const MsgArg args[] = {MsgArg(a), MsgArg(b), MsgArg(c)};
  show(format_msg(fmt, args, 3));
}
