// A save that fails names the operating system's cause on the status line and
// in the log, and leaves the file it was to replace as it was, on a real full
// or read-only file system.
#include "LogCapture.h"
#include "SmallFileSystem.h"
#include "fig_test_util.h"

#include "fig/FigSaveFile.h"
#include "model/settings.h"

#include <QDir>
#include <QFile>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray OLD_FILE = figtest::header32() + "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                                  "\t 600 600 2400 1200\n";

// A drawing whose file takes some 40 KB: more than one page, less than the
// writer's chunk, so it goes to the file in one write.
void fillDrawing(CFigContext *ctx) {
  for (int i = 0; i < 800; ++i)
    ctx->drawing.objects << testsupport::makeLine(i + 1, 1, {{i, 0}, {i + 100, 100}});
}

class SaveFailure : public logtest::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }

  // The failure is named on the status line and in the log.
  void expectReported(const QString &what, const QString &path, const QString &words) {
    const QString line = QStringLiteral("%1 %2, %3").arg(what, path, words);
    ASSERT_FALSE(hooks.statusMessages.isEmpty());
    EXPECT_EQ(hooks.statusMessages.last(), line);
    ASSERT_EQ(records->errors.size(), 1);
    EXPECT_TRUE(records->errors[0].contains(words)) << records->errors[0].toStdString();
    EXPECT_TRUE(records->errors[0].contains(path)) << records->errors[0].toStdString();
  }
};

TEST_F(SaveFailure, AFullDiskIsNamedAndTheOldFileKept) {
  const struct {
    const char *name;
    long keep; // bytes left free
  } rows[] = {
      // The first write is refused.
      {"nothing free", 0},
      // The write stops part way, which the file class takes for success.
      {"one page free", 4096},
  };
  int round = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::SmallFileSystem disk(QStringLiteral("full%1").arg(++round), 128 * 1024);
    if (!disk.available())
      GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.path() + QStringLiteral("/disk.fig");
    ASSERT_TRUE(testsupport::writeFile(path, OLD_FILE));
    ASSERT_TRUE(disk.fill(QStringLiteral("filler"), row.keep));
    CFigContext ctx;
    fillDrawing(&ctx);
    hooks.statusMessages.clear();
    records->errors.clear();

    EXPECT_FALSE(write_file(&ctx, path));

    expectReported(QStringLiteral("Couldn't write file"), path,
                   QStringLiteral("No space left on device"));
    EXPECT_EQ(testsupport::readFile(path), OLD_FILE);
    // No half-written temporary stays beside it.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("disk.fig"), QStringLiteral("filler")}));
  }
}

TEST_F(SaveFailure, AReadOnlyFolderIsNamed) {
  testsupport::ReadOnlyFolder folder(QStringLiteral("readonly"));
  if (!folder.available())
    GTEST_SKIP() << folder.reason().toStdString();
  const QString existing = folder.path() + QStringLiteral("/old.fig");
  ASSERT_TRUE(testsupport::writeFile(existing, OLD_FILE));
  if (!folder.seal())
    GTEST_SKIP() << folder.reason().toStdString();
  for (const QString &path : {existing, folder.path() + QStringLiteral("/new.fig")}) {
    SCOPED_TRACE(path.toStdString());
    CFigContext ctx;
    fillDrawing(&ctx);
    hooks.statusMessages.clear();
    records->errors.clear();

    EXPECT_FALSE(write_file(&ctx, path));

    ASSERT_FALSE(hooks.statusMessages.isEmpty());
    const QString line = hooks.statusMessages.last();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Couldn't open file %1, ").arg(path)))
        << line.toStdString();
    EXPECT_TRUE(line.contains(folder.refusal())) << line.toStdString();
    ASSERT_EQ(records->errors.size(), 1);
    EXPECT_TRUE(records->errors[0].contains(folder.refusal())) << records->errors[0].toStdString();
  }
  EXPECT_EQ(testsupport::readFile(existing), OLD_FILE);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("old.fig")});
}

TEST_F(SaveFailure, ABackupIsACompleteCopyOrTheEarlierOneStays) {
  testsupport::SmallFileSystem disk(QStringLiteral("backup"), 128 * 1024);
  if (!disk.available())
    GTEST_SKIP() << disk.reason().toStdString();
  const QString file = disk.path() + QStringLiteral("/disk.fig");
  const QString backup = file + QStringLiteral(".bak");
  const QByteArray big(40000, 'b');
  ASSERT_TRUE(testsupport::writeFile(file, OLD_FILE));
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(testsupport::writeFile(backup, "an earlier backup"));
  QString why;

  ASSERT_TRUE(backUpFile(file, backup, &why)) << why.toStdString();
  EXPECT_EQ(testsupport::readFile(backup), OLD_FILE);
  // As private as the file it copies.
  EXPECT_EQ(QFile::permissions(backup), QFile::permissions(file));
  EXPECT_FALSE(QFile::permissions(backup) & (QFile::ReadGroup | QFile::ReadOther));

  // A copy that does not fit leaves the earlier backup and no temporary.
  ASSERT_TRUE(testsupport::writeFile(file, big));
  ASSERT_TRUE(disk.fill(QStringLiteral("filler"), 4096));
  EXPECT_FALSE(backUpFile(file, backup, &why));
  EXPECT_EQ(why, QStringLiteral("No space left on device"));
  EXPECT_EQ(testsupport::readFile(backup), OLD_FILE);
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("disk.fig"), QStringLiteral("disk.fig.bak"),
                         QStringLiteral("filler")}));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
