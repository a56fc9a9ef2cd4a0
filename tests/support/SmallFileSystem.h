#pragma once
// A small file system of the test's own (tmpfs) at a folder of the process,
// to make a full disk or a read-only folder real. Mounting needs privileges
// the machine may not give: then available() is false and reason() says why.

#include <QString>
#include <memory>

namespace testsupport {

class SmallFileSystem {
public:
  // Mounts size bytes of tmpfs at a new folder named name in the process's
  // private root.
  SmallFileSystem(const QString &name, long size);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem &) = delete;
  SmallFileSystem &operator=(const SmallFileSystem &) = delete;

  bool available() const { return mounted_; }
  QString reason() const { return reason_; }
  QString path() const { return path_; }

  // Bytes still free for files.
  long freeBytes() const;
  // Writes a file taking all free space but keep bytes (rounded to pages).
  bool fill(const QString &fileName, long keep);
  // Turns the file system read-only; false with reason() when refused.
  bool makeReadOnly();

private:
  QString path_;
  QString reason_;
  bool mounted_ = false;
};

// A folder where nothing can be written, made so by the means the process
// has: for root, whom permission bits do not stop, a read-only tmpfs; for
// others a folder without write permission. Fill it first, then seal() it.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const QString &name);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder &) = delete;
  ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

  bool available() const { return reason_.isEmpty(); }
  QString reason() const { return reason_; }
  QString path() const { return path_; }
  bool seal();
  // The operating system's words for a write refused there.
  QString refusal() const;

private:
  std::unique_ptr<SmallFileSystem> mounted_; // owns; null when permission bits suffice
  QString path_;
  QString reason_;
  bool sealed_ = false;
};

// While it lives, permission bits stop this thread as they stop any user:
// root's power to pass them by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leaves
// the thread's effective capabilities and comes back at the end. A folder
// without write permission then refuses new files to root too. Other threads
// and child processes keep their capabilities. Nothing changes for a user
// whom the bits stop already.
class PermissionBitsInForce {
public:
  PermissionBitsInForce();
  ~PermissionBitsInForce();
  PermissionBitsInForce(const PermissionBitsInForce &) = delete;
  PermissionBitsInForce &operator=(const PermissionBitsInForce &) = delete;

  bool available() const { return reason_.isEmpty(); }
  QString reason() const { return reason_; }

private:
  bool dropped_ = false;
  unsigned savedEffective_[2] = {0, 0}; // the thread's effective set before
  QString reason_;
};

} // namespace testsupport
