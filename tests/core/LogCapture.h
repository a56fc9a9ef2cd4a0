#pragma once
// A hooked test that also sees what goes to the log: the leveled logger's
// records (collected in memory) and the program's own log file (in a private
// folder of the test).

#include "TestEnvironment.h"
#include "model/logging.h"

#include <QDir>
#include <QStringList>
#include <memory>

namespace logtest {

class RecordList : public QsLogging::Destination {
public:
  void write(const QString &message, QsLogging::Level level) override {
    if (level >= QsLogging::ErrorLevel)
      errors << message;
  }
  bool isValid() override { return true; }
  QStringList errors;
};

class LoggedTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    QsLogging::Logger::destroyInstance();
    records = std::make_shared<RecordList>();
    QsLogging::Logger::instance().addDestination(records);
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    logFolder = testsupport::tempPath(
        QStringLiteral("log-%1-%2")
            .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))
            .replace(QLatin1Char('/'), QLatin1Char('_')));
    QDir(logFolder).removeRecursively();
    QDir().mkpath(logFolder);
    setLogFolder(logFolder);
  }
  void TearDown() override {
    QsLogging::Logger::destroyInstance();
    setLogFolder(QString());
  }
  // The program's own log lines written during the test.
  QString ownLog() const {
    return QString::fromUtf8(testsupport::readFile(logFolder + QStringLiteral("/trazel.log")));
  }

  std::shared_ptr<RecordList> records;
  QString logFolder;
};

} // namespace logtest
