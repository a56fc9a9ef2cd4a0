#include "render/grid.h"

#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_msg.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <charconv>
#include <cmath>
#include <utility>

const char *const CUSTOM_GRID_ICON = ":/grid/images/grid/grid_custom.png";

namespace {

struct BuiltInGrid {
  const char *name;
  const char *statusTip;
  float stepSize;
  const char *iconPath;
};

const BuiltInGrid builtInGrids[] = {
    {"None", "Grid is off", 1.0f, ":/grid/images/grid/grid_none.png"},
    {"Small", "Half %1 GRID", 0.5f, ":/grid/images/grid/grid_small.png"},
    {"Medium", "One %1 GRID", 1.0f, ":/grid/images/grid/grid_medium.png"},
    {"Large", "Two %1 GRID", 2.0f, ":/grid/images/grid/grid_large.png"},
    {"Small isometric", "Half %1 GRID", 0.5f, ":/grid/images/grid/grid_iso_small.png"},
    {"Medium isometric", "One %1 GRID", 1.0f, ":/grid/images/grid/grid_iso_medium.png"},
    {"Large isometric", "Two %1 GRID", 2.0f, ":/grid/images/grid/grid_iso_large.png"},
};
static_assert(sizeof(builtInGrids) / sizeof(builtInGrids[0]) == BUILT_IN_GRID_COUNT,
              "one row per built-in grid");

// Qt pen style of a grid; a stored value that Qt does not know draws dotted
// like the built-in grids.
Qt::PenStyle gridPenStyle(int style) {
  if (style < Qt::NoPen || style > Qt::CustomDashLine)
    return Qt::DotLine;
  return static_cast<Qt::PenStyle>(style);
}

// Calls visit(v) for v = first, first + step, ... while more(v) holds. With a
// step below one pixel the positions are taken a whole pixel apart instead:
// every pixel of the range is hit either way, and a very fine grid then costs
// one line per pixel rather than one per step.
template <typename More, typename Visit>
void forEachLine(double first, double step, More more, Visit visit) {
  if (step < 1.0) {
    if (more(first))
      visit(first);
    for (double v = std::floor(first) + 1.0; more(v); v += 1.0)
      visit(v);
    return;
  }
  for (double u = 0.0;; u += 1.0) {
    const double v = first + u * step;
    if (!more(v))
      break;
    visit(v);
  }
}

// A line from (0, y0) to (w, y1) that misses the rows 0 to h paints nothing;
// leaving it out also keeps far-off coordinates away from the painter.
bool crossesRows(double y0, double y1, int h) {
  return std::max(y0, y1) >= 0.0 && std::min(y0, y1) <= h;
}

// Extent of the document's back buffer, which is the size of its viewport.
void paintExtent(QPainter *painter, int *width, int *height) {
  const QPaintDevice *device = painter->device();
  *width = device ? device->width() : 0;
  *height = device ? device->height() : 0;
}

// The first line sits at the first multiple of the spacing right of (below)
// the scroll offset; fmod alone would skip the one nearest the edge when the
// offset is negative.
void drawSquareGrid(QPainter *painter, CFigContext *ctx, double sx, double sy, int w, int h) {
  forEachLine(
      sx - distanceAboveGridLine(ctx->shiftX, sx), sx, [w](double x) { return x <= w; },
      [&](double x) {
        const int px = round2(x);
        painter->drawLine(px, 0, px, h);
      });
  forEachLine(
      sy - distanceAboveGridLine(ctx->shiftY, sy), sy, [h](double y) { return y <= h; },
      [&](double y) {
        const int py = round2(y);
        painter->drawLine(0, py, w, py);
      });
}

void drawIsoGrid(QPainter *painter, CFigContext *ctx, double sy, int w, int h) {
  const double c = ISO_COLUMN_FACTOR * sy;
  const double shiftX = ctx->shiftX;
  const double shiftY = ctx->shiftY;
  forEachLine(
      c - distanceAboveGridLine(shiftX, c), c, [w](double x) { return x <= w; },
      [&](double x) {
        const int px = round2(x);
        painter->drawLine(px, 0, px, h);
      });

  const double rise = w * (sy / 2.0) / c;
  double m = std::fmod(shiftX, 2.0 * c);
  if (2.0 * c + m < 0.5)
    m = 0.0;
  const double offset = (sy / 2.0) * m / c;
  const double a = std::fmod(offset - shiftY, sy);
  const double b = std::fmod(-offset - shiftY, sy);
  // The slanted lines must reach down from above the top and up from below
  // the bottom by the rise over the full width too, or a window much wider
  // than high keeps two corners without them.
  const double d = std::max(std::trunc(h / sy + 1.0), std::trunc(rise / sy + 2.0)) * sy;
  forEachLine(
      a - d, sy, [h](double y) { return y < h; },
      [&](double y) {
        if (crossesRows(y, y + rise, h))
          painter->drawLine(0, round2(y), w, round2(y + rise));
      });
  forEachLine(
      b, sy, [h, d](double y) { return y < h + d; },
      [&](double y) {
        if (crossesRows(y, y - rise, h))
          painter->drawLine(0, round2(y), w, round2(y - rise));
      });
}

// Shortest text that reads back as the same single-precision value.
QString shortestNumber(float value) {
  char buffer[32];
  const std::to_chars_result res =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general);
  return QString::fromLatin1(buffer, int(res.ptr - buffer));
}

} // namespace

