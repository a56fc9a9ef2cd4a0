// What an antialiased fill covers, worked out without the engine, is the
// engine's own coverage pixel for pixel: for polygons filled odd-even, the
// outlines of wide lines with every join, cap and dash (curves in round
// ones), overlapping outlines filled by winding, ellipses, a wide flat
// band, and page-sized shapes whose edges cross the whole image many times,
// moved by whole and by part pixels.
#include "render/coverageRaster.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int WIDTH = 520;
constexpr int HEIGHT = 430;

// `count` points strewn over the image (and a little beyond it).
QPolygonF strewn(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(-15, WIDTH + 15), y(-15, HEIGHT + 15);
  QPolygonF points;
  for (int i = 0; i < count; ++i)
    points << QPointF(x(rng), y(rng));
  return points;
}

QPainterPath chainOf(const QPolygonF &points, bool closed) {
  QPainterPath chain;
  chain.addPolygon(points);
  if (closed)
    chain.closeSubpath();
  return chain;
}

QPainterPath outlineOf(const QPainterPath &chain, int width, Qt::PenJoinStyle join,
                       Qt::PenCapStyle cap, bool dashed) {
  QPen pen(Qt::black, width);
  pen.setJoinStyle(join);
  pen.setCapStyle(cap);
  pen.setMiterLimit(3.0);
  if (dashed)
    pen.setDashPattern({2.5, 1.75, 0.1, 1.75});
  return QPainterPathStroker(pen).createStroke(chain);
}

struct Shape {
  const char *name;
  QPainterPath path;
};

std::vector<Shape> shapes() {
  std::vector<Shape> all;
  QPainterPath polygon = chainOf(strewn(1, 14), true);
  polygon.setFillRule(Qt::OddEvenFill);
  all.push_back({"page-sized polygon, odd-even", polygon});
  QPainterPath small;
  small.addPolygon(QPolygonF({{20, 20}, {60, 25}, {31.5, 70.25}}));
  small.setFillRule(Qt::OddEvenFill);
  all.push_back({"small triangle", small});
  const QPainterPath crossing = chainOf(strewn(2, 12), false);
  all.push_back({"page-sized solid line, miter, flat",
                 outlineOf(crossing, 2, Qt::MiterJoin, Qt::FlatCap, false)});
  all.push_back({"page-sized dashed line, bevel, square",
                 outlineOf(crossing, 6, Qt::BevelJoin, Qt::SquareCap, true)});
  all.push_back(
      {"page-sized dashed line, round", outlineOf(crossing, 5, Qt::RoundJoin, Qt::RoundCap, true)});
  all.push_back({"closed solid line, round joins",
                 outlineOf(chainOf(strewn(3, 7), true), 9, Qt::RoundJoin, Qt::FlatCap, false)});
  QPainterPath ellipse;
  ellipse.addEllipse(QRectF(40.5, 30.25, 300, 170));
  all.push_back({"dashed ellipse", outlineOf(ellipse, 4, Qt::BevelJoin, Qt::FlatCap, true)});
  // Two subpaths overlapping, filled by winding.
  QPainterPath overlapping;
  overlapping.addEllipse(QRectF(100, 100, 200, 150));
  overlapping.addRect(QRectF(150.5, 60, 80, 250));
  overlapping.setFillRule(Qt::WindingFill);
  all.push_back({"overlapping subpaths, winding", overlapping});
  // Few cells over many columns: the cells are sorted row by row rather
  // than counted out by column.
  QPainterPath band;
  band.addRect(QRectF(12.5, 200.25, 490.75, 1.5));
  all.push_back({"wide flat band", band});
  return all;
}

// The alpha the engine's antialiased fill in opaque white gives each pixel,
// on a painter with the matrix.
QImage engineFill(const QPainterPath &path, const QTransform &matrix) {
  QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(matrix);
  painter.fillPath(path, Qt::white);
  return image;
}

// The same from the spans, in the same image.
QImage spanFill(const std::vector<CoverageSpan> &spans) {
  QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (const CoverageSpan &s : spans) {
    if (s.y < 0 || s.y >= HEIGHT)
      continue;
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(s.y));
    for (int x = std::max(s.x, 0); x < std::min(s.x + s.length, WIDTH); ++x)
      row[x] = qPremultiply(qRgba(255, 255, 255, s.coverage));
  }
  return image;
}

