// Where arrived LaTeX previews lie: the texts showing them are looked for
// a slice at a time, and the areas of those in the view are handed to the
// window together (see texBatch.h).
#include "render/texBatch.h"

#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/turnShare.h"
#include "render/TexView.h"
#include "render/figAreas.h"
#include "render/paintMode.h"
#include "render/slicedRedraw.h"
#include "render/texBatchParts.h"
#include "render/u_bound.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace texparts;

namespace {

// The page area (FIG units) that changes when a text's preview `image`
// replaces its plain text: what the plain text covered, as painted at the
// view's zoom, and where the image goes. Neither depends on what the text
// holds yet: an area repainted for another text may already have given it
// the image, which makes its own bounds the image's, and a right-justified
// or centred plain text reaches further than its preview.
// The image is placed as it is painted, with two pixels around it for the
// smoothed edges of a turned image: a square around the anchor that would
// hold it at any angle covers many times its area, and the repaints of
// many arrived previews would cover most of the view.
QRect previewArrivalArea(CFigContext *ctx, FigText *text, const QPixmap &image) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  plainTextBounds(ctx, text, true, &x1, &y1, &x2, &y2);
  const QRect placed = texPreviewScreenBox(ctx, text, image).adjusted(-2, -2, 2, 2);
  return QRect(QPoint(x1, y1), QPoint(x2, y2)).united(figAreaOfScreen(ctx, placed));
}

// How far from its anchor the image reaches at most, whatever the
// justification and angle: its diagonal, with the drop below the base line
// of texts with descenders; unit is FIG units per pixel. It tells the texts
// far from the view by their anchors alone.
qint64 previewReach(const QPixmap &image, float unit) {
  return static_cast<qint64>(std::ceil(std::hypot(image.width(), image.height() * 1.31) * unit)) +
         1;
}

template <typename Fn> void forEachText(QList<FigObject *> *list, Fn fn) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND)
      forEachText(static_cast<FigCompound *>(obj)->members, fn);
    else if (obj->objectType == O_TEXT)
      fn(static_cast<FigText *>(obj));
  }
}

} // namespace

void TexPreviewBatch::arrived(const QSet<QString> &sources, int resolution) {
  if (sources.isEmpty() || !texViewPreferencesData.renderSpecialTextUsingTex)
    return;
  // Images of another view than the one still waiting are for a view gone.
  if (resolution != arrivalResolution)
    arrivals.clear();
  arrivalResolution = resolution;
  arrivals.unite(sources);
  // The areas are shown once every page of the run is read: a walk per
  // slice of pages would walk the whole drawing dozens of times.
  if (walkNext < 0 && stage != Stage::Load)
    startArrivalWalk();
}

void TexPreviewBatch::startArrivalWalk() {
  walkSources = std::exchange(arrivals, {});
  walkResolution = arrivalResolution;
  const float unit = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  walkImageReach = 0;
  walkTexts.clear();
  walkAnyText = false;
  for (const QString &source : std::as_const(walkSources)) {
    if (const QPixmap *pix = image(source, walkResolution))
      walkImageReach = std::max(walkImageReach, previewReach(*pix, unit));
    const auto label = labelOf.constFind(source);
    if (label == labelOf.constEnd())
      walkAnyText = true;
    else
      walkTexts.insert(label.value());
  }
  walkNext = 0;
  ++walkCount;
  QTimer::singleShot(0, this, [this] { walkArrivals(); });
}

void TexPreviewBatch::walkArrivals() {
  if (walkNext < 0)
    return;
  const qint64 budget = turnshare::left(SLICE_NS);
  if (budget == 0) {
    QTimer::singleShot(0, this, [this] { walkArrivals(); });
    return;
  }
  const turnshare::Slice slice;
  const QList<FigObject *> &top = ctx->drawing.objects;
  // A view at another zoom is painted whole, with the images it has.
  if (walkResolution != round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom)))
    walkNext = top.size();
  // Only the texts in the view are repainted now: the others show their
  // images when a paint of the view reaches them. A text far from the view
  // is told by its anchor alone, before its LaTeX source is put together,
  // so that a batch costs little per text off the view.
  QRect view;
  const bool viewKnown = hooks::viewArea(ctx, &view);
  const float unit = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  const qint64 edge = static_cast<qint64>(std::ceil(8.0f * unit));
  QList<QRect> areas;
  auto look = [&](FigText *text) {
    if (!(text->fontFlags & 2))
      return;
    if (viewKnown) {
      // No glyph of the plain text is wider than 1.2 em (20 units per point
      // of font size), whatever the angle.
      const qint64 plainReach =
          (static_cast<qint64>(text->text.size()) + 2) * std::max(std::abs(text->fontSize), 1) * 20;
      const qint64 reach = std::max(plainReach, walkImageReach) + edge;
      if (text->x + reach < view.left() || text->x - reach > view.right() ||
          text->y + reach < view.top() || text->y - reach > view.bottom())
        return;
    }
    // Putting a source together costs far more than the rest of the look:
    // a text whose string no arrived source holds is passed over first.
    if (!walkAnyText && !walkTexts.contains(text->text))
      return;
    const int mode = isOutsideOpenedCurrentCompound(ctx, text, getPaintMode(ctx, text));
    if (mode == PaintHidden)
      return;
    const QString source = texPreviewSource(text, previewColour(ctx, text, mode));
    ++walkSourceCount;
    if (!walkSources.contains(source))
      return;
    const QPixmap *pix = image(source, walkResolution);
    if (!pix)
      return;
    // The paint under way shows the image when it reaches the text.
    if (wholePaintWillPaint(ctx, text))
      return;
    QRect area = previewArrivalArea(ctx, text, *pix);
    if (viewKnown)
      area &= view;
    if (!area.isEmpty())
      areas.append(area);
  };
  // A slice of the walk: the texts of the view each take their source and
  // bounds, thousands of them a tenth of a second.
  QElapsedTimer clock;
  clock.start();
  constexpr qsizetype OBJECTS_BETWEEN_CHECKS = 64;
  while (walkNext < top.size() && clock.nsecsElapsed() < budget) {
    const qsizetype end = std::min(top.size(), walkNext + OBJECTS_BETWEEN_CHECKS);
    for (; walkNext < end; ++walkNext) {
      FigObject *obj = top.at(walkNext);
      if (!obj)
        continue;
      if (obj->objectType == O_TEXT)
        look(static_cast<FigText *>(obj));
      else if (obj->objectType == O_COMPOUND)
        forEachText(static_cast<FigCompound *>(obj)->members, look);
    }
  }
  arrivedAreas.append(areas);
  if (walkNext < top.size()) {
    QTimer::singleShot(0, this, [this] { walkArrivals(); });
    return;
  }
  walkNext = -1;
  walkSources.clear();
  walkTexts.clear();
  if (!arrivals.isEmpty())
    startArrivalWalk();
  else
    showArrivedAreas();
}

void TexPreviewBatch::showArrivedAreas() {
  // The images one GhostScript run wrote are read in over many slices: were
  // the areas of each slice repainted at once, each repaint would paint
  // most objects of the view again, the previews of a dense view lying all
  // over it. They are repainted together once all are read and looked for.
  if (stage == Stage::Load || walkNext >= 0 || !arrivals.isEmpty() || arrivedAreas.isEmpty())
    return;
  hooks::repaintAreasLater(ctx, std::exchange(arrivedAreas, {}));
}
