#include "fig/externalPrograms.h"

#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

ProgramOutcome runProgram(const QString &program, const QStringList &arguments, int finishTimeout,
                          const QString &workingDirectory) {
  ProgramOutcome outcome;
  if (program.isEmpty()) {
    // QProcess would only warn; this is the same failure as a missing program.
    outcome.error = QProcess::FailedToStart;
    return outcome;
  }
  QProcess process;
  // A program that reads its input must see its end at once rather than
  // block the interface until the time runs out.
  process.setStandardInputFile(QProcess::nullDevice());
  if (!workingDirectory.isEmpty())
    process.setWorkingDirectory(workingDirectory);
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted(PROGRAM_START_TIMEOUT_MS)) {
    outcome.error = process.error();
    outcome.standardOutput = process.readAllStandardOutput();
    outcome.standardError = process.readAllStandardError();
    return outcome;
  }
  outcome.started = true;
  const int finishMs = finishTimeout == -1 ? PROGRAM_FINISH_TIMEOUT_MS : finishTimeout;
  outcome.finished = process.waitForFinished(finishMs);
  outcome.standardOutput = process.readAllStandardOutput();
  outcome.standardError = process.readAllStandardError();
  if (!outcome.finished) {
    outcome.error = QProcess::Timedout;
    process.kill();
    process.waitForFinished(PROGRAM_START_TIMEOUT_MS);
    return outcome;
  }
  if (process.exitStatus() == QProcess::CrashExit) {
    outcome.crashed = true;
    outcome.error = QProcess::Crashed;
    return outcome;
  }
  outcome.exitCode = process.exitCode();
  return outcome;
}

QString programOutput(const ProgramOutcome &outcome) {
  return QString::fromUtf8(outcome.standardOutput) + QStringLiteral("\n") +
         QString::fromUtf8(outcome.standardError);
}

QString programFailureSummary(const QString &program, const QStringList &arguments,
                              const ProgramOutcome &outcome) {
  if (outcome.succeeded())
    return QString();
  const QString command = commandDisplayText(program, arguments);
  if (!outcome.started)
    return QStringLiteral("%1 failed with error code %2").arg(command).arg(outcome.error);
  if (!outcome.finished)
    return QStringLiteral("%1 failed!").arg(command);
  if (outcome.crashed)
    return QStringLiteral("%1 failed with error code %2").arg(command).arg(int(QProcess::Crashed));
  return QStringLiteral("%1 failed with exit code %2").arg(command).arg(outcome.exitCode);
}

QString programFailureReport(const QString &program, const QStringList &arguments,
                             const ProgramOutcome &outcome) {
  const QString summary = programFailureSummary(program, arguments, outcome);
  if (summary.isEmpty() || !outcome.started)
    return summary;
  return summary + QStringLiteral("\n\n") + programOutput(outcome);
}

static void logError(const QString &text) {
  writeLog(text, false);
  QLOG_ERROR().noquote() << text;
}

bool executeCommand(const QString &program, const QStringList &arguments, bool showMessage,
                    int finishTimeout, const QString &workingDirectory) {
  const ProgramOutcome outcome = runProgram(program, arguments, finishTimeout, workingDirectory);
  if (outcome.succeeded())
    return true;
  const QString report = programFailureReport(program, arguments, outcome);
  logError(report);
  if (!outcome.started) {
    // The report of a program that never ran carries no output; whatever
    // there is goes to the log on its own.
    const QString out = QString::fromUtf8(outcome.standardOutput);
    const QString err = QString::fromUtf8(outcome.standardError);
    if (!out.isEmpty())
      logError(out);
    if (!err.isEmpty())
      logError(err);
  }
  if (showMessage)
    hooks::messageBox(hooks::MessageKind::Warning, QString(),
                      programFailureSummary(program, arguments, outcome),
                      outcome.started ? programOutput(outcome) : QString(), hooks::Ok, hooks::Ok);
  return false;
}

static QString displayWord(const QString &word) {
  bool plain = !word.isEmpty();
  for (QChar c : word)
    if (c.isSpace() || c == QLatin1Char('"'))
      plain = false;
  if (plain)
    return word;
  QString quoted = word;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString commandDisplayText(const QString &program, const QStringList &arguments) {
  QStringList words;
  words << displayWord(program);
  for (const QString &a : arguments)
    words << displayWord(a);
  return words.join(QLatin1Char(' '));
}

QStringList expandCommandTemplate(const QString &commandTemplate,
                                  const QList<QPair<QString, QString>> &substitutions) {
  QStringList words = QProcess::splitCommand(commandTemplate);
  for (QString &word : words) {
    QString result;
    int i = 0;
    while (i < word.size()) {
      bool replaced = false;
      for (const auto &s : substitutions) {
        if (!s.first.isEmpty() && QStringView(word).mid(i).startsWith(s.first)) {
          result += s.second;
          i += s.first.size();
          replaced = true;
          break;
        }
      }
      if (!replaced)
        result += word.at(i++);
    }
    word = result;
  }
  return words;
}

QString fileArgument(const QString &file) {
  if (file.startsWith(QLatin1Char('-')))
    return QStringLiteral("./") + file;
  return file;
}

QStringList viewerCommand(const QString &viewerLine, const QString &file) {
  return expandCommandTemplate(viewerLine, {{QStringLiteral("FILENAME"), fileArgument(file)}});
}

static bool startViewer(const QString &viewerLine, const QString &file) {
  QStringList words = viewerCommand(viewerLine, file);
  QString why;
  if (words.isEmpty() || words.first().isEmpty()) {
    why = QStringLiteral("No viewer is set for it in the preferences.");
  } else {
    QProcess process;
    process.setProgram(words.takeFirst());
    process.setArguments(words);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
      return true;
    // Qt names the system call that failed before the system's reason.
    why = process.errorString();
    why.remove(QRegularExpression(QStringLiteral("^[a-z]+: ")));
    why = QStringLiteral("The viewer \"%1\" could not be started: %2")
              .arg(commandDisplayText(process.program(), process.arguments()), why);
  }
  const QString report = QStringLiteral("\"%1\" cannot be shown. %2").arg(file, why);
  logError(report);
  hooks::messageBox(hooks::MessageKind::Warning, QStringLiteral("Viewer failed!"), report,
                    hooks::Ok, hooks::Ok);
  return false;
}

bool showPdf(const QString &file) {
  return startViewer(externalProgramsPreferences.pdfViewerPath, file);
}

bool showPostscript(const QString &file) {
  return startViewer(externalProgramsPreferences.psViewerPath, file);
}

void addToPath(const QString &folder) {
  if (folder.isEmpty() || !qEnvironmentVariableIsSet("PATH"))
    return;
  const QByteArray value = qgetenv("PATH") + ':' + QFile::encodeName(folder);
  qDebug().noquote() << "setting" << QString::fromLocal8Bit(value);
  qputenv("PATH", value);
}

QString getFileName(const QString &path) {
  if (path.isEmpty())
    return QString();
  return QFileInfo(path).fileName();
}

QString getPathWithoutSuffix(const QString &path) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
    return path;
  return path.left(dot);
}

void printStringList(const QList<QString> &list) {
  for (const QString &s : list)
    qDebug().noquote() << s;
}
