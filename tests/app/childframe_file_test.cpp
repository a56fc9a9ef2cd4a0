// Document window files: names of new documents, reading a figure into the
// window, saving with a backup and a failed save keeping the name.

#include "ChildFrameFixture.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace TRAZEL_UNITY_ID {

namespace {

// Takes a document window through naming, loading and saving with real files, then checks its
// name, its flags and the bytes on disk. Loading a figure moves the whole process into that
// figure's folder, so the fixture notes the working directory before each test and puts it back
// afterwards. The saving tests set the modified flag first, which makes it visible whether a save
// cleared it or, after a failure, left it alone.
class ChildFrameFileTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    savedDir = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(savedDir);
    ChildFrameTest::TearDown();
  }
  QString savedDir;
  testsupport::ScriptedHooks scripted; // no message box waits for an answer
};

// The macro must expand to a string literal, since it is joined to the rest of the path at compile
// time.
const QString FIGURE = QStringLiteral(TRAZEL_SOURCE_DIR "/tests/data/kitchen_sink.fig");

} // namespace

TEST_F(ChildFrameFileTest, NewDocumentsAreNumbered) {
  frame->newFile();
  // The number is captured rather than assumed, as earlier windows in the same process may have
  // used some. If the first is document3.fig, the second must be document4.fig.
  const QRegularExpression pattern(QStringLiteral("^document(\\d+)\\.fig$"));
  const QRegularExpressionMatch first = pattern.match(frame->currentFile);
  ASSERT_TRUE(first.hasMatch()) << frame->currentFile.toStdString();
  EXPECT_TRUE(frame->untitled);
  // Qt replaces [*] with an asterisk while the window is marked modified.
  EXPECT_EQ(frame->windowTitle(), frame->currentFile + "[*]");
  QTChildFrm second(nullptr);
  second.newFile();
  EXPECT_EQ(second.currentFile,
            QStringLiteral("document%1.fig").arg(first.captured(1).toInt() + 1));
}

TEST_F(ChildFrameFileTest, LoadingAFigureNamesTheWindow) {
  ASSERT_TRUE(frame->loadFile(FIGURE));
  EXPECT_FALSE(frame->untitled);
  // Both sides are canonical, so a symbolic link in the source path cannot make them differ.
  EXPECT_EQ(frame->currentFile, QFileInfo(FIGURE).canonicalFilePath());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("kitchen_sink.fig[*]"));
  EXPECT_FALSE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(QDir::currentPath(), QFileInfo(FIGURE).canonicalPath());

  QTChildFrm missing(nullptr);
  EXPECT_FALSE(missing.loadFile(testsupport::tempPath("no-such-figure.fig")));
  EXPECT_TRUE(missing.untitled);
}

TEST_F(ChildFrameFileTest, SavingKeepsABackupOfThePreviousFile) {
  ASSERT_TRUE(frame->loadFile(FIGURE));
  const QString target = testsupport::tempPath("saved-figure.fig");
  // A target left by an earlier run would be backed up by the first save and break the check
  // below. Removing a file that does not exist merely returns false.
  QFile::remove(target);
  QFile::remove(target + ".bak");
  ctx->setModifiedflag();
  ASSERT_TRUE(frame->saveFile(target));
  EXPECT_FALSE(ctx->modified);
  EXPECT_FALSE(QFile::exists(target + ".bak")) << "nothing to back up the first time";
  const QByteArray first = testsupport::readFile(target);
  EXPECT_TRUE(first.startsWith("#FIG 3.2"));
  ASSERT_TRUE(frame->save()); // named now: saves to the same file
  EXPECT_EQ(testsupport::readFile(target + ".bak"), first);
  EXPECT_EQ(frame->currentFile, QFileInfo(target).canonicalFilePath());
}

TEST_F(ChildFrameFileTest, AFailedSaveKeepsTheDocumentsName) {
  frame->newFile();
  const QString name = frame->currentFile;
  ctx->setModifiedflag();
  // The parent folder does not exist, so the file cannot be created.
  EXPECT_FALSE(frame->saveFile(testsupport::tempPath("no-such-folder/figure.fig")));
  EXPECT_EQ(frame->currentFile, name);
  EXPECT_TRUE(frame->untitled);
  EXPECT_TRUE(ctx->modified);
}

TEST_F(ChildFrameFileTest, AFigureInIso88591IsSavedInItAgain) {
  // As most other programs write FIG files: the texts in ISO 8859-1.
  const QByteArray text = "Gr\xFC\xDF"
                          "e aus M\xFCnchen\\001\n";
  const QString path = testsupport::tempPath("latin1-window.fig");
  ASSERT_TRUE(testsupport::writeFile(path, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\n"
                                           "Single\n-2\n1200 2\n"
                                           "4 0 0 50 -1 0 12 0.0000 4 150 600 150 600 " +
                                               text));
  ASSERT_TRUE(frame->loadFile(path));
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  // The closing \001 in the file is not part of the loaded text, and the single byte FC has become
  // ü.
  EXPECT_EQ(static_cast<FigText *>(ctx->drawing.objects.first())->text,
            QStringLiteral("Grüße aus München"));
  ASSERT_FALSE(scripted.statusMessages.isEmpty());
  EXPECT_EQ(scripted.statusMessages.last(), path + " is not UTF-8; read as ISO 8859-1");

  ctx->setModifiedflag();
  ASSERT_TRUE(frame->save());
  // The bytes must match the input: ü stays the one byte FC, where UTF-8 would write C3 BC.
  EXPECT_TRUE(testsupport::readFile(path).endsWith(" " + text));
  // The encoding stays with the document, so saving under a new name keeps it too.
  const QString copy = testsupport::tempPath("latin1-window-copy.fig");
  ASSERT_TRUE(frame->saveFile(copy));
  EXPECT_TRUE(testsupport::readFile(copy).endsWith(" " + text));
}

} // namespace TRAZEL_UNITY_ID
