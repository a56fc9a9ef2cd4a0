// A whole redraw of a large drawing paints a slice at a time from the event
// loop: the window handles its events between slices, a new view abandons
// the paint under way, edits during the paint (one that frees an object
// included) leave the canvas as a whole redraw paints it, and Escape, a tool
// choice and closing the window do not wait for the paint. The figure is the
// dense drawing-like one, read from a file into the real main window, with
// all of it in view.
#include "DenseFigureFixture.h"
#include "TurnShareFor.h"
#include "Waiting.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/freeInTurns.h"
#include "model/turnShare.h"
#include "model/u_undo.h"
#include "preferences/FigColorDlg.h"
#include "render/redrawCount.h"
#include "render/redrawInternals.h"
#include "render/strokeCache.h"
#include "render/textSprites.h"
#include "render/u_redraw.h"
#include "render/workInParts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

// Enough objects that their paint takes many slices in every build.
constexpr int OBJECTS = 12000;
// The dense layout is 60,000 x 45,000 units: 1000 x 750 pixels at this zoom.
constexpr float WHOLE_FIGURE_ZOOM = 0.25f;
// The longest stretch the window paints before it handles events again.
constexpr qint64 SLICE_NS = 30'000'000;

class SlicedRedrawTest : public DenseFigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // As the program does at its start: the measures let go of below are
    // then measured again with the same fonts.
    installFontSubstitutions();
    ASSERT_NO_FATAL_FAILURE(
        openDense(OBJECTS, QStringLiteral("dense-sliced.fig"), QSize(1040, 800)));
    ctx->zoom = WHOLE_FIGURE_ZOOM;
    ctx->shiftX = ctx->shiftY = 0;
    child->redisplayCanvas();
    child->finishPaint();
  }

  // A whole redraw that works out every outline, text measure and text image
  // again, as the first paint at a zoom does: from kept outlines the figure
  // paints too fast to need slices in an optimised build.
  void startPaint() {
    setKeptOutlineBudget(-1);
    clearTextSprites();
    measureTextsAfresh();
    child->redisplayCanvas();
  }

  // Opens the figure the text holds in a window of its own with all of it
  // in view, painted out, in the select tool.
  void openOwnFigure(const QString &fig, const QString &name) {
    const QString path = testsupport::tempPath(name);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(fig.toLatin1());
    }
    window->openFile(QFile::encodeName(path).constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ctx = child->figContext;
    child->resize(QSize(1040, 800));
    ctx->zoom = WHOLE_FIGURE_ZOOM;
    ctx->shiftX = ctx->shiftY = 0;
    ctx->gridOn = false;
    child->redisplayCanvas();
    child->finishPaint();
    paintedOut();
    tool(cmd::SelectObjects);
  }

  // A two-point polyline from a to b, finished with the right button.
  void polyline(QPoint a, QPoint b) {
    tool(cmd::Polyline);
    clickAt(a);
    clickAt(b);
    clickAt(b, Qt::RightButton);
  }

  // Runs the event loop until the paint under way is done; true when the
  // window then holds a whole redraw. A paint that never ends is ended by
  // the test's time limit.
  bool paintEnds() {
    while (child->wholeRedrawUnderWay())
      QCoreApplication::processEvents();
    return child->holdsWholeRedraw();
  }

  // The canvas image equals a paint in one go.
  void expectWholeRedraw(const char *what) {
    const QImage sliced = child->backBuffer->copy();
    EXPECT_TRUE(sliced == unslicedRedraw()) << what;
  }
};

} // namespace

// Showing a window resizes it several times over before the event loop
// runs again: the redraws those steps start are replaced before any of them
// paints, so the drawing is painted once, for the size the window ends at,
// and the canvas and its markers are then those of a whole redraw.
TEST_F(SlicedRedrawTest, ResizesInOneTurnPaintTheDrawingOnceForTheSizeTheyEndAt) {
  paintedOut();
  const unsigned resizes = child->resizeRedraws;
  const unsigned starts = child->wholePaintStarts;
  const quint64 objectsBefore = redrawnObjectCount();
  for (const QSize size : {QSize(1100, 840), QSize(1160, 880), QSize(1220, 920)})
    child->resize(size);
  EXPECT_EQ(child->resizeRedraws - resizes, 3u);
  EXPECT_EQ(redrawnObjectCount(), objectsBefore) << "a resize painted at once";
  EXPECT_EQ(child->wholePaintStarts, starts) << "a replaced redraw began to paint";
  paintedOut();
  EXPECT_EQ(child->wholePaintStarts - starts, 1u);
  EXPECT_EQ(child->backBuffer->size(), child->viewport()->size());
  expectWholeRedraw("after the resizes");
  const QImage shown = child->shownCanvas();
  child->redisplayCanvas();
  EXPECT_TRUE(shown == child->shownCanvas()) << "the markers differ from a whole redraw's";
}

