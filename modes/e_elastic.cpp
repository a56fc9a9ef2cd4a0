#include "modes/e_elastic.h"

#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/drawingIndex.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/mode.h"
#include "render/markers.h"
#include "render/slicedRedraw.h"
#include "render/u_redraw.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <cstdint>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {

// Where each object lies in the working root, found by pointer; -1 for an
// object that is not there. A frame runs at every pointer move, and finding
// the objects by id walks the whole drawing, compound members included,
// twice per frame.
QList<qsizetype> placesInRoot(QList<FigObject *> *root, const QList<FigObject *> &objects) {
  QList<qsizetype> places(objects.size(), -1);
  // Copies and pastes sit at the end of the list: a few objects are looked
  // for from there, many in one pass.
  if (objects.size() <= 8) {
    for (qsizetype i = 0; i < objects.size(); ++i)
      if (objects[i])
        places[i] = root->lastIndexOf(objects[i]);
    return places;
  }
  QHash<FigObject *, qsizetype> wanted;
  for (qsizetype i = 0; i < objects.size(); ++i)
    if (objects[i])
      wanted.insert(objects[i], i);
  for (qsizetype j = 0; j < root->size(); ++j)
    if (auto it = wanted.constFind(root->at(j)); it != wanted.constEnd())
      places[it.value()] = j;
  return places;
}

// Puts `incoming` (one entry per object of `outgoing`) into the drawing in
// place of `outgoing`: at the places found in the working root, elsewhere by
// id. An object without an id is never swapped.
void swapIn(CFigContext *ctx, const QList<qsizetype> &places, const QList<FigObject *> &outgoing,
            const QList<FigObject *> &incoming, const QList<ObjectPlace> &found) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  QList<FigObject *> byId;
  for (qsizetype i = 0; i < outgoing.size(); ++i) {
    FigObject *in = incoming[i];
    if (!in || !outgoing[i] || outgoing[i]->id == -1)
      continue;
    if (places[i] >= 0 && root->at(places[i]) == outgoing[i]) {
      (*root)[places[i]] = in;
      continue;
    }
    const ObjectPlace *at = i < found.size() ? &found[i] : nullptr;
    if (at && at->list && at->index >= 0 && at->index < at->list->size() &&
        at->list->at(at->index) == outgoing[i])
      (*at->list)[at->index] = in;
    else
      byId.append(in);
  }
  if (!byId.isEmpty())
    replaceObjectsById(ctx, &byId);
}

// The area a frame repaints: the cheap ink boxes of the objects (an
// ellipse's markers included), those of the previous frame widened by 5
// pixels, all by 4 pixels more. Exact bounds would work out every spline and
// arrowhead, which on a drag of a whole big figure freezes the first frame.
// Null without objects. framedArea takes the two repaint areas worked out
// already (objectsRepaintArea), frameArea works them out.
QRect framedArea(CFigContext *ctx, QRect area, const QRect &before) {
  const int m5 = refreshMargin5(ctx);
  if (!before.isNull())
    area |= before.adjusted(-m5, -m5, m5, m5);
  if (area.isNull())
    return QRect();
  const int m = refreshMargin(ctx);
  return area.adjusted(-m, -m, m, m);
}

QRect frameArea(CFigContext *ctx, const QList<FigObject *> &frame,
                const QList<FigObject *> &previous) {
  return framedArea(ctx, objectsRepaintArea(ctx, frame), objectsRepaintArea(ctx, previous));
}

// Set when a drag of real objects begins: until its first frame the
// previous frame is the objects themselves (and the lines linked to them),
// resting where they are, instead of clones of them.
bool startsFromRest = false;

// What a gesture's frames find in the drawing, kept from its first frame:
// the lines linked to the moving objects and the compounds holding them. The
// real drawing is the same at every frame of a gesture (each frame puts the
// real objects back), so a second walk finds the same. It holds for the same
// document, the same moving objects and no edit between (any edit changes
// the change count); a gesture's start and end drop it as well.
struct GestureLinks {
  const CFigContext *ctx = nullptr; // borrows; only compared, never used
  QList<FigObject *> objects;       // borrows; only compared, never used
  unsigned stamp = 0;
  bool withParentCompounds = false;
  QList<FigObject *> linked; // borrows: real objects of the drawing
  // Where each linked object lies (one entry per linked object, empty when
  // not found), and the order of the compounds holding them.
  QList<ObjectPlace> placesOfLinked;
  QHash<FigCompound *, std::pair<int, int>> holderOrder;
  bool compoundLinked = false;

