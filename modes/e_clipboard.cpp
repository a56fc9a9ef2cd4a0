#include "modes/e_clipboard.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_compound.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"
#include "render/markers.h"
#include "render/u_bound.h"
#include "render/u_redraw.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

namespace {

// The document a paste is placing into. The gesture state is program-wide,
// so a press or a tool change may reach the handlers from another document:
// they always finish the paste in this one.
CFigContext *pasteContext = nullptr; // borrows: the document, while pasting

void deleteListAndObjects(QList<FigObject *> *list) {
  if (!list)
    return;
  deleteObjectList(list);
  delete list;
}

// Every link of a pasted set targets a member of the set, which moves along:
// no point may stay behind as anchored.
void unanchorLinks(FigObject *obj) {
  FigPath *path = nullptr;
  if (obj->objectType == O_POLYLINE)
    path = static_cast<FigLine *>(obj);
  else if (obj->objectType == O_SPLINE)
    path = static_cast<FigSpline *>(obj);
  if (!path)
    return;
  for (FigPoint *p = path->points; p; p = p->next)
    if (p->link)
      p->link->anchored = false;
}

// Deletes the objects from the working root as one action, recorded as one
// step.
void deleteAsOneStep(CFigContext *ctx, const QList<FigObject *> &objects) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  // One object goes by itself: its search for the lines linked to it ends
  // once it has met them all (at once when none is), where taking many out
  // together may walk every line of the drawing once.
  ActionItem *action = objects.size() == 1
                           ? static_cast<ActionItem *>(new DeleteAction(objects.first(), root))
                           : new DeleteObjectsAction(objects, root);
  action->execute(ctx);
  ctx->undoQueue.addAction(action);
}

// A cut of up to this many objects makes its copies at once; a larger one
// leaves them to slices after it, so that the cut itself stays short.
constexpr qsizetype COPIES_AT_ONCE = 500;
// How long one slice of the clipboard's work runs.
constexpr qint64 COPY_SLICE_NS = 8'000'000;

// The clipboard's copies of a large cut, made a slice at a time from the
// objects the cut's step took out of the drawing. The step keeps them as the
// cut left them until it puts them back (undo) or frees them, and calls
// before either: the copies still to make are then made at once.
struct CutCopies {
  QList<FigObject *> sources;            // borrows: the objects held by `step`
  QHash<FigPoint *, FigLink *> detached; // borrows: link records held by `step`, by point
  QList<FigObject *> *clones = nullptr;  // owns the list and the copies made so far
  DeleteObjectsAction *step = nullptr;   // borrows: in its document's history
  qsizetype next = 0;
};
CutCopies *cutCopies = nullptr; // owns
// Copies the clipboard gave up, freed a slice at a time, first made first.
QList<FigObject *> retired; // owns the objects
qsizetype retiredNext = 0;
QTimer *sliceTimer = nullptr; // owns, for the program's life
int slicesRun = 0;

// The copy of source as it was before the cut: the cut detached the links
// its points held to objects taken out before it, and the copy keeps them.
FigObject *copyAsBeforeCut(FigObject *source, const QHash<FigPoint *, FigLink *> &detached) {
  QList<FigObject *> tree{source};
  QList<FigPoint *> relinked;
  if (!detached.isEmpty())
    walkTree(&tree, [&](FigObject *obj) {
      if (FigPath *path = pathOf(obj))
        for (FigPoint *p = path->points; p; p = p->next)
          if (!p->link)
            if (FigLink *link = detached.value(p, nullptr)) {
              p->link = link;
              relinked.append(p);
            }
    });
  FigObject *copy = source->clone();
  for (FigPoint *p : std::as_const(relinked))
    p->link = nullptr;
  QList<FigObject *> copyTree{copy};
  set_tags(&copyTree, false);
  return copy;
}

bool spent(const QElapsedTimer &clock, qint64 budgetNs) {
  return budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs;
}

// Makes copies until all are made or budgetNs has passed (at least one);
// once all are, they become the clipboard. Negative budget: all at once.
void makeCutCopies(const QElapsedTimer &clock, qint64 budgetNs) {
  CutCopies *c = cutCopies;
  if (!c)
    return;
  do {
    if (c->next < c->sources.size()) {
      FigObject *source = c->sources[c->next++];
      c->clones->append(source ? copyAsBeforeCut(source, c->detached) : nullptr);
    }
  } while (c->next < c->sources.size() && !spent(clock, budgetNs));
  if (c->next < c->sources.size())
    return;
  c->step->beforeObjectsLeave = nullptr;
  QList<FigObject *> *clones = c->clones;
  delete c;
  cutCopies = nullptr;
  resolveLinkPoints(clones);
  deleteDanglingLinks(clones, clones, false);
  clipObjects = clones;
}

void makeCutCopiesNow() {
  QElapsedTimer clock;
  clock.start();
  makeCutCopies(clock, -1);
}

