#include "render/strokeCache.h"

#include "render/coverageRaster.h"
#include "render/gfx_lowlevel.h"
#include "render/workInParts.h"

#include <QBrush>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Chains of more points are rare and painted directly.
constexpr int MAX_KEPT_POINTS = 4096;
// Path elements kept at most (24 bytes each, about 150 MB in all: the
// coverage of the dashed outlines a dense drawing shows on a large window
// at zoom 1 takes about half of it). A drag of everything lands a fraction
// of a pixel away, where most chains round to other shapes: the store
// holds the outlines of both places, so that the undo and the redo of such
// a move lay kept outlines instead of working the view's out anew. A canvas
// with more outline than that keeps the outlines it has while they serve
// and fills the others from outlines made for the one paint: starting
// afresh whenever the store filled, or whenever the kept outlines served
// fewer chains than were refused lately, worked out every outline again on
// every repaint of such a canvas (page-sized shapes at a zoom that makes
// their coverage larger than the store). Only outlines that served neither
// the paint under way nor the one before it, or were kept at another zoom,
// make room for others.
constexpr qsizetype MAX_KEPT_ELEMENTS = 6000000;
// The longest a call spends letting stale outlines go.
constexpr qint64 SWEEP_STEP_NS = 4000000;
// Filling an outline with antialiasing works out how much of each pixel it
// covers, which costs far more than laying a colour over pixels. Painted on
// an image, an outline's coverage is worked out once, kept as runs of
// pixels covered alike, and laid on the canvas in the pen's colour by every
// paint, blended as the engine blends a fill (the colour times the
// coverage, over what lies beneath). The runs take the path's place and are
// counted against the budget as path elements of the same bytes.
// Outlines of a larger box are few on a screen and kept as paths.
constexpr qint64 MAX_COVERAGE_PIXELS = 4000000;
// Fills of a smaller box are filled directly.
constexpr qint64 MIN_KEPT_FILL_PIXELS = 1024;
constexpr int PATH_ELEMENT_BYTES = int(sizeof(QPainterPath::Element));

// A stretch of covered pixels of a row, from `x` pixels right of the
// coverage's left edge. A full stretch covers its pixels wholly; the
// coverage of the pixels of another follows that of the partial stretch
// before it. The inside of a filled shape, or of a wide stroke, is then kept
// as one stretch rather than a level per pixel.
struct Run {
  quint16 x = 0;
  quint16 length = 0; // the top bit marks a full stretch
};
constexpr quint16 FULL_RUN = 0x8000;
// Stretches are at most this long, boxes at most this wide.
constexpr int MAX_RUN_LENGTH = 0x7fff;

// What an outline covers, about the chain's first point: rows from `top`
// down, each the count of its stretches, then the stretches row by row.
struct Coverage {
  int left = 0;
  int top = 0;
  QVector<quint16> rows;
  QVector<Run> runs;
  QByteArray levels; // each covered pixel's coverage, partial stretch after partial stretch
  // Where every MARK_ROWS-th row's stretches and levels begin: a paint of a
  // few areas of a large coverage goes to their rows without walking the
  // stretches of the rows between.
  QVector<QPair<qint32, qint32>> marks;
};
constexpr qsizetype MARK_ROWS = 32;

// What an outline is of.
enum class Kind {
  Chain,   // a stroked chain of points
  Ellipse, // a stroked ellipse: shape holds its box's corner, its size, and its turn
  Fill,    // the inside of a polygon, filled odd-even
};

// The engine's outline of a pen two pixels wide with round caps or joins
// depends on where the chain lies: made about the chain's first point and
// moved there, its arcs round otherwise. Such an outline is made where the
// chain lies and serves that place alone.
bool outlinedInPlace(const QPen &pen) {
  return (pen.capStyle() == Qt::RoundCap || pen.joinStyle() == Qt::RoundJoin) && pen.width() < 3;
}

struct Outline {
  QVector<QPoint> shape; // the chain's points less its first
  bool closed = false;
  Kind kind = Kind::Chain;
  int width = 0;
  QList<qreal> dashes;
  qreal dashOffset = 0;
  Qt::PenCapStyle cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::MiterJoin;
  qreal miterLimit = 0;
  // The chain's first point: where an outline made in place (see
  // outlinedInPlace) lies, and the only place it serves.
  QPoint first;
  QPainterPath path; // the outline about the first point (or in place); empty once runs are kept
  Coverage runs;     // what the outline covers, worked out with the hints below
  bool hasRuns = false;
  bool runsAntialiased = false;
  qsizetype cost = 0; // counted against the budget
  // The whole paint that last laid it: kept or served.
  mutable qint64 usedInPaint = 0;

  // An outline still without shape or coverage, of pen's stroke.
  static Outline ofPen(const QPen &pen, bool closed) {
    Outline o;
    o.closed = closed;
    o.width = pen.width();
    o.dashes = pen.dashPattern();
    o.dashOffset = pen.dashOffset();
    o.cap = pen.capStyle();
    o.join = pen.joinStyle();
    o.miterLimit = pen.miterLimit();
    return o;
  }
};

struct KeptOutlines {
  QMultiHash<size_t, Outline> outlines;
  qsizetype elements = 0;
  qsizetype budget = MAX_KEPT_ELEMENTS;
  bool enabled = true;
  qint64 made = 0;       // outlines worked out, kept or not
  qint64 madeWithin = 0; // of them, worked out within a paint's clip alone
  qint64 paint = 0;      // whole paints begun
  qint64 freshFrom = 0;  // outlines last used before this paint are of another zoom
  qint64 sweptIn = -1;   // the paint the store last began letting stale outlines go in
  // The keys of the outlines to look at, while stale ones are let go, and
  // the next of them; outlines used in staleBefore or later stay.
  std::vector<size_t> sweepKeys;
  std::size_t sweepNext = 0;
  qint64 staleBefore = 0;
  qreal scale = 0; // device pixels per FIG unit of the paint under way
  // The last outline offered found no room: outlines worked out now serve
  // their own paint only.
  bool full = false;
};

void empty(KeptOutlines &k) {
  k.outlines.clear();
  k.elements = 0;
  k.full = false;
  std::vector<size_t>().swap(k.sweepKeys);
}

