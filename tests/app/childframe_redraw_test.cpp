// Partial repaints of the document window leave the same canvas as a full
// redraw: an object moved and moved back through the undo history leaves no
// ink behind, even where its curve swings far outside its points.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "app/childFrameHooks.h"
#include "app/globals.h"
#include "bench/realFigure.h"
#include "model/actions.h"
#include "model/hooks.h"
#include "model/u_translate.h"
#include "model/u_undo.h"
#include "model/w_layers.h"

#include <QImage>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// The first pixel where two images differ, or (-1, -1).
QPoint firstDifference(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return QPoint(0, 0);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QPoint(x, y);
  return QPoint(-1, -1);
}

// The first pixel where the document window's canvas, as shown with its
// markers, differs from a whole redraw, or (-1, -1); the canvas holds the
// whole redraw afterwards.
QPoint differenceFromWholeRedraw(QTChildFrm *frame) {
  const QImage before = frame->shownCanvas();
  frame->redisplayCanvas();
  return firstDifference(before, frame->shownCanvas());
}

// Scroll steps of every direction and size within a window, along one axis
// and both.
struct ScrollStep {
  int dx, dy;
};
const ScrollStep SCROLL_STEPS[] = {{20, 0}, {0, -20}, {-7, 13}, {1, -1}, {37, 41}, {-3, 0},
                                   {0, 2},  {-60, 0}, {5, 0},   {0, 9},  {-11, 0}, {0, -31}};

// Opens path in the document window at the given size, grid off, with every
// n-th object marked.
void openMarked(QTChildFrm *frame, const QString &path, int width, int height, int n) {
  ASSERT_TRUE(frame->loadFile(path));
  frame->resize(width, height);
  QApplication::processEvents();
  CFigContext *ctx = frame->figContext;
  ctx->gridOn = false;
  for (int i = 0; i < ctx->drawing.objects.size(); i += n)
    ctx->drawing.objects.at(i)->marked = 1;
}

} // namespace

TEST_F(ChildFrameTest, MovingASwingingSplineAndUndoingLeavesNoInkBehind) {
  installDocumentWindowHooks();
  frame->resize(900, 700);
  QApplication::processEvents();
  ctx->showMargin = false;
  ctx->gridOn = false;
  FigSpline *spline = testsupport::makeSwingingSpline(1);
  spline->penColor = 0;
  spline->depth = 50;
  // A filled box below it, so a stale repaint shows on colour too.
  FigLine *box = testsupport::makeBox(2, 2000, 2000, 5000, 5000);
  box->thickness = 2;
  box->areaFill = 10;
  box->fillColor = 4;
  box->depth = 60;
  ctx->drawing.objects.append(box);
  ctx->drawing.objects.append(spline);
  add_depth(ctx, O_POLYLINE, 60);
  add_depth(ctx, O_SPLINE, 50);
  frame->redisplayCanvas();

  struct Move {
    int dx, dy;
  } moves[] = {{2400, 900}, {-1800, 1500}, {300, -2700}};
  for (const Move &m : moves) {
    // A move as a command makes it: repaint the old place without the
    // object, translate, repaint the new place, record the step.
    frame->refreshObjArea(spline, true);
    translate_object(spline, m.dx, m.dy);
    frame->refreshObjArea(spline, false);
    ctx->undoQueue.addAction(
        new testsupport::MoveInPlace(spline, &ctx->drawing.objects, m.dx, m.dy));
    QPoint at = differenceFromWholeRedraw(frame.get());
    EXPECT_EQ(at.x(), -1) << "after moving by " << m.dx << ", " << m.dy << ": pixel " << at.x()
                          << ", " << at.y() << " differs from a full redraw";

    frame->undo();
    at = differenceFromWholeRedraw(frame.get());
    EXPECT_EQ(at.x(), -1) << "after undoing the move by " << m.dx << ", " << m.dy << ": pixel "
                          << at.x() << ", " << at.y() << " differs from a full redraw";
  }
}