int differingAlphas(const QImage &a, const QImage &b) {
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      differing += qAlpha(a.pixel(x, y)) != qAlpha(b.pixel(x, y));
  return differing;
}

TEST(CoverageRaster, IsTheEnginesAntialiasedFill) {
  std::vector<CoverageSpan> spans;
  // Parts: as the size pays for; all in one; and split among threads, so
  // that subpaths and cells are cut between parts.
  for (const Shape &shape : shapes())
    for (QPointF offset : {QPointF(0, 0), QPointF(-7, 12), QPointF(3.37, -5.81)})
      for (int parts : {0, 1, 2, 7}) {
        SCOPED_TRACE(testing::Message() << shape.name << " moved by " << offset.x() << ","
                                        << offset.y() << " in " << parts << " parts");
        ASSERT_TRUE(antialiasedCoverage(shape.path, offset, &spans, parts));
        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(differingAlphas(
                      engineFill(shape.path, QTransform::fromTranslate(offset.x(), offset.y())),
                      spanFill(spans)),
                  0);
      }
}

// On a turned (or scaled, or sheared) painter the engine flattens curves
// for the matrix's scale and then maps every point; the coverage follows it
// pixel for pixel.
TEST(CoverageRaster, TurnedPaintersFillAsTheEngine) {
  std::vector<CoverageSpan> spans;
  QTransform turned, quarter, scaled, sheared;
  turned.translate(260.25, 215.5);
  turned.rotate(-30);
  turned.translate(-260, -215);
  quarter.translate(430, 3);
  quarter.rotate(90);
  scaled.translate(-40, 20);
  scaled.rotate(12);
  scaled.scale(1.6, 1.6);
  sheared.translate(10, 0);
  sheared.shear(0.3, 0.1);
  for (const Shape &shape : shapes())
    for (const QTransform &matrix : {turned, quarter, scaled, sheared})
      for (int parts : {1, 3}) {
        SCOPED_TRACE(testing::Message() << shape.name << " matrix " << matrix.m11() << ","
                                        << matrix.m12() << " in " << parts << " parts");
        ASSERT_TRUE(antialiasedCoverage(shape.path, matrix, &spans, parts));
        EXPECT_EQ(differingAlphas(engineFill(shape.path, matrix), spanFill(spans)), 0);
      }
}

// Rows from the top, each from the left, no pixel twice: the order the kept
// coverage is built in.
TEST(CoverageRaster, SpansComeRowByRowFromTheLeft) {
  std::vector<CoverageSpan> spans;
  for (int parts : {1, 7}) {
    ASSERT_TRUE(antialiasedCoverage(shapes()[3].path, QPointF(), &spans, parts));
    ASSERT_FALSE(spans.empty());
    for (std::size_t i = 1; i < spans.size(); ++i) {
      const CoverageSpan &a = spans[i - 1], &b = spans[i];
      EXPECT_TRUE(b.y > a.y || (b.y == a.y && b.x >= a.x + a.length))
          << "span " << i << " in " << parts << " parts";
      EXPECT_GT(b.length, 0);
      EXPECT_GT(b.coverage, 0);
      EXPECT_LE(b.coverage, 255);
    }
  }
}

// A path wound round inside one pixel thirty thousand times adds up there
// to more area than one record of a cell holds: by winding, the pixel is
// wholly covered, as the engine covers it, in one part and in several.
TEST(CoverageRaster, PixelWoundManyTimesIsWhollyCovered) {
  QPainterPath wound;
  wound.moveTo(10.1, 10.1);
  for (int i = 0; i < 30000; ++i) {
    wound.lineTo(10.9, 10.1);
    wound.lineTo(10.9, 10.9);
    wound.lineTo(10.1, 10.9);
    wound.lineTo(10.1, 10.1);
  }
  wound.setFillRule(Qt::WindingFill);
  const QImage engine = engineFill(wound, QTransform());
  std::vector<CoverageSpan> spans;
  for (int parts : {1, 3}) {
    ASSERT_TRUE(antialiasedCoverage(wound, QPointF(), &spans, parts));
    const QImage own = spanFill(spans);
    EXPECT_EQ(qAlpha(own.pixel(10, 10)), 255) << parts << " parts";
    EXPECT_EQ(qAlpha(own.pixel(10, 10)), qAlpha(engine.pixel(10, 10))) << parts << " parts";
    EXPECT_EQ(qAlpha(own.pixel(11, 10)), 0);
  }
}

