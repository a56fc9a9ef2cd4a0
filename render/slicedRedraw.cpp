#include "render/slicedRedraw.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/freedObjects.h"
#include "model/settings.h"
#include "render/TexView.h"
#include "render/depthOrder.h"
#include "render/figAreas.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"
#include "render/markers.h"
#include "render/redrawInternals.h"
#include "render/strokeCache.h"
#include "render/texBatch.h"
#include "render/textSprites.h"
#include "render/topLevelGrid.h"
#include "render/workInParts.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace redraw {

std::vector<SlicedRedraw *> &slicedPaints() {
  static std::vector<SlicedRedraw *> paints;
  return paints;
}

} // namespace redraw

namespace {

// Drops whatever was asked for ahead and not taken.
void dropWorkAhead() {
  dropOutlinesAhead();
  dropTextSpritesAhead();
}

// How many objects ahead of the paint their outlines and text images are
// asked for: enough to keep the render threads busy while the paint lays
// those before. What they work out waits until the paint takes it:
// page-sized outlines cover a few megabytes each, so fewer are asked for
// while many wait.
constexpr std::size_t ASK_AHEAD = 96;
constexpr qsizetype MAX_WAITING_AHEAD = 48;
// Texts are measured further ahead, before their images are asked for
// (which needs their measures), a run of objects at a time.
constexpr std::size_t MEASURE_AHEAD = 512;
constexpr std::size_t MEASURE_RUN = 128;
// Rows of the image cleared at a time when a whole paint starts: a few
// milliseconds of first touches of a new image's memory.
constexpr int CLEAR_BAND_ROWS = 128;

// Asks for the outlines and text images of objects[next, end) by painting
// them on a painter of one pixel with the hints and format of the paint:
// chains, ellipses, polygons, pictures (their frames and names) and texts of
// the screen fonts ask, and nothing reaches the canvas. LaTeX texts would do
// their own work twice and are passed over.
void askWorkAhead(CFigContext *ctx, const std::vector<FigObject *> &objects, std::size_t *next,
                  std::size_t end, QPainter::RenderHints hints, const QImage &target,
                  const QRect &painted) {
  QImage dot(1, 1, target.format());
  QPainter aside(&dot);
  aside.setRenderHints(QPainter::RenderHints(~hints), false);
  aside.setRenderHints(hints, true);
  // Objects are passed over where they would not reach the paint's canvas,
  // which they judge by the painter's clip or device: the one pixel
  // clips what the canvas would show.
  aside.setClipRect(painted);
  QPainter *const painter = ctx->painter;
  ctx->setPainter(&aside);
  beginOutlinesAhead();
  beginTextSpritesAhead();
  WorkAhead::holdStarts();
  for (; *next < end && outlinesWaitingAhead() < MAX_WAITING_AHEAD; ++*next) {
    FigObject *obj = objects[*next];
    if (!obj)
      continue;
    const bool screenText =
        obj->objectType == O_TEXT && !(static_cast<FigText *>(obj)->fontFlags & 2);
    if (obj->objectType == O_POLYLINE || obj->objectType == O_SPLINE ||
        obj->objectType == O_ELLIPSE || obj->objectType == O_ARC || screenText)
      obj->draw(ctx);
  }
  WorkAhead::startHeld();
  endTextSpritesAhead();
  endOutlinesAhead();
  ctx->setPainter(painter);
}

} // namespace

