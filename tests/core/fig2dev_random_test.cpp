// Seeded random figures against their bounds and against fig2dev. Every
// object (every kind, line style, width 0-8, join, cap, fill colour, shade,
// tint and pattern, arrowheads; no texts, whose metrics differ by font
// engine) is painted alone by the program at zooms 0.5, 1 and 3, and:
//  (a) none of its ink lies outside its bounds with line width (one pixel
//      allowed for the rounding of the box to pixels and antialiasing);
//  (b) its ink and the ink "fig2dev -L png" paints for it, the two aligned
//      on their ink boxes, lie within 2 pixels of each other for at least
//      90 % of either's ink pixels;
//  (c) a copy of it with its fill alone has the same mean colour inside the
//      fill in both paintings.
// One fig2dev run per figure and zoom paints all objects at once: each
// object has a cell of its own, its fill-only copy the cell below, and two
// small black squares mark the figure's corners for finding the cells.
//
// Known differences from fig2dev, for reasons of the reference or of a
// deliberate choice of this program, get a looser share:
//  - dash-dot line styles (3 to 5): 80 %, 60 % from width 4. Our dots are
//    antialiased at their sub-pixel positions and partly fall below the ink
//    level, fig2dev's are whole pixels; on thick lines the dashes fall at
//    other places along the line, whole dashes against gaps.
//  - open arcs and splines with arrowheads: 65 %. Our heads point along the
//    curve's tangent (its last flattened segment) at its end; fig2dev aims
//    them along a chord one head length back, which tilts them inwards
//    where the curve bends near its end.
//  - pie-wedge arcs with arrowheads: only our ink is held to lie near
//    fig2dev's. We paint no heads on a closed arc; fig2dev paints them.
//  - tints (area fill 21 to 39) of colours with a channel other than 0 or
//    255: no colour check, and only our ink is held to lie near fig2dev's.
//    The shade table adds white to each channel, fig2dev mixes towards
//    white, so our pale tints turn white (no ink) where fig2dev's do not.
//  - tints of black and of the default colour: the same. The reader turns
//    them into no fill; fig2dev paints them black.
//  - patterns: no colour check. Our pattern tiles draw lines one pixel
//    wide (and shrink below zoom 1), fig2dev's pattern lines are wider, so
//    its mean colour leans much further towards the pen colour.
#include "InkMask.h"
#include "TestEnvironment.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/globals.h"
#include "render/patterns.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int CELL = 3600;     // FIG units per cell side: whole pixels at every zoom
constexpr int INNER_LO = 900;  // the object's points lie in [INNER_LO, INNER_HI]
constexpr int INNER_HI = 2700; // of its cell
constexpr int COLUMNS = 6;
constexpr int OBJECTS = 18;  // per figure
constexpr int ORIGIN = 1200; // the cells start here, right of and below the marks
constexpr int MARK = 60;     // side of the corner marks
constexpr double MIN_SHARE = 0.90;
constexpr double COLOUR_SLACK = 12.0; // mean channel difference inside a fill
const float ZOOMS[] = {0.5f, 1.0f, 3.0f};

using Mask = testsupport::InkMask;

// One generated object: its FIG record and what the checks need to know.
struct Generated {
  std::string record;     // as drawn
  std::string fillRecord; // its fill alone, empty when it has none
  std::string what;       // short description for messages
  double minShare = MIN_SHARE;
  // Only our ink is held to lie near fig2dev's: fig2dev paints more.
  bool oursWithinTheirs = false;
  int fillColor = -1, areaFill = -1;
};

class Generator {
public:
  explicit Generator(unsigned seed) : random(seed) {}

