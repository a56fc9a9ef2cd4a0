#pragma once
// Benchmark programs keep everything they write (settings, data, caches,
// temporary files, the log) under one private folder, which goes away with
// the process; the user's folders and the shared temporary folder stay
// untouched.

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace benchsupport {

// Points the XDG folders and TMPDIR into root (created beforehand).
inline bool usePrivateFolders(const QString &root) {
  const struct {
    const char *variable;
    const char *folder;
  } folders[] = {{"XDG_CONFIG_HOME", "config"},
                 {"XDG_DATA_HOME", "data"},
                 {"XDG_CACHE_HOME", "cache"},
                 {"XDG_RUNTIME_DIR", "runtime"},
                 {"TMPDIR", "tmp"}};
  for (const auto &f : folders) {
    const QString path = root + QLatin1Char('/') + QLatin1String(f.folder);
    if (!QDir().mkpath(path))
      return false;
    setenv(f.variable, QFile::encodeName(path).constData(), 1);
  }
  return QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner);
}

} // namespace benchsupport
