#pragma once
// Files named by the user or by a figure are read only when they are regular
// files. Opening a named pipe waits until something writes into it, and a
// device such as /dev/zero never ends: either would hold the window for good.

#include <QString>

// What a name leads to, links followed.
enum class FileKind {
  Missing, // nothing there (or it cannot be looked at)
  Regular,
  Other, // a folder, a named pipe, a device or a socket
};
FileKind fileKind(const QString &path);

// Opens a regular file for reading without waiting on anything: the
// descriptor (close-on-exec, blocking reads), or -1 with *error set to the
// system error number of the failed open, EISDIR for a folder, or
// NOT_A_REGULAR_FILE for anything else that is not a regular file.
constexpr int NOT_A_REGULAR_FILE = -3;
int openRegularFile(const QString &path, int *error);
