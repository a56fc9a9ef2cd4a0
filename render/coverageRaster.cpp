#include "render/coverageRaster.h"

#include "render/workInParts.h"

#include <QTransform>
#include <QtGlobal>
#include <QtMath>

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
// flattens them for a painter that does not scale.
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
  std::int32_t area;
  std::int32_t cover;
};
// What one record holds of a cell's area or cover: a cell crossed by very
// many short edges in a row adds up to more, recorded in several.
constexpr long RECORD_LIMIT = 0x40000000;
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
    if (!started_ || !(area_ | cover_))
      return;
    const std::int64_t key = cellKey(cellX_, cellY_);
    while (std::abs(area_) > RECORD_LIMIT || std::abs(cover_) > RECORD_LIMIT) {
      const long area = std::clamp(area_, -RECORD_LIMIT, RECORD_LIMIT);
      const long cover = std::clamp(cover_, -RECORD_LIMIT, RECORD_LIMIT);
      cells_->push_back(Cell{key, std::int32_t(area), std::int32_t(cover)});
      area_ -= area;
      cover_ -= cover;
    }
    cells_->push_back(Cell{key, std::int32_t(area_), std::int32_t(cover_)});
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
template <typename LineTo> void flatten(const Cubic &curve, qreal tolerance, LineTo lineTo) {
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
    if (distance < tolerance * length || levels[top] == 0) {
      lineTo(b->x4, b->y4);
      --top;
    } else {
      b->split(b + 1, b);
      levels[top + 1] = --levels[top];
      ++top;
    }
  }
}

// Sorts the cells of one row by column.
inline void sortRow(Cell *begin, Cell *end) {
  std::sort(begin, end, [](const Cell &a, const Cell &b) { return a.key < b.key; });
}

// Counts the cells of `from` out into `to` by bucket(c), from 0 up to
// `buckets`, each bucket's cells in their order in `from`; `starts` is left
// holding each bucket's end.
template <typename Bucket>
void countOut(const std::vector<Cell> &from, Cell *to, std::size_t buckets, Bucket bucket,
              std::vector<std::size_t> &starts) {
  starts.assign(buckets + 1, 0);
  for (const Cell &c : from)
    ++starts[bucket(c) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i)
    starts[i] += starts[i - 1];
  for (const Cell &c : from)
    to[starts[bucket(c)]++] = c;
}

// Sorts the cells by row, then by column. Where the cells are many for the
// columns they span (the edges of a large shape cross each row many
// times), they are counted out by column, then by row, which keeps the
// columns' order within a row; otherwise by row, each row then sorted, since
// a row holds few cells.
void sortCells(std::vector<Cell> *cells) {
  if (cells->empty())
    return;
  std::int64_t top = (*cells)[0].key >> 32, bottom = top;
  std::int64_t left = (*cells)[0].key & (ROW_STEP - 1), right = left;
  for (const Cell &c : *cells) {
    top = std::min(top, c.key >> 32);
    bottom = std::max(bottom, c.key >> 32);
    left = std::min(left, c.key & (ROW_STEP - 1));
    right = std::max(right, c.key & (ROW_STEP - 1));
  }
  const auto rowOf = [top](const Cell &c) { return std::size_t((c.key >> 32) - top); };
  const auto columnOf = [left](const Cell &c) {
    return std::size_t((c.key & (ROW_STEP - 1)) - left);
  };
  // Kept from call to call, as the cells are.
  thread_local std::vector<std::size_t> starts;
  thread_local std::vector<Cell> sorted;
  sorted.resize(cells->size());
  const std::size_t rows = std::size_t(bottom - top) + 1;
  const std::size_t columns = std::size_t(right - left) + 1;
  if (columns <= cells->size()) {
    countOut(*cells, sorted.data(), columns, columnOf, starts);
    countOut(sorted, cells->data(), rows, rowOf, starts);
    return;
  }
  countOut(*cells, sorted.data(), rows, rowOf, starts);
  // Each row's start has moved to its end.
  std::size_t begin = 0;
  for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
    const std::size_t end = starts[row];
    sortRow(sorted.data() + begin, sorted.data() + end);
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

// Appends to `spans` what the cells of whole rows, sorted, cover: row by
// row, the cover carried from the left fills the pixels between cells; a
// cell's own pixel takes its area.
template <typename Emit>
void spansOfCells(const Cell *cells, std::size_t count, bool oddEven, Emit out) {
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
          out(CoverageSpan{int(x), y, int(column - x), c});
      cover += cellCover;
      if (const long a = cover * (ONE_PIXEL * 2) - area; a != 0)
        if (const int c = coverageOf(a, oddEven))
          out(CoverageSpan{int(column), y, 1, c});
      x = column + 1;
      first = false;
    }
  }
}