struct SlicedRedraw::Walk {
  FigAreas within;
  // Where the markers are shown again: the whole clip, which the marker
  // layer is cleared within, even where only some areas of it are painted.
  FigAreas markersWithin;
  std::array<bool, FIG_DEPTH_COUNT> paintable{};
  int maxDepth = -1;
  std::unique_ptr<redraw::DepthOrder> order; // owns: the objects gathered so far
  qsizetype nextTop = 0;                     // the next top-level object to gather
  std::vector<FigObject *> sorted;           // the objects to paint, in depth order
  std::size_t nextPaint = 0;                 // the next of them to paint
  std::size_t nextAhead = 0;                 // the next of them to ask the outlines of
  std::size_t nextMeasured = 0;              // the next of them to ask the text measures of
  TextMeasuresAhead measures;
  // Learns which of the sorted objects an edit freed; made with them.
  std::unique_ptr<FreedObjectWatch> freeWatch; // owns
  qsizetype nextMarked = 0;                    // the next top-level object to show the markers of
  // A repaint of an area on a large figure gathers only the top-level
  // objects near it (indices into the drawing's list, ascending) when the
  // grid of where they lie holds; nextTop then counts through these.
  std::vector<qsizetype> near;
  bool nearOnly = false;
  // A whole paint asks for the LaTeX previews of its texts before it
  // paints them: the next of the sorted objects to look at, and where the
  // texts asked for lie among them.
  std::size_t nextTexAsked = 0;
  QHash<const FigObject *, std::size_t> texAt;
  // How long the slowest object painted lately took, fading by an eighth
  // with each object painted since.
  qint64 slowDrawNs = 0;
};

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, bool viewOnly)
    : ctx(ctx), target(std::move(target)), antialias(antialias), viewOnly(viewOnly) {
  screenRect = this->target.rect();
  redraw::slicedPaints().push_back(this);
}

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, const QRect &area)
    : SlicedRedraw(ctx, std::move(target), antialias, QVector<QRect>{area}) {}

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, bool antialias,
                           const QVector<QRect> &areas)
    : ctx(ctx), target(std::move(target)), antialias(antialias), viewOnly(true), partial(true) {
  for (const QRect &area : areas)
    if (const QRect a = area.normalized(); !a.isEmpty()) {
      figRects.append(a);
      figArea |= a;
    }
  redraw::slicedPaints().push_back(this);
}

SlicedRedraw::SlicedRedraw(CFigContext *ctx, QImage target, QPainter::RenderHints hints,
                           const QList<FigObject *> &objects, QPoint origin)
    : ctx(ctx), target(std::move(target)), antialias(hints.testFlag(QPainter::Antialiasing)),
      viewOnly(true), apart(true), apartObjects(objects), apartHints(hints), origin(origin) {
  screenRect = this->target.rect();
  // Not listed among the paints of the canvas: repaints of the canvas do
  // not touch this image.
}

void SlicedRedraw::canvasRepainted(const CFigContext *of, const QRect &area) {
  if (of == ctx && step != Step::Done && !apart)
    repainted += area & target.rect();
}

SlicedRedraw::~SlicedRedraw() {
  if (walk)
    dropWorkAhead();
  auto &paints = redraw::slicedPaints();
  paints.erase(std::remove(paints.begin(), paints.end(), this), paints.end());
  doneAsking();
}

bool SlicedRedraw::asking(const CFigContext *of) const {
  return of == ctx && !partial && !apart && !askedAll && step != Step::Done;
}

bool SlicedRedraw::willPaint(const CFigContext *of, const FigObject *text) const {
  if (of != ctx || partial || apart || step != Step::Paint || !walk)
    return false;
  const auto found = walk->texAt.constFind(text);
  return found != walk->texAt.constEnd() && found.value() >= walk->nextPaint &&
         walk->sorted[found.value()] == text;
}

void SlicedRedraw::doneAsking() {
  if (partial || apart || askedAll)
    return;
  askedAll = true;
  texPreviewsAsked(ctx);
}

bool SlicedRedraw::askTexPreviews(qint64 budgetNs) {
  if (!texViewPreferencesData.renderSpecialTextUsingTex)
    return true;
  QElapsedTimer clock;
  clock.start();
  constexpr std::size_t OBJECTS_BETWEEN_CHECKS = 64;
  const std::size_t objects = walk->sorted.size();
  while (walk->nextTexAsked < objects) {
    if (budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs)
      return false;
    const std::size_t end = std::min(objects, walk->nextTexAsked + OBJECTS_BETWEEN_CHECKS);
    for (; walk->nextTexAsked < end; ++walk->nextTexAsked) {
      FigObject *obj = walk->sorted[walk->nextTexAsked];
      if (!obj || obj->objectType != O_TEXT || !(static_cast<FigText *>(obj)->fontFlags & 2))
        continue;
      auto *text = static_cast<FigText *>(obj);
      askTexPreview(ctx, text, isOutsideOpenedCurrentCompound(ctx, text, getPaintMode(ctx, text)));
      walk->texAt.insert(text, walk->nextTexAsked);
    }
  }
  return true;
}

bool wholePaintAsking(const CFigContext *ctx) {
  for (const SlicedRedraw *paint : redraw::slicedPaints())
    if (paint->asking(ctx))
      return true;
  return false;
}

bool wholePaintWillPaint(const CFigContext *ctx, const FigObject *text) {
  for (const SlicedRedraw *paint : redraw::slicedPaints())
    if (paint->willPaint(ctx, text))
      return true;
  return false;
}

