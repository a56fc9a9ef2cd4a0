#pragma once
// The file a document is saved through: a QSaveFile that keeps the operating
// system's reason when a save fails. QSaveFile takes a write cut short by a
// full disk for a success of the call and forgets its errors when it
// closes, which left only "Unknown error"; this class records errno where
// the opening, a write, the sync or the final rename fails.
//
// A folder that refuses new files (no write permission) leaves no room for
// the temporary file; a file that allows writing in place is then written
// in place when the caller allows it, without the safety of the replace.

#include <QSaveFile>

class FigSaveFile : public QSaveFile {
public:
  // With inPlaceAllowed, a folder that refuses the temporary file lets the
  // existing file be overwritten directly.
  explicit FigSaveFile(const QString &name, bool inPlaceAllowed = false)
      : QSaveFile(name), inPlaceAllowed_(inPlaceAllowed) {}

  bool open(OpenMode mode) override;
  // Brings the written bytes to the disk, then puts the new file in place of
  // the old one. On failure the old file stays as it was.
  bool commitToDisk();
  // Why open or commitToDisk failed, in the operating system's words where
  // it gave any ("No space left on device", "Read-only file system", ...).
  QString failureReason() const;
  // The file is being written in place: its folder refused the temporary
  // file, so an interrupted write leaves it damaged.
  bool writesInPlace() const { return inPlace_; }

protected:
  qint64 writeData(const char *data, qint64 len) override;

private:
  void noteFailure(int error);

  int failedErrno_ = 0; // errno of the first call that failed, 0 if none told
  bool inPlaceAllowed_ = false;
  bool inPlace_ = false;
  // errno with which the folder refused the temporary file, 0 if it did not
  int folderRefusal_ = 0;
  // errno with which the file refused to be written in place, 0 if untried
  int inPlaceRefusal_ = 0;
};

// Makes backup a copy of file, all or nothing: when the copy cannot be
// completed the earlier backup stays as it was. Returns false with the
// reason in *why.
bool backUpFile(const QString &file, const QString &backup, QString *why);
