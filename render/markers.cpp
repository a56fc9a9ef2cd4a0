#include "render/markers.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/gfx_math.h"
#include "model/globals.h"
#include "model/w_layers.h"
#include "model/workPacing.h"
#include "render/figAreas.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/globals.h"
#include "render/u_redraw.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

QPixmap *dotMarkerSmallNormalBitmap = nullptr;
QPixmap *dotMarkerSmallTaggedBitmap = nullptr;
QPixmap *dotMarkerSmallTaggedBitmap2 = nullptr;
QPixmap *dotMarkerSmallLinkedBitmap = nullptr;
QPixmap *dotMarkerCompoundSmallNormalBitmap = nullptr;
QPixmap *dotMarkerCompoundSmallTaggedBitmap = nullptr;

namespace {

const QColor markerBlue(0, 0, 255);

// Objects marked in one go when a whole figure is marked: a few milliseconds.
constexpr qsizetype MARKED_PER_SLICE = 4096;

// A square of the given size: a border of one colour around a filling.
QPixmap *drawnMarker(int size, QColor border, QColor inside) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(border);
  for (int y = 1; y < size - 1; ++y)
    for (int x = 1; x < size - 1; ++x)
      image.setPixelColor(x, y, inside);
  return new QPixmap(QPixmap::fromImage(image));
}

void loadMarker(QPixmap **slot, const char *name, int size, QColor border, QColor inside) {
  if (*slot)
    return;
  QPixmap *pixmap = new QPixmap(QStringLiteral(":/markers/images/markers/") +
                                QString::fromLatin1(name) + QStringLiteral(".png"));
  if (pixmap->isNull()) {
    delete pixmap;
    pixmap = drawnMarker(size, border, inside);
  }
  *slot = pixmap;
}

// The marker layers set, by document (few documents are open at once).
std::vector<std::pair<const CFigContext *, QImage *>> &markerLayers() {
  static std::vector<std::pair<const CFigContext *, QImage *>> layers; // borrows both
  return layers;
}

// The marker layer of ctx when markers go there: an image of 32-bit
// premultiplied pixels of the painter's image's size, the painter active
// without transformation. Null otherwise.
QImage *layerOf(const CFigContext *ctx) {
  if (!ctx || !ctx->painter || markerLayers().empty())
    return nullptr;
  QImage *layer = nullptr;
  for (const auto &[document, image] : markerLayers())
    if (document == ctx)
      layer = image;
  if (!layer)
    return nullptr;
  QPainter *painter = ctx->painter;
  if (layer->isNull() || layer->format() != QImage::Format_ARGB32_Premultiplied ||
      layer->devicePixelRatio() != 1.0 || !painter->isActive() || !painter->device() ||
      painter->combinedTransform().type() != QTransform::TxNone)
    return nullptr;
  const QPaintDevice *device = painter->device();
  if (device->width() != layer->width() || device->height() != layer->height())
    return nullptr;
  return layer;
}

// The rectangles of an image the painter may write: its clip within the
// image, or the whole image.
QVector<QRect> paintable(QPainter *painter, const QRect &image) {
  QVector<QRect> rects;
  if (!painter->hasClipping()) {
    rects.append(image);
    return rects;
  }
  for (const QRect &r : painter->clipRegion())
    if (const QRect in = r & image; !in.isEmpty())
      rects.append(in);
  return rects;
}

