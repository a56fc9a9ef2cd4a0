#pragma once
// A benchmark figure of page-sized crossing objects: every polyline, polygon
// and spline has 5-20 points strewn over the whole page (US Letter, 10,200 x
// 13,200 FIG units, about 680 x 880 pixels at zoom 1 and 80 pixels per inch),
// so that its edges cross the page many times and its fill covers most of
// it in many overlapping pieces; boxes, ellipses and arcs reach over most of
// the page. Seven in eight closed shapes are filled with a shade, a tint or
// one of the patterns; lines are up to 8 wide in every style, open lines,
// splines and arcs carry arrowheads of every type, and every fourth place
// on the page list holds a compound of two or three such objects. A few
// texts in every PostScript and LaTeX font take the place of one object in
// ten; more texts, some of them LaTeX formulas, can be strewn on top.
// 3,000 objects make a file of about 450 KB, 200 one of about 30 KB.
// Unlike the figure of bench/pageFigure.h, whose objects stay within their
// own neighbourhood, each of these objects alone touches nearly every pixel
// of the page: painting it costs what its edges cross, many times the page.
#include "bench/realFigure.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "render/font.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace crossingfigure {

constexpr int PAGE_W = 10200; // US Letter at 1200 units per inch
constexpr int PAGE_H = 13200;
constexpr int MARGIN = 150; // points stay this far inside the page's edges

using realfigure::Rng;

// n points anywhere on the page; a closed path ends on its first point.
inline void strewPoints(FigPath *path, Rng &rng, int n, bool close) {
  FigPoint *last = nullptr;
  int fx = 0, fy = 0;
  for (int k = 0; k < n; ++k) {
    const int x = rng.range(MARGIN, PAGE_W - MARGIN), y = rng.range(MARGIN, PAGE_H - MARGIN);
    realfigure::appendPoint(path, &last, x, y);
    if (k == 0) {
      fx = x;
      fy = y;
    }
  }
  if (close)
    realfigure::appendPoint(path, &last, fx, fy);
}

inline FigArrow *pageArrow(Rng &rng) {
  return realfigure::arrow(rng, 4, 90, 360);
}

// Unfilled one in eight, else any shade, tint or pattern.
inline int fillOf(Rng &rng) {
  return rng.range(0, 7) == 0 ? -1 : rng.range(0, 62);
}

// A text of place i on the page in the font of `step`, some large, some
// turned; its string is left to the caller.
inline FigText *pageText(int i, int step, Rng &rng) {
  auto *t = new FigText;
  realfigure::pageTextFont(t, step, rng);
  t->subType = i % 3;
  t->x = rng.range(PAGE_W / 4, PAGE_W * 3 / 4);
  t->y = rng.range(MARGIN + 1000, PAGE_H - MARGIN);
  if (i % 7 == 0)
    t->angle = realfigure::anyAngle(rng);
  t->color = i % 32;
  return t;
}

// What every object of place i has: an id, a depth, its line and colours.
inline void placeAttributes(CFigContext *ctx, FigObject *o, int i, Rng &rng) {
  o->id = ctx->getNextId();
  o->depth = rng.range(0, 999);
  o->lineStyle = i % 6;
  o->styleVal = o->lineStyle ? static_cast<float>(rng.range(2, 10)) : 0.0f;
  o->thickness = rng.range(0, 8);
  o->penColor = i % 32;
  o->fillColor = (i / 3) % 32;
}

