// LaTeX previews of a document window: the window shows at once with plain
// texts, each preview takes the place of its plain text without a trace of
// it, and closing the document or the whole main window while the batch
// runs ends its program and removes its folder.
#include "MainWindowFixture.h"
#include "Processes.h"
#include "Waiting.h"

#include "model/FigContext.h"
#include "model/settings.h"
#include "render/texBatch.h"

#include <QFileInfo>
#include <QImage>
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

TEST_F(LatexWindowTest, APreviewLeavesNothingOfThePlainTextItReplaces) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  // A plain "$\sin x$" is wider than its typeset "sin x", and a right-
  // justified or centred one reaches further from its anchor than the
  // image. Each is one line of a legend as gnuplot writes it, with a second
  // line close enough that repainting one text's area paints part of the
  // other: read before or after it, turned or not.
  struct Case {
    int justification;
    const char *angle;
    int x, y, nextX, nextY;
  };
  const Case cases[] = {{2, "0.0000", 2800, 1600, 2800, 1775},
                        {1, "0.0000", 5600, 1600, 5600, 1775},
                        {2, "1.5708", 8400, 1600, 8575, 1600}};
  QByteArray fig = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  for (int order = 0; order < 2; ++order) {
    for (const Case &c : cases) {
      const int dy = order * 3000;
      const QByteArray sine =
          QStringLiteral("4 %1 0 50 -1 0 14 %2 2 175 840 %3 %4 $\\\\sin x$\\001\n")
              .arg(c.justification)
              .arg(QLatin1String(c.angle))
              .arg(c.x)
              .arg(c.y + dy)
              .toLatin1();
      const QByteArray cosine = QStringLiteral("4 %1 0 50 -1 0 14 %2 2 175 315 %3 %4 cos\\001\n")
                                    .arg(c.justification)
                                    .arg(QLatin1String(c.angle))
                                    .arg(c.nextX)
                                    .arg(c.nextY + dy)
                                    .toLatin1();
      fig += order == 0 ? sine + cosine : cosine + sine;
    }
  }
  const QString path = base + QStringLiteral("/legend.fig");
  ASSERT_TRUE(testsupport::writeFile(path, fig));
  window->resize(1000, 800);
  window->openFile(path.toUtf8().constData());
  QTChildFrm *doc = active();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->figContext->zoom, 1.0f);
  // The plain texts show first; the previews replace them as they arrive.
  doc->finishPaint();
  for (FigObject *o : std::as_const(doc->figContext->drawing.objects))
    ASSERT_TRUE(static_cast<FigText *>(o)->images[0].isEmpty());
  waitForTexPreviews(doc->figContext);
  QCoreApplication::processEvents();
  const QImage shown = doc->shownCanvas();
  for (FigObject *o : std::as_const(doc->figContext->drawing.objects))
    ASSERT_FALSE(static_cast<FigText *>(o)->images[0].isEmpty())
        << "the preview of " << qPrintable(static_cast<FigText *>(o)->text) << " shows";
  doc->redisplayCanvas();
  const QImage redrawn = doc->shownCanvas();
  QRect differs;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != redrawn.pixel(x, y))
        differs |= QRect(x, y, 1, 1);
  EXPECT_TRUE(differs.isEmpty()) << "the canvas differs from a whole redraw within " << differs.x()
                                 << ", " << differs.y() << ", " << differs.width() << " x "
                                 << differs.height();
}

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