// A point of the path to the device as the engine maps it, in the engine's
// own arithmetic (for a matrix that only moves, 1 * x + 0 * y + dx is
// x + dx to the bit).
struct Mapping {
  QTransform matrix;

  explicit Mapping(const QTransform &m) : matrix(m) {}
  qreal x(qreal px, qreal py) const { return matrix.m11() * px + matrix.m21() * py + matrix.dx(); }
  qreal y(qreal px, qreal py) const { return matrix.m12() * px + matrix.m22() * py + matrix.dy(); }
  // The engine flattens curves before it maps them, finer by the matrix's
  // scale (1 for a matrix that only moves).
  qreal curveTolerance() const {
    const qreal xScale = matrix.m11() * matrix.m11() + matrix.m21() * matrix.m21();
    const qreal yScale = matrix.m12() * matrix.m12() + matrix.m22() * matrix.m22();
    const qreal scale = qSqrt(qMax(xScale, yScale));
    return scale == 0 ? CURVE_TOLERANCE : CURVE_TOLERANCE / scale;
  }
};

// Hands the edges of a path to `sink` (moveTo and lineTo in 1/256 pixel)
// as the engine takes them: curves flattened, then each point mapped by the
// painter's matrix and rounded, every subpath closed. False for a path the
// engine's steps are not followed for.
template <typename Sink> bool traceEdges(const QPainterPath &path, const Mapping &map, Sink &sink) {
  const int n = path.elementCount();
  qreal startX = 0, startY = 0, lastX = 0, lastY = 0;
  bool open = false;
  const qreal tolerance = map.curveTolerance();
  const auto lineTo = [&](qreal x, qreal y) {
    sink.lineTo(positionOf(map.x(x, y)), positionOf(map.y(x, y)));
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
      sink.moveTo(positionOf(map.x(e.x, e.y)), positionOf(map.y(e.x, e.y)));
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
      flatten(Cubic{lastX, lastY, e.x, e.y, c2.x, c2.y, end.x, end.y}, tolerance, lineTo);
      i += 2;
      break;
    }
    case QPainterPath::CurveToDataElement:
      return false;
    }
  }
  close();
  return true;
}

// The edges of a path kept as the points they join, for walking in parts.
struct Step {
  long x;
  long y;
  bool move;
};

struct StepRecorder {
  std::vector<Step> *steps; // borrows
  long length = 0;          // along the edges, in pixels, across and down added
  long top = 0, bottom = 0; // the rows reached
  long lastX = 0, lastY = 0;

  void note(long x, long y) {
    if (steps->empty()) {
      top = bottom = pixelOf(y);
    } else {
      top = std::min(top, pixelOf(y));
      bottom = std::max(bottom, pixelOf(y));
    }
    lastX = x;
    lastY = y;
  }
  void moveTo(long x, long y) {
    note(x, y);
    steps->push_back(Step{x, y, true});
  }
  void lineTo(long x, long y) {
    length += (std::abs(x - lastX) + std::abs(y - lastY)) >> PIXEL_BITS;
    note(x, y);
    steps->push_back(Step{x, y, false});
  }
};

// Walks steps[begin, end) into the walker: a part that begins within a
// subpath begins at the point the step before it ends at, where a walk of
// all the steps would be then.
void walkSteps(const std::vector<Step> &steps, std::size_t begin, std::size_t end,
               EdgeWalker *walker) {
  if (begin > 0 && begin < end && !steps[begin].move)
    walker->moveTo(steps[begin - 1].x, steps[begin - 1].y);
  for (std::size_t i = begin; i < end; ++i) {
    if (steps[i].move)
      walker->moveTo(steps[i].x, steps[i].y);
    else
      walker->lineTo(steps[i].x, steps[i].y);
  }
  walker->finish();
}

