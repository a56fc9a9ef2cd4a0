// A cut of many objects in the window returns before the clipboard's copies
// are made; a paste into another document window then places what a copy
// of the same objects places, whether the copies were made in slices, at
// the paste, or before an undo of the cut gave the objects back for an edit.
// The figure is the dense drawing-like one, read from a file into the real
// main window.
#include "DenseFigureFixture.h"
#include "Waiting.h"

#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace TRAZEL_UNITY_ID {

namespace {

// Enough top-level objects that a cut of them all leaves its copies to
// slices.
constexpr int OBJECTS = 1500;

struct WindowCutCase {
  const char *name;
  bool waitForSlices; // the copies are made in slices before anything else
  bool undoAndMove;   // the cut is undone and what it gave back moved right
};

class CutCopiesWindowTest : public DenseFigureWindowTest,
                            public ::testing::WithParamInterface<WindowCutCase> {
protected:
  void SetUp() override {
    DenseFigureWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openDense(OBJECTS, QStringLiteral("dense-cut.fig"), QSize(800, 600)));
    source = child;
    tool(cmd::SelectObjects);
  }

  void TearDown() override {
    setClipboard(nullptr);
    DenseFigureWindowTest::TearDown();
  }

  void selectAllIn(QTChildFrm *doc) {
    show(doc);
    tool(cmd::SelectObjects);
    window->selectAll();
  }

  void show(QTChildFrm *doc) {
    window->documentArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(window->findSubWindow(doc)));
    QApplication::processEvents();
    ASSERT_EQ(active(), doc);
    child = doc;
    ctx = doc->figContext;
    window->followActiveDocument();
  }

  // The clipboard pasted into a new document window through the window's
  // Paste, placed where the pointer starts; the file that document saves.
  QByteArray pastedIntoNewWindow(const QString &name) {
    QTChildFrm *doc = window->newFile();
    EXPECT_NE(doc, source);
    show(doc);
    const QPoint at(300, 200);
    moveTo(at);
    window->ui.actionPaste->trigger();
    EXPECT_TRUE(gestureInProgress());
    clickAt(at);
    EXPECT_FALSE(gestureInProgress());
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    return testsupport::readFile(out);
  }

  QTChildFrm *source = nullptr; // borrows: the document window of the dense figure
};

TEST_P(CutCopiesWindowTest, APasteInAnotherWindowPlacesWhatTheCutTook) {
  const WindowCutCase &c = GetParam();
  // What the objects give when copied.
  selectAllIn(source);
  window->copy();
  ASSERT_FALSE(clipboardCopying());
  const QByteArray copied = pastedIntoNewWindow(QStringLiteral("copied.fig"));

  selectAllIn(source);
  const qsizetype topLevel = ctx->drawing.objects.size();
  ASSERT_GT(topLevel, 500);
  const int slicesBefore = clipboardSlices();
  window->cut();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_TRUE(clipboardCopying()) << "the cut returned before its copies were made";
  EXPECT_TRUE(window->ui.actionPaste->isEnabled());
  if (c.waitForSlices) {
    while (clipboardBusy())
      QApplication::processEvents();
    EXPECT_GT(clipboardSlices(), slicesBefore);
  }
  if (c.undoAndMove) {
    window->undo();
    ASSERT_EQ(ctx->drawing.objects.size(), topLevel);
    EXPECT_FALSE(clipboardCopying()) << "the undo made the copies first";
    // Half of them moved: a paste centres the copies on the pointer, which
    // would hide a move of all.
    selectAllIn(source);
    for (qsizetype i = 0; i < topLevel; ++i)
      ctx->drawing.objects[i]->tagged = i % 2 == 0;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(child, &right);
    childframetest::paintedOut(child);
  }
  EXPECT_EQ(pastedIntoNewWindow(QStringLiteral("cut.fig")), copied);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutCopiesWindowTest,
                         ::testing::Values(WindowCutCase{"PastedAtOnce", false, false},
                                           WindowCutCase{"PastedAfterSlices", true, false},
                                           WindowCutCase{"UndoneAndEdited", false, true}),
                         [](const ::testing::TestParamInfo<WindowCutCase> &info) {
                           return std::string(info.param.name);
                         });

} // namespace

} // namespace TRAZEL_UNITY_ID
