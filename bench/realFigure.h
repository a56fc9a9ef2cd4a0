#pragma once
// A benchmark figure that looks like a real drawing: 200,000 objects, each
// within 800 FIG units of its own centre, spread over 240,000 x 180,000 units
// (the whole figure fills 1600 x 1200 pixels at zoom 0.1 and 80 pixels per
// inch; at zoom 1 about a hundredth of it shows). Every kind of object
// occurs, with every line style 0-5, widths 0-8, area fills (shades, tints
// and the 22 patterns), arrowheads of every type, pictures and texts in every
// PostScript and LaTeX font. An optional share of the texts carries the
// LaTeX flag. The picture the figure refers to is written beside it.
//
// The dense layout packs the same mix 16 times as tightly (60,000 x 45,000
// units: a 1400 x 1000 window at zoom 1 shows about 25,000 objects), with an
// eighth of the objects pictures, a third of which fail to load (a missing
// file, a file that is no image).
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "render/font.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>

namespace realfigure {

constexpr int OBJECT_COUNT = 200000;
constexpr int FIG_W = 240000;
constexpr int FIG_H = 180000;
constexpr int REACH = 800; // every point lies within this of its object's centre
constexpr const char *PICTURE_NAME = "real-figure-picture.png";
constexpr const char *BROKEN_PICTURE_NAME = "real-figure-broken.png";
constexpr const char *MISSING_PICTURE_NAME = "real-figure-missing.png";

// Where the objects lie and how many are pictures.
struct Layout {
  int width;
  int height;
  bool dense; // pictures on two kinds of sixteen, a third of them failing
};
constexpr Layout REAL{FIG_W, FIG_H, false};
constexpr Layout DENSE{60000, 45000, true};

// A small deterministic generator, so that the figure is the same everywhere.
struct Rng {
  unsigned long long state;
  explicit Rng(unsigned long long seed) : state(seed * 6364136223846793005ULL + 1) {}
  unsigned next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33);
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % unsigned(hi - lo + 1)); }
};

inline FigPoint *appendPoint(FigPath *path, FigPoint **last, int x, int y) {
  append_point(x, y, last);
  if (!path->points)
    path->points = *last;
  return *last;
}

// A head as long as it is wide at the most, twice as long at the least.
inline FigArrow *arrow(Rng &rng, int thickest = 3, int narrowest = 45, int widest = 120) {
  auto *a = new FigArrow;
  a->type = rng.range(0, 14);
  a->style = rng.range(0, 1);
  a->thickness = static_cast<float>(rng.range(1, thickest));
  a->width = static_cast<float>(rng.range(narrowest, widest));
  a->height = static_cast<float>(rng.range(2 * narrowest, 2 * widest));
  return a;
}

// Points on a wobbly circle around (cx, cy), from nearest to farthest away
// (within REACH unless told otherwise).
inline void ringPoints(FigPath *path, Rng &rng, int cx, int cy, int n, bool close,
                       int nearest = REACH / 4, int farthest = REACH - 20) {
  FigPoint *last = nullptr;
  int fx = 0, fy = 0;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    const int r = rng.range(nearest, farthest);
    const int x = cx + static_cast<int>(r * std::cos(a));
    const int y = cy + static_cast<int>(r * std::sin(a));
    appendPoint(path, &last, x, y);
    if (k == 0) {
      fx = x;
      fy = y;
    }
  }
  if (close)
    appendPoint(path, &last, fx, fy);
}

// A zigzag walk across the square of half side reach about (cx, cy),
// margin inside its edges.
inline void walkPoints(FigPath *path, Rng &rng, int cx, int cy, int n, int reach = REACH,
                       int margin = 40) {
  FigPoint *last = nullptr;
  for (int k = 0; k < n; ++k) {
    const int x = cx - reach + margin + (2 * reach - 2 * margin) * k / (n > 1 ? n - 1 : 1);
    const int y = cy + rng.range(-reach + margin, reach - margin);
    appendPoint(path, &last, x, y);
  }
}

inline void boxChain(FigPath *path, int x1, int y1, int x2, int y2) {
  FigPoint *last = nullptr;
  appendPoint(path, &last, x1, y1);
  appendPoint(path, &last, x2, y1);
  appendPoint(path, &last, x2, y2);
  appendPoint(path, &last, x1, y2);
  appendPoint(path, &last, x1, y1);
}

inline void shapeFactors(FigSpline *s) {
  FigShapeFactor *last = nullptr;
  const bool closed = (s->subType & 1) != 0;
  const double inner = s->subType <= 1 ? 1.0 : s->subType <= 3 ? -1.0 : 0.5;
  for (FigPoint *p = s->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    f->value = !closed && (p == s->points || !p->next) ? 0.0 : inner;
    (last ? last->next : s->shapeFactors) = f;
    last = f;
  }
}

// An ellipse about (cx, cy) of radii rx and ry, its start at the centre and
// its end on the corner of its box, as one drawn from the centre out.
inline void ellipseAbout(FigEllipse *e, int cx, int cy, int rx, int ry) {
  e->center = FigPoint(cx, cy);
  e->radii = FigPoint(rx, ry);
  e->start = e->center;
  e->end = FigPoint(cx + rx, cy + ry);
}

