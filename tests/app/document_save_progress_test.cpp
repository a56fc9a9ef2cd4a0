// Saving a figure that takes a while to write: the window answers during the
// save, input sent to the document meanwhile reaches neither the document
// nor the file, the file is complete and holds what a plain write gives, and
// Cancel or a close during the save leave nothing half done. The dialog shows
// at once and the window gets a turn at every chunk written here, so that a
// few megabytes show all of it.

#include "DocumentWindowFixture.h"
#include "DuringJob.h"
#include "ScriptedDialogs.h"

#include "Builders.h"
#include "app/documentSave.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "model/workPacing.h"
#include "scripting/scripting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::makeBox;
using testsupport::makeEllipse;
using testsupport::makeText;

// Objects of the big figure: a few megabytes, many chunks to write.
constexpr int BIG_OBJECTS = 30000;
// The box the pointer aims at during the save, in view and last in the file.
constexpr int TARGET_LEFT = 100, TARGET_TOP = 100, TARGET_RIGHT = 300, TARGET_BOTTOM = 300;

const QByteArray OLD_CONTENT = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
                               "-2\n1200 2\n";

class SaveProgressTest : public DocumentWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    savedDelay = DocumentSave::showDelayMs();
    savedSlice = pacing::sliceMs();
    DocumentSave::setShowDelayMs(0);
    pacing::setSliceMs(0);
    dir = testsupport::tempPath(QStringLiteral("saves"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    dir = QFileInfo(dir).canonicalFilePath();
    target = dir + QStringLiteral("/big.fig");
    pixelPerUnit();
    // Far out of view but the target: the view paints little.
    for (int i = 0; i < BIG_OBJECTS; ++i) {
      const int x = 30000 + (i % 200) * 60, y = 30000 + (i / 200) * 60;
      FigObject *obj = nullptr;
      if (i % 3 == 0)
        obj = makeText(ctx->getNextId(), QStringLiteral("label%1").arg(i), x, y);
      else if (i % 3 == 1)
        obj = makeEllipse(ctx->getNextId(), x, y, 20, 10);
      else
        obj = makeBox(ctx->getNextId(), x, y, x + 50, y + 40);
      list_add(ctx, &ctx->drawing.objects, obj);
    }
    box = makeBox(ctx->getNextId(), TARGET_LEFT, TARGET_TOP, TARGET_RIGHT, TARGET_BOTTOM);
    list_add(ctx, &ctx->drawing.objects, box);
    ctx->setModifiedflag();
    child->redisplayCanvas();
    QApplication::processEvents();
  }
  void TearDown() override {
    DocumentSave::setShowDelayMs(savedDelay);
    pacing::setSliceMs(savedSlice);
    if (window)
      for (QTChildFrm *c : window->documentWindows())
        c->figContext->resetModifiedflag();
    DocumentWindowTest::TearDown();
  }

  // The bytes a plain write of the document gives now.
  QByteArray plainWrite() {
    const QString plain = dir + QStringLiteral("/plain.fig");
    EXPECT_TRUE(write_file(ctx, plain));
    const QByteArray bytes = testsupport::readFile(plain);
    QFile::remove(plain);
    return bytes;
  }
  QStringList files() const { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  // A click of the delete tool on the target box's left edge.
  void clickTarget() { clickAt(QPoint(TARGET_LEFT, (TARGET_TOP + TARGET_BOTTOM) / 2)); }

  QString dir;
  QString target;
  FigLine *box = nullptr; // borrows: the document's last object
  ScriptedFileDialogs dialogs;
  int savedDelay = 0;
  int savedSlice = 0;
};

enum class Entry { Save, SaveAs, Script };

bool saveThrough(QTMainFrm *window, QTChildFrm *child, ScriptedFileDialogs &dialogs, Entry entry,
                 const QString &path) {
  switch (entry) {
  case Entry::Save:
    window->ui.actionSave->trigger();
    return !child->figContext->modified;
  case Entry::SaveAs:
    dialogs.answers.push_back(path);
    window->ui.actionSaveAs->trigger();
    return !child->figContext->modified;
  case Entry::Script:
    return static_cast<EditorWindow *>(window)->saveDocumentAs(child->figContext, path);
  }
  return false;
}

TEST_F(SaveProgressTest, TheWindowAnswersAndTheFileIsWhatAPlainWriteGives) {
  const struct {
    const char *name;
    Entry entry;
  } rows[] = {{"Save As", Entry::SaveAs}, {"Save", Entry::Save}, {"a script", Entry::Script}};
  tool(cmd::Delete);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(testsupport::writeFile(target, OLD_CONTENT));
    ctx->setModifiedflag();
    const QByteArray expected = plainWrite();
    const qsizetype count = ctx->drawing.objects.size();
    int clicks = 0;
    testsupport::DuringJob during(&DocumentSave::running, [&] {
      if (testsupport::shownProgress() && clicks < 3) {
        ++clicks;
        clickTarget();
      }
    });

    EXPECT_TRUE(saveThrough(window.get(), child, dialogs, row.entry, target));

    EXPECT_GT(during.turns, 3);
    EXPECT_GT(during.turnsWithDialog, 0);
    EXPECT_TRUE(during.modal);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(testsupport::shownProgress(), nullptr);
    EXPECT_FALSE(DocumentSave::running());
    EXPECT_EQ(testsupport::readFile(target), expected);
    EXPECT_EQ(testsupport::readFile(target + QStringLiteral(".bak")), OLD_CONTENT);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("big.fig"), QStringLiteral("big.fig.bak")}));
    EXPECT_EQ(child->currentFile, target);
    // The clicks reached nothing.
    EXPECT_EQ(ctx->drawing.objects.size(), count);
    EXPECT_EQ(ctx->drawing.objects.last(), box);
    // Save As shows "File saved" over it.
    if (row.entry != Entry::SaveAs) {
      EXPECT_EQ(window->statusBar()->currentMessage(),
                QStringLiteral("%1 object(s) saved in \"%2\"").arg(count).arg(target));
    }
  }
  // Once the save is over, the same click deletes the box.
  clickTarget();
  EXPECT_FALSE(ctx->drawing.objects.contains(box));
}