// Lets the outlines go that served neither this whole paint nor the one
// before (or were kept at another zoom), once a paint, when the store is
// full; true when there is room for `cost` then. Whatever serves stays:
// repaints of a view with more outline than the store holds lay the same
// kept outlines each time and work out only the others. Letting tens of
// thousands of outlines go takes a tenth of a second or more, which would
// stop the window in the middle of one object's paint: the store lets them
// go a few milliseconds at a time, on every call until it is through, and
// outlines made meanwhile serve their own paint only.
bool roomAfterLettingStaleGo(KeptOutlines &k, qsizetype cost) {
  if (k.sweepKeys.empty()) {
    if (k.sweptIn == k.paint)
      return false;
    k.sweptIn = k.paint;
    k.staleBefore = std::max(k.freshFrom, k.paint - 1);
    const QList<size_t> keys = k.outlines.uniqueKeys();
    k.sweepKeys.assign(keys.begin(), keys.end());
    k.sweepNext = 0;
  }
  QElapsedTimer clock;
  clock.start();
  constexpr std::size_t KEYS_BETWEEN_CHECKS = 256;
  while (k.sweepNext < k.sweepKeys.size()) {
    const std::size_t end = std::min(k.sweepKeys.size(), k.sweepNext + KEYS_BETWEEN_CHECKS);
    for (; k.sweepNext < end; ++k.sweepNext) {
      const size_t key = k.sweepKeys[k.sweepNext];
      for (auto it = k.outlines.find(key); it != k.outlines.end() && it.key() == key;) {
        if (it->usedInPaint < k.staleBefore) {
          k.elements -= it->cost;
          it = k.outlines.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (clock.nsecsElapsed() >= SWEEP_STEP_NS)
      break;
  }
  if (k.sweepNext >= k.sweepKeys.size())
    std::vector<size_t>().swap(k.sweepKeys);
  return k.elements + cost <= k.budget;
}

KeptOutlines &keptOutlines() {
  // Never destroyed: QPainterPath needs nothing of the application.
  static KeptOutlines *k = new KeptOutlines;
  return *k;
}

bool sameShape(const Outline &o, const QPoint *points, int count, bool closed, const QPen &pen,
               Kind kind = Kind::Chain) {
  if (o.kind != kind || o.closed != closed || o.shape.size() != count - 1 ||
      o.width != pen.width() || o.cap != pen.capStyle() || o.join != pen.joinStyle() ||
      o.miterLimit != pen.miterLimit() || o.dashOffset != pen.dashOffset() ||
      o.dashes != pen.dashPattern() || (outlinedInPlace(pen) && o.first != points[0]))
    return false;
  const QPoint origin = points[0];
  for (int i = 1; i < count; ++i)
    if (o.shape[i - 1] != points[i] - origin)
      return false;
  return true;
}

size_t shapeHash(const QPoint *points, int count, bool closed, const QPen &pen,
                 Kind kind = Kind::Chain) {
  size_t h = qHashMulti(0, count, closed, int(kind), pen.width(), int(pen.capStyle()),
                        int(pen.joinStyle()));
  const QPoint origin = points[0];
  for (int i = 1; i < count; ++i) {
    const QPoint d = points[i] - origin;
    h = qHashMulti(h, d.x(), d.y());
  }
  for (qreal dash : pen.dashPattern())
    h = qHashMulti(h, dash);
  if (kind == Kind::Chain && outlinedInPlace(pen))
    h = qHashMulti(h, origin.x(), origin.y());
  return h;
}

// The image a fill on the painter lands on, where the runs can be laid on
// it as the engine fills: laid over, on a 32-bit premultiplied image the
// painter alone writes to. `clip` receives the rectangles of pixels that
// may be painted. The callers see to the brush.
// The pixels the caller takes from the image, while set: see OutlineFocus.
// Never destroyed: a QRegion needs nothing of the application.
QRegion &outlineFocus() {
  static QRegion *focus = new QRegion;
  return *focus;
}

QImage *runTarget(QPainter *painter, QVector<QRect> *clip) {
  QPaintDevice *device = painter->device();
  if (!device || device->devType() != QInternal::Image ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter->opacity() != 1.0)
    return nullptr;
  auto *image = static_cast<QImage *>(device);
  if ((image->format() != QImage::Format_ARGB32_Premultiplied &&
       image->format() != QImage::Format_RGB32) ||
      !image->isDetached())
    return nullptr;
  clip->clear();
  if (const QRegion &focus = outlineFocus(); !focus.isEmpty()) {
    const QRegion shown =
        (painter->hasClipping() ? painter->clipRegion() : QRegion(image->rect())) & focus;
    for (const QRect &r : shown)
      if (const QRect inside = r & image->rect(); !inside.isEmpty())
        clip->append(inside);
    return image;
  }
  if (!painter->hasClipping()) {
    clip->append(image->rect());
    return image;
  }
  // A line kept out of its arrowheads is clipped to many rectangles.
  for (const QRect &r : painter->clipRegion())
    if (const QRect inside = r & image->rect(); !inside.isEmpty())
      clip->append(inside);
  return image;
}

// Where the outline of the chain with pen is laid from: its first point, or
// the device's origin for an outline made in place.
QPoint outlineAt(const QPoint *points, const QPen &pen) {
  return outlinedInPlace(pen) ? QPoint() : points[0];
}

QPainterPath outlineOf(const QPoint *points, int count, bool closed, const QPen &pen) {
  const QPoint at = outlineAt(points, pen);
  QPainterPath chain;
  chain.moveTo(points[0] - at);
  for (int i = 1; i < count; ++i)
    chain.lineTo(points[i] - at);
  if (closed)
    chain.closeSubpath();
  QPainterPathStroker stroker(pen);
  return stroker.createStroke(chain);
}

// Whether the four pixels from `pixels` are all clear.
inline bool noInk(const QRgb *pixels) {
  quint64 a, b;
  std::memcpy(&a, pixels, sizeof a);
  std::memcpy(&b, pixels + 2, sizeof b);
  return (a | b) == 0;
}

// Rows, stretches and levels of a coverage being gathered: kept from call
// to call and copied once at their size, since growing three lists a pixel
// or a stretch at a time cost more than the engine's fill of a small
// outline.
struct Gathered {
  std::vector<quint16> rows;
  std::vector<Run> stretches;
  std::vector<char> levels;

  static Gathered &emptied() {
    // One for each thread that works out coverage.
    thread_local Gathered g;
    g.rows.clear();
    g.stretches.clear();
    g.levels.clear();
    return g;
  }

  // Ends the coverage of `box`; rows left empty at the bottom cost nothing
  // to leave out.
  void store(const QRect &box, Coverage *runs) {
    while (!rows.empty() && rows.back() == 0)
      rows.pop_back();
    runs->left = box.x();
    runs->top = box.y();
    runs->rows = QVector<quint16>(rows.begin(), rows.end());
    runs->runs = QVector<Run>(stretches.begin(), stretches.end());
    runs->levels = QByteArray(levels.data(), qsizetype(levels.size()));
    runs->marks.clear();
    runs->marks.reserve((runs->rows.size() + MARK_ROWS - 1) / MARK_ROWS);
    qint32 run = 0, level = 0;
    for (qsizetype r = 0; r < runs->rows.size(); ++r) {
      if (r % MARK_ROWS == 0)
        runs->marks.append({run, level});
      for (qint32 end = run + runs->rows[r]; run < end; ++run)
        if (!(stretches[std::size_t(run)].length & FULL_RUN))
          level += stretches[std::size_t(run)].length & MAX_RUN_LENGTH;
    }
  }
};

bool boxFitsRuns(const QRect &box) {
  return !box.isEmpty() && box.width() <= MAX_RUN_LENGTH &&
         qint64(box.width()) * box.height() <= MAX_COVERAGE_PIXELS;
}

// What `fill` paints in opaque white on a clear image, the painter moved so
// that `box` (device pixels about the outline's origin) lands on it, as
// runs: each pixel's alpha is its coverage. False where the box is too
// large.
template <typename Fill>
bool coverageRunsIn(const QRect &box, QPainter::RenderHints hints, Coverage *runs, Fill fill) {
  if (!boxFitsRuns(box))
    return false;
  // One for each thread that works out coverage.
  thread_local QImage kept;
  QImage *scratch = &kept;
  if (scratch->width() < box.width() || scratch->height() < box.height())
    *scratch =
        QImage(std::max(scratch->width(), box.width()), std::max(scratch->height(), box.height()),
               QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < box.height(); ++y)
    std::memset(scratch->scanLine(y), 0, size_t(box.width()) * 4);
  {
    QPainter p(scratch);
    p.setRenderHints(QPainter::RenderHints(~hints), false);
    p.setRenderHints(hints, true);
    p.translate(-box.topLeft());
    fill(p);
  }
  Gathered &g = Gathered::emptied();
  const int width = box.width();
  for (int y = 0; y < box.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(scratch->constScanLine(y));
    const std::size_t before = g.stretches.size();
    int x = 0;
    while (x < width) {
      if (row[x] == 0) {
        // Most of a box is empty: it is passed over four pixels at a time.
        ++x;
        while (x + 4 <= width && noInk(row + x))
          x += 4;
        continue;
      }
      const bool full = qAlpha(row[x]) == 255;
      int end = x + 1;
      while (end < width && row[end] != 0 && (qAlpha(row[end]) == 255) == full)
        ++end;
      g.stretches.push_back(Run{quint16(x), quint16((end - x) | (full ? FULL_RUN : 0))});
      if (!full)
        for (int i = x; i < end; ++i)
          g.levels.push_back(char(qAlpha(row[i])));
      x = end;
    }
    // A row has no more stretches than pixels, which 16 bits count.
    g.rows.push_back(quint16(g.stretches.size() - before));
  }
  g.store(box, runs);
  return true;
}

// Turns the spans of a coverage, as they are made, into the rows, stretches
// and levels of runs of a box `width` by `height` (device pixels about the
// box's corner), as read from an image: pixels next to each other covered
// alike (wholly, or each in part) make one stretch. Spans outside the box
// are left out.
class RunGatherer final : public CoverageSpanSink {
public:
  RunGatherer(Gathered &g, int width, int height) : g_(g), width_(width), height_(height) {}

  void span(const CoverageSpan &span) override {
    if (span.y < 0 || span.y >= height_)
      return;
    for (; y_ < span.y; ++y_) {
      g_.rows.push_back(quint16(g_.stretches.size() - before_));
      before_ = g_.stretches.size();
      end_ = -1;
    }
    const int x1 = std::max(span.x, 0), x2 = std::min(span.x + span.length, width_);
    if (x1 >= x2)
      return;
    const bool spanFull = span.coverage == 255;
    if (x1 == end_ && spanFull == full_) {
      Run &last = g_.stretches.back();
      last.length = quint16(((last.length & MAX_RUN_LENGTH) + (x2 - x1)) | (full_ ? FULL_RUN : 0));
    } else {
      g_.stretches.push_back(Run{quint16(x1), quint16((x2 - x1) | (spanFull ? FULL_RUN : 0))});
      full_ = spanFull;
    }
    if (!spanFull) {
      if (x2 - x1 == 1)
        g_.levels.push_back(char(span.coverage));
      else
        g_.levels.insert(g_.levels.end(), std::size_t(x2 - x1), char(span.coverage));
    }
    end_ = x2;
  }

  // Ends the last row (an empty one costs nothing: the store leaves out
  // empty rows at the bottom).
  void finish() { g_.rows.push_back(quint16(g_.stretches.size() - before_)); }

private:
  Gathered &g_;
  const int width_;
  const int height_;
  int y_ = 0;
  std::size_t before_ = 0;
  int end_ = -1;      // just past the last stretch of the row
  bool full_ = false; // whether that stretch is full
};

// What an antialiased fill of `path` covers within `box` (device pixels
// about the outline's origin), as runs: the same coverage the engine's
// fill gives, worked out without the engine, whose cost grows with the
// square of a shape's size. False where the box is too large or the path
// is not one the coverage follows the engine for.
// With `within` (rectangles about the box's corner), only their pixels are
// sure to be covered as the fill covers them.
bool antialiasedRunsIn(const QRect &box, const QPainterPath &path, const QTransform &turn,
                       Coverage *runs, const QVector<QRect> *within = nullptr) {
  if (!boxFitsRuns(box))
    return false;
  // Moved (and turned) as the engine's fill onto the box's image is, so
  // that each point rounds alike.
  const QTransform onto = turn * QTransform::fromTranslate(-box.x(), -box.y());
  Gathered &g = Gathered::emptied();
  RunGatherer gatherer(g, box.width(), box.height());
  if (within ? !antialiasedCoverageWithin(path, onto, *within, &gatherer)
             : !antialiasedCoverage(path, onto, &gatherer))
    return false;
  gatherer.finish();
  g.store(box, runs);
  return true;
}

// What a fill of `path` with `hints` covers, as the engine works it out.
bool coverageRuns(const QPainterPath &path, QPainter::RenderHints hints, Coverage *runs,
                  const QTransform &turn = QTransform()) {
  const QRect box = turn.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
  if (hints.testFlag(QPainter::Antialiasing) && antialiasedRunsIn(box, path, turn, runs))
    return true;
  return coverageRunsIn(box, hints, runs, [&](QPainter &p) {
    p.setTransform(turn, true);
    p.fillPath(path, Qt::white);
  });
}

// x * a / 255 on each channel, rounded as the engine's blends round.
inline QRgb byteMul(QRgb x, uint a) {
  uint t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

// One pixel of a source laid over with the coverage, as the engine's
// source-over blend lays it: `source` premultiplied.
inline void blendOver(QRgb *pixel, QRgb source, uint coverage) {
  if (coverage == 255 && qAlpha(source) == 255) {
    *pixel = source;
    return;
  }
  const QRgb c = coverage == 255 ? source : byteMul(source, coverage);
  if (c != 0)
    *pixel = c + byteMul(*pixel, 255 - qAlpha(c));
}

// Where laying a part of the runs begins: its first row, and that row's
// first stretch and first level.
struct RunsFrom {
  qsizetype row = 0;
  qsizetype run = 0;
  qsizetype level = 0;
};

// How far below the row being laid its pixels are fetched ahead.
constexpr int PREFETCH_ROWS = 8;

// Calls lay(pixel, x, y, coverage, n) for each stretch of the rows from
// `from` up to `endRow` of the runs about `at` within the clip: n pixels
// from `pixel` at x, y, with the coverage of each (null: all wholly
// covered). The clip's rectangles lie in bands from the top, as a region's
// do, and do not overlap: each row of the runs is laid once through the
// rectangles of its band (a line kept out of its arrowheads is clipped to
// many, and going through the runs once for each cost more than laying
// them).
template <typename Lay>
void forRunsWithin(uchar *bits, qsizetype stride, const QVector<QRect> &clip, const Coverage &runs,
                   QPoint at, RunsFrom from, qsizetype endRow, Lay &lay) {
  const uchar *levels = reinterpret_cast<const uchar *>(runs.levels.constData()) + from.level;
  const Run *run = runs.runs.constData() + from.run;
  const int origin = runs.left + at.x();
  const QRect *rects = clip.constData();
  const qsizetype rectCount = clip.size();
  qsizetype band = 0; // the first rectangle not wholly above the row
  // The clip's lowest row (that of its last band) and the last pixel of an
  // image row: the rows fetched ahead stay within the image.
  const int lastY = rectCount > 0 ? rects[rectCount - 1].bottom() : 0;
  const int lastX = int(stride / qsizetype(sizeof(QRgb))) - 1;
  // The first stretch of the row PREFETCH_ROWS below the one being laid,
  // whose pixels are fetched ahead where they lie.
  qsizetype aheadRow = from.row;
  const Run *aheadRun = run;
  for (qsizetype r = from.row; r < endRow; ++r) {
    const int y = runs.top + int(r) + at.y();
    const Run *end = run + runs.rows[r];
    if (aheadRow <= r) {
      aheadRow = r;
      aheadRun = run;
    }
    for (const qsizetype last = std::min(r + PREFETCH_ROWS, endRow); aheadRow < last; ++aheadRow)
      aheadRun += runs.rows[aheadRow];
    while (band < rectCount && rects[band].bottom() < y)
      ++band;
    qsizetype bandEnd = band;
    while (bandEnd < rectCount && rects[bandEnd].top() <= y)
      ++bandEnd;
    if (bandEnd == band) {
      // Below every rectangle nothing is left to lay; above the next one,
      // the rows are passed over from the mark nearest to it.
      if (band == rectCount)
        break;
      const qsizetype next = rects[band].top() - runs.top - at.y();
      if (next >= endRow)
        break;
      if (const qsizetype mark = next / MARK_ROWS; mark * MARK_ROWS > r + 1) {
        r = mark * MARK_ROWS - 1;
        run = runs.runs.constData() + runs.marks[mark].first;
        levels = reinterpret_cast<const uchar *>(runs.levels.constData()) + runs.marks[mark].second;
        continue;
      }
      for (; run != end; ++run)
        if (!(run->length & FULL_RUN))
          levels += run->length & MAX_RUN_LENGTH;
      continue;
    }
    QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
    // A slanted outline lays a few pixels a row, each row a cache line of
    // its own that a paint of thousands of outlines has long let go: the
    // pixels of the row a few below, where its first and last stretches
    // lie, are fetched while this one is laid.
    if (const int ahead = y + PREFETCH_ROWS; ahead <= lastY && aheadRow == r + PREFETCH_ROWS &&
                                             aheadRow < endRow && runs.rows[aheadRow] > 0) {
      const uchar *aheadLine = bits + qsizetype(ahead) * stride;
      const Run &lastRun = aheadRun[runs.rows[aheadRow] - 1];
      __builtin_prefetch(aheadLine + qsizetype(std::clamp(origin + aheadRun->x, 0, lastX)) *
                                         qsizetype(sizeof(QRgb)));
      __builtin_prefetch(
          aheadLine + qsizetype(std::clamp(
                          origin + lastRun.x + (lastRun.length & MAX_RUN_LENGTH) - 1, 0, lastX)) *
                          qsizetype(sizeof(QRgb)));
    }
    for (; run != end; ++run) {
      const bool full = run->length & FULL_RUN;
      const int length = run->length & MAX_RUN_LENGTH;
      const uchar *level = levels;
      if (!full)
        levels += length;
      const int left = origin + run->x;
      for (qsizetype k = band; k < bandEnd; ++k) {
        const int x1 = std::max(left, rects[k].left());
        const int x2 = std::min(left + length - 1, rects[k].right());
        if (x1 <= x2)
          lay(line + x1, x1, y, full ? nullptr : level + (x1 - left), x2 - x1 + 1);
      }
    }
  }
}

// Below this many pixels runs are laid in one part: the parts would cost
// more to start than they save.
constexpr qsizetype PIXELS_PER_PART = 16384;

// forRunsWithin over all the rows, a page-sized coverage in bands of rows
// laid at once.
template <typename Lay>
void forRunsWithin(QImage *image, const QVector<QRect> &clip, const Coverage &runs, QPoint at,
                   Lay lay) {
  // Once, here: bits() may copy the image, which the parts must not do.
  uchar *bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  const qsizetype rows = runs.rows.size();
  int parts = 1;
  // A coverage of few rows is small, whatever its stretches.
  if (rows >= 64 && partThreads() > 1) {
    qsizetype pixels = 0;
    for (const Run &run : runs.runs)
      pixels += run.length & MAX_RUN_LENGTH;
    parts = int(std::clamp<qsizetype>(pixels / PIXELS_PER_PART, 1, partThreads()));
    if (parts > 1) {
      // Bands of rows about as large as each other, by pixels laid.
      std::vector<RunsFrom> bands(std::size_t(parts) + 1);
      bands.back() = RunsFrom{rows, runs.runs.size(), runs.levels.size()};
      RunsFrom at0;
      qsizetype laid = 0;
      std::size_t next = 1;
      for (qsizetype r = 0; r < rows && next < std::size_t(parts); ++r) {
        for (qsizetype i = 0; i < runs.rows[r]; ++i) {
          const int length = runs.runs[at0.run + i].length;
          laid += length & MAX_RUN_LENGTH;
          if (!(length & FULL_RUN))
            at0.level += length & MAX_RUN_LENGTH;
        }
        at0.run += runs.rows[r];
        at0.row = r + 1;
        while (next < std::size_t(parts) && laid >= pixels * qsizetype(next) / parts)
          bands[next++] = at0;
      }
      for (; next < std::size_t(parts); ++next)
        bands[next] = bands.back();
      workInParts(parts, [&](int b) {
        Lay own = lay;
        forRunsWithin(bits, stride, clip, runs, at, bands[std::size_t(b)],
                      bands[std::size_t(b) + 1].row, own);
      });
      return;
    }
  }
  forRunsWithin(bits, stride, clip, runs, at, RunsFrom{}, rows, lay);
}

// Whether the rectangles lie in bands from the top, each wholly below or
// beside those before it, as forRunsWithin takes them.
bool inBands(const QVector<QRect> &clip) {
  for (qsizetype i = 1; i < clip.size(); ++i) {
    const QRect &a = clip[i - 1], &b = clip[i];
    if (!(b.top() > a.bottom() ||
          (b.top() == a.top() && b.bottom() == a.bottom() && b.left() > a.right())))
      return false;
  }
  return true;
}

// Calls forRunsWithin with the clip, or with each of its rectangles in turn
// where they do not lie in bands.
template <typename Lay>
void forRunsWithinClip(QImage *image, const QVector<QRect> &clip, const Coverage &runs, QPoint at,
                       Lay lay) {
  if (inBands(clip)) {
    forRunsWithin(image, clip, runs, at, lay);
    return;
  }
  for (const QRect &r : clip)
    forRunsWithin(image, QVector<QRect>{r}, runs, at, lay);
}

// Lays the colour over the runs about `at`, as the engine lays a fill's
// colour over the pixels by how much the fill covers them.
void layRuns(QImage *image, const QVector<QRect> &clip, const Coverage &runs, QPoint at,
             QRgb colour) {
  const QRgb full = qPremultiply(colour);
  forRunsWithinClip(image, clip, runs, at,
                    [full](QRgb *pixel, int, int, const uchar *level, int n) {
                      if (!level && qAlpha(full) == 255) {
                        std::fill(pixel, pixel + n, full);
                        return;
                      }
                      for (int i = 0; i < n; ++i)
                        blendOver(pixel + i, full, level ? level[i] : 255);
                    });
}

// Lays the premultiplied image `tile`, repeated from `origin`, over the
// runs about `at`, as the engine lays a tiled texture brush.
void layTile(QImage *image, const QVector<QRect> &clip, const Coverage &runs, QPoint at,
             const QImage &tile, QPoint origin) {
  const int w = tile.width(), h = tile.height();
  forRunsWithinClip(image, clip, runs, at,
                    [&](QRgb *pixel, int x, int y, const uchar *level, int n) {
                      const int ty = ((y - origin.y()) % h + h) % h;
                      const QRgb *row = reinterpret_cast<const QRgb *>(tile.constScanLine(ty));
                      int tx = ((x - origin.x()) % w + w) % w;
                      for (int i = 0; i < n; ++i) {
                        blendOver(pixel + i, row[tx], level ? level[i] : 255);
                        if (++tx == w)
                          tx = 0;
                      }
                    });
}

qsizetype runCost(const Coverage &runs) {
  const qsizetype bytes = runs.rows.size() * qsizetype(sizeof(quint16)) +
                          runs.marks.size() * qsizetype(sizeof(QPair<qint32, qint32>)) +
                          runs.runs.size() * qsizetype(sizeof(Run)) + runs.levels.size();
  return std::max<qsizetype>(1, (bytes + PATH_ELEMENT_BYTES - 1) / PATH_ELEMENT_BYTES);
}

// The coverage kept of the closed shape with the pen, worked out with
// antialiasing or without; null when none is kept.
const Outline *keptCoverage(const KeptOutlines &k, size_t hash, const QPoint *points, int count,
                            const QPen &pen, Kind kind, bool antialiased) {
  for (auto it = k.outlines.constFind(hash); it != k.outlines.constEnd() && it.key() == hash; ++it)
    if (sameShape(*it, points, count, true, pen, kind) && it->runsAntialiased == antialiased)
      return &*it;
  return nullptr;
}

// Puts `o` in the store when there is room for it, or room is made; what a
// paint lays from: the kept outline, or `o` itself.
const Outline &keptOrOwn(KeptOutlines &k, size_t hash, Outline &o) {
  ++k.made;
  o.usedInPaint = k.paint;
  k.full = k.elements + o.cost > k.budget && !roomAfterLettingStaleGo(k, o.cost);
  if (k.full)
    return o;
  k.elements += o.cost;
  return *k.outlines.insert(hash, std::move(o));
}

// Whether the clip's rectangles show at most half of box; `within`, when
// given, receives the parts they show, about box's corner.
bool clipShowsLittleOf(const QVector<QRect> &clip, const QRect &box, QVector<QRect> *within) {
  qint64 shown = 0;
  for (const QRect &r : clip)
    if (const QRect in = r & box; !in.isEmpty()) {
      if (within)
        within->append(in.translated(-box.topLeft()));
      shown += qint64(in.width()) * in.height();
    }
  return shown * 2 <= qint64(box.width()) * box.height();
}

// What the outline `path` (turned by `turn`, its coverage's box `box`)
// covers within the clip, the box laid at `at`, into `runs`: the pixels of
// the clip as the whole coverage has them, the rest left out. A paint of a
// small part of a large outline (areas repainted, a view on a part of a
// page-sized shape) works out only what it shows, most of the outline's
// edges passed over, where the whole coverage would serve this paint
// alone: a repaint of areas keeps nothing it works out (it would fill the
// store with outlines the next paint of the view lays again whole), and
// the store may have no room. False where that does not pay: a whole paint
// with room in the store, a clip that shows much of the box, a paint
// without antialiasing; the caller works the whole coverage out.
bool coverWithinClip(KeptOutlines &k, const QRect &box, const QPainterPath &path,
                     const QTransform &turn, QPainter::RenderHints hints,
                     const QVector<QRect> &clip, QPoint at, Coverage *runs) {
  if (!(k.full || !outlineFocus().isEmpty()) || !hints.testFlag(QPainter::Antialiasing) ||
      !boxFitsRuns(box))
    return false;
  const QRect onImage = box.translated(at);
  QVector<QRect> within;
  if (!clipShowsLittleOf(clip, onImage, &within))
    return false;
  if (within.isEmpty()) {
    *runs = Coverage();
    runs->left = box.x();
    runs->top = box.y();
  } else if (!antialiasedRunsIn(box, path, turn, runs, &within)) {
    return false;
  }
  ++k.made;
  ++k.madeWithin;
  return true;
}

// Whether a paint with a focus (OutlineFocus) shows less than half of the
// device box an outline lies in: the paint then works out what it shows
// itself, within the clip, rather than asking the render threads for the
// whole coverage.
bool focusShowsLittleOf(QPainter *painter, const QRect &device) {
  if (outlineFocus().isEmpty())
    return false;
  QVector<QRect> clip;
  return runTarget(painter, &clip) && clipShowsLittleOf(clip, device, nullptr);
}

// The smallest box holding the points (count at least 1).
QRect pointsBox(const QPoint *points, int count) {
  int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, points[i].x());
    right = std::max(right, points[i].x());
    top = std::min(top, points[i].y());
    bottom = std::max(bottom, points[i].y());
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The device box a chain's outline with pen lies in, about: its points,
// and as far again as the pen's width for its caps and joins.
QRect chainBox(const QPoint *points, int count, const QPen &pen) {
  const int reach = 2 * pen.width() + 2;
  return pointsBox(points, count).adjusted(-reach, -reach, reach, reach);
}

// --- Working out what an outline covers -------------------------------------
// The same steps serve a paint that works an outline out when it meets it,
// and the render threads working it out ahead of the paint: what they make
// is the same to the pixel.

// The key of the chain with pen: its points about the first one, and where
// it lies.
Outline chainKey(const QPoint *points, int count, bool closed, const QPen &pen) {
  Outline o = Outline::ofPen(pen, closed);
  o.first = points[0];
  o.shape.reserve(count - 1);
  for (int i = 1; i < count; ++i)
    o.shape.append(points[i] - points[0]);
  return o;
}

// What the outline's path covers with the hints, in place of the path, on
// an image (`onImage`): elsewhere the path is kept.
void coverOutline(Outline &o, QPainter::RenderHints hints, bool onImage) {
  if (onImage && coverageRuns(o.path, hints, &o.runs)) {
    o.hasRuns = true;
    o.runsAntialiased = hints.testFlag(QPainter::Antialiasing);
    o.path = QPainterPath();
    o.cost = runCost(o.runs);
  } else {
    o.cost = o.path.elementCount();
  }
}

// The ellipse's key shape: its box's corner and size, and its turn.
Outline ellipseOutline(const QPoint shape[4], const QPen &pen) {
  Outline o = Outline::ofPen(pen, true);
  o.kind = Kind::Ellipse;
  o.shape = {shape[1], shape[2], shape[3]};
  return o;
}

// What the ellipse's outline `stroke`, turned by `turn`, covers; false
// where no runs fit.
bool coverStroke(Outline &o, const QPainterPath &stroke, const QTransform &turn,
                 QPainter::RenderHints hints) {
  if (!coverageRuns(stroke, hints, &o.runs, turn))
    return false;
  o.hasRuns = true;
  o.runsAntialiased = hints.testFlag(QPainter::Antialiasing);
  o.cost = runCost(o.runs);
  return true;
}

// What the pen's outline of the ellipse in rect, turned by degrees, covers;
// false where no runs fit.
bool coverEllipse(Outline &o, const QRect &rect, int degrees, const QPen &pen,
                  QPainter::RenderHints hints) {
  QPainterPath path;
  path.addEllipse(QRectF(rect));
  QTransform turn;
  turn.rotate(degrees);
  return coverStroke(o, QPainterPathStroker(pen).createStroke(path), turn, hints);
}

// The points of the polygon of count points about the first one.
QVector<QPoint> aboutFirst(const QPoint *points, int count) {
  QVector<QPoint> about;
  about.reserve(count);
  for (int i = 0; i < count; ++i)
    about.append(points[i] - points[0]);
  return about;
}

// The key of the polygon `about` (aboutFirst), filled: its points but the
// first.
Outline fillOutline(const QVector<QPoint> &about) {
  Outline made = Outline::ofPen(QPen(Qt::NoPen), true);
  made.kind = Kind::Fill;
  made.shape = about.mid(1);
  return made;
}

// The polygon `about` (aboutFirst) as the engine fills it, odd-even.
QPainterPath polygonPath(const QVector<QPoint> &about) {
  QPainterPath polygon;
  polygon.setFillRule(Qt::OddEvenFill);
  polygon.moveTo(about[0]);
  for (qsizetype i = 1; i < about.size(); ++i)
    polygon.lineTo(about[i]);
  return polygon;
}

// Lays each brush in turn over the runs about `at`: a solid colour, or a
// premultiplied image tiled from `origin`.
void layBrushes(QImage *target, const QVector<QRect> &clip, const Coverage &runs, QPoint at,
                const QBrush *brushes, int brushCount, QPoint origin) {
  for (int i = 0; i < brushCount; ++i) {
    const QBrush &b = brushes[i];
    if (b.style() == Qt::SolidPattern)
      layRuns(target, clip, runs, at, b.color().rgba());
    else
      layTile(target, clip, runs, at, b.textureImage(), origin);
  }
}

// What the polygon `about` (aboutFirst) covers within box, about its first
// point; false where no runs fit.
bool coverFill(Outline &made, const QVector<QPoint> &about, const QRect &box,
               QPainter::RenderHints hints) {
  const int count = int(about.size());
  const bool antialiased = hints.testFlag(QPainter::Antialiasing);
  bool covered = false;
  if (antialiased)
    covered = antialiasedRunsIn(box, polygonPath(about), QTransform(), &made.runs);
  if (!covered)
    covered = coverageRunsIn(box, hints, &made.runs, [&](QPainter &p) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPolygon(about.constData(), count, Qt::OddEvenFill);
    });
  if (!covered)
    return false;
  made.hasRuns = true;
  made.runsAntialiased = antialiased;
  made.cost = runCost(made.runs);
  return true;
}

// --- Outlines worked out ahead ----------------------------------------------
// A whole paint shows the outlines the next objects will stroke and fill to
// the render threads before it paints them: the threads work out what they
// cover, the longest part of a first paint, while the paint lays the ones
// before. A paint that meets an outline asked for takes it (waiting for it
// while a thread works on it, or working it out itself while none has begun
// it yet).

struct AheadJob : WorkAhead {
  size_t hash = 0;
  Outline o;              // the key fields set when asked for; the work adds the coverage
  QVector<QPoint> points; // stroke: the chain's points; fill: the polygon's, about the first
  QPen pen;
  QRect rect; // ellipse: its box about the centre; fill: the coverage's box
  int degrees = 0;
  QPainter::RenderHints hints;
  bool covered = false; // whether the work made runs (or, for a chain, its path)

protected:
  void work() override {
    switch (o.kind) {
    case Kind::Chain:
      o.path = outlineOf(points.constData(), int(points.size()), o.closed, pen);
      coverOutline(o, hints, true);
      covered = true;
      break;
    case Kind::Ellipse:
      covered = coverEllipse(o, rect, degrees, pen, hints);
      break;
    case Kind::Fill:
      covered = coverFill(o, points, rect, hints);
      break;
    }
  }
};

struct Ahead {
  bool asking = false; // the calls below only ask for outlines
  QMultiHash<size_t, std::shared_ptr<AheadJob>> jobs;
  qint64 asked = 0;
};

Ahead &ahead() {
  // Never destroyed: the jobs a thread still works on hold their own share.
  static Ahead *a = new Ahead;
  return *a;
}

// Asks the render threads for the outline of job.
void askAhead(std::shared_ptr<AheadJob> job) {
  Ahead &a = ahead();
  ++a.asked;
  a.jobs.insert(job->hash, job);
  WorkAhead::ask(job);
}

// The job asked for of the outline `matches` accepts, taken from those
// asked for and finished; null when none was asked for.
template <typename Matches> std::shared_ptr<AheadJob> takeAhead(size_t hash, Matches matches) {
  Ahead &a = ahead();
  for (auto it = a.jobs.find(hash); it != a.jobs.end() && it.key() == hash; ++it)
    if (matches(**it)) {
      std::shared_ptr<AheadJob> job = *it;
      a.jobs.erase(it);
      job->finish();
      return job;
    }
  return nullptr;
}

template <typename Matches> bool askedAhead(size_t hash, Matches matches) {
  const Ahead &a = ahead();
  for (auto it = a.jobs.constFind(hash); it != a.jobs.constEnd() && it.key() == hash; ++it)
    if (matches(**it))
      return true;
  return false;
}

} // namespace

bool keptOutlineServes(const QPainter *painter, int count, const QPen &pen) {
  return keptOutlines().enabled && painter && count >= 2 && count <= MAX_KEPT_POINTS &&
         pen.style() != Qt::NoPen && !pen.isCosmetic() && pen.width() > 1 &&
         pen.brush().style() == Qt::SolidPattern &&
         painter->transform().type() == QTransform::TxNone;
}

bool strokeThroughKeptOutline(QPainter *painter, const QPoint *points, int count, bool closed,
                              const QPen &pen) {
  if (!keptOutlineServes(painter, count, pen))
    return false;
  KeptOutlines &k = keptOutlines();
  const size_t hash = shapeHash(points, count, closed, pen);
  Outline *found = nullptr;
  const QPainter::RenderHints hints = painter->renderHints();
  const bool antialiased = hints.testFlag(QPainter::Antialiasing);
  // What an outline covers differs with and without antialiasing: each is
  // kept apart.
  for (auto it = k.outlines.find(hash); it != k.outlines.end() && it.key() == hash; ++it)
    if (sameShape(*it, points, count, closed, pen) &&
        (!it->hasRuns || it->runsAntialiased == antialiased)) {
      found = &*it;
      break;
    }
  const auto asked = [&](const AheadJob &job) {
    return job.o.kind == Kind::Chain && job.hints == hints &&
           sameShape(job.o, points, count, closed, pen);
  };
  if (ahead().asking) {
    if (!found && !askedAhead(hash, asked) &&
        !focusShowsLittleOf(painter, chainBox(points, count, pen))) {
      auto job = std::make_shared<AheadJob>();
      job->hash = hash;
      job->o = chainKey(points, count, closed, pen);
      job->points = QVector<QPoint>(points, points + count);
      job->pen = pen;
      job->hints = hints;
      askAhead(std::move(job));
    }
    return true;
  }
  // Never destroyed: a QVector needs nothing of the application.
  static QVector<QRect> &clip = *new QVector<QRect>;
  QImage *target = runTarget(painter, &clip);
  const QRgb colour = pen.brush().color().rgba();
  const QPoint at = outlineAt(points, pen);
  if (found) {
    found->usedInPaint = k.paint;
    if (found->hasRuns && target && found->runsAntialiased == antialiased) {
      layRuns(target, clip, found->runs, at, colour);
      return true;
    }
    if (!found->hasRuns && target && coverageRuns(found->path, hints, &found->runs)) {
      // The runs take the path's place.
      found->hasRuns = true;
      found->runsAntialiased = antialiased;
      found->path = QPainterPath();
      k.elements += runCost(found->runs) - found->cost;
      found->cost = runCost(found->runs);
      layRuns(target, clip, found->runs, at, colour);
      return true;
    }
    painter->translate(at);
    // Runs kept for other hints, or another kind of canvas: the outline is
    // made again for this paint.
    painter->fillPath(found->hasRuns ? outlineOf(points, count, closed, pen) : found->path,
                      pen.brush());
    painter->resetTransform();
    return true;
  }
  Outline o;
  const std::shared_ptr<AheadJob> job = takeAhead(hash, asked);
  if (job && target) {
    o = std::move(job->o);
  } else {
    o = chainKey(points, count, closed, pen);
    o.path = outlineOf(points, count, closed, pen);
    Coverage shown;
    if (target &&
        coverWithinClip(k, o.path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1), o.path,
                        QTransform(), hints, clip, at, &shown)) {
      layRuns(target, clip, shown, at, colour);
      return true;
    }
    coverOutline(o, hints, target != nullptr);
  }
  const Outline &use = keptOrOwn(k, hash, o);
  if (use.hasRuns) {
    layRuns(target, clip, use.runs, at, colour);
  } else {
    painter->translate(at);
    painter->fillPath(use.path, pen.brush());
    painter->resetTransform();
  }
  return true;
}

bool strokeEllipseThroughKeptOutline(QPainter *painter, QPoint centre, const QRect &rect,
                                     int degrees, const QPen &pen) {
  KeptOutlines &k = keptOutlines();
  if (!k.enabled || !painter || pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen ||
      pen.isCosmetic() || pen.width() <= 1 || pen.brush().style() != Qt::SolidPattern ||
      painter->transform().type() != QTransform::TxNone)
    return false;
  static QVector<QRect> &clip = *new QVector<QRect>;
  QImage *target = runTarget(painter, &clip);
  if (!target)
    return false;
  const QPoint shape[4] = {QPoint(), rect.topLeft(), QPoint(rect.width(), rect.height()),
                           QPoint(degrees, 0)};
  const size_t hash = shapeHash(shape, 4, true, pen, Kind::Ellipse);
  const QPainter::RenderHints hints = painter->renderHints();
  const bool antialiased = hints.testFlag(QPainter::Antialiasing);
  const Outline *found = keptCoverage(k, hash, shape, 4, pen, Kind::Ellipse, antialiased);
  const auto asked = [&](const AheadJob &job) {
    return job.o.kind == Kind::Ellipse && job.hints == hints &&
           sameShape(job.o, shape, 4, true, pen, Kind::Ellipse);
  };
  if (ahead().asking) {
    const int reach = std::max(rect.width(), rect.height()) + 2 * pen.width() + 2;
    if (!found && !askedAhead(hash, asked) &&
        !focusShowsLittleOf(painter,
                            QRect(centre, centre).adjusted(-reach, -reach, reach, reach))) {
      auto job = std::make_shared<AheadJob>();
      job->hash = hash;
      job->o = ellipseOutline(shape, pen);
      job->pen = pen;
      job->rect = rect;
      job->degrees = degrees;
      job->hints = hints;
      askAhead(std::move(job));
    }
    return true;
  }
  if (found) {
    found->usedInPaint = k.paint;
    layRuns(target, clip, found->runs, centre, pen.brush().color().rgba());
    return true;
  }
  Outline o;
  if (const std::shared_ptr<AheadJob> job = takeAhead(hash, asked)) {
    if (!job->covered)
      return false;
    o = std::move(job->o);
  } else {
    QPainterPath path;
    path.addEllipse(QRectF(rect));
    const QPainterPath stroke = QPainterPathStroker(pen).createStroke(path);
    QTransform turn;
    turn.rotate(degrees);
    Coverage shown;
    if (coverWithinClip(
            k, turn.mapRect(stroke.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1),
            stroke, turn, hints, clip, centre, &shown)) {
      layRuns(target, clip, shown, centre, pen.brush().color().rgba());
      return true;
    }
    o = ellipseOutline(shape, pen);
    if (!coverStroke(o, stroke, turn, hints))
      return false;
  }
  layRuns(target, clip, keptOrOwn(k, hash, o).runs, centre, pen.brush().color().rgba());
  return true;
}

bool fillThroughKeptCoverage(QPainter *painter, const QPoint *points, int count,
                             const QBrush *brushes, int brushCount, QPoint origin) {
  KeptOutlines &k = keptOutlines();
  if (!k.enabled || !painter || !points || count < 3 || count > MAX_KEPT_POINTS ||
      brushCount <= 0 || painter->transform().type() != QTransform::TxNone)
    return false;
  for (int i = 0; i < brushCount; ++i) {
    const QBrush &b = brushes[i];
    const bool tiled = b.style() == Qt::TexturePattern &&
                       b.textureImage().format() == QImage::Format_ARGB32_Premultiplied &&
                       !b.textureImage().isNull() && b.transform().type() == QTransform::TxNone;
    if (b.style() != Qt::SolidPattern && !tiled)
      return false;
  }
  // A small fill costs the engine little: keeping it would cost more, and
  // a view from afar shows many.
  const QRect pts = pointsBox(points, count);
  // The box of the coverage, two pixels about the points for antialiasing.
  if ((qint64(pts.right()) - pts.left() + 5) * (qint64(pts.bottom()) - pts.top() + 5) <
      MIN_KEPT_FILL_PIXELS)
    return false;
  static QVector<QRect> &clip = *new QVector<QRect>;
  QImage *target = runTarget(painter, &clip);
  if (!target)
    return false;
  const QPen none(Qt::NoPen);
  const size_t hash = shapeHash(points, count, true, none, Kind::Fill);
  const QPainter::RenderHints hints = painter->renderHints();
  const bool antialiased = hints.testFlag(QPainter::Antialiasing);
  const Outline *found = keptCoverage(k, hash, points, count, none, Kind::Fill, antialiased);
  const QRect box = pts.translated(-points[0]).adjusted(-2, -2, 2, 2);
  const auto asked = [&](const AheadJob &job) {
    return job.o.kind == Kind::Fill && job.hints == hints &&
           sameShape(job.o, points, count, true, none, Kind::Fill);
  };
  if (ahead().asking) {
    if (!found && !askedAhead(hash, asked) &&
        !focusShowsLittleOf(painter, box.translated(points[0]))) {
      auto job = std::make_shared<AheadJob>();
      job->hash = hash;
      job->points = aboutFirst(points, count);
      job->o = fillOutline(job->points);
      job->rect = box;
      job->hints = hints;
      askAhead(std::move(job));
    }
    return true;
  }
  Outline made;
  if (found) {
    found->usedInPaint = k.paint;
  } else {
    if (const std::shared_ptr<AheadJob> job = takeAhead(hash, asked)) {
      if (!job->covered)
        return false;
      made = std::move(job->o);
    } else {
      const QVector<QPoint> about = aboutFirst(points, count);
      // The polygon's path is made only where it may serve.
      if (k.full || !outlineFocus().isEmpty()) {
        Coverage shown;
        if (coverWithinClip(k, box, polygonPath(about), QTransform(), hints, clip, points[0],
                            &shown)) {
          layBrushes(target, clip, shown, points[0], brushes, brushCount, origin);
          return true;
        }
      }
      made = fillOutline(about);
      if (!coverFill(made, about, box, hints))
        return false;
    }
    found = &keptOrOwn(k, hash, made);
  }
  layBrushes(target, clip, found->runs, points[0], brushes, brushCount, origin);
  return true;
}

bool outlinesAheadServe() {
  return keptOutlines().enabled && partThreads() > 1;
}

void beginOutlinesAhead() {
  ahead().asking = outlinesAheadServe();
}

void endOutlinesAhead() {
  ahead().asking = false;
}

void dropOutlinesAhead() {
  dropAllAhead(ahead().jobs);
}

qint64 outlinesAskedAhead() {
  return ahead().asked;
}

qsizetype outlinesWaitingAhead() {
  return ahead().jobs.size();
}

OutlineFocus::OutlineFocus(const QRegion &pixels) {
  outlineFocus() = pixels;
}

OutlineFocus::~OutlineFocus() {
  outlineFocus() = QRegion();
}

void startKeptOutlinePaint(qreal scale) {
  KeptOutlines &k = keptOutlines();
  ++k.paint;
  // Each paint offers the store its outlines until one finds no room:
  // stale outlines may make room for them.
  k.full = false;
  if (scale != k.scale) {
    k.freshFrom = k.paint;
    k.scale = scale;
  }
}

qint64 keptOutlinesMade() {
  return keptOutlines().made;
}

qint64 outlinesMadeWithinClip() {
  return keptOutlines().madeWithin;
}

void setKeptOutlinesEnabled(bool enabled) {
  dropOutlinesAhead();
  KeptOutlines &k = keptOutlines();
  k.enabled = enabled;
  if (!enabled)
    empty(k);
}

void setKeptOutlineBudget(qsizetype elements) {
  dropOutlinesAhead();
  KeptOutlines &k = keptOutlines();
  empty(k);
  k.budget = elements < 0 ? MAX_KEPT_ELEMENTS : elements;
}

qsizetype keptOutlineCount() {
  return keptOutlines().outlines.size();
}

void strokePolyline(QPainter *painter, const QPoint *points, int count) {
  if (!painter || !points || count <= 0)
    return;
  if (!strokeThroughKeptOutline(painter, points, count, false, painter->pen())) {
    noteThinStrokes(painter, points, count, painter->pen());
    const ThinStrokeClip fast(painter, painter->pen());
    painter->drawPolyline(points, count);
  }
}

namespace {
QVector<QRect> thinStrokeBoxes;
bool collectingThinStrokes = false;
} // namespace

void noteThinStrokes(QPainter *painter, const QPoint *points, int count, const QPen &pen) {
  // One box past the limit tells the collector there were too many.
  if (!collectingThinStrokes || ahead().asking || thinStrokeBoxes.size() > THIN_STROKE_BOX_LIMIT ||
      count <= 0 || pen.style() == Qt::NoPen)
    return;
  if (pen.style() == Qt::SolidLine && pen.widthF() > 1.0 && !pen.isCosmetic())
    return;
  int x1 = points[0].x(), y1 = points[0].y(), x2 = x1, y2 = y1;
  for (int i = 1; i < count; ++i) {
    x1 = std::min(x1, points[i].x());
    x2 = std::max(x2, points[i].x());
    y1 = std::min(y1, points[i].y());
    y2 = std::max(y2, points[i].y());
  }
  const QRect box(QPoint(x1, y1), QPoint(x2, y2));
  thinStrokeBoxes.append(painter->transform().isIdentity() ? box
                                                           : painter->transform().mapRect(box));
}

void startThinStrokeBoxes() {
  thinStrokeBoxes.clear();
  collectingThinStrokes = true;
}

QVector<QRect> takeThinStrokeBoxes() {
  collectingThinStrokes = false;
  QVector<QRect> boxes;
  boxes.swap(thinStrokeBoxes);
  return boxes;
}
