// Dashed wide chains filled from kept outlines cover the pixels the engine's
// own stroke covers, wherever the chain lies, for every FIG line style, cap,
// join and width, open and closed, with and without antialiasing; and an
// outline kept for one chain never serves another.
#include "model/FigContext.h"
#include "render/colorFunctions.h"
#include "render/gfx_paint.h"
#include "render/paintMode.h"
#include "render/patterns.h"
#include "render/strokeCache.h"
#include "render/workInParts.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

struct Chain {
  const char *name;
  std::vector<QPoint> points; // about the origin
  bool closed;
};

const std::vector<Chain> &chains() {
  static const std::vector<Chain> all = {
      {"zigzag", {{0, 0}, {40, 90}, {80, 5}, {95, 100}, {150, 20}}, false},
      {"hairpin", {{0, 0}, {120, 10}, {0, 18}}, false},
      {"box", {{0, 0}, {110, 0}, {110, 70}, {0, 70}}, true},
      {"ring", {{0, 0}, {60, -30}, {130, 10}, {120, 80}, {30, 95}, {-20, 40}}, true},
      {"long", {{0, 0}, {300, 7}}, false},
  };
  return all;
}

int maxLevel(const QImage &a, const QImage &b) {
  int level = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
    const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
    if (std::equal(ra, ra + a.width(), rb))
      continue;
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = ra[x], q = rb[x];
      level = std::max({level, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return level;
}

int maxAlphaLevel(const QImage &a, const QImage &b) {
  int level = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      level = std::max(level, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
  return level;
}

// The chain's points moved to `at`.
std::vector<QPoint> placed(const Chain &chain, QPoint at) {
  std::vector<QPoint> points;
  for (QPoint p : chain.points)
    points.push_back(p + at);
  return points;
}

// Strokes painted from kept outlines by paint().
int keptStrokes = 0;

// Paints into an image of 420 x 260 pixels, made once by the caller: a
// large image made anew for each of thousands of chains costs the sanitizer
// build a fresh mapping and its page faults every time.
void paintInto(QImage &image, const Chain &chain, QPoint at, const QPen &pen, bool antialias,
               bool kept) {
  image.fill(Qt::white);
  std::vector<QPoint> points = placed(chain, at);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.setPen(pen);
  const bool throughKept = kept && strokeThroughKeptOutline(&painter, points.data(),
                                                            int(points.size()), chain.closed, pen);
  keptStrokes += throughKept;
  if (!throughKept) {
    if (chain.closed)
      painter.drawPolygon(points.data(), int(points.size()));
    else
      painter.drawPolyline(points.data(), int(points.size()));
  }
}

QImage paint(const Chain &chain, QPoint at, const QPen &pen, bool antialias, bool kept) {
  QImage image(420, 260, QImage::Format_RGB32);
  paintInto(image, chain, at, pen, antialias, kept);
  return image;
}

// Strokes the open chain about `at` within the clip on a translucent
// premultiplied canvas, through a kept outline (where one serves) or by the
// engine.
void strokeWithin(QImage &image, const Chain &chain, QPoint at, const QPen &pen,
                  const QRegion &clip, bool antialias, bool kept) {
  image.fill(QColor(240, 230, 200, 200));
  std::vector<QPoint> points = placed(chain, at);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.setClipRegion(clip);
  painter.setPen(pen);
  if (!(kept && strokeThroughKeptOutline(&painter, points.data(), int(points.size()), false, pen)))
    painter.drawPolyline(points.data(), int(points.size()));
}

TEST(KeptOutlines, CoverTheEnginesOwnStroke) {
  const QPoint places[] = {{40, 60}, {-45, 171}, {203, 9}};
  QImage direct(420, 260, QImage::Format_RGB32);
  QImage kept(420, 260, QImage::Format_RGB32);
  int tried = 0;
  for (const Chain &chain : chains())
    for (int thickness : {2, 3, 4, 5, 8})
      for (int lineStyle = 0; lineStyle <= 5; ++lineStyle)
        for (int cap = 0; cap <= 2; ++cap)
          for (int join = 0; join <= 2; ++join)
            for (bool antialias : {false, true}) {
              // Widths of the thickness at zoom 1 and zoom 1.6.
              for (int width : {thickness, thickness * 8 / 5}) {
                if (width != thickness && (lineStyle != 3 || cap == 1))
                  continue;
                QPen pen(QColor(30, 60, 200));
                pen.setWidth(width);
                setDashAndCapStyle(pen, thickness, lineStyle, 3.0f + thickness, cap);
                setLineJoin(pen, join);
                for (QPoint at : places) {
                  paintInto(direct, chain, at, pen, antialias, false);
                  // Kept at the first place, filled from it at the others.
                  paintInto(kept, chain, at, pen, antialias, true);
                  EXPECT_LE(maxLevel(direct, kept), 1)
                      << chain.name << " width " << width << " style " << lineStyle << " cap "
                      << cap << " join " << join << " aa " << antialias << " at " << at.x() << ","
                      << at.y();
                  ++tried;
                }
              }
            }
  EXPECT_GT(tried, 0);
  // Most pens go through kept outlines.
  EXPECT_GT(keptStrokes, tried / 3);
}

// Pens two pixels wide with round caps or joins: the engine's outline of
// them rounds its arcs by where the chain lies, and filling one through the
// engine costs about the square of the chain's size (a page-sized dashed
// chain took a third of a second). They are kept where they lie: the same
// pixels as the engine's stroke at every place, served again at the same
// place without a new outline.
TEST(KeptOutlines, NarrowRoundPensAreKeptWhereTheyLie) {
  const QPoint places[] = {{40, 60}, {41, 61}, {203, 9}};
  QImage direct(420, 260, QImage::Format_RGB32);
  QImage kept(420, 260, QImage::Format_RGB32);
  for (const Chain &chain : chains())
    for (int lineStyle : {0, 1, 2, 3})
      for (int cap : {0, 1})
        for (int join : {0, 1}) {
          if (cap != 1 && join != 1)
            continue;
          QPen pen(QColor(30, 60, 200));
          pen.setWidth(2);
          setDashAndCapStyle(pen, 2, lineStyle, 5.0f, cap);
          setLineJoin(pen, join);
          for (QPoint at : places) {
            SCOPED_TRACE(testing::Message()
                         << chain.name << " style " << lineStyle << " cap " << cap << " join "
                         << join << " at " << at.x() << "," << at.y());
            paintInto(direct, chain, at, pen, true, false);
            const int before = keptStrokes;
            paintInto(kept, chain, at, pen, true, true);
            EXPECT_EQ(keptStrokes, before + 1);
            EXPECT_EQ(maxLevel(direct, kept), 0);
            const qint64 made = keptOutlinesMade();
            paintInto(kept, chain, at, pen, true, true);
            EXPECT_EQ(keptOutlinesMade(), made);
            EXPECT_EQ(maxLevel(direct, kept), 0);
          }
        }
}

TEST(KeptOutlines, ServeOnlyTheirOwnChainAndPen) {
  const Chain &box = chains()[2];
  QPen pen(Qt::black);
  pen.setWidth(4);
  setDashAndCapStyle(pen, 4, 1, 6.0f, 0);
  paint(box, {50, 50}, pen, false, true);
  // The same points as an open chain, and the same chain in another dash.
  Chain open = box;
  open.closed = false;
  EXPECT_EQ(
      maxLevel(paint(open, {50, 50}, pen, false, false), paint(open, {50, 50}, pen, false, true)),
      0);
  setDashAndCapStyle(pen, 4, 3, 6.0f, 0);
  EXPECT_EQ(
      maxLevel(paint(box, {50, 50}, pen, false, false), paint(box, {50, 50}, pen, false, true)), 0);
  // One point moved.
  Chain moved = box;
  moved.points[2] += QPoint(3, 0);
  EXPECT_EQ(
      maxLevel(paint(moved, {50, 50}, pen, false, false), paint(moved, {50, 50}, pen, false, true)),
      0);
}

// The coverage kept for an outline is laid on premultiplied canvases in
// translucent and opaque colours, within a clip of many rectangles (a line
// kept out of its arrowheads) and a plain one, as the engine fills it.
TEST(KeptOutlines, LaidOnClippedPremultipliedCanvases) {
  const Chain &zigzag = chains()[0];
  const QRegion clips[] = {
      QRegion(QRect(0, 0, 420, 260)),
      QRegion(QRect(0, 0, 420, 260))
          .subtracted(QRegion(QPolygon({QPoint(60, 40), QPoint(150, 90), QPoint(70, 150)}))),
      QRegion(QRect(55, 70, 80, 60))};
  auto paintOn = [&](QPoint at, const QPen &pen, const QRegion &clip, bool antialias, bool kept) {
    QImage image(420, 260, QImage::Format_ARGB32_Premultiplied);
    strokeWithin(image, zigzag, at, pen, clip, antialias, kept);
    return image;
  };
  for (QColor colour : {QColor(30, 60, 200), QColor(200, 30, 60, 120)})
    for (bool antialias : {true, false})
      for (const QRegion &clip : clips) {
        QPen pen(colour);
        pen.setWidth(5);
        setDashAndCapStyle(pen, 5, 3, 6.0f, 1);
        setLineJoin(pen, 1);
        // Kept at the first place, laid from the kept coverage at the others.
        for (QPoint at : {QPoint(40, 60), QPoint(47, 31), QPoint(-10, 150)}) {
          SCOPED_TRACE(testing::Message()
                       << "alpha " << colour.alpha() << " aa " << antialias << " rects "
                       << clip.rectCount() << " at " << at.x() << "," << at.y());
          const QImage direct = paintOn(at, pen, clip, antialias, false);
          const QImage kept = paintOn(at, pen, clip, antialias, true);
          EXPECT_LE(maxLevel(direct, kept), 1);
          EXPECT_LE(maxAlphaLevel(direct, kept), 1);
        }
      }
}

// A dashed wide ellipse, turned or not, laid from what its outline covers,
// kept at its first place, gives the pixels of its outline filled by a
// painter moved to its centre and turned.
TEST(KeptOutlines, EllipsesCoverTheirFilledOutline) {
  const QRect rects[] = {QRect(-60, -35, 120, 70), QRect(-21, -40, 43, 81)};
  int kept = 0, tried = 0;
  for (const QRect &rect : rects)
    for (int degrees : {0, -30, 90})
      for (bool antialias : {true, false})
        for (int lineStyle : {1, 2, 4}) {
          QPen pen(QColor(20, 120, 40));
          pen.setWidth(4);
          setDashStyle(pen, 4, lineStyle, 5.0f, true);
          for (QPoint centre : {QPoint(150, 100), QPoint(203, 121), QPoint(30, 240)}) {
            SCOPED_TRACE(testing::Message()
                         << rect.width() << "x" << rect.height() << " degrees " << degrees << " aa "
                         << antialias << " style " << lineStyle << " at " << centre.x() << ","
                         << centre.y());
            QImage direct(420, 260, QImage::Format_ARGB32_Premultiplied);
            direct.fill(Qt::white);
            QImage throughKept = direct;
            {
              QPainter painter(&direct);
              painter.setRenderHint(QPainter::Antialiasing, antialias);
              painter.translate(centre);
              painter.rotate(degrees);
              QPainterPath path;
              path.addEllipse(QRectF(rect));
              painter.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
            }
            {
              QPainter painter(&throughKept);
              painter.setRenderHint(QPainter::Antialiasing, antialias);
              painter.setClipRect(QRect(0, 0, 400, 250));
              kept += strokeEllipseThroughKeptOutline(&painter, centre, rect, degrees, pen);
            }
            ++tried;
            // The part the clip leaves out stays white.
            {
              QPainter painter(&direct);
              painter.setClipRegion(QRegion(direct.rect()).subtracted(QRect(0, 0, 400, 250)));
              painter.fillRect(direct.rect(), Qt::white);
            }
            EXPECT_LE(maxLevel(direct, throughKept), 1);
          }
        }
  EXPECT_EQ(kept, tried);
}

// A canvas with more outline than the store holds keeps the outlines it has
// while they serve, rather than emptying the store each time it fills, and
// fills the chains refused a place as the engine strokes them.
TEST(KeptOutlines, FullStoreKeepsTheOutlinesThatServe) {
  QPen pen(QColor(200, 30, 60));
  pen.setWidth(5);
  setDashAndCapStyle(pen, 5, 2, 6.0f, 1);
  // Fourteen chains of one shape each, stretched apart.
  std::vector<Chain> many;
  for (int i = 0; i < 14; ++i)
    many.push_back({"stretched", {{0, 0}, {60 + 9 * i, 40}, {120 + 9 * i, 0}}, false});
  setKeptOutlineBudget(-1);
  for (const Chain &c : many)
    paint(c, {20, 20}, pen, true, true);
  ASSERT_EQ(keptOutlineCount(), qsizetype(many.size()));
  // A budget with room for ten of them or more, not all.
  qsizetype first = 0;
  for (qsizetype budget = 100; budget < 10000000 && first == 0; budget = budget * 9 / 8) {
    setKeptOutlineBudget(budget);
    for (const Chain &c : many)
      paint(c, {20, 20}, pen, true, true);
    if (keptOutlineCount() >= 10 && keptOutlineCount() < qsizetype(many.size()))
      first = keptOutlineCount();
  }
  ASSERT_GT(first, 0);
  for (int round = 0; round < 4; ++round)
    for (const Chain &c : many) {
      SCOPED_TRACE(testing::Message() << "round " << round << " width " << c.points[1].x());
      EXPECT_LE(maxLevel(paint(c, {20, 20}, pen, true, false), paint(c, {20, 20}, pen, true, true)),
                1);
    }
  EXPECT_EQ(keptOutlineCount(), first);
  setKeptOutlineBudget(-1);
}

// Fills the polygon about `at` with fillPolygon, as an object's fill is
// painted, on a canvas in its own background, kept coverage on or off.
void fillInto(QImage &image, CFigContext &ctx, const Chain &chain, QPoint at, int areaFill,
              int mode, bool antialias, bool kept) {
  image.fill(image.format() == QImage::Format_RGB32 ? QColor(Qt::white)
                                                    : QColor(240, 230, 200, 200));
  std::vector<QPoint> points = placed(chain, at);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  ctx.setPainter(&painter);
  setKeptOutlinesEnabled(kept);
  fillPolygon(&ctx, 4, 1, areaFill, mode, points.data(), long(points.size()));
  setKeptOutlinesEnabled(true);
  ctx.setPainter(nullptr);
}

// Shades, tints and patterns filled through kept coverage lay the pixels the
// engine's own fill lays, wherever the polygon lies and however the view is
// scrolled (patterns are laid from the page's corner), on opaque and
// translucent canvases, with and without antialiasing, dimmed or not.
TEST(KeptFills, CoverTheEnginesOwnFill) {
  set_colors();
  initializePatternBitmaps();
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  const QPoint places[] = {{40, 60}, {-45, 171}, {203, 9}};
  const QPoint shifts[] = {{0, 0}, {13, -7}, {-101, 250}};
  int tried = 0;
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    QImage direct(420, 260, format), kept(420, 260, format);
    for (const Chain &chain : chains())
      for (int areaFill : {0, 10, 20, 30, 40, 41, 47, 52, 56, 62})
        for (int mode : {int(PaintNormal), int(PaintGrayed)})
          for (bool antialias : {false, true})
            for (int i = 0; i < 3; ++i) {
              ctx.shiftX = shifts[i].x();
              ctx.shiftY = shifts[i].y();
              fillInto(direct, ctx, chain, places[i], areaFill, mode, antialias, false);
              fillInto(kept, ctx, chain, places[i], areaFill, mode, antialias, true);
              // The direct fill emptied the store: the kept one went through it.
              if (chain.points.size() >= 3) {
                EXPECT_EQ(keptOutlineCount(), 1) << chain.name << " fill " << areaFill;
              }
              EXPECT_LE(maxLevel(direct, kept), 1)
                  << chain.name << " fill " << areaFill << " mode " << mode << " aa " << antialias
                  << " at " << places[i].x() << "," << places[i].y() << " format " << format;
              if (format == QImage::Format_ARGB32_Premultiplied) {
                EXPECT_LE(maxAlphaLevel(direct, kept), 1) << chain.name << " fill " << areaFill;
              }
              ++tried;
            }
  }
  EXPECT_GT(tried, 0);
}

// Page-sized shapes are worked out and laid in bands of rows at once: a
// dashed wide chain and filled polygons strewn over the whole canvas, each
// edge crossing it, in a translucent colour and in patterns, within a clip
// of many rectangles, give the engine's own pixels.
TEST(KeptOutlines, PageSizedShapesLaidInBands) {
  set_colors();
  initializePatternBitmaps();
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  const Chain crossing{
      "crossing",
      {{0, 0}, {1150, 40}, {60, 880}, {1100, 700}, {300, 20}, {900, 890}, {10, 450}, {1180, 300}},
      false};
  const QPoint at(5, 3);
  const QRegion clip = QRegion(QRect(0, 0, 1200, 900))
                           .subtracted(QRegion(QRect(200, 150, 300, 200), QRegion::Ellipse));
  QImage direct(1200, 900, QImage::Format_ARGB32_Premultiplied);
  QImage kept(direct.size(), direct.format());
  for (bool antialias : {true, false}) {
    for (QColor colour : {QColor(30, 60, 200), QColor(200, 30, 60, 120)}) {
      QPen pen(colour);
      pen.setWidth(6);
      setDashAndCapStyle(pen, 6, 1, 9.0f, 0);
      setLineJoin(pen, 0);
      strokeWithin(direct, crossing, at, pen, clip, antialias, false);
      strokeWithin(kept, crossing, at, pen, clip, antialias, true);
      SCOPED_TRACE(testing::Message() << "stroke, alpha " << colour.alpha() << " aa " << antialias);
      EXPECT_LE(maxLevel(direct, kept), 1);
      EXPECT_LE(maxAlphaLevel(direct, kept), 1);
    }
    for (int areaFill : {20, 47, 62}) {
      SCOPED_TRACE(testing::Message() << "fill " << areaFill << " aa " << antialias);
      fillInto(direct, ctx, crossing, at, areaFill, PaintNormal, antialias, false);
      fillInto(kept, ctx, crossing, at, areaFill, PaintNormal, antialias, true);
      EXPECT_EQ(keptOutlineCount(), 1);
      EXPECT_LE(maxLevel(direct, kept), 1);
      EXPECT_LE(maxAlphaLevel(direct, kept), 1);
    }
  }
}

// Outlines asked for ahead of a paint are worked out on the render threads
// and laid by the paint that meets them: a dashed chain, a turned dashed
// ellipse and a filled polygon in a tiled pattern give the pixels they give
// when the paint works them out itself. Asking paints nothing, and what was
// asked for and dropped is worked out by the paint again.
TEST(KeptOutlines, OutlinesAskedAheadAreThePaintsOwn) {
  if (partThreads() < 2)
    GTEST_SKIP() << "one core: nothing is asked for ahead";
  const Chain &zigzag = chains()[0];
  QPen pen(QColor(30, 60, 200));
  pen.setWidth(5);
  setDashAndCapStyle(pen, 5, 1, 6.0f, 0);
  setLineJoin(pen, 0);
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  for (int i = 0; i < 8; ++i)
    tile.setPixel(i, i, qPremultiply(qRgba(200, 30, 60, 255)));
  const QBrush brushes[2] = {QBrush(QColor(250, 240, 120)), QBrush(tile)};
  const std::vector<QPoint> polygon = {{30, 200}, {400, 20}, {380, 250}, {150, 120}};
  // Paints the three; with `asking`, on a painter of one pixel, only asks.
  auto paintAll = [&](QPainter &painter) {
    std::vector<QPoint> points = placed(zigzag, {40, 60});
    EXPECT_TRUE(strokeThroughKeptOutline(&painter, points.data(), int(points.size()), false, pen));
    EXPECT_TRUE(
        strokeEllipseThroughKeptOutline(&painter, {210, 130}, QRect(-90, -50, 180, 100), 30, pen));
    EXPECT_TRUE(fillThroughKeptCoverage(&painter, polygon.data(), int(polygon.size()), brushes, 2,
                                        QPoint(3, 5)));
  };
  auto paintFresh = [&] {
    QImage image(420, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 230, 200, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAll(painter);
    return image;
  };
  auto ask = [&] {
    QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter aside(&dot);
    aside.setRenderHint(QPainter::Antialiasing);
    beginOutlinesAhead();
    paintAll(aside);
    endOutlinesAhead();
    aside.end();
    EXPECT_EQ(dot.pixel(0, 0), 0u) << "asking painted";
  };
  setKeptOutlineBudget(-1);
  const QImage own = paintFresh();
  for (bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "taken");
    setKeptOutlineBudget(-1);
    const qint64 asked = outlinesAskedAhead();
    ask();
    EXPECT_EQ(outlinesAskedAhead(), asked + 3);
    EXPECT_EQ(keptOutlineCount(), 0);
    if (dropped)
      dropOutlinesAhead();
    EXPECT_TRUE(paintFresh() == own);
    EXPECT_EQ(keptOutlineCount(), 3);
  }
  setKeptOutlineBudget(-1);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