  int pick(int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); }
  bool chance(int percent) { return pick(0, 99) < percent; }

  Generated next(int index, int cellX, int cellY) {
    ox = cellX;
    oy = cellY;
    common();
    Generated g;
    switch (index % 4) {
    case 0:
      g = polyline();
      break;
    case 1:
      g = spline();
      break;
    case 2:
      g = arc();
      break;
    default:
      g = ellipse();
      break;
    }
    g.fillColor = fillColor;
    g.areaFill = areaFill;
    return g;
  }

private:
  std::mt19937 random;
  int ox = 0, oy = 0;
  int lineStyle = 0, thickness = 0, penColor = 0, fillColor = 0, areaFill = -1;
  int join = 0, cap = 0;
  double styleVal = 0;

  void common() {
    // fig2dev refuses the default style -1 in some records; 0 to 5 it reads.
    lineStyle = pick(0, 5);
    thickness = pick(0, 8);
    penColor = pick(-1, 31);
    fillColor = pick(-1, 31);
    const int f = pick(0, 9);
    areaFill = f < 2 ? -1 : f < 5 ? pick(0, 20) : f < 8 ? pick(21, 40) : pick(41, 62);
    join = pick(0, 2);
    cap = pick(0, 2);
    styleVal = lineStyle > 0 ? double(pick(2, 8)) : 0.0;
  }
  int x() { return ox + pick(INNER_LO, INNER_HI); }
  int y() { return oy + pick(INNER_LO, INNER_HI); }

  std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
  }
  // The shared attribute fields, with thickness and fill as given.
  std::string attributes(int t, int fill) {
    return std::to_string(lineStyle) + " " + std::to_string(t) + " " + std::to_string(penColor) +
           " " + std::to_string(fillColor) + " 50 -1 " + std::to_string(fill) + " " + num(styleVal);
  }
  std::string arrowLine() {
    return "\t" + std::to_string(pick(0, 14)) + " " + std::to_string(pick(0, 1)) + " " +
           num(pick(1, 4)) + " " + num(pick(60, 240)) + " " + num(pick(90, 300)) + "\n";
  }
  std::string pointLine(const std::vector<QPoint> &pts) {
    std::string s = "\t";
    for (const QPoint &p : pts)
      s += " " + std::to_string(p.x()) + " " + std::to_string(p.y());
    return s + "\n";
  }
  static std::string describe(const char *kind, int subType) {
    return std::string(kind) + " " + std::to_string(subType);
  }

  Generated polyline() {
    const int subType = pick(1, 4);
    std::vector<QPoint> pts;
    if (subType == 2 || subType == 4) {
      const int x0 = x(), y0 = y(), x1 = x(), y1 = y();
      pts = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    } else {
      const int n = pick(2, 7);
      for (int i = 0; i < n; ++i)
        pts.emplace_back(x(), y());
      if (subType == 3)
        pts.push_back(pts.front());
    }
    const bool open = subType == 1;
    const bool fwd = open && chance(50), bwd = open && chance(40);
    const int radius = subType == 4 ? pick(2, 12) : -1;
    auto record = [&](int t, int fill, bool heads) {
      std::string s = "2 " + std::to_string(subType) + " " + attributes(t, fill) + " " +
                      std::to_string(join) + " " + std::to_string(cap) + " " +
                      std::to_string(radius) + " " + std::to_string(heads && fwd) + " " +
                      std::to_string(heads && bwd) + " " + std::to_string(pts.size()) + "\n";
      return s;
    };
    Generated g;
    g.what = describe("polyline", subType);
    g.record = record(thickness, areaFill, true);
    if (fwd)
      g.record += arrowLine();
    if (bwd)
      g.record += arrowLine();
    g.record += pointLine(pts);
    if (areaFill >= 0) {
      g.fillRecord = record(0, areaFill, false) + pointLine(shifted(pts));
    }
    styleShare(&g);
    return g;
  }

  Generated spline() {
    const int subType = pick(0, 5);
    const bool closed = subType % 2 != 0;
    const int n = pick(3, closed ? 12 : 8);
    std::vector<QPoint> pts;
    for (int i = 0; i < n; ++i)
      pts.emplace_back(x(), y());
    std::string factors = "\t";
    for (int i = 0; i < n; ++i) {
      double f = 0;
      const bool end = !closed && (i == 0 || i == n - 1);
      if (!end)
        f = subType <= 1 ? 1.0 : subType <= 3 ? -1.0 : double(pick(-100, 100)) / 100.0;
      factors += " " + num(f);
    }
    factors += "\n";
    const bool fwd = !closed && chance(50), bwd = !closed && chance(40);
    auto record = [&](int t, int fill, bool heads) {
      return "3 " + std::to_string(subType) + " " + attributes(t, fill) + " " +
             std::to_string(cap) + " " + std::to_string(heads && fwd) + " " +
             std::to_string(heads && bwd) + " " + std::to_string(n) + "\n";
    };
    Generated g;
    g.what = describe("spline", subType);
    g.record = record(thickness, areaFill, true);
    if (fwd)
      g.record += arrowLine();
    if (bwd)
      g.record += arrowLine();
    if ((fwd || bwd) && thickness > 0)
      g.minShare = 0.65;
    g.record += pointLine(pts) + factors;
    if (areaFill >= 0)
      g.fillRecord = record(0, areaFill, false) + pointLine(shifted(pts)) + factors;
    styleShare(&g);
    return g;
  }

  Generated arc() {
    const int subType = pick(1, 2); // 1 open, 2 pie wedge in the file
    const double cx = ox + CELL / 2, cy = oy + CELL / 2;
    const double r = pick(300, 850);
    const double a1 = pick(0, 359) * M_PI / 180;
    const double span = pick(30, 330) * M_PI / 180;
    const int direction = pick(0, 1);
    const double sign = direction == 1 ? 1 : -1;
    auto at = [&](double a) {
      return QPoint(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy - r * std::sin(a))));
    };
    const std::vector<QPoint> pts = {at(a1), at(a1 + sign * span / 2), at(a1 + sign * span)};
    const bool fwd = chance(50), bwd = chance(40);
    auto record = [&](int t, int fill, bool heads, double dx, double dy) {
      return "5 " + std::to_string(subType) + " " + attributes(t, fill) + " " +
             std::to_string(cap) + " " + std::to_string(direction) + " " +
             std::to_string(heads && fwd) + " " + std::to_string(heads && bwd) + " " +
             num(cx + dx) + " " + num(cy + dy);
    };
    Generated g;
    g.what = describe("arc", subType);
    g.record = record(thickness, areaFill, true, 0, 0) + pointLine(pts).substr(1);
    if (fwd)
      g.record += arrowLine();
    if (bwd)
      g.record += arrowLine();
    if ((fwd || bwd) && thickness > 0) {
      g.minShare = 0.65;
      g.oursWithinTheirs = subType == 2;
    }
    if (areaFill >= 0)
      g.fillRecord = record(0, areaFill, false, 0, CELL) + pointLine(shifted(pts)).substr(1);
    styleShare(&g);
    return g;
  }

  Generated ellipse() {
    const int subType = pick(1, 4);
    const bool circle = subType >= 3;
    const int cx = ox + CELL / 2, cy = oy + CELL / 2;
    const int rx = pick(200, 850), ry = circle ? rx : pick(200, 850);
    const double angle = circle || chance(40) ? 0.0 : double(pick(-314, 314)) / 100.0;
    auto record = [&](int t, int fill, int dy) {
      return "1 " + std::to_string(subType) + " " + attributes(t, fill) + " 1 " + num(angle) + " " +
             std::to_string(cx) + " " + std::to_string(cy + dy) + " " + std::to_string(rx) + " " +
             std::to_string(ry) + " " + std::to_string(cx) + " " + std::to_string(cy + dy) + " " +
             std::to_string(cx + rx) + " " + std::to_string(cy + dy + ry) + "\n";
    };
    Generated g;
    g.what = describe("ellipse", subType);
    g.record = record(thickness, areaFill, 0);
    if (areaFill >= 0)
      g.fillRecord = record(0, areaFill, CELL);
    styleShare(&g);
    return g;
  }

  void styleShare(Generated *g) {
    if (lineStyle >= 3)
      g->minShare = std::min(g->minShare, thickness >= 4 ? 0.60 : 0.80);
  }
  static std::vector<QPoint> shifted(std::vector<QPoint> pts) {
    for (QPoint &p : pts)
      p.ry() += CELL;
    return pts;
  }
};

