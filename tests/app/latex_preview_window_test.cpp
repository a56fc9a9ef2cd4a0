// LaTeX previews of a document window: the window shows at once with plain
// texts, each preview takes the place of its plain text without a trace of
// it, the previews of a batch are painted as one area of the view a slice at
// a time, those arriving off the view cost no paint, and closing the
// document or the whole main window while the batch runs ends its program
// and removes its folder.
#include "MainWindowFixture.h"
#include "Processes.h"
#include "TurnShareFor.h"
#include "Waiting.h"

#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/turnShare.h"
#include "render/redrawCount.h"
#include "render/texBatch.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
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

  // A figure of LaTeX texts in rows of ten, by default 300 of them in the
  // first screen.
  QString writeFigure(int texts = 300, int across = 900, int down = 250) const {
    QByteArray fig = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
    for (int i = 0; i < texts; ++i)
      fig += QStringLiteral("4 0 0 50 -1 0 12 0.0000 2 135 450 %1 %2 $z_{%3}$\\001\n")
                 .arg(600 + (i % 10) * across)
                 .arg(600 + (i / 10) * down)
                 .arg(i)
                 .toLatin1();
    const QString path = base + QStringLiteral("/texts.fig");
    EXPECT_TRUE(testsupport::writeFile(path, fig));
    return path;
  }

  QStringList previewFolders() const {
    return QDir(base).entryList({QStringLiteral("trazel-tex-*")}, QDir::Dirs);
  }

  // Opens the figure at path in a window of 1000 x 800; the document, or
  // null.
  QTChildFrm *openInWindow(const QString &path) {
    window->resize(1000, 800);
    window->openFile(path.toUtf8().constData());
    return active();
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

  // A legend-like figure: rows of LaTeX texts (every seventh one LaTeX
  // rejects) over page-wide dashed and thick lines at the top left of the
  // page, and the lines alone again far to the right, off the first view.
  QString writeMixedFigure(int texts) const {
    QByteArray fig = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
    for (const int left : {0, FAR_RIGHT}) {
      for (int i = 0; i < 6; ++i)
        fig += QStringLiteral("2 1 %1 %2 0 7 60 -1 -1 4.000 0 0 -1 0 0 2\n\t %3 %4 %5 %6\n")
                   .arg(i % 2)
                   .arg(1 + i % 3)
                   .arg(left + 300)
                   .arg(500 + i * 900)
                   .arg(left + 11000)
                   .arg(5500 - i * 700)
                   .toLatin1();
      for (int i = 0; left == 0 && i < texts; ++i) {
        const QString body = i % 7 == 3 ? QStringLiteral("$\\\\nosuchmacro{%1}$").arg(i)
                                        : QStringLiteral("$y_{%1}^2$").arg(i);
        fig += QStringLiteral("4 0 0 50 -1 0 12 0.0000 2 135 450 %1 %2 %3\\001\n")
                   .arg(left + 600 + (i % 8) * 1200)
                   .arg(600 + (i / 8) * 400)
                   .arg(body)
                   .toLatin1();
      }
    }
    const QString path = base + QStringLiteral("/mixed.fig");
    EXPECT_TRUE(testsupport::writeFile(path, fig));
    return path;
  }

  // Runs the event loop until the batch is idle and every area it asked to
  // repaint is painted.
  // A whole paint asks for the previews of its texts as its slices reach
  // them, and arrived previews repaint their areas: the view has settled
  // once it has painted out with no preview left to come.
  static void settle(QTChildFrm *doc) {
    do {
      childframetest::paintedOut(doc);
      waitForTexPreviews(doc->figContext);
    } while (doc->paintPending());
  }

  // How many texts within the view show their preview.
  static int previewsShown(QTChildFrm *doc) {
    const QRect view = doc->viewFigArea();
    int shown = 0;
    for (FigObject *o : std::as_const(doc->figContext->drawing.objects))
      if (o->objectType == O_TEXT &&
          view.contains(static_cast<FigText *>(o)->x, static_cast<FigText *>(o)->y))
        shown += static_cast<FigText *>(o)->images[0].isEmpty() ? 0 : 1;
    return shown;
  }

  // The canvas equals a whole redraw of the same view.
  static void expectWholeRedraw(QTChildFrm *doc, const char *what) {
    const QImage shown = doc->shownCanvas();
    doc->redisplayCanvas();
    const QImage redrawn = doc->shownCanvas();
    QRect differs;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != redrawn.pixel(x, y))
          differs |= QRect(x, y, 1, 1);
    EXPECT_TRUE(differs.isEmpty())
        << what << ": the canvas differs from a whole redraw within " << differs.x() << ", "
        << differs.y() << ", " << differs.width() << " x " << differs.height();
  }

  static constexpr int FAR_RIGHT = 60000;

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
  QTChildFrm *doc = openInWindow(path);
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

