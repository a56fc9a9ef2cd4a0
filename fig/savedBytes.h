#pragma once
// Saving a figure whose bytes were laid out beforehand (writeFigure into
// memory): the file is written on any thread, and the outcome is told on the
// GUI thread afterwards, in the words write_file uses.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>

struct SavedBytesOutcome {
  enum Result { Written, OpenFailed, WriteFailed, Cancelled };
  Result result = Cancelled;
  QString reason;       // why it failed, in the operating system's words where it gave any
  bool inPlace = false; // the folder refused the temporary file: written in place
};

// Any thread; tells nothing. Writes the chunks in order to fileName through a
// temporary file that replaces it only once all were written and brought to
// the disk. cancel is looked at between chunks: once set, the old file stays.
// *written counts the bytes handed to the file so far.
SavedBytesOutcome writeSavedBytes(const QString &fileName, const QList<QByteArray> &chunks,
                                  const std::atomic<bool> &cancel, std::atomic<qint64> *written);

// GUI thread. Tells the outcome of a write of `objects` objects on the status
// line, in the log and, for characters the encoding could not hold, in a
// message box, as write_file tells its own. True exactly when written.
bool reportSavedBytes(const QString &fileName, const SavedBytesOutcome &outcome, long objects,
                      int unencodable);