// The fill copies sit one cell row below their object; rows alternate.
QPoint cellOrigin(int index, bool fillRow) {
  const int column = index % COLUMNS, row = index / COLUMNS;
  return QPoint(ORIGIN + column * CELL, ORIGIN + (2 * row + (fillRow ? 1 : 0)) * CELL);
}

std::string markRecord(int x, int y) {
  auto s = [](int v) { return std::to_string(v); };
  return "2 2 0 0 0 0 50 -1 20 0.000 0 0 -1 0 0 5\n\t " + s(x) + " " + s(y) + " " + s(x + MARK) +
         " " + s(y) + " " + s(x + MARK) + " " + s(y + MARK) + " " + s(x) + " " + s(y + MARK) + " " +
         s(x) + " " + s(y) + "\n";
}

bool runFig2dev(const QStringList &args, QByteArray *output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("fig2dev"), args);
  if (!p.waitForStarted(30000))
    return false;
  p.closeWriteChannel();
  const bool finished = p.waitForFinished(120000);
  *output = p.readAll();
  return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Pixels per FIG unit at a zoom, 80 pixels per inch.
double scaleAt(float zoom) {
  return 80.0 / 1200.0 * double(zoom);
}

// Paints one object alone on a white image holding its bounds with a wide
// frame; *boundsPx receives the box in image pixels, *shift the image's
// corner in FIG pixels.
QImage paintAlone(CFigContext *ctx, FigObject *obj, float zoom, QRect *boundsPx, QPoint *shift,
                  bool transparent = false) {
  ctx->zoom = zoom;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  obj->getBounds(ctx, &x0, &y0, &x1, &y1, true, true);
  const double s = scaleAt(zoom);
  // Wide enough for ink far outside a wrong box to show.
  const int frame = 40 + int(std::max(x1 - x0, y1 - y0) * s / 2);
  ctx->shiftX = int(std::floor(x0 * s)) - frame;
  ctx->shiftY = int(std::floor(y0 * s)) - frame;
  *shift = QPoint(ctx->shiftX, ctx->shiftY);
  // The box in image pixels: every pixel a point of the box touches.
  *boundsPx =
      QRect(QPoint(int(std::floor(x0 * s)) - ctx->shiftX, int(std::floor(y0 * s)) - ctx->shiftY),
            QPoint(int(std::ceil(x1 * s)) - ctx->shiftX, int(std::ceil(y1 * s)) - ctx->shiftY));
  QImage image(boundsPx->right() + frame + 1, boundsPx->bottom() + frame + 1,
               QImage::Format_ARGB32);
  image.fill(transparent ? Qt::transparent : Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    ctx->setPainter(&painter);
    obj->draw(ctx);
    ctx->setPainter(nullptr);
  }
  return image;
}