// The previews of a batch are painted as one area a slice at a time after
// they arrive, not one repaint per text at once; the canvas then equals a
// whole redraw, and again after an edit of a text.
TEST_F(LatexWindowTest, ABatchOfPreviewsPaintsAsOneAreaAndEndsAsAWholeRedraw) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  constexpr int TEXTS = 48;
  const QString path = writeMixedFigure(TEXTS);
  QTChildFrm *doc = openInWindow(path);
  ASSERT_NE(doc, nullptr);
  CFigContext *ctx = doc->figContext;
  doc->finishPaint();
  const unsigned areasBefore = doc->areaRepaints;
  const unsigned requestsBefore = doc->areaRequests;
  const unsigned notedBefore = doc->areasNoted;
  settle(doc);
  int shown = 0, failed = 0;
  const QRect view = doc->viewFigArea();
  for (FigObject *o : std::as_const(ctx->drawing.objects)) {
    auto *t = static_cast<FigText *>(o);
    if (o->objectType != O_TEXT || !view.contains(t->x, t->y))
      continue;
    (t->text.contains(QStringLiteral("nosuchmacro")) ? failed : shown) +=
        t->images[0].isEmpty() ? 0 : 1;
  }
  EXPECT_GT(shown, TEXTS / 2) << "the previews in the view show";
  EXPECT_EQ(failed, 0) << "the texts LaTeX rejects stay plain";
  EXPECT_GT(doc->areaRepaints, areasBefore) << "the arrivals were painted";
  // How many slices the previews arrive in depends on the host's speed; what
  // does not is that the texts of a slice are asked as one request, and that
  // a request never paints more than once.
  const unsigned paints = doc->areaRepaints - areasBefore;
  const unsigned requests = doc->areaRequests - requestsBefore;
  const unsigned noted = doc->areasNoted - notedBefore;
  EXPECT_GE(noted, unsigned(shown)) << "every preview's area was asked";
  EXPECT_LE(paints, requests) << "one area a request, not one a text";
  EXPECT_LT(requests, noted) << "the texts of a slice are asked together";
  expectWholeRedraw(doc, "after the previews arrived");

  // A text moved a pixel: its area is painted again from its preview.
  window->toolPalette->buttonFor(cmd::SelectObjects)->click();
  for (FigObject *o : std::as_const(ctx->drawing.objects))
    if (o->objectType == O_TEXT &&
        view.contains(static_cast<FigText *>(o)->x, static_cast<FigText *>(o)->y) &&
        !static_cast<FigText *>(o)->images[0].isEmpty()) {
      o->tagged = true;
      break;
    }
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(doc, &right);
  settle(doc);
  expectWholeRedraw(doc, "after a text moved");
}

// A whole paint asks for the previews of all its texts before latex runs,
// so that one run typesets them however many slices the paint takes; the
// previews one GhostScript run makes are repainted together, and only where
// they lie, not over the bounds of texts spread across the view.
TEST_F(LatexWindowTest, TheViewsTextsTypesetInOneRunAndRepaintOnlyWhereTheyLie) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  // Texts an inch apart: most of the view lies between them.
  QTChildFrm *doc = openInWindow(writeFigure(100, 1200, 1200));
  ASSERT_NE(doc, nullptr);
  CFigContext *ctx = doc->figContext;
  settle(doc);
  TexPreviewBatch *batch = texPreviewBatch(ctx, false);
  ASSERT_NE(batch, nullptr);
  const int shown = previewsShown(doc);
  EXPECT_GT(shown, 20) << "the previews in the view show";
  EXPECT_EQ(batch->typesetRuns(), 1u) << "one latex run for the texts of the view";
  EXPECT_LE(doc->areaRequests, batch->renderRuns())
      << "the previews of a GhostScript run are repainted together";
  EXPECT_LE(doc->areaRepaints, doc->areaRequests);
  const quint64 viewPixels = quint64(doc->backBuffer->width()) * quint64(doc->backBuffer->height());
  EXPECT_LT(doc->areaRepaintPixels, viewPixels / 2) << "only the previews' own areas repainted";
  expectWholeRedraw(doc, "after the previews arrived");
}

