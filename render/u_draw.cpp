#include "render/u_draw.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "render/TexView.h"
#include "render/colorFunctions.h"
#include "render/curve.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"
#include "render/paintMode.h"
#include "render/strokeCache.h"
#include "render/u_arrow.h"
#include "render/u_draw_spline.h"
#include "render/u_redraw.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Arrowhead polygons of the object being painted, and whether the painter's
// state was saved while its line is kept out of them.
struct ArrowWork {
  QPoint forwardFill[6];
  QPoint backwardFill[6];
  QPoint forwardClip[50];
  QPoint backwardClip[50];
  int nForwardFill = 0;
  int nBackwardFill = 0;
  int nForwardClip = 0;
  int nBackwardClip = 0;
  bool saved = false; // the painter's state was saved before the heads' clip
};

bool hasArrows(const FigObject *obj) {
  return obj->forwardArrow || obj->backwardArrow;
}

// Computes the heads from the outline in the point buffer and narrows the
// clip so that a thick line stays out of them.
void beginArrows(CFigContext *ctx, FigObject *obj, int kind, int skip, ArrowWork &work) {
  if (!hasArrows(obj))
    return;
  get_arrowpoints(ctx, obj, kind, polygon_points, skip, work.forwardFill, &work.nForwardFill,
                  work.backwardFill, &work.nBackwardFill, work.forwardClip, &work.nForwardClip,
                  work.backwardClip, &work.nBackwardClip);
  if (!clipsArrowHeads(ctx, obj->thickness))
    return;
  // Lifting the heads' clip by hand left the engine painting the next
  // object with heads otherwise than a fresh painter does (parts of its fill
  // went missing, depending on what was painted before): the painter's
  // whole state is put back instead.
  ctx->painter->save();
  work.saved = true;
  QRegion unused; // the restore puts the clip back
  setArrowClipping(ctx, work.forwardClip, work.nForwardClip, work.backwardClip, work.nBackwardClip,
                   obj->thickness, unused);
}

void restoreClip(CFigContext *ctx, ArrowWork &work) {
  if (!work.saved)
    return;
  ctx->painter->restore();
  work.saved = false;
}

void paintArrow(CFigContext *ctx, FigObject *obj, bool forward, ArrowWork &work, int mode) {
  if (forward && obj->forwardArrow)
    draw_arrow32(ctx, obj, obj->forwardArrow, farpts, nfpts, work.forwardFill, work.nForwardFill,
                 mode);
  else if (!forward && obj->backwardArrow)
    draw_arrow32(ctx, obj, obj->backwardArrow, barpts, nbpts, work.backwardFill, work.nBackwardFill,
                 mode);
}

// The mode an object is painted in; PaintHidden paints nothing.
int objectMode(CFigContext *ctx, FigObject *obj) {
  return isOutsideOpenedCurrentCompound(ctx, obj, getPaintMode(ctx, obj));
}

bool canPaint(CFigContext *ctx, FigObject *obj) {
  return ctx && obj && ctx->painter;
}

QPen outlinePen(CFigContext *ctx, FigObject *obj, int mode, int width) {
  QPen pen(getQColor(&ctx->drawing.shades, obj->penColor, mode, true));
  pen.setWidth(width);
  return pen;
}

// Strokes the ellipse through what its outline covers, kept, with the
// painter moved to its centre and turned as it is now.
bool strokeKeptEllipse(QPainter *painter, QPoint centre, const QRect &rect, int degrees,
                       const QPen &pen) {
  const QTransform placed = painter->transform();
  painter->resetTransform();
  const bool kept = strokeEllipseThroughKeptOutline(painter, centre, rect, degrees, pen);
  painter->setTransform(placed);
  return kept;
}

} // namespace

int arcbox_radius_fig(int radius) {
  return radius * 15;
}

bool arcbox_shows_corners(CFigContext *ctx, int radius) {
  const float pixels = static_cast<float>(radius) * ctx->zoom * ctx->pixPerInchX / 80.0f;
  return round2(static_cast<double>(pixels)) > 2;
}

void draw_object(CFigContext *ctx, FigObject *obj) {
  if (!obj)
    return;
  switch (obj->objectType) {
  case O_ELLIPSE:
    draw_ellipse(ctx, dynamic_cast<FigEllipse *>(obj));
    break;
  case O_POLYLINE:
    draw_line(ctx, dynamic_cast<FigLine *>(obj));
    break;
  case O_SPLINE:
    draw_spline(ctx, dynamic_cast<FigSpline *>(obj));
    break;
  case O_TEXT:
    draw_text(ctx, dynamic_cast<FigText *>(obj));
    break;
  case O_ARC:
    draw_arc(ctx, dynamic_cast<FigArc *>(obj));
    break;
  case O_COMPOUND:
    draw_compound(ctx, dynamic_cast<FigCompound *>(obj));
    break;
  default:
    break;
  }
}

