#include "model/u_compound.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/drawingIndex.h"
#include "model/globals.h"
#include "model/hooks.h"

#include <QSet>

#include <algorithm>

namespace {

// The objects a walk looks for: a few are compared directly, since hashing
// every member of every compound of a large drawing costs more than a handful
// of pointer comparisons.
struct Wanted {
  explicit Wanted(const QList<FigObject *> &objects) {
    if (objects.size() <= 8)
      few = objects;
    else
      many = QSet<FigObject *>(objects.cbegin(), objects.cend());
    small = objects.size() <= 8;
  }
  bool contains(FigObject *m) const {
    if (small) {
      for (FigObject *w : few)
        if (w == m)
          return true;
      return false;
    }
    return many.contains(m);
  }
  bool small = true;
  QList<FigObject *> few;
  QSet<FigObject *> many;
};

bool holdsAny(const FigCompound *c, const Wanted &wanted) {
  if (!c->members)
    return false;
  for (FigObject *m : std::as_const(*c->members))
    if (wanted.contains(m))
      return true;
  return false;
}

// Members before the compounds that hold them.
void recomputeHolders(CFigContext *ctx, QList<FigObject *> *list, const Wanted &wanted) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    FigCompound *c = asCompound(obj);
    if (!c)
      continue;
    recomputeHolders(ctx, c->members, wanted);
    if (holdsAny(c, wanted))
      recomputeCompoundBounds(ctx, c);
  }
}

void collectHolders(QList<FigObject *> *list, const Wanted &wanted, QSet<FigCompound *> &seen,
                    QList<FigCompound *> *out) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    FigCompound *c = asCompound(obj);
    if (!c)
      continue;
    if (!seen.contains(c) && holdsAny(c, wanted)) {
      seen.insert(c);
      out->append(c);
    }
    collectHolders(c->members, wanted, seen, out);
  }
}

const KnownHolders *knownHolders = nullptr; // borrows, set by KnownHoldersScope

// The holders of the objects from knownHolders, in the order a walk meets
// them (after their members with postOrder, else before); false when
// one of the objects is not listed there.
bool holdersFromKnown(const QList<FigObject *> &objects, bool postOrder,
                      QList<FigCompound *> *out) {
  if (!knownHolders)
    return false;
  QList<FigCompound *> found;
  for (FigObject *obj : objects) {
    auto it = knownHolders->holderOf.constFind(obj);
    if (it == knownHolders->holderOf.constEnd())
      return false;
    FigCompound *h = it.value();
    if (!h)
      continue;
    if (!knownHolders->order.contains(h))
      return false;
    if (!found.contains(h))
      found.append(h);
  }
  std::sort(found.begin(), found.end(), [postOrder](FigCompound *a, FigCompound *b) {
    const auto &ra = knownHolders->order.value(a);
    const auto &rb = knownHolders->order.value(b);
    return postOrder ? ra.second < rb.second : ra.first < rb.first;
  });
  *out = found;
  return true;
}

// The same from the index kept for the drawing, when it can answer for
// every object. Objects not in the drawing make it decline: the walk finds
// no holder for them, and the answer must be the walk's.
bool holdersFromIndex(QList<FigObject *> *root, const QList<FigObject *> &objects, bool postOrder,
                      QList<FigCompound *> *out) {
  // For a few objects (the lines following one moved object) the walk
  // answers at less than building the index would cost: only an index
  // already built is asked.
  const bool few = objects.size() <= drawingindex::FEW_FOR_BUILDING;
  QList<std::pair<int, FigCompound *>> found;
  for (FigObject *obj : objects) {
    drawingindex::Place place;
    if (few ? !drawingindex::keptPlaceOf(root, obj, &place)
            : !drawingindex::placeOf(root, obj, &place))
      return false;
    FigCompound *h = place.holder;
    if (!h)
      continue;
    std::pair<int, int> rank;
    if (few ? !drawingindex::keptCompoundOrder(root, h, &rank)
            : !drawingindex::compoundOrder(root, h, &rank))
      return false;
    const std::pair<int, FigCompound *> entry{postOrder ? rank.second : rank.first, h};
    if (!found.contains(entry))
      found.append(entry);
  }
  std::sort(found.begin(), found.end());
  out->clear();
  for (const auto &entry : std::as_const(found))
    out->append(entry.second);
  return true;
}