// The painter and image of the live MarkerBatch, and the marker images as
// the 32-bit pixels that land in it: the marker layer, or else the
// painter's own image.
class MarkerCopier {
public:
  // Null when the pixels cannot be written directly. Only the part of the
  // image within `within`, when given, is written.
  static MarkerCopier *start(CFigContext *ctx, const QRect *within = nullptr) {
    QPainter *painter = ctx ? ctx->painter : nullptr;
    QImage *image = layerOf(ctx);
    const bool layer = image != nullptr;
    if (!layer) {
      if (!painter || !painter->isActive() || painter->opacity() != 1.0 ||
          painter->combinedTransform().type() != QTransform::TxNone)
        return nullptr;
      QPaintDevice *device = painter->device();
      if (!device || device->devType() != QInternal::Image)
        return nullptr;
      image = static_cast<QImage *>(device);
      const QImage::Format format = image->format();
      if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
           format != QImage::Format_ARGB32_Premultiplied) ||
          image->devicePixelRatio() != 1.0 || image->isNull())
        return nullptr;
      if (QPaintEngine *engine = painter->paintEngine(); !engine || !engine->systemClip().isEmpty())
        return nullptr;
      if (painter->hasClipping() && painter->clipRegion().rectCount() > 1)
        return nullptr;
    }
    auto *copier = new MarkerCopier;
    copier->ctx = ctx;
    copier->painter = painter;
    copier->layer = layer ? image : nullptr;
    copier->scaleX = screenScaleX(ctx);
    copier->scaleY = screenScaleY(ctx);
    copier->shiftX = ctx->shiftX;
    copier->shiftY = ctx->shiftY;
    // The painter writes into the image's pixels as they were when it
    // began; reading them without detaching writes to the same place. The
    // layer is written by no painter.
    copier->bits = layer ? reinterpret_cast<quint32 *>(image->bits())
                         : reinterpret_cast<quint32 *>(const_cast<uchar *>(image->constBits()));
    copier->pixelsPerLine = image->bytesPerLine() / 4;
    for (QRect r : paintable(painter, image->rect())) {
      if (within)
        r &= *within;
      if (!r.isEmpty())
        copier->bounds.push_back(r);
    }
    return copier;
  }

  bool serves(const CFigContext *other) const { return other == ctx && other->painter == painter; }

  // Copies the marker centred on the FIG point (x, y) as the painter would
  // draw it (top-left corner two pixels up and left of the point's pixel);
  // false when the painter has to draw this image (it is not opaque).
  bool copy(int x, int y, const QPixmap *pixmap) {
    const Converted *source = opaque(pixmap);
    const qint64 cornerX = qint64(figToScreen(scaleX, x, shiftX)) - 2;
    const qint64 cornerY = qint64(figToScreen(scaleY, y, shiftY)) - 2;
    if (!source) {
      if (!layer)
        return false;
      drawOnLayer(int(cornerX), int(cornerY), pixmap);
      return true;
    }
    if (!layer && !modeSet) {
      painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
      modeSet = true;
    }
    for (const QRect &b : bounds) {
      const qint64 x0 = std::max(cornerX, qint64(b.left())),
                   x1 = std::min(cornerX + source->width, qint64(b.right()) + 1);
      const qint64 y0 = std::max(cornerY, qint64(b.top())),
                   y1 = std::min(cornerY + source->height, qint64(b.bottom()) + 1);
      if (x0 >= x1 || y0 >= y1)
        continue;
      for (qint64 row = y0; row < y1; ++row) {
        quint32 *to = bits + row * pixelsPerLine + x0;
        const quint32 *from =
            source->pixels + (row - cornerY) * source->pixelsPerLine + (x0 - cornerX);
        for (qint64 i = 0; i < x1 - x0; ++i)
          to[i] = from[i];
      }
    }
    return true;
  }

  QPainter *painter = nullptr; // borrows