  bool holds(const CFigContext *c, const QList<FigObject *> &objs, bool withParents) const {
    return stamp != 0 && stamp == changeCount() && c == ctx && objs == objects &&
           withParents == withParentCompounds;
  }
};

GestureLinks gestureLinks;

// Fills gestureLinks for the objects unless it holds for them already.
void findGestureLinks(CFigContext *ctx, QList<FigObject *> *objects, bool withParentCompounds) {
  if (gestureLinks.holds(ctx, *objects, withParentCompounds))
    return;
  gestureLinks = GestureLinks();
  collectWorkingObjects4Translate(&ctx->drawing.objects, objects, &gestureLinks.linked);
  if (!gestureLinks.linked.isEmpty()) {
    QHash<FigObject *, ObjectPlace> found;
    findObjectPlaces(ctx, gestureLinks.linked, &found, &gestureLinks.holderOrder);
    for (FigObject *obj : std::as_const(gestureLinks.linked)) {
      gestureLinks.placesOfLinked.append(found.value(obj));
      gestureLinks.compoundLinked =
          gestureLinks.compoundLinked || (obj && obj->objectType == O_COMPOUND);
    }
  }
  gestureLinks.ctx = ctx;
  gestureLinks.objects = *objects;
  gestureLinks.withParentCompounds = withParentCompounds;
  gestureLinks.stamp = changeCount();
}

// Takes the objects off every paint of the canvas, or puts them back.
void setLifted(const QList<FigObject *> &objects, bool on) {
  for (FigObject *obj : objects)
    if (obj)
      obj->lifted = on;
}

// A document whose window paints the floating image over its canvas, and
// how the window is asked to paint an image of many objects a slice at a
// time (empty: the image is painted in one go).
struct PreviewWindow {
  const CFigContext *ctx = nullptr; // borrows
  std::function<void()> askForSlices;
};

QList<PreviewWindow> &previewWindows() {
  static QList<PreviewWindow> windows;
  return windows;
}

const PreviewWindow *previewWindowOf(const CFigContext *ctx) {
  for (const PreviewWindow &w : std::as_const(previewWindows()))
    if (w.ctx == ctx)
      return &w;
  return nullptr;
}

// Up to this many floating objects are painted in one go, within the event
// that needs their image; more are painted a slice at a time from the
// window's event loop, which answers meanwhile.
constexpr qsizetype PAINT_AT_ONCE = 64;

// A translation preview painted once and then only moved: the moving
// objects as the drawing paints them (with their point markers), on a
// transparent image that the window lays over its canvas, shifted by the
// translation. A frame then costs the pixels shown, however many objects
// float. The image covers the part of the objects the view can show near the
// current translation and is painted again when a move, a scroll or a zoom
// needs more of them. The image of many objects is painted a slice at a
// time; until it is done, the window shows what is painted so far, moved
// with the pointer like the finished image.
struct FloatingImage {
  CFigContext *ctx = nullptr; // borrows; null while none floats
  QList<FigObject *> objects; // borrows: the moving objects
  unsigned stamp = 0;         // the change count the objects were measured at
  QRect figReach;             // their area with markers and margins, FIG units
  QPainter::RenderHints hints;
  int dx = 0; // the translation shown, FIG units
  int dy = 0;
  // The painted image, its place in the canvas's pixels without scrolling,
  // and the view it was painted for.
  QImage image;
  QRect covers;
  float zoom = 0.0f;
  float pixPerInchX = 0.0f;
  float pixPerInchY = 0.0f;
  int paintMode = 0;
  // Whether the moving objects were taken out of the canvas under it.
  bool erased = false;
  // owns: the paint of the image under way, which holds the image until
  // done; null when none is under way
  std::unique_ptr<SlicedRedraw> build;

  bool paintedFor(const CFigContext *c) const {
    return (build || !image.isNull()) && zoom == c->zoom && pixPerInchX == c->pixPerInchX &&
           pixPerInchY == c->pixPerInchY && paintMode == c->paintMode;
  }
  // The image as painted so far.
  const QImage &picture() { return build ? build->image() : image; }
};

