#include "export/exportRun.h"

#include "export/fig2devInput.h"
#include "fig/TrazelTextStream.h"
#include "fig/externalPrograms.h"
#include "fig/globals.h"
#include "model/hooks.h"
#include "model/inputHold.h"
#include "model/logging.h"
#include "model/settings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The folder the private folder is made in, or why the preference's folder
// cannot be used. An empty "temp dir" is no choice of a folder: the system's
// temporary folder serves. A folder that is set but unusable is reported
// rather than silently replaced, since the user chose it for a reason (room,
// privacy) and a relative one would land beside the document.
QString privateFolderBase(QString *problem) {
  if (texViewPreferencesData.useDefaultTempDir || texViewPreferencesData.tempDir.isEmpty())
    return QDir::tempPath();
  const QString chosen = texViewPreferencesData.tempDir;
  const QFileInfo info(chosen);
  if (info.isRelative() || !info.isDir())
    *problem =
        QStringLiteral("The temporary folder \"%1\" of the preferences is not an existing folder "
                       "given by its full path.")
            .arg(chosen);
  return chosen;
}

QString outputText(const QByteArray &standardOutput, const QByteArray &standardError) {
  QString text = QString::fromUtf8(standardOutput);
  const QString err = QString::fromUtf8(standardError);
  if (!text.isEmpty() && !err.isEmpty() && !text.endsWith(QLatin1Char('\n')))
    text += QLatin1Char('\n');
  return text + err;
}

// The window a progress box belongs to: the export dialog while it is open.
QWidget *progressParent() {
  if (QWidget *modal = QApplication::activeModalWidget())
    return modal;
  return QApplication::activeWindow();
}

// Ends the program under way as its Cancel does; null while none runs.
const std::function<void()> *cancelRunning = nullptr; // borrows

// Keeps the input of every window but the progress box away while it lives:
// an edit or another command in the middle of the export must not run. A
// modal box would do that too, but the desktop's close of a window blocked by
// a modal one is dropped before the window sees it, and a close must end the
// export.
std::unique_ptr<InputHold> inputOnlyToBox(QWidget *box) {
  return std::make_unique<InputHold>([box](QObject *receiver) {
    if (auto *widget = qobject_cast<QWidget *>(receiver))
      return widget->window() == box;
    if (auto *window = qobject_cast<QWindow *>(receiver))
      return window == box->windowHandle();
    // Shortcuts go to their actions, which belong to no window of the box.
    return false;
  });
}

} // namespace

bool ExportRun::programRunning() {
  return cancelRunning != nullptr;
}

void ExportRun::cancelRunningProgram() {
  if (cancelRunning)
    (*cancelRunning)();
}

QString fig2devProgram() {
  if (!appHomeDir.isEmpty()) {
    const QFileInfo own(QDir(appHomeDir).filePath(QStringLiteral("fig2dev")));
    if (own.isFile() && own.isExecutable())
      return own.absoluteFilePath();
  }
  return QStringLiteral("fig2dev");
}

ExportRun::ExportRun() {
  const QString base = privateFolderBase(&folderProblem_);
  if (!folderProblem_.isEmpty())
    return;
  dir_ =
      std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("trazel-export-XXXXXX")));
  if (!dir_->isValid()) {
    folderProblem_ = QStringLiteral("No private folder for the export could be made in \"%1\": %2")
                         .arg(base, dir_->errorString());
    dir_.reset();
  }
}

ExportRun::~ExportRun() = default;

bool ExportRun::ready() {
  if (dir_)
    return true;
  if (!folderReported_) {
    folderReported_ = true;
    fail(folderProblem_);
  }
  return false;
}

QString ExportRun::folder() const {
  return dir_ ? dir_->path() : QString();
}

QString ExportRun::path(const QString &name) const {
  return folder() + QLatin1Char('/') + name;
}

void ExportRun::fail(const QString &message, const QString &details) {
  writeLog(details.isEmpty() ? message : message + QStringLiteral("\n\n") + details, false);
  hooks::messageBox(hooks::MessageKind::Information, QStringLiteral("Export failed!"), message,
                    details, hooks::Ok, hooks::Ok);
}