private:
  struct Converted {
    const QPixmap *image; // borrows: a marker image, unchanged while the batch lives
    QImage kept;          // null when the image is not opaque
    const quint32 *pixels;
    qint64 pixelsPerLine, width, height;
  };

  // A marker image with transparent pixels goes onto the layer as the
  // painter would draw it.
  void drawOnLayer(int cornerX, int cornerY, const QPixmap *pixmap) {
    QPainter onLayer(layer);
    for (const QRect &b : bounds) {
      onLayer.setClipRect(b);
      onLayer.drawPixmap(cornerX, cornerY, *pixmap);
    }
  }

  // An opaque pixel is the same 32 bits in each of the three formats.
  const Converted *opaque(const QPixmap *pixmap) {
    for (const Converted &c : converted)
      if (c.image == pixmap)
        return c.kept.isNull() ? nullptr : &c;
    QImage pixels = pixmap->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool solid = pixmap->devicePixelRatio() == 1.0 && !pixels.isNull();
    for (int y = 0; solid && y < pixels.height(); ++y) {
      const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
      for (int x = 0; solid && x < pixels.width(); ++x)
        solid = qAlpha(row[x]) == 255;
    }
    Converted c{pixmap, solid ? pixels : QImage(), nullptr, 0, 0, 0};
    if (solid) {
      c.pixels = reinterpret_cast<const quint32 *>(c.kept.constBits());
      c.pixelsPerLine = c.kept.bytesPerLine() / 4;
      c.width = c.kept.width();
      c.height = c.kept.height();
    }
    converted.push_back(std::move(c));
    return solid ? &converted.back() : nullptr;
  }

  const CFigContext *ctx = nullptr; // borrows
  QImage *layer = nullptr;          // borrows: the marker layer written, or null
  float scaleX = 0, scaleY = 0;
  int shiftX = 0, shiftY = 0;
  quint32 *bits = nullptr; // borrows: the pixels of the image written
  qint64 pixelsPerLine = 0;
  // The parts of the image written; none at first.
  std::vector<QRect> bounds;
  bool modeSet = false;
  std::vector<Converted> converted;
};

// The size of the largest marker image.
QSize largestMarker() {
  QSize size;
  for (const QPixmap *image :
       {dotMarkerSmallNormalBitmap, dotMarkerSmallTaggedBitmap, dotMarkerSmallTaggedBitmap2,
        dotMarkerSmallLinkedBitmap, dotMarkerCompoundSmallNormalBitmap,
        dotMarkerCompoundSmallTaggedBitmap})
    if (image)
      size = size.expandedTo(image->size());
  return size;
}

MarkerCopier *liveCopier = nullptr; // owned by the live MarkerBatch
// While set, markers are not drawn: the screen rectangles they would take
// are added up here.
QRect *markerRecord = nullptr;

void drawMarker(CFigContext *ctx, QPixmap *const *slot, int x, int y) {
  if (!*slot)
    createMarkers();
  if (!ctx || !*slot)
    return;
  if (markerRecord) {
    // The image shown may not be the one the object would get now: its tag,
    // or a point's selection or link, may have changed since its markers
    // were drawn. The largest image's place holds whichever it was.
    const QPoint p = toScreen(ctx, x, y);
    *markerRecord |= QRect(QPoint(p.x() - 2, p.y() - 2), largestMarker());
    return;
  }
  if (!ctx->painter)
    return;
  if (liveCopier && liveCopier->serves(ctx) && liveCopier->copy(x, y, *slot))
    return;
  if (layerOf(ctx)) {
    // A single marker outside a batch.
    const std::unique_ptr<MarkerCopier> own(MarkerCopier::start(ctx));
    if (own)
      own->copy(x, y, *slot);
    return;
  }
  QPainter *painter = ctx->painter;
  const QPoint p = toScreen(ctx, x, y);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A redraw shows the markers of every marked object, most of them far off
  // the canvas when zoomed in: those are not handed to the painter at all.
  const QPaintDevice *device = painter->device();
  const QRect image(p.x() - 2, p.y() - 2, (*slot)->width(), (*slot)->height());
  if (device && painter->transform().type() == QTransform::TxNone &&
      !image.intersects(QRect(0, 0, device->width(), device->height())))
    return;
  painter->drawPixmap(image.topLeft(), **slot);
}

bool depthVisible(CFigContext *ctx, int depth) {
  return depth < 0 || depth >= FIG_DEPTH_COUNT || ctx->activeLayers[depth];
}

void pointImage(CFigContext *ctx, FigObject *owner, FigPoint *p) {
  if (p->markerState == 3)
    showSelectedPointMarker(ctx, p->x, p->y);
  else if (p->link)
    showLinkMarker(ctx, p->x, p->y);
  else if (owner->tagged)
    showTaggedMarker(ctx, p->x, p->y);
  else
    showMarker(ctx, p->x, p->y);
}