TEST_F(SlicedRedrawTest, AWholeRedrawPaintsInSlicesWithEventsBetweenAndEndsAsOnePaint) {
  const bool savedAntialiasing = otherPreferencesData.antialiasing;
  for (const bool antialiasing : {true, false}) {
    otherPreferencesData.antialiasing = antialiasing;
    int ticks = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      if (child->wholeRedrawUnderWay())
        ++ticks;
    });
    heartbeat.start();
    const qint64 askedBefore = outlinesAskedAhead();
    const qint64 textsAskedBefore = textSpritesAskedAhead();
    startPaint();
    ASSERT_TRUE(child->wholeRedrawUnderWay()) << "the paint returned before it was done";
    EXPECT_FALSE(child->holdsWholeRedraw());
    ASSERT_TRUE(paintEnds());
    heartbeat.stop();
    EXPECT_GE(ticks, 2) << "a timer fired between the slices";
    if (partThreads() > 1) {
      EXPECT_GT(outlinesAskedAhead(), askedBefore) << "outlines were worked out ahead";
      EXPECT_GT(textSpritesAskedAhead(), textsAskedBefore) << "text images were made ahead";
    }
    expectWholeRedraw(antialiasing ? "antialiased" : "aliased");
  }
  otherPreferencesData.antialiasing = savedAntialiasing;
}

TEST_F(SlicedRedrawTest, ASmallDrawingPaintsInOneGo) {
  child = window->createMdiChild();
  child->show();
  QApplication::processEvents();
  ctx = child->figContext;
  polyline(QPoint(100, 100), QPoint(300, 200));
  polyline(QPoint(120, 300), QPoint(250, 90));
  tool(cmd::SelectObjects);
  ASSERT_EQ(ctx->drawing.objects.size(), 2);
  // Two polylines fit in one slice. The slice ends by the clock, though,
  // and a busy machine may hold the thread back for a whole slice: only
  // then may the paint go on from the event loop.
  QElapsedTimer clock;
  clock.start();
  child->redisplayCanvas();
  const qint64 wallNs = clock.nsecsElapsed();
  if (child->wholeRedrawUnderWay()) {
    EXPECT_GE(wallNs, SLICE_NS) << "painted in slices although its slice had time left";
    ASSERT_TRUE(paintEnds());
  }
  EXPECT_TRUE(child->holdsWholeRedraw());
  expectWholeRedraw("two polylines");
}

TEST_F(SlicedRedrawTest, ANewViewAbandonsThePaintUnderWay) {
  startPaint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  child->zoomIn();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  QCoreApplication::processEvents();
  child->zoomOut();
  ASSERT_TRUE(paintEnds());
  EXPECT_FLOAT_EQ(ctx->zoom, WHOLE_FIGURE_ZOOM);
  expectWholeRedraw("zoomed in and out during the paint");
}