FloatingImage floating;

// The canvas pixels (without scrolling) of a FIG rectangle, rounded outwards.
QRect unscrolledPixels(const CFigContext *ctx, const QRect &fig) {
  const double kx = double(ctx->pixPerInchX) / 1200.0 * double(ctx->zoom);
  const double ky = double(ctx->pixPerInchY) / 1200.0 * double(ctx->zoom);
  return QRect(QPoint(int(std::floor(fig.left() * kx)) - 1, int(std::floor(fig.top() * ky)) - 1),
               QPoint(int(std::ceil(fig.right() * kx)) + 1, int(std::ceil(fig.bottom() * ky)) + 1));
}

// The translation in pixels at the current view.
QPoint pixelOffset(const CFigContext *ctx, int dx, int dy) {
  const double kx = double(ctx->pixPerInchX) / 1200.0 * double(ctx->zoom);
  const double ky = double(ctx->pixPerInchY) / 1200.0 * double(ctx->zoom);
  return QPoint(int(std::lround(dx * kx)), int(std::lround(dy * ky)));
}

// Whether the objects, compound members counted, number PAINT_AT_ONCE at
// most.
bool fewObjects(const QList<FigObject *> &objects) {
  qsizetype count = 0;
  std::vector<const QList<FigObject *> *> lists{&objects};
  while (!lists.empty() && count <= PAINT_AT_ONCE) {
    const QList<FigObject *> *list = lists.back();
    lists.pop_back();
    for (const FigObject *obj : *list) {
      if (obj && obj->objectType == O_COMPOUND) {
        if (const QList<FigObject *> *members = static_cast<const FigCompound *>(obj)->members)
          lists.push_back(members);
      } else
        ++count;
    }
  }
  return count <= PAINT_AT_ONCE;
}

// Paints on the floating image under way within budgetNs nanoseconds
// (negative: to its end); the image takes its place once done. False when
// it is done.
bool paintFloatingSlice(qint64 budgetNs) {
  // A drag keeps its objects out of the canvas's repaints; here they are
  // what is painted.
  QList<bool> ignored;
  ignored.reserve(floating.objects.size());
  for (FigObject *obj : std::as_const(floating.objects)) {
    ignored.append(obj->ignore);
    obj->ignore = false;
  }
  const bool done = floating.build->run(budgetNs);
  for (qsizetype i = 0; i < floating.objects.size(); ++i)
    floating.objects[i]->ignore = ignored[i];
  if (!done)
    return true;
  floating.image = std::move(floating.build->image());
  floating.build.reset();
  return false;
}

// Paints the floating objects into a new image covering `covers` (canvas
// pixels without scrolling), as the drawing paints them: a few at once,
// many a slice at a time when the window paints slices.
// A transparent image of `size` on fresh zeroed memory: a fill would touch
// every page of an image twice the view's size at once, in the event that
// lifts the objects; untouched pages come in as the slices paint them.
QImage transparentImage(const QSize &size) {
  if (size.isEmpty())
    return QImage();
  const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
  const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
  void *data = std::calloc(bytes, 1);
  // Its memory is asked for in large pages where the system gives them: the
  // first event that shows a view's worth of it would otherwise take a page
  // fault for every 4 KB, tens of milliseconds on a virtual machine.
#ifdef MADV_HUGEPAGE
  if (data) {
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + 4095) & ~std::uintptr_t(4095);
    const auto end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    if (end > start)
      madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
  }
#endif
  if (!data) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  }
  return QImage(
      static_cast<uchar *>(data), size.width(), size.height(), bytesPerLine,
      QImage::Format_ARGB32_Premultiplied, [](void *p) { std::free(p); }, data);
}

void paintFloatingImage(const QRect &covers) {
  CFigContext *ctx = floating.ctx;
  QImage image = transparentImage(covers.size());
  floating.image = QImage();
  floating.covers = covers;
  floating.zoom = ctx->zoom;
  floating.pixPerInchX = ctx->pixPerInchX;
  floating.pixPerInchY = ctx->pixPerInchY;
  floating.paintMode = ctx->paintMode;
  floating.build = std::make_unique<SlicedRedraw>(ctx, std::move(image), floating.hints,
                                                  floating.objects, covers.topLeft());
  const PreviewWindow *window = previewWindowOf(ctx);
  if (fewObjects(floating.objects) || !window || !window->askForSlices) {
    paintFloatingSlice(-1);
    return;
  }
  // The event that needs the image has done its own work: the slices
  // follow from the event loop.
  window->askForSlices();
}

