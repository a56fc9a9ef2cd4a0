// The window's Align command on a figure big enough for its measuring to
// take several turns of the event loop (a turn every few objects): the
// window answers meanwhile, the user's input does nothing, the wait shows,
// and the alignment lands as one step equal to the one made at once.
// Stopped part-way (Escape, the document's window or the program closed), it
// leaves the drawing and the undo history as they were.

#include "DuringJob.h"
#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"
#include "Waiting.h"
#include "bench/realFigure.h"

#include "app/pacedMeasuring.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "model/workPacing.h"
#include "modes/e_align.h"
#include "scripting/scripting.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>

namespace TRAZEL_UNITY_ID {

namespace {

// Enough objects of the dense benchmark figure (lines, splines, arcs,
// ellipses, texts, pictures) for several turns at one every few hundred.
constexpr int OBJECTS = 2500;

const QByteArray EMPTY = "#FIG 3.2\n"
                         "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";

class AlignPacedWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedSlice = pacing::sliceMs();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("alignpaced-built.fig"), EMPTY));
    for (int i = 0; i < OBJECTS; ++i)
      list_add(ctx, &ctx->drawing.objects, realfigure::makeObject(ctx, i, 0, realfigure::DENSE));
    // Clear of the page's edge, where a read asks to shift the figure.
    for (FigObject *obj : std::as_const(ctx->drawing.objects))
      translate_object(obj, 3000, 3000);
    figure = saved(QStringLiteral("alignpaced-figure.fig"));
    ctx->resetModifiedflag();
  }
  void TearDown() override {
    pacing::setSliceMs(savedSlice);
    for (QTChildFrm *doc : window->documentWindows())
      doc->figContext->resetModifiedflag();
    FigureWindowTest::TearDown();
  }

  // The figure opened anew in its own window, everything selected as
  // Select All selects it.
  void openAndSelectAll(const QString &name) {
    ASSERT_NO_FATAL_FAILURE(openFigure(name, figure));
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    window->ui.actionSelectAll->trigger();
    ASSERT_EQ(ctx->drawing.objects.size(), OBJECTS);
  }

  QByteArray figure;
  int savedSlice = 0;
};

// With a turn every few objects, the measuring takes several turns; a key
// and a click sent meanwhile (Delete, and a click on nothing that would
// drop the selection) do nothing; the wait cursor and the status line show
// the wait, and go. The saved file equals the alignment made at once,
// measured without turns, and undo gives back the opened file byte for byte.
TEST_F(AlignPacedWindowTest, MeasuringTakesTurnsDropsInputAndAlignsAsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openAndSelectAll(QStringLiteral("alignpaced-atonce.fig")));
  // Align left, as the window's command chooses it.
  cur_halign = 1;
  cur_valign = 0;
  child->beginPaint();
  align_tagged_objects(ctx);
  child->endPaint();
  ASSERT_EQ(steps(), 1);
  const QByteArray atOnce = saved(QStringLiteral("alignpaced-atonce-saved.fig"));
  ASSERT_NE(atOnce, figure);

  ASSERT_NO_FATAL_FAILURE(openAndSelectAll(QStringLiteral("alignpaced-window.fig")));
  const QString statusBefore = window->statusBar()->currentMessage();
  pacing::setSliceMs(0);
  bool inputSent = false;
  int waitCursorTurns = 0;
  int statusTurns = 0;
  testsupport::DuringJob during(&pacedmeasuring::running, [&] {
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
      ++waitCursorTurns;
    if (window->statusBar()->currentMessage().contains(QStringLiteral("Aligning")))
      ++statusTurns;
    if (inputSent)
      return;
    inputSent = true;
    key(Qt::Key_Delete);
    // Far right of the figure: nothing lies there.
    click({child->viewport()->width() * unitsPerPixel - 30, 30});
  });
  window->ui.actionAlignLeft->trigger();

  EXPECT_GE(during.turns, 3);
  EXPECT_TRUE(inputSent);
  EXPECT_EQ(waitCursorTurns, during.turns);
  EXPECT_EQ(statusTurns, during.turns);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(window->statusBar()->currentMessage(), statusBefore);
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(ctx->drawing.objects.size(), OBJECTS) << "the Delete key did nothing";
  qsizetype tagged = 0;
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    tagged += obj->tagged ? 1 : 0;
  EXPECT_EQ(tagged, OBJECTS) << "the click did nothing";
  EXPECT_EQ(saved(QStringLiteral("alignpaced-window-saved.fig")), atOnce);
  EXPECT_TRUE(child->isWindowModified());
  // The canvas shows the objects where they went.
  const QImage painted = childframetest::paintedCanvas(child);
  child->redisplayCanvas();
  EXPECT_EQ(painted, childframetest::paintedCanvas(child));

  // Undo and redo show the objects where they are, as a whole redraw does.
  const auto showsAsRedrawn = [this] {
    const QImage shown = childframetest::paintedCanvas(child);
    child->redisplayCanvas();
    return shown == childframetest::paintedCanvas(child);
  };
  window->ui.actionUndo->trigger();
  EXPECT_EQ(saved(QStringLiteral("alignpaced-undone.fig")), figure) << "byte for byte";
  EXPECT_TRUE(showsAsRedrawn()) << "after undo";
  window->ui.actionRedo->trigger();
  EXPECT_EQ(saved(QStringLiteral("alignpaced-redone.fig")), atOnce);
  EXPECT_TRUE(showsAsRedrawn()) << "after redo";
}

