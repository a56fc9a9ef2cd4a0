/*
 * Makes refused and failing writes real for tests, by a tmpfs of limited size, a folder closed to
 * writing, or a thread that gives up capabilities. ReadOnlyFolder uses the tmpfs for an effective
 * root user and plain chmod for others. A refused set-up step does not throw: it leaves a reason
 * text, which callers should look at before they rely on the condition. Flags record what
 * succeeded, so that the destructors undo only that.
 */
#include "SmallFileSystem.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {
QString systemWords(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

SmallFileSystem::SmallFileSystem(const QString &name, long size) : path_(tempPath(name)) {
  // Clears what an earlier use of the same name left, since the mount would only hide it.
  QDir(path_).removeRecursively();
  QDir().mkpath(path_);
  const std::string options = "size=" + std::to_string(size) + ",mode=0755";
  if (mount("trazel-test", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) !=
      0) {
    reason_ = QStringLiteral("cannot mount a small tmpfs at %1: %2 (needs root or CAP_SYS_ADMIN)")
                  .arg(path_, systemWords(errno));
    return;
  }
  mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
  // Lazily, so that a file a failed test left open cannot keep it mounted.
  if (mounted_)
    umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

long SmallFileSystem::freeBytes() const {
  struct statvfs st;
  if (statvfs(QFile::encodeName(path_).constData(), &st) != 0)
    return -1;
  return static_cast<long>(st.f_bavail * st.f_bsize);
}

bool SmallFileSystem::fill(const QString &fileName, long keep) {
  // With 1048576 bytes free and keep 4096 the file gets 1044480 bytes. A failed count (-1) also
  // ends below, for any keep from 0 up.
  const long size = freeBytes() - keep;
  if (size < 0)
    return false;
  return writeFile(path_ + QLatin1Char('/') + fileName, QByteArray(size, 'x')) &&
         freeBytes() <= keep;
}

bool SmallFileSystem::makeReadOnly() {
  // A remount changes the flags of the existing mount, so source and type may be null. The kernel
  // refuses it while a file there is open for writing.
  if (mount(nullptr, QFile::encodeName(path_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
            nullptr) != 0) {
    reason_ = QStringLiteral("cannot make %1 read-only: %2").arg(path_, systemWords(errno));
    return false;
  }
  return true;
}

ReadOnlyFolder::ReadOnlyFolder(const QString &name) {
  if (geteuid() == 0) {
    mounted_ = std::make_unique<SmallFileSystem>(name, 1024 * 1024);
    path_ = mounted_->path();
    reason_ = mounted_->reason();
  } else {
    path_ = tempPath(name);
    QDir(path_).removeRecursively();
    QDir().mkpath(path_);
  }
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // Gives the owner write permission again, so the folder's content can be removed; a tmpfs is
  // detached by its own destructor.
  if (!mounted_ && sealed_)
    chmod(QFile::encodeName(path_).constData(), 0755);
}

bool ReadOnlyFolder::seal() {
  if (mounted_) {
    sealed_ = mounted_->makeReadOnly();
    reason_ = mounted_->reason();
    return sealed_;
  }
  if (chmod(QFile::encodeName(path_).constData(), 0555) != 0) {
    reason_ = QStringLiteral("cannot make %1 read-only: %2").arg(path_, systemWords(errno));
    return false;
  }
  sealed_ = true;
  return true;
}

QString ReadOnlyFolder::refusal() const {
  // Chosen by the means in use, without trying a write: a read-only mount answers EROFS, missing
  // permission bits EACCES.
  return systemWords(mounted_ ? EROFS : EACCES);
}

namespace {
// The capabilities a thread needs to pass by permission bits.
constexpr int PASS_BY_BITS[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

bool threadCapabilities(__user_cap_data_struct data[2]) {
  // Version 3 splits each set into two 32-bit words, hence the array of two; pid 0 means the
  // calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool setThreadCapabilities(__user_cap_data_struct data[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}
} // namespace

PermissionBitsInForce::PermissionBitsInForce() {
  // Leaves reason_ empty and dropped_ false, so available() holds and the destructor changes
  // nothing.
  if (geteuid() != 0)
    return;
  __user_cap_data_struct data[2] = {};
  if (!threadCapabilities(data)) {
    reason_ = QStringLiteral("cannot read this thread's capabilities: %1").arg(systemWords(errno));
    return;
  }
  savedEffective_[0] = data[0].effective;
  savedEffective_[1] = data[1].effective;
  for (int cap : PASS_BY_BITS)
    data[cap / 32].effective &= ~(1u << (cap % 32));
  if (!setThreadCapabilities(data)) {
    reason_ =
        QStringLiteral("cannot give up passing by permission bits: %1").arg(systemWords(errno));
    return;
  }
  dropped_ = true;
}

PermissionBitsInForce::~PermissionBitsInForce() {
  if (!dropped_)
    return;
  __user_cap_data_struct data[2] = {};
  // Reads the sets afresh so that only the effective words are put back. This must happen on the
  // thread that constructed the object.
  if (!threadCapabilities(data))
    return;
  data[0].effective = savedEffective_[0];
  data[1].effective = savedEffective_[1];
  setThreadCapabilities(data);
}

} // namespace testsupport
