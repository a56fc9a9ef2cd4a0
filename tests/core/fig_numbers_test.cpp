// Numbers of FIG files: the reader takes a short way for the common shapes of
// numbers; every way must give what the library's parsers give for the same
// text, on object lines and on data lines alike.
#include "fig/TrazelTextStream.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

// A real as the library reads it: one leading "+" allowed, finite only.
std::optional<double> libraryReal(const std::string &token) {
  // The range b to e shrinks from the front when a plus is dropped, so the checks below judge what
  // is left: a lone "+" ends with b equal to e and is refused.
  const char *b = token.data(), *e = b + token.size();
  // std::from_chars takes a leading minus but no plus, so one plus is stepped over here. "+7" then
  // parses as 7 and "+-5" as -5, while "-+5" still fails on its second character.
  if (b != e && *b == '+')
    ++b;
  double v = 0.0;
  const auto r = std::from_chars(b, e, v, std::chars_format::general);
  // r.ptr must reach e, or "12a", "1.2.3" and "0x10" would pass with the value of their first
  // part. from_chars accepts "inf" and "nan", hence the isfinite test; "1e309" is refused through
  // r.ec.
  if (b == e || r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// An integer as the reader takes it: a whole decimal number, or a real
// rounded half away from zero; nothing outside the int range.
std::optional<int> libraryInt(const std::string &token) {
  const char *b = token.data(), *e = b + token.size();
  if (b != e && *b == '+')
    ++b;
  // A long long is wide enough to hold 2147483648 and 99999999999, so such tokens parse in full
  // and are then refused by the range test instead of failing as unparsable.
  long long v = 0;
  const auto r = std::from_chars(b, e, v, 10);
  if (b != e && r.ec == std::errc() && r.ptr == e)
    return v < INT_MIN || v > INT_MAX ? std::nullopt : std::optional<int>(int(v));
  // A whole part too large for long long is beyond int in any case, so it ends here and does not
  // get a second chance as a real.
  if (r.ec == std::errc::result_out_of_range)
    return std::nullopt;
  // Reached when the text is no whole integer: "1.5" and "1e3" go on as reals, while "12a", of
  // which the integer parser took 12, is refused here.
  const std::optional<double> d = libraryReal(token);
  // The bound lies just under the largest long long, about 9.22e18, so the cast below stays
  // defined.
  if (!d || std::fabs(*d) >= 9.0e18)
    return std::nullopt;
  // The cast cuts toward zero, so half is added away from zero first: 2.5 becomes 3.0 and gives 3,
  // -2.5 becomes -3.0 and gives -3, and -0.5 gives -1.
  const long long rounded = static_cast<long long>(*d < 0 ? *d - 0.5 : *d + 0.5);
  if (rounded < INT_MIN || rounded > INT_MAX)
    return std::nullopt;
  return int(rounded);
}

// Compares bit patterns, so a short way that is off by the last bit of the mantissa fails, which
// EXPECT_DOUBLE_EQ would let pass.
bool sameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0; // also tells -0 from 0
}

// Fixed tokens at the edges, such as the int limits, lone signs and points, 9007199254740993 (one
// above 2 to the 53rd, which a double cannot hold) and the overflow at 1e309, followed by 20000
// random ones of digits with an optional sign and point.
std::vector<std::string> tokens() {
  std::vector<std::string> t = {"0",
                                "-0",
                                "+0",
                                "7",
                                "-7",
                                "+7",
                                "007",
                                "-007",
                                "123456789",
                                "-123456789",
                                "999999999",
                                "1000000000",
                                "2147483647",
                                "2147483648",
                                "-2147483648",
                                "-2147483649",
                                "99999999999",
                                "0.000",
                                "-0.000",
                                "1.000",
                                "-0.500",
                                "0.5",
                                "-0.5",
                                "1.5",
                                "2.5",
                                "-2.5",
                                "60.00",
                                "120.00",
                                "0.5236",
                                "6.2832",
                                "1.",
                                ".5",
                                "-.5",
                                "1e3",
                                "1E-2",
                                "+-5",
                                "-+5",
                                "--5",
                                "5-",
                                "1.2.3",
                                "0x10",
                                "inf",
                                "nan",
                                "-",
                                "+",
                                ".",
                                "12a",
                                "a12",
                                "0.1",
                                "0.2",
                                "0.3",
                                "1234567.891",
                                "123456789012345",
                                "1234567890123456",
                                "0.000000000000001",
                                "0.0000000000000001",
                                "9007199254740993",
                                "4.35",
                                "1.005",
                                "2.675",
                                "1e308",
                                "1e309",
                                "-1e309"};
  // The fixed seed makes a failing token come back on the next run with the same standard library.
  std::mt19937_64 random(7);
  // Up to 17 digits goes past the 15 or 16 that a double holds exactly, so both short and exact
  // parsing are met. Of the four sign values, 0 and 3 give no sign; a point value of 0 gives no
  // point.
  std::uniform_int_distribution<int> length(1, 17), digit(0, 9), sign(0, 3), point(0, 3);
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int k = sign(random);
    if (k == 1)
      s += '-';
    else if (k == 2)
      s += '+';
    const int n = length(random);
    // The place of the point runs from 0 to n, both included: 0 gives ".123", n gives "123." and
    // -1 matches no digit, so no point is written.
    const int at = point(random) == 0 ? -1 : int(random() % unsigned(n + 1));
    for (int j = 0; j < n; ++j) {
      if (j == at)
        s += '.';
      s += char('0' + digit(random));
    }
    // The loop ends at n - 1, so a point after the last digit has to be added here.
    if (at == n)
      s += '.';
    t.push_back(s);
  }
  return t;
}