// An edit, its undo, and a new edit that frees the undone polyline, each
// while the paint goes on, are taken in without sending the paint back to
// its start; under the sanitizer a paint that kept the freed polyline stops
// the test.
TEST_F(SlicedRedrawTest, EditsDuringThePaintEndPaintedRight) {
  const QPoint a(300, 300), b(700, 500);
  polyline(a, b);
  const qsizetype objects = ctx->drawing.objects.size();
  tool(cmd::SelectObjects);
  startPaint();
  // The polyline is among the objects the paint holds.
  while (child->wholeRedrawUnderWay() && !child->wholeRedrawPainting())
    QCoreApplication::processEvents();
  ASSERT_TRUE(child->wholeRedrawPainting());
  const unsigned startsBefore = child->wholePaintStarts;
  child->undo();
  EXPECT_EQ(ctx->drawing.objects.size(), objects - 1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  polyline(b, a + QPoint(0, 100));
  EXPECT_EQ(ctx->drawing.objects.size(), objects);
  EXPECT_TRUE(ctx->undoQueue.redoList.isEmpty()) << "the undone polyline is freed";
  tool(cmd::SelectObjects);
  ASSERT_TRUE(paintEnds());
  EXPECT_EQ(child->wholePaintStarts - startsBefore, 1u) << "the paint was never begun again";
  expectWholeRedraw("after the edits");
}

// An edit of every object repaints its area a slice at a time, not in one
// piece, and so does its undo; each ends as a whole redraw paints it. A
// compound of them all is one object to keep but all of them to paint; an
// alignment hands its area over without testing each object against it.
TEST_F(SlicedRedrawTest, AnEditOfManyObjectsRepaintsInSlices) {
  const std::vector<std::pair<const char *, std::function<void()>>> edits = {
      {"a key move",
       [this] {
         QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
         QApplication::sendEvent(child, &right);
       }},
      {"a compound of everything", [this] { window->onCreateCompound(); }},
      {"an alignment of everything", [this] { window->alignCenterHV(); }},
  };
  for (const auto &[what, edit] : edits) {
    SCOPED_TRACE(what);
    tool(cmd::SelectObjects);
    for (FigObject *o : std::as_const(ctx->drawing.objects))
      o->tagged = true;
    const unsigned slicesBefore = child->areaRepaintSlices;
    edit();
    EXPECT_TRUE(child->areaRepaintsPending()) << "nothing was painted at once";
    paintedOut();
    EXPECT_GE(child->areaRepaintSlices - slicesBefore, 1u);
    expectWholeRedraw("after the edit");

    child->undo();
    EXPECT_TRUE(child->areaRepaintsPending()) << "the undo painted nothing at once";
    paintedOut();
    expectWholeRedraw("after the undo");
  }
}

// A flip and a quarter turn of the compound of everything, each right after
// a key move of it, and their undos, end as a whole redraw paints them:
// the places the objects left are painted too.
TEST_F(SlicedRedrawTest, AFlipAndATurnAfterAMoveEndAsAWholeRedraw) {
  tool(cmd::SelectObjects);
  for (FigObject *o : std::as_const(ctx->drawing.objects))
    o->tagged = true;
  window->onCreateCompound();
  paintedOut();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *c = static_cast<FigCompound *>(ctx->drawing.objects.first());
  for (const auto &[what, command] :
       {std::pair("a flip", cmd::FlipXaxis), std::pair("a quarter turn", cmd::Rotate90)}) {
    SCOPED_TRACE(what);
    tool(cmd::SelectObjects);
    c->tagged = true;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(child, &right);
    paintedOut();
    // The compound is picked at its upper left corner, scrolled into view.
    const auto pixel = [this](const FigPoint &p) {
      return QPoint(qRound(p.x * ctx->pixPerInchX / 1200.0 * ctx->zoom) - ctx->shiftX,
                    qRound(p.y * ctx->pixPerInchY / 1200.0 * ctx->zoom) - ctx->shiftY);
    };
    const QPoint corner = pixel(c->upperLeft);
    child->scrollCanvasTo(ctx->shiftX + corner.x() - 50, ctx->shiftY + corner.y() - 50);
    paintedOut();
    tool(command);
    const qsizetype before = ctx->undoQueue.undoList.size();
    clickAt(pixel(c->upperLeft));
    ASSERT_EQ(ctx->undoQueue.undoList.size(), before + 1) << "the click made no step";
    paintedOut();
    expectWholeRedraw("after the step");
    child->undo();
    paintedOut();
    expectWholeRedraw("after its undo");
  }
}

// The first slice of an edit's repaint comes after what was due before the
// edit ended, even with the slices' timer already running from before it:
// the edit and that slice do not share one turn of the event loop.
TEST_F(SlicedRedrawTest, AnEditsFirstSliceWaitsForWhatWasDueBeforeIt) {
  tool(cmd::SelectObjects);
  for (FigObject *o : std::as_const(ctx->drawing.objects))
    o->tagged = true;
  // An area waiting since before the edit keeps the slices' timer running.
  hooks::repaintAreasLater(ctx, {child->viewFigArea()});
  ASSERT_TRUE(child->areaRepaintsPending());
  const unsigned slicesBefore = child->areaRepaintSlices;
  unsigned slicesSeen = ~0u;
  QTimer due;
  due.setSingleShot(true);
  QObject::connect(&due, &QTimer::timeout, [&] { slicesSeen = child->areaRepaintSlices; });
  due.start(0);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(child, &right);
  testsupport::waitUntil([&] { return slicesSeen != ~0u; });
  EXPECT_EQ(slicesSeen, slicesBefore) << "a slice ran before the timer due ahead of it";
  paintedOut();
  expectWholeRedraw("after the edit");
}

// A key move of more boxes than one area paints at once, each with a line
// linked to its right side whose linked point follows it: the step, its undo
// and its redo leave their repaint to the sliced paint and end as a whole
// redraw paints them, the lines as well as the boxes.
TEST_F(SlicedRedrawTest, AKeyMoveOfManyLinkedBoxesRepaintsTheLinesThatFollow) {
  QString fig = QStringLiteral("#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
                               "-2\n# Created by Trazel version 2024.2\n"
                               "# METADATA <version>1.0</version>\n1200 2\n");
  constexpr int SIDE = 40;
  for (int i = 0; i < SIDE * SIDE; ++i) {
    const int x = 600 + (i % SIDE) * 1200, y = 600 + (i / SIDE) * 900;
    fig += QStringLiteral("# METADATA <id>%1</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t %2 %3 %4 %3 %4 %5 %2 %5 %2 %3\n")
               .arg(2 * i + 1)
               .arg(x)
               .arg(y)
               .arg(x + 300)
               .arg(y + 200);
    fig += QStringLiteral("# METADATA <id>%1</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=%2 targetLeftPointIdx=1/>\n"
                          "2 1 0 2 %3 7 40 -1 -1 0.000 0 0 -1 0 1 2\n"
                          "\t 1 1 2.00 90.00 180.00\n"
                          "\t %4 %5 %6 %5\n")
               .arg(2 * i + 2)
               .arg(2 * i + 1)
               .arg(i % 8)
               .arg(x + 300)
               .arg(y + 100)
               .arg(x + 800);
  }
  ASSERT_NO_FATAL_FAILURE(openOwnFigure(fig, QStringLiteral("linked-boxes.fig")));
  ASSERT_EQ(ctx->drawing.objects.size(), 2 * SIDE * SIDE);
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    obj->tagged = obj->subType == T_BOX;
  // The first point of each line, and where the box it follows has its
  // right side.
  auto linesFollow = [this](const char *what) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    for (qsizetype i = 0; i + 1 < top.size(); i += 2) {
      const FigPoint *corner = static_cast<FigLine *>(top.at(i))->points->next;
      const FigPoint *start = static_cast<FigLine *>(top.at(i + 1))->points;
      ASSERT_NE(start->link, nullptr) << what;
      ASSERT_EQ(start->x, corner->x) << what << ": line " << i / 2;
    }
  };
  const int x0 = static_cast<FigLine *>(ctx->drawing.objects.first())->points->x;
  auto step = [this](const char *what, const std::function<void()> &run) {
    run();
    EXPECT_TRUE(child->areaRepaintsPending()) << what << ": painted at once";
    paintedOut();
    expectWholeRedraw(what);
  };
  step("the move", [this] {
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(child, &right);
  });
  const int moved = static_cast<FigLine *>(ctx->drawing.objects.first())->points->x;
  EXPECT_GT(moved, x0);
  linesFollow("after the move");
  step("the undo", [this] { child->undo(); });
  EXPECT_EQ(static_cast<FigLine *>(ctx->drawing.objects.first())->points->x, x0);
  linesFollow("after the undo");
  step("the redo", [this] { child->redo(); });
  EXPECT_EQ(static_cast<FigLine *>(ctx->drawing.objects.first())->points->x, moved);
  linesFollow("after the redo");
}

