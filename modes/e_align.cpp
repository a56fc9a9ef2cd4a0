// Aligning the tagged objects.
#include "modes/e_align.h"

#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/listBounds.h"
#include "model/u_undo.h"
#include "model/w_layers.h"
#include "model/workPacing.h"
#include "modes/e_compound.h"
#include "render/u_bound.h"
#include "render/u_draw_spline.h"
#include "render/u_redraw.h"

#include <QHash>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Box = AlignMeasures::Box;

// Texts are measured to their baselines throughout, so that aligning texts
// lines up their baselines whichever one is the reference.
Box boundsOf(CFigContext *ctx, FigObject *obj) {
  Box b;
  obj->getBounds(ctx, &b.xmin, &b.ymin, &b.xmax, &b.ymax, false, true);
  return b;
}

// The sides of the boxes an alignment choice reads (see shift): its low
// side, its high side or both.
unsigned sidesRead(int choice, unsigned low, unsigned high) {
  switch (choice) {
  case 1:
    return low;
  case 2:
    return low | high;
  case 3:
    return high;
  default:
    return 0;
  }
}

bool onVisibleDepth(CFigContext *ctx, FigObject *obj) {
  if (obj->objectType == O_COMPOUND)
    return any_active_in_compound(ctx, static_cast<FigCompound *>(obj));
  return obj->depth < 0 || obj->depth >= FIG_DEPTH_COUNT || ctx->activeLayers[obj->depth];
}

// The move that brings [lo, hi] to [refLo, refHi] by one alignment choice.
int shift(int choice, int refLo, int refHi, int lo, int hi) {
  switch (choice) {
  case 1:
    return refLo - lo;
  case 2:
    return (refLo + (refHi - refLo) / 2) - (lo + (hi - lo) / 2);
  case 3:
    return refHi - hi;
  default:
    return 0;
  }
}

} // namespace

// The lines and splines of the drawing that carry links, by the id their
// links name, and the first object of the drawing with each id (as a search
// of the drawing finds it); built in one walk so that neither the followers
// of an aligned object nor the targets of the links it carries are searched
// for in the whole drawing once per object. The walks take a pacing step
// per object; complete() says whether they ran to the end.
class AlignLinks {
public:
  explicit AlignLinks(QList<FigObject *> *top) {
    walkTree(top, [this](FigObject *obj) {
      if (!complete_ || !(complete_ = pacing::step()))
        return;
      FigPath *path = pathOf(obj);
      if (!path)
        return;
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link) {
          anyLink_ = true;
          if (p->link->targetObjId != -1)
            byTarget_[p->link->targetObjId].append(obj);
        }
    });
    // The targets are looked up only when some link names one: a drawing
    // without links is not filed by id.
    if (byTarget_.isEmpty())
      return;
    walkTree(top, [this](FigObject *obj) {
      if (!complete_ || !(complete_ = pacing::step()))
        return;
      if (obj->id != -1 && !firstById_.contains(obj->id))
        firstById_.insert(obj->id, obj);
    });
  }
  bool complete() const { return complete_; }
  bool isEmpty() const { return byTarget_.isEmpty(); }
  // Whether any point of the drawing is linked, to an object or not.
  bool anyLink() const { return anyLink_; }

  // The objects linked to obj (to anything inside it, for a compound) that
  // are not in `moving`, once each.
  QList<FigObject *> followersOf(FigObject *obj, const QSet<FigObject *> &moving) const {
    QList<FigObject *> out;
    QSet<FigObject *> seen;
    auto collect = [&](FigObject *o) {
      const auto it = byTarget_.constFind(o->id);
      if (o->id == -1 || it == byTarget_.cend())
        return;
      for (FigObject *source : *it)
        if (!moving.contains(source) && !seen.contains(source)) {
          seen.insert(source);
          out.append(source);
        }
    };
    collect(obj);
    walkTree(membersOf(obj), collect);
    return out;
  }

  // The targets of the links obj carries (its members' at any depth) that
  // are in the drawing.
  QList<FigObject *> targetsOf(FigObject *obj) const {
    QList<FigObject *> out;
    auto collect = [&](FigObject *o) {
      FigPath *path = pathOf(o);
      if (!path)
        return;
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link)
          if (FigObject *target = firstById_.value(p->link->targetObjId, nullptr))
            if (!out.contains(target))
              out.append(target);
    };
    collect(obj);
    walkTree(membersOf(obj), collect);
    return out;
  }