void draw_line(CFigContext *ctx, FigLine *line) {
  if (!canPaint(ctx, line))
    return;
  const int mode = objectMode(ctx, line);
  if (mode == PaintHidden)
    return;
  if (!initPointListFromLine(ctx, line))
    return;
  // Pictures and rounded boxes paint no heads, so their outline is not
  // clipped around heads that never show either.
  if (line->subType == T_PICTURE) {
    pw_picture(ctx, line);
    return;
  }
  if (line->subType == T_ARCBOX && arcbox_shows_corners(ctx, line->radius)) {
    draw_arcbox(ctx, line, mode);
    return;
  }
  ArrowWork work;
  beginArrows(ctx, line, O_POLYLINE, 0, work);
  if (line->points->next) {
    // The buffer still holds the line's points: the heads only read them.
    pw_polygon(ctx, polygon_points, static_cast<int>(npoints), mode, line->thickness,
               line->lineStyle, line->styleVal, line->joinStyle, line->capStyle, line->areaFill,
               line->penColor, line->fillColor);
  } else {
    pw_dot(ctx, line, mode);
  }
  restoreClip(ctx, work);
  paintArrow(ctx, line, true, work, mode);
  paintArrow(ctx, line, false, work, mode);
}

void pw_polygon(CFigContext *ctx, FigLine *line, int mode) {
  if (!canPaint(ctx, line) || !initPointListFromLine(ctx, line))
    return;
  pw_polygon(ctx, polygon_points, static_cast<int>(npoints), mode, line->thickness, line->lineStyle,
             line->styleVal, line->joinStyle, line->capStyle, line->areaFill, line->penColor,
             line->fillColor);
}

void pw_dot(CFigContext *ctx, FigLine *line, int mode) {
  if (!canPaint(ctx, line) || !line->points)
    return;
  QPainter *painter = ctx->painter;
  const QPoint p = toScreen(ctx, line->points->x, line->points->y);
  const int t = getThickness(ctx, line->thickness, ctx->zoom);
  const QColor c = getQColor(&ctx->drawing.shades, line->penColor, mode, true);
  if (line->capStyle == 1) {
    painter->setPen(QPen(c, 1));
    painter->setBrush(QBrush(c, Qt::SolidPattern));
    painter->drawEllipse(QRect(p.x() - t / 2, p.y() - t / 2, t, t));
  } else {
    QPen pen(c);
    pen.setWidth(t);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPoint(p);
  }
}

void draw_arcbox(CFigContext *ctx, FigLine *line, int mode) {
  if (!canPaint(ctx, line) || !line->points)
    return;
  int xmin = line->points->x, xmax = xmin, ymin = line->points->y, ymax = ymin;
  for (FigPoint *p = line->points->next; p; p = p->next) {
    xmin = std::min(xmin, p->x);
    xmax = std::max(xmax, p->x);
    ymin = std::min(ymin, p->y);
    ymax = std::max(ymax, p->y);
  }
  init_pointlist();
  calculate_arcbox(ctx, xmin, ymin, xmax, ymax, arcbox_radius_fig(line->radius), line->thickness);
  if (npoints == 0)
    return;
  if (line->areaFill != -1)
    fillPolygon(ctx, line, mode, polygon_points, npoints);
  const int width = getThickness(ctx, line->thickness, ctx->zoom);
  if (width <= 0)
    return;
  QPen pen = outlinePen(ctx, line, mode, width);
  setDashAndCapStyle(pen, line->thickness, line->lineStyle, line->styleVal, line->capStyle);
  ctx->painter->setPen(pen);
  ctx->painter->setBrush(Qt::NoBrush);
  strokePolyline(ctx->painter, polygon_points, static_cast<int>(npoints));
}