// A small box under more page-sized boxes than one slice paints: its move,
// a change of its pen colour and its deletion, and that deletion's undo,
// each repaint the box's area a slice at a time, not in one piece, and end
// as a whole redraw paints them.
TEST_F(SlicedRedrawTest, AnEditUnderManyPageSizedObjectsRepaintsInSlices) {
  QString fig = QStringLiteral("#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
                               "-2\n1200 2\n");
  auto box = [&fig](int colour, int depth, int x0, int y0, int x1, int y1) {
    fig += QStringLiteral(
               "2 2 0 1 %1 7 %2 -1 -1 0.000 0 0 -1 0 0 5\n\t %3 %4 %5 %4 %5 %6 %3 %6 %3 %4\n")
               .arg(colour)
               .arg(depth)
               .arg(x0)
               .arg(y0)
               .arg(x1)
               .arg(y1);
  };
  box(0, 10, 9000, 7000, 9600, 7400);
  for (int i = 0; i < 1600; ++i)
    box(i % 8, 20 + i % 50, 1000 + 3 * i, 800 + 2 * i, 19000 - 3 * i, 14000 - 2 * i);
  ASSERT_NO_FATAL_FAILURE(openOwnFigure(fig, QStringLiteral("under-page-sized.fig")));
  FigObject *small = ctx->drawing.objects.value(0);
  ASSERT_NE(small, nullptr);
  ASSERT_EQ(small->penColor, 0);
  // The boxes beneath are painted by the slices, after the edit's event.
  auto inSlices = [this](const char *what, const std::function<void()> &edit) {
    const quint64 paintedBefore = redrawnObjectCount();
    edit();
    EXPECT_LT(redrawnObjectCount() - paintedBefore, 100u) << what << ": painted at once";
    EXPECT_TRUE(child->areaRepaintsPending()) << what << ": nothing waits";
    paintedOut();
    expectWholeRedraw(what);
  };

  small->tagged = true;
  ctx->curObject = small;
  inSlices("the move", [this] {
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(child, &right);
  });
  ASSERT_EQ(window->colorDlg->boundContext(), ctx);
  inSlices("the colour", [this] { window->colorDlg->onPencol(4); });
  EXPECT_EQ(small->penColor, 4);
  inSlices("the deletion", [this] {
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(child, &del);
  });
  EXPECT_FALSE(ctx->drawing.objects.contains(small));
  inSlices("the undo", [this] { child->undo(); });
  EXPECT_TRUE(ctx->drawing.objects.contains(small));
}