void objectImage(CFigContext *ctx, FigObject *owner, int x, int y) {
  if (owner->tagged)
    showTaggedMarker(ctx, x, y);
  else
    showMarker(ctx, x, y);
}

void pathMarkers(CFigContext *ctx, FigObject *owner, FigPoint *first) {
  if (!depthVisible(ctx, owner->depth) || !first)
    return;
  int lastX = 0, lastY = 0;
  for (FigPoint *p = first->next; p; p = p->next) {
    pointImage(ctx, owner, p);
    lastX = p->x;
    lastY = p->y;
  }
  // A closed chain's repeated first point is marked once, as its last
  // point; a lone point is always marked, wherever it lies.
  if (!first->next || first->x != lastX || first->y != lastY)
    pointImage(ctx, owner, first);
  owner->marked = owner->tagged ? 2 : 1;
}

// The eight positions of a compound's markers, corners and edge middles.
void compoundPositions(FigCompound *c, int xs[8], int ys[8]) {
  const int l = c->upperLeft.x, t = c->upperLeft.y, r = c->lowerRight.x, b = c->lowerRight.y;
  const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
  const int px[8] = {l, mx, r, r, r, mx, l, l};
  const int py[8] = {t, t, t, my, b, b, b, my};
  for (int i = 0; i < 8; ++i) {
    xs[i] = px[i];
    ys[i] = py[i];
  }
}

QList<FigObject *> *workingRoot(CFigContext *ctx) {
  return ctx->getWorkingRoot();
}

} // namespace

MarkerBatch::MarkerBatch(CFigContext *ctx) {
  if (liveCopier)
    return;
  liveCopier = MarkerCopier::start(ctx);
  active = liveCopier != nullptr;
}

MarkerBatch::MarkerBatch(CFigContext *ctx, const QRect &within) {
  if (liveCopier)
    return;
  liveCopier = MarkerCopier::start(ctx, &within);
  active = liveCopier != nullptr;
}

MarkerBatch::~MarkerBatch() {
  if (!active)
    return;
  delete liveCopier;
  liveCopier = nullptr;
}

void createMarkers() {
  const QColor white(255, 255, 255);
  loadMarker(&dotMarkerSmallNormalBitmap, "DOT_SMALL_NORMAL", 4, markerBlue, white);
  loadMarker(&dotMarkerSmallTaggedBitmap, "DOT_SMALL_TAGGED", 5, markerBlue, markerBlue);
  loadMarker(&dotMarkerSmallTaggedBitmap2, "DOT_SMALL_TAGGED2", 5, QColor(255, 0, 0),
             QColor(255, 0, 0));
  loadMarker(&dotMarkerSmallLinkedBitmap, "DOT_SMALL_LINKED", 5, QColor(0, 160, 0),
             QColor(0, 160, 0));
  loadMarker(&dotMarkerCompoundSmallNormalBitmap, "DOT_COMPOUND_SMALL_NORMAL", 5, markerBlue,
             white);
  loadMarker(&dotMarkerCompoundSmallTaggedBitmap, "DOT_COMPOUND_SMALL_TAGGED", 5, markerBlue,
             QColor(255, 255, 0));
}

void destroyMarkers() {
  for (QPixmap **slot :
       {&dotMarkerSmallNormalBitmap, &dotMarkerSmallTaggedBitmap, &dotMarkerSmallTaggedBitmap2,
        &dotMarkerSmallLinkedBitmap, &dotMarkerCompoundSmallNormalBitmap,
        &dotMarkerCompoundSmallTaggedBitmap}) {
    delete *slot;
    *slot = nullptr;
  }
}

void showMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerSmallNormalBitmap, x, y);
}
void showTaggedMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerSmallTaggedBitmap, x, y);
}
void showSelectedPointMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerSmallTaggedBitmap2, x, y);
}
void showLinkMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerSmallLinkedBitmap, x, y);
}
void showCompoundMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerCompoundSmallNormalBitmap, x, y);
}
void showCompoundTaggedMarker(CFigContext *ctx, int x, int y) {
  drawMarker(ctx, &dotMarkerCompoundSmallTaggedBitmap, x, y);
}