TEST(FigNumbers, TokensReadAsTheLibraryReadsThem) {
  for (const std::string &token : tokens()) {
    SCOPED_TRACE(token);
    // The view refers to the token's own bytes and is handed over with its length; the token
    // outlives it within this turn of the loop.
    const QByteArrayView view(token.data(), qsizetype(token.size()));
    double real = 12345.0;
    const std::optional<double> wantReal = libraryReal(token);
    // Whether the token is accepted is settled first, with ASSERT, since comparing values means
    // nothing when one side refused it.
    ASSERT_EQ(figparse::tokenToReal(view, &real), wantReal.has_value());
    if (wantReal) {
      EXPECT_TRUE(sameDouble(real, *wantReal)) << real << " against " << *wantReal;
    }
    int whole = 12345;
    const std::optional<int> wantInt = libraryInt(token);
    ASSERT_EQ(figparse::tokenToInt(view, &whole), wantInt.has_value());
    if (wantInt) {
      EXPECT_EQ(whole, *wantInt);
    }
  }
}

// Object lines read field by field, data lines value by value across line
// ends: both give the token functions' values and stop where they stop.
TEST(FigNumbers, FieldsAndDataValuesReadAsTokensDo) {
  const std::vector<std::string> all = tokens();
  // Tokens are taken three at a time, and the bound keeps i + 2 inside the list.
  for (size_t i = 0; i + 3 < all.size(); i += 3) {
    const std::string line = all[i] + " \t" + all[i + 1] + "  " + all[i + 2];
    SCOPED_TRACE(line);
    // The first pass reads integers, the second reals. Reading moves a FigFields on, so each pass
    // builds its own over the same line.
    for (int asReal = 0; asReal < 2; ++asReal) {
      FigFields fields(QByteArrayView(line.data(), qsizetype(line.size())));
      for (size_t k = 0; k < 3; ++k) {
        const QByteArrayView token(all[i + k].data(), qsizetype(all[i + k].size()));
        if (asReal) {
          double want = 0.0;
          // A field that is no number is expected to read as 0, not to end the line, so the fields
          // after it must still come out right.
          if (!figparse::tokenToReal(token, &want))
            want = 0.0;
          EXPECT_TRUE(sameDouble(fields.readReal(), want)) << k;
        } else {
          int want = 0;
          if (!figparse::tokenToInt(token, &want))
            want = 0;
          EXPECT_EQ(fields.readInt(), want) << k;
        }
      }
      // Three fields were asked of a line holding three, so nothing counts as missing, even where
      // a token was unreadable.
      EXPECT_FALSE(fields.missing());
    }

    // The same values as object data, one per line after a first line.
    QByteArray data = "\t" + QByteArray::fromStdString(all[i]) + " " +
                      QByteArray::fromStdString(all[i + 1]) + "\n\t " +
                      QByteArray::fromStdString(all[i + 2]) + "\n# next\n";
    for (int asReal = 0; asReal < 2; ++asReal) {
      TrazelTextStream in(data, FigEncoding::Utf8);
      for (size_t k = 0; k < 3; ++k) {
        const QByteArrayView token(all[i + k].data(), qsizetype(all[i + k].size()));
        // Data ends at a line that does not start like a number.
        const char c = all[i + k][0];
        // The values at k 0 and 2 open a line and fall under the rule on first characters; the one
        // at k 1 follows another value on its line, so the rule does not touch it.
        const bool lineStarts =
            k == 1 || (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        bool read = false;
        if (asReal) {
          double want = 0.0, got = 777.0;
          const bool ok = figparse::tokenToReal(token, &want);
          read = in.readReal(&got);
          EXPECT_EQ(read, ok && lineStarts) << k;
          if (read) {
            EXPECT_TRUE(sameDouble(got, want)) << k;
          }
        } else {
          int want = 0, got = 777;
          const bool ok = figparse::tokenToInt(token, &want);
          read = in.readInt(&got);
          EXPECT_EQ(read, ok && lineStarts) << k;
          if (read) {
            EXPECT_EQ(got, want) << k;
          }
        }
        // A refused value ends the data, so the rest of the triple is not tried; for "a12" in
        // first place just that one refusal is checked.
        if (!read)
          break;
      }
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