struct PlaceWalk {
  QSet<FigObject *> wanted;
  QHash<FigObject *, ObjectPlace> *places;
  QHash<FigCompound *, std::pair<int, int>> ranks;
  int pre = 0;
  int post = 0;

  void walk(QList<FigObject *> *list, FigCompound *holder) {
    if (!list)
      return;
    for (qsizetype i = 0; i < list->size(); ++i) {
      FigObject *obj = list->at(i);
      if (wanted.contains(obj) && !places->contains(obj))
        places->insert(obj, ObjectPlace{list, i, holder});
      if (FigCompound *c = asCompound(obj)) {
        const int before = pre++;
        walk(c->members, c);
        ranks.insert(c, {before, post++});
      }
    }
  }
};

} // namespace

KnownHoldersScope::KnownHoldersScope(const KnownHolders *known) : previous_(knownHolders) {
  knownHolders = known;
}

KnownHoldersScope::~KnownHoldersScope() {
  knownHolders = previous_;
}

void findObjectPlaces(CFigContext *ctx, const QList<FigObject *> &objects,
                      QHash<FigObject *, ObjectPlace> *places,
                      QHash<FigCompound *, std::pair<int, int>> *order) {
  if (!ctx || !places || !order)
    return;
  PlaceWalk w;
  w.wanted = QSet<FigObject *>(objects.cbegin(), objects.cend());
  w.places = places;
  w.walk(&ctx->drawing.objects, nullptr);
  for (const ObjectPlace &p : std::as_const(*places))
    if (p.holder && w.ranks.contains(p.holder))
      order->insert(p.holder, w.ranks.value(p.holder));
}

bool isCompoundOpen(CFigContext *ctx) {
  return ctx && ctx->workingRoot;
}

int open_compound(CFigContext *ctx, FigCompound *c) {
  if (!ctx || !c)
    return 1;
  ctx->curObject = nullptr;
  ctx->workingRoot = c->members;
  c->tagged = false;
  c->marked = 0;
  set_tags(c->members, false);
  // Markers go on for the objects of the new working root; the repaint below
  // draws them.
  pointmarker_shown = true;
  if (c->members)
    for (FigObject *obj : std::as_const(*c->members))
      if (obj && obj->marked == 0)
        obj->marked = 1;
  hooks::redisplayCanvas(ctx);
  return 1;
}

FigCompound *getEnclosingCompound(CFigContext *, QList<FigObject *> *top, FigObject *obj) {
  return getParentCompound(top, obj);
}

FigCompound *getEnclosingCompound(FigCompound *root, FigObject *obj) {
  if (!root || !root->members)
    return nullptr;
  for (FigObject *m : std::as_const(*root->members))
    if (m == obj)
      return root;
  for (FigObject *m : std::as_const(*root->members))
    if (FigCompound *inner = asCompound(m))
      if (FigCompound *found = getEnclosingCompound(inner, obj))
        return found;
  return nullptr;
}

bool isAllMembersOnHiddenLayer(CFigContext *ctx, FigCompound *c) {
  if (!c || !c->members)
    return true;
  for (FigObject *m : std::as_const(*c->members)) {
    if (!m)
      continue;
    if (FigCompound *inner = asCompound(m)) {
      if (!isAllMembersOnHiddenLayer(ctx, inner))
        return false;
    } else if (!ctx || m->depth < 0 || m->depth >= FIG_DEPTH_COUNT || ctx->activeLayers[m->depth]) {
      return false;
    }
  }
  return true;
}

