#pragma once
// The program's log. Two writers share the file "trazel.log":
//  - the leveled logger (QsLogging::Logger), whose records go to every
//    destination added to it: a size-rotated file and the console's log view;
//  - writeLog, the program's own line writer, which opens, appends to and
//    closes the file for every entry.

#include <QDebug>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

class QTextDocument;

namespace QsLogging {

enum Level {
  TraceLevel = 0,
  DebugLevel,
  InfoLevel,
  WarnLevel,
  ErrorLevel,
  FatalLevel,
  OffLevel, // no record passes
};

// The five-character word that starts a record line ("INFO ", "ERROR", ...).
QString levelWord(Level level);

class Destination {
public:
  virtual ~Destination() = default;
  // message is the complete record line.
  virtual void write(const QString &message, Level level) = 0;
  virtual bool isValid() = 0;
};
using DestinationPtr = std::shared_ptr<Destination>;

enum LogRotationOption { DisableLogRotation = 0, EnableLogRotation = 1 };

class DestinationFactory {
public:
  // Appends records to filePath. With rotation, a record that would take the
  // file past maxSizeBytes first moves the file to filePath + ".1" (and that
  // one to ".2", and so on up to maxOldLogCount backups).
  static DestinationPtr MakeFileDestination(const QString &filePath,
                                            LogRotationOption rotation = DisableLogRotation,
                                            qint64 maxSizeBytes = 0, int maxOldLogCount = 0);
  // Appends each record as one line at the end of document (as HTML when html
  // is set). Records arriving after the document is destroyed are dropped.
  static DestinationPtr MakeTextDocumentDestination(QTextDocument &document, bool html);
};

class Logger {
public:
  // The process-wide logger, created on first use.
  static Logger &instance();
  // Destroys the logger with its destinations; a later instance() starts a
  // new one without destinations.
  static void destroyInstance();

  // Every later record goes to every destination, in the order added.
  void addDestination(DestinationPtr destination);
  // Records below this level are not produced; always info.
  Level loggingLevel() const;

  // Collects one record on its stream (items separated by a blank, texts in
  // double quotes) and hands it to the destinations when destroyed.
  class Helper {
  public:
    explicit Helper(Level level);
    ~Helper();
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;
    QDebug &stream() { return debug_; }

  private:
    Level level_;
    QString buffer_;
    QDebug debug_;
  };

private:
  Logger() = default;
  void write(const QString &message, Level level);

  mutable std::mutex mutex_; // guards the destinations
  std::vector<DestinationPtr> destinations_;
  const Level level_ = InfoLevel; // the threshold
};

} // namespace QsLogging

// A record is built, and its stream expressions evaluated, only when its
// level reaches the logger's threshold.
#define QLOG_AT(level)                                                                             \
  if (QsLogging::Logger::instance().loggingLevel() > (level)) {                                    \
  } else                                                                                           \
    QsLogging::Logger::Helper(level).stream()
#define QLOG_TRACE() QLOG_AT(QsLogging::TraceLevel)
#define QLOG_DEBUG() QLOG_AT(QsLogging::DebugLevel)
#define QLOG_INFO() QLOG_AT(QsLogging::InfoLevel)
#define QLOG_WARN() QLOG_AT(QsLogging::WarnLevel)
#define QLOG_ERROR() QLOG_AT(QsLogging::ErrorLevel)
#define QLOG_FATAL() QLOG_AT(QsLogging::FatalLevel)

// ---- The program's own line writer -----------------------------------------

// Folder of the log file (the application folder); set at start-up. While it
// is empty, or its "trazel.log" cannot be opened, writeLog uses the fallback.
void setLogFolder(const QString &folder);
QString logFolder();
// Where writeLog goes when the log folder fails: "trazel.log" in the user's
// own application-data folder (created when missing), never a shared folder.
QString logFallbackPath();

// With continueLine false appends "MM/dd/yyyy hh:mm:ss <text>" and a line
// end; with true appends a blank and text. Fails silently.
void writeLog(const QString &text, bool continueLine);