// The part of the floating objects a view of `size` pixels shows at the
// current translation, in the image's coordinates (canvas pixels without
// scrolling, untranslated); paints the image anew when it does not cover
// that part, with room around it for the moves to come.
QRect shownPart(const QSize &size) {
  CFigContext *ctx = floating.ctx;
  const QPoint offset = pixelOffset(ctx, floating.dx, floating.dy);
  const QRect view = QRect(QPoint(ctx->shiftX, ctx->shiftY), size).translated(-offset);
  const QRect reach = unscrolledPixels(ctx, floating.figReach);
  const QRect needed = reach & view;
  if (needed.isEmpty())
    return QRect();
  if (!floating.paintedFor(ctx) || !floating.covers.contains(needed)) {
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    paintFloatingImage(reach & view.adjusted(-w, -h, w, h));
  }
  return needed;
}

// The size of the canvas ctx paints, from its painter's device.
QSize canvasSize(const CFigContext *ctx) {
  const QPaintDevice *device = ctx->painter ? ctx->painter->device() : nullptr;
  return device ? QSize(device->width(), device->height()) : QSize();
}

// One frame through the floating image, when the window shows one and no
// object outside the moving ones follows them; false otherwise (the
// repainting frame runs).
bool floatingFrame(CFigContext *ctx, QList<FigObject *> *objects, int dx, int dy) {
  if (!previewWindowOf(ctx) || !ctx->painter)
    return false;
  findGestureLinks(ctx, objects, true);
  if (!gestureLinks.linked.isEmpty())
    return false;
  // The objects' area is worked out once for their reach and their wipe;
  // they rest where they were last painted, so the boxes they keep serve.
  std::optional<QRect> area;
  const auto objectsArea = [&] {
    if (!area)
      area = restingObjectsArea(ctx, *objects);
    return *area;
  };
  if (floating.ctx != ctx || floating.objects != *objects || floating.stamp != changeCount()) {
    const bool erased = floating.ctx == ctx && floating.erased;
    if (erased && floating.objects != *objects) {
      setLifted(floating.objects, false);
      setLifted(*objects, true);
    }
    floating = FloatingImage();
    floating.ctx = ctx;
    floating.objects = *objects;
    floating.stamp = changeCount();
    floating.erased = erased;
    floating.figReach = framedArea(ctx, objectsArea(), QRect());
    floating.hints =
        ctx->painter->isActive() ? ctx->painter->renderHints() : QPainter::RenderHints();
  }
  // A drag starts with its objects on the canvas (the previous frame is
  // where they are): they are taken out of it once, and float from then on.
  if (startsFromRest || !oldElasticObjectList.isEmpty()) {
    // Off the canvas from here on, for every repaint of it until they land
    // (an arriving preview's area, a scroll): the wipe's own flags last only
    // for the wipe.
    setLifted(*objects, true);
    const QRect wiped = startsFromRest ? framedArea(ctx, QRect(), objectsArea())
                                       : frameArea(ctx, {}, oldElasticObjectList);
    if (!wiped.isNull())
      refresh_area_without_lifted(ctx, wiped.left(), wiped.top(), wiped.right(), wiped.bottom());
    deleteObjectList(&oldElasticObjectList);
    startsFromRest = false;
    floating.erased = true;
  }
  floating.dx = dx;
  floating.dy = dy;
  const QSize size = canvasSize(ctx);
  if (size.isValid())
    shownPart(size);
  return true;
}

} // namespace

QList<FigObject *> followersOf(CFigContext *ctx, QList<FigObject *> *moving) {
  QList<FigObject *> linked;
  collectWorkingObjects4Translate(&ctx->drawing.objects, moving, &linked);
  return linked;
}

void elastic_forgetGesture() {
  gestureLinks = GestureLinks();
  startsFromRest = false;
}

void elastic_startFromRest() {
  startsFromRest = true;
}