void showPointMarker(CFigContext *ctx, FigObject *object) {
  if (!ctx || !object)
    return;
  switch (object->objectType) {
  case O_ELLIPSE:
    showPointMarker(ctx, static_cast<FigEllipse *>(object));
    break;
  case O_POLYLINE:
    showPointMarker(ctx, static_cast<FigLine *>(object));
    break;
  case O_SPLINE:
    showPointMarker(ctx, static_cast<FigSpline *>(object));
    break;
  case O_TEXT:
    showPointMarker(ctx, static_cast<FigText *>(object));
    break;
  case O_ARC:
    showPointMarker(ctx, static_cast<FigArc *>(object));
    break;
  case O_COMPOUND:
    showPointMarker(ctx, static_cast<FigCompound *>(object));
    break;
  default:
    break;
  }
}

void showPointMarker(CFigContext *ctx, FigEllipse *e) {
  if (!ctx || !e || !depthVisible(ctx, e->depth))
    return;
  objectImage(ctx, e, e->start.x, e->start.y);
  objectImage(ctx, e, e->end.x, e->end.y);
  if (e->center.x != e->start.x && e->center.y != e->start.y)
    objectImage(ctx, e, e->center.x, e->center.y);
  e->marked = e->tagged ? 2 : 1;
}

void showPointMarker(CFigContext *ctx, FigLine *line) {
  if (ctx && line)
    pathMarkers(ctx, line, line->points);
}

void showPointMarker(CFigContext *ctx, FigSpline *spline) {
  if (ctx && spline)
    pathMarkers(ctx, spline, spline->points);
}

namespace {
// How far above its anchor, along the text's up direction, a text's top
// marker lies.
int textMarkerHeight(CFigContext *ctx, const FigText *t) {
  return round2(static_cast<double>(
      (static_cast<float>(t->fontSize) - static_cast<float>(t->descent) / ctx->zoom) *
      (1200.0f / ctx->pixPerInchY)));
}
} // namespace

void textMarkerTop(CFigContext *ctx, FigText *t, int *x, int *y) {
  const float h = static_cast<float>(textMarkerHeight(ctx, t));
  *x = t->x + round2(static_cast<double>(h * std::sin(-t->angle)));
  *y = t->y + round2(static_cast<double>(-h * std::cos(t->angle)));
}

void showPointMarker(CFigContext *ctx, FigText *t) {
  if (!ctx || !t || !depthVisible(ctx, t->depth))
    return;
  int tx = 0, ty = 0;
  textMarkerTop(ctx, t, &tx, &ty);
  objectImage(ctx, t, t->x, t->y);
  objectImage(ctx, t, tx, ty);
  t->marked = t->tagged ? 2 : 1;
}

void showPointMarker(CFigContext *ctx, FigArc *a) {
  if (!ctx || !a || !depthVisible(ctx, a->depth))
    return;
  for (const FigPoint &p : a->point)
    objectImage(ctx, a, p.x, p.y);
  a->marked = a->tagged ? 2 : 1;
}

void showPointMarker(CFigContext *ctx, FigCompound *c) {
  if (!ctx || !c || !any_active_in_compound(ctx, c))
    return;
  int xs[8], ys[8];
  compoundPositions(c, xs, ys);
  for (int i = 0; i < 8; ++i) {
    if (c->tagged)
      showCompoundTaggedMarker(ctx, xs[i], ys[i]);
    else
      showCompoundMarker(ctx, xs[i], ys[i]);
  }
  c->marked = c->tagged ? 2 : 1;
}

void mark_current_object(CFigContext *ctx) {
  if (ctx)
    showPointMarker(ctx, ctx->curObject);
}

void unmark_current_object(CFigContext *ctx) {
  if (ctx)
    refresh_obj_area(ctx, ctx->curObject, false);
}

namespace {
bool updateMarkersOnLayer(CFigContext *ctx, const QList<FigObject *> &objects,
                          const std::function<void()> &change);
} // namespace