// A counter-clockwise arc about (cx, cy) of radius r from angle a0 to a1
// (radians, y up), through the point halfway between.
inline void arcThrough(FigArc *a, int cx, int cy, int r, double a0, double a1) {
  const double am = (a0 + a1) / 2;
  a->centerX = static_cast<float>(cx);
  a->centerY = static_cast<float>(cy);
  a->point[0] = FigPoint(cx + int(r * std::cos(a0)), cy - int(r * std::sin(a0)));
  a->point[1] = FigPoint(cx + int(r * std::cos(am)), cy - int(r * std::sin(am)));
  a->point[2] = FigPoint(cx + int(r * std::cos(a1)), cy - int(r * std::sin(a1)));
  a->direction = 1;
}

// Any angle in radians, to two places.
inline float anyAngle(Rng &rng) {
  return static_cast<float>(rng.range(0, 628)) / 100.0f;
}

// Text number `step` of a page-sized figure: two in three in one of the 35
// PostScript fonts, the rest in one of the 6 LaTeX fonts, one in four large.
inline void pageTextFont(FigText *t, int step, Rng &rng) {
  const bool postscript = step % 3 != 0;
  t->fontFlags = postscript ? 4 : 0;
  t->font = postscript ? step % 35 : step % 6;
  t->fontSize = step % 4 == 0 ? rng.range(40, 72) : rng.range(10, 24);
}

// Area fill of object i: a quarter unfilled, the rest cycling through every
// shade, tint and pattern.
inline int areaFillOf(int i) {
  if (i % 4 == 0)
    return -1;
  return (i / 4) % 63;
}

// Picture object i of a dense figure: one in three names a file that fails.
inline void setPicture(FigLine *l, int i) {
  l->subType = 5;
  l->pic = new FigPic;
  const char *name = (i / 16) % 3 != 0   ? PICTURE_NAME
                     : (i / 48) % 2 == 0 ? MISSING_PICTURE_NAME
                                         : BROKEN_PICTURE_NAME;
  l->pic->fileName = QString::fromLatin1(name);
  l->pic->flipped = (i / 64) % 2;
}

// Whether text number n carries the LaTeX flag when latexShare of 100 texts
// do.
inline bool latexFlagged(int n, int latexShare) {
  return latexShare > 0 && n % 100 < latexShare;
}

// The string of text i, a LaTeX formula or plain. A few LaTeX texts (one in
// 53) name a macro LaTeX does not know, as typing slips do.
inline QString textString(int i, bool latex) {
  return !latex        ? QStringLiteral("Part %1 / Qy").arg(i)
         : i % 53 == 0 ? QStringLiteral("$x_{%1}^2 + \\alpah$").arg(i % 1000)
                       : QStringLiteral("$x_{%1}^2 + \\alpha$").arg(i % 1000);
}

