// Save, Save As and the close question's Save into a full disk or a folder
// that cannot be written: the status line and the log name the operating
// system's cause, the old file and its backup stay as they were and the
// document stays modified and open under its name.
#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"
#include "SmallFileSystem.h"

#include "model/FigContext.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QStatusBar>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace TRAZEL_UNITY_ID {

namespace {

// A figure of some 40 KB: it does not fit in the page left on the full disk.
QByteArray bigFigure() {
  QByteArray text = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  for (int i = 0; i < 800; ++i)
    text += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t " + QByteArray::number(600 + i) + " 600 " +
            QByteArray::number(2400 + i) + " 1200\n";
  return text;
}

enum class Entry { Save, SaveAs, CloseQuestion };
enum class Cause { FullDisk, ReadOnly };

// A folder where the save fails for the cause given, holding disk.fig and
// its backup.
class FailingFolder {
public:
  FailingFolder(Cause cause, const QString &name, const QByteArray &content,
                const QByteArray &backup)
      : cause_(cause) {
    if (cause == Cause::FullDisk) {
      disk_ = std::make_unique<testsupport::SmallFileSystem>(name, 256 * 1024);
      path_ = disk_->path();
      reason_ = disk_->reason();
    } else {
      readOnly_ = std::make_unique<testsupport::ReadOnlyFolder>(name);
      path_ = readOnly_->path();
      reason_ = readOnly_->reason();
    }
    if (!reason_.isEmpty())
      return;
    if (!testsupport::writeFile(file(), content) ||
        !testsupport::writeFile(file() + QStringLiteral(".bak"), backup)) {
      reason_ = QStringLiteral("cannot write the old file in %1").arg(path_);
      return;
    }
    // One page stays free: less than a new backup or the new file needs.
    const bool ready = disk_ ? disk_->fill(QStringLiteral("filler"), 4096) : readOnly_->seal();
    if (!ready)
      reason_ = disk_ ? QStringLiteral("cannot fill %1").arg(path_) : readOnly_->reason();
  }

  bool ready() const { return reason_.isEmpty(); }
  QString reason() const { return reason_; }
  QString path() const { return path_; }
  QString file() const { return path_ + QStringLiteral("/disk.fig"); }
  // What the status line says for a save to target.
  QString expectedStatus(const QString &target) const {
    return cause_ == Cause::FullDisk
               ? QStringLiteral("Couldn't write file %1, No space left on device").arg(target)
               : QStringLiteral("Couldn't open file %1, ").arg(target);
  }
  QString words() const {
    return cause_ == Cause::FullDisk ? QStringLiteral("No space left on device")
                                     : readOnly_->refusal();
  }
  QStringList files() const {
    return QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

private:
  Cause cause_;
  std::unique_ptr<testsupport::SmallFileSystem> disk_;    // owns; for a full disk
  std::unique_ptr<testsupport::ReadOnlyFolder> readOnly_; // owns; for a read-only folder
  QString path_;
  QString reason_;
};

class SaveFailureTest : public MainWindowTest {
protected:
  void SetUp() override {
    savedDir = QDir::currentPath();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    for (QTChildFrm *child : window->documentWindows())
      child->figContext->resetModifiedflag();
    MainWindowTest::TearDown();
    QDir::setCurrent(savedDir);
  }
  QString logText() const {
    return QString::fromUtf8(testsupport::readFile(appHomeDir + QStringLiteral("/trazel.log")));
  }
  QString savedDir;
};

TEST_F(SaveFailureTest, TheCauseIsNamedAndNothingIsLost) {
  const QByteArray content = bigFigure();
  const struct {
    const char *name;
    Entry entry;
    Cause cause;
    bool olderBackup; // the backup holds an earlier, smaller version
  } rows[] = {
      {"Save, full disk", Entry::Save, Cause::FullDisk, false},
      {"Save, full disk, older backup", Entry::Save, Cause::FullDisk, true},
      {"Save As, full disk", Entry::SaveAs, Cause::FullDisk, false},
      {"close question's Save, full disk", Entry::CloseQuestion, Cause::FullDisk, true},
      {"Save, read-only folder", Entry::Save, Cause::ReadOnly, false},
      {"Save As, read-only folder", Entry::SaveAs, Cause::ReadOnly, false},
      {"close question's Save, read-only folder", Entry::CloseQuestion, Cause::ReadOnly, true},
  };
  int round = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray backup = row.olderBackup ? QByteArray("#FIG 3.2\n") : content;
    FailingFolder folder(row.cause, QStringLiteral("failing%1").arg(++round), content, backup);
    if (!folder.ready())
      GTEST_SKIP() << folder.reason().toStdString();
    const QStringList filesBefore = folder.files();
    window->documentArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->documentWindows().isEmpty());
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    window->openFile(QFile::encodeName(folder.file()).constData());
    QTChildFrm *child = active();
    ASSERT_NE(child, nullptr);
    child->figContext->setModifiedflag();
    const QString target =
        row.entry == Entry::SaveAs ? folder.path() + QStringLiteral("/other.fig") : folder.file();
    ASSERT_TRUE(boxes.shown.isEmpty());
    const qsizetype logBefore = logText().size();

