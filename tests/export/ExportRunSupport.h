#pragma once
// What the export run tests share: the run's reports recorded with their
// kind and title, the log in a folder of the test, and the globals a run
// reads (appHomeDir, PATH, the temporary-folder preference) restored after
// each test.

#include "TestEnvironment.h"
#include "fig/externalPrograms.h"
#include "fig/globals.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// QString texts in failure messages.
inline std::ostream &operator<<(std::ostream &os, const QString &text) {
  return os << text.toStdString();
}

struct RecordedBox {
  hooks::MessageKind kind;
  QString title;
  QString text;
};

class ExportRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedAppHome_ = appHomeDir;
    savedPath_ = qgetenv("PATH");
    savedTexView_ = texViewPreferencesData;
    savedLogFolder_ = logFolder();
    const QString name =
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    work_ = testsupport::tempPath(QStringLiteral("run-") + name.section(QLatin1Char('/'), -1));
    QDir(work_).removeRecursively();
    QDir().mkpath(work_);
    QDir().mkpath(work_ + QStringLiteral("/log"));
    setLogFolder(work_ + QStringLiteral("/log"));
    // An application folder of its own, without a fig2dev unless a test puts one.
    QDir().mkpath(work_ + QStringLiteral("/home"));
    appHomeDir = work_ + QStringLiteral("/home");
    hooks::windowHooks().messageBox = [this](hooks::MessageKind kind, const QString &title,
                                             const QString &text, int, int defaultButton) {
      boxes.push_back({kind, title, text});
      return defaultButton;
    };
  }

  void TearDown() override {
    appHomeDir = savedAppHome_;
    qputenv("PATH", savedPath_);
    texViewPreferencesData = savedTexView_;
    setLogFolder(savedLogFolder_);
  }

  QString work(const QString &name) const { return work_ + QLatin1Char('/') + name; }

  QString logText() const {
    return QString::fromUtf8(testsupport::readFile(work_ + QStringLiteral("/log/trazel.log")));
  }

  // An executable shell script.
  static bool writeScript(const QString &path, const QByteArray &body) {
    if (!testsupport::writeFile(path, "#!/bin/sh\n" + body))
      return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
  }

  // The text gs finds in a PostScript or PDF file.
  static QString pageText(const QString &file) {
    const ProgramOutcome o =
        ::runProgram(QStringLiteral("gs"),
                     {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                      QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=txtwrite"),
                      QStringLiteral("-sOutputFile=-"), file});
    return QString::fromUtf8(o.standardOutput);
  }

  std::vector<RecordedBox> boxes;
  testsupport::ScriptedHooks scripted; // status messages; restores the hooks

private:
  QString work_;
  QString savedAppHome_;
  QByteArray savedPath_;
  TexViewPreferencesData savedTexView_;
  QString savedLogFolder_;
};
