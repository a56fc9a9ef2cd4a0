// A gesture belongs to the document it started in: another document's canvas
// takes no part in it, and making another document active abandons it where
// it runs, without a trace.

#include "ChildFrameFixture.h"
#include "MainWindowFixture.h"
#include "app/ShapesToolbar.h"
#include "model/FigContext.h"
#include "model/settings.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace TRAZEL_UNITY_ID {

namespace {

class GestureDocumentsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedGrid = gridPreferences;
    gridPreferences.snapFlags = 0;
    window->resize(1100, 850);
    first = active();
    ASSERT_NE(first, nullptr);
    second = window->newFile();
    ASSERT_NE(second, nullptr);
    for (QTChildFrm *frame : {first, second}) {
      if (QWidget *sub = window->findSubWindow(frame))
        sub->showNormal();
      frame->figContext->zoom = 15.0f;
      frame->figContext->shiftX = frame->figContext->shiftY = 0;
    }
    activate(first);
    window->toolPalette->buttonFor(cmd::Box)->click();
    QApplication::processEvents();
  }
  void TearDown() override {
    gridPreferences = savedGrid;
    MainWindowTest::TearDown();
  }

  void activate(QTChildFrm *frame) {
    window->documentArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(window->findSubWindow(frame)));
    QApplication::processEvents();
    ASSERT_EQ(active(), frame);
  }
  static void press(QTChildFrm *frame, QPoint at) {
    childframetest::mouse(frame, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    childframetest::mouse(frame, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }

  GridPreferences savedGrid;
  QTChildFrm *first = nullptr;  // borrows: the main window's documents
  QTChildFrm *second = nullptr; // borrows
};

TEST_F(GestureDocumentsTest, AnotherDocumentTakesNoPartAndEndsTheGestureWhereItRuns) {
  const QImage firstBefore = childframetest::paintedCanvas(first).copy();
  const QImage secondBefore = childframetest::paintedCanvas(second).copy();
  auto startBox = [&] {
    press(first, {100, 100});
    childframetest::moveTo(first, {300, 250});
    ASSERT_TRUE(gestureInProgress());
    ASSERT_TRUE(childframetest::paintedCanvas(first) != firstBefore)
        << "the band is on the first canvas";
  };
  auto expectNoTrace = [&](const char *how) {
    SCOPED_TRACE(how);
    EXPECT_FALSE(gestureInProgress());
    EXPECT_TRUE(childframetest::paintedCanvas(first) == firstBefore)
        << "band left on the first canvas";
    EXPECT_TRUE(childframetest::paintedCanvas(second) == secondBefore)
        << "band drawn on the second canvas";
    EXPECT_TRUE(first->figContext->drawing.objects.isEmpty());
    EXPECT_TRUE(second->figContext->drawing.objects.isEmpty());
    EXPECT_TRUE(first->figContext->undoQueue.undoList.isEmpty());
    EXPECT_TRUE(second->figContext->undoQueue.undoList.isEmpty());
    EXPECT_FALSE(first->figContext->modified);
  };

  // Moves over the other canvas while it is not active draw nothing there; a
  // press there gives the gesture up, and makes no box from the first
  // document's corner.
  startBox();
  childframetest::moveTo(second, {200, 300});
  EXPECT_TRUE(childframetest::paintedCanvas(second) == secondBefore)
      << "band drawn on the second canvas";
  EXPECT_TRUE(gestureInProgress());
  press(second, {200, 300});
  expectNoTrace("press in the other document");

  // The other document becoming active ends the gesture in the first one.
  startBox();
  activate(second);
  expectNoTrace("other document activated");

  // The tool goes on in the newly active document.
  press(second, {100, 100});
  childframetest::moveTo(second, {300, 250});
  press(second, {300, 250});
  ASSERT_EQ(second->figContext->drawing.objects.size(), 1);
  EXPECT_TRUE(first->figContext->drawing.objects.isEmpty());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