// Object number i of the figure.
inline FigObject *makeObject(CFigContext *ctx, int i) {
  Rng rng(static_cast<unsigned long long>(i) + 48);
  FigObject *o = nullptr;
  switch (i % 10) {
  case 0:
  case 1: { // polylines, most with heads
    auto *l = new FigLine;
    l->subType = T_POLYLINE;
    strewPoints(l, rng, rng.range(5, 20), false);
    l->joinStyle = i % 3;
    l->capStyle = (i / 3) % 3;
    if (i % 4 != 0)
      l->forwardArrow = pageArrow(rng);
    if (i % 3 == 0)
      l->backwardArrow = pageArrow(rng);
    o = l;
    break;
  }
  case 2:
  case 3: { // polygons
    auto *l = new FigLine;
    l->subType = T_POLYGON;
    strewPoints(l, rng, rng.range(5, 20), true);
    l->joinStyle = i % 3;
    o = l;
    break;
  }
  case 4:
  case 5: { // splines of every sub-type, the open ones with heads
    auto *s = new FigSpline;
    s->subType = (i / 10) % 6;
    strewPoints(s, rng, rng.range(5, 20), false);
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
  case 6: { // box or rounded box over most of the page
    auto *l = new FigLine;
    l->subType = (i / 10) % 2 ? T_ARCBOX : T_BOX;
    realfigure::boxChain(l, rng.range(MARGIN, PAGE_W / 4), rng.range(MARGIN, PAGE_H / 4),
                         rng.range(PAGE_W * 3 / 4, PAGE_W - MARGIN),
                         rng.range(PAGE_H * 3 / 4, PAGE_H - MARGIN));
    if (l->subType == T_ARCBOX)
      l->radius = rng.range(10, 60);
    l->joinStyle = i % 3;
    o = l;
    break;
  }
  case 7: { // ellipse or circle about the middle, some rotated
    auto *e = new FigEllipse;
    e->subType = (i / 10) % 2 ? 3 : 1;
    const int cx = PAGE_W / 2 + rng.range(-1500, 1500), cy = PAGE_H / 2 + rng.range(-1500, 1500);
    const int rx = rng.range(PAGE_W / 4, PAGE_W / 2);
    const int ry = e->subType == 3 ? rx : rng.range(PAGE_H / 4, PAGE_H / 2);
    realfigure::ellipseAbout(e, cx, cy, rx, ry);
    if (i % 3 == 0)
      e->angle = realfigure::anyAngle(rng);
    o = e;
    break;
  }
  case 8: { // arc about the middle, open with heads or pie wedge
    auto *a = new FigArc;
    a->subType = (i / 10) % 2 ? T_PIE_WEDGE_ARC : T_OPEN_ARC;
    const int cx = PAGE_W / 2 + rng.range(-1500, 1500), cy = PAGE_H / 2 + rng.range(-1500, 1500);
    const int r = rng.range(PAGE_W / 4, PAGE_W / 2);
    const double a0 = rng.range(0, 628) / 100.0, a1 = a0 + 1.0 + rng.range(0, 450) / 100.0;
    realfigure::arcThrough(a, cx, cy, r, a0, a1);
    a->capStyle = i % 3;
    if (a->subType == T_OPEN_ARC) {
      a->forwardArrow = pageArrow(rng);
      if (i % 3 == 0)
        a->backwardArrow = pageArrow(rng);
    }
    o = a;
    break;
  }
  default: { // texts in every font, some large
    FigText *t = pageText(i, i / 10, rng);
    t->text = QStringLiteral("Crossing %1").arg(i);
    pf_textwidth(ctx, t, 1.0);
    o = t;
    break;
  }
  }
  placeAttributes(ctx, o, i, rng);
  if (o->objectType != O_TEXT)
    o->areaFill = fillOf(rng);
  return o;
}

// Builds `count` objects into ctx: every fourth place on the list a
// compound of two or three of them, the others single. Text measuring needs
// a GUI application.
inline void build(CFigContext *ctx, int count) {
  int place = 0;
  for (int i = 0; i < count; ++place) {
    const int members = place % 4 == 3 ? std::min(2 + place / 4 % 2, count - i) : 1;
    if (members < 2) {
      ctx->drawing.objects.append(makeObject(ctx, i++));
      continue;
    }
    auto *c = new FigCompound;
    c->id = ctx->getNextId();
    for (int k = 0; k < members; ++k)
      c->members->append(makeObject(ctx, i++));
    c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
                 true);
    ctx->drawing.objects.append(c);
  }
}

// Appends `count` texts strewn over the page as the figure's own are, after
// its objects, `latexShare` of 100 of them LaTeX formulas (a few that
// LaTeX rejects), the rest plain. Text measuring needs a GUI application.
inline void addTexts(CFigContext *ctx, int count, int latexShare) {
  for (int n = 0; n < count; ++n) {
    Rng rng(static_cast<unsigned long long>(n) + 7919);
    FigText *t = pageText(n, n, rng);
    const bool latex = realfigure::latexFlagged(n, latexShare);
    if (latex)
      t->fontFlags |= 2;
    t->text = realfigure::textString(n, latex);
    pf_textwidth(ctx, t, 1.0);
    placeAttributes(ctx, t, n, rng);
    ctx->drawing.objects.append(t);
  }
}

// Writes a figure of `count` objects and `texts` more texts (see addTexts)
// to path; false when it could not be written. Text measuring needs a GUI
// application.
inline bool write(const QString &path, int count, int texts = 0, int latexShare = 0) {
  CFigContext ctx;
  build(&ctx, count);
  addTexts(&ctx, texts, latexShare);
  return write_file(&ctx, path);
}

} // namespace crossingfigure
