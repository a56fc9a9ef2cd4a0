// Opening a figure that takes a while to read: the window answers during the
// read, a progress dialog shows and its Cancel leaves everything as it was;
// figures still open as before, from the File menu and from the command line.
// The dialog shows at once and the reader gives the window a turn every few
// lines here, so that a few megabytes show all of it.

#include "DuringJob.h"
#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/figureReadProgress.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/workPacing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray HEADER = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "1200 2\n";

// Objects of the big figure: a few megabytes, a fraction of a second to read.
constexpr int BIG_OBJECTS = 40000;

QSettings store() {
  return QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
}

QString folder(const QString &name) {
  const QString path = testsupport::tempPath(name);
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return QFileInfo(path).canonicalFilePath();
}

// Polylines, every tenth a text, each in its own place.
QString bigFigure(const QString &dir) {
  QByteArray bytes = HEADER;
  for (int i = 0; i < BIG_OBJECTS; ++i) {
    const int x = 600 + (i % 200) * 60, y = 600 + (i / 200) * 60;
    if (i % 10 == 0)
      bytes += QStringLiteral("4 0 0 50 -1 0 12 0.0000 4 135 405 %1 %2 label%3\\001\n")
                   .arg(x)
                   .arg(y)
                   .arg(i)
                   .toLatin1();
    else
      bytes += QStringLiteral("2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t %1 %2 %3 %4\n")
                   .arg(x)
                   .arg(y)
                   .arg(x + 50)
                   .arg(y + 40)
                   .toLatin1();
  }
  const QString path = dir + QStringLiteral("/big.fig");
  EXPECT_TRUE(testsupport::writeFile(path, bytes));
  return path;
}

QString smallFigure(const QString &dir, const QString &name) {
  const QString path = dir + QLatin1Char('/') + name;
  EXPECT_TRUE(testsupport::writeFile(path, HEADER + "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                                    "\t 600 600 2400 1200\n"));
  return path;
}

class ReadProgressTest : public MainWindowTest {
protected:
  void SetUp() override {
    store().clear();
    MainWindowTest::SetUp();
    savedDelay = FigureReadProgress::showDelayMs();
    savedSlice = pacing::sliceMs();
    FigureReadProgress::setShowDelayMs(0);
    pacing::setSliceMs(0);
    dir = folder(QStringLiteral("reads"));
  }
  // File > Open of path, answered in the file dialog; true when a window of
  // the figure is there after it.
  bool open(const QString &path) {
    dialogs.answers.push_back(path);
    window->ui.actionOpen->trigger();
    return window->findMdiChild(path) != nullptr;
  }
  void TearDown() override {
    FigureReadProgress::setShowDelayMs(savedDelay);
    pacing::setSliceMs(savedSlice);
    for (QTChildFrm *child : window->documentWindows())
      child->figContext->resetModifiedflag();
    MainWindowTest::TearDown();
    store().clear();
  }

  QString dir;
  ScriptedFileDialogs dialogs;
  int savedDelay = 0;
  int savedSlice = 0;
};

TEST_F(ReadProgressTest, ABigFigureShowsProgressAndTheWindowAnswersWhileItIsRead) {
  const QString big = bigFigure(dir);
  const int before = window->documentWindows().size();
  testsupport::DuringJob during(&FigureReadProgress::running, nullptr);
  ASSERT_TRUE(open(big));

  EXPECT_GT(during.turns, 3);
  EXPECT_GT(during.turnsWithDialog, 0);
  EXPECT_TRUE(during.modal);
  EXPECT_GT(during.highestValue, 0);
  EXPECT_EQ(testsupport::shownProgress(), nullptr);
  EXPECT_FALSE(FigureReadProgress::running());
  ASSERT_EQ(window->documentWindows().size(), before + 1);
  QTChildFrm *opened = active();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->currentFile, big);
  EXPECT_EQ(opened->figContext->drawing.objects.size(), BIG_OBJECTS);
  EXPECT_FALSE(opened->figContext->modified);
  EXPECT_EQ(store().value(QStringLiteral("recentFileList")).toStringList(), QStringList{big});
}

// The previous document, the active window, the recent files, the status
// line and the undo history stay exactly as they were; nothing of the figure
// is left, and the log tells.
TEST_F(ReadProgressTest, CancelLeavesTheProgramAsItWasBeforeTheOpen) {
  const QString big = bigFigure(dir);
  const QString previous = smallFigure(dir, QStringLiteral("previous.fig"));
  ASSERT_TRUE(open(previous));
  QTChildFrm *doc = active();
  ASSERT_NE(doc, nullptr);
  doc->figContext->setModifiedflag();
  window->statusBar()->showMessage(QStringLiteral("before the open"));
  const QList<FigObject *> objects = doc->figContext->drawing.objects;
  const auto undo = doc->figContext->undoQueue.undoList;
  const QList<QTChildFrm *> windows = window->documentWindows();
  const QStringList recent = store().value(QStringLiteral("recentFileList")).toStringList();

  for (const testsupport::CancelWay &way : testsupport::cancelWays()) {
    SCOPED_TRACE(way.name);
    bool cancelled = false;
    int turnsAfterCancel = 0;
    testsupport::DuringJob during(&FigureReadProgress::running, [&] {
      if (cancelled)
        ++turnsAfterCancel;
      QProgressDialog *dialog = testsupport::shownProgress();
      if (!cancelled && dialog && dialog->value() > 0) {
        cancelled = true;
        way.cancel(dialog);
      }
    });
    EXPECT_FALSE(open(big));
    EXPECT_TRUE(cancelled);
    // The half-read figure is let go while the window answers.
    EXPECT_GT(turnsAfterCancel, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    EXPECT_EQ(window->documentWindows(), windows);
    EXPECT_EQ(window->documentArea->subWindowList().size(), windows.size());
    EXPECT_EQ(active(), doc);
    EXPECT_EQ(doc->figContext->drawing.objects, objects);
    EXPECT_TRUE(doc->figContext->modified);
    EXPECT_EQ(doc->figContext->undoQueue.undoList, undo);
    EXPECT_EQ(doc->currentFile, previous);
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("before the open"));
    EXPECT_EQ(store().value(QStringLiteral("recentFileList")).toStringList(), recent);
    EXPECT_EQ(testsupport::shownProgress(), nullptr);
    EXPECT_FALSE(FigureReadProgress::running());
    EXPECT_TRUE(window->getLogWidget()->toPlainText().contains(QStringLiteral("cancelled")));
  }
}

// Another open during the read is refused; closing the program stops the
// read and then closes.
TEST_F(ReadProgressTest, AnOpenOrACloseDuringTheReadWaitsForIt) {
  const QString big = bigFigure(dir);
  const QString other = smallFigure(dir, QStringLiteral("other.fig"));
  const int before = window->documentWindows().size();
  int refused = 0;
  bool closeAsked = false;
  testsupport::DuringJob during(&FigureReadProgress::running, [&] {
    if (refused == 0 && !open(other))
      ++refused;
    if (!closeAsked && testsupport::shownProgress()) {
      closeAsked = true;
      window->close();
    }
  });
  EXPECT_FALSE(open(big));
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(closeAsked);
  EXPECT_EQ(window->documentWindows().size(), before);
  EXPECT_EQ(window->findMdiChild(other), nullptr);
  EXPECT_TRUE(window->isVisible());
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->isVisible());
}

