#include "model/geomSnapshot.h"

#include <utility>

namespace {

// One walk over the fields a geometric change can touch, shared by saving
// and restoring so that the two can never disagree on the order.
template <class Visit> void pointFields(FigPoint &p, Visit &v) {
  v(p.x);
  v(p.y);
}

template <class Visit> void arrowFields(FigArrow *a, Visit &v) {
  if (!a)
    return;
  v(a->thickness);
  v(a->width);
  v(a->height);
}

template <class Visit> void chainFields(FigPath *path, Visit &v) {
  for (FigPoint *p = path->points; p; p = p->next)
    pointFields(*p, v);
}

template <class Visit> void fieldsOf(FigObject *obj, Visit &v) {
  v(obj->subType);
  v(obj->thickness);
  arrowFields(obj->forwardArrow, v);
  arrowFields(obj->backwardArrow, v);
  switch (obj->objectType) {
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    v(e->angle);
    v(e->direction);
    pointFields(e->center, v);
    pointFields(e->radii, v);
    pointFields(e->start, v);
    pointFields(e->end, v);
    break;
  }
  case O_ARC: {
    auto *a = static_cast<FigArc *>(obj);
    v(a->direction);
    v(a->centerX);
    v(a->centerY);
    for (FigPoint &p : a->point)
      pointFields(p, v);
    break;
  }
  case O_POLYLINE: {
    auto *l = static_cast<FigLine *>(obj);
    v(l->radius);
    if (l->pic) {
      v(l->pic->flipped);
      v(l->pic->rotation);
    }
    chainFields(l, v);
    break;
  }
  case O_SPLINE: {
    auto *s = static_cast<FigSpline *>(obj);
    chainFields(s, v);
    for (FigShapeFactor *f = s->shapeFactors; f; f = f->next)
      v(f->value);
    break;
  }
  case O_TEXT: {
    auto *t = static_cast<FigText *>(obj);
    v(t->x);
    v(t->y);
    v(t->angle);
    v(t->fontSize);
    v(t->length);
    v(t->ascent);
    v(t->descent);
    v(t->width);
    v(t->height);
    break;
  }
  case O_COMPOUND: {
    auto *c = static_cast<FigCompound *>(obj);
    pointFields(c->upperLeft, v);
    pointFields(c->lowerRight, v);
    break;
  }
  default:
    break;
  }
}

// Counts the values fieldsOf walks, so that they are stored in one
// allocation instead of a growing one per object.
struct Counter {
  qsizetype n = 0;
  void operator()(int &) { ++n; }
  void operator()(float &) { ++n; }
  void operator()(double &) { ++n; }
};

struct Writer {
  QVector<double> *out;
  void operator()(int &x) { out->append(x); }
  void operator()(float &x) { out->append(double(x)); }
  void operator()(double &x) { out->append(x); }
};

struct Reader {
  const QVector<double> *in;
  int at = 0;
  bool ok = true;
  double next() {
    if (at >= in->size()) {
      ok = false; // the chain grew since the save: leave the rest alone
      return 0.0;
    }
    return (*in)[at++];
  }
  void operator()(int &x) {
    const double d = next();
    if (ok)
      x = int(d);
  }
  void operator()(float &x) {
    const double d = next();
    if (ok)
      x = float(d);
  }
  void operator()(double &x) {
    const double d = next();
    if (ok)
      x = d;
  }
};

} // namespace

bool GeomSnapshot::firstSave(const void *record) {
  // Most snapshots hold an object or two (a moved arc, a compound's
  // corners): a look through them beats building a hash for each, which
  // every object of a big aligned figure paid.
  if (entries_.size() < SCAN_LIMIT) {
    for (const Entry &e : std::as_const(entries_))
      if (e.object == record || e.point == record)
        return false;
    return true;
  }
  if (seen_.isEmpty())
    for (const Entry &e : std::as_const(entries_))
      seen_.insert(e.object ? static_cast<const void *>(e.object) : e.point);
  if (seen_.contains(record))
    return false;
  seen_.insert(record);
  return true;
}

void GeomSnapshot::saveObject(FigObject *obj) {
  if (!obj)
    return;
  if (!firstSave(obj))
    return;
  Entry saved;
  saved.object = obj;
  Counter count;
  fieldsOf(obj, count);
  saved.values.reserve(count.n);
  Writer w{&saved.values};
  fieldsOf(obj, w);
  entries_.append(std::move(saved));
  if (obj->objectType == O_COMPOUND) {
    auto *c = static_cast<FigCompound *>(obj);
    if (c->members)
      saveObjects(*c->members);
  }
}

void GeomSnapshot::saveObjects(const QList<FigObject *> &objs) {
  for (FigObject *o : objs)
    saveObject(o);
}

void GeomSnapshot::savePoint(FigPoint *p) {
  if (!p)
    return;
  if (!firstSave(p))
    return;
  Entry saved;
  saved.point = p;
  saved.x = p->x;
  saved.y = p->y;
  entries_.append(std::move(saved));
}

void GeomSnapshot::restore() const {
  for (auto it = entries_.crbegin(); it != entries_.crend(); ++it) {
    const Entry &s = *it;
    if (s.point) {
      s.point->x = s.x;
      s.point->y = s.y;
      continue;
    }
    FigText *text = nullptr;
    int size = 0;
    float angle = 0.0f;
    if (s.object->objectType == O_TEXT) {
      text = static_cast<FigText *>(s.object);
      size = text->fontSize;
      angle = text->angle;
    }
    Reader r{&s.values};
    fieldsOf(s.object, r);
    if (text && (text->fontSize != size || text->angle != angle))
      text->disposeImages();
  }
}

void GeomSnapshot::clear() {
  entries_.clear();
  seen_.clear();
}

void StepGeometry::saveObject(FigObject *obj) {
  if (!obj)
    return;
  before_.saveObject(obj);
  objects_.append(obj);
}

void StepGeometry::savePoint(FigPoint *p) {
  if (!p)
    return;
  before_.savePoint(p);
  points_.append(p);
}

void StepGeometry::captureAfter() {
  after_.clear();
  after_.saveObjects(objects_);
  for (FigPoint *p : std::as_const(points_))
    after_.savePoint(p);
  captured_ = true;
}

void StepGeometry::clear() {
  before_.clear();
  after_.clear();
  objects_.clear();
  points_.clear();
  captured_ = false;
}