namespace {

// Dashed wide lines with arrows, pattern fills, turned texts, a dotted arc
// and a dashed interpolated spline, spread over the first screens.
const char SCROLL_FIGURE[] = "#FIG 3.2\n"
                             "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                             "2 1 1 4 0 7 50 -1 -1 6.000 0 0 -1 1 1 3\n"
                             "\t1 1 2.00 120.00 240.00\n"
                             "\t2 2 3.00 150.00 180.00\n"
                             "\t 600 600 3000 1800 5400 900\n"
                             "2 2 0 2 1 2 60 -1 45 0.000 0 0 -1 0 0 5\n"
                             "\t 1200 2400 4800 2400 4800 4800 1200 4800 1200 2400\n"
                             "1 1 2 3 4 5 55 -1 50 4.000 1 0.3000 6000 3000 1500 900 6000 3000 "
                             "7500 3900\n"
                             "4 0 0 40 -1 0 24 0.7854 4 300 1500 3000 6000 Turned text\\001\n"
                             "4 1 4 40 -1 2 18 1.5708 4 250 1200 6600 5400 Upright\\001\n"
                             "5 1 1 3 0 7 45 -1 -1 5.000 0 1 1 0 4500.000 7500.000 3300 7500 "
                             "4500 6300 5700 7500\n"
                             "\t1 1 2.00 120.00 240.00\n"
                             "3 2 3 2 2 7 50 -1 -1 3.000 0 0 1 5\n"
                             "\t0 0 1.00 90.00 180.00\n"
                             "\t 600 6600 1800 8400 3000 6900 4200 9000 5400 8100\n"
                             "\t 0.000 -1.000 -1.000 -1.000 0.000\n";

// Opens SCROLL_FIGURE, written under `name`, in the document window at
// 500 x 400 with the window's hooks.
void openScrollFigure(QTChildFrm *frame, const char *name) {
  installDocumentWindowHooks();
  const QString path = testsupport::tempPath(name);
  ASSERT_TRUE(testsupport::writeFile(path, SCROLL_FIGURE));
  ASSERT_TRUE(frame->loadFile(path));
  frame->resize(500, 400);
  QApplication::processEvents();
}

} // namespace

