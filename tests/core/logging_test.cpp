/*
 * Tests the logger and its file and text-document destinations, together with the writeLog
 * function that writes to the same log file. Each test registers destinations on the single shared
 * Logger, sends records through the QLOG macros or a Helper, then reads the document text or the
 * log files back and compares them with patterns or exact byte counts. Because the Logger is
 * shared between tests, the fixture destroys it before and after each one. The rotation tests
 * depend on exact record lengths, so a change of line layout breaks them too.
 */
#include "model/logging.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace QsLogging;

namespace {

// Matches exactly 23 characters, such as 2024-01-31T12:34:56.789; the record size constants rely
// on that length.
const QString kTime = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}");
// The different time format of lines written by writeLog, which lets a test tell them from Logger
// records in one file.
const QString kOwnTime = QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d");

// A record of one character message is this long in the file, line end
// included: five-letter level, blank, 23-character time, blank, message.
constexpr int kOneCharRecord = 5 + 1 + 23 + 1 + 1 + 1;

class LoggingTest : public ::testing::Test {
protected:
  // Starts without destinations left by an earlier test, and with an empty folder named after the
  // running test, so files from a previous run cannot affect sizes or rotation.
  void SetUp() override {
    Logger::destroyInstance();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = testsupport::tempPath(QString("log-%1").arg(info->name()));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    logPath = folder + "/trazel.log";
  }
  // A test's local QTextDocument is already gone when this runs, while its destination may still
  // be registered; destroying the Logger drops it before anything else logs.
  void TearDown() override {
    Logger::destroyInstance();
    setLogFolder(QString());
  }
  void addRotatingFile() {
    Logger::instance().addDestination(
        DestinationFactory::MakeFileDestination(logPath, EnableLogRotation, 500000, 2));
  }
  QString folder;
  QString logPath;
};

TEST_F(LoggingTest, RecordLineIsLevelTimeAndMessage) {
  QTextDocument doc;
  Logger::instance().addDestination(DestinationFactory::MakeTextDocumentDestination(doc, false));
  QLOG_INFO() << "opened" << QString("a b.fig") << 3;
  // Two blanks follow INFO because the level word is padded to five characters before the
  // separating blank. A streamed QString appears in quotes, a plain literal does not.
  const QRegularExpression line("^INFO  " + kTime + " opened \"a b.fig\" 3$");
  EXPECT_TRUE(line.match(doc.toPlainText()).hasMatch()) << doc.toPlainText().toStdString();
}

struct LevelCase {
  Level level;
  const char *word; // nullptr: below the threshold
};

TEST_F(LoggingTest, ThresholdIsInfoAndEachLevelHasItsWord) {
  EXPECT_EQ(Logger::instance().loggingLevel(), InfoLevel);
  const LevelCase cases[] = {{TraceLevel, nullptr}, {DebugLevel, nullptr}, {InfoLevel, "INFO "},
                             {WarnLevel, "WARN "},  {ErrorLevel, "ERROR"}, {FatalLevel, "FATAL"}};
  // Each level gets a fresh document and Logger, so an empty document proves that this very record
  // was dropped. Helper is used directly, so the threshold has to hold without the macros.
  for (const LevelCase &c : cases) {
    QTextDocument doc;
    Logger::destroyInstance();
    Logger::instance().addDestination(DestinationFactory::MakeTextDocumentDestination(doc, false));
    { Logger::Helper(c.level).stream() << "m"; }
    if (c.word)
      EXPECT_TRUE(QRegularExpression("^" + QString(c.word) + " " + kTime + " m$")
                      .match(doc.toPlainText())
                      .hasMatch())
          << c.word;
    else
      EXPECT_TRUE(doc.isEmpty()) << c.level;
  }
}