void close_compound(CFigContext *ctx, bool redraw) {
  if (!ctx)
    return;
  QList<FigObject *> *top = &ctx->drawing.objects;
  set_tags(ctx->workingRoot, false);
  FigCompound *c = getCompoundByObjectList(top, ctx->workingRoot);
  if (!c) {
    ctx->curObject = nullptr;
    // A working root that no compound of the drawing holds must not outlive
    // this call.
    ctx->workingRoot = nullptr;
    return;
  }
  FigCompound *holder = getEnclosingCompound(ctx, top, c);
  ctx->curObject = c;
  c->tagged = true;
  c->marked = 1;
  // An emptied compound keeps its old bounds; undoing the deletions puts the
  // members back.
  if (c->members && !c->members->isEmpty())
    recomputeCompoundBounds(ctx, c);
  ctx->workingRoot = holder ? holder->members : nullptr;
  if (redraw)
    hooks::redisplayCanvas(ctx);
}

void recomputeCompoundBounds(CFigContext *ctx, FigCompound *c) {
  c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, true,
               true);
}

void recalculateOpenCompoundBounds(CFigContext *ctx) {
  if (!ctx || !ctx->workingRoot)
    return;
  QList<FigObject *> *top = &ctx->drawing.objects;
  FigCompound *c = getCompoundByObjectList(top, ctx->workingRoot);
  while (c) {
    // An emptied compound keeps its corners, as closing it does.
    if (c->members && !c->members->isEmpty())
      recomputeCompoundBounds(ctx, c);
    c = getEnclosingCompound(ctx, top, c);
  }
}

void recalculateHolderBounds(CFigContext *ctx, FigObject *obj) {
  if (!ctx || !obj)
    return;
  QList<FigObject *> one{obj};
  recalculateCompoundBoundsOfParents(ctx, &one);
}

void recalculateCompoundBoundsOfParents(CFigContext *ctx, QList<FigObject *> *objects) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  QList<FigCompound *> known;
  if (holdersFromKnown(*objects, true, &known) ||
      (!knownHolders && holdersFromIndex(&ctx->drawing.objects, *objects, true, &known))) {
    for (FigCompound *c : std::as_const(known))
      recomputeCompoundBounds(ctx, c);
    return;
  }
  const Wanted wanted(*objects);
  recomputeHolders(ctx, &ctx->drawing.objects, wanted);
}

void collectParentCompounds(CFigContext *ctx, QList<FigObject *> *objects,
                            QList<FigCompound *> *out) {
  if (!ctx || !objects || !out || objects->isEmpty())
    return;
  QList<FigCompound *> known;
  if (holdersFromKnown(*objects, false, &known) ||
      (!knownHolders && holdersFromIndex(&ctx->drawing.objects, *objects, false, &known))) {
    for (FigCompound *c : std::as_const(known))
      if (!out->contains(c))
        out->append(c);
    return;
  }
  const Wanted wanted(*objects);
  QSet<FigCompound *> seen(out->cbegin(), out->cend());
  collectHolders(&ctx->drawing.objects, wanted, seen, out);
}

void close_compounds_leaving(CFigContext *ctx, FigObject *obj, bool membersStay) {
  if (!ctx || !obj)
    return;
  FigCompound *c = asCompound(obj);
  if (c) {
    bool closed = false;
    while (ctx->workingRoot && (ctx->workingRoot == c->members ||
                                getCompoundByObjectList(c->members, ctx->workingRoot))) {
      close_compound(ctx, false);
      closed = true;
    }
    if (closed)
      hooks::redisplayCanvas(ctx);
  }
  if (!ctx->curObject)
    return;
  if (ctx->curObject == obj ||
      (c && !membersStay && c->members && isInList(c->members, ctx->curObject, false)))
    ctx->curObject = nullptr;
}