void freeRetired(const QElapsedTimer &clock, qint64 budgetNs) {
  // A few at a time between looks at the clock: most are freed in well
  // under a microsecond.
  while (retiredNext < retired.size() && !spent(clock, budgetNs)) {
    const qsizetype end = qMin(retired.size(), retiredNext + 64);
    for (; retiredNext < end; ++retiredNext)
      delete retired[retiredNext];
  }
  if (retiredNext == retired.size()) {
    retired = QList<FigObject *>();
    retiredNext = 0;
  }
}

void runSlice() {
  ++slicesRun;
  QElapsedTimer clock;
  clock.start();
  makeCutCopies(clock, COPY_SLICE_NS);
  freeRetired(clock, COPY_SLICE_NS);
  if (!cutCopies && retired.isEmpty())
    sliceTimer->stop();
}

void startSlices() {
  if (!sliceTimer) {
    sliceTimer = new QTimer;
    sliceTimer->setInterval(0);
    QObject::connect(sliceTimer, &QTimer::timeout, runSlice);
  }
  if (!sliceTimer->isActive())
    sliceTimer->start();
}

// Frees the list and its objects: those of a large list later, in slices.
void retire(QList<FigObject *> *list) {
  if (!list)
    return;
  if (list->size() <= COPIES_AT_ONCE) {
    deleteListAndObjects(list);
    return;
  }
  retired.append(*list);
  delete list;
  startSlices();
}

// Gives up the copies of a cut not yet all made.
void dropCutCopies() {
  CutCopies *c = cutCopies;
  if (!c)
    return;
  c->step->beforeObjectsLeave = nullptr;
  cutCopies = nullptr;
  retire(c->clones);
  delete c;
}

void startCutCopies(DeleteObjectsAction *step, const QList<FigObject *> &sources) {
  auto *c = new CutCopies;
  c->sources = sources;
  c->step = step;
  c->clones = new QList<FigObject *>;
  c->clones->reserve(sources.size());
  for (FigLink *link : std::as_const(step->removedLinks))
    if (link && link->srcPoint)
      c->detached.insert(link->srcPoint, link);
  cutCopies = c;
  step->beforeObjectsLeave = makeCutCopiesNow;
  startSlices();
}

// Ends the paste gesture: no handler, no moving list, no previous frame.
void endPaste(CFigContext *ctx) {
  clearCanvasHandlers();
  if (ctx) {
    elastic_endListPreview(ctx);
    delete ctx->movingObjects; // the list only: its objects are placed or freed
    ctx->movingObjects = nullptr;
  }
  deleteObjectList(&oldElasticObjectList);
  reset_action_on();
  pasteContext = nullptr;
}

// Clones tagged (the tagged objects, gathered by the caller), then deletes
// them as one step; taken as for cutCopyTaggedOjects.
QList<FigObject *> *cutCopyObjects(CFigContext *ctx, QList<FigObject *> tagged,
                                   QList<FigObject *> *taken);

} // namespace

void setClipboard(QList<FigObject *> *objects) {
  dropCutCopies();
  if (clipObjects == objects)
    return;
  retire(clipObjects);
  clipObjects = objects;
}

void emptyClipboardNow() {
  setClipboard(nullptr);
  QElapsedTimer clock;
  clock.start();
  freeRetired(clock, -1);
}

QList<FigObject *> *clipboardObjects() {
  makeCutCopiesNow();
  return clipObjects;
}

bool clipboardHolds() {
  return cutCopies || (clipObjects && !clipObjects->isEmpty());
}

bool clipboardBusy() {
  return cutCopies || !retired.isEmpty();
}

bool clipboardCopying() {
  return cutCopies;
}

int clipboardSlices() {
  return slicesRun;
}

bool cutToClipboard(CFigContext *ctx, QList<FigObject *> *taken) {
  if (!ctx)
    return false;
  QList<FigObject *> tagged;
  get_tagged_objects(ctx->getWorkingRoot(), &tagged);
  if (tagged.isEmpty())
    return false;
  if (tagged.size() <= COPIES_AT_ONCE) {
    QList<FigObject *> *clones = cutCopyObjects(ctx, std::move(tagged), taken);
    set_tags(clones, false);
    setClipboard(clones);
    return true;
  }
  setClipboard(nullptr);
  auto *step = new DeleteObjectsAction(tagged, ctx->getWorkingRoot());
  step->execute(ctx);
  // Before the history takes the step: one it lets go at once makes the
  // copies on its way out.
  startCutCopies(step, tagged);
  ctx->undoQueue.addAction(step);
  if (taken)
    *taken = std::move(tagged);
  return true;
}

QList<FigObject *> *cutCopyTaggedOjects(CFigContext *ctx, QList<FigObject *> *taken) {
  if (!ctx)
    return nullptr;
  QList<FigObject *> tagged;
  get_tagged_objects(ctx->getWorkingRoot(), &tagged);
  if (tagged.isEmpty())
    return nullptr;
  return cutCopyObjects(ctx, std::move(tagged), taken);
}

