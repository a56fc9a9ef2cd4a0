// What the painter keeps between paints paints exactly as fresh work: the
// flattened splines kept per view, and the pattern brushes kept per colour;
// and a view with more coverage than the store of kept outlines holds is
// served by the same kept coverage at every repaint. Every check compares
// whole images pixel by pixel.

#include "Builders.h"
#include "bench/crossingFigure.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/colorMath.h"
#include "model/w_layers.h"
#include "render/colorFunctions.h"
#include "render/gfx_paint.h"
#include "render/globals.h"
#include "render/paintMode.h"
#include "render/patterns.h"
#include "render/splineCache.h"
#include "render/strokeCache.h"
#include "render/u_redraw.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::Canvas;

// The drawing-like figure of the benchmarks, smaller: every line style,
// width, fill, arrowhead and every spline sub-type.
class KeptSplines : public ::testing::Test {
protected:
  void SetUp() override {
    realfigure::build(&canvas.ctx, 4000);
    reset_depths(&canvas.ctx);
    add_depth(&canvas.ctx, &canvas.ctx.drawing.objects);
    canvas.ctx.showMargin = false;
    canvas.ctx.gridOn = false;
  }

  QImage paint() {
    canvas.restart();
    // A painter begun again has lost its hints.
    canvas.painter->setRenderHint(QPainter::Antialiasing, true);
    redisplay_canvas(&canvas.ctx, 0, 0, canvas.image.width() - 1, canvas.image.height() - 1);
    return canvas.finish().copy();
  }
  // A paint with nothing kept from before.
  QImage freshPaint() {
    clearKeptSplinePoints();
    return paint();
  }
  void view(float zoom, int shiftX, int shiftY) {
    canvas.ctx.zoom = zoom;
    canvas.ctx.shiftX = shiftX;
    canvas.ctx.shiftY = shiftY;
  }

  Canvas canvas{600, 450, true};
};

TEST_F(KeptSplines, RepaintsAtEveryViewEqualFreshPaints) {
  const struct {
    float zoom;
    int shiftX, shiftY;
  } views[] = {{0.04f, 0, 0},
               {0.3f, 700, 500},
               {1.0f, 4000, 3000},
               {1.0f, 4001, 2999},
               {3.7f, 20000, 15000}};
  for (const auto &v : views) {
    SCOPED_TRACE(testing::Message()
                 << "zoom " << v.zoom << " shift " << v.shiftX << "," << v.shiftY);
    view(v.zoom, v.shiftX, v.shiftY);
    const QImage fresh = freshPaint();
    EXPECT_EQ(paint(), fresh);
    // Scrolled by one pixel and back: the kept points of the other view
    // never stand in.
    view(v.zoom, v.shiftX + 1, v.shiftY);
    const QImage moved = paint();
    EXPECT_EQ(moved, freshPaint());
    view(v.zoom, v.shiftX, v.shiftY);
    EXPECT_EQ(paint(), fresh);
  }
}

// Scroll steps, far scrolls and zoom steps back and forth each paint exactly
// what a paint with nothing kept paints, whichever kept flattening (of this
// scroll position or another, of this zoom or the one before) stands in.
TEST_F(KeptSplines, ScrollAndZoomStepsEqualFreshPaints) {
  const struct {
    float zoom;
    int shiftX, shiftY;
  } steps[] = {{0.3f, 700, 500},   {0.3f, 710, 500},   {0.3f, 710, 480},  {0.33f, 780, 530},
               {0.3f, 710, 480},   {0.33f, 780, 530},  {0.3f, -300, 900}, {1.0f, 4000, 3000},
               {1.1f, 4400, 3300}, {1.0f, 4000, 3000}, {1.0f, 5500, 1234}};
  for (const auto &v : steps) {
    SCOPED_TRACE(testing::Message()
                 << "zoom " << v.zoom << " shift " << v.shiftX << "," << v.shiftY);
    view(v.zoom, v.shiftX, v.shiftY);
    const QImage kept = paint();
    EXPECT_EQ(kept, freshPaint());
    // Fill the kept flattenings again for the next step.
    paint();
  }
}

