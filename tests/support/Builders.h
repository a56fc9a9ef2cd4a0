#pragma once
// The one set of object builders every test uses: point chains, lines,
// boxes, splines, arcs, ellipses, texts, compounds, links, arrows, and a
// document painting into an in-memory image. Returned objects are owned by
// the caller unless a holder below says otherwise.

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/u_list.h"
#include "model/u_translate.h"
#include "model/u_undo.h"
#include "render/colorFunctions.h"
#include "render/patterns.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <initializer_list>
#include <memory>

namespace testsupport {

template <class Points> FigPoint *chainOf(const Points &points) {
  FigPoint *first = nullptr, *last = nullptr;
  for (const QPoint &p : points) {
    append_point(p.x(), p.y(), &last);
    if (!first)
      first = last;
  }
  return first;
}

inline FigPoint *makeChain(std::initializer_list<QPoint> points) {
  return chainOf(points);
}

inline FigShapeFactor *makeShapeFactors(std::initializer_list<double> values) {
  FigShapeFactor *first = nullptr, *last = nullptr;
  for (double value : values) {
    auto *factor = new FigShapeFactor;
    factor->value = value;
    if (last)
      last->next = factor;
    else
      first = factor;
    last = factor;
  }
  return first;
}

inline FigLine *makeLine(long id, int subType, std::initializer_list<QPoint> points) {
  auto *l = new FigLine;
  l->id = id;
  l->subType = subType;
  l->points = makeChain(points);
  return l;
}

// The points of a line's or spline's chain, in order.
inline QList<QPoint> pointsOf(const FigPath *path) {
  QList<QPoint> out;
  for (FigPoint *p = path->points; p; p = p->next)
    out << QPoint(p->x, p->y);
  return out;
}

// A closed box: upper-left, upper-right, lower-right, lower-left, upper-left.
inline FigLine *makeBox(long id, int x0, int y0, int x1, int y1) {
  return makeLine(id, T_BOX, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

inline FigSpline *makeSpline(long id, int subType, std::initializer_list<QPoint> points,
                             std::initializer_list<double> factors) {
  auto *s = new FigSpline;
  s->id = id;
  s->subType = subType;
  s->points = makeChain(points);
  s->shapeFactors = makeShapeFactors(factors);
  return s;
}

// A closed interpolated spline of twelve spread-out points, thickness 5: its
// curve swings hundreds of units outside its points' box, further than a
// quarter of the neighbours' distance at each point.
inline FigSpline *makeSwingingSpline(long id) {
  FigSpline *s = makeSpline(id, T_CLOSED_INTERP,
                            {{1725, 7588},
                             {4840, 601},
                             {7384, 2567},
                             {8985, 3165},
                             {7960, 4469},
                             {7991, 5739},
                             {7378, 6313},
                             {8318, 5746},
                             {7205, 1812},
                             {4707, 970},
                             {6223, 5908},
                             {7128, 6857}},
                            {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
  s->thickness = 5;
  return s;
}

// A spline whose first point has shape factor 0 and every other point 1.
inline FigSpline *makeSpline(long id, int subType, std::initializer_list<QPoint> points) {
  FigSpline *s = makeSpline(id, subType, points, {});
  FigShapeFactor *last = nullptr;
  for (FigPoint *p = s->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    f->value = p == s->points ? 0.0 : 1.0;
    if (last)
      last->next = f;
    else
      s->shapeFactors = f;
    last = f;
  }
  return s;
}

inline FigEllipse *makeEllipse(long id, int cx, int cy, int rx, int ry) {
  auto *e = new FigEllipse;
  e->id = id;
  e->subType = 1;
  e->center = FigPoint(cx, cy);
  e->radii = FigPoint(rx, ry);
  e->start = FigPoint(cx, cy);
  e->end = FigPoint(cx + rx, cy + ry);
  return e;
}

inline FigArc *makeArc(long id) {
  auto *a = new FigArc;
  a->id = id;
  a->point[0] = FigPoint(0, 100);
  a->point[1] = FigPoint(100, 0);
  a->point[2] = FigPoint(200, 100);
  a->centerX = 100.0f;
  a->centerY = 100.0f;
  return a;
}

inline FigText *makeText(long id, const QString &s, int x, int y) {
  auto *t = new FigText;
  t->id = id;
  t->text = s;
  t->x = x;
  t->y = y;
  return t;
}

inline FigCompound *makeCompound(long id, std::initializer_list<FigObject *> members) {
  auto *c = new FigCompound;
  c->id = id;
  for (FigObject *m : members)
    c->members->append(m);
  return c;
}

inline FigArrow *makeArrow(int type, int style, float thickness, float width, float height) {
  auto *a = new FigArrow;
  a->type = type;
  a->style = style;
  a->thickness = thickness;
  a->width = width;
  a->height = height;
  return a;
}

// Attaches the point to a path target's segment (leftIdx, rightIdx).
inline FigLink *linkTo(FigPoint *p, FigObject *target, FigPath *targetPath, int leftIdx,
                       int rightIdx) {
  delete p->link;
  p->link = new FigLink(target->id, p);
  if (targetPath) {
    p->link->targetLeftPointIdx = leftIdx;
    p->link->targetRightPointIdx = rightIdx;
    p->link->targetLeftPoint = targetPath->getPoint(leftIdx);
    p->link->targetRightPoint = targetPath->getPoint(rightIdx);
  }
  return p->link;
}

// Owns a list of objects for the duration of a test.
struct OwnedList {
  QList<FigObject *> list;
  OwnedList() = default;
  OwnedList(std::initializer_list<FigObject *> objs) : list(objs) {}
  ~OwnedList() { qDeleteAll(list); }
  OwnedList(const OwnedList &) = delete;
  OwnedList &operator=(const OwnedList &) = delete;
  QList<FigObject *> *get() { return &list; }
};

// Deletes a returned list with its objects.
inline void deleteListAndObjects(QList<FigObject *> *list) {
  if (!list)
    return;
  qDeleteAll(*list);
  delete list;
}

// A document whose painter paints into an in-memory image: 80 pixels per
// inch at zoom 1, so one pixel is 15 FIG units.
struct Canvas {
  explicit Canvas(int width = 200, int height = 200, bool antialias = false)
      : image(width, height, QImage::Format_RGB32) {
    set_colors();
    initializePatternBitmaps();
    image.fill(Qt::white);
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    painter = std::make_unique<QPainter>(&image);
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    ctx.setPainter(painter.get());
  }
  ~Canvas() { finish(); }

  // Ends the painter so the image holds everything painted so far.
  QImage &finish() {
    if (painter && painter->isActive())
      painter->end();
    return image;
  }
  void restart() {
    if (!painter->isActive())
      painter->begin(&image);
  }

  QRgb at(int x, int y) { return finish().pixel(x, y) & 0xffffff; }

  QImage image;
  CFigContext ctx;
  std::unique_ptr<QPainter> painter; // owns; ends before the image goes
};

// An undo step that moves its object in place and back: the kind of step
// whose undo keeps the current object, and the queue's own work when timed.
class MoveInPlace : public ActionItem {
public:
  MoveInPlace(FigObject *obj, QList<FigObject *> *list, int dx, int dy) : dx_(dx), dy_(dy) {
    object = obj;
    parentList = list;
  }
  bool execute(CFigContext *) override {
    translate_object(object, dx_, dy_);
    return true;
  }
  bool undo(CFigContext *) override {
    translate_object(object, -dx_, -dy_);
    return true;
  }

private:
  int dx_, dy_;
};

} // namespace testsupport