void SlicedRedraw::takeInChanges() {
  // The objects painted apart are the caller's to watch.
  if (apart)
    return;
  const bool changed = changeCount() != changesAtStart;
  const bool shown =
      redraw::partialRepaints != repaintsAtStart || redraw::laterRepaints != laterAtStart;
  if (!changed && !shown)
    return;
  // A change whose area the canvas showed at once is taken in: the paint
  // goes on, and the area repainted on the canvas is taken from it when the
  // paint ends (see repaintedMeanwhile). A change not shown, or a paint over
  // the canvas that cleared nothing, may lie anywhere: start over from a
  // clear image. So does a change while the objects are being gathered,
  // whose pointers no watch follows yet.
  if ((changed && !shown) || redraw::canvasOverpaints != overpaintsAtStart ||
      step == Step::Gather || !walk) {
    step = Step::Start;
    return;
  }
  changesAtStart = changeCount();
  repaintsAtStart = redraw::partialRepaints;
  laterAtStart = redraw::laterRepaints;
  if (step == Step::Paint && walk->freeWatch && walk->freeWatch->anyFreed()) {
    const std::vector<FigObject *> freed = walk->freeWatch->takeFreed();
    const QSet<FigObject *> gone(freed.cbegin(), freed.cend());
    for (std::size_t k = walk->nextPaint; k < walk->sorted.size(); ++k)
      if (gone.contains(walk->sorted[k]))
        walk->sorted[k] = nullptr;
  }
  // What was asked for ahead may be of the objects as they were.
  if (step == Step::Paint) {
    dropWorkAhead();
    walk->nextAhead = walk->nextPaint;
  }
  // The marks may have changed under the markers shown so far.
  if (step == Step::Markers) {
    clearMarkerLayer(ctx, screenRect);
    walk->nextMarked = 0;
  }
}

