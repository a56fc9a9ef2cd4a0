// LaTeX previews of a document window: the window shows at once with plain
// texts, and closing the document or the whole main window while the batch
// runs ends its program and removes its folder.
#include "MainWindowFixture.h"
#include "Processes.h"
#include "Waiting.h"

#include "model/FigContext.h"
#include "model/settings.h"
#include "render/texBatch.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStandardPaths>

#include <csignal>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::processAlive;

class LatexWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    saved = texViewPreferencesData;
    base = testsupport::tempPath(QStringLiteral("latex-window"));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    texViewPreferencesData.renderSpecialTextUsingTex = true;
    texViewPreferencesData.useDefaultTempDir = false;
    texViewPreferencesData.tempDir = base;
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    texViewPreferencesData = saved;
    QDir(base).removeRecursively();
  }

  // A figure of 300 LaTeX texts in the first screen.
  QString writeFigure() const {
    QByteArray fig = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
    for (int i = 0; i < 300; ++i)
      fig += QStringLiteral("4 0 0 50 -1 0 12 0.0000 2 135 450 %1 %2 $z_{%3}$\\001\n")
                 .arg(600 + (i % 10) * 900)
                 .arg(600 + (i / 10) * 250)
                 .arg(i)
                 .toLatin1();
    const QString path = base + QStringLiteral("/texts.fig");
    EXPECT_TRUE(testsupport::writeFile(path, fig));
    return path;
  }

  QStringList previewFolders() const {
    return QDir(base).entryList({QStringLiteral("trazel-tex-*")}, QDir::Dirs);
  }

  // Opens the figure and runs the event loop until its batch runs a
  // program; the program's id, or 0.
  qint64 openWhilePreviewing(QTChildFrm **doc) {
    const QString path = writeFigure();
    window->openFile(path.toUtf8().constData());
    *doc = active();
    if (!*doc)
      return 0;
    qint64 pid = 0;
    testsupport::waitUntil([&] {
      TexPreviewBatch *batch = texPreviewBatch((*doc)->figContext, false);
      pid = batch ? batch->processId() : 0;
      return pid > 0;
    });
    return pid;
  }

  TexViewPreferencesData saved;
  QString base;
};

} // namespace

TEST_F(LatexWindowTest, ClosingTheDocumentMidBatchLeavesNothing) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  QTChildFrm *doc = nullptr;
  const qint64 pid = openWhilePreviewing(&doc);
  ASSERT_GT(pid, 0);
  // The window showed the texts before any preview was there.
  for (FigObject *o : std::as_const(doc->figContext->drawing.objects))
    EXPECT_TRUE(static_cast<FigText *>(o)->images[0].isEmpty());
  EXPECT_EQ(previewFolders().size(), 1);
  auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(processAlive(pid));
  EXPECT_TRUE(previewFolders().isEmpty());
}

TEST_F(LatexWindowTest, ProgramEndMidBatchLeavesNothing) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  QTChildFrm *doc = nullptr;
  const qint64 pid = openWhilePreviewing(&doc);
  ASSERT_GT(pid, 0);
  // What the program does when it ends: the program's resources go while
  // the main window and its documents may still exist.
  stopAllTexPreviews();
  EXPECT_FALSE(processAlive(pid));
  EXPECT_TRUE(previewFolders().isEmpty());
  window.reset();
  mainWnd = nullptr;
  EXPECT_TRUE(previewFolders().isEmpty());
}

} // namespace TRAZEL_UNITY_ID
