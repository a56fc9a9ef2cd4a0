/*
 * Checks how status messages are formatted and shown. The table-driven tests pass a format and its
 * typed arguments straight to format_msg and compare the resulting text. The fixture tests go
 * through put_msg, print_msg and put_timed_msg, and read the outcome from the recorded hook calls
 * and from the global message_line. Because the hooks and message_line outlive a single test, the
 * fixture clears the text first, and the last test puts the hooks back itself.
 */
#include "model/u_msg.h"

#include "TestEnvironment.h"
#include "model/logging.h"

#include <QDir>
#include <QFile>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

struct FormatCase {
  const char *fmt;
  std::vector<MsgArg> args;
  const char *expected; // UTF-8
};

// The argument count comes from the vector, so a row with too few arguments really tests running
// out of them; an empty row passes a count of 0.
QString format(const FormatCase &c) {
  return format_msg(c.fmt, c.args.data(), static_cast<int>(c.args.size()));
}

MsgArg S(const char *s) {
  return MsgArg(s);
}
// Taking a long lets plain int and char literals in the tables all become the same integer kind of
// argument.
MsgArg N(long n) {
  return MsgArg(n);
}

TEST(StatusFormat, StringAndIntegerConversions) {
  // Length modifiers narrow the value as in printf: 70000 under %hd gives 70000 - 65536 = 4464,
  // and 257 under %hhu gives 1. The precision of %s counts characters, not bytes, so %.1s keeps
  // both bytes of "ü".
  const FormatCase cases[] = {
      {"%d objects", {N(5)}, "5 objects"},
      {"%s saved", {S("a.fig")}, "a.fig saved"},
      {"%s",
       {S("Gr\xc3\xbc\xc3\x9f"
          "e.fig")},
       "Grüße.fig"},
      {"%s and %s", {S("a"), S("b")}, "a and b"},
      {"depth %d of %s", {N(3), S("x")}, "depth 3 of x"},
      {"%s: %ld", {S("n"), N(5000000000L)}, "n: 5000000000"},
      {"%lld", {N(-5000000000L)}, "-5000000000"},
      {"%i|%5d|%-5d|%05d", {N(1), N(42), N(42), N(42)}, "1|   42|42   |00042"},
      {"%+d % d %.3d", {N(7), N(7), N(7)}, "+7  7 007"},
      {"%x %X %o %#x", {N(255), N(255), N(8), N(255)}, "ff FF 10 0xff"},
      {"%u %lu", {N(-1), N(-1)}, "4294967295 18446744073709551615"},
      {"%hd %hhu", {N(70000), N(257)}, "4464 1"},
      {"%c%c", {N('O'), N('K')}, "OK"},
      {"%d%% done", {N(50)}, "50% done"},
      {"[%.3s|%-4s|%4s]", {S("abcdef"), S("ab"), S("ab")}, "[abc|ab  |  ab]"},
      {"%.1s",
       {S("\xc3\xbc"
          "x")},
       "ü"},
      {"%s", {S(nullptr)}, ""},
      {"", {N(1)}, ""},
  };
  for (const FormatCase &c : cases)
    EXPECT_EQ(format(c), QString::fromUtf8(c.expected)) << c.fmt;
}

// Formats that do not fit their arguments must neither crash nor read
// anything but the arguments given: what cannot be served is shown as written.
TEST(StatusFormat, UnservableConversionsAreShownLiterally) {
  // A conversion of the wrong type leaves its argument for the next one: in "%d of %s" the %d
  // stays as written and %s still gets "x". After a malformed start, scanning resumes at the next
  // percent sign, so "%-%d" with 4 gives "%-4".
  const FormatCase cases[] = {
      {"%d and %d", {N(7)}, "7 and %d"},
      {"%s %s %s %s", {S("a"), S("b"), S("c")}, "a b c %s"},
      {"%s", {N(3)}, "%s"},
      {"%d of %s", {S("x"), N(1)}, "%d of x"},
      {"%f %e %g", {N(1)}, "%f %e %g"},
      {"%n%p", {N(1), N(2)}, "%n%p"},
      {"%*d", {N(5), N(6)}, "%*d"},
      {"%99999d", {N(1)}, "%99999d"},
      {"%.5000d", {N(1)}, "%.5000d"},
      {"%ls %lc", {S("a"), N(65)}, "%ls %lc"},
      {"100%", {N(1)}, "100%"},
      {"%-%d", {N(4)}, "%-4"},
      {"%5", {N(1)}, "%5"},
      {"%", {}, "%"},
  };
  for (const FormatCase &c : cases)
    EXPECT_EQ(format(c), QString::fromUtf8(c.expected)) << c.fmt;
}