QString ExportRun::fig2devInput(const QString &figFile, const QString &language,
                                const QStringList &arguments) {
  const QFileInfo info(figFile);
  const Fig2devTextEncoding wanted = fig2devTextEncoding(language, arguments);
  // The figure does not change during a run.
  const auto made = copies_.constFind(int(wanted));
  if (made != copies_.constEnd())
    return *made;
  QFile file(figFile);
  if (!file.open(QIODevice::ReadOnly)) {
    fail(QStringLiteral("The figure \"%1\" cannot be read: %2").arg(figFile, file.errorString()));
    return QString();
  }
  // Mapped rather than read: a large figure is looked at once and copied
  // once, and needs no second copy in memory.
  QByteArray read;
  QByteArrayView bytes;
  if (uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
    bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), file.size());
  } else {
    read = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      fail(QStringLiteral("The figure \"%1\" cannot be read: %2").arg(figFile, file.errorString()));
      return QString();
    }
    bytes = read;
  }

  const FigFileEncoding raw = detectFigFileEncoding(bytes);
  const bool byteOrderMark = raw == FigFileEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
  const bool escapes = hasEscapedHighBytes(bytes);
  const FigFileEncoding encoding = figTextEncoding(
      raw, escapes, toEncoding(environmentPreferencesData.fileEncoding) == FigEncoding::Utf8);
  if (fig2devReadsAsIs(encoding, byteOrderMark, wanted, escapes))
    return info.absoluteFilePath();

  if (!ready())
    return QString();
  // The copy keeps the file name, which fig2dev writes into its output as the
  // default title; a copy in another encoding of the same run goes aside.
  const QString copyFolder =
      copies_.isEmpty() ? folder() : path(QStringLiteral("input-%1").arg(int(wanted)));
  const QString copy = copyFolder + QLatin1Char('/') + info.fileName();
  int unencodable = 0;
  QFile out(copy);
  const bool written = QDir().mkpath(copyFolder) &&
                       out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       recodeFigFile(bytes, encoding, wanted, info.absolutePath(), &unencodable,
                                     [&out](QByteArrayView piece) {
                                       return out.write(piece.data(), piece.size()) == piece.size();
                                     }) &&
                       out.flush();
  if (!written) {
    fail(QStringLiteral("The copy of \"%1\" for fig2dev cannot be written in \"%2\": %3")
             .arg(figFile, folder(), out.errorString()));
    out.close();
    QFile::remove(copy);
    return QString();
  }
  out.close();
  copies_.insert(int(wanted), copy);
  if (unencodable > 0) {
    const QString text =
        QStringLiteral("%1 character(s) of \"%2\" cannot be written in %3, which fig2dev reads "
                       "for this format, and were exported as \"?\".")
            .arg(unencodable)
            .arg(figFile, encodingName(wanted));
    QLOG_WARN() << text;
    hooks::messageBox(hooks::MessageKind::Warning, QString(), text, hooks::Ok, hooks::Ok);
  }
  return copy;
}

bool ExportRun::runFig2dev(const QStringList &arguments) {
  // A copy is named relative to the private folder, where fig2dev works, so
  // that the default title fig2dev writes is the figure's file name rather
  // than a temporary path.
  QStringList passed = arguments;
  for (QString &a : passed)
    for (const QString &copy : copies_)
      if (a == copy)
        a = fileArgument(QDir(folder()).relativeFilePath(copy));
  return execute(fig2devProgram(), passed);
}

bool ExportRun::runProgram(const QString &program, const QStringList &arguments) {
  return execute(program, arguments);
}

