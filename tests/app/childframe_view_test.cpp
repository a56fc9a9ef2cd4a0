// Document window: pointer conversion, scroll ranges, zoom and rulers.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "app/QRuler.h"
#include "app/childFrameHooks.h"
#include "fig/paper.h"
#include "model/hooks.h"
#include "model/w_layers.h"

#include <QScrollBar>

namespace TRAZEL_UNITY_ID {

using testsupport::makeBox;
using testsupport::makeLine;

namespace {

struct ConversionCase {
  float zoom;
  int shiftX, shiftY;
  int px, py;
  int figX, figY;
};

} // namespace

TEST_F(ChildFrameTest, PointerPositionsBecomeFigUnits) {
  // At 80 pixels per inch one pixel is 15 FIG units at zoom 1.
  const ConversionCase cases[] = {
      {1.0f, 0, 0, 0, 0, 0, 0},
      {1.0f, 0, 0, 10, 20, 150, 300},
      {1.0f, 100, 50, 10, 20, 1650, 1050},
      {2.0f, 0, 0, 7, 3, 53, 23}, // 52.5 and 22.5 round away from zero
      {0.5f, 0, 0, 10, 1, 300, 30},
      {1.0f, 0, 0, -3, -8, 0, 0}, // left of or above the viewport counts as 0
      {1.0f, 20, 10, -3, 5, 300, 225},
  };
  for (const ConversionCase &c : cases) {
    ctx->zoom = c.zoom;
    ctx->shiftX = c.shiftX;
    ctx->shiftY = c.shiftY;
    frame->getMouseXY(c.px, c.py, false);
    EXPECT_EQ(frame->figX, c.figX) << "zoom " << c.zoom << " px " << c.px;
    EXPECT_EQ(frame->figY, c.figY) << "zoom " << c.zoom << " py " << c.py;
  }
}

TEST_F(ChildFrameTest, ConstrainedMovesKeepTheLockedAxis) {
  EXPECT_TRUE(frame->getMouseXY(10, 10, false));
  EXPECT_FALSE(frame->getMouseXY(10, 10, false)) << "same pixel is no change";
  ctrl_down = true; // only horizontal movement counts
  EXPECT_FALSE(frame->getMouseXY(10, 40, true));
  EXPECT_EQ(frame->figY, 150);
  EXPECT_TRUE(frame->getMouseXY(30, 40, true));
  EXPECT_EQ(frame->figX, 450);
  EXPECT_EQ(frame->figY, 150);
  ctrl_down = false;
  shift_down = true; // only vertical movement counts
  EXPECT_FALSE(frame->getMouseXY(90, 10, true));
  EXPECT_EQ(frame->figX, 450);
}

TEST_F(ChildFrameTest, ScrollRangesFollowThePapersRealSize) {
  // A4 is 21.0 x 29.7 cm: 661 x 935 pixels at 80 ppi, not 21 x 30 whole cm.
  ctx->paperIndex = PAPER_A4;
  ctx->landscape = false;
  frame->updateSliders(300, 200);
  EXPECT_EQ(frame->horizontalScrollBar()->maximum(), 661 - 300);
  EXPECT_EQ(frame->verticalScrollBar()->maximum(), 935 - 200);
  EXPECT_EQ(frame->horizontalScrollBar()->pageStep(), 300);

  ctx->landscape = true;
  frame->updateSliders(300, 200);
  EXPECT_EQ(frame->horizontalScrollBar()->maximum(), 935 - 300);
  EXPECT_EQ(frame->verticalScrollBar()->maximum(), 661 - 200);

  // A page narrower than the view: no range, and the offset goes back to 0.
  ctx->shiftX = 40;
  ctx->shiftY = 30;
  frame->updateSliders(1000, 200);
  EXPECT_EQ(frame->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(ctx->shiftX, 0);
  EXPECT_EQ(ctx->shiftY, 30);
}

TEST_F(ChildFrameTest, ZoomStepsAndClamps) {
  ctx->zoom = 1.0f;
  const float expectedIn[] = {1.1f, 1.21f, 1.33f};
  for (float expected : expectedIn) {
    frame->zoomIn();
    EXPECT_FLOAT_EQ(ctx->zoom, expected);
  }
  ctx->zoom = 1.1f;
  frame->zoomOut();
  EXPECT_FLOAT_EQ(ctx->zoom, 1.0f);

  ctx->zoom = 99.99f;
  frame->zoomIn();
  EXPECT_FLOAT_EQ(ctx->zoom, 99.99f);
  ctx->zoom = 95.0f;
  frame->zoomIn();
  EXPECT_FLOAT_EQ(ctx->zoom, 99.99f);

  // From the smallest zoom, and from below it, zooming out never reaches 0.
  const float small[] = {0.01f, 0.005f, 0.0f};
  for (float start : small) {
    ctx->zoom = start;
    frame->zoomOut();
    EXPECT_FLOAT_EQ(ctx->zoom, 0.01f) << "from " << start;
  }
  EXPECT_GE(ctx->shiftX, 0);
  EXPECT_GE(ctx->shiftY, 0);
}

TEST_F(ChildFrameTest, ZoomInKeepsTheCentreOfTheView) {
  ctx->zoom = 1.0f;
  ctx->shiftX = 200;
  ctx->shiftY = 300;
  const int w = frame->effectiveWidth();
  const int h = frame->effectiveHeight();
  frame->getMouseXY(w / 2, h / 2, false);
  const int centreX = frame->figX, centreY = frame->figY;
  frame->zoomIn();
  frame->getMouseXY(w / 2, h / 2, false);
  // Within a pixel at the new zoom (15 / 1.1 FIG units) plus truncations.
  EXPECT_NEAR(frame->figX, centreX, 30);
  EXPECT_NEAR(frame->figY, centreY, 30);
}

TEST_F(ChildFrameTest, ZoomToSelectionAndBack) {
  // Nothing tagged: nothing changes and nothing is saved.
  ctx->zoom = 1.0f;
  frame->zoomToSelection();
  EXPECT_FLOAT_EQ(ctx->zoom, 1.0f);
  EXPECT_FLOAT_EQ(ctx->savedZoom, -1.0f);
  frame->zoomToSelectionRevert(); // nothing saved: no change
  EXPECT_FLOAT_EQ(ctx->zoom, 1.0f);

  FigLine *box = makeBox(1, 1200, 1200, 2400, 2400);
  box->tagged = true;
  ctx->drawing.objects.append(box);
  ctx->shiftX = 7;
  ctx->shiftY = 9;
  frame->zoomToSelection();
  EXPECT_GT(ctx->zoom, 1.0f);
  EXPECT_LE(ctx->zoom, 99.99f);
  EXPECT_FLOAT_EQ(ctx->savedZoom, 1.0f);
  // The selection's centre lies in the middle of the view.
  frame->getMouseXY(frame->effectiveWidth() / 2, frame->effectiveHeight() / 2, false);
  EXPECT_NEAR(frame->figX, 1800, 30);
  EXPECT_NEAR(frame->figY, 1800, 30);

  for (int i = 0; i < 2; ++i) { // reverting twice gives the same view
    frame->zoomToSelectionRevert();
    EXPECT_FLOAT_EQ(ctx->zoom, 1.0f);
    EXPECT_EQ(ctx->shiftX, 7);
    EXPECT_EQ(ctx->shiftY, 9);
  }
}

TEST_F(ChildFrameTest, ZoomToSelectionStaysWithinTheClamps) {
  struct Case {
    int x1, y1, x2, y2;
    float zoom;
  };
  // A point-sized selection zooms to the maximum; a selection far larger
  // than the view would give 0 and stops at the minimum.
  const Case cases[] = {
      {1200, 1200, 1200, 1200, 99.99f},
      {0, 0, 2000000000, 2000000000, 0.01f},
      {0, 500, 2000000000, 500, 0.01f},
  };
  for (const Case &c : cases) {
    qDeleteAll(ctx->drawing.objects);
    ctx->drawing.objects.clear();
    FigLine *line = makeLine(1, 1, {{c.x1, c.y1}, {c.x2, c.y2}});
    line->thickness = 0;
    line->tagged = true;
    ctx->drawing.objects.append(line);
    ctx->zoom = 1.0f;
    frame->zoomToSelection();
    EXPECT_FLOAT_EQ(ctx->zoom, c.zoom) << c.x2;
    EXPECT_GE(ctx->shiftX, 0);
    EXPECT_GE(ctx->shiftY, 0);
  }
}

TEST_F(ChildFrameTest, RulersFollowZoomScrollAndUnit) {
  ASSERT_NE(frame->horizontalRuler, nullptr);
  ASSERT_NE(frame->verticalRuler, nullptr);
  ctx->metric = true;
  ctx->zoom = 2.0f;
  frame->updateRulers(-30, -40);
  EXPECT_DOUBLE_EQ(frame->horizontalRuler->rulerUnit(), 80.0 / 2.54 * 2.0 / 100);
  EXPECT_DOUBLE_EQ(frame->horizontalRuler->origin(), -30.0);
  EXPECT_DOUBLE_EQ(frame->verticalRuler->origin(), -40.0);
  ctx->metric = false;
  frame->updateRulers();
  EXPECT_DOUBLE_EQ(frame->verticalRuler->rulerUnit(), 80.0 * 2.0 / 100);

  frame->addRulers(false, false);
  EXPECT_EQ(frame->horizontalRuler, nullptr);
  EXPECT_EQ(frame->verticalRuler, nullptr);
  EXPECT_EQ(frame->cornerWidget, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(frame->viewport()->pos(), QPoint(frame->frameWidth(), frame->frameWidth()));
  frame->addRulers(true, false);
  EXPECT_NE(frame->horizontalRuler, nullptr);
  EXPECT_EQ(frame->verticalRuler, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(frame->viewport()->pos(), QPoint(frame->frameWidth(), frame->frameWidth() + 20));
}

TEST_F(ChildFrameTest, ResizeToTheSameSizeKeepsTheBackBuffer) {
  QImage *before = frame->backBuffer;
  const QSize size = frame->viewport()->size();
  EXPECT_EQ(before->size(), size);
  QResizeEvent same(size, size);
  QApplication::sendEvent(frame->viewport(), &same);
  EXPECT_EQ(frame->backBuffer, before);
  frame->resize(500, 350);
  QApplication::processEvents();
  EXPECT_EQ(frame->backBuffer->size(), frame->viewport()->size());
}

TEST_F(ChildFrameTest, DeletedGridResetsTheGridIndexOnly) {
  ctx->gridIndex = 8;
  ctx->gridOn = true;
  frame->gridDeleted(3);
  EXPECT_EQ(ctx->gridIndex, 0);
  EXPECT_TRUE(ctx->gridOn);
}

namespace {
bool darkAt(const QImage *image, int x, int y) {
  return qGray(image->pixel(x, y)) < 128;
}
} // namespace

TEST_F(ChildFrameTest, RedisplayPaintsTheFigureAndThePageBorder) {
  // A box from (150, 150) to (300, 300) FIG units: pixels 10 to 20 at zoom 1.
  FigLine *box = makeBox(1, 150, 150, 300, 300);
  box->thickness = 1;
  box->penColor = 0;
  box->depth = 50;
  ctx->drawing.objects.append(box);
  add_depth(ctx, O_POLYLINE, 50);
  ctx->paperIndex = PAPER_A4;
  ctx->showMargin = true;
  ctx->shiftX = 400; // the page's right edge, 661 pixels in, shows at x 261
  frame->redisplayCanvas();
  frame->finishPaint();
  EXPECT_FALSE(frame->painter.isActive());
  const QImage *image = frame->backBuffer;
  EXPECT_FALSE(darkAt(image, 15, 15)) << "inside the box lies background";
  ctx->shiftX = 0;
  frame->redisplayCanvas();
  childframetest::paintedOut(frame.get());
  EXPECT_TRUE(darkAt(image, 10, 15)) << "left edge of the box";
  EXPECT_TRUE(darkAt(image, 15, 20)) << "bottom edge of the box";
  EXPECT_FALSE(darkAt(image, 15, 15));

  // The border at the paper's real width: 21.0 cm is 661 pixels at 80 ppi.
  ctx->shiftX = 400;
  frame->redisplayCanvas();
  int darkColumn = -1;
  for (int x = 240; x < 280 && darkColumn < 0; ++x)
    for (int y = 0; y < 40; ++y)
      if (darkAt(image, x, y)) {
        darkColumn = x;
        break;
      }
  EXPECT_EQ(darkColumn, 261);
}

TEST_F(ChildFrameTest, CoreRepaintsGoThroughTheWindowsBracket) {
  installDocumentWindowHooks();
  FigLine *box = makeBox(1, 150, 150, 300, 300);
  box->thickness = 1;
  box->depth = 50;
  ctx->drawing.objects.append(box);
  add_depth(ctx, O_POLYLINE, 50);
  hooks::redisplayCanvas(ctx);
  EXPECT_TRUE(darkAt(&childframetest::paintedCanvas(frame.get()), 10, 15));
  EXPECT_FALSE(frame->painter.isActive());
  ctx->shiftX = 5;
  hooks::refreshObjects(ctx, {box}, true); // erase: left out of the repaint
  EXPECT_FALSE(frame->painter.isActive());
}

TEST_F(ChildFrameTest, ViewportLeavesRoomForRulersAndScrollBars) {
  frame->updateSliders(frame->viewport()->width(), frame->viewport()->height());
  frame->resize(420, 320);
  QApplication::processEvents();
  ASSERT_TRUE(frame->verticalScrollBar()->isVisible()) << "an A4 page is taller than the view";
  const QRect viewport = frame->viewport()->geometry();
  const QRect bar(frame->verticalScrollBar()->mapTo(frame.get(), QPoint(0, 0)),
                  frame->verticalScrollBar()->size());
  EXPECT_FALSE(viewport.intersects(bar));
  ASSERT_NE(frame->horizontalRuler, nullptr);
  EXPECT_EQ(frame->horizontalRuler->geometry().bottom() + 1, viewport.top());
  EXPECT_EQ(frame->verticalRuler->geometry().right() + 1, viewport.left());
  EXPECT_EQ(frame->backBuffer->size(), viewport.size());
}

TEST_F(ChildFrameTest, ZoomStepsPaintOnceAtTheSizeTheCanvasKeeps) {
  // Zooming in from a page that fits makes the scroll bars appear (the A4
  // page outgrows the view), zooming out again hides them. Each step paints
  // the canvas at the viewport's final size before it returns: what the
  // window shows after the scroll bars settle is what the step painted.
  FigLine *box = makeBox(1, 600, 600, 6000, 9000);
  box->thickness = 2;
  box->depth = 50;
  ctx->drawing.objects.append(box);
  add_depth(ctx, O_POLYLINE, 50);
  ctx->paperIndex = PAPER_A4;
  ctx->landscape = false;
  ctx->zoom = 0.25f;
  ctx->shiftX = ctx->shiftY = 0;
  frame->updateSliders();
  frame->redisplayCanvas();
  QApplication::processEvents();
  ASSERT_FALSE(frame->verticalScrollBar()->isVisibleTo(frame.get()));

  bool appeared = false, hidden = false;
  auto check = [&](const char *step) {
    QScrollBar *bars[] = {frame->horizontalScrollBar(), frame->verticalScrollBar()};
    for (QScrollBar *bar : bars)
      EXPECT_EQ(bar->isVisibleTo(frame.get()), bar->maximum() > bar->minimum())
          << step << " at zoom " << ctx->zoom;
    // A busy machine may spread the step's paint over slices.
    frame->finishPaint();
    const QImage painted = childframetest::paintedCanvas(frame.get()).copy();
    EXPECT_EQ(painted.size(), frame->viewport()->size()) << step << " at zoom " << ctx->zoom;
    QApplication::processEvents();
    EXPECT_EQ(childframetest::paintedCanvas(frame.get()), painted)
        << step << " at zoom " << ctx->zoom;
  };
  for (int i = 0; i < 10; ++i) {
    frame->zoomIn();
    appeared = appeared || frame->verticalScrollBar()->isVisibleTo(frame.get());
    check("zoom in");
  }
  for (int i = 0; i < 10; ++i) {
    const bool before = frame->verticalScrollBar()->isVisibleTo(frame.get());
    frame->zoomOut();
    hidden = hidden || (before && !frame->verticalScrollBar()->isVisibleTo(frame.get()));
    check("zoom out");
  }
  EXPECT_TRUE(appeared);
  EXPECT_TRUE(hidden);
}

} // namespace TRAZEL_UNITY_ID