void draw_arc(CFigContext *ctx, FigArc *arc) {
  if (!canPaint(ctx, arc))
    return;
  const int mode = objectMode(ctx, arc);
  if (mode == PaintHidden)
    return;
  init_pointlist();
  const float dx1 = static_cast<float>(arc->point[0].x) - arc->centerX;
  const float dy1 = arc->centerY - static_cast<float>(arc->point[0].y);
  const float dx3 = static_cast<float>(arc->point[2].x) - arc->centerX;
  const float dy3 = arc->centerY - static_cast<float>(arc->point[2].y);
  const int radius = round2(std::sqrt(static_cast<double>(dx1) * static_cast<double>(dx1) +
                                      static_cast<double>(dy1) * static_cast<double>(dy1)));
  curve(ctx, round2(static_cast<double>(dx1)), round2(static_cast<double>(dy1)),
        round2(static_cast<double>(dx3)), round2(static_cast<double>(dy3)),
        arc->subType == T_PIE_WEDGE_ARC, arc->direction, radius, radius,
        round2(static_cast<double>(arc->centerX)), round2(static_cast<double>(arc->centerY)), true);
  ArrowWork work;
  const bool open = arc->subType == T_OPEN_ARC;
  if (open && npoints > 0)
    beginArrows(ctx, arc, O_ARC, 0, work);
  if (npoints > 0) {
    if (arc->areaFill != -1)
      fillPolygon(ctx, arc, mode, polygon_points, npoints);
    const int width = getThickness(ctx, arc->thickness, ctx->zoom);
    if (width > 0) {
      QPen pen = outlinePen(ctx, arc, mode, width);
      setDashAndCapStyle(pen, arc->thickness, arc->lineStyle, arc->styleVal, arc->capStyle);
      ctx->painter->setPen(pen);
      ctx->painter->setBrush(Qt::NoBrush);
      strokePolyline(ctx->painter, polygon_points, static_cast<int>(npoints));
    }
  }
  restoreClip(ctx, work);
  if (!open)
    return;
  paintArrow(ctx, arc, true, work, mode);
  paintArrow(ctx, arc, false, work, mode);
}

void draw_ellipse(CFigContext *ctx, FigEllipse *ellipse) {
  if (!canPaint(ctx, ellipse))
    return;
  const int mode = objectMode(ctx, ellipse);
  if (mode == PaintHidden)
    return;
  pw_ellipse(ctx, ellipse, mode);
}

void pw_ellipse(CFigContext *ctx, FigEllipse *ellipse, int mode) {
  if (!canPaint(ctx, ellipse))
    return;
  QPainter *painter = ctx->painter;
  const int width = getThickness(ctx, ellipse->thickness, ctx->zoom);
  QPen pen(Qt::NoPen);
  if (width > 0) {
    pen = outlinePen(ctx, ellipse, mode, width);
    setDashStyle(pen, ellipse->thickness, ellipse->lineStyle, ellipse->styleVal, true);
  }
  // The clip goes on before the painter moves to the centre: it is the
  // device's.
  const ThinStrokeClip fast(painter, pen);
  const bool unmoved = painter->transform().type() == QTransform::TxNone;
  const QPoint centre = toScreen(ctx, ellipse->center.x, ellipse->center.y);
  const int degrees = round2(-static_cast<double>(ellipse->angle) * 180.0 / M_PI);
  painter->translate(centre);
  painter->rotate(degrees);
  const float sx = screenScaleX(ctx);
  const float sy = screenScaleY(ctx);
  const float rx = static_cast<float>(ellipse->radii.x);
  const float ry = static_cast<float>(ellipse->radii.y);
  const QRect rect(round2(static_cast<double>(-rx * sx)), round2(static_cast<double>(-ry * sy)),
                   round2(static_cast<double>(2.0f * rx * sx)),
                   round2(static_cast<double>(2.0f * ry * sy)));
  if (ellipse->areaFill != -1)
    fillEllipse(ctx, ellipse, mode, true);
  if (width > 0) {
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (pen.style() == Qt::SolidLine || width <= 1) {
      // Thin strokes and thin dashes the engine lays from where the window
      // cuts the ellipse: their box is noted so that a scroll redraws them
      // whole.
      const QPoint corners[2] = {rect.topLeft(), rect.bottomRight()};
      noteThinStrokes(painter, corners, 2, pen);
      painter->drawEllipse(rect);
    } else if (!(unmoved && strokeKeptEllipse(painter, centre, rect, degrees, pen))) {
      // The engine's dashing of a wide pen skips what lies outside the
      // window and lays the dashes after it a little otherwise: outlined
      // here without a window, the dashes keep their places on the ellipse
      // whatever part of it shows, so a scrolled canvas matches a redraw.
      QPainterPath path;
      path.addEllipse(QRectF(rect));
      QPainterPathStroker stroker(pen);
      painter->fillPath(stroker.createStroke(path), pen.brush());
    }
  }
  painter->resetTransform();
}

