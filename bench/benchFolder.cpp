/*
 * Hands out one lazily made temporary directory, shared by path() and release() through a
 * function-local static.
 */
#include "bench/benchFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace benchfolder {

namespace {
std::unique_ptr<QTemporaryDir> &folder() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}
} // namespace

QString path() {
  std::unique_ptr<QTemporaryDir> &dir = folder();
  if (!dir)
    dir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/trazel-bench-XXXXXX"));
  // A failed creation stays non-null but invalid, so it isn't retried before release().
  return dir->isValid() ? dir->path() : QString();
}

void release() {
  // A later path() would make a new, empty folder.
  folder().reset();
}

} // namespace benchfolder