// Page-sized wide dashed lines and filled shapes under a few small areas
// far apart: the repaint of the areas lays what the lines cover within the
// areas alone, and of outlines the store does not hold works out what the
// areas show; the canvas ends as a whole redraw paints it, with the store
// holding the view's outlines, none of them, or a part.
TEST_F(SlicedRedrawTest, SmallAreasUnderPageSizedShapesWorkOutWhatTheyShow) {
  QString fig = QStringLiteral("#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
                               "-2\n1200 2\n");
  for (int i = 0; i < 120; ++i) {
    // A dashed line three pixels wide from corner to corner.
    fig += QStringLiteral("2 1 1 12 %1 7 %2 -1 -1 6.000 0 0 -1 0 0 2\n\t %3 1000 %4 44000\n")
               .arg(i % 8)
               .arg(20 + i % 50)
               .arg(1000 + 300 * i)
               .arg(59000 - 300 * i);
    // A shape filled with a pattern, reaching across the page.
    if (i % 3 == 0)
      fig += QStringLiteral("2 3 0 4 %1 %2 %3 -1 %4 0.000 0 0 -1 0 0 4\n\t %5 %6 %7 %8 %9 %10 "
                            "%5 %6\n")
                 .arg(i % 8)
                 .arg((i + 3) % 8)
                 .arg(30 + i % 40)
                 .arg(i % 2 ? 20 : 45)
                 .arg(500 + 200 * i)
                 .arg(800 + 150 * i)
                 .arg(58000 - 250 * i)
                 .arg(3000 + 100 * i)
                 .arg(30000 + 50 * i)
                 .arg(44000 - 120 * i);
  }
  const bool savedAntialiasing = otherPreferencesData.antialiasing;
  otherPreferencesData.antialiasing = true;
  ASSERT_NO_FATAL_FAILURE(openOwnFigure(fig, QStringLiteral("areas-under-page-sized.fig")));
  const QList<QRect> areas = {QRect(3000, 3000, 1800, 1200), QRect(18000, 6000, 2400, 900),
                              QRect(9000, 20000, 900, 2400), QRect(20000, 30000, 1500, 1500)};
  for (const qsizetype budget : {qsizetype(-1), qsizetype(0), qsizetype(20000)}) {
    SCOPED_TRACE(testing::Message() << "store budget " << budget);
    setKeptOutlineBudget(budget);
    child->redisplayCanvas();
    // The window's late events (its layout settling) may start the paint
    // again.
    for (int round = 0; round < 4; ++round) {
      QCoreApplication::processEvents();
      paintedOut();
    }
    const qint64 made = keptOutlinesMade();
    const qint64 within = outlinesMadeWithinClip();
    const unsigned areaRepaints = child->areaRepaints, starts = child->wholePaintStarts;
    child->repaintAreasLater(areas);
    paintedOut();
    ASSERT_EQ(child->wholePaintStarts, starts) << "a whole paint replaced the areas' repaint";
    ASSERT_EQ(child->areaRepaints - areaRepaints, 1u);
    const qint64 withinNow = outlinesMadeWithinClip() - within;
    if (budget >= 0) {
      EXPECT_GT(withinNow, 0) << "outlines not held were worked out whole";
      EXPECT_LE(withinNow, keptOutlinesMade() - made);
    }
    expectWholeRedraw("after the areas' repaint");
  }
  setKeptOutlineBudget(-1);
  otherPreferencesData.antialiasing = savedAntialiasing;
}

