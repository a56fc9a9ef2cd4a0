#pragma once
// One export run. The converters write into a private temporary folder; a
// result replaces the file the user chose only when its run succeeded
// (normal exit, status 0, a non-empty file), so a failed run never leaves a
// truncated or stale file behind. Every failure is reported here, once: a
// dated log line and the "Export failed!" box with the program's own text.

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// How long one converter or LaTeX run may take before it is ended.
constexpr int EXPORT_PROGRAM_TIMEOUT_MS = 10 * 60 * 1000;

class ExportRun {
public:
  // Creates the private folder: in the "temp dir" preference when "use
  // default temp dir" is off, else in the system's temporary folder.
  ExportRun();
  ~ExportRun();
  ExportRun(const ExportRun &) = delete;
  ExportRun &operator=(const ExportRun &) = delete;

  // False, after reporting it, when the private folder could not be made.
  bool ready();
  // The private folder and a bare name inside it.
  QString folder() const;
  QString path(const QString &name) const;

  // The FIG file fig2dev should read for output language: figFile itself
  // when it is plain ASCII or already in the encoding that driver reads,
  // otherwise a copy in the private folder re-encoded for it (ISO 8859-1;
  // UTF-8 for SVG) with relative picture names made absolute. Characters the
  // copy cannot hold are reported. Empty after a reported failure.
  QString fig2devInput(const QString &figFile, const QString &language);

  // fig2dev (the one in appHomeDir when it exists, else from PATH) with
  // arguments, in the private folder. True on success; failure reported.
  bool runFig2dev(const QStringList &arguments);
  // Another program of a route (latex, pdflatex, dvips, gs), in the private
  // folder. True on success; failure reported with the program's output.
  bool runProgram(const QString &program, const QStringList &arguments);

  // Copies the private result over target, replacing it only when the
  // whole copy was written. An empty or missing result is a failure.
  bool deliver(const QString &result, const QString &target);

  // Reports a failure of this run (log line and "Export failed!" box).
  void fail(const QString &message);

private:
  std::unique_ptr<QTemporaryDir> dir_; // owns
};