// --- Definitions -----------------------------------------------------------

void createDefaultGridDefinitions() {
  for (const BuiltInGrid &row : builtInGrids)
    gridDefinitions.append(createGridDefinition(
        QString::fromLatin1(row.name), QString::fromLatin1(row.statusTip),
        gridPreferences.gridColour, Qt::DotLine, QString::fromLatin1(row.iconPath), row.stepSize));
  installCustomGridHooks();
}

void installCustomGridHooks() {
  CustomGridHooks &h = customGridHooks();
  h.gridCount = [] { return int(gridDefinitions.size()); };
  h.appendCustomGrid = [](const StoredCustomGrid &stored) {
    gridDefinitions.append(gridDefinitionFromStored(stored));
  };
  h.customGrids = [] {
    QList<StoredCustomGrid> grids;
    for (int i = BUILT_IN_GRID_COUNT; i < gridDefinitions.size(); i++)
      if (const GridDefinition *grid = gridDefinitions.at(i))
        grids.append(storedCustomGrid(*grid));
    return grids;
  };
}

void deleteGridDefinitions() {
  const QList<GridDefinition *> grids = std::exchange(gridDefinitions, {});
  for (GridDefinition *grid : grids)
    delete grid;
}

bool isIsoGrid(int index) {
  return index >= 4 && index <= 6;
}

GridDefinition *gridDefinitionFromStored(const StoredCustomGrid &stored) {
  return createGridDefinition(stored.name, stored.statusTip, stored.color, stored.penStyle,
                              QString::fromLatin1(CUSTOM_GRID_ICON), stored.stepSize);
}

StoredCustomGrid storedCustomGrid(const GridDefinition &grid) {
  StoredCustomGrid stored;
  stored.name = grid.name;
  stored.statusTip = grid.statusTip;
  stored.color = grid.color;
  stored.penStyle = grid.penStyle;
  stored.stepSize = grid.stepSize;
  return stored;
}

QString customGridDefinitionsToJson() {
  QList<StoredCustomGrid> grids;
  for (int i = BUILT_IN_GRID_COUNT; i < gridDefinitions.size(); i++)
    if (const GridDefinition *grid = gridDefinitions.at(i))
      grids.append(storedCustomGrid(*grid));
  return customGridsToJson(grids);
}

int appendCustomGridsFromJson(const QString &json) {
  const QList<StoredCustomGrid> grids = parseCustomGrids(json);
  for (const StoredCustomGrid &stored : grids)
    gridDefinitions.append(gridDefinitionFromStored(stored));
  return int(grids.size());
}

// --- Display ---------------------------------------------------------------

QString gridInfoText(CFigContext *ctx) {
  const GridDefinition *grid = activeGrid(ctx);
  if (!grid)
    return QStringLiteral("No GRID");
  if (ctx->gridIndex >= BUILT_IN_GRID_COUNT)
    return QStringLiteral("Custom grid with step size %1").arg(shortestNumber(grid->stepSize));
  QString text = grid->statusTip;
  return text.replace(QLatin1String("%1"),
                      ctx->metric ? QStringLiteral("centimeter") : QStringLiteral("inch"));
}

void showGridInfo(CFigContext *ctx) {
  put_msg(gridInfoText(ctx).toUtf8().constData());
}

