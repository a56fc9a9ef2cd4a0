#include "render/coverageRaster.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Positions are in 1/256 pixel: the engine's 1/64 pixel points scaled up.
constexpr int PIXEL_BITS = 8;
constexpr long ONE_PIXEL = 1L << PIXEL_BITS;
// Farther from the origin the engine cuts the path to its limits before
// filling, which is not followed here.
constexpr qreal COORDINATE_LIMIT = 30000;
// How far curves may stray from their flattened chords, as the engine
// flattens them for an unscaled painter.
constexpr qreal CURVE_TOLERANCE = 0.25;
constexpr int CURVE_SPLITS = 9;

inline long pixelOf(long position) {
  return position >> PIXEL_BITS;
}
inline long positionOf(long pixel) {
  return pixel * ONE_PIXEL;
}
// A path coordinate rounded to 1/64 pixel as the engine rounds it.
inline long positionOf(qreal coordinate) {
  return long(qRound(coordinate * 64)) * (ONE_PIXEL / 64);
}

// The area and cover gathered in one pixel (cell) of a row by the edges
// crossing it, several records of one cell adding up.
struct Cell {
  std::int64_t key; // row in the high half, column (made positive) in the low one
  long area;
  long cover;
};
constexpr std::int64_t COLUMN_BIAS = std::int64_t(1) << 31;

constexpr std::int64_t ROW_STEP = std::int64_t(1) << 32;

inline std::int64_t cellKey(long x, long y) {
  return std::int64_t(y) * ROW_STEP + (std::int64_t(x) + COLUMN_BIAS);
}

// Walks the edges of a path cell by cell, as the engine's antialiased
// rasterizer walks them, keeping every cell touched.
class EdgeWalker {
public:
  explicit EdgeWalker(std::vector<Cell> *cells) : cells_(cells) {}

  void moveTo(long toX, long toY) {
    record();
    area_ = cover_ = 0;
    cellX_ = pixelOf(toX);
    cellY_ = pixelOf(toY);
    rowTop_ = positionOf(cellY_);
    started_ = true;
    x_ = toX;
    y_ = toY;
  }

  void lineTo(long toX, long toY) {
    long row = pixelOf(rowTop_);
    const long lastRow = pixelOf(toY);
    const long fromY = y_ - rowTop_;
    const long endY = toY - positionOf(lastRow);
    long dx = toX - x_;
    long dy = toY - y_;
    if (row == lastRow) {
      walkRow(row, x_, fromY, toX, endY);
    } else {
      long p = (ONE_PIXEL - fromY) * dx;
      long first = ONE_PIXEL;
      long step = 1;
      if (dy < 0) {
        p = fromY * dx;
        first = 0;
        step = -1;
        dy = -dy;
      }
      long delta = p / dy;
      long mod = p % dy;
      if (mod < 0) {
        --delta;
        mod += dy;
      }
      long x = x_ + delta;
      walkRow(row, x_, fromY, x, first);
      row += step;
      setCell(pixelOf(x), row);
      if (row != lastRow) {
        p = ONE_PIXEL * dx;
        long lift = p / dy;
        long rem = p % dy;
        if (rem < 0) {
          --lift;
          rem += dy;
        }
        mod -= dy;
        while (row != lastRow) {
          delta = lift;
          mod += rem;
          if (mod >= 0) {
            mod -= dy;
            ++delta;
          }
          const long x2 = x + delta;
          walkRow(row, x, ONE_PIXEL - first, x2, first);
          x = x2;
          row += step;
          setCell(pixelOf(x), row);
        }
      }
      walkRow(row, x, ONE_PIXEL - first, toX, endY);
    }
    x_ = toX;
    y_ = toY;
    rowTop_ = positionOf(lastRow);
  }

  // Keeps the cell last worked on.
  void finish() { record(); }

private:
  void record() {
    if (started_ && (area_ | cover_))
      cells_->push_back(Cell{cellKey(cellX_, cellY_), area_, cover_});
  }

  void setCell(long x, long y) {
    if (x != cellX_ || y != cellY_) {
      record();
      area_ = cover_ = 0;
      cellX_ = x;
      cellY_ = y;
    }
  }