// Figures from other programs, with a picture and ISO 8859-1 text, open as
// they always did while the dialog shows.
TEST_F(ReadProgressTest, APictureAndIso88591TextAreReadAsBefore) {
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(dir + QStringLiteral("/pic.png")));
  QByteArray bytes = HEADER;
  bytes += "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
           "\t0 pic.png\n"
           "\t 600 600 2400 600 2400 1800 600 1800 600 600\n";
  for (int i = 0; i < 3000; ++i)
    bytes += "4 0 0 50 -1 0 12 0.0000 4 135 405 1200 2400 Gr\xf6\xdf"
             "e\\001\n";
  const QString path = dir + QStringLiteral("/latin1.fig");
  ASSERT_TRUE(testsupport::writeFile(path, bytes));

  testsupport::DuringJob during(&FigureReadProgress::running, nullptr);
  ASSERT_TRUE(open(path));
  EXPECT_GT(during.turnsWithDialog, 0);
  QTChildFrm *opened = active();
  ASSERT_NE(opened, nullptr);
  const QList<FigObject *> &objects = opened->figContext->drawing.objects;
  ASSERT_EQ(objects.size(), 3001);
  auto *line = static_cast<FigLine *>(objects.first());
  ASSERT_EQ(line->objectType, O_POLYLINE);
  ASSERT_NE(line->pic, nullptr);
  EXPECT_EQ(line->pic->imageWidth, 20);
  EXPECT_EQ(line->pic->imageHeight, 10);
  for (qsizetype i = 1; i < objects.size(); ++i) {
    ASSERT_EQ(objects[i]->objectType, O_TEXT);
    EXPECT_EQ(static_cast<FigText *>(objects[i])->text, QStringLiteral("Gr\u00f6\u00dfe"));
    EXPECT_GT(static_cast<FigText *>(objects[i])->width, 0);
  }
  EXPECT_TRUE(opened->figContext->savedAsLatin1);
}

// "trazel big.fig": the window shows and the event loop runs before the
// figure is read, and keeps running while it is.
TEST(ReadProgressSession, TheWindowShowsBeforeTheCommandLineFigureIsRead) {
  appHomeDir = testsupport::privateRoot() + QStringLiteral("/readsession");
  QDir().mkpath(appHomeDir);
  store().clear();
  const int savedDelay = FigureReadProgress::showDelayMs();
  const int savedSlice = pacing::sliceMs();
  FigureReadProgress::setShowDelayMs(0);
  pacing::setSliceMs(0);
  const QString dir = folder(QStringLiteral("readsession"));
  const QString big = bigFigure(dir);

  bool shownFirst = false;
  int documentsFirst = -1;
  QTimer::singleShot(0, [&] {
    shownFirst = mainWnd && mainWnd->isVisible();
    documentsFirst = mainWnd ? static_cast<int>(mainWnd->documentWindows().size()) : -1;
  });
  bool read = false;
  testsupport::DuringJob during(&FigureReadProgress::running, [] {});
  QTimer done;
  done.setInterval(0);
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (FigureReadProgress::running() || !mainWnd)
      return;
    QMdiSubWindow *sub = mainWnd->findMdiChild(big);
    if (!sub)
      return;
    read = true;
    QApplication::closeAllWindows();
  });
  done.start();
  EXPECT_EQ(runWithFile(big), 0);
  FigureReadProgress::setShowDelayMs(savedDelay);
  pacing::setSliceMs(savedSlice);
  store().clear();

  EXPECT_TRUE(shownFirst);
  // The empty first document only: the figure is read after this.
  EXPECT_EQ(documentsFirst, 1);
  EXPECT_GT(during.turns, 3);
  EXPECT_TRUE(read);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