void showListPreviewsOver(const CFigContext *ctx, bool on, std::function<void()> askForSlices) {
  QList<PreviewWindow> &windows = previewWindows();
  windows.removeIf([ctx](const PreviewWindow &w) { return w.ctx == ctx; });
  if (on && ctx)
    windows.append(PreviewWindow{ctx, std::move(askForSlices)});
  if (!on && floating.ctx == ctx)
    floating = FloatingImage();
}

bool listPreviewUnderWay(const CFigContext *ctx) {
  return ctx && floating.ctx == ctx && floating.build;
}

bool paintListPreviewSlice(CFigContext *ctx, const QSize &canvas, qint64 budgetNs) {
  if (!listPreviewUnderWay(ctx))
    return false;
  // A view changed meanwhile starts the image again for the view as it is.
  if (!canvas.isEmpty() && shownPart(canvas).isEmpty()) {
    floating.build.reset();
    return false;
  }
  return floating.build && paintFloatingSlice(budgetNs);
}

const QImage *listPreviewPicture(const CFigContext *ctx, QRect *covers) {
  if (!ctx || floating.ctx != ctx || floating.picture().isNull())
    return nullptr;
  if (covers)
    *covers = floating.covers;
  return &floating.picture();
}

void paintListPreview(CFigContext *ctx, QPainter *screen, const QSize &canvas, const QRect &area) {
  if (!ctx || !screen || floating.ctx != ctx || floating.objects.isEmpty() || area.isEmpty() ||
      canvas.isEmpty())
    return;
  const QRect part = shownPart(canvas);
  if (part.isEmpty())
    return;
  const QPoint at = floating.covers.topLeft() + pixelOffset(ctx, floating.dx, floating.dy) -
                    QPoint(ctx->shiftX, ctx->shiftY);
  const QRect target = QRect(at, floating.covers.size()) & area;
  // Before its first objects are painted the image is blank, and laying it
  // over the view would only bring in its untouched memory: a drag's first
  // frame would pay for every page of it.
  if (target.isEmpty() || (floating.build && floating.build->gathering()))
    return;
  screen->drawImage(target.topLeft(), floating.picture(), target.translated(-at));
}

bool elastic_endListPreview(CFigContext *ctx, QRect *restReach) {
  if (restReach)
    *restReach = QRect();
  if (!ctx || floating.ctx != ctx)
    return false;
  const bool erased = floating.erased;
  if (erased)
    setLifted(floating.objects, false);
  // Measured where the objects rested when the image began; an edit since
  // may have moved them.
  if (erased && restReach && floating.stamp == changeCount())
    *restReach = floating.figReach;
  floating = FloatingImage();
  return erased;
}