void draw_pointmarker(CFigContext *ctx, int state) {
  if (!ctx)
    return;
  pointmarker_shown = false;
  QList<FigObject *> *root = workingRoot(ctx);
  clearIgnoreFlags(root);
  QList<FigObject *> collected;
  for (FigObject *obj : std::as_const(*root))
    if (obj && obj->marked != state)
      collected.append(obj);
  if (collected.isEmpty())
    return;
  auto mark = [&collected, state] {
    for (FigObject *obj : std::as_const(collected))
      obj->marked = state;
  };
  if (updateMarkersOnLayer(ctx, collected, mark))
    return;
  mark();
  refresh_obj_area(ctx, &collected, false);
}

void erase_pointmarker(CFigContext *ctx) {
  draw_pointmarker(ctx, 0);
}

void show_pointmarker(CFigContext *ctx) {
  pointmarker_shown = true;
  if (!ctx)
    return;
  // A figure just read is marked in slices; its window is not shown yet, and
  // no batch (which any marking would join) is open while the window takes
  // its turn.
  const QList<FigObject *> &root = *workingRoot(ctx);
  for (qsizetype i = 0; i < root.size() && pacing::step(pacing::LOOK_NOW);) {
    const MarkerBatch batch(ctx);
    for (const qsizetype end = std::min(root.size(), i + MARKED_PER_SLICE); i < end; ++i)
      if (FigObject *obj = root.at(i); obj && obj->marked == 0)
        showPointMarker(ctx, obj);
  }
}

void showTaggedMarkers(CFigContext *ctx, FigObject *except) {
  if (!ctx)
    return;
  const MarkerBatch batch(ctx);
  for (FigObject *obj : std::as_const(*workingRoot(ctx)))
    if (obj && obj->tagged && obj != except)
      showPointMarker(ctx, obj);
}

void changeMarkers(CFigContext *ctx, const QList<FigObject *> &objects,
                   const std::function<void()> &change) {
  if (ctx && !objects.isEmpty() && updateMarkersOnLayer(ctx, objects, change))
    return;
  change();
  QList<FigObject *> list = objects;
  refresh_obj_area(ctx, &list, false);
}

void unmarkAllUntaggedObjects(CFigContext *ctx) {
  if (!ctx)
    return;
  QList<FigObject *> *root = workingRoot(ctx);
  clearIgnoreFlags(root);
  QList<FigObject *> collected;
  for (FigObject *obj : std::as_const(*root))
    if (obj && obj->marked == 2 && !obj->tagged)
      collected.append(obj);
  if (!collected.isEmpty() && !updateMarkersOnLayer(ctx, collected, [] {}))
    refresh_obj_area(ctx, &collected, false);
}

namespace {

// Leaves out the markers of lines and splines lying wholly off the canvas
// before their points are turned into screen positions one by one: a redraw
// zoomed in on a figure with every object marked would otherwise spend most
// of its time on markers that never show.
class FarMarkers {
public:
  explicit FarMarkers(CFigContext *ctx) : FarMarkers(ctx, FigAreas()) {}
  // Only areas of the page show, rather than all the painter reaches.
  FarMarkers(CFigContext *ctx, const FigAreas &areas) : ctx(ctx) {
    QPainter *painter = ctx->painter;
    active = painter && painter->device() && painter->transform().type() == QTransform::TxNone;
    if (!active)
      return;
    // Room for the largest marker image around its point.
    const int m = static_cast<int>(
        std::ceil(32.0f * 1200.0f / ctx->pixPerInchX / std::max(ctx->zoom, 1e-6f)));
    visible = (areas.isEmpty() ? FigAreas(visibleFigRect(ctx)) : areas).widened(m);
  }

  // True when obj's markers all fall off the canvas; it is then marked as
  // showing them would mark it.
  bool skip(FigObject *obj) const {
    if (!off(obj))
      return false;
    obj->marked = obj->tagged ? 2 : 1;
    return true;
  }