// The rows and columns of a set of rectangles, row by row: the stretches
// of columns each row holds, in no order, overlapping where the rectangles
// do.
class RowsWithin {
public:
  explicit RowsWithin(const QVector<QRect> &rects) {
    for (const QRect &r : rects)
      if (!r.isEmpty())
        bounds_ |= r;
    if (bounds_.isEmpty())
      return;
    const std::size_t rows = std::size_t(bounds_.height());
    starts_.assign(rows + 1, 0);
    for (const QRect &r : rects)
      if (!r.isEmpty())
        for (int y = r.top(); y <= r.bottom(); ++y)
          ++starts_[std::size_t(y - bounds_.top()) + 1];
    for (std::size_t i = 1; i <= rows; ++i)
      starts_[i] += starts_[i - 1];
    columns_.resize(starts_[rows]);
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (const QRect &r : rects)
      if (!r.isEmpty())
        for (int y = r.top(); y <= r.bottom(); ++y)
          columns_[next[std::size_t(y - bounds_.top())]++] = {r.left(), r.right()};
  }

  // Whether a row from top to bottom holds a column from left to right.
  bool meets(long left, long top, long right, long bottom) const {
    if (right < bounds_.left() || left > bounds_.right())
      return false;
    std::size_t from = 0, to = 0;
    if (!stretchesOf(top, bottom, &from, &to))
      return false;
    for (std::size_t i = from; i < to; ++i)
      if (columns_[i].first <= right && columns_[i].second >= left)
        return true;
    return false;
  }

  // Whether any row from top to bottom holds a column.
  bool anyRow(long top, long bottom) const {
    std::size_t from = 0, to = 0;
    return stretchesOf(top, bottom, &from, &to) && to > from;
  }

private:
  // The stretches of the rows from top to bottom, [*from, *to); false
  // where no row of the rectangles lies there.
  bool stretchesOf(long top, long bottom, std::size_t *from, std::size_t *to) const {
    if (bounds_.isEmpty() || bottom < bounds_.top() || top > bounds_.bottom())
      return false;
    *from = starts_[std::size_t(std::max<long>(top, bounds_.top()) - bounds_.top())];
    *to = starts_[std::size_t(std::min<long>(bottom, bounds_.bottom()) - bounds_.top()) + 1];
    return true;
  }

  QRect bounds_;
  std::vector<std::size_t> starts_; // each row's first stretch, and the end
  std::vector<std::pair<int, int>> columns_;
};

// Hands the edges to a walker, each subpath once it is complete, leaving
// out what changes no pixel of the rectangles. A closed subpath whose
// cells all lie above, below or beside every rectangle changes none: along
// a row, the cover of a closed subpath adds up to nothing, so it carries
// nothing to the pixels right of it. An edge whose rows all lie outside
// the rectangles records cells of those rows only; the walk goes on from
// its end as from a new start, which changes cells of that end's row only.
class WithinSink {
public:
  WithinSink(EdgeWalker *walker, const RowsWithin &rows) : walker_(walker), rows_(rows) {}

  void moveTo(long x, long y) {
    flush();
    points_.push_back(Step{x, y, true});
    left_ = right_ = x;
    top_ = bottom_ = y;
  }
  void lineTo(long x, long y) {
    points_.push_back(Step{x, y, false});
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }
  void finish() {
    flush();
    walker_->finish();
  }

private:
  void flush() {
    if (points_.empty())
      return;
    if (rows_.meets(pixelOf(left_), pixelOf(top_), pixelOf(right_), pixelOf(bottom_))) {
      long lastY = points_.front().y;
      for (const Step &s : points_) {
        if (s.move || !rows_.anyRow(pixelOf(std::min(lastY, s.y)), pixelOf(std::max(lastY, s.y))))
          walker_->moveTo(s.x, s.y);
        else
          walker_->lineTo(s.x, s.y);
        lastY = s.y;
      }
    }
    points_.clear();
  }