// The pages of a GhostScript run are read a slice at a time; where their
// previews lie is looked for once all are read, in one walk over the
// drawing, which puts together the LaTeX source only of texts whose string
// an arrived preview holds. A share each slice uses up reads the pages in
// as many slices as it can.
TEST_F(LatexWindowTest, ArrivedPreviewsAreLookedForInOneWalkARun) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  const testsupport::TurnShareFor share(1);
  constexpr int TEXTS = 300;
  QTChildFrm *doc = openInWindow(writeFigure(TEXTS));
  ASSERT_NE(doc, nullptr);
  CFigContext *ctx = doc->figContext;
  settle(doc);
  TexPreviewBatch *batch = texPreviewBatch(ctx, false);
  ASSERT_NE(batch, nullptr);
  const int shown = previewsShown(doc);
  EXPECT_GT(shown, 100) << "the previews in the view show";
  EXPECT_GE(batch->renderRuns(), 1u);
  EXPECT_LE(batch->arrivalWalks(), batch->renderRuns()) << "one walk a GhostScript run";
  EXPECT_LE(batch->arrivalSourcesMade(), quint64(TEXTS) * batch->renderRuns())
      << "a walk puts each text's source together at most once";
  expectWholeRedraw(doc, "after the previews arrived");

  // A text whose string no arrived preview holds is passed over: one text
  // changed, and its preview's walk puts together its source alone.
  FigText *changed = nullptr;
  for (FigObject *o : std::as_const(ctx->drawing.objects))
    if (o->objectType == O_TEXT &&
        doc->viewFigArea().contains(static_cast<FigText *>(o)->x, static_cast<FigText *>(o)->y)) {
      changed = static_cast<FigText *>(o);
      break;
    }
  ASSERT_NE(changed, nullptr);
  const unsigned walksBefore = batch->arrivalWalks();
  const quint64 madeBefore = batch->arrivalSourcesMade();
  // As an edit of its string: its old place and its new one repainted.
  hooks::refreshObjects(ctx, {changed}, true);
  changed->text = QStringLiteral("$w_{1}$");
  changed->disposeImages();
  pf_textwidth(ctx, changed, ctx->zoom);
  hooks::refreshObjects(ctx, {changed}, false);
  settle(doc);
  EXPECT_FALSE(changed->images[0].isEmpty()) << "the changed text's preview shows";
  EXPECT_GE(batch->arrivalWalks(), walksBefore + 1);
  EXPECT_LE(batch->arrivalSourcesMade() - madeBefore, quint64(batch->arrivalWalks() - walksBefore))
      << "only the changed text's source was put together";
  expectWholeRedraw(doc, "after the changed text's preview arrived");
}

// The other colours of the texts are typeset for no one waiting: their
// latex waits while the window paints or shows arrived previews, with which
// it would share the processor, and runs once the view is painted.
TEST_F(LatexWindowTest, TheOtherColoursWaitWhileTheWindowPaints) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  QTChildFrm *doc = openInWindow(writeFigure(300));
  ASSERT_NE(doc, nullptr);
  CFigContext *ctx = doc->figContext;
  QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(dispatcher, nullptr);
  int aheadTurns = 0, aheadWhilePainting = 0;
  auto turn = [&] {
    const TexPreviewBatch *batch = texPreviewBatch(ctx, false);
    if (!batch || !batch->typesettingAhead())
      return;
    ++aheadTurns;
    if (doc->paintPending())
      ++aheadWhilePainting;
  };
  const QMetaObject::Connection awake =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, turn);
  settle(doc);
  testsupport::waitUntil([&] {
    const TexPreviewBatch *batch = texPreviewBatch(ctx, false);
    return batch && batch->typesettingAhead();
  });
  QObject::disconnect(awake);
  EXPECT_GT(aheadTurns, 0) << "the other colours were typeset";
  EXPECT_EQ(aheadWhilePainting, 0)
      << "turns the other colours were typeset while the window painted";
  expectWholeRedraw(doc, "after the previews arrived");
}