// Stopped at its second turn by Escape, by closing the document's window or
// by closing the program: nothing moved, no step recorded, the document
// unmodified, the wait no longer shown; a window closed meanwhile closes once
// the measuring has returned, without a question (nothing changed).
TEST_F(AlignPacedWindowTest, StoppedPartWayChangesNothing) {
  enum Stop { Escape, CloseDocument, CloseProgram };
  const struct {
    const char *name;
    Stop stop;
  } rows[] = {{"Escape", Escape},
              {"the document's window closed", CloseDocument},
              {"the program closed", CloseProgram}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(
        openAndSelectAll(QStringLiteral("alignpaced-stop%1.fig").arg(int(row.stop))));
    pacing::setSliceMs(0);
    ScriptedMessageBoxes boxes;
    QPointer<QTChildFrm> doc = child;
    const int windows = window->documentWindows().size();
    int turn = 0;
    testsupport::DuringJob during(&pacedmeasuring::running, [&] {
      if (++turn != 2)
        return;
      if (row.stop == Escape)
        QTest::keyClick(child->viewport(), Qt::Key_Escape);
      else if (row.stop == CloseDocument)
        window->documentArea->activeSubWindow()->close();
      else
        window->close();
    });
    window->ui.actionAlignLeft->trigger();
    pacing::setSliceMs(savedSlice);

    EXPECT_GE(during.turns, 2);
    EXPECT_FALSE(pacedmeasuring::running());
    ASSERT_TRUE(doc) << "the window closes once the measuring has returned, not during it";
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(ctx->undoQueue.redoList.isEmpty());
    EXPECT_FALSE(ctx->modified);
    EXPECT_EQ(saved(QStringLiteral("alignpaced-stopped.fig")), figure);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isVisible());

    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "nothing changed: no question";
    if (row.stop == Escape) {
      EXPECT_EQ(window->documentWindows().size(), windows);
      // The window takes input again: the alignment, asked again, lands.
      window->ui.actionAlignLeft->trigger();
      EXPECT_EQ(steps(), 1);
      ctx->resetModifiedflag();
    } else if (row.stop == CloseDocument) {
      EXPECT_FALSE(doc);
      EXPECT_EQ(window->documentWindows().size(), windows - 1);
    } else {
      EXPECT_FALSE(window->isVisible());
      EXPECT_TRUE(window->documentWindows().isEmpty());
    }
  }
}

// A script drawing lines into the document while the alignment measures:
// its calls wait for the measuring's end (the drawing keeps its objects at
// every turn), then go on.
TEST_F(AlignPacedWindowTest, AScriptsCallsWaitWhileTheObjectsAreMeasured) {
  ASSERT_NO_FATAL_FAILURE(openAndSelectAll(QStringLiteral("alignpaced-script.fig")));
  ASSERT_TRUE(executeScript(ctx,
                            QStringLiteral("for (var i = 0; i < 100000; i++)\n"
                                           "  trazel.drawPolyline({points: [{x: 600 + i, y: 600}, "
                                           "{x: 600 + i, y: 1200}]});\n"),
                            QStringLiteral("console")));
  testsupport::waitUntil([&] { return ctx->drawing.objects.size() > OBJECTS; });
  pacing::setSliceMs(0);
  qsizetype atStart = -1;
  int changed = 0;
  testsupport::DuringJob during(&pacedmeasuring::running, [&] {
    if (atStart < 0)
      atStart = ctx->drawing.objects.size();
    changed += ctx->drawing.objects.size() != atStart ? 1 : 0;
  });
  window->ui.actionAlignLeft->trigger();
  pacing::setSliceMs(savedSlice);

  EXPECT_GE(during.turns, 3);
  EXPECT_EQ(changed, 0) << "no call ran during the measuring";
  EXPECT_TRUE(scriptRunning());
  const qsizetype afterAlign = ctx->drawing.objects.size();
  testsupport::waitUntil([&] { return ctx->drawing.objects.size() > afterAlign; });
  shutdownScripting();
  EXPECT_FALSE(scriptRunning());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
