#include "model/drawingIndex.h"

#include "model/FigObjects.h"

#include <algorithm>

namespace drawingindex {

namespace {

int clonesStandingIn = 0;

class Index {
public:
  // The index for root as the drawing is now, built when it is asked for a
  // second time under the same drawing; null when it cannot answer.
  Index *usable(QList<FigObject *> *root) {
    if (clonesStandingIn > 0 || !root)
      return nullptr;
    if (holds(root))
      return this;
    // Asked again after steps that only moved points: more such steps are
    // likely to follow (nudges, drags), and the walk would be repeated each.
    const bool movedOnly = asked_ && key_.changes != changeCount();
    if (movedOnly && sameDrawing(root)) {
      build(root);
      return this;
    }
    // The caller walks this time; the next question builds.
    forget();
    asked_ = true;
    remember(root);
    return nullptr;
  }

  // The index for root if it is built and still holds; never builds.
  Index *kept(QList<FigObject *> *root) {
    return clonesStandingIn == 0 && root && holds(root) ? this : nullptr;
  }

  bool checkedPlace(FigObject *obj, Place *out) const {
    auto it = places_.constFind(obj);
    if (it == places_.constEnd())
      return false;
    const Place &p = it.value();
    if (!p.list || p.index < 0 || p.index >= p.list->size() || p.list->at(p.index) != obj)
      return false;
    *out = p;
    return true;
  }

  bool order(FigCompound *c, std::pair<int, int> *out) const {
    auto it = order_.constFind(c);
    if (it == order_.constEnd())
      return false;
    *out = it.value();
    return true;
  }

  bool sources(const QList<long> &ids, QList<FigObject *> *out) const {
    std::vector<int> found;
    for (long id : ids) {
      auto it = byTarget_.constFind(id);
      if (it != byTarget_.constEnd())
        found.insert(found.end(), it.value().cbegin(), it.value().cend());
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QList<FigObject *> lines;
    lines.reserve(qsizetype(found.size()));
    for (int k : found) {
      FigObject *line = sources_[size_t(k)];
      Place p;
      // A line no longer at its place: the drawing changed unnoticed.
      if (!checkedPlace(line, &p))
        return false;
      lines.append(line);
    }
    *out = lines;
    return true;
  }

private:
  struct Key {
    QList<FigObject *> *root = nullptr;
    const void *data = nullptr;
    qsizetype size = -1;
    unsigned stamp = 0;
    unsigned changes = 0;
  };

  void remember(QList<FigObject *> *root) {
    key_ = Key{root, root->constData(), root->size(), geometryStamp(), changeCount()};
  }

  // The same drawing as remembered: only changes that moved points since.
  bool sameDrawing(QList<FigObject *> *root) {
    if (key_.root != root || key_.data != root->constData() || key_.size != root->size() ||
        key_.stamp != geometryStamp() || !linksKeptSince(key_.changes))
      return false;
    key_.changes = changeCount();
    return true;
  }

  bool holds(QList<FigObject *> *root) { return built_ && sameDrawing(root); }

  void forget() {
    built_ = false;
    asked_ = false;
    places_.clear();
    order_.clear();
    byTarget_.clear();
    sources_.clear();
  }

  void build(QList<FigObject *> *root) {
    forget();
    // Sized once: growing by doubling hashes every object again several
    // times over, which on a figure of millions of objects costs more than
    // the walk itself.
    places_.reserve(count(root));
    int pre = 0, post = 0;
    walk(root, nullptr, pre, post);
    remember(root);
    built_ = true;
  }

  static qsizetype count(QList<FigObject *> *list) {
    qsizetype n = list ? list->size() : 0;
    if (list)
      for (FigObject *obj : std::as_const(*list))
        if (FigCompound *c = asCompound(obj))
          n += count(c->members);
    return n;
  }

  void walk(QList<FigObject *> *list, FigCompound *holder, int &pre, int &post) {
    if (!list)
      return;
    for (qsizetype i = 0; i < list->size(); ++i) {
      FigObject *obj = list->at(i);
      if (!obj)
        continue;
      places_.insert(obj, Place{list, i, holder});
      if (FigPath *path = pathOf(obj)) {
        int k = -1;
        for (FigPoint *p = path->points; p; p = p->next) {
          if (!p->link || p->link->targetObjId == -1)
            continue;
          if (k < 0) {
            k = int(sources_.size());
            sources_.push_back(obj);
          }
          std::vector<int> &lines = byTarget_[p->link->targetObjId];
          if (lines.empty() || lines.back() != k)
            lines.push_back(k);
        }
      } else if (FigCompound *c = asCompound(obj)) {
        const int before = pre++;
        walk(c->members, c, pre, post);
        order_.insert(c, {before, post++});
      }
    }
  }

  Key key_;
  bool built_ = false;
  bool asked_ = false;
  QHash<FigObject *, Place> places_;                // borrows the objects
  QHash<FigCompound *, std::pair<int, int>> order_; // borrows the compounds
  QHash<long, std::vector<int>> byTarget_;          // indices into sources_, ascending
  std::vector<FigObject *> sources_;                // borrows: lines with links, in walk order
};

Index &theIndex() {
  static Index index;
  return index;
}

} // namespace

ClonesStandIn::ClonesStandIn() {
  ++clonesStandingIn;
}

ClonesStandIn::~ClonesStandIn() {
  --clonesStandingIn;
}

bool placeOf(QList<FigObject *> *root, FigObject *obj, Place *out) {
  Index *index = theIndex().usable(root);
  return index && index->checkedPlace(obj, out);
}

bool compoundOrder(QList<FigObject *> *root, FigCompound *c, std::pair<int, int> *out) {
  Index *index = theIndex().usable(root);
  return index && index->order(c, out);
}

bool keptPlaceOf(QList<FigObject *> *root, FigObject *obj, Place *out) {
  Index *index = theIndex().kept(root);
  return index && index->checkedPlace(obj, out);
}

bool keptCompoundOrder(QList<FigObject *> *root, FigCompound *c, std::pair<int, int> *out) {
  Index *index = theIndex().kept(root);
  return index && index->order(c, out);
}

bool linkSources(QList<FigObject *> *root, const QList<long> &ids, QList<FigObject *> *out) {
  Index *index = theIndex().usable(root);
  return index && index->sources(ids, out);
}

bool keptLinkSources(QList<FigObject *> *root, const QList<long> &ids, QList<FigObject *> *out) {
  Index *index = theIndex().kept(root);
  return index && index->sources(ids, out);
}

} // namespace drawingindex
