#pragma once
// The large test figure of the benchmarks: 200,000 objects of every kind in
// compounds of ten (about 34 MB), with one METADATA link in ten objects and an
// 8 x 8 picture tile written beside the file.
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "render/font.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace bigfigure {

constexpr int OBJECT_COUNT = 200000;
constexpr int GROUP = 10; // objects per compound

inline FigPoint *zigzag(int x, int y, int n, int step) {
  FigPoint *first = nullptr, *last = nullptr;
  for (int i = 0; i < n; ++i) {
    append_point(x + i * step, y + (i % 2) * step, &last);
    if (!first)
      first = last;
  }
  return first;
}

inline FigPoint *boxPoints(int x, int y, int w, int h) {
  FigPoint *first = nullptr, *last = nullptr;
  const int pts[5][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  for (const auto &p : pts) {
    append_point(p[0], p[1], &last);
    if (!first)
      first = last;
  }
  return first;
}

inline FigArrow *arrow() {
  auto *a = new FigArrow;
  a->type = 1;
  a->style = 1;
  a->thickness = 1;
  a->width = 60;
  a->height = 120;
  return a;
}

inline void factors(FigSpline *s) {
  FigShapeFactor *last = nullptr;
  for (FigPoint *p = s->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    f->value = (s->subType & 1) ? -0.5 : (p == s->points || !p->next ? 0.0 : 1.0);
    (last ? last->next : s->shapeFactors) = f;
    last = f;
  }
}

// What the picture boxes show.
enum class Pictures {
  Present, // every box shows the picture tile
  // A third of the boxes name no file ("<empty>") or a file that does not
  // exist (a few names, each named by many boxes), as figures moved without
  // their pictures do; the rest show the tile.
  ThirdMissing,
};

// The file name of picture box number k.
inline QString pictureName(int k, Pictures pictures) {
  if (pictures == Pictures::ThirdMissing && k % 3 == 0)
    return (k / 3) % 2 == 0 ? QStringLiteral("<empty>")
                            : QStringLiteral("moved/scan%1.png").arg(k % 16);
  return QStringLiteral("tile.png");
}

// The object number i of the figure; lines of kind 0 link to the box made
// just before them, which gives one link in ten objects.
inline FigObject *makeObject(CFigContext *ctx, int i, long *lastBoxId,
                             Pictures pictures = Pictures::Present) {
  const int x = (i * 37) % 100000, y = (i * 53) % 100000;
  const int depth = i % 1000;
  FigObject *o = nullptr;
  switch (i % 10) {
  case 0: {
    auto *l = new FigLine;
    l->subType = 1;
    l->points = zigzag(x, y, 10, 40);
    l->forwardArrow = arrow();
    if (*lastBoxId > 0) {
      l->points->link = new FigLink(*lastBoxId, l->points);
      l->points->link->targetLeftPointIdx = 1;
    }
    o = l;
    break;
  }
  case 1: {
    auto *l = new FigLine;
    l->subType = 2;
    l->points = boxPoints(x, y, 600, 400);
    o = l;
    break;
  }
  case 2: {
    auto *l = new FigLine;
    l->subType = 3;
    l->points = zigzag(x, y, 7, 50);
    append_point_to_last(x, y, l->points);
    o = l;
    break;
  }
  case 3:
  case 4:
  case 9: {
    auto *s = new FigSpline;
    s->subType = i % 10 == 3 ? 0 : i % 10 == 4 ? 5 : 2;
    s->points = zigzag(x, y, i % 10 == 9 ? 6 : 10, 45);
    factors(s);
    o = s;
    break;
  }
  case 5: {
    auto *e = new FigEllipse;
    e->subType = 1;
    e->center = FigPoint(x, y);
    e->radii = FigPoint(300, 200);
    e->start = FigPoint(x, y);
    e->end = FigPoint(x + 300, y);
    o = e;
    break;
  }
  case 6: {
    auto *a = new FigArc;
    a->centerX = static_cast<float>(x) + 0.5f;
    a->centerY = static_cast<float>(y);
    a->point[0] = FigPoint(x - 300, y);
    a->point[1] = FigPoint(x, y - 300);
    a->point[2] = FigPoint(x + 300, y);
    a->forwardArrow = arrow();
    o = a;
    break;
  }
  case 7: {
    auto *t = new FigText;
    t->fontSize = 12;
    t->fontFlags = 4;
    t->font = i % 35;
    t->x = x;
    t->y = y;
    t->text = QStringLiteral("Label %1").arg(i);
    o = t;
    break;
  }
  case 8: {
    auto *l = new FigLine;
    l->points = boxPoints(x, y, 900, 600);
    if (i % 100 == 8) {
      l->subType = 5;
      l->pic = new FigPic;
      l->pic->fileName = pictureName(i / 100, pictures);
    } else {
      l->subType = 4;
      l->radius = 7;
    }
    o = l;
    break;
  }
  }
  o->id = ctx->getNextId();
  o->depth = depth;
  o->thickness = 1;
  o->penColor = i % 32;
  o->fillColor = 7;
  if (i % 10 == 1)
    *lastBoxId = o->id;
  return o;
}

// Adds the figure's user colour and its count objects (a multiple of GROUP)
// to ctx, texts measured. Text measuring needs a GUI application.
inline void fill(CFigContext *ctx, int count, Pictures pictures = Pictures::Present) {
  ctx->drawing.userColors.insert(0, QColor(10, 20, 30));
  long lastBox = 0;
  for (int i = 0; i < count; i += GROUP) {
    auto *c = new FigCompound;
    c->id = ctx->getNextId();
    for (int k = 0; k < GROUP; ++k)
      c->members->append(makeObject(ctx, i + k, &lastBox, pictures));
    c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
                 true);
    for (FigObject *m : *c->members)
      if (m->objectType == O_TEXT)
        pf_textwidth(ctx, static_cast<FigText *>(m), 1.0);
    ctx->drawing.objects.append(c);
  }
}

// Writes the figure (and its picture tile) to path; false when the figure
// could not be written. count (a multiple of GROUP) makes a smaller figure of
// the same mix. Text measuring needs a GUI application.
inline bool write(const QString &path, int count = OBJECT_COUNT,
                  Pictures pictures = Pictures::Present) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  tile.save(QFileInfo(path).absolutePath() + QStringLiteral("/tile.png"));
  CFigContext ctx;
  fill(&ctx, count, pictures);
  return write_file(&ctx, path);
}

} // namespace bigfigure