struct Figure {
  QString path;
  std::vector<Generated> objects;
};

Figure makeFigure(const QString &dir, unsigned seed) {
  Figure fig;
  Generator gen(seed);
  std::string text = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n";
  text += markRecord(0, 0);
  const int rows = (OBJECTS + COLUMNS - 1) / COLUMNS;
  text += markRecord(ORIGIN * 2 + COLUMNS * CELL - MARK, ORIGIN * 2 + 2 * rows * CELL - MARK);
  for (int i = 0; i < OBJECTS; ++i) {
    const QPoint c = cellOrigin(i, false);
    fig.objects.push_back(gen.next(i, c.x(), c.y()));
  }
  for (const Generated &g : fig.objects)
    text += g.record;
  for (const Generated &g : fig.objects)
    text += g.fillRecord;
  fig.path = dir + QStringLiteral("/random%1.fig").arg(seed);
  QFile f(fig.path);
  if (f.open(QIODevice::WriteOnly))
    f.write(QByteArray::fromStdString(text));
  return fig;
}

// The mean colour of the pixels of `theirs` (offset by `delta`) under the
// fully covered pixels of `ours`, eroded by `erode`; false when too few.
bool meanColours(const QImage &ours, const QImage &theirs, QPoint delta, int erode, double a[3],
                 double b[3]) {
  long n = 0;
  a[0] = a[1] = a[2] = b[0] = b[1] = b[2] = 0;
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < ours.width() && y < ours.height() &&
           qAlpha(ours.pixel(x, y)) == 255;
  };
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) {
      bool inside = true;
      for (int d = -erode; d <= erode && inside; ++d)
        inside = solid(x + d, y) && solid(x, y + d) && solid(x + d, y + d) && solid(x + d, y - d);
      const QPoint t = QPoint(x, y) + delta;
      if (!inside || !theirs.rect().contains(t))
        continue;
      const QRgb p = ours.pixel(x, y), q = theirs.pixel(t);
      a[0] += qRed(p), a[1] += qGreen(p), a[2] += qBlue(p);
      b[0] += qRed(q), b[1] += qGreen(q), b[2] += qBlue(q);
      ++n;
    }
  if (n < 40)
    return false;
  for (int i = 0; i < 3; ++i)
    a[i] /= double(n), b[i] /= double(n);
  return true;
}