// Work that waits for the turns' share (reading the previews a paint asked
// for) is left the turns it needs while a whole paint goes on, rather than
// waiting for the paint's end; the canvas ends as a whole redraw.
TEST_F(SlicedRedrawTest, WorkWaitingForTheShareRunsWhileThePaintGoesOn) {
  // A share every slice uses up, however fast the host.
  const testsupport::TurnShareFor share(1);
  startPaint();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  constexpr int RUNS = 3;
  int duringPaint = 0, after = 0;
  std::function<void()> work = [&] {
    if (turnshare::left(SLICE_NS) == 0) {
      QTimer::singleShot(0, work);
      return;
    }
    const turnshare::Slice slice;
    ++(child->wholeRedrawUnderWay() ? duringPaint : after);
    if (duringPaint + after < RUNS)
      QTimer::singleShot(0, work);
  };
  QTimer::singleShot(0, work);
  ASSERT_TRUE(paintEnds());
  while (duringPaint + after < RUNS)
    QCoreApplication::processEvents();
  EXPECT_EQ(duringPaint, RUNS) << "the work waited for the paint's end";
  expectWholeRedraw("with the work run between its slices");
}

// A small box where more splines than one slice paints may reach by the
// room kept for their swing, but not by their curves: a nudge of the box
// hands its area to the slices as soon as the boxes show how many objects
// may reach it, without working out every curve to find that none paints
// there, and the canvas ends as a whole redraw paints it.
TEST_F(SlicedRedrawTest, AnAreaReachedByManyObjectsBoxesIsPaintedInSlicesUnmeasured) {
  QString fig = QStringLiteral("#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
                               "-2\n1200 2\n"
                               "2 2 0 1 0 7 10 -1 -1 0.000 0 0 -1 0 0 5\n"
                               "\t 9000 7000 9600 7000 9600 7400 9000 7400 9000 7000\n");
  // Long, nearly straight open interpolated splines well above the box.
  for (int i = 0; i < 1600; ++i)
    fig += QStringLiteral("3 2 0 1 %1 7 %2 -1 -1 0.000 0 0 0 3\n\t %3 %4 9300 %6 %5 %4\n"
                          "\t 0.000 -1.000 0.000\n")
               .arg(i % 8)
               .arg(20 + i % 50)
               .arg(1000 + 3 * i)
               .arg(1000 + 2 * i)
               .arg(18000 - 3 * i)
               .arg(1500 + 2 * i);
  ASSERT_NO_FATAL_FAILURE(openOwnFigure(fig, QStringLiteral("under-spline-swings.fig")));
  FigObject *small = ctx->drawing.objects.value(0);
  ASSERT_NE(small, nullptr);
  small->tagged = true;
  ctx->curObject = small;
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  // The first nudges find where the objects lie, as any repaints would.
  for (int i = 0; i < 4; ++i) {
    QApplication::sendEvent(child, &right);
    paintedOut();
  }
  const quint64 atOnce = redraw::partialRepaints;
  const quint64 later = redraw::laterRepaints;
  QApplication::sendEvent(child, &right);
  EXPECT_EQ(redraw::partialRepaints, atOnce) << "the area was painted at once";
  EXPECT_EQ(redraw::laterRepaints, later + 1) << "the area was not handed to the slices";
  EXPECT_TRUE(child->areaRepaintsPending()) << "nothing waits";
  paintedOut();
  expectWholeRedraw("the nudge");
}

