#include "fig/regularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileKind fileKind(const QString &path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return FileKind::Missing;
  return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

namespace {

int kindError(mode_t mode) {
  if (S_ISREG(mode))
    return 0;
  return S_ISDIR(mode) ? EISDIR : NOT_A_REGULAR_FILE;
}

} // namespace

int openRegularFile(const QString &path, int *error) {
  const QByteArray name = QFile::encodeName(path);
  // Looked at before it is opened: opening a device may do something already.
  struct stat st;
  if (::stat(name.constData(), &st) == 0 && kindError(st.st_mode) != 0) {
    *error = kindError(st.st_mode);
    return -1;
  }
  // Without waiting, in case a pipe took the file's place meanwhile.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = errno ? errno : EIO;
    return -1;
  }
  const int err = ::fstat(fd, &st) != 0 ? (errno ? errno : EIO) : kindError(st.st_mode);
  if (err != 0) {
    ::close(fd);
    *error = err;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  *error = 0;
  return fd;
}
