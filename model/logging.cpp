/*
 * Turns leveled records into lines for a list of destinations, and separately appends plain
 * entries to a log file that is opened and closed for each one. A streamed record gathers in a
 * Helper, whose destructor hands the text to the one Logger; that adds level word and time and
 * calls the destinations in turn under its mutex. The file destination counts bytes to decide when
 * to rotate, the document destination appends at the end of a text document. The line writer
 * shares nothing with the logger in memory; it needs only the folder, which must be set before the
 * first entry meant for it.
 */
#include "model/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace QsLogging {

namespace {

const char *const RECORD_TIME_FORMAT = "yyyy-MM-ddThh:mm:ss.zzz";

// Returns the pointer by reference so that instance() and destroyInstance() can replace it; both
// hold instanceMutex() while they do.
Logger *&instancePointer() {
  static Logger *logger = nullptr; // owns
  return logger;
}

std::mutex &instanceMutex() {
  static std::mutex m;
  return m;
}

// Goes to stderr and not to the logger: rotation runs inside Logger::write, which already holds
// the non-recursive mutex_, so logging from here would deadlock.
void reportProblem(const QString &text) {
  std::fprintf(stderr, "trazel log: %s\n", text.toLocal8Bit().constData());
}

class FileDestination : public Destination {
public:
  // Rotation needs a positive size limit and is off without one; a negative backup count becomes
  // 0. Opening here lets isValid() answer right after construction.
  FileDestination(const QString &path, bool rotate, qint64 maxSize, int maxBackups)
      : file_(path), rotate_(rotate && maxSize > 0), maxSize_(maxSize),
        maxBackups_(maxBackups < 0 ? 0 : maxBackups) {
    open();
  }

  void write(const QString &message, Level) override {
    const QByteArray bytes = message.toUtf8() + '\n';
    // With a limit of 1000 and 980 bytes in the file, a record of 20 bytes including its line end
    // still fits, while one of 21 rotates first. An empty file is not rotated, so a record larger
    // than the limit is written whole.
    if (rotate_ && size_ > 0 && size_ + bytes.size() > maxSize_)
      rotateFiles();
    if (!file_.isOpen())
      return;
    file_.write(bytes);
    file_.flush(); // the own writer appends to the same file between records
    size_ += bytes.size();
  }

  bool isValid() override { return file_.isOpen(); }

private:
  void open() {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
      reportProblem(
          QStringLiteral("cannot open %1: %2").arg(file_.fileName(), file_.errorString()));
      size_ = 0;
      return;
    }
    // Appending keeps earlier content, so that counts towards the limit too.
    size_ = file_.size();
  }

  QString backupName(int number) const {
    return file_.fileName() + QStringLiteral(".%1").arg(number);
  }

  // Backups move from the highest number down because QFile::rename does not overwrite an existing
  // file. With three backups, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2" and the log
  // becomes ".1". With none, the log is just deleted. The file is closed first since some systems
  // refuse to rename an open one.
  void rotateFiles() {
    const QString path = file_.fileName();
    file_.close();
    if (maxBackups_ > 0) {
      const QString oldest = backupName(maxBackups_);
      if (QFile::exists(oldest) && !QFile::remove(oldest))
        reportProblem(QStringLiteral("cannot remove %1").arg(oldest));
      for (int n = maxBackups_ - 1; n >= 1; --n) {
        const QString from = backupName(n);
        if (QFile::exists(from) && !QFile::rename(from, backupName(n + 1)))
          reportProblem(QStringLiteral("cannot move %1").arg(from));
      }
      if (!QFile::rename(path, backupName(1)))
        reportProblem(QStringLiteral("cannot move %1").arg(path));
    } else if (!QFile::remove(path)) {
      reportProblem(QStringLiteral("cannot remove %1").arg(path));
    }
    // If the move failed, this opens the old file again and size_ takes its full length, so a
    // following record over the limit tries the rotation anew.
    open();
  }

  QFile file_;
  bool rotate_;
  qint64 maxSize_;
  int maxBackups_;
  qint64 size_ = 0; // size at opening plus what this destination wrote
};

class TextDocumentDestination : public Destination {
public:
  TextDocumentDestination(QTextDocument &document, bool html) : document_(&document), html_(html) {}