void drawGrid(CFigContext *ctx) {
  const GridDefinition *grid = activeGrid(ctx);
  if (!grid || !ctx->painter)
    return;
  QPainter *painter = ctx->painter;
  int w = 0;
  int h = 0;
  paintExtent(painter, &w, &h);

  double perUnitX = ctx->pixPerInchX;
  double perUnitY = ctx->pixPerInchY;
  if (ctx->metric) {
    perUnitX /= 2.54;
    perUnitY /= 2.54;
  }
  const double sx = double(grid->stepSize) * ctx->zoom * perUnitX;
  const double sy = double(grid->stepSize) * ctx->zoom * perUnitY;
  if (!usableGridStep(sx) || !usableGridStep(sy))
    return;

  QPen pen(gridPreferences.gridColour);
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setStyle(gridPenStyle(grid->penStyle));
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (isIsoGrid(ctx->gridIndex))
    drawIsoGrid(painter, ctx, sy, w, h);
  else
    drawSquareGrid(painter, ctx, sx, sy, w, h);
  painter->setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
}

namespace {

// Every third pixel of an axis-aligned line from (x1, y1) to (x2, y2), both
// ends included, counted from (x1, y1), painted only where it meets area.
// The dots keep their places on the page whatever part of the line shows,
// so a scrolled canvas and a repaint of a strip of it match a whole redraw
// (a dashed pen starts its dashes afresh where the view cuts the line).
void dottedLine(QPainter *painter, int x1, int y1, int x2, int y2, const QRect &area) {
  constexpr int PERIOD = 3;
  const bool across = y1 == y2;
  const int from = across ? x1 : y1;
  const int to = across ? x2 : y2;
  const int fixed = across ? y1 : x1;
  const int lo = across ? area.left() : area.top();
  const int hi = across ? area.right() : area.bottom();
  if (fixed < (across ? area.top() : area.left()) ||
      fixed > (across ? area.bottom() : area.right()))
    return;
  const int dir = to >= from ? 1 : -1;
  const int last = std::abs(to - from) / PERIOD;
  // The dots k with from + dir * PERIOD * k inside [lo, hi].
  auto ceilDiv = [](int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  int kFirst = 0, kLast = last;
  if (dir > 0) {
    kFirst = std::max(kFirst, ceilDiv(lo - from, PERIOD));
    kLast = std::min(kLast, floorDiv(hi - from, PERIOD));
  } else {
    kFirst = std::max(kFirst, ceilDiv(from - hi, PERIOD));
    kLast = std::min(kLast, floorDiv(from - lo, PERIOD));
  }
  for (int k = kFirst; k <= kLast; ++k) {
    const int v = from + dir * PERIOD * k;
    painter->fillRect(across ? v : fixed, across ? fixed : v, 1, 1, Qt::black);
  }
}

} // namespace

void drawPageborders(CFigContext *ctx) {
  if (!ctx || !ctx->painter || !ctx->showMargin)
    return;
  if (ctx->paperIndex < 0 || ctx->paperIndex >= PAPER_SIZE_COUNT)
    return;
  // The paper's own size, not whole centimetres: an A4 border lies at
  // 21.0 x 29.7 cm.
  const PaperSize &paper = paper_sizes[ctx->paperIndex];
  double width = paper.width / FIG_UNITS_PER_CM;
  double height = paper.height / FIG_UNITS_PER_CM;
  if (ctx->landscape)
    std::swap(width, height);
  const int px = round2(ctx->pixPerInchX / 2.54 * width * ctx->zoom);
  const int py = round2(ctx->pixPerInchY / 2.54 * height * ctx->zoom);

  QPainter *painter = ctx->painter;
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QRect area = painter->hasClipping()
                         ? painter->clipBoundingRect().toAlignedRect().intersected(
                               QRect(0, 0, painter->device()->width(), painter->device()->height()))
                         : QRect(0, 0, painter->device()->width(), painter->device()->height());
  const int sx = ctx->shiftX;
  const int sy = ctx->shiftY;
  if (sx < 0)
    dottedLine(painter, -sx, py - sy, -sx, -sy, area);
  if (sy < 0)
    dottedLine(painter, -sx, -sy, px - sx, -sy, area);
  dottedLine(painter, -sx, py - sy, px - sx, py - sy, area);
  dottedLine(painter, px - sx, py - sy, px - sx, -sy, area);
  painter->setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
}