TEST_F(LoggingTest, RecordsBelowTheThresholdAreNeverBuilt) {
  QTextDocument doc;
  Logger::instance().addDestination(DestinationFactory::MakeTextDocumentDestination(doc, false));
  int evaluated = 0;
  // The side effect shows whether the streamed arguments were evaluated at all, which an empty
  // document alone could not tell.
  auto count = [&evaluated] { return ++evaluated; };
  QLOG_TRACE() << count();
  QLOG_DEBUG() << count();
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(doc.isEmpty());
  QLOG_WARN() << count();
  EXPECT_EQ(evaluated, 1);
}

TEST_F(LoggingTest, EachRecordIsOneLineOfTheDocument) {
  QTextDocument doc;
  Logger::instance().addDestination(DestinationFactory::MakeTextDocumentDestination(doc, false));
  QLOG_INFO() << "one";
  QLOG_ERROR() << "two";
  // A line end after the last record would give a third, empty entry and fail the size check.
  const QStringList lines = doc.toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("INFO ") && lines[0].endsWith(" one"));
  EXPECT_TRUE(lines[1].startsWith("ERROR") && lines[1].endsWith(" two"));
}

TEST_F(LoggingTest, DestroyedDocumentIsNeverWritten) {
  // Allocated on the heap so that it can be deleted while its destination is still registered.
  auto *doc = new QTextDocument;
  DestinationPtr view = DestinationFactory::MakeTextDocumentDestination(*doc, false);
  Logger::instance().addDestination(view);
  Logger::instance().addDestination(DestinationFactory::MakeFileDestination(logPath));
  QLOG_INFO() << "before";
  EXPECT_TRUE(view->isValid());
  delete doc;
  EXPECT_FALSE(view->isValid());
  QLOG_ERROR() << "after"; // must not touch the freed document
  const QByteArray file = testsupport::readFile(logPath);
  EXPECT_TRUE(file.contains("before"));
  EXPECT_TRUE(file.contains("after"));
}

TEST_F(LoggingTest, LogRotatesWhenARecordWouldPassTheLimit) {
  struct Case {
    qint64 existing; // bytes in trazel.log before the record
    bool rotates;
  };
  // With 32-byte records, 499968 + 32 gives exactly 500000 and stays in the file, while 499969 +
  // 32 gives 500001 and rotates. The limit itself is thus still allowed.
  const Case cases[] = {
      {500000 - kOneCharRecord, false}, {500000 - kOneCharRecord + 1, true}, {499990, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.existing);
    Logger::destroyInstance();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The line end counts as one of the existing bytes, hence one filler character fewer.
    const QByteArray old = QByteArray(c.existing - 1, 'o') + '\n';
    ASSERT_TRUE(testsupport::writeFile(logPath, old));
    // Added only after the old file is written, so the destination has to take the bytes already
    // there into account.
    addRotatingFile();
    QLOG_INFO() << "m";
    const QByteArray now = testsupport::readFile(logPath);
    if (c.rotates) {
      EXPECT_EQ(testsupport::readFile(logPath + ".1"), old);
      EXPECT_EQ(now.size(), kOneCharRecord);
    } else {
      EXPECT_FALSE(QFile::exists(logPath + ".1"));
      EXPECT_EQ(now.size(), 500000);
    }
    EXPECT_TRUE(now.endsWith(" m\n"));
  }
}

TEST_F(LoggingTest, RotationKeepsTwoOldFiles) {
  // Exactly 500000 bytes, so any further record forces a rotation. The full file then becomes .1,
  // the former .1 becomes .2, and the former .2 is dropped.
  const QByteArray full = QByteArray(499999, 'c') + '\n';
  ASSERT_TRUE(testsupport::writeFile(logPath, full));
  ASSERT_TRUE(testsupport::writeFile(logPath + ".1", "older\n"));
  ASSERT_TRUE(testsupport::writeFile(logPath + ".2", "oldest\n"));
  addRotatingFile();
  QLOG_WARN() << "x";
  EXPECT_EQ(testsupport::readFile(logPath + ".1"), full);
  EXPECT_EQ(testsupport::readFile(logPath + ".2"), "older\n");
  EXPECT_FALSE(QFile::exists(logPath + ".3"));
  EXPECT_EQ(testsupport::readFile(logPath).size(), kOneCharRecord);
}