// Cancel leaves the old file and its backup as they were, no file of the
// save behind, and the document modified; Save As reports nothing saved.
TEST_F(SaveProgressTest, CancelLeavesTheOldFile) {
  for (const testsupport::CancelWay &way : testsupport::cancelWays()) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(testsupport::writeFile(target, OLD_CONTENT));
    QFile::remove(target + QStringLiteral(".bak"));
    ctx->setModifiedflag();
    window->statusBar()->showMessage(QStringLiteral("before the save"));
    bool cancelled = false;
    int turnsAfterCancel = 0;
    testsupport::DuringJob during(&DocumentSave::running, [&] {
      if (cancelled)
        ++turnsAfterCancel;
      if (QProgressDialog *dialog = testsupport::shownProgress(); dialog && !cancelled) {
        cancelled = true;
        way.cancel(dialog);
      }
    });

    dialogs.answers.push_back(target);
    window->ui.actionSaveAs->trigger();

    EXPECT_TRUE(cancelled);
    EXPECT_GT(turnsAfterCancel, 0);
    EXPECT_EQ(testsupport::readFile(target), OLD_CONTENT);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("big.fig"), QStringLiteral("big.fig.bak")}));
    EXPECT_TRUE(ctx->modified);
    EXPECT_EQ(testsupport::shownProgress(), nullptr);
    EXPECT_FALSE(DocumentSave::running());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("cancelled")));
  }
}

// A close of the document or of the program during the save lets the save
// end with the complete file, then closes without asking.
TEST_F(SaveProgressTest, ACloseDuringTheSaveWaitsForIt) {
  const struct {
    const char *name;
    bool program;
  } rows[] = {{"the document", false}, {"the program", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(testsupport::writeFile(target, OLD_CONTENT));
    ctx->setModifiedflag();
    const QByteArray expected = plainWrite();
    ScriptedMessageBoxes boxes;
    bool closeAsked = false;
    testsupport::DuringJob during(&DocumentSave::running, [&] {
      if (!closeAsked && testsupport::shownProgress()) {
        closeAsked = true;
        if (row.program)
          window->close();
        else
          window->documentArea->subWindowList().first()->close();
      }
    });
    dialogs.answers.push_back(target);
    window->ui.actionSaveAs->trigger();

    EXPECT_TRUE(closeAsked);
    EXPECT_EQ(testsupport::readFile(target), expected);
    EXPECT_FALSE(ctx->modified);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->documentWindows().size(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.shown.isEmpty());
    if (row.program) {
      EXPECT_FALSE(window->isVisible());
    } else {
      EXPECT_TRUE(window->documentWindows().isEmpty());
      // The next row saves a new document.
      window->ui.actionNew->trigger();
      child = active();
      ASSERT_NE(child, nullptr);
      ctx = child->figContext;
      for (int i = 0; i < BIG_OBJECTS; ++i)
        list_add(ctx, &ctx->drawing.objects, makeBox(ctx->getNextId(), 30000, 30000, 30050, 30040));
    }
  }
}

// A script started during the save leaves the document alone until the
// save is over: the file holds the drawing as it stood, and every object the
// script draws is there afterwards.
TEST_F(SaveProgressTest, AScriptsCallsWaitForTheSave) {
  constexpr int LINES = 40;
  ASSERT_TRUE(testsupport::writeFile(target, OLD_CONTENT));
  ctx->setModifiedflag();
  const QByteArray expected = plainWrite();
  const qsizetype count = ctx->drawing.objects.size();
  bool started = false;
  int changedTurns = 0;
  testsupport::DuringJob during(&DocumentSave::running, [&] {
    if (!started)
      started = executeScript(
          ctx,
          QStringLiteral("for (var i = 0; i < %1; i++)\n"
                         "  trazel.drawPolyline({points: [{x: i, y: 0}, {x: i, y: 600}]});\n")
              .arg(LINES),
          QStringLiteral("console"));
    if (ctx->drawing.objects.size() != count)
      ++changedTurns;
  });

  dialogs.answers.push_back(target);
  window->ui.actionSaveAs->trigger();
  while (scriptRunning())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

  EXPECT_TRUE(started);
  EXPECT_GT(during.turns, 3);
  EXPECT_EQ(changedTurns, 0);
  EXPECT_EQ(testsupport::readFile(target), expected);
  EXPECT_EQ(ctx->drawing.objects.size(), count + LINES);
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("script console executed."));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
