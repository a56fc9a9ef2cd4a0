#include "model/geomSnapshot.h"

#include <cstring>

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

// The fields are kept as 32-bit words, a double as two, bit for bit: a step
// of a whole big figure saves millions of coordinates twice, and their size
// is what it costs.
struct Writer {
  std::vector<quint32> *out;
  void operator()(int &x) { out->push_back(quint32(x)); }
  void operator()(float &x) {
    quint32 w = 0;
    std::memcpy(&w, &x, sizeof w);
    out->push_back(w);
  }
  void operator()(double &x) {
    quint32 w[2] = {};
    std::memcpy(w, &x, sizeof w);
    out->push_back(w[0]);
    out->push_back(w[1]);
  }
};

struct Counter {
  size_t words = 0;
  void operator()(int &) { ++words; }
  void operator()(float &) { ++words; }
  void operator()(double &) { words += 2; }
};

struct Reader {
  const quint32 *in;
  size_t left;
  bool ok = true;
  // Whether `words` more words are saved; the chain may have grown since
  // the save: the rest is then left alone.
  bool take(size_t words) {
    ok = ok && left >= words;
    if (ok)
      left -= words;
    return ok;
  }
  void operator()(int &x) {
    if (take(1))
      x = int(*in++);
  }
  void operator()(float &x) {
    if (take(1))
      std::memcpy(&x, in++, sizeof x);
  }
  void operator()(double &x) {
    if (!take(2))
      return;
    std::memcpy(&x, in, sizeof x);
    in += 2;
  }
};

} // namespace

bool GeomSnapshot::firstSave(const void *record) {
  // Most snapshots hold an object or two (a moved arc, a compound's
  // corners): a look through them beats building a hash for each, which
  // every object of a big aligned figure paid.
  if (qsizetype(entries_.size()) < SCAN_LIMIT) {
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

void GeomSnapshot::noteNew(const void *record) {
  if (!seen_.isEmpty())
    seen_.insert(record);
}

void GeomSnapshot::pushObject(FigObject *obj) {
  Entry saved;
  saved.object = obj;
  saved.first = values_.size();
  Writer w{&values_};
  fieldsOf(obj, w);
  saved.count = values_.size() - saved.first;
  entries_.push_back(saved);
}

// The angle of a text or an ellipse.
static float &angleOf(FigObject *obj) {
  return obj->objectType == O_TEXT ? static_cast<FigText *>(obj)->angle
                                   : static_cast<FigEllipse *>(obj)->angle;
}

void GeomSnapshot::saveNewAngle(FigObject *obj) {
  if (!obj || (obj->objectType != O_TEXT && obj->objectType != O_ELLIPSE))
    return;
  noteNew(obj);
  angles_.push_back({obj, angleOf(obj)});
}

void GeomSnapshot::reserve(size_t records, size_t angles, size_t words) {
  entries_.reserve(entries_.size() + records);
  angles_.reserve(angles_.size() + angles);
  values_.reserve(values_.size() + words);
}

size_t GeomSnapshot::wordsOf(FigObject *obj) {
  Counter c;
  if (obj)
    fieldsOf(obj, c);
  return c.words;
}

void GeomSnapshot::pushPoint(FigPoint *p) {
  Entry saved;
  saved.point = p;
  saved.x = p->x;
  saved.y = p->y;
  entries_.push_back(saved);
}

void GeomSnapshot::saveObject(FigObject *obj) {
  if (!obj)
    return;
  if (!firstSave(obj))
    return;
  pushObject(obj);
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
  pushPoint(p);
}

void GeomSnapshot::saveNewObject(FigObject *obj) {
  if (!obj)
    return;
  noteNew(obj);
  pushObject(obj);
  if (obj->objectType == O_COMPOUND) {
    auto *c = static_cast<FigCompound *>(obj);
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        saveNewObject(m);
  }
}

void GeomSnapshot::saveNewPoint(FigPoint *p) {
  if (!p)
    return;
  noteNew(p);
  pushPoint(p);
}

void GeomSnapshot::saveSameAs(const GeomSnapshot &other) {
  angles_.reserve(angles_.size() + other.angles_.size());
  for (const Angle &a : other.angles_) {
    noteNew(a.object);
    angles_.push_back({a.object, angleOf(a.object)});
  }
  entries_.reserve(entries_.size() + other.entries_.size());
  values_.reserve(values_.size() + other.values_.size());
  for (const Entry &e : other.entries_) {
    if (e.point) {
      noteNew(e.point);
      pushPoint(e.point);
    } else {
      noteNew(e.object);
      pushObject(e.object);
    }
  }
}

void GeomSnapshot::restore() const {
  // No other record of a snapshot holds an angle saved alone.
  for (const Angle &a : angles_) {
    float &angle = angleOf(a.object);
    if (angle == a.angle)
      continue;
    angle = a.angle;
    if (a.object->objectType == O_TEXT)
      static_cast<FigText *>(a.object)->disposeImages();
  }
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
    Reader r{values_.data() + s.first, s.count};
    fieldsOf(s.object, r);
    if (text && (text->fontSize != size || text->angle != angle))
      text->disposeImages();
  }
}

void GeomSnapshot::clear() {
  entries_ = {};
  angles_ = {};
  values_ = {};
  seen_.clear();
}

void StepGeometry::saveObject(FigObject *obj) {
  if (!obj)
    return;
  before_.saveObject(obj);
}

void StepGeometry::savePoint(FigPoint *p) {
  if (!p)
    return;
  before_.savePoint(p);
}

void StepGeometry::saveNewObject(FigObject *obj) {
  before_.saveNewObject(obj);
}

void StepGeometry::saveNewPoint(FigPoint *p) {
  before_.saveNewPoint(p);
}

void StepGeometry::saveNewAngle(FigObject *obj) {
  before_.saveNewAngle(obj);
}

void StepGeometry::captureAfter() {
  after_.clear();
  // The records saved before, each once: an object saved before as a
  // member of a compound is saved after as well.
  after_.saveSameAs(before_);
  captured_ = true;
}

void StepGeometry::clear() {
  before_.clear();
  after_.clear();
  captured_ = false;
}