namespace {

QList<FigObject *> *cutCopyObjects(CFigContext *ctx, QList<FigObject *> tagged,
                                   QList<FigObject *> *taken) {
  // All clones are taken before the first deletion: deleting an object
  // detaches the links that point at it, also those of tagged objects that
  // are still to be cloned.
  QList<FigObject *> *clones = cloneObjects(&tagged);
  deleteDanglingLinks(clones, clones, false);
  deleteAsOneStep(ctx, tagged);
  if (taken)
    *taken = std::move(tagged);
  return clones;
}

} // namespace

QList<FigObject *> *cutTaggedOjects(CFigContext *ctx) {
  if (!ctx)
    return nullptr;
  auto *tagged = new QList<FigObject *>;
  get_tagged_objects(ctx->getWorkingRoot(), tagged);
  // Nothing tagged: no step, and the document stays unmodified.
  if (!tagged->isEmpty())
    deleteAsOneStep(ctx, *tagged);
  return tagged;
}

void startFloatingCopies(CFigContext *ctx, QList<FigObject *> *source, const QPoint *at,
                         CanvasProc place, CanvasProc cancel,
                         const std::function<void(QList<FigObject *> *clones)> &prepare) {
  if (!ctx || !source || source->isEmpty())
    return;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  set_action_on();
  pasteContext = ctx;
  delete ctx->movingObjects;
  ctx->movingObjects = cloneObjectsAndMaintainLinks(ctx, source);
  QList<FigObject *> *moving = ctx->movingObjects;
  applyFunction(moving, unanchorLinks);
  if (prepare)
    prepare(moving);

  clearCanvasHandlers();
  canvas_leftbut_proc = place;
  canvas_middlebut_proc = cancel;
  deleteObjectList(&oldElasticObjectList);
  elastic_forgetGesture();
  canvas_locmove_proc2 = elastic_moveobjects;

  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, moving, &xmin, &ymin, &xmax, &ymax, false, true, true);
  fix_x = (xmax - xmin) / 2 + xmin;
  fix_y = (ymax - ymin) / 2 + ymin;

  // While they follow the pointer the clones belong to the drawing, at their
  // source place; each frame shows them moved.
  for (FigObject *clone : std::as_const(*moving))
    list_add(ctx, root, clone);
  elastic_moveobjects(ctx, moving, at ? at->x() : fix_x, at ? at->y() : fix_y);
}

CFigContext *floatingCopiesDocument() {
  return pasteContext && pasteContext->movingObjects ? pasteContext : nullptr;
}

QList<FigObject *> placeFloatingCopies(CFigContext *ctx, int x, int y, bool tag) {
  const QList<FigObject *> placed = placeMovingClones(ctx, x, y, tag);
  endPaste(ctx);
  return placed;
}

void dropFloatingCopies() {
  CFigContext *ctx = pasteContext;
  if (ctx && ctx->movingObjects) {
    elastic_endListPreview(ctx);
    QList<FigObject *> *moving = ctx->movingObjects;
    // From the last clone: each is found and taken off at the list's end.
    for (auto it = moving->crbegin(); it != moving->crend(); ++it)
      list_delete(ctx, ctx->getWorkingRoot(), *it);
    // Neither the last frame nor a clone painted at its source place by a
    // redraw meanwhile stays on the screen.
    refresh_obj_area(ctx, &oldElasticObjectList, moving, nullptr);
    deleteObjectList(moving);
  }
  endPaste(ctx);
}

void clippaste_selected(CFigContext *ctx, int x, int y) {
  QList<FigObject *> *clip = clipboardObjects();
  if (!ctx || !clip || clip->isEmpty())
    return;
  QList<FigObject *> untagged;
  get_tagged_objects(ctx->getWorkingRoot(), &untagged);
  // Only their markers change: on a marker layer the objects are not
  // painted again.
  changeMarkers(ctx, untagged, [&untagged] {
    for (FigObject *obj : std::as_const(untagged)) {
      obj->tagged = false;
      obj->marked = 1;
    }
  });
  const QPoint at(x, y);
  startFloatingCopies(ctx, clip, &at, placeClipOjects, cancel_clipdragging);
}

void placeClipOjects(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  // A press in another document does not carry the clones over: the paste
  // is given up where it began.
  if (ctx != pasteContext) {
    cancel_clipdragging(ctx, x, y);
    return;
  }
  const QList<FigObject *> placed = placeFloatingCopies(ctx, x, y, true);
  modehooks::selectCommand(previous_command);
  if (placed.size() == 1) {
    ctx->curObject = placed.first();
    modehooks::showAttributesBar(ctx, placed.first());
  }
}

void cancel_clipdragging(CFigContext *, int, int) {
  dropFloatingCopies();
  modehooks::switchCommand(previous_command);
}

void pasteDocumentClosing(CFigContext *ctx) {
  if (!ctx || ctx != pasteContext)
    return;
  // The clones lie in the closing document's drawing and go with it.
  endPaste(ctx);
}