  // True when obj would show markers, all of them off the canvas.
  bool off(FigObject *obj) const {
    QRect box;
    return active && depthVisible(ctx, obj->depth) && markerBox(obj, &box) &&
           !visible.intersects(box);
  }

private:
  // The box of the points an object shows markers at, where it is cheap to
  // find; false for kinds that take the exact way.
  bool markerBox(FigObject *obj, QRect *box) const {
    auto around = [box](std::initializer_list<QPoint> points) {
      QRect r;
      for (const QPoint &p : points)
        r |= QRect(p, QSize(1, 1));
      *box = r;
      return true;
    };
    switch (obj->objectType) {
    case O_ELLIPSE: {
      auto *e = static_cast<FigEllipse *>(obj);
      return around({QPoint(e->start.x, e->start.y), QPoint(e->end.x, e->end.y),
                     QPoint(e->center.x, e->center.y)});
    }
    case O_ARC: {
      auto *a = static_cast<FigArc *>(obj);
      return around({QPoint(a->point[0].x, a->point[0].y), QPoint(a->point[1].x, a->point[1].y),
                     QPoint(a->point[2].x, a->point[2].y)});
    }
    case O_TEXT: {
      // The anchor and the top marker, which lies within the text's height
      // of it at any angle.
      auto *t = static_cast<FigText *>(obj);
      const int h = std::abs(textMarkerHeight(ctx, t)) + 1;
      *box = QRect(QPoint(t->x - h, t->y - h), QPoint(t->x + h, t->y + h));
      return true;
    }
    default:
      return keptPointBox(obj, box);
    }
  }

  CFigContext *ctx; // borrows
  bool active = false;
  FigAreas visible;
};

// The markers of the objects of the working root from index from up to end
// (the root's size at most) that are marked, are not except, and that far
// does not leave out; the centre cross with the root's last object. True
// once through the root.
bool refreshMarkersWithin(CFigContext *ctx, const FarMarkers &far, FigObject *except,
                          qsizetype from = 0, qsizetype end = -1) {
  const QList<FigObject *> &root = *workingRoot(ctx);
  end = end < 0 ? root.size() : std::min(end, root.size());
  const MarkerBatch batch(ctx);
  for (qsizetype i = std::max<qsizetype>(from, 0); i < end; ++i)
    if (FigObject *obj = root.at(i);
        obj && !obj->ignore && !obj->lifted && obj != except && obj->marked != 0 && !far.skip(obj))
      showPointMarker(ctx, obj);
  if (end < root.size())
    return false;
  if (setcenter)
    center_marker(ctx, setcenter_x, setcenter_y);
  return true;
}

// The screen rectangle the markers of the objects take on the canvas, or
// would take if they were shown, whichever images they show; nothing is
// painted.
QRect markerArea(CFigContext *ctx, const QList<FigObject *> &objects) {
  const FarMarkers far(ctx);
  QRect area;
  markerRecord = &area;
  for (FigObject *obj : objects) {
    if (!obj || far.off(obj))
      continue;
    const int marked = obj->marked;
    showPointMarker(ctx, obj);
    obj->marked = marked;
  }
  markerRecord = nullptr;
  return area;
}

// With a marker layer: `change` marks or unmarks the objects, and only the
// layer is painted again where their markers lie (cleared, then the markers
// of every marked object reaching there painted in the drawing's order, as a
// whole redraw paints them). The objects under the markers stay as they
// are. False, having done nothing, without a layer.
bool updateMarkersOnLayer(CFigContext *ctx, const QList<FigObject *> &objects,
                          const std::function<void()> &change) {
  QImage *layer = layerOf(ctx);
  if (!layer)
    return false;
  const QRect area = markerArea(ctx, objects) & layer->rect();
  change();
  if (area.isEmpty())
    return true;
  clearMarkerLayer(ctx, area);
  const FarMarkers far(ctx, FigAreas(figAreaOfScreen(ctx, area)));
  const MarkerBatch batch(ctx, area);
  for (FigObject *obj : std::as_const(*workingRoot(ctx)))
    if (obj && !obj->ignore && !obj->lifted && obj->marked != 0 && !far.skip(obj))
      showPointMarker(ctx, obj);
  return true;
}

} // namespace