private:
  QHash<long, QList<FigObject *>> byTarget_; // borrows the objects
  QHash<long, FigObject *> firstById_;       // borrows the objects
  bool anyLink_ = false;
  bool complete_ = true;
};

namespace {

// Whether obj (or anything inside it) has a point linked to an object.
bool carriesLinks(FigObject *obj) {
  bool found = false;
  auto look = [&found](FigObject *o) {
    if (found)
      return;
    if (FigPath *path = pathOf(o))
      for (FigPoint *p = path->points; p && !found; p = p->next)
        found = p->link != nullptr;
  };
  look(obj);
  walkTree(membersOf(obj), look);
  return found;
}

} // namespace

bool measure_alignment(CFigContext *ctx, AlignMeasures *out) {
  if (!ctx || !out)
    return false;
  out->halign = cur_halign;
  out->valign = cur_valign;
  out->tagged.clear();
  out->boxes.clear();
  // Only the sides the choices read are measured, exactly: the others may
  // lie inside the objects, so working out a whole curve or a head that
  // cannot reach a side read is spared.
  const unsigned sides =
      sidesRead(out->halign, SIDE_XMIN, SIDE_XMAX) | sidesRead(out->valign, SIDE_YMIN, SIDE_YMAX);
  // No choice: nothing moves.
  if (sides == 0)
    return false;
  get_tagged_objects(ctx->getWorkingRoot(), &out->tagged);
  if (out->tagged.isEmpty())
    return false;

  // Every tagged object is measured once: its box places it and, with no
  // current object, widens the reference, which is the union of them all
  // (hidden depths included). Measuring each object a second time for the
  // reference doubled the cost of aligning a whole big figure.
  out->boxes.resize(size_t(out->tagged.size()));
  bounds::Box all;
  for (qsizetype i = 0; i < out->tagged.size(); ++i) {
    if (!pacing::step())
      return false;
    Box &b = out->boxes[size_t(i)];
    bound_sides(ctx, out->tagged.at(i), sides, &b.xmin, &b.ymin, &b.xmax, &b.ymax);
    all.add(b.xmin, b.ymin, b.xmax, b.ymax);
  }
  Box &ref = out->reference;
  if (ctx->curObject)
    ref = boundsOf(ctx, ctx->curObject);
  else
    all.store(&ref.xmin, &ref.ymin, &ref.xmax, &ref.ymax);

  // What the move needs of the drawing as it is now, found here so that
  // moving a whole big figure is left with the change itself.
  auto links = std::make_shared<const AlignLinks>(&ctx->drawing.objects);
  if (!links->complete())
    return false;
  out->links = std::move(links);
  // Each object that moves, its move and where it lies before and after:
  // its box moved with it.
  QList<FigObject *> one{nullptr};
  out->moving.clear();
  out->offsets.clear();
  out->moving.reserve(out->tagged.size());
  out->offsets.reserve(out->tagged.size());
  out->anyMove = false;
  out->before = out->after = QRect();
  for (qsizetype i = 0; i < out->tagged.size(); ++i) {
    if (!pacing::step())
      return false;
    FigObject *obj = out->tagged.at(i);
    if (!onVisibleDepth(ctx, obj))
      continue;
    const Box &b = out->boxes[size_t(i)];
    const int dy = shift(out->valign, ref.ymin, ref.ymax, b.ymin, b.ymax);
    const int dx = shift(out->halign, ref.xmin, ref.xmax, b.xmin, b.xmax);
    out->moving.append(obj);
    out->offsets.append(QPoint(dx, dy));
    out->anyMove = out->anyMove || dx != 0 || dy != 0;
    one.first() = obj;
    const QRect r = objectsRepaintArea(ctx, one);
    out->before |= r;
    out->after |= r.translated(dx, dy);
  }
  return !pacing::stopped();
}

void align_tagged_objects(CFigContext *ctx) {
  AlignMeasures measures;
  if (measure_alignment(ctx, &measures))
    apply_alignment(ctx, measures);
}

