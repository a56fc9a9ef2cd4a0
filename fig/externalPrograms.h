#pragma once
// Running outside programs (latex, dvips, GhostScript, fig2dev) and the
// user's viewers, and the path texts their callers share.
//
// A program is always started from a program name and a list of arguments,
// never from one command line put together from file names: a file name
// holding blanks, quotes or a leading "-" must stay one argument and must not
// reach a shell. User-editable command templates ("evince FILENAME") are split
// into words first and the file names are put into those words afterwards.
//
// Every call runs on the GUI thread and blocks it while it waits.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Waiting limits of a synchronous run.
constexpr int PROGRAM_START_TIMEOUT_MS = 30000;
constexpr int PROGRAM_FINISH_TIMEOUT_MS = 30000;

// What became of one synchronous run.
struct ProgramOutcome {
  bool started = false;  // the program could be started
  bool finished = false; // it ended within the finish time
  bool crashed = false;  // it ended by a signal
  int exitCode = -1;     // valid when finished and not crashed
  int error = -1;        // QProcess::ProcessError of a failed run, -1 when none
  QByteArray standardOutput;
  QByteArray standardError;

  // Started, ended in time, not crashed, exit status 0.
  bool succeeded() const { return started && finished && !crashed && exitCode == 0; }
};

// Runs program with arguments and waits for it: PROGRAM_START_TIMEOUT_MS for
// the start, then finishTimeout ms for the end (-1: PROGRAM_FINISH_TIMEOUT_MS).
// Standard input is closed; a program still running after the finish time is
// killed. An empty workingDirectory keeps the current one. Reports nothing.
ProgramOutcome runProgram(const QString &program, const QStringList &arguments,
                          int finishTimeout = -1, const QString &workingDirectory = QString());

// The failure report of a run, empty when it succeeded:
//  - not started: "%1 failed with error code %2" (the QProcess error, 0 when
//    the program could not be started);
//  - not finished in time: "%1 failed!", "\n\n", standard output, "\n",
//    standard error;
//  - crashed: "%1 failed with error code 1" and the output as above;
//  - exit status not 0: "%1 failed with exit code %2" and the output as above.
// %1 is commandDisplayText(program, arguments).
QString programFailureReport(const QString &program, const QStringList &arguments,
                             const ProgramOutcome &outcome);
// The first line of that report alone, and the output that follows it: a
// message box shows the output on request only.
QString programFailureSummary(const QString &program, const QStringList &arguments,
                              const ProgramOutcome &outcome);
QString programOutput(const ProgramOutcome &outcome);

// runProgram; on failure the report goes to the program's log and as an
// error record to the leveled logger, and with showMessage into a message
// box (the output folded away under its details). True when the program
// succeeded (exit status 0).
bool executeCommand(const QString &program, const QStringList &arguments, bool showMessage,
                    int finishTimeout = -1, const QString &workingDirectory = QString());

// Program and arguments as one readable line for reports: words with blanks
// or quotes are put in double quotes, a quote inside them written as three
// quotes, so QProcess::splitCommand gives the words back; an empty word
// shows as "".
QString commandDisplayText(const QString &program, const QStringList &arguments);

// Splits a user-editable command template into words (QProcess::splitCommand:
// blanks separate, double quotes group) and then, in every word, replaces the
// tokens by their values in one pass from left to right (where two tokens
// start at the same place the first in the list wins); a value is never
// searched for tokens again. The first word is the program.
QStringList expandCommandTemplate(const QString &commandTemplate,
                                  const QList<QPair<QString, QString>> &substitutions);

// A file name as a program argument: a name starting with "-" gets "./" in
// front so that no program takes it for an option.
QString fileArgument(const QString &file);

// The words a viewer line gives for file: the template expanded with
// "FILENAME" standing for fileArgument(file). First word the program.
QStringList viewerCommand(const QString &viewerLine, const QString &file);

// Start the PDF or PostScript viewer of the preferences on file, detached.
// A viewer that cannot be started is reported in the log and in a message
// box, with the command as it was run and the reason; false then.
bool showPdf(const QString &file);
bool showPostscript(const QString &file);

// Appends ":" and folder to the PATH of the running process; later programs
// inherit it. An empty folder or a missing PATH changes nothing.
void addToPath(const QString &folder);

// The file-name part of path (QFileInfo::fileName); empty for an empty path.
QString getFileName(const QString &path);

// path without the suffix of its last component: the text before the last "."
// when that dot follows the last "/"; otherwise path unchanged.
QString getPathWithoutSuffix(const QString &path);

// Writes each entry to the debug output, one a line.
void printStringList(const QList<QString> &list);