bool SlicedRedraw::run(qint64 budgetNs) {
  if (step == Step::Done)
    return true;
  if (!ctx || target.isNull()) {
    step = Step::Done;
    return true;
  }
  QElapsedTimer clock;
  clock.start();
  auto spent = [&] { return budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs; };
  if (step != Step::Start)
    takeInChanges();

  // A repaint of an area is clipped to its place on the canvas, as found
  // when it began: the caller ends it when the view moves.
  if (partial && step == Step::Start) {
    screenRegion = QRegion();
    for (const QRect &r : std::as_const(figRects)) {
      const QPoint s1 = toScreen(ctx, r.left(), r.top());
      const QPoint s2 = toScreen(ctx, r.right(), r.bottom());
      screenRegion += QRect(s1, s2).normalized() & target.rect();
    }
    screenRect = screenRegion.boundingRect();
  }
  if (partial && screenRect.isEmpty()) {
    walk.reset();
    step = Step::Done;
    return true;
  }
  QPainter *const canvasPainter = ctx->painter;
  const int canvasShiftX = ctx->shiftX;
  const int canvasShiftY = ctx->shiftY;
  QPainter painter(&target);
  if (apart) {
    painter.setRenderHints(apartHints);
    ctx->shiftX = origin.x();
    ctx->shiftY = origin.y();
  } else {
    painter.setRenderHint(QPainter::Antialiasing, antialias);
  }
  // Several areas are painted within their bounds, and only their own
  // pixels are taken (screenAreas): the raster engine blends through a
  // clip of many rectangles by other means than through one, a level off
  // here and there.
  if (partial)
    painter.setClipRect(screenRect);
  // Only the areas' pixels are taken: kept coverage is laid, and coverage
  // for this paint alone worked out, there only.
  const OutlineFocus focus(partial ? screenRegion : QRegion());
  ctx->setPainter(&painter);
  startThinStrokeBoxes();

  if (step == Step::Start) {
    // A redraw for a change of the drawing finds every kept box again, so
    // that whatever changed without telling shows right after it.
    if (!viewOnly && startCount == 0)
      bumpGeometryStamp();
    if (!partial)
      redraw::wantTopLevelGrid(ctx);
    // The kept outlines learn which of them the view still uses once per
    // whole paint: a start over is the same paint, and counting it again
    // would let go of outlines the view needs.
    if (startCount == 0 && !partial && !apart)
      startKeptOutlinePaint(redraw::keptOutlineScale(ctx));
    ++startCount;
    dropWorkAhead();
    walk = std::make_unique<Walk>();
    clearRow = screenRect.top();
    changesAtStart = changeCount();
    repaintsAtStart = redraw::partialRepaints;
    laterAtStart = redraw::laterRepaints;
    overpaintsAtStart = redraw::canvasOverpaints;
    repainted = QRegion();
    step = apart ? Step::Prepare : Step::Clear;
  }
  // The image of a new size is slow to touch the first time (tens of
  // milliseconds for a whole screen): it is cleared in bands, a slice ending
  // between two, at least one band a slice.
  for (bool first = true; step == Step::Clear; first = false) {
    if (clearRow > screenRect.bottom()) {
      step = Step::Prepare;
      break;
    }
    if (!first && spent())
      break;
    const int last = std::min(clearRow + CLEAR_BAND_ROWS - 1, screenRect.bottom());
    clear_canvas(ctx, gridPreferences.backgroundColour, screenRect.left(), clearRow,
                 screenRect.right(), last);
    // The marker layer of a new size is as slow to touch: a whole redraw
    // clears it band by band beside the canvas.
    if (!partial)
      clearMarkerLayer(
          ctx, QRect(QPoint(screenRect.left(), clearRow), QPoint(screenRect.right(), last)));
    clearRow = last + 1;
  }
  // Memory a canvas of a new size gets is slow to touch the first time: the
  // canvas and the marker layer are cleared in slices of their own.
  if (step == Step::Prepare && (partial || apart || !spent())) {
    // A repaint of several areas lays only the objects that reach one of
    // them: the arrived previews of a dense view lie all over it, and
    // their bounds would hold nearly every object of the view.
    if (partial && !apart && figRects.size() > 1) {
      for (const QRect &r : std::as_const(figRects)) {
        const QRect px =
            QRect(toScreen(ctx, r.left(), r.top()), toScreen(ctx, r.right(), r.bottom()))
                .normalized() &
            target.rect();
        if (!px.isEmpty())
          walk->within.add(figAreaOfScreen(ctx, px.adjusted(-2, -2, 2, 2)));
      }
    } else {
      walk->within = FigAreas(visibleFigRect(ctx));
    }
    walk->markersWithin = FigAreas(visibleFigRect(ctx));
    if (!apart) {
      // The markers of an area stay shown until the area is painted.
      // A whole redraw's marker layer was cleared with the canvas.
      if (!partial)
        layerCleared = true;
      redraw::clearAllIgnoreFlags(ctx);
      redraw::drawGridAndBorders(ctx);
    }
    // Only the drawing's own list counts its objects per depth.
    walk->maxDepth = redraw::paintableDepths(ctx, !apart, walk->paintable.data());
    // Walking every object of a huge figure for a small area costs seconds;
    // the objects far from it paint nothing inside its clip. A change of
    // the drawing while they are gathered starts the paint over, so the
    // indices stay those of the list.
    if (partial && !apart) {
      const redraw::OverlapTest overlap(ctx);
      const int mx = 2 * overlap.mx + 1, my = 2 * overlap.my + 1;
      QVector<QRect> near;
      for (const QRect &r : std::as_const(figRects))
        near.append(r.adjusted(-mx, -my, mx, my));
      walk->nearOnly = redraw::visitedNear(ctx, near, walk->near);
    }
    walk->order = std::make_unique<redraw::DepthOrder>(ctx, walk->within, walk->paintable.data(),
                                                       walk->maxDepth, apart);
    step = walk->maxDepth < 0 ? Step::Finish : Step::Gather;
  }
  // The top-level objects are gathered a few at a time; a compound is
  // gathered whole.
  constexpr qsizetype GATHER_BETWEEN_CHECKS = 64;
  while (step == Step::Gather && !spent()) {
    const QList<FigObject *> &top = apart ? apartObjects : ctx->drawing.objects;
    const qsizetype count = walk->nearOnly ? qsizetype(walk->near.size()) : top.size();
    const qsizetype start = walk->nextTop;
    const qsizetype end = std::min(count, start + GATHER_BETWEEN_CHECKS);
    for (; walk->nextTop < end; ++walk->nextTop) {
      const qsizetype index = walk->nearOnly ? walk->near[size_t(walk->nextTop)] : walk->nextTop;
      if (index < top.size())
        walk->order->add(top.at(index), nullptr);
    }
    if (partial && !apart)
      redraw::areaGatheredObjects += quint64(end - start);
    if (walk->nextTop >= count) {
      walk->sorted = walk->order->sorted();
      walk->order.reset();
      // Objects painted apart are not watched: a watch would take them
      // from the watch of a paint of the canvas holding them too.
      if (!apart) {
        walk->freeWatch = std::make_unique<FreedObjectWatch>();
        for (FigObject *obj : walk->sorted)
          walk->freeWatch->hold(obj);
      }
      redraw::redrawnObjects += walk->sorted.size();
      step = Step::Paint;
    }
  }
  // The texts' previews are asked for before the paint reaches them, so
  // that one run typesets them all while the paint goes on; the asking
  // takes at most half of a slice.
  if (step == Step::Paint && !partial && !apart && !askedAll &&
      askTexPreviews(budgetNs < 0 ? -1 : std::max<qint64>(budgetNs / 2 - clock.nsecsElapsed(), 0)))
    doneAsking();
  // One object is the smallest unit: a single slow one runs past the
  // budget. A slice ends before an object would, were it as slow as the
  // slowest painted lately (page-sized shapes at a new zoom take a good
  // part of a slice each); the first object of a slice always paints.
  for (qint64 began = -1; step == Step::Paint;) {
    const qint64 now = clock.nsecsElapsed();
    if (began >= 0)
      walk->slowDrawNs = std::max(now - began, walk->slowDrawNs - walk->slowDrawNs / 8);
    if (budgetNs >= 0 && (now >= budgetNs || (began >= 0 && now + walk->slowDrawNs > budgetNs)))
      break;
    began = now;
    if (walk->nextPaint >= walk->sorted.size()) {
      dropWorkAhead();
      step = Step::Finish;
      break;
    }
    // Once every object asked for is painted, whatever it did not take (an
    // outline another object put in the store meanwhile) goes.
    if (walk->nextAhead <= walk->nextPaint &&
        (outlinesWaitingAhead() > 0 || textSpritesWaitingAhead() > 0))
      dropWorkAhead();
    // Asked for again once half of what was asked for is painted.
    const std::size_t objects = walk->sorted.size();
    if (walk->nextAhead < walk->nextPaint + ASK_AHEAD / 2 &&
        outlinesWaitingAhead() < MAX_WAITING_AHEAD && outlinesAheadServe()) {
      const std::size_t askEnd = std::min(objects, walk->nextPaint + ASK_AHEAD);
      // What this asks for is needed at once: the paint measures it.
      walk->nextMeasured = std::max(walk->nextMeasured, askEnd);
      for (const std::size_t end = std::min(objects, walk->nextPaint + MEASURE_AHEAD);
           walk->nextMeasured < end;) {
        const std::size_t from = walk->nextMeasured;
        walk->nextMeasured = std::min(end, from + MEASURE_RUN);
        walk->measures.ask(ctx, walk->sorted, from, walk->nextMeasured);
      }
      walk->measures.takeBefore(askEnd);
      askWorkAhead(ctx, walk->sorted, &walk->nextAhead, askEnd, painter.renderHints(), target,
                   screenRect);
    }
    walk->measures.takeBefore(walk->nextPaint + 1);
    if (FigObject *obj = walk->sorted[walk->nextPaint++])
      obj->draw(ctx);
  }
  if (step == Step::Finish && !spent()) {
    // Markers shown while the paint went on are shown again from the marks,
    // a few objects at a time: looking at the marks of two hundred thousand
    // objects takes most of a tenth of a second.
    if (!apart)
      clearMarkerLayer(ctx, screenRect);
    walk->nextMarked = 0;
    step = Step::Markers;
  }
  constexpr qsizetype MARKS_BETWEEN_CHECKS = 4096;
  while (step == Step::Markers && !spent()) {
    if (apart ? showApartMarkers(MARKS_BETWEEN_CHECKS)
              : refresh_pointmarker_within(ctx, walk->markersWithin, &walk->nextMarked,
                                           MARKS_BETWEEN_CHECKS)) {
      if (!apart)
        redraw::drawGestureBand(ctx);
      walk.reset();
      step = Step::Done;
    }
  }

  if (step == Step::Done)
    doneAsking();
  for (const QRect &box : takeThinStrokeBoxes())
    if (thinStrokes.size() <= THIN_STROKE_BOX_LIMIT)
      thinStrokes.append(box);
  painter.end();
  ctx->setPainter(canvasPainter);
  ctx->shiftX = canvasShiftX;
  ctx->shiftY = canvasShiftY;
  return step == Step::Done;
}

bool SlicedRedraw::showApartMarkers(qsizetype count) {
  // Into the image itself, not onto the document's marker layer, which
  // shows the markers of the canvas.
  const MarkerLayerAside aside(ctx);
  MarkerBatch batch(ctx);
  const qsizetype end = std::min(apartObjects.size(), walk->nextMarked + count);
  for (; walk->nextMarked < end; ++walk->nextMarked)
    if (FigObject *obj = apartObjects.at(walk->nextMarked); obj && obj->marked != 0)
      showPointMarker(ctx, obj);
  return walk->nextMarked >= apartObjects.size();
}