// A spline too long for the point buffer is shortened far off the view; the
// shortened points hold for their own scroll position only.
TEST_F(KeptSplines, ShortenedSplinesScrolledEqualFreshPaints) {
  for (FigObject *o : std::as_const(canvas.ctx.drawing.objects))
    delete o;
  canvas.ctx.drawing.objects.clear();
  auto *spline = new FigSpline;
  spline->subType = 0;
  spline->thickness = 2;
  FigPoint *lastPoint = nullptr;
  FigShapeFactor *lastFactor = nullptr;
  for (int i = 0; i < 6000; ++i) {
    auto *p = new FigPoint(i * 8, (i % 2) * 2000 + (i % 3) * 30);
    auto *f = new FigShapeFactor;
    f->value = i == 0 || i == 5999 ? 0.0 : (i % 2 ? 1.0 : -0.5);
    (lastPoint ? lastPoint->next : spline->points) = p;
    (lastFactor ? lastFactor->next : spline->shapeFactors) = f;
    lastPoint = p;
    lastFactor = f;
  }
  canvas.ctx.drawing.objects.append(spline);
  reset_depths(&canvas.ctx);
  add_depth(&canvas.ctx, &canvas.ctx.drawing.objects);
  const int shifts[] = {100000, 100040, 99000, 100000};
  for (int shift : shifts) {
    SCOPED_TRACE(testing::Message() << "shift " << shift);
    view(99.99f, shift, 0);
    const QImage kept = paint();
    EXPECT_EQ(kept, freshPaint());
    paint();
  }
}

TEST_F(KeptSplines, SplinesChangedInPlaceArePaintedAnew) {
  view(0.3f, 700, 500);
  const QImage before = freshPaint();
  ASSERT_EQ(paint(), before);
  // Every spline changed without telling anyone: one point moved, one factor
  // changed, one point dropped, as edits and undo do to the same object.
  int changed = 0;
  for (FigObject *o : std::as_const(canvas.ctx.drawing.objects)) {
    if (o->objectType != O_SPLINE)
      continue;
    auto *s = static_cast<FigSpline *>(o);
    switch (changed++ % 3) {
    case 0:
      s->points->next->x += 240;
      break;
    case 1:
      s->shapeFactors->next->value = s->shapeFactors->next->value > 0 ? -0.5 : 1.0;
      break;
    default:
      if (s->points->next->next && s->points->next->next->next) {
        FigPoint *gone = s->points->next;
        s->points->next = gone->next;
        delete gone;
        FigShapeFactor *factor = s->shapeFactors->next;
        s->shapeFactors->next = factor->next;
        delete factor;
      }
      break;
    }
  }
  ASSERT_GT(changed, 100);
  const QImage after = paint();
  EXPECT_NE(after, before);
  EXPECT_EQ(after, freshPaint());
}

// The pattern fill as a bitmap brush in the pen colour paints it.
void bitmapBrushFill(QPainter *painter, CFigContext *ctx, int pattern, int penColor, int fillColor,
                     int mode, const QPolygon &outline) {
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(getQColor(&ctx->drawing.shades, fillColor, FULL_SHADE, mode, true)));
  painter->drawPolygon(outline, Qt::OddEvenFill);
  QBrush brush = patternBrushes[pattern];
  brush.setColor(getQColor(&ctx->drawing.shades, penColor, mode, true));
  painter->setBackgroundMode(Qt::TransparentMode);
  painter->setBrush(brush);
  painter->drawPolygon(outline, Qt::OddEvenFill);
}