// Object number i; `latexShare` of 100 texts carry the LaTeX flag (one in
// 53 of those LaTeX rejects).
inline FigObject *makeObject(CFigContext *ctx, int i, int latexShare, const Layout &layout = REAL) {
  Rng rng(static_cast<unsigned long long>(i) + 1);
  const int cx = rng.range(REACH, layout.width - REACH),
            cy = rng.range(REACH, layout.height - REACH);
  FigObject *o = nullptr;
  const int kind = i % 16;
  switch (kind) {
  case 0:
  case 1:
  case 2: { // polylines of up to 25 points
    auto *l = new FigLine;
    l->subType = 1;
    walkPoints(l, rng, cx, cy, rng.range(2, 25));
    l->joinStyle = i % 3;
    l->capStyle = (i / 3) % 3;
    if (i % 2)
      l->forwardArrow = arrow(rng);
    if (i % 5 == 0)
      l->backwardArrow = arrow(rng);
    o = l;
    break;
  }
  case 3: { // box, or a picture in a dense figure
    auto *l = new FigLine;
    l->subType = 2;
    boxChain(l, cx - rng.range(100, REACH - 10), cy - rng.range(100, REACH - 10),
             cx + rng.range(100, REACH - 10), cy + rng.range(100, REACH - 10));
    l->joinStyle = i % 3;
    if (layout.dense)
      setPicture(l, i);
    o = l;
    break;
  }
  case 4:
  case 5: { // polygon
    auto *l = new FigLine;
    l->subType = 3;
    ringPoints(l, rng, cx, cy, rng.range(3, 24), true);
    l->joinStyle = i % 3;
    o = l;
    break;
  }
  case 6: { // rounded box, or now and then a picture
    auto *l = new FigLine;
    boxChain(l, cx - rng.range(200, REACH - 10), cy - rng.range(150, REACH - 10),
             cx + rng.range(200, REACH - 10), cy + rng.range(150, REACH - 10));
    if (layout.dense) {
      setPicture(l, i);
    } else if (i % 64 == 6) {
      l->subType = 5;
      l->pic = new FigPic;
      l->pic->fileName = QString::fromLatin1(PICTURE_NAME);
      l->pic->flipped = (i / 64) % 2;
    } else {
      l->subType = 4;
      l->radius = rng.range(3, 40);
    }
    o = l;
    break;
  }
  case 7:
  case 8: { // ellipse or circle, some rotated
    auto *e = new FigEllipse;
    e->subType = kind == 7 ? 1 : 3;
    const int rx = rng.range(40, REACH - 10);
    const int ry = kind == 7 ? rng.range(40, REACH - 10) : rx;
    ellipseAbout(e, cx, cy, rx, ry);
    if (i % 3 == 0)
      e->angle = anyAngle(rng);
    o = e;
    break;
  }
  case 9: { // arc, open or pie wedge
    auto *a = new FigArc;
    a->subType = (i / 16) % 2 ? T_PIE_WEDGE_ARC : T_OPEN_ARC;
    const int r = rng.range(100, REACH - 10);
    const double a0 = rng.range(0, 314) / 100.0, a1 = a0 + 0.5 + rng.range(0, 250) / 100.0;
    arcThrough(a, cx, cy, r, a0, a1);
    a->capStyle = i % 3;
    if (a->subType == T_OPEN_ARC) {
      a->forwardArrow = arrow(rng);
      if (i % 3 == 0)
        a->backwardArrow = arrow(rng);
    }
    o = a;
    break;
  }
  case 10:
  case 11:
  case 12: { // splines of every sub-type
    auto *s = new FigSpline;
    s->subType = (i / 16) % 6;
    if (s->subType & 1)
      ringPoints(s, rng, cx, cy, rng.range(3, 10), false);
    else
      walkPoints(s, rng, cx, cy, rng.range(3, 12));
    shapeFactors(s);
    s->capStyle = i % 3;
    if (!(s->subType & 1) && i % 2)
      s->forwardArrow = arrow(rng);
    o = s;
    break;
  }
  default: { // texts in every font
    auto *t = new FigText;
    const bool latex = latexFlagged(i / 16, latexShare);
    const bool postscript = (i / 16) % 3 != 0;
    t->fontFlags = (postscript ? 4 : 0) | (latex ? 2 : 0);
    t->font = postscript ? (i / 48) % 35 : (i / 48) % 6;
    t->fontSize = rng.range(6, 28);
    t->subType = (i / 16) % 3;
    t->x = cx - (t->subType == 0 ? REACH / 2 : t->subType == 2 ? -REACH / 2 : 0);
    t->y = cy;
    if (i % 7 == 0)
      t->angle = anyAngle(rng);
    t->text = textString(i, latex);
    t->color = i % 32;
    o = t;
    break;
  }
  }
  o->id = ctx->getNextId();
  o->depth = (i * 7) % 1000;
  o->lineStyle = i % 6;
  o->styleVal = o->lineStyle ? static_cast<float>(rng.range(2, 8)) : 0.0f;
  o->thickness = (i / 6) % 9;
  o->penColor = i % 32;
  o->fillColor = (i / 32) % 32;
  if (o->objectType != O_TEXT)
    o->areaFill = areaFillOf(i);
  return o;
}

// Builds the figure's objects into ctx (pictures not loaded). `count` makes a
// smaller figure of the same mix on the same area.
inline void build(CFigContext *ctx, int count = OBJECT_COUNT, int latexShare = 0,
                  const Layout &layout = REAL) {
  ctx->drawing.objects.reserve(count);
  for (int i = 0; i < count; ++i)
    ctx->drawing.objects.append(makeObject(ctx, i, latexShare, layout));
}

// Writes the picture the figure shows to `file`; false when it could not.
inline bool writePicture(const QString &file) {
  QImage picture(96, 64, QImage::Format_RGB32);
  picture.fill(QColor(240, 230, 200));
  {
    QPainter p(&picture);
    p.setPen(QPen(Qt::darkBlue, 3));
    p.drawEllipse(10, 8, 60, 44);
    p.fillRect(50, 30, 40, 28, QColor(200, 40, 40));
  }
  return picture.save(file);
}

// Writes the figure and its picture into path's folder; false when either
// could not be written. Text measuring needs a GUI application.
inline bool write(const QString &path, int count = OBJECT_COUNT, int latexShare = 0,
                  const Layout &layout = REAL) {
  const QString folder = QFileInfo(path).absolutePath() + u'/';
  if (!writePicture(folder + QLatin1String(PICTURE_NAME)))
    return false;
  if (layout.dense) {
    QFile broken(folder + QLatin1String(BROKEN_PICTURE_NAME));
    if (!broken.open(QIODevice::WriteOnly) || broken.write("\x89PNG\r\n\x1a\nnot an image") < 0)
      return false;
    QFile::remove(folder + QLatin1String(MISSING_PICTURE_NAME));
  }
  CFigContext ctx;
  ctx.drawing.userColors.insert(32, QColor(10, 120, 30));
  build(&ctx, count, latexShare, layout);
  for (FigObject *o : ctx.drawing.objects)
    if (o->objectType == O_TEXT)
      pf_textwidth(&ctx, static_cast<FigText *>(o), 1.0);
  return write_file(&ctx, path);
}

} // namespace realfigure