TEST_F(SlicedRedrawTest, EscapeAndAToolChoiceDoNotWaitForThePaint) {
  polyline(QPoint(300, 300), QPoint(700, 500));
  tool(cmd::SelectObjects);
  FigObject *line = ctx->drawing.objects.last();
  line->tagged = true;
  startPaint();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(child, &escape);
  EXPECT_FALSE(line->tagged) << "Escape took the selection away";
  EXPECT_TRUE(child->wholeRedrawUnderWay()) << "Escape waited for the paint";
  tool(cmd::Polyline);
  EXPECT_EQ(cur_command, cmd::Polyline);
  EXPECT_TRUE(child->wholeRedrawUnderWay()) << "the tool choice waited for the paint";
  tool(cmd::SelectObjects);
  ASSERT_TRUE(paintEnds());
  expectWholeRedraw("after Escape and the tool choices");
}

// The marks of every object are looked at a few thousand at a time, after
// the objects: the markers of objects anywhere in the drawing's list show,
// as a paint in one go shows them.
TEST_F(SlicedRedrawTest, MarkersShowOnceThePaintEnds) {
  const QList<FigObject *> &objects = ctx->drawing.objects;
  ASSERT_GT(objects.size(), 9000);
  for (qsizetype i = 0; i < objects.size(); i += 97)
    objects[i]->marked = 1;
  child->finishPaint();
  QImage oneGo;
  {
    QPainter *canvas = ctx->painter;
    QImage scratch(child->backBuffer->size(), child->backBuffer->format());
    QPainter painter(&scratch);
    ctx->setPainter(&painter);
    redisplay_canvas(ctx);
    ctx->setPainter(canvas);
    oneGo = child->markerLayer.copy();
  }
  ASSERT_FALSE(oneGo.isNull());
  child->markerLayer.fill(Qt::transparent);
  startPaint();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  ASSERT_TRUE(paintEnds());
  EXPECT_TRUE(child->markerLayer == oneGo);
  EXPECT_FALSE(child->markerLayer == QImage(oneGo.size(), oneGo.format()));
}

// More small areas than the window keeps apart, in a few places far apart
// across the view (the arrived previews of a few parts of a dense view), are
// painted as one repaint that lays only the objects near them, not every
// object within their bounds; the canvas ends as a paint in one go.
TEST_F(SlicedRedrawTest, ManySmallAreasLayOnlyTheObjectsNearThem) {
  paintedOut();
  // What a paint of the whole view lays.
  const quint64 beforeWhole = redrawnObjectCount();
  child->redisplayCanvas();
  ASSERT_TRUE(paintEnds());
  const quint64 whole = redrawnObjectCount() - beforeWhole;
  ASSERT_GT(whole, 1000u);
  // Ten by ten areas in each of three places a tenth of the view across: at
  // the top left, in the middle and at the bottom right.
  const QRect view = child->viewFigArea();
  const int w = view.width() / 10, h = view.height() / 10;
  QList<QRect> areas;
  for (const QPoint corner :
       {view.topLeft(), view.center() - QPoint(w / 2, h / 2), view.bottomRight() - QPoint(w, h)})
    for (int row = 0; row < 10; ++row)
      for (int column = 0; column < 10; ++column)
        areas.append(QRect(corner + QPoint(column * w / 10, row * h / 10), QSize(w / 20, h / 20)));
  const unsigned areasBefore = child->areaRepaints;
  const quint64 beforeAreas = redrawnObjectCount();
  hooks::repaintAreasLater(ctx, areas);
  testsupport::waitUntil([this] { return !child->areaRepaintsPending(); });
  EXPECT_EQ(child->areaRepaints - areasBefore, 1u) << "the areas were painted as one";
  const quint64 laid = redrawnObjectCount() - beforeAreas;
  EXPECT_GT(laid, 0u);
  EXPECT_LT(laid, whole / 4) << "only the objects near the areas were laid";
  expectWholeRedraw("after the small areas were painted");
}