TEST(KeptPatternBrushes, FillLikeBitmapBrushesInEveryColourModeAndTransform) {
  QPolygon outline({{3, 5}, {61, 2}, {70, 47}, {33, 66}, {9, 40}, {40, 30}});
  for (bool antialias : {false, true})
    for (int turn : {0, 30}) // a turned painter turns the pattern too
      for (int mode : {int(PaintNormal), int(PaintDimmed), int(PaintGrayed)})
        for (int pattern = 0; pattern < PATTERN_COUNT; ++pattern) {
          SCOPED_TRACE(testing::Message() << "pattern " << pattern << " mode " << mode << " turn "
                                          << turn << " aa " << antialias);
          const int penColor = pattern % 8, fillColor = (pattern * 5 + 3) % 32;
          Canvas kept(80, 80, antialias), bitmap(80, 80, antialias);
          for (Canvas *c : {&kept, &bitmap}) {
            c->painter->translate(7, 3);
            c->painter->rotate(turn);
          }
          // Twice, so that the second fill takes the kept brush.
          for (int i = 0; i < 2; ++i) {
            QPolygon points = outline;
            fillPolygon(&kept.ctx, penColor, fillColor, FIRST_PATTERN_FILL + pattern, mode,
                        points.data(), points.size());
            bitmapBrushFill(bitmap.painter.get(), &bitmap.ctx, pattern, penColor, fillColor, mode,
                            outline);
          }
          ASSERT_EQ(kept.finish(), bitmap.finish());
        }
}

// Page-sized crossing shapes whose coverage the store holds only a part of:
// each repaint of the view lays the coverage kept at the one before and
// works out only the rest, the same pixels every time, rather than letting
// the kept coverage go whenever the store fills; after a zoom step the
// store serves the new zoom from its second paint on.
TEST(KeptCoverage, ViewLargerThanTheStoreIsServedAgainAtEveryRepaint) {
  Canvas canvas(290, 370, true);
  crossingfigure::build(&canvas.ctx, 150);
  reset_depths(&canvas.ctx);
  add_depth(&canvas.ctx, &canvas.ctx.drawing.objects);
  canvas.ctx.showMargin = false;
  canvas.ctx.gridOn = false;
  canvas.ctx.zoom = 0.4f;
  // Coverages worked out by one whole paint, and its image.
  auto paint = [&](qint64 *made) {
    const qint64 before = keptOutlinesMade();
    canvas.restart();
    canvas.painter->setRenderHint(QPainter::Antialiasing, true);
    redisplay_canvas(&canvas.ctx, 0, 0, canvas.image.width() - 1, canvas.image.height() - 1);
    *made = keptOutlinesMade() - before;
    return canvas.finish().copy();
  };
  qint64 all = 0;
  setKeptOutlineBudget(-1);
  paint(&all);
  const qsizetype everything = keptOutlineCount();
  ASSERT_GT(everything, 100);
  // A store holding between a quarter and a half of the view's coverage.
  qsizetype budget = 1000;
  qint64 made = 0;
  for (; budget < 100000000; budget *= 2) {
    setKeptOutlineBudget(budget);
    paint(&made);
    if (keptOutlineCount() >= everything / 4)
      break;
  }
  ASSERT_LT(keptOutlineCount(), everything * 3 / 4);
  const QImage first = paint(&made);
  qint64 again = 0, third = 0;
  const QImage second = paint(&again);
  const QImage last = paint(&third);
  const qsizetype kept = keptOutlineCount();
  EXPECT_GE(kept, everything / 4);
  EXPECT_EQ(third, again);
  EXPECT_LE(third, all - kept);
  EXPECT_EQ(second, first);
  EXPECT_EQ(last, first);
  EXPECT_EQ(keptOutlineCount(), kept);
  // A zoom step: the first paint finds nothing kept for it.
  canvas.ctx.zoom = 0.44f;
  qint64 atNewZoom = 0;
  const QImage zoomed = paint(&atNewZoom);
  paint(&made);
  EXPECT_EQ(paint(&made), zoomed);
  EXPECT_GT(keptOutlineCount(), 0);
  EXPECT_LE(made, atNewZoom - keptOutlineCount());
  setKeptOutlineBudget(-1);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