void elastic_listframe(CFigContext *ctx, QList<FigObject *> *objects, bool withParentCompounds,
                       const ElasticFrameApply &apply) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  // The lines linked to the moving objects follow them in the frame: they
  // take part as clones too, in front of the moving ones.
  findGestureLinks(ctx, objects, withParentCompounds);
  const QList<FigObject *> linked = gestureLinks.linked;
  QList<FigObject *> real = linked + *objects;
  const QList<qsizetype> places = placesInRoot(ctx->getWorkingRoot(), real);
  QList<ObjectPlace> found = gestureLinks.placesOfLinked;
  found.resize(real.size());
  QList<FigObject *> frame;
  cloneObjects(&real, &frame);
  // No index of the drawing is built from, or answers about, the clones.
  std::optional<drawingindex::ClonesStandIn> standIn;
  standIn.emplace();
  swapIn(ctx, places, real, frame, found);
  // The clones of the linked lines are exactly the objects of the drawing
  // now linked to the moving clones (they carry the same ids), so the
  // drawing need not be searched a second time.
  QList<FigObject *> affected = frame.mid(0, linked.size());
  QList<FigObject *> moving = frame.mid(linked.size());

  // The clones of the linked objects lie where the real ones lay: the
  // compounds holding them are known without a walk over the drawing, for
  // this frame and for the translation below. Only clones seen in place
  // count; a linked compound brings clones of its inner compounds, unknown.
  KnownHolders known;
  bool allKnown = !gestureLinks.compoundLinked;
  for (qsizetype i = 0; allKnown && i < affected.size(); ++i) {
    const ObjectPlace &at = found[i];
    allKnown = affected[i] && at.list && at.index >= 0 && at.index < at.list->size() &&
               at.list->at(at.index) == affected[i];
    if (allKnown)
      known.holderOf.insert(affected[i], at.holder);
  }
  if (allKnown)
    known.order = gestureLinks.holderOrder;
  std::optional<KnownHoldersScope> knownScope;
  knownScope.emplace(allKnown ? &known : nullptr);

  // A linked line inside a compound changes that compound's box: the
  // compound is repainted with the frame. Its stored corners are measured
  // for the frame and put back afterwards, so the real drawing keeps them.
  QList<FigCompound *> holders;
  QList<QRect> corners;
  if (withParentCompounds && !affected.isEmpty()) {
    collectParentCompounds(ctx, &affected, &holders);
    for (FigCompound *h : std::as_const(holders))
      corners.append(
          QRect(QPoint(h->upperLeft.x, h->upperLeft.y), QPoint(h->lowerRight.x, h->lowerRight.y)));
  }
  apply(moving, affected);
  QList<FigObject *> painted = frame;
  for (FigCompound *h : std::as_const(holders))
    if (!painted.contains(h))
      painted.append(h);

  // The drawing now holds the changed clones: the old place is wiped and the
  // new one painted in one pass. Only the named objects changed, so the
  // boxes the other objects keep between repaints still hold.
  const QList<FigObject *> &before = startsFromRest ? real : oldElasticObjectList;
  const QRect area = frameArea(ctx, painted, before);
  QList<FigObject *> named = painted + before;
  if (!area.isNull())
    refresh_area(ctx, area.left(), area.top(), area.right(), area.bottom(), &named, false);

  // This frame's objects, as painted, are the next frame's old place: the
  // clones themselves, and copies of the compounds holding them.
  QList<FigObject *> previous = frame;
  for (qsizetype i = frame.size(); i < painted.size(); ++i)
    previous.append(painted[i]->clone());
  knownScope.reset();
  swapIn(ctx, places, frame, real, found);
  standIn.reset();
  for (qsizetype i = 0; i < holders.size(); ++i) {
    holders[i]->upperLeft.x = corners[i].left();
    holders[i]->upperLeft.y = corners[i].top();
    holders[i]->lowerRight.x = corners[i].right();
    holders[i]->lowerRight.y = corners[i].bottom();
  }
  deleteObjectList(&oldElasticObjectList);
  oldElasticObjectList.swap(previous);
  startsFromRest = false;
}

void elastic_moveobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  cur_x = x;
  cur_y = y;
  const int dx = x - fix_x;
  const int dy = y - fix_y;
  if (floatingFrame(ctx, objects, dx, dy))
    return;
  elastic_listframe(ctx, objects, true,
                    [ctx, dx, dy](QList<FigObject *> &moving, QList<FigObject *> &affected) {
                      // The very action a release records, so the frame shows
                      // the linked ends where the release will put them.
                      TranslateAction action(ctx->getWorkingRoot(), nullptr, dx, dy, &affected);
                      action.objects = moving;
                      action.execute(ctx);
                    });
}

QList<FigObject *> placeMovingClones(CFigContext *ctx, int x, int y, bool tag) {
  QList<FigObject *> placed;
  QList<FigObject *> *moving = ctx ? ctx->movingObjects : nullptr;
  if (!moving || moving->isEmpty())
    return placed;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  elastic_endListPreview(ctx);
  // The clones lie at the end of the list in their order: taken out from
  // the last one, each is found and removed at the end, instead of a search
  // and a shift of the list's tail for each.
  for (auto it = moving->crbegin(); it != moving->crend(); ++it)
    list_delete(ctx, root, *it);
  const int dx = x - fix_x;
  const int dy = y - fix_y;
  auto *step = new QList<ActionItem *>;
  for (FigObject *clone : std::as_const(*moving)) {
    translate_object(clone, dx, dy);
    auto *action = new AddAction(clone, root);
    action->execute(ctx);
    step->append(action);
    placed.append(clone);
  }
  applyFunction(root, clearIgnoreFlag);
  if (tag) {
    for (FigObject *obj : std::as_const(placed)) {
      obj->tagged = true;
      obj->marked = 1;
    }
  }
  refresh_obj_area(ctx, &oldElasticObjectList, &placed, nullptr);
  ctx->undoQueue.addActionList(step);
  return placed;
}
