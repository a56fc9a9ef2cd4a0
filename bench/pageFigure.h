#pragma once
// A small benchmark figure of page-sized objects: 200 objects, each reaching
// up to 5,000 FIG units from its own centre, over about 32,000 x 34,000
// units (about 2,100 x 2,250 pixels at zoom 1 and 80 pixels per inch), in a
// file of about 30 KB. Every kind of object occurs, most lines thick and
// dashed (line styles 1-5, widths 3-24), with arrowheads of every type,
// shades, tints and the 22 patterns, a few pictures and texts in every
// PostScript and LaTeX font. The picture the figure refers to is written
// beside it. Painting such a figure costs what its few objects cover, not
// their number: a figure from a poster or a slide.
#include "bench/realFigure.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "render/font.h"

#include <QFileInfo>
#include <QString>

#include <cmath>

namespace pagefigure {

constexpr int OBJECT_COUNT = 200;
constexpr int REACH = 5000;   // every point lies within this of its object's centre
constexpr int AREA_W = 22000; // where the centres lie, from (REACH, REACH)
constexpr int AREA_H = 24000;
constexpr const char *PICTURE_NAME = realfigure::PICTURE_NAME;

using realfigure::Rng;

inline FigArrow *pageArrow(Rng &rng) {
  return realfigure::arrow(rng, 8, 240, 900);
}

inline void pageRing(FigPath *path, Rng &rng, int cx, int cy, int n, bool close) {
  realfigure::ringPoints(path, rng, cx, cy, n, close, REACH / 3, REACH - 100);
}

inline void pageWalk(FigPath *path, Rng &rng, int cx, int cy, int n) {
  realfigure::walkPoints(path, rng, cx, cy, n, REACH, 200);
}

// Object number i of the figure.
inline FigObject *makeObject(CFigContext *ctx, int i) {
  Rng rng(static_cast<unsigned long long>(i) + 7);
  const int cx = REACH + rng.range(0, AREA_W), cy = REACH + rng.range(0, AREA_H);
  FigObject *o = nullptr;
  const int kind = i % 10;
  switch (kind) {
  case 0:
  case 1: { // polylines
    auto *l = new FigLine;
    l->subType = T_POLYLINE;
    pageWalk(l, rng, cx, cy, rng.range(2, 8));
    l->joinStyle = i % 3;
    l->capStyle = (i / 3) % 3;
    l->forwardArrow = pageArrow(rng);
    if (i % 3 == 0)
      l->backwardArrow = pageArrow(rng);
    o = l;
    break;
  }
  case 2: { // box, rounded box or picture
    auto *l = new FigLine;
    realfigure::boxChain(l, cx - rng.range(1500, REACH - 50), cy - rng.range(1500, REACH - 50),
                         cx + rng.range(1500, REACH - 50), cy + rng.range(1500, REACH - 50));
    l->joinStyle = i % 3;
    if (i % 50 == 2) {
      l->subType = T_PICTURE;
      l->pic = new FigPic;
      l->pic->fileName = QString::fromLatin1(PICTURE_NAME);
    } else if ((i / 10) % 2) {
      l->subType = T_ARCBOX;
      l->radius = rng.range(10, 60);
    } else {
      l->subType = T_BOX;
    }
    o = l;
    break;
  }
  case 3: { // polygon
    auto *l = new FigLine;
    l->subType = T_POLYGON;
    pageRing(l, rng, cx, cy, rng.range(3, 9), true);
    l->joinStyle = i % 3;
    o = l;
    break;
  }
  case 4: { // ellipse or circle, some rotated
    auto *e = new FigEllipse;
    e->subType = (i / 10) % 2 ? 3 : 1;
    const int rx = rng.range(1000, REACH - 50);
    const int ry = e->subType == 3 ? rx : rng.range(1000, REACH - 50);
    realfigure::ellipseAbout(e, cx, cy, rx, ry);
    if (i % 3 == 0)
      e->angle = realfigure::anyAngle(rng);
    o = e;
    break;
  }
  case 5: { // arc, open with heads or pie wedge
    auto *a = new FigArc;
    a->subType = (i / 10) % 2 ? T_PIE_WEDGE_ARC : T_OPEN_ARC;
    const int r = rng.range(1500, REACH - 50);
    const double a0 = rng.range(0, 314) / 100.0, a1 = a0 + 0.8 + rng.range(0, 250) / 100.0;
    realfigure::arcThrough(a, cx, cy, r, a0, a1);
    a->capStyle = i % 3;
    if (a->subType == T_OPEN_ARC) {
      a->forwardArrow = pageArrow(rng);
      a->backwardArrow = pageArrow(rng);
    }
    o = a;
    break;
  }
  case 6:
  case 7: { // splines of every sub-type
    auto *s = new FigSpline;
    s->subType = (i / 10) % 6;
    if (s->subType & 1)
      pageRing(s, rng, cx, cy, rng.range(3, 8), false);
    else
      pageWalk(s, rng, cx, cy, rng.range(3, 8));
    realfigure::shapeFactors(s);
    s->capStyle = i % 3;
    if (!(s->subType & 1)) {
      s->forwardArrow = pageArrow(rng);
      if (i % 2)
        s->backwardArrow = pageArrow(rng);
    }
    o = s;
    break;
  }
  default: { // texts in every font, some large
    auto *t = new FigText;
    realfigure::pageTextFont(t, i / 10, rng);
    t->subType = i % 3;
    // The anchor lies so that the text reaches about as far either side
    // of the centre.
    t->x = cx - (t->subType == 0 ? REACH : t->subType == 2 ? -REACH : 0);
    t->y = cy;
    if (i % 7 == 0)
      t->angle = realfigure::anyAngle(rng);
    t->text = QStringLiteral("Figure %1: page-sized parts").arg(i);
    t->color = i % 32;
    o = t;
    break;
  }
  }
  o->id = ctx->getNextId();
  o->depth = (i * 13) % 100;
  // Nine in ten lines dashed or dotted, all thick.
  o->lineStyle = i % 10 == 0 ? 0 : 1 + i % 5;
  o->styleVal = o->lineStyle ? static_cast<float>(rng.range(3, 10)) : 0.0f;
  o->thickness = rng.range(3, 24);
  o->penColor = i % 32;
  o->fillColor = (i / 3) % 32;
  if (o->objectType != O_TEXT)
    o->areaFill = i % 5 == 0 ? -1 : (i * 7) % 63;
  return o;
}

inline void build(CFigContext *ctx) {
  for (int i = 0; i < OBJECT_COUNT; ++i)
    ctx->drawing.objects.append(makeObject(ctx, i));
}

// Writes the figure and its picture into path's folder; false when either
// could not be written. Text measuring needs a GUI application.
inline bool write(const QString &path) {
  if (!realfigure::writePicture(QFileInfo(path).absolutePath() + u'/' +
                                QLatin1String(PICTURE_NAME)))
    return false;
  CFigContext ctx;
  build(&ctx);
  for (FigObject *o : ctx.drawing.objects)
    if (o->objectType == O_TEXT)
      pf_textwidth(&ctx, static_cast<FigText *>(o), 1.0);
  return write_file(&ctx, path);
}

} // namespace pagefigure
