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

} // namespace

void setClipboard(QList<FigObject *> *objects) {
  if (clipObjects == objects)
    return;
  deleteListAndObjects(clipObjects);
  clipObjects = objects;
}

QList<FigObject *> *cutCopyTaggedOjects(CFigContext *ctx, QList<FigObject *> *taken) {
  if (!ctx)
    return nullptr;
  QList<FigObject *> tagged;
  get_tagged_objects(ctx->getWorkingRoot(), &tagged);
  if (tagged.isEmpty())
    return nullptr;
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
  if (!ctx || !clipObjects || clipObjects->isEmpty())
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
  startFloatingCopies(ctx, clipObjects, &at, placeClipOjects, cancel_clipdragging);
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