    switch (row.entry) {
    case Entry::Save:
      window->ui.actionSave->trigger();
      break;
    case Entry::SaveAs:
      dialogs.answers.push_back(target);
      window->ui.actionSaveAs->trigger();
      break;
    case Entry::CloseQuestion:
      boxes.answers.push_back(hooks::Save);
      EXPECT_FALSE(window->findSubWindow(child)->close());
      ASSERT_EQ(boxes.shown.size(), 1);
      break;
    }

    const QString status = window->statusBar()->currentMessage();
    EXPECT_TRUE(status.startsWith(folder.expectedStatus(target))) << status.toStdString();
    EXPECT_TRUE(status.contains(folder.words())) << status.toStdString();
    const QString logged = logText().mid(logBefore);
    EXPECT_TRUE(logged.contains(folder.words())) << logged.toStdString();
    EXPECT_TRUE(logged.contains(target)) << logged.toStdString();

    // The document stays open, modified, under its name.
    EXPECT_EQ(window->documentWindows(), QList<QTChildFrm *>{child});
    EXPECT_TRUE(child->figContext->modified);
    EXPECT_TRUE(child->isWindowModified());
    EXPECT_EQ(child->currentFile, folder.file());
    // The old file and its backup hold what they held; nothing else appeared.
    EXPECT_EQ(testsupport::readFile(folder.file()), content);
    EXPECT_EQ(testsupport::readFile(folder.file() + QStringLiteral(".bak")), backup);
    EXPECT_EQ(folder.files(), filesBefore);

    child->figContext->resetModifiedflag();
    window->documentArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Out of the folder before it goes.
    QDir::setCurrent(savedDir);
  }
}

// A folder that refuses new files (no write permission, for root too) holds
// a figure: Save writes the file in place and says that no backup could be
// made; a file that cannot be written in place either, and a new file there,
// are refused with the folder named as the cause.
TEST_F(SaveFailureTest, AFolderThatRefusesNewFilesGetsTheFileWrittenInPlace) {
  const QString dir = testsupport::tempPath(QStringLiteral("refusing"));
  QDir(dir).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString file = dir + QStringLiteral("/a.fig");
  const QString locked = dir + QStringLiteral("/locked.fig");
  const QByteArray content = bigFigure();
  ASSERT_TRUE(testsupport::writeFile(file, content));
  ASSERT_TRUE(testsupport::writeFile(locked, content));
  ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0444), 0);
  const QByteArray folderName = QFile::encodeName(dir);
  ASSERT_EQ(chmod(folderName.constData(), 0555), 0);
  struct Unseal {
    QByteArray folder;
    ~Unseal() { chmod(folder.constData(), 0755); }
  } unseal{folderName};
  const QString denied = QString::fromLocal8Bit(strerror(EACCES));
  const QString refused = QStringLiteral("its folder %1 refuses new files (%2)").arg(dir, denied);

  ScriptedFileDialogs dialogs;
  ScriptedMessageBoxes boxes;
  const struct {
    const char *name;
    const QString &opened;
    const char *saveAs; // null: Save
    bool saves;
    QString status; // what the status line says, or begins with when saved
  } rows[] = {
      {"Save of a writable file", file, nullptr, true,
       QStringLiteral("800 object(s) saved in \"%1\", written in place: the folder %2 refuses "
                      "new files, so no backup could be made")
           .arg(file, dir)},
      {"Save As of a new file", file, "b.fig", false,
       QStringLiteral("Couldn't open file %1/b.fig, %2").arg(dir, refused)},
      {"Save of a file that refuses writing", locked, nullptr, false,
       QStringLiteral("Couldn't open file %1, %2 and the file itself cannot be written (%3)")
           .arg(locked, refused, denied)},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    window->documentArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->openFile(QFile::encodeName(row.opened).constData());
    QTChildFrm *child = active();
    ASSERT_NE(child, nullptr);
    child->figContext->drawing.comment = QStringLiteral("edited");
    child->figContext->setModifiedflag();
    const QStringList filesBefore = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QByteArray before = testsupport::readFile(row.opened);
    {
      testsupport::PermissionBitsInForce bits;
      if (!bits.available())
        GTEST_SKIP() << bits.reason().toStdString();
      if (row.saveAs) {
        dialogs.answers.push_back(dir + QLatin1Char('/') + QLatin1String(row.saveAs));
        window->ui.actionSaveAs->trigger();
      } else {
        window->ui.actionSave->trigger();
      }
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(window->statusBar()->currentMessage(), row.status);
    EXPECT_EQ(child->figContext->modified, !row.saves);
    EXPECT_EQ(child->currentFile, row.opened);
    const QByteArray now = testsupport::readFile(row.opened);
    if (row.saves) {
      EXPECT_TRUE(now.contains("\n# edited\n"));
      EXPECT_EQ(now.count("\n2 1 0 1 "), 800);
    } else {
      EXPECT_EQ(now, before);
    }
    // No backup, temporary file or new file appeared.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
    child->figContext->resetModifiedflag();
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