TEST(StatusFormat, NullFormatGivesEmptyText) {
  EXPECT_EQ(format_msg(nullptr, nullptr, 0), "");
}

class StatusTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    // Keep the recording of the fixture and add the time-outs.
    auto recordText = hooks::windowHooks().showStatus;
    // The earlier hook is captured by value, since looking it up inside the lambda would find the
    // lambda itself and recurse.
    hooks::windowHooks().showStatus = [this, recordText](const QString &text, int timeoutMs) {
      recordText(text, timeoutMs);
      timeouts.push_back(timeoutMs);
    };
    message_line.clear();
  }
  // Runs parallel to hooks.statusMessages, one entry for each text shown.
  std::vector<int> timeouts;
};

TEST_F(StatusTest, EveryOverloadShowsItsTextUntilTheNextMessage) {
  put_msg("plain %d");
  put_msg(nullptr);
  put_msg("%s", "one");
  put_msg("%s%s", "one", "two");
  put_msg("%s%s%s", "a", "b", "c");
  put_msg("%d", 1L);
  put_msg("%d/%d", 1L, 2L);
  put_msg("%d %s", 3L, "x");
  put_msg("%s %d", "y", 4L);
  put_msg("%d.%d.%d", 1L, 2L, 3L);
  // The null message still counts as a shown, empty text.
  const QStringList expected = {"plain %d", "",    "one", "onetwo", "abc",
                                "1",        "1/2", "3 x", "y 4",    "1.2.3"};
  EXPECT_EQ(hooks.statusMessages, expected);
  EXPECT_EQ(timeouts, std::vector<int>(expected.size(), 0));
  EXPECT_EQ(message_line, "1.2.3");
}

TEST_F(StatusTest, PrintShowsTheCurrentMessageAgain) {
  put_msg("%s opened", "a.fig");
  print_msg();
  EXPECT_EQ(hooks.statusMessages, QStringList({"a.fig opened", "a.fig opened"}));
}

TEST_F(StatusTest, TimedMessagesStayTwoSecondsAndLeaveTheStandingText) {
  put_msg("standing");
  for (const char *text : {"File saved", "File exported"})
    put_timed_msg(text);
  EXPECT_EQ(hooks.statusMessages, QStringList({"standing", "File saved", "File exported"}));
  // A time-out of 0 marks a text that stays until replaced.
  EXPECT_EQ(timeouts, std::vector<int>({0, 2000, 2000}));
  EXPECT_EQ(message_line, "standing");
}

TEST_F(StatusTest, MessagesAreNotLogged) {
  const QString folder = testsupport::tempPath("status-log");
  QDir().mkpath(folder);
  setLogFolder(folder);
  put_msg("%s failed", "export");
  // The folder is reset before the checks, so later tests do not inherit it.
  setLogFolder(QString());
  EXPECT_FALSE(QFile::exists(folder + "/trazel.log"));
  EXPECT_FALSE(QFile::exists(logFallbackPath()));
}

TEST(StatusWithoutWindow, MessageIsOnlyKept) {
  const hooks::WindowHooks saved = hooks::windowHooks();
  // With default hooks there is nothing to show a text on, and all three calls must cope. The
  // checks here are non-fatal, so the restore at the end is still reached when one fails.
  hooks::windowHooks() = hooks::WindowHooks();
  put_msg("%d before the window", 1L);
  EXPECT_EQ(message_line, "1 before the window");
  print_msg();
  put_timed_msg("File saved");
  hooks::windowHooks() = saved;
}

} // namespace

} // namespace TRAZEL_UNITY_ID