namespace {

// Runs the step, repaints and records it. One repaint of where the objects
// were and where they went, with nothing left out: a repaint that leaves a
// list out asks the list about every object of the area, which costs the
// drawing's size squared when everything is aligned.
void finishAlignment(CFigContext *ctx, const AlignMeasures &measures, QList<ActionItem *> *step,
                     const QList<FigObject *> &followers) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  QRect area = measures.before;
  if (!followers.isEmpty())
    area |= objectsRepaintArea(ctx, followers);
  executeActions(ctx, step);
  for (ActionItem *action : std::as_const(*step))
    action->parentList = root;
  // Inside an opened compound the compound's corners follow its members.
  checkForUpdateCompoundArea(ctx, step->first()->object, root);
  // The followers and the compounds around them, as the moves left them;
  // the objects moved on their own lie where their boxes went.
  QList<FigObject *> after;
  for (ActionItem *action : std::as_const(*step))
    if (!dynamic_cast<SpreadMoveAction *>(action)) {
      after.append(action->object);
      after.append(action->objects);
      after.append(action->refreshObjects);
    }
  area |= measures.after;
  if (!after.isEmpty())
    area |= objectsRepaintArea(ctx, after);
  const int m = refreshMargin(ctx);
  // The moved objects reach the area: a whole figure's worth of them goes
  // to the sliced paint without every object being tested against it. One
  // action of every move holds them in their order already.
  QList<FigObject *> moved;
  if (step->size() == 1 && dynamic_cast<SpreadMoveAction *>(step->first())) {
    moved = step->first()->objects;
  } else {
    for (ActionItem *action : std::as_const(*step))
      if (action->objects.isEmpty())
        moved.append(action->object);
      else
        moved.append(action->objects);
  }
  refresh_area_holding(ctx, area.left() - m, area.top() - m, area.right() + m, area.bottom() + m,
                       moved);
  ctx->undoQueue.addActionList(step);
}

} // namespace

void apply_alignment(CFigContext *ctx, AlignMeasures &measures) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  if (!measures.links || measures.moving.size() != measures.offsets.size())
    return;
  // Objects already in place: no step, and the document stays unmodified.
  if (!measures.anyMove)
    return;
  const QList<FigObject *> &moves = measures.moving;
  const QList<QPoint> &offsets = measures.offsets;

  // The objects moving with their own move, at any depth: a linked line
  // among them carries its own points.
  const AlignLinks &sources = *measures.links;
  QSet<FigObject *> moving;
  if (!sources.isEmpty())
    for (FigObject *obj : moves) {
      moving.insert(obj);
      walkTree(membersOf(obj), [&moving](FigObject *o) { moving.insert(o); });
    }

  auto *step = new QList<ActionItem *>;
  // The followers, where they are before the step: the moving objects'
  // area was measured with them.
  QList<FigObject *> before;
  // A move's first execute looks up the target of every link its object
  // carries in the move's parent list: there it is handed just those
  // targets, then the working root again, which undo and redo use.
  std::vector<QList<FigObject *>> targets;
  if (!sources.anyLink()) {
    // No line is linked anywhere: one action takes every move as measured.
    auto *run = new SpreadMoveAction(root);
    run->take(std::move(measures.moving), std::move(measures.offsets));
    step->append(run);
  } else {
    targets.resize(size_t(moves.size()));
    // Objects with no link to or from them share one action per run of
    // them, in the order of the moves: a figure's worth of single moves cost
    // an allocation and a walk of the undo step each.
    SpreadMoveAction *run = nullptr; // borrows: the step's last action while it takes objects
    for (qsizetype i = 0; i < moves.size(); ++i) {
      FigObject *obj = moves.at(i);
      const QPoint d = offsets.at(i);
      QList<FigObject *> followers;
      if (!sources.isEmpty())
        followers = sources.followersOf(obj, moving);
      if (followers.isEmpty() && !carriesLinks(obj)) {
        if (!run) {
          run = new SpreadMoveAction(root);
          // Room for the rest once: most alignments make a single run.
          if (step->isEmpty())
            run->reserve(moves.size() - i);
          step->append(run);
        }
        run->add(obj, d.x(), d.y());
        continue;
      }
      run = nullptr;
      auto *action = new TranslateAction(root, obj, d.x(), d.y(), &followers);
      if (!sources.isEmpty()) {
        targets[size_t(i)] = sources.targetsOf(obj);
        action->parentList = &targets[size_t(i)];
      }
      step->append(action);
      before.append(followers);
    }
  }
  finishAlignment(ctx, measures, step, before);
}
