#pragma once
// The status line. put_msg makes a text the standing message of the main
// window's status bar until the next one; the texts are not logged.
//
// Formats take "%s" (a UTF-8 C string) and the integer conversions d, i, u,
// x, X, o and c (with the flags - + blank # 0, a width, a precision and the
// length modifiers hh, h, l, ll, j, z, t), and "%%". A conversion of any other
// kind, one whose argument is missing or of the other kind, and one with a
// width or precision above 1000 is shown literally and takes no argument.

#include <QString>

// The last text given to put_msg; kept while no main window exists.
extern QString message_line;

// Milliseconds a timed message stays ("File saved", "File exported").
constexpr int TIMED_MESSAGE_MS = 2000;

void put_msg(const char *msg);
void put_msg(const char *fmt, const char *s);
void put_msg(const char *fmt, const char *s1, const char *s2);
void put_msg(const char *fmt, const char *s1, const char *s2, const char *s3);
void put_msg(const char *fmt, long a);
void put_msg(const char *fmt, long a, long b);
void put_msg(const char *fmt, long a, const char *s);
void put_msg(const char *fmt, const char *s, long a);
void put_msg(const char *fmt, long a, long b, long c);

// Shows message_line in the status bar with no time-out.
void print_msg();

// Shows text in the status bar for timeoutMs; message_line is not changed, and
// when the time runs out the message area is left empty.
void put_timed_msg(const QString &text, int timeoutMs = TIMED_MESSAGE_MS);

// The text put_msg would show for fmt and its arguments; exposed so that the
// formatting can be checked on its own.
struct MsgArg {
  bool isText = false;
  const char *text = nullptr; // borrows
  long number = 0;
  explicit MsgArg(const char *s) : isText(true), text(s) {}
  explicit MsgArg(long n) : number(n) {}
};
QString format_msg(const char *fmt, const MsgArg *args, int count);