void draw_spline(CFigContext *ctx, FigSpline *spline) {
  if (!canPaint(ctx, spline))
    return;
  const int mode = objectMode(ctx, spline);
  if (mode == PaintHidden)
    return;
  const bool closed = (spline->subType & 1) != 0;
  const bool ok = closed ? compute_closed_spline(ctx, spline, 0.5f, add_point_to_list)
                         : compute_open_spline(ctx, spline, 0.5f, add_point_to_list);
  if (!ok)
    return;
  ArrowWork work;
  if (npoints > 0)
    beginArrows(ctx, spline, O_SPLINE, 2, work);
  pw_spline(ctx, spline, mode);
  restoreClip(ctx, work);
  paintArrow(ctx, spline, false, work, mode);
  paintArrow(ctx, spline, true, work, mode);
}

void pw_spline(CFigContext *ctx, FigSpline *spline, int mode) {
  if (!canPaint(ctx, spline) || npoints == 0)
    return;
  if (spline->areaFill != -1)
    fillPolygon(ctx, spline, mode, polygon_points, npoints);
  const int width = getThickness(ctx, spline->thickness, ctx->zoom);
  if (width == 0)
    return;
  QPen pen = outlinePen(ctx, spline, mode, width);
  setDashAndCapStyle(pen, spline->thickness, spline->lineStyle, spline->styleVal, spline->capStyle);
  ctx->painter->setPen(pen);
  ctx->painter->setBrush(Qt::NoBrush);
  // An open spline whose flattened start runs straight along an axis is
  // stroked from its second point; the fill above used every point.
  const bool closed = (spline->subType & 1) != 0;
  if (!closed && npoints > 2 &&
      (polygon_points[0].x() == polygon_points[1].x() ||
       polygon_points[0].y() == polygon_points[1].y())) {
    const QPoint first = polygon_points[0];
    polygon_points[0] = polygon_points[1];
    strokePolyline(ctx->painter, polygon_points, static_cast<int>(npoints));
    polygon_points[0] = first;
  } else {
    strokePolyline(ctx->painter, polygon_points, static_cast<int>(npoints));
  }
}

void draw_text(CFigContext *ctx, FigText *text) {
  if (!canPaint(ctx, text))
    return;
  const int mode = objectMode(ctx, text);
  if (mode == PaintHidden)
    return;
  if ((text->fontFlags & 2) && texViewPreferencesData.renderSpecialTextUsingTex)
    pw_text_tex(ctx, text->x, text->y, mode, text);
  else
    pw_text(ctx, text->x, text->y, mode, text);
}

void draw_compound(CFigContext *ctx, FigCompound *compound) {
  if (!compound || !compound->members)
    return;
  for (FigObject *member : std::as_const(*compound->members))
    if (member)
      member->draw(ctx);
}

float thumbnailZoom(int w, int h, int width, int height) {
  // A drawing narrower than a pixel still gets one pixel, so a lone point
  // or a hair-thin line does not divide by zero.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (width < 2 || height < 2)
    return 0.0f;
  if (w > h)
    return static_cast<float>(width - 1) / static_cast<float>(w);
  return static_cast<float>(height - 1) / static_cast<float>(h);
}

void createFIGBitmap(CFigContext *ctx, QPixmap *pixmap, int width, int height) {
  if (!ctx || !pixmap)
    return;
  reset_layers(ctx);
  reset_depths(ctx);
  add_depth(ctx, &ctx->drawing.objects);
  if (ctx->drawing.objects.isEmpty() || pixmap->isNull())
    return;
  const float savedZoom = ctx->zoom;
  ctx->zoom = 1.0f;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ctx->drawing.getBounds(ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  const int w =
      round2(static_cast<double>(ctx->pixPerInchX / 1200.0f * static_cast<float>(xmax - xmin + 1)));
  const int h =
      round2(static_cast<double>(ctx->pixPerInchY / 1200.0f * static_cast<float>(ymax - ymin + 1)));
  const float zoom = thumbnailZoom(w, h, width, height);
  if (zoom <= 0.0f) {
    ctx->zoom = savedZoom;
    return;
  }
  ctx->zoom = zoom;
  QPainter *savedPainter = ctx->painter;
  QPainter painter(pixmap);
  ctx->painter = &painter;
  redisplay_objects(ctx);
  painter.end();
  ctx->zoom = savedZoom;
  ctx->painter = savedPainter;
}