// A scroll shifts the canvas image and paints only the strips it brings
// into view; the canvas must then be what a whole redraw at the new place
// paints, for steps of a pixel, steps past the window and chained steps.
TEST_F(ChildFrameTest, ScrolledCanvasMatchesAWholeRedraw) {
  ASSERT_NO_FATAL_FAILURE(openScrollFigure(frame.get(), "scroll-figure.fig"));
  ASSERT_GE(ctx->drawing.objects.size(), 7);
  ctx->gridOn = false;
  ctx->showMargin = true;
  ctx->drawing.objects.first()->marked = 1;

  struct Step {
    int dx, dy;
  } steps[] = {{40, 0}, {0, -25},  {-7, 13},  {1, -1},   {170, 120}, {-3, 0},
               {0, 2},  {-260, 0}, {0, -350}, {2000, 0}, {0, -900},  {-1500, -1200}};
  unsigned shiftedThin = 0;
  // At a quarter the lines are a pixel wide, which the engine draws
  // otherwise.
  for (const float zoom : {1.0f, 0.25f})
    for (bool antialiasing : {true, false}) {
      otherPreferencesData.antialiasing = antialiasing;
      ctx->zoom = zoom;
      ctx->shiftX = -30;
      ctx->shiftY = -20;
      frame->redisplayCanvas();
      frame->finishPaint();
      for (const Step &s : steps) {
        const int w = frame->backBuffer->width();
        const int h = frame->backBuffer->height();
        const bool within = std::abs(s.dx) < w && std::abs(s.dy) < h;
        const unsigned shifted = frame->shiftedScrolls;
        // Twice: the second step shifts a canvas the first one shifted.
        frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
        frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
        // Thin dashed lines crossing the window's edges are redrawn whole.
        if (zoom == 1.0f)
          EXPECT_EQ(frame->shiftedScrolls - shifted, within ? 2u : 0u)
              << "step " << s.dx << ", " << s.dy;
        else if (!within)
          EXPECT_EQ(frame->shiftedScrolls, shifted) << "step " << s.dx << ", " << s.dy;
        else
          shiftedThin += frame->shiftedScrolls - shifted;
        const QPoint at = differenceFromWholeRedraw(frame.get());
        EXPECT_EQ(at.x(), -1) << "zoom " << zoom << ", antialiasing " << antialiasing << ", step "
                              << s.dx << ", " << s.dy << ": pixel " << at.x() << ", " << at.y()
                              << " differs from a whole redraw";
      }
    }

  EXPECT_GT(shiftedThin, 0u) << "no scroll with thin lines shifted the canvas";

  // The engine cuts a slanted line a pixel wide at the image's edge and lays
  // the rest of it from the cut, so a thin solid line crossing the window's
  // edge is redrawn whole too.
  const QString thinPath = testsupport::tempPath("scroll-thin.fig");
  ASSERT_TRUE(testsupport::writeFile(
      thinPath, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 3\n"
                "\t -2400 -1500 2950 6130 9000 -700\n"
                "1 3 0 1 4 7 50 -1 -1 0.000 1 0.0000 2000 2000 4000 4000 2000 2000 6000 2000\n"));
  ASSERT_TRUE(frame->loadFile(thinPath));
  ctx->gridOn = false;
  for (bool antialiasing : {true, false}) {
    otherPreferencesData.antialiasing = antialiasing;
    ctx->zoom = 1.0f;
    ctx->shiftX = 0;
    ctx->shiftY = 0;
    frame->redisplayCanvas();
    frame->finishPaint();
    for (const Step &s : {Step{40, 0}, Step{0, 37}, Step{-13, 21}, Step{3, -5}}) {
      frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
      const QPoint at = differenceFromWholeRedraw(frame.get());
      EXPECT_EQ(at.x(), -1) << "thin lines, antialiasing " << antialiasing << ", step " << s.dx
                            << ", " << s.dy << ": pixel " << at.x() << ", " << at.y()
                            << " differs from a whole redraw";
    }
  }
  ASSERT_TRUE(frame->loadFile(testsupport::tempPath("scroll-figure.fig")));
  ctx->gridOn = false;
  ctx->showMargin = true;

  // Whatever changed the view or was painted since the last whole redraw
  // makes a scroll redraw everything.
  struct Change {
    const char *what;
    std::function<void()> make;
  } changes[] = {
      {"zoom", [&] { ctx->zoom = 1.5f; }},
      {"grid", [&] { ctx->gridOn = true; }},
      {"page border", [&] { ctx->showMargin = false; }},
      {"paint of an object", [&] { frame->refreshObjArea(ctx->drawing.objects.at(1), true); }},
  };
  for (const Change &c : changes) {
    frame->redisplayCanvas();
    frame->finishPaint();
    c.make();
    const unsigned shifted = frame->shiftedScrolls;
    frame->scrollCanvasTo(ctx->shiftX + 11, ctx->shiftY - 9);
    EXPECT_EQ(frame->shiftedScrolls, shifted) << c.what;
    EXPECT_EQ(differenceFromWholeRedraw(frame.get()).x(), -1) << c.what;
    ctx->zoom = 1.0f;
    ctx->gridOn = false;
    ctx->showMargin = true;
  }
}

