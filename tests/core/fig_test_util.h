#pragma once
// Shared helpers of the FIG file tests: reading text given in the test
// through the real reader from a real file, building objects, running the
// real programs.

#include "Builders.h"
#include "TestEnvironment.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"

#include <QBuffer>
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <ostream>

namespace figtest {

// The nine header lines of a FIG 3.2 file (Letter paper, inches).
inline QByteArray header32() {
  return "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n";
}

// Writes bytes to a private file and reads it into ctx with load_file.
inline bool loadBytes(CFigContext *ctx, const QByteArray &bytes,
                      const QString &name = QStringLiteral("input.fig")) {
  const QString path = testsupport::tempPath(name);
  testsupport::writeFile(path, bytes);
  return load_file(ctx, path);
}

// The same through read_fig, for the result code.
inline int readBytes(CFigContext *ctx, const QByteArray &bytes,
                     const QString &name = QStringLiteral("input.fig")) {
  const QString path = testsupport::tempPath(name);
  testsupport::writeFile(path, bytes);
  return read_fig(ctx, path, &ctx->drawing, false, 0, 0);
}

inline QByteArray writeBytes(CFigContext *ctx, const QString &name = QStringLiteral("out.fig")) {
  const QString path = testsupport::tempPath(name);
  if (!write_file(ctx, path))
    return QByteArray();
  return testsupport::readFile(path);
}

// The bytes writeBytes would give, written by the same writer into memory:
// for checks that compare many versions of a file, which would otherwise
// wait for the disk at every one.
inline QByteArray figureBytes(CFigContext *ctx) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  int unencodable = 0;
  if (!writeFigure(ctx, &buffer, &unencodable))
    return QByteArray();
  return buffer.data();
}

inline bool havePrograms(const QStringList &names) {
  for (const QString &n : names)
    if (QStandardPaths::findExecutable(n).isEmpty())
      return false;
  return true;
}

// Runs a program to its end with input closed; the exit status, or -1 when
// it did not start or crashed.
inline int run(const QString &program, const QStringList &args, QByteArray *out = nullptr,
               QByteArray *err = nullptr, const QByteArray &input = QByteArray()) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(30000))
    return -1;
  if (!input.isEmpty())
    p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
    return -1;
  if (out)
    *out = p.readAllStandardOutput();
  if (err)
    *err = p.readAllStandardError();
  return p.exitCode();
}

// The figround tool of this build.
inline QString figround() {
  return QStringLiteral(TRAZEL_BINARY_DIR "/figround");
}

} // namespace figtest