// Areas asked to be repainted during a whole paint (as arriving LaTeX
// previews ask) wait for it without sending it back to its start, and are
// then painted a slice at a time; the canvas ends as a paint in one go. Off
// the view they are dropped.
TEST_F(SlicedRedrawTest, AreasAskedDuringThePaintJoinItWithoutStartingItOver) {
  startPaint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  const unsigned startsBefore = child->wholePaintStarts;
  const unsigned areasBefore = child->areaRepaints;
  const QRect view = child->viewFigArea();
  const QRect middle(view.center() - QPoint(view.width() / 4, view.height() / 4), view.size() / 2);
  const QRect offView = view.translated(view.width() * 3, 0);
  for (int i = 0; i < 8 && child->wholeRedrawUnderWay(); ++i) {
    hooks::repaintAreasLater(ctx, {middle.translated(i * 100, i * 50), offView});
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(paintEnds());
  EXPECT_EQ(child->wholePaintStarts - startsBefore, 1u) << "the paint was never begun again";
  testsupport::waitUntil([this] { return !child->areaRepaintsPending(); });
  EXPECT_EQ(child->areaRepaints - areasBefore, 1u) << "the waiting areas were painted as one";
  expectWholeRedraw("after the areas were painted");

  // A large area alone paints in slices too, with events between them.
  startPaint();
  ASSERT_TRUE(paintEnds());
  setKeptOutlineBudget(-1);
  clearTextSprites();
  measureTextsAfresh();
  const unsigned slicesBefore = child->areaRepaintSlices;
  hooks::repaintAreasLater(ctx, {view, offView});
  EXPECT_TRUE(child->areaRepaintsPending()) << "nothing was painted at once";
  testsupport::waitUntil([this] { return !child->areaRepaintsPending(); });
  EXPECT_GE(child->areaRepaintSlices - slicesBefore, 2u);
  EXPECT_TRUE(child->holdsWholeRedraw());
  expectWholeRedraw("after the view was painted as an area");

  // An edit shown at once while the area paints is not painted over by
  // what the area's paint laid before it.
  setKeptOutlineBudget(-1);
  clearTextSprites();
  measureTextsAfresh();
  hooks::repaintAreasLater(ctx, {view});
  QCoreApplication::processEvents();
  ASSERT_TRUE(child->areaRepaintsPending());
  polyline(QPoint(200, 600), QPoint(800, 200));
  tool(cmd::SelectObjects);
  paintedOut();
  expectWholeRedraw("after an edit during the paint of an area");

  // Only off the view: nothing waits.
  hooks::repaintAreasLater(ctx, {offView});
  EXPECT_FALSE(child->areaRepaintsPending());
  // A new view drops what waits, as its whole paint covers it.
  hooks::repaintAreasLater(ctx, {middle});
  child->zoomIn();
  EXPECT_FALSE(child->areaRepaintsPending());
  child->zoomOut();
  ASSERT_TRUE(paintEnds());
  expectWholeRedraw("zoomed in and out with an area waiting");
}

TEST_F(SlicedRedrawTest, ClosingTheWindowDuringThePaintEndsIt) {
  startPaint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(child->wholeRedrawUnderWay());
  QPointer<QTChildFrm> closing(child);
  window->closeActiveChild();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull()) << "the window closed without waiting";
  // Its objects are freed in turns from the event loop, and all of them go:
  // no slice of the closed window's paint holds on to them.
  EXPECT_GE(objectsWaitingToBeFreed(), OBJECTS / 2);
  testsupport::waitUntil([] { return objectsWaitingToBeFreed() == 0; });
  child = nullptr;
}

} // namespace TRAZEL_UNITY_ID