// Small thin and dashed objects all over the page, as in a drawing seen from
// afar: many cross the window's edges at every scroll. The scroll shifts the
// canvas anyway and paints again only the bands along the edges where such
// strokes lie, and the canvas is still what a whole redraw paints, markers
// included.
TEST_F(ChildFrameTest, ScrollWithThinStrokesAcrossTheEdgesShiftsAndMatchesAWholeRedraw) {
  installDocumentWindowHooks();
  QString fig = QStringLiteral("#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                               "1200 2\n");
  int n = 0;
  for (int y = -600; y < 16000; y += 570)
    for (int x = -600; x < 20000; x += 610, ++n) {
      switch (n % 4) {
      case 0: // a slanted solid hairline
        fig += QStringLiteral("2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t %1 %2 %3 %4\n")
                   .arg(x)
                   .arg(y)
                   .arg(x + 430)
                   .arg(y + 170);
        break;
      case 1: // a dashed open polyline
        fig += QStringLiteral("2 1 1 1 1 7 50 -1 -1 4.000 0 0 -1 0 0 3\n\t %1 %2 %3 %4 %5 %6\n")
                   .arg(x)
                   .arg(y + 300)
                   .arg(x + 200)
                   .arg(y)
                   .arg(x + 450)
                   .arg(y + 260);
        break;
      case 2: // a thin circle
        fig += QStringLiteral("1 3 0 1 4 7 50 -1 -1 0.000 1 0.0000 %1 %2 200 200 %1 %2 %3 %2\n")
                   .arg(x + 200)
                   .arg(y + 200)
                   .arg(x + 400);
        break;
      default: // a dotted filled box
        fig += QStringLiteral("2 2 2 1 2 3 45 -1 30 3.000 0 0 -1 0 0 5\n"
                              "\t %1 %2 %3 %2 %3 %4 %1 %4 %1 %2\n")
                   .arg(x)
                   .arg(y)
                   .arg(x + 380)
                   .arg(y + 290);
        break;
      }
    }
  const QString path = testsupport::tempPath("scroll-thin-many.fig");
  ASSERT_TRUE(testsupport::writeFile(path, fig.toLatin1()));
  openMarked(frame.get(), path, 500, 400, 7);
  ctx->showMargin = true;
  // Steps along one axis leave the edges along it where they were on the
  // page: strokes crossing only those keep their pixels.
  for (const float zoom : {1.0f, 0.5f, 0.37f})
    for (bool antialiasing : {true, false}) {
      otherPreferencesData.antialiasing = antialiasing;
      ctx->zoom = zoom;
      ctx->shiftX = 10;
      ctx->shiftY = 10;
      frame->redisplayCanvas();
      frame->finishPaint();
      for (const ScrollStep &s : SCROLL_STEPS) {
        const unsigned shifted = frame->shiftedScrolls;
        frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
        frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
        EXPECT_EQ(frame->shiftedScrolls - shifted, 2u)
            << "zoom " << zoom << ", step " << s.dx << ", " << s.dy;
        const QPoint at = differenceFromWholeRedraw(frame.get());
        EXPECT_EQ(at.x(), -1) << "zoom " << zoom << ", antialiasing " << antialiasing << ", step "
                              << s.dx << ", " << s.dy << ": pixel " << at.x() << ", " << at.y()
                              << " differs from a whole redraw";
      }
    }
}

// The drawing-like benchmark figure scrolled at four zooms with
// antialiasing on and off: every scroll shifts the canvas, and what it shows
// is a whole redraw's picture to the eye. The engine lays a dash's end, or
// the antialiased edge of a thick dashed stroke, a little otherwise at
// places a whole pixel apart: a lone pixel of a dash, or an edge a few
// levels lighter, which no eye sees. Anything more (a stroke or a fill
// missing or left behind, which differs in neighbouring pixels) fails.
TEST_F(ChildFrameTest, ScrolledDrawingLikeFigureShowsWhatAWholeRedrawShows) {
  installDocumentWindowHooks();
  const QString path = testsupport::tempPath("real.fig");
  ASSERT_TRUE(realfigure::write(path, realfigure::OBJECT_COUNT));
  openMarked(frame.get(), path, 520, 430, 5);
  for (const float zoom : {0.1f, 0.25f, 1.0f, 3.0f})
    for (const bool antialiasing : {true, false}) {
      otherPreferencesData.antialiasing = antialiasing;
      ctx->zoom = zoom;
      ctx->shiftX = static_cast<int>(realfigure::FIG_W / 2 * zoom / 15) - 260;
      ctx->shiftY = static_cast<int>(realfigure::FIG_H / 2 * zoom / 15) - 215;
      // Only a finished whole redraw is shifted on a scroll.
      frame->redisplayCanvas();
      frame->finishPaint();
      for (const ScrollStep &s : SCROLL_STEPS) {
        const unsigned shifted = frame->shiftedScrolls;
        frame->scrollCanvasTo(ctx->shiftX + s.dx, ctx->shiftY + s.dy);
        EXPECT_EQ(frame->shiftedScrolls - shifted, 1u)
            << "zoom " << zoom << ", step " << s.dx << ", " << s.dy;
        const QImage scrolled = frame->shownCanvas();
        frame->redisplayCanvas();
        const QImage redrawn = frame->shownCanvas();
        // Differences beyond a few levels, and those of them with such a
        // neighbour.
        const int w = scrolled.width(), h = scrolled.height();
        auto differs = [&](int x, int y) {
          if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
          const QRgb a = scrolled.pixel(x, y), b = redrawn.pixel(x, y);
          return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                           std::abs(qBlue(a) - qBlue(b))}) > 16;
        };
        int lone = 0, joined = 0;
        QPoint where;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (!differs(x, y))
              continue;
            bool neighbour = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
              for (int nx = x - 1; nx <= x + 1; ++nx)
                neighbour |= (nx != x || ny != y) && differs(nx, ny);
            (neighbour ? joined : lone) += 1;
            where = QPoint(x, y);
          }
        EXPECT_EQ(joined, 0) << "zoom " << zoom << ", antialiasing " << antialiasing << ", step "
                             << s.dx << ", " << s.dy << ": pixel " << where.x() << ", "
                             << where.y();
        EXPECT_LE(lone, 4) << "zoom " << zoom << ", antialiasing " << antialiasing << ", step "
                           << s.dx << ", " << s.dy;
      }
    }
}