  EdgeWalker *walker_; // borrows
  const RowsWithin &rows_;
  std::vector<Step> points_; // the subpath under way
  long left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Below this many pixels of edge a shape is worked out in one part: the
// parts would cost more to start than they save.
constexpr long LENGTH_PER_PART = 2048;
// A shape whose box is smaller across and down than this has too little
// edge to be worth keeping as steps first.
constexpr qreal SMALL_SHAPE = 512;

// The coverage of the steps worked out in `parts` parts at once: the edges
// are walked in parts, the cells counted out by row from every part, and
// the rows sorted and turned into spans in bands. A cell crossed in two
// parts is recorded in each, and the records add up as one cell's would.
template <typename Emit>
void coverageInParts(const std::vector<Step> &steps, long top, long bottom, int parts, bool oddEven,
                     Emit out) {
  // Kept from call to call by the calling thread. The parts name them
  // through these references: a thread-local variable named in the parts
  // would be the one of the thread running the part.
  thread_local std::vector<std::vector<Cell>> keptPartCells;
  thread_local std::vector<std::vector<std::size_t>> keptPartRows;
  thread_local std::vector<Cell> keptSorted;
  thread_local std::vector<std::size_t> keptRowStart;
  thread_local std::vector<std::vector<CoverageSpan>> keptBandSpans;
  std::vector<std::vector<Cell>> &partCells = keptPartCells;
  std::vector<std::vector<std::size_t>> &partRows = keptPartRows;
  std::vector<Cell> &sorted = keptSorted;
  std::vector<std::size_t> &rowStart = keptRowStart;
  std::vector<std::vector<CoverageSpan>> &bandSpans = keptBandSpans;
  partCells.resize(std::size_t(parts));
  partRows.resize(std::size_t(parts));
  bandSpans.resize(std::size_t(parts));
  const std::size_t rows = std::size_t(bottom - top) + 1;
  const std::size_t stepsPerPart = (steps.size() + std::size_t(parts) - 1) / std::size_t(parts);

  workInParts(parts, [&](int p) {
    std::vector<Cell> &cells = partCells[std::size_t(p)];
    cells.clear();
    EdgeWalker walker(&cells);
    const std::size_t begin = std::min(steps.size(), std::size_t(p) * stepsPerPart);
    walkSteps(steps, begin, std::min(steps.size(), begin + stepsPerPart), &walker);
    std::vector<std::size_t> &counts = partRows[std::size_t(p)];
    counts.assign(rows, 0);
    for (const Cell &c : cells)
      ++counts[std::size_t((c.key >> 32) - top)];
  });
  // Where each part's cells of each row go: rows in order, the parts in
  // order within a row.
  rowStart.resize(rows + 1);
  std::size_t total = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    rowStart[r] = total;
    for (std::vector<std::size_t> &counts : partRows) {
      const std::size_t n = counts[r];
      counts[r] = total;
      total += n;
    }
  }
  rowStart[rows] = total;
  sorted.resize(total);
  workInParts(parts, [&](int p) {
    std::vector<std::size_t> &next = partRows[std::size_t(p)];
    for (const Cell &c : partCells[std::size_t(p)])
      sorted[next[std::size_t((c.key >> 32) - top)]++] = c;
  });
  // Bands of rows holding about as many cells each.
  std::vector<std::size_t> bandRow(std::size_t(parts) + 1, rows);
  bandRow[0] = 0;
  for (std::size_t r = 0, b = 1; r < rows && b < std::size_t(parts); ++r)
    while (b < std::size_t(parts) && rowStart[r] >= total * b / std::size_t(parts))
      bandRow[b++] = r;
  workInParts(parts, [&](int b) {
    std::vector<CoverageSpan> &out = bandSpans[std::size_t(b)];
    out.clear();
    const std::size_t first = bandRow[std::size_t(b)], last = bandRow[std::size_t(b) + 1];
    for (std::size_t r = first; r < last; ++r)
      sortRow(sorted.data() + rowStart[r], sorted.data() + rowStart[r + 1]);
    if (first < last)
      spansOfCells(sorted.data() + rowStart[first], rowStart[last] - rowStart[first], oddEven,
                   [&out](const CoverageSpan &span) { out.push_back(span); });
  });
  for (const std::vector<CoverageSpan> &band : bandSpans)
    for (const CoverageSpan &span : band)
      out(span);
}