void setMarkerLayer(const CFigContext *ctx, QImage *layer) {
  auto &layers = markerLayers();
  layers.erase(std::remove_if(layers.begin(), layers.end(),
                              [ctx](const auto &entry) { return entry.first == ctx; }),
               layers.end());
  if (ctx && layer)
    layers.emplace_back(ctx, layer);
}

MarkerLayerAside::MarkerLayerAside(const CFigContext *ctx) : ctx_(ctx) {
  for (const auto &[document, image] : markerLayers())
    if (document == ctx)
      layer_ = image;
  if (layer_)
    setMarkerLayer(ctx, nullptr);
}

MarkerLayerAside::~MarkerLayerAside() {
  if (layer_)
    setMarkerLayer(ctx_, layer_);
}

void clearMarkerLayer(CFigContext *ctx, const QRect &area) {
  QImage *layer = layerOf(ctx);
  if (!layer)
    return;
  for (const QRect &r : paintable(ctx->painter, layer->rect() & area)) {
    const qsizetype bytes = qsizetype(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memset(layer->scanLine(y) + qsizetype(r.left()) * 4, 0, size_t(bytes));
  }
}

void refresh_pointmarker(CFigContext *ctx, FigObject *except) {
  if (ctx)
    refreshMarkersWithin(ctx, FarMarkers(ctx), except);
}

void refresh_pointmarker_within(CFigContext *ctx, const FigAreas &areas) {
  if (ctx && !areas.isEmpty())
    refreshMarkersWithin(ctx, FarMarkers(ctx, areas), nullptr);
}

bool refresh_pointmarker_within(CFigContext *ctx, const FigAreas &areas, qsizetype *next,
                                qsizetype count) {
  if (!ctx || !next || areas.isEmpty())
    return true;
  const qsizetype from = std::max<qsizetype>(*next, 0);
  *next = from + std::max<qsizetype>(count, 1);
  return refreshMarkersWithin(ctx, FarMarkers(ctx, areas), nullptr, from, *next);
}

void refresh_pointmarker(CFigContext *ctx, QList<FigObject *> *except) {
  if (!ctx)
    return;
  const FarMarkers far(ctx);
  const MarkerBatch batch(ctx);
  for (FigObject *obj : std::as_const(*workingRoot(ctx)))
    if (obj && !obj->ignore && !obj->lifted && obj->marked != 0 &&
        !(except && except->contains(obj)) && !far.skip(obj))
      showPointMarker(ctx, obj);
}

void refresh_pointmarker(CFigContext *ctx) {
  refresh_pointmarker(ctx, static_cast<FigObject *>(nullptr));
}

void center_marker(CFigContext *ctx, int x, int y) {
  if (!ctx || !ctx->painter)
    return;
  QPainter *painter = ctx->painter;
  const AliasedBand aliased(painter);
  QPen pen(Qt::black);
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  const QPoint p = toScreen(ctx, x, y);
  painter->drawLine(p.x() - 4, p.y(), p.x() + 4, p.y());
  painter->drawLine(p.x(), p.y() - 4, p.x(), p.y() + 4);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void draw_compoundbox(CFigContext *ctx, FigCompound *compound, int) {
  if (!ctx || !compound || !any_active_in_compound(ctx, compound))
    return;
  int xs[8], ys[8];
  compoundPositions(compound, xs, ys);
  for (int i = 0; i < 8; ++i)
    showCompoundMarker(ctx, xs[i], ys[i]);
}

void clearPointMarker(FigObject *object) {
  if (!object)
    return;
  FigPoint *first = nullptr;
  if (object->objectType == O_POLYLINE)
    first = static_cast<FigLine *>(object)->points;
  else if (object->objectType == O_SPLINE)
    first = static_cast<FigSpline *>(object)->points;
  for (FigPoint *p = first; p; p = p->next)
    p->markerState = 0;
}

int getCurrentDefaultMarker() {
  return 1;
}
