#include "render/strokeCache.h"

#include "render/gfx_lowlevel.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace {

// Chains of more points are rare and painted directly.
constexpr int MAX_KEPT_POINTS = 4096;
// Path elements kept at most (about 40 bytes each). A canvas with more
// outline than that keeps the outlines it has while they serve and fills
// the others from outlines made for the one paint: starting afresh whenever
// the store filled stroked every chain again on every repaint of such a
// canvas. Once the kept outlines serve fewer chains than are refused (a zoom
// step changes every chain), the store starts afresh.
constexpr qsizetype MAX_KEPT_ELEMENTS = 2000000;

struct Outline {
  QVector<QPoint> shape; // the chain's points less its first
  bool closed = false;
  int width = 0;
  QList<qreal> dashes;
  qreal dashOffset = 0;
  Qt::PenCapStyle cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::MiterJoin;
  qreal miterLimit = 0;
  QPainterPath path; // the outline about the first point
};

struct Kept {
  QMultiHash<size_t, Outline> outlines;
  qsizetype elements = 0;
  qsizetype budget = MAX_KEPT_ELEMENTS;
  // Since the store was last judged or emptied: chains filled from kept
  // outlines, and chains refused a place in the full store.
  qint64 hits = 0;
  qint64 refused = 0;
  bool enabled = true;
};

void empty(Kept &k) {
  k.outlines.clear();
  k.elements = 0;
  k.hits = k.refused = 0;
}

// Counts a chain refused a place in the full store; true, the store emptied,
// when the kept outlines no longer serve.
bool roomAfterJudging(Kept &k) {
  ++k.refused;
  if (k.refused < std::max<qint64>(64, k.outlines.size() / 4))
    return false;
  const bool serving = k.hits >= k.refused;
  k.hits = k.refused = 0;
  if (serving)
    return false;
  empty(k);
  return true;
}

Kept &kept() {
  // Never destroyed: QPainterPath needs nothing of the application.
  static Kept *k = new Kept;
  return *k;
}

bool sameShape(const Outline &o, const QPoint *points, int count, bool closed, const QPen &pen) {
  if (o.closed != closed || o.shape.size() != count - 1 || o.width != pen.width() ||
      o.cap != pen.capStyle() || o.join != pen.joinStyle() || o.miterLimit != pen.miterLimit() ||
      o.dashOffset != pen.dashOffset() || o.dashes != pen.dashPattern())
    return false;
  const QPoint origin = points[0];
  for (int i = 1; i < count; ++i)
    if (o.shape[i - 1] != points[i] - origin)
      return false;
  return true;
}

size_t shapeHash(const QPoint *points, int count, bool closed, const QPen &pen) {
  size_t h = qHashMulti(0, count, closed, pen.width(), int(pen.capStyle()), int(pen.joinStyle()));
  const QPoint origin = points[0];
  for (int i = 1; i < count; ++i) {
    const QPoint d = points[i] - origin;
    h = qHashMulti(h, d.x(), d.y());
  }
  for (qreal dash : pen.dashPattern())
    h = qHashMulti(h, dash);
  return h;
}

} // namespace

bool keptOutlineServes(const QPainter *painter, int count, const QPen &pen) {
  return kept().enabled && painter && count >= 2 && count <= MAX_KEPT_POINTS &&
         pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen && !pen.isCosmetic() &&
         pen.width() > 1 && pen.brush().style() == Qt::SolidPattern &&
         // Round caps and joins of the narrowest pens come out otherwise from
         // the engine's own stroke.
         !((pen.capStyle() == Qt::RoundCap || pen.joinStyle() == Qt::RoundJoin) &&
           pen.width() < 3) &&
         painter->transform().type() == QTransform::TxNone;
}

bool strokeThroughKeptOutline(QPainter *painter, const QPoint *points, int count, bool closed,
                              const QPen &pen) {
  if (!keptOutlineServes(painter, count, pen))
    return false;
  Kept &k = kept();
  const size_t hash = shapeHash(points, count, closed, pen);
  const Outline *found = nullptr;
  for (auto it = k.outlines.constFind(hash); it != k.outlines.constEnd() && it.key() == hash; ++it)
    if (sameShape(*it, points, count, closed, pen)) {
      found = &*it;
      break;
    }
  if (found)
    ++k.hits;
  QPainterPath once; // the outline of a chain refused a place
  if (!found) {
    Outline o;
    o.closed = closed;
    o.width = pen.width();
    o.dashes = pen.dashPattern();
    o.dashOffset = pen.dashOffset();
    o.cap = pen.capStyle();
    o.join = pen.joinStyle();
    o.miterLimit = pen.miterLimit();
    o.shape.reserve(count - 1);
    QPainterPath chain;
    chain.moveTo(0, 0);
    for (int i = 1; i < count; ++i) {
      const QPoint d = points[i] - points[0];
      o.shape.append(d);
      chain.lineTo(d);
    }
    if (closed)
      chain.closeSubpath();
    QPainterPathStroker stroker(pen);
    o.path = stroker.createStroke(chain);
    if (k.elements + o.path.elementCount() > k.budget && !roomAfterJudging(k)) {
      once = std::move(o.path);
    } else {
      k.elements += o.path.elementCount();
      found = &*k.outlines.insert(hash, std::move(o));
    }
  }
  painter->translate(points[0]);
  painter->fillPath(found ? found->path : once, pen.brush());
  painter->resetTransform();
  return true;
}

void setKeptOutlinesEnabled(bool enabled) {
  Kept &k = kept();
  k.enabled = enabled;
  if (!enabled)
    empty(k);
}

void setKeptOutlineBudget(qsizetype elements) {
  Kept &k = kept();
  empty(k);
  k.budget = elements < 0 ? MAX_KEPT_ELEMENTS : elements;
}

qsizetype keptOutlineCount() {
  return kept().outlines.size();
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
  if (!collectingThinStrokes || thinStrokeBoxes.size() > THIN_STROKE_BOX_LIMIT || count <= 0 ||
      pen.style() == Qt::NoPen)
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