// The slices of a whole paint, of the repaint of arrived previews, of
// reading GhostScript's pages and of looking for where they lie share the
// turns of the event loop: the canvas's take their own time, and the others
// wait. With a share each slice uses up, a slice
// of the preview batch never runs in the turn right after one that ran a
// slice (within a turn the order is the loop's), however many kinds of work
// are due at once, and the view still ends as a whole redraw with its
// previews shown.
TEST_F(LatexWindowTest, SlicesOfEveryKindShareTheTurnsTheyRunIn) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  const testsupport::TurnShareFor share(1);
  // Each turn of the loop is told as it wakes or is about to wait; the
  // slices run since the turn before are counted there.
  QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(dispatcher, nullptr);
  quint64 slicesBefore = turnshare::slices();
  quint64 yieldingBefore = turnshare::yieldingSlices();
  int turnsSinceSlices = 2;
  int crowdedTurns = 0;
  int yieldingTurns = 0;
  auto turn = [&] {
    const quint64 ran = turnshare::slices() - slicesBefore;
    const quint64 yielding = turnshare::yieldingSlices() - yieldingBefore;
    slicesBefore += ran;
    yieldingBefore += yielding;
    if (ran == 0) {
      ++turnsSinceSlices;
      return;
    }
    if (yielding > 0) {
      ++yieldingTurns;
      if (turnsSinceSlices < 2)
        ++crowdedTurns;
    }
    turnsSinceSlices = 1;
  };
  const QMetaObject::Connection awake =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, turn);
  const QMetaObject::Connection blocking =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, turn);

  QTChildFrm *doc = openInWindow(writeMixedFigure(40));
  ASSERT_NE(doc, nullptr);
  settle(doc);
  doc->zoomOut();
  settle(doc);
  QObject::disconnect(awake);
  QObject::disconnect(blocking);

  const int shown = previewsShown(doc);
  EXPECT_GT(shown, 20) << "the previews in the view show";
  EXPECT_GT(yieldingTurns, 2) << "the batch's work ran in slices";
  EXPECT_EQ(crowdedTurns, 0) << "turns that ran a slice of the batch right after a turn that "
                                "ran a slice";
  expectWholeRedraw(doc, "after the previews arrived at the new zoom");
}

// Previews that arrive while their texts are off the view paint nothing;
// they show when the view comes back to them.
TEST_F(LatexWindowTest, PreviewsArrivingOffTheViewCostNoPaint) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  const QString path = writeMixedFigure(40);
  QTChildFrm *doc = openInWindow(path);
  ASSERT_NE(doc, nullptr);
  CFigContext *ctx = doc->figContext;
  doc->finishPaint();
  // The window's layout settles (its resizes repaint the view) before the
  // previews can arrive: they wait for their programs.
  for (int round = 0; round < 4; ++round)
    QCoreApplication::sendPostedEvents();
  doc->finishPaint();
  TexPreviewBatch *batch = texPreviewBatch(ctx, false);
  ASSERT_NE(batch, nullptr);
  ASSERT_FALSE(batch->idle()) << "the previews were asked for and have not arrived";
  // To the lines far right, where no text is in view.
  const int shiftX =
      doc->viewFigArea().width() < FAR_RIGHT
          ? int(std::lround((FAR_RIGHT + 11500) * ctx->zoom * ctx->pixPerInchX / 1200.0)) -
                doc->backBuffer->width()
          : 0;
  doc->scrollCanvasTo(shiftX, ctx->shiftY);
  for (int round = 0; round < 4; ++round)
    QCoreApplication::sendPostedEvents();
  doc->finishPaint();
  const QRect farView = doc->viewFigArea();
  for (FigObject *o : std::as_const(ctx->drawing.objects)) {
    if (o->objectType == O_TEXT) {
      ASSERT_FALSE(farView.contains(static_cast<FigText *>(o)->x, static_cast<FigText *>(o)->y))
          << "no text in the far view";
    }
  }
  const unsigned slicesBefore = doc->areaRepaintSlices;
  const quint64 paintedBefore = redrawnObjectCount();
  waitForTexPreviews(ctx);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc->areaRepaintSlices, slicesBefore) << "arrivals off the view painted nothing";
  EXPECT_EQ(redrawnObjectCount(), paintedBefore) << "no object was painted for them";
  EXPECT_FALSE(doc->areaRepaintsPending());
  doc->scrollCanvasTo(0, ctx->shiftY);
  settle(doc);
  const int shown = previewsShown(doc);
  EXPECT_GT(shown, 20) << "the previews show once the view is back";
  expectWholeRedraw(doc, "back at the texts");
}

} // namespace TRAZEL_UNITY_ID
