#include "fig/FigSaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

void FigSaveFile::noteFailure(int error) {
  if (failedErrno_ == 0)
    failedErrno_ = error;
}

bool FigSaveFile::open(OpenMode mode) {
  errno = 0;
  if (QSaveFile::open(mode))
    return true;
  const int refusal = errno;
  // An existing file that may not be written is refused before the
  // temporary file is tried, with another error: an open error with EACCES
  // is the folder's.
  if (error() != OpenError || refusal != EACCES) {
    noteFailure(refusal);
    return false;
  }
  folderRefusal_ = refusal;
  if (!inPlaceAllowed_ || !QFileInfo::exists(fileName()))
    return false;
  setDirectWriteFallback(true);
  errno = 0;
  if (QSaveFile::open(mode)) {
    inPlace_ = true;
    return true;
  }
  inPlaceRefusal_ = errno != 0 ? errno : EACCES;
  return false;
}

qint64 FigSaveFile::writeData(const char *data, qint64 len) {
  errno = 0;
  const qint64 written = QSaveFile::writeData(data, len);
  if (written != len)
    noteFailure(errno);
  return written;
}

bool FigSaveFile::commitToDisk() {
  // QSaveFile syncs too but ignores the outcome; a file system that cannot
  // keep the bytes (full, quota, network gone) may only say so here.
  if (failedErrno_ == 0 && isOpen() && handle() >= 0 && ::fsync(handle()) != 0 && errno != EINVAL &&
      errno != EROFS) {
    noteFailure(errno);
    cancelWriting();
  }
  errno = 0;
  if (commit())
    return true;
  noteFailure(errno);
  return false;
}

QString FigSaveFile::failureReason() const {
  if (folderRefusal_ != 0 && !inPlace_) {
    // The file's own name would blame the file for what its folder refused.
    const QString refused = QStringLiteral("its folder %1 refuses new files (%2)")
                                .arg(QFileInfo(fileName()).absolutePath(),
                                     QString::fromLocal8Bit(std::strerror(folderRefusal_)));
    if (inPlaceRefusal_ == 0)
      return refused;
    return QStringLiteral("%1 and the file itself cannot be written (%2)")
        .arg(refused, QString::fromLocal8Bit(std::strerror(inPlaceRefusal_)));
  }
  const QString system =
      failedErrno_ != 0 ? QString::fromLocal8Bit(std::strerror(failedErrno_)) : QString();
  // After a failed commit QSaveFile holds no error any more.
  if (error() == NoError)
    return system.isEmpty() ? errorString() : system;
  const QString own = errorString();
  if (system.isEmpty() || own.contains(system))
    return own;
  return QStringLiteral("%1 (%2)").arg(own, system);
}

bool backUpFile(const QString &file, const QString &backup, QString *why) {
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly)) {
    *why = source.errorString();
    return false;
  }
  FigSaveFile copy(backup);
  if (!copy.open(QIODevice::WriteOnly)) {
    *why = copy.failureReason();
    return false;
  }
  // The backup is as private as the file.
  copy.setPermissions(source.permissions());
  constexpr qint64 CHUNK = 1 << 20;
  while (!source.atEnd()) {
    const QByteArray bytes = source.read(CHUNK);
    if (bytes.isEmpty() && source.error() != QFileDevice::NoError) {
      *why = source.errorString();
      copy.cancelWriting();
      return false;
    }
    if (copy.write(bytes) != bytes.size()) {
      *why = copy.failureReason();
      copy.cancelWriting();
      return false;
    }
  }
  if (!copy.commitToDisk()) {
    *why = copy.failureReason();
    return false;
  }
  return true;
}