  // The part of an edge within one row, from (x1, y1) to (x2, y2), the
  // heights within the row.
  void walkRow(long row, long x1, long y1, long x2, long y2) {
    long dx = x2 - x1;
    long column = pixelOf(x1);
    const long lastColumn = pixelOf(x2);
    const long fromX = x1 - positionOf(column);
    const long endX = x2 - positionOf(lastColumn);
    if (y1 == y2) {
      setCell(lastColumn, row);
      return;
    }
    if (column == lastColumn) {
      const long delta = y2 - y1;
      area_ += (fromX + endX) * delta;
      cover_ += delta;
      return;
    }
    long p = (ONE_PIXEL - fromX) * (y2 - y1);
    long first = ONE_PIXEL;
    long step = 1;
    if (dx < 0) {
      p = fromX * (y2 - y1);
      first = 0;
      step = -1;
      dx = -dx;
    }
    long delta = p / dx;
    long mod = p % dx;
    if (mod < 0) {
      --delta;
      mod += dx;
    }
    area_ += (fromX + first) * delta;
    cover_ += delta;
    column += step;
    setCell(column, row);
    y1 += delta;
    if (column != lastColumn) {
      p = ONE_PIXEL * (y2 - y1 + delta);
      long lift = p / dx;
      long rem = p % dx;
      if (rem < 0) {
        --lift;
        rem += dx;
      }
      mod -= dx;
      while (column != lastColumn) {
        delta = lift;
        mod += rem;
        if (mod >= 0) {
          mod -= dx;
          ++delta;
        }
        area_ += ONE_PIXEL * delta;
        cover_ += delta;
        y1 += delta;
        column += step;
        setCell(column, row);
      }
    }
    delta = y2 - y1;
    area_ += (endX + ONE_PIXEL - first) * delta;
    cover_ += delta;
  }

  std::vector<Cell> *cells_; // borrows
  long cellX_ = 0;
  long cellY_ = 0;
  long area_ = 0;
  long cover_ = 0;
  long x_ = 0;
  long y_ = 0;
  long rowTop_ = 0; // the top of the row the walk is in
  bool started_ = false;
};

struct Cubic {
  qreal x1, y1, x2, y2, x3, y3, x4, y4;

  // Halves at the middle; `second` may be this curve.
  void split(Cubic *first, Cubic *second) const {
    const Cubic b = *this;
    qreal c = (b.x2 + b.x3) * .5;
    first->x2 = (b.x1 + b.x2) * .5;
    second->x3 = (b.x3 + b.x4) * .5;
    first->x1 = b.x1;
    second->x4 = b.x4;
    first->x3 = (first->x2 + c) * .5;
    second->x2 = (second->x3 + c) * .5;
    first->x4 = second->x1 = (first->x3 + second->x2) * .5;
    c = (b.y2 + b.y3) * .5;
    first->y2 = (b.y1 + b.y2) * .5;
    second->y3 = (b.y3 + b.y4) * .5;
    first->y1 = b.y1;
    second->y4 = b.y4;
    first->y3 = (first->y2 + c) * .5;
    second->y2 = (second->y3 + c) * .5;
    first->y4 = second->y1 = (first->y3 + second->y2) * .5;
  }
};

// Calls lineTo(x, y) for the end of each chord the curve is flattened to.
template <typename LineTo> void flatten(const Cubic &curve, LineTo lineTo) {
  Cubic stack[CURVE_SPLITS + 1];
  int levels[CURVE_SPLITS + 1];
  stack[0] = curve;
  levels[0] = CURVE_SPLITS;
  int top = 0;
  while (top >= 0) {
    Cubic *b = &stack[top];
    const qreal dy = b->y4 - b->y1;
    const qreal dx = b->x4 - b->x1;
    qreal length = qAbs(dx) + qAbs(dy);
    qreal distance;
    if (length > 1.) {
      distance = qAbs(dx * (b->y1 - b->y2) - dy * (b->x1 - b->x2)) +
                 qAbs(dx * (b->y1 - b->y3) - dy * (b->x1 - b->x3));
    } else {
      distance =
          qAbs(b->x1 - b->x2) + qAbs(b->y1 - b->y2) + qAbs(b->x1 - b->x3) + qAbs(b->y1 - b->y3);
      length = 1.;
    }
    if (distance < CURVE_TOLERANCE * length || levels[top] == 0) {
      lineTo(b->x4, b->y4);
      --top;
    } else {
      b->split(b + 1, b);
      levels[top + 1] = --levels[top];
      ++top;
    }
  }
}