TEST_F(LoggingTest, CountedSizeIncludesTheRecordsWritten) {
  addRotatingFile();
  // Long records fill the file; the rotation must come from the counted size
  // of what this destination wrote itself.
  const QString message(999, QChar('r'));
  // 1030 bytes per record, so 485 records fit (499550 bytes) and the next would reach 500580.
  // qPrintable keeps the message free of the quotes a QString would get, which would make this
  // count wrong.
  const int recordSize = 5 + 1 + 23 + 1 + 999 + 1;
  const int fit = 500000 / recordSize;
  for (int i = 0; i < fit; ++i)
    QLOG_INFO() << qPrintable(message);
  EXPECT_FALSE(QFile::exists(logPath + ".1"));
  QLOG_INFO() << qPrintable(message);
  EXPECT_EQ(testsupport::readFile(logPath + ".1").size(), qint64(fit) * recordSize);
  EXPECT_EQ(testsupport::readFile(logPath).size(), recordSize);
}

TEST_F(LoggingTest, OwnLinesAndRecordsShareTheFileInOrder) {
  // Points writeLog at the same trazel.log that the file destination below opens.
  setLogFolder(folder);
  Logger::instance().addDestination(DestinationFactory::MakeFileDestination(logPath));
  QLOG_ERROR() << qPrintable(QString("first"));
  writeLog("second\nwith a line break", false);
  // With true the text is appended after a blank, with neither time nor line end, so the time of
  // "third" follows "tail" directly in the expected text.
  writeLog("tail", true);
  writeLog("third", false);
  QLOG_INFO() << qPrintable(QString("fourth"));
  const QString text = QString::fromUtf8(testsupport::readFile(logPath));
  const QRegularExpression expected("^ERROR " + kTime + " first\n" + kOwnTime +
                                    " second\nwith a line break\n tail" + kOwnTime + " third\n" +
                                    "INFO  " + kTime + " fourth\n$");
  EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

TEST_F(LoggingTest, OwnLinesFallBackToTheUsersDataFolder) {
  // A regular file as the folder makes the log file impossible to open, even
  // for a privileged user.
  const QString blocker = folder + "/not-a-folder";
  ASSERT_TRUE(testsupport::writeFile(blocker, "x"));
  setLogFolder(blocker);
  const QString fallback = logFallbackPath();
  // Both candidate files are removed first, so that what is found afterwards can only come from
  // the writeLog call below.
  QFile::remove(fallback);
  const QString shared = QDir::tempPath() + "/trazel.log";
  QFile::remove(shared);

  writeLog("fallback line", false);

  EXPECT_TRUE(
      fallback.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/"));
  EXPECT_FALSE(fallback.startsWith(QDir::tempPath()));
  EXPECT_FALSE(QFile::exists(shared));
  const QString text = QString::fromUtf8(testsupport::readFile(fallback));
  EXPECT_TRUE(QRegularExpression("^" + kOwnTime + " fallback line\n$").match(text).hasMatch())
      << text.toStdString();
  // This file lies outside the test's own folder, so the clearing in SetUp would not reach it.
  QFile::remove(fallback);
}

TEST_F(LoggingTest, FileThatCannotBeOpenedLosesOnlyItsRecords) {
  QTextDocument doc;
  // The subfolder "missing" is not created by the test, so the file cannot be opened; the document
  // registered next must still receive the record.
  Logger::instance().addDestination(DestinationFactory::MakeFileDestination(
      folder + "/missing/trazel.log", EnableLogRotation, 500000, 2));
  Logger::instance().addDestination(DestinationFactory::MakeTextDocumentDestination(doc, false));
  QLOG_ERROR() << "still shown";
  EXPECT_TRUE(doc.toPlainText().endsWith("still shown"));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