bool ExportRun::execute(const QString &program, const QStringList &arguments) {
  if (!ready())
    return false;
  lastCommand_ = commandDisplayText(program, arguments);
  lastOutput_.clear();

  QProcess process;
  // A program that reads its input must see its end at once.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setWorkingDirectory(folder());
  // A group of its own, so that ending the program also ends what it
  // started (fig2dev runs GhostScript for bitmaps, LaTeX its font makers).
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  const auto end = [&process] {
    if (process.processId() > 0)
      ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    process.kill();
  };

  ProgramOutcome outcome;
  bool done = false, failedToStart = false, timedOut = false, userCancel = false;
  QEventLoop loop;
  const auto finish = [&] {
    done = true;
    loop.quit();
  };
  QObject::connect(&process, &QProcess::readyReadStandardOutput,
                   [&] { outcome.standardOutput += process.readAllStandardOutput(); });
  QObject::connect(&process, &QProcess::readyReadStandardError,
                   [&] { outcome.standardError += process.readAllStandardError(); });
  QObject::connect(&process, &QProcess::finished, &loop, finish);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      failedToStart = true;
      finish();
    }
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    end();
  });
  const std::function<void()> cancel = [&] {
    if (!done && !userCancel) {
      userCancel = true;
      end();
    }
  };
  const std::function<void()> *const outerCancel = cancelRunning;
  cancelRunning = &cancel;

  process.start(program, arguments, QIODevice::ReadOnly);
  limit.start(timeLimitMs_);
  if (process.state() == QProcess::NotRunning) {
    failedToStart = true;
    done = true;
  }

  // A short run keeps the window as it is and takes no input meanwhile; a
  // longer one shows a progress box whose Cancel ends the program.
  QTimer delay;
  delay.setSingleShot(true);
  QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (!done) {
    delay.start(EXPORT_PROGRESS_DELAY_MS);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    delay.stop();
  }
  std::unique_ptr<QProgressDialog> progress;
  std::unique_ptr<InputHold> inputToBox; // owns
  bool busyCursor = false;
  // A program ended already (a close during the first moment) only needs
  // collecting.
  if (!done && !userCancel && qobject_cast<QApplication *>(QCoreApplication::instance())) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("Exporting..."),
                                                 QStringLiteral("Cancel"), 0, 0, progressParent());
    progress->setWindowTitle(QStringLiteral("Export"));
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, cancel);
    // The caller's wait cursor would hide that Cancel can be pressed.
    if (QApplication::overrideCursor()) {
      QApplication::setOverrideCursor(Qt::BusyCursor);
      busyCursor = true;
    }
    inputToBox = inputOnlyToBox(progress.get());
    progress->show();
    progress->activateWindow();
  }
  while (!done)
    loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  inputToBox.reset();
  progress.reset();
  if (busyCursor)
    QApplication::restoreOverrideCursor();
  cancelRunning = outerCancel;
  limit.stop();
  outcome.standardOutput += process.readAllStandardOutput();
  outcome.standardError += process.readAllStandardError();
  lastOutput_ = outputText(outcome.standardOutput, outcome.standardError).toUtf8();

  if (userCancel) {
    cancelled_ = true;
    hooks::showStatus(QStringLiteral("Export cancelled"));
    return false;
  }
  if (failedToStart) {
    outcome.started = false;
    outcome.error = QProcess::FailedToStart;
    fail(programFailureSummary(program, arguments, outcome) + QLatin1Char('\n') +
         process.errorString());
    return false;
  }
  outcome.started = true;
  outcome.finished = !timedOut;
  if (timedOut) {
    outcome.error = QProcess::Timedout;
  } else if (process.exitStatus() == QProcess::CrashExit) {
    outcome.crashed = true;
    outcome.error = QProcess::Crashed;
  } else {
    outcome.exitCode = process.exitCode();
  }
  if (outcome.succeeded())
    return true;
  QString report = programFailureSummary(program, arguments, outcome);
  if (timedOut)
    report += QStringLiteral("\n(ended: it ran longer than %1 s)").arg(timeLimitMs_ / 1000.0);
  fail(report, programOutput(outcome));
  return false;
}

namespace {

// A rename is one step, so target is either the old file or the whole new
// one, and a result of hundreds of megabytes is not written a second time.
// It cannot cross file systems and would replace a symbolic link rather
// than the file it names: those, and a failure, take the copy.
bool renameOver(const QString &result, const QString &target) {
  const QFileInfo old(target);
  if (old.isSymLink() || (old.exists() && !old.isFile()))
    return false;
  if (old.exists() && !QFile::setPermissions(result, old.permissions()))
    return false;
  return ::rename(QFile::encodeName(result).constData(), QFile::encodeName(target).constData()) ==
         0;
}

} // namespace

bool ExportRun::deliver(const QString &result, const QString &target) {
  const QFileInfo info(result);
  if (!info.isFile() || info.size() == 0) {
    const QString text = lastCommand_.isEmpty()
                             ? QStringLiteral("The export wrote no output for \"%1\".").arg(target)
                             : QStringLiteral("%1 wrote no output.").arg(lastCommand_);
    fail(text, QString::fromUtf8(lastOutput_));
    return false;
  }
  if (QFileInfo(result).absolutePath() == QFileInfo(folder()).absoluteFilePath() &&
      renameOver(result, target))
    return true;
  QFile in(result);
  if (!in.open(QIODevice::ReadOnly)) {
    fail(QStringLiteral("The result \"%1\" cannot be read: %2").arg(result, in.errorString()));
    return false;
  }
  // The old file stays as it was until the new one is complete.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    fail(QStringLiteral("\"%1\" cannot be written: %2").arg(target, out.errorString()));
    return false;
  }
  constexpr qint64 CHUNK = 1 << 20;
  bool copied = true;
  while (copied && !in.atEnd()) {
    const QByteArray chunk = in.read(CHUNK);
    copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
  }
  if (!copied || in.error() != QFileDevice::NoError) {
    const QString why = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
    out.cancelWriting();
    fail(QStringLiteral("\"%1\" cannot be written: %2").arg(target, why));
    return false;
  }
  if (!out.commit()) {
    fail(QStringLiteral("\"%1\" cannot be written: %2").arg(target, out.errorString()));
    return false;
  }
  return true;
}
