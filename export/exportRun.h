#pragma once
// One export run. The converters write into a private temporary folder; a
// result replaces the file the user chose only when its run succeeded
// (normal exit, status 0, a non-empty file), so a failed run never leaves a
// truncated or stale file behind. Every failure is reported here, once: a
// dated log line and the "Export failed!" box with the program's own text.
// A program that runs longer than a second shows a progress box whose Cancel
// ends it; a cancelled run says "Export cancelled" on the status line. While
// the box shows, only it takes input, but every window still takes the
// desktop's close, so that closing the program can end the export.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// How long one converter or LaTeX run may take before it is ended.
constexpr int EXPORT_PROGRAM_TIMEOUT_MS = 10 * 60 * 1000;
// A run shorter than this shows no progress box.
constexpr int EXPORT_PROGRESS_DELAY_MS = 1000;

class ExportRun {
public:
  // Creates the private folder: in the "temp dir" preference when "use
  // default temp dir" is off and the folder is set, else in the system's
  // temporary folder. A set folder that does not exist or is not absolute is
  // not replaced by another: ready() reports it.
  ExportRun();
  ~ExportRun();
  ExportRun(const ExportRun &) = delete;
  ExportRun &operator=(const ExportRun &) = delete;

  // False, after reporting it (once), when the private folder could not be
  // made.
  bool ready();
  // The private folder and a bare name inside it.
  QString folder() const;
  QString path(const QString &name) const;

  // The FIG file fig2dev should read for output language, as an absolute
  // path: figFile itself when it is plain ASCII or already in the encoding
  // that driver reads, otherwise a copy of the same file name in the
  // private folder (do not give a result that name) re-encoded for it (ISO 8859-1; UTF-8 for SVG;
  // for a TeX text driver what its "-E" among arguments asks for) with relative picture names made
  // absolute. Characters the copy cannot hold are written as "?" and reported, and the run goes on,
  // as saving does. Empty after a reported failure. An empty or unknown language reads ISO 8859-1.
  QString fig2devInput(const QString &figFile, const QString &language,
                       const QStringList &arguments = QStringList());

  // fig2dev (the one in appHomeDir when it exists, else from PATH) with
  // arguments, in the private folder. True on success; failure reported.
  bool runFig2dev(const QStringList &arguments);
  // Another program of a route (latex, pdflatex, dvips, gs), in the private
  // folder. True on success; failure reported with the program's output.
  bool runProgram(const QString &program, const QStringList &arguments);

  // Puts the private result in target's place, replacing target only when
  // the whole result is there: a result of the private folder on target's
  // file system is renamed over it (target's permissions kept), any other
  // one copied. An empty or missing result is a failure.
  bool deliver(const QString &result, const QString &target);

  // Reports a failure of this run (log line and "Export failed!" box); the
  // details (a program's output) follow in the log and stay folded in the
  // box until asked for.
  void fail(const QString &message, const QString &details = QString());

  // The limit of each later program run (tests shorten it).
  void setTimeLimit(int ms) { timeLimitMs_ = ms; }
  // The user ended a program of this run from its progress box.
  bool cancelled() const { return cancelled_; }

  // A program of an export runs now (one at a time: the export holds the
  // program's input until it ends).
  static bool programRunning();
  // Ends the program under way as its progress box's Cancel does, which ends
  // its export; nothing when none runs.
  static void cancelRunningProgram();

private:
  bool execute(const QString &program, const QStringList &arguments);

  std::unique_ptr<QTemporaryDir> dir_; // owns
  QString folderProblem_;              // why there is no private folder
  bool folderReported_ = false;
  int timeLimitMs_ = EXPORT_PROGRAM_TIMEOUT_MS;
  bool cancelled_ = false;
  QMap<int, QString> copies_; // fig2dev's input copies by encoding
  // The last program run and what it said, for a result it failed to write.
  QString lastCommand_;
  QByteArray lastOutput_;
};

// The fig2dev an export runs: appHomeDir's when that is an executable file,
// else "fig2dev" to be found on PATH.
QString fig2devProgram();