// Whether the matrix maps the path as the engine would (no perspective,
// which the engine maps otherwise) into coordinates the cells can hold;
// bounds receives its mapped control points' box.
bool mapsWithinLimits(const QPainterPath &path, const QTransform &matrix, QRectF *bounds) {
  if (matrix.type() == QTransform::TxProject)
    return false;
  *bounds = matrix.mapRect(path.controlPointRect());
  return bounds->left() > -COORDINATE_LIMIT && bounds->right() < COORDINATE_LIMIT &&
         bounds->top() > -COORDINATE_LIMIT && bounds->bottom() < COORDINATE_LIMIT;
}

// What the fill of the path with the matrix covers, span by span to `out`;
// false, with none emitted, where the engine's steps are not followed.
template <typename Emit>
bool coverage(const QPainterPath &path, const QTransform &matrix, int parts, Emit out) {
  QRectF bounds;
  if (!mapsWithinLimits(path, matrix, &bounds))
    return false;
  const Mapping map(matrix);
  const bool oddEven = path.fillRule() == Qt::OddEvenFill;
  // Kept from call to call: a page-sized outline touches many thousands.
  thread_local std::vector<Cell> cells;
  cells.clear();
  // Keeping the steps serves only a walk in parts: a small shape, or a
  // single core, is walked as it is traced.
  if (parts == 0 && (bounds.width() + bounds.height() < SMALL_SHAPE || partThreads() <= 1)) {
    EdgeWalker walker(&cells);
    if (!traceEdges(path, map, walker))
      return false;
    walker.finish();
  } else {
    thread_local std::vector<Step> steps;
    steps.clear();
    StepRecorder recorder{&steps};
    if (!traceEdges(path, map, recorder))
      return false;
    if (parts == 0)
      parts = int(std::clamp<long>(recorder.length / LENGTH_PER_PART, 1, partThreads()));
    if (parts > 1 && !steps.empty()) {
      coverageInParts(steps, recorder.top, recorder.bottom, parts, oddEven, out);
      return true;
    }
    EdgeWalker walker(&cells);
    walkSteps(steps, 0, steps.size(), &walker);
  }
  sortCells(&cells);
  spansOfCells(cells.data(), cells.size(), oddEven, out);
  return true;
}

template <typename Emit>
bool coverageWithin(const QPainterPath &path, const QTransform &matrix,
                    const QVector<QRect> &within, Emit out) {
  QRectF bounds;
  if (!mapsWithinLimits(path, matrix, &bounds))
    return false;
  const Mapping map(matrix);
  const RowsWithin rows(within);
  thread_local std::vector<Cell> cells;
  cells.clear();
  EdgeWalker walker(&cells);
  WithinSink sink(&walker, rows);
  if (!traceEdges(path, map, sink))
    return false;
  sink.finish();
  sortCells(&cells);
  spansOfCells(cells.data(), cells.size(), path.fillRule() == Qt::OddEvenFill, out);
  return true;
}

} // namespace

bool antialiasedCoverage(const QPainterPath &path, QPointF offset, std::vector<CoverageSpan> *spans,
                         int parts) {
  return antialiasedCoverage(path, QTransform::fromTranslate(offset.x(), offset.y()), spans, parts);
}

bool antialiasedCoverage(const QPainterPath &path, const QTransform &matrix,
                         std::vector<CoverageSpan> *spans, int parts) {
  spans->clear();
  return coverage(path, matrix, parts,
                  [spans](const CoverageSpan &span) { spans->push_back(span); });
}

bool antialiasedCoverageWithin(const QPainterPath &path, const QTransform &matrix,
                               const QVector<QRect> &within, std::vector<CoverageSpan> *spans) {
  spans->clear();
  return coverageWithin(path, matrix, within,
                        [spans](const CoverageSpan &span) { spans->push_back(span); });
}

bool antialiasedCoverage(const QPainterPath &path, const QTransform &matrix,
                         CoverageSpanSink *sink) {
  return coverage(path, matrix, 0, [sink](const CoverageSpan &span) { sink->span(span); });
}

bool antialiasedCoverageWithin(const QPainterPath &path, const QTransform &matrix,
                               const QVector<QRect> &within, CoverageSpanSink *sink) {
  return coverageWithin(path, matrix, within,
                        [sink](const CoverageSpan &span) { sink->span(span); });
}