// An area repaint that cuts the turned ellipse with a pattern fill, at
// places across it and from several window positions, leaves the canvas a
// whole redraw paints: the engine would begin the pattern's rows where the
// area cuts them.
TEST_F(ChildFrameTest, AnAreaCuttingATurnedPatternFillLooksLikeAWholeRedraw) {
  ASSERT_NO_FATAL_FAILURE(openScrollFigure(frame.get(), "turned-pattern.fig"));
  ctx->gridOn = false;
  ctx->zoom = 1.0f;
  // The ellipse reaches from about x 4,500 to 7,500 and y 2,100 to 3,900.
  for (const int shiftX : {-30, 3, 174})
    for (int x = 4400; x < 7600; x += 230) {
      ctx->shiftX = shiftX;
      ctx->shiftY = 7;
      frame->redisplayCanvas();
      frame->finishPaint();
      hooks::refreshArea(ctx, x, 2000, x + 400, 4000);
      frame->finishPaint();
      const QPoint at = differenceFromWholeRedraw(frame.get());
      EXPECT_EQ(at, QPoint(-1, -1)) << "window at " << shiftX << ", area from x " << x;
    }
}

// A paste begins in a paint bracket without antialiasing, for its floating
// copy, and takes the markers off the tagged objects there; cancelled at
// once, it repaints only the copy's places. The tagged object's repaint is
// painted as the rest of the canvas is, antialiased, so no edge is left
// half antialiased and half not.
TEST_F(ChildFrameTest, AnAreaRepaintedUnderACancelledPasteLooksLikeAWholeRedraw) {
  ASSERT_TRUE(otherPreferencesData.antialiasing);
  ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
  ctx->zoom = 1.0f;
  ctx->shiftX = ctx->shiftY = 0;
  FigEllipse *ellipse = testsupport::makeEllipse(ctx->getNextId(), 1800, 1800, 1500, 900);
  FigLine *line = testsupport::makeLine(ctx->getNextId(), 1, {{300, 3600}, {3900, 300}});
  for (FigObject *obj : {static_cast<FigObject *>(ellipse), static_cast<FigObject *>(line)}) {
    obj->depth = 50;
    obj->thickness = 2;
    list_add(ctx, &ctx->drawing.objects, obj);
  }
  ellipse->tagged = true;
  ellipse->marked = 1;
  clipObjects = new QList<FigObject *>{testsupport::makeBox(90, 4800, 3000, 5400, 3600)};
  cur_command = cmd::SelectObjects;
  frame->redisplayCanvas();
  childframetest::moveTo(frame.get(), QPoint(340, 260)); // far from the ellipse
  frame->paste();
  ASSERT_TRUE(gestureInProgress());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(frame.get(), &escape);
  ASSERT_FALSE(gestureInProgress());
  EXPECT_EQ(differenceFromWholeRedraw(frame.get()), QPoint(-1, -1));
  cleanupTempObjects();
}

} // namespace TRAZEL_UNITY_ID