// Within a few rectangles (small ones strewn over the image, a band across
// it, one beside or between the subpaths, one on the image's edge) the
// coverage worked out for them alone is the engine's fill pixel for pixel,
// whatever it left out elsewhere.
TEST(CoverageRaster, WithinRectanglesIsTheEnginesFillThere) {
  const std::vector<QVector<QRect>> rectangles = {
      {QRect(10, 12, 30, 20), QRect(200, 40, 25, 25), QRect(90, 300, 60, 18),
       QRect(400, 200, 40, 90)},
      {QRect(0, 150, WIDTH, 12)},
      {QRect(300, 0, 20, HEIGHT)},
      {QRect(160, 110, 30, 30), QRect(250, 180, 8, 8)},
      {QRect(WIDTH - 9, HEIGHT - 7, 9, 7), QRect(0, 0, 3, 3)},
  };
  std::vector<CoverageSpan> spans;
  QTransform turned;
  turned.translate(260.25, 215.5);
  turned.rotate(-30);
  turned.translate(-260, -215);
  for (const Shape &shape : shapes())
    for (const QTransform &matrix : {QTransform::fromTranslate(3.37, -5.81), turned})
      for (const QVector<QRect> &within : rectangles) {
        SCOPED_TRACE(testing::Message()
                     << shape.name << " matrix " << matrix.m11() << ", " << within.size()
                     << " rectangles from " << within[0].x() << "," << within[0].y());
        ASSERT_TRUE(antialiasedCoverageWithin(shape.path, matrix, within, &spans));
        const QImage engine = engineFill(shape.path, matrix);
        const QImage own = spanFill(spans);
        int differing = 0;
        for (const QRect &r : within)
          for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
              differing += qAlpha(engine.pixel(x, y)) != qAlpha(own.pixel(x, y));
        EXPECT_EQ(differing, 0);
      }
}

// Spans handed one at a time to a sink are those of the list, in its
// order, for the whole fill and within rectangles.
TEST(CoverageRaster, SinkTakesTheSpansOfTheList) {
  struct Kept : CoverageSpanSink {
    std::vector<CoverageSpan> spans;
    void span(const CoverageSpan &s) override { spans.push_back(s); }
  };
  const auto same = [](const std::vector<CoverageSpan> &a, const std::vector<CoverageSpan> &b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const CoverageSpan &x, const CoverageSpan &y) {
          return x.x == y.x && x.y == y.y && x.length == y.length && x.coverage == y.coverage;
        });
  };
  const QTransform moved = QTransform::fromTranslate(3.37, -5.81);
  const QVector<QRect> within = {QRect(10, 12, 30, 20), QRect(0, 150, WIDTH, 12)};
  std::vector<CoverageSpan> listed;
  for (const Shape &shape : shapes()) {
    SCOPED_TRACE(shape.name);
    Kept whole, part;
    ASSERT_TRUE(antialiasedCoverage(shape.path, moved, &listed));
    ASSERT_TRUE(antialiasedCoverage(shape.path, moved, &whole));
    EXPECT_TRUE(same(whole.spans, listed));
    ASSERT_TRUE(antialiasedCoverageWithin(shape.path, moved, within, &listed));
    ASSERT_TRUE(antialiasedCoverageWithin(shape.path, moved, within, &part));
    EXPECT_TRUE(same(part.spans, listed));
  }
  QPainterPath far;
  far.addRect(QRectF(0, 0, 50000, 10));
  Kept none;
  EXPECT_FALSE(antialiasedCoverage(far, QTransform(), &none));
  EXPECT_TRUE(none.spans.empty());
}

// Beyond the coordinates the engine fills without cutting the path first,
// the coverage is left to the engine.
TEST(CoverageRaster, LeavesFarPathsToTheEngine) {
  QPainterPath far;
  far.addRect(QRectF(0, 0, 50000, 10));
  std::vector<CoverageSpan> spans{{1, 2, 3, 4}};
  EXPECT_FALSE(antialiasedCoverage(far, QPointF(), &spans));
  EXPECT_TRUE(spans.empty());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