// Whether this program's fill colour is meant to match fig2dev's. A tint
// of a colour adds white to each channel (the shade table's rule), where
// fig2dev mixes towards white: the two agree only where every channel is 0
// or 255.
bool colourComparable(int fillColor, int areaFill) {
  if (areaFill > 20 && areaFill <= 40 && fillColor <= 0)
    return false; // tints of black: no fill here, black in fig2dev
  if (areaFill <= 20 || areaFill >= 40 || fillColor > 31)
    return true;
  const unsigned int c = fill_colors[fillColor * 41 + 20];
  for (int shift : {0, 8, 16}) {
    const unsigned int channel = (c >> shift) & 0xff;
    if (channel != 0 && channel != 255)
      return false;
  }
  return true;
}

} // namespace

TEST(RandomFigures, InkStaysInsideBoundsAndMatchesFig2dev) {
  if (QStandardPaths::findExecutable(QStringLiteral("fig2dev")).isEmpty())
    GTEST_SKIP() << "fig2dev missing";
  installFontSubstitutions();
  set_colors();
  initializePatternBitmaps();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  if (qEnvironmentVariableIsSet("TRAZEL_KEEP_RANDOM"))
    dir.setAutoRemove(false);

  for (unsigned seed : {11u, 23u, 35u}) {
    const Figure fig = makeFigure(dir.path(), seed);
    CFigContext ctx;
    ASSERT_TRUE(load_file(&ctx, fig.path)) << fig.path.toStdString();
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    // Two marks, then the objects, then their fill copies.
    const QList<FigObject *> all = ctx.drawing.objects;
    ASSERT_GE(all.size(), 2 + OBJECTS);

    for (float zoom : ZOOMS) {
      const QString png = dir.filePath(QStringLiteral("theirs%1_%2.png").arg(seed).arg(zoom));
      QByteArray output;
      ASSERT_TRUE(runFig2dev({QStringLiteral("-L"), QStringLiteral("png"), QStringLiteral("-m"),
                              QString::number(double(zoom)), fig.path, png},
                             &output))
          << fig.path.toStdString() << ": " << output.toStdString();
      const QImage theirs = QImage(png).convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(theirs.isNull());
      const double s = scaleAt(zoom);
      // The first mark's ink gives where FIG point (0, 0) lies in theirs.
      const Mask mark(theirs, QRect(0, 0, int(MARK * s) + 6, int(MARK * s) + 6));
      ASSERT_FALSE(mark.box.isNull());
      const QPoint theirOrigin = mark.box.topLeft();

      int fillIndex = 2 + OBJECTS;
      for (int i = 0; i < OBJECTS; ++i) {
        const Generated &g = fig.objects[size_t(i)];
        FigObject *obj = all[2 + i];
        const std::string where = g.what + " (seed " + std::to_string(seed) + ", object " +
                                  std::to_string(i) + ", zoom " + std::to_string(zoom) + ")\n" +
                                  g.record;
        // (a) Ink inside the bounds.
        QRect bounds;
        QPoint shift;
        const QImage ours = paintAlone(&ctx, obj, zoom, &bounds, &shift);
        const QRect allowed = bounds.adjusted(-1, -1, 1, 1);
        int outside = 0;
        QPoint firstOutside;
        for (int y = 0; y < ours.height(); ++y)
          for (int x = 0; x < ours.width(); ++x)
            if ((ours.pixel(x, y) & 0xffffff) != 0xffffff && !allowed.contains(x, y)) {
              if (outside++ == 0)
                firstOutside = QPoint(x, y);
            }
        EXPECT_EQ(outside, 0) << "ink outside the bounds " << bounds.x() << "," << bounds.y() << " "
                              << bounds.width() << "x" << bounds.height() << ", first at "
                              << firstOutside.x() << "," << firstOutside.y() << ": " << where;

        // (b) Ink against fig2dev's, in the object's cell.
        const bool comparable = g.fillRecord.empty() || colourComparable(g.fillColor, g.areaFill);
        const QPoint cell = cellOrigin(i, false);
        const QRect cellPx(
            theirOrigin + QPoint(int(std::lround(cell.x() * s)), int(std::lround(cell.y() * s))),
            QSize(int(std::lround(CELL * s)), int(std::lround(CELL * s))));
        const Mask a(ours, ours.rect());
        const Mask b(theirs, cellPx);
        if (a.box.isNull() || b.box.isNull()) {
          // Only an object without visible ink (white, or without line and
          // fill) may show none, and then in both.
          if (comparable || !a.box.isNull()) {
            EXPECT_EQ(a.points.size() < 4, b.points.size() < 4)
                << "ink " << a.points.size() << " against fig2dev's " << b.points.size() << ": "
                << where;
          }
        } else {
          const double ab = a.coveredBy(b), ba = b.coveredBy(a);
          EXPECT_GE(ab, g.minShare) << "our ink near fig2dev's: " << where;
          if (!g.oursWithinTheirs && comparable) {
            EXPECT_GE(ba, g.minShare) << "fig2dev's ink near ours: " << where;
          }
        }

        // (c) The fill alone: mean colour inside it.
        if (g.fillRecord.empty())
          continue;
        FigObject *fillObj = all[fillIndex++];
        QRect fillBounds;
        QPoint fillShift;
        const QImage fillOurs = paintAlone(&ctx, fillObj, zoom, &fillBounds, &fillShift, true);
        // Our pixel p is FIG pixel p + shift; theirs lies at that plus their origin.
        const QPoint delta = fillShift + theirOrigin;
        double ma[3], mb[3];
        if (g.areaFill > 40)
          continue;
        if (comparable && meanColours(fillOurs, theirs, delta, 3, ma, mb)) {
          for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ma[c], mb[c], COLOUR_SLACK)
                << "mean colour channel " << c << " of the fill: " << where << g.fillRecord;
        }
      }
    }
  }
}

} // namespace TRAZEL_UNITY_ID
