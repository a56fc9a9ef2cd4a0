// Painting of picture boxes.
#include "render/u_draw.h"

#include "fig/externalPrograms.h"
#include "fig/f_picobj.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_primitives.h"
#include "render/paintMode.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// The file name a picture that did not load shows in its box, kept per
// picture: it is measured again only at another zoom, and its text object
// stays put, so that its kept image serves every paint. A name made afresh
// at every paint was measured and its image made again each time, as every
// such picture's name took the place of the last one's.
FigText &nameLabel(const FigPic *pic) {
  // Never destroyed: the labels hold no resources of the application.
  static auto *labels = new std::unordered_map<const FigPic *, std::unique_ptr<FigText>>;
  const QString name = getFileName(pic->fileName);
  auto it = labels->find(pic);
  if (it == labels->end()) {
    // Labels of pictures long deleted are dropped now and then.
    if (labels->size() >= 65536)
      labels->clear();
    it = labels->emplace(pic, std::make_unique<FigText>()).first;
  }
  FigText &label = *it->second;
  if (label.text != name || label.cachedZoom == 0.0f) {
    label.font = 0;
    label.fontSize = 12;
    label.color = 0;
    label.angle = 0.0f;
    label.subType = T_LEFT_JUSTIFIED;
    label.text = name;
    label.cachedZoom = -1.0f; // not measured
  }
  return label;
}

} // namespace

void pw_picture(CFigContext *ctx, FigLine *box) {
  if (!ctx || !ctx->painter || !box || !box->points)
    return;
  FigPoint *p0 = box->getPoint(0);
  FigPoint *p2 = box->getPoint(2);
  if (!p0 || !p2)
    return;
  const QPoint s0 = toScreen(ctx, p0->x, p0->y);
  const QPoint s2 = toScreen(ctx, p2->x, p2->y);
  const int left = std::min(s0.x(), s2.x());
  const int top = std::min(s0.y(), s2.y());
  int width = 0, height = 0;
  get_box_dimension_scale_down(ctx, box, &width, &height);
  FigPic *pic = box->pic;
  if (pic && pic->pixmap) {
    const int orientation = picture_orientation(s0.x(), s0.y(), s2.x(), s2.y());
    if (orientation != pic->rotation || pic->flipped != pic->pixmapFlipped)
      create_pic_pixmap(ctx, box, orientation, width, height, pic->flipped);
  }
  if (pic && pic->pixmap && !pic->pixmap->isNull())
    ctx->painter->drawPixmap(QRect(left, top, width, height), *pic->pixmap);
  else
    pw_picbox(ctx, box, left, top, width, height);
}

void pw_picbox(CFigContext *ctx, FigLine *box, int left, int top, int width, int height) {
  if (!ctx || !ctx->painter || !box)
    return;
  if (initPointListFromLine(ctx, box))
    pw_polygon(ctx, polygon_points, static_cast<int>(npoints), PaintNormal, box->thickness,
               box->lineStyle, box->styleVal, box->joinStyle, box->capStyle, -1, box->penColor,
               box->fillColor);
  if (!box->pic)
    return;
  FigText &name = nameLabel(box->pic);
  if (name.cachedZoom != ctx->zoom)
    pf_textwidth(ctx, &name, ctx->zoom);
  const int w = round2(static_cast<double>(ctx->pixPerInchX / 1200.0f * ctx->zoom *
                                           static_cast<float>(name.length)));
  if (w<width &&static_cast<float>(height)> 12.0f * ctx->zoom) {
    const int x =
        round2(static_cast<double>(static_cast<float>(width / 2 + left - w / 2 + ctx->shiftX) *
                                   1200.0f / ctx->pixPerInchX / ctx->zoom));
    const int y = round2(static_cast<double>(
        (static_cast<float>(height / 2 + top + ctx->shiftY) + 12.0f * ctx->zoom * 0.5f) * 1200.0f /
        ctx->pixPerInchY / ctx->zoom));
    name.x = x;
    name.y = y;
    pw_text(ctx, x, y, PaintNormal, &name);
  }
}