// Sorts the cells by row, then by column: rows counted out first, since
// a row holds few cells.
void sortCells(std::vector<Cell> *cells) {
  if (cells->empty())
    return;
  std::int64_t top = (*cells)[0].key >> 32, bottom = top;
  for (const Cell &c : *cells) {
    top = std::min(top, c.key >> 32);
    bottom = std::max(bottom, c.key >> 32);
  }
  // Kept from call to call, as the cells are.
  static std::vector<std::size_t> &starts = *new std::vector<std::size_t>;
  static std::vector<Cell> &sorted = *new std::vector<Cell>;
  starts.assign(std::size_t(bottom - top) + 2, 0);
  for (const Cell &c : *cells)
    ++starts[std::size_t((c.key >> 32) - top) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i)
    starts[i] += starts[i - 1];
  sorted.resize(cells->size());
  for (const Cell &c : *cells)
    sorted[starts[std::size_t((c.key >> 32) - top)]++] = c;
  // Each row's start has moved to its end.
  std::size_t begin = 0;
  for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
    const std::size_t end = starts[row];
    std::sort(sorted.begin() + std::ptrdiff_t(begin), sorted.begin() + std::ptrdiff_t(end),
              [](const Cell &a, const Cell &b) { return a.key < b.key; });
    begin = end;
  }
  cells->swap(sorted);
}

// The coverage of a cell's area (in 1/256 pixel squared, doubled) by the
// fill rule, 0-255.
inline int coverageOf(long area, bool oddEven) {
  long c = area >> (PIXEL_BITS * 2 + 1 - 8);
  if (c < 0)
    c = -c;
  if (oddEven) {
    c &= 511;
    if (c > 256)
      c = 512 - c;
    else if (c == 256)
      c = 255;
  } else if (c >= 256) {
    c = 255;
  }
  return int(c);
}

} // namespace

bool antialiasedCoverage(const QPainterPath &path, QPointF offset,
                         std::vector<CoverageSpan> *spans) {
  spans->clear();
  const QRectF bounds = path.controlPointRect().translated(offset);
  if (!(bounds.left() > -COORDINATE_LIMIT && bounds.right() < COORDINATE_LIMIT &&
        bounds.top() > -COORDINATE_LIMIT && bounds.bottom() < COORDINATE_LIMIT))
    return false;
  // Kept from call to call: a page-sized outline touches many thousands.
  static std::vector<Cell> &cells = *new std::vector<Cell>;
  cells.clear();
  EdgeWalker walker(&cells);
  const int n = path.elementCount();
  qreal startX = 0, startY = 0, lastX = 0, lastY = 0;
  bool open = false;
  const auto lineTo = [&](qreal x, qreal y) {
    walker.lineTo(positionOf(x + offset.x()), positionOf(y + offset.y()));
    lastX = x;
    lastY = y;
  };
  // Each subpath ends back at its start.
  const auto close = [&] {
    if (open)
      lineTo(startX, startY);
  };
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element &e = path.elementAt(i);
    switch (e.type) {
    case QPainterPath::MoveToElement:
      if (i == n - 1)
        break;
      close();
      walker.moveTo(positionOf(e.x + offset.x()), positionOf(e.y + offset.y()));
      startX = lastX = e.x;
      startY = lastY = e.y;
      open = true;
      break;
    case QPainterPath::LineToElement:
      lineTo(e.x, e.y);
      break;
    case QPainterPath::CurveToElement: {
      if (i + 2 >= n)
        return false;
      const QPainterPath::Element &c2 = path.elementAt(i + 1), &end = path.elementAt(i + 2);
      flatten(Cubic{lastX, lastY, e.x, e.y, c2.x, c2.y, end.x, end.y}, lineTo);
      i += 2;
      break;
    }
    case QPainterPath::CurveToDataElement:
      return false;
    }
  }
  close();
  walker.finish();
  sortCells(&cells);
  // Row by row, the cover carried from the left fills the pixels between
  // cells; a cell's own pixel takes its area.
  const bool oddEven = path.fillRule() == Qt::OddEvenFill;
  const std::size_t count = cells.size();
  std::size_t i = 0;
  while (i < count) {
    const std::int64_t rowKey = cells[i].key >> 32;
    const int y = int(rowKey);
    long cover = 0;
    bool first = true;
    long x = 0;
    while (i < count && (cells[i].key >> 32) == rowKey) {
      const std::int64_t key = cells[i].key;
      const long column = long(key - rowKey * ROW_STEP - COLUMN_BIAS);
      long area = 0, cellCover = 0;
      for (; i < count && cells[i].key == key; ++i) {
        area += cells[i].area;
        cellCover += cells[i].cover;
      }
      if (!first && column > x && cover != 0)
        if (const int c = coverageOf(cover * (ONE_PIXEL * 2), oddEven))
          spans->push_back(CoverageSpan{int(x), y, int(column - x), c});
      cover += cellCover;
      if (const long a = cover * (ONE_PIXEL * 2) - area; a != 0)
        if (const int c = coverageOf(a, oddEven))
          spans->push_back(CoverageSpan{int(column), y, 1, c});
      x = column + 1;
      first = false;
    }
  }
  return true;
}