  void write(const QString &message, Level) override {
    if (!document_)
      return;
    QTextCursor cursor(document_.data());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; inserting another first would leave a blank line at
    // the top.
    if (!document_->isEmpty())
      cursor.insertBlock();
    if (html_)
      cursor.insertHtml(message);
    else
      cursor.insertText(message);
  }

  bool isValid() override { return !document_.isNull(); }

private:
  QPointer<QTextDocument> document_; // borrows; the log view owns it
  bool html_;
};

} // namespace

// Shorter words are padded so that the times after them line up; OffLevel gives five blanks.
QString levelWord(Level level) {
  switch (level) {
  case TraceLevel:
    return QStringLiteral("TRACE");
  case DebugLevel:
    return QStringLiteral("DEBUG");
  case InfoLevel:
    return QStringLiteral("INFO ");
  case WarnLevel:
    return QStringLiteral("WARN ");
  case ErrorLevel:
    return QStringLiteral("ERROR");
  case FatalLevel:
    return QStringLiteral("FATAL");
  case OffLevel:
    break;
  }
  return QStringLiteral("     ");
}

DestinationPtr DestinationFactory::MakeFileDestination(const QString &filePath,
                                                       LogRotationOption rotation,
                                                       qint64 maxSizeBytes, int maxOldLogCount) {
  return std::make_shared<FileDestination>(filePath, rotation == EnableLogRotation, maxSizeBytes,
                                           maxOldLogCount);
}

DestinationPtr DestinationFactory::MakeTextDocumentDestination(QTextDocument &document, bool html) {
  return std::make_shared<TextDocumentDestination>(document, html);
}

Logger &Logger::instance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  Logger *&logger = instancePointer();
  if (!logger)
    logger = new Logger;
  return *logger;
}

// The mutex covers only the pointer. References handed out by instance() are used after it is
// released, so no thread may still be logging when this runs.
void Logger::destroyInstance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  Logger *&logger = instancePointer();
  delete logger;
  logger = nullptr;
}

void Logger::addDestination(DestinationPtr destination) {
  if (!destination)
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  destinations_.push_back(std::move(destination));
}

Level Logger::loggingLevel() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return level_;
}

// The level is tested here as well because a Helper can be created without the macros.
// Destinations run with mutex_ held and must not log through this logger themselves.
void Logger::write(const QString &message, Level level) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (level < level_ || level >= OffLevel)
    return;
  // The arg() call with several texts replaces all markers in one pass, so a "%1" inside the
  // message stays as it is.
  const QString line = QStringLiteral("%1 %2 %3")
                           .arg(levelWord(level),
                                QDateTime::currentDateTime().toString(RECORD_TIME_FORMAT), message);
  for (const DestinationPtr &d : destinations_)
    d->write(line, level);
}

// debug_ writes into buffer_, which is declared before it and therefore is constructed first and
// destroyed last.
Logger::Helper::Helper(Level level) : level_(level), debug_(&buffer_) {}

Logger::Helper::~Helper() {
  // QDebug leaves a blank after the last item.
  QString message = buffer_;
  if (message.endsWith(QLatin1Char(' ')))
    message.chop(1);
  Logger::instance().write(message, level_);
}

} // namespace QsLogging

namespace {

QString &logFolderStorage() {
  static QString folder;
  return folder;
}

bool openForAppend(QFile *file) {
  return file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

} // namespace

void setLogFolder(const QString &folder) {
  logFolderStorage() = folder;
}

QString logFolder() {
  return logFolderStorage();
}

// Empty when the system names no writable location; writeLog then drops the entry.
QString logFallbackPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty())
    return QString();
  return folder + QStringLiteral("/trazel.log");
}

void writeLog(const QString &text, bool continueLine) {
  QFile file;
  bool open = false;
  if (!logFolder().isEmpty()) {
    file.setFileName(logFolder() + QStringLiteral("/trazel.log"));
    open = openForAppend(&file);
  }
  if (!open) {
    // A fixed name in the shared temporary folder could be planted by another
    // user; the user's own data folder cannot.
    const QString fallback = logFallbackPath();
    if (fallback.isEmpty())
      return;
    // Opening for append creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(fallback).absolutePath());
    file.setFileName(fallback);
    open = openForAppend(&file);
  }
  if (!open)
    return;
  QString entry;
  if (continueLine)
    entry = QLatin1Char(' ') + text;
  else
    entry = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")) +
            QLatin1Char(' ') + text + QLatin1Char('\n');
  file.write(entry.toUtf8());
  file.flush();
  file.close();
}
