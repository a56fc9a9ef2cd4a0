/*
 * Writes a list of byte chunks to a file and turns the outcome into messages for the user and the
 * log. The writing step puts out no messages itself: it takes cancel requests and gives progress
 * through two atomics, and returns the rest in the outcome. That outcome is then handed to the
 * reporting step, which needs nothing else from the write.
 */
#include "fig/savedBytes.h"

#include "fig/FigSaveFile.h"
#include "fig/f_save.h"
#include "model/logging.h"
#include "model/u_msg.h"

SavedBytesOutcome writeSavedBytes(const QString &fileName, const QList<QByteArray> &chunks,
                                  const std::atomic<bool> &cancel, std::atomic<qint64> *written) {
  SavedBytesOutcome outcome;
  // A file in a folder that takes no new files can still be saved: in
  // place, which the report tells.
  FigSaveFile file(fileName, true);
  if (!file.open(QIODevice::WriteOnly)) {
    outcome.result = SavedBytesOutcome::OpenFailed;
    outcome.reason = file.failureReason();
    return outcome;
  }
  outcome.inPlace = file.writesInPlace();
  bool complete = true;
  // The flag is looked at once before each chunk, so a cancel waits for at most the chunk being
  // written.
  for (const QByteArray &chunk : chunks) {
    if (cancel.load()) {
      file.cancelWriting();
      return outcome; // Cancelled
    }
    // A short write counts as a failure, and its bytes are not added to the progress.
    if (file.write(chunk) != chunk.size()) {
      complete = false;
      break;
    }
    written->fetch_add(chunk.size());
  }
  // Catches a cancel that came during the last chunk, or with no chunks at all; past this point
  // the flag is no longer read.
  if (complete && cancel.load()) {
    file.cancelWriting();
    return outcome;
  }
  // After a failed write the commit is not even tried.
  if (!complete || !file.commitToDisk()) {
    outcome.result = SavedBytesOutcome::WriteFailed;
    outcome.reason = file.failureReason();
    if (outcome.inPlace)
      outcome.reason += QStringLiteral("; written in place, the file may now be incomplete");
    file.cancelWriting();
    return outcome;
  }
  outcome.result = SavedBytesOutcome::Written;
  return outcome;
}

// True only for a written file; the other results return before reportWritten.
bool reportSavedBytes(const QString &fileName, const SavedBytesOutcome &outcome, long objects,
                      int unencodable) {
  const QByteArray name = fileName.toUtf8();
  const QByteArray why = outcome.reason.toUtf8();
  switch (outcome.result) {
  case SavedBytesOutcome::OpenFailed:
    put_msg("Couldn't open file %s, %s", name.constData(), why.constData());
    QLOG_ERROR() << "Couldn't open file" << fileName << outcome.reason;
    return false;
  case SavedBytesOutcome::WriteFailed:
    put_msg("Couldn't write file %s, %s", name.constData(), why.constData());
    QLOG_ERROR() << "Couldn't write file" << fileName << outcome.reason;
    return false;
  case SavedBytesOutcome::Cancelled:
    put_msg("Saving \"%s\" cancelled: the file is as it was", name.constData());
    QLOG_INFO() << "Saving" << fileName << "cancelled";
    return false;
  case SavedBytesOutcome::Written:
    break;
  }
  reportWritten(fileName, objects, outcome.inPlace, unencodable);
  return true;
}
