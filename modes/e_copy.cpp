#include "modes/e_copy.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/hooks.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_delete.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/modeHooks.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

namespace {

// The document a copy follows the pointer in. The gesture state is
// program-wide, so a press or a cancel may reach the handlers from another
// document: they always finish the copy in this one.
CFigContext *copyContext = nullptr; // borrows: the document, while a copy follows the pointer

// Ends a copy gesture in ctx: no moving list, no previous frame, and the
// mode waits for the next pick.
void endCopy(CFigContext *ctx) {
  if (ctx) {
    elastic_endListPreview(ctx);
    delete ctx->movingObjects; // the list only: its objects are placed or freed
    ctx->movingObjects = nullptr;
  }
  deleteObjectList(&oldElasticObjectList);
  copyContext = nullptr;
  copy_selected(ctx);
}

// Takes the clones out of the drawing, repaints where they and the last
// frame were, and frees them.
void dropClones(CFigContext *ctx) {
  QList<FigObject *> *moving = ctx->movingObjects;
  if (!moving)
    return;
  elastic_endListPreview(ctx);
  QList<FigObject *> *root = ctx->getWorkingRoot();
  for (FigObject *clone : std::as_const(*moving))
    list_delete(ctx, root, clone);
  // The clones sat on the picked object's place: a redraw meanwhile painted
  // them there, over the original. Both that place and the last frame are
  // repainted from the drawing without them.
  if (ctx->painter) {
    refresh_obj_area(ctx, &oldElasticObjectList, moving, nullptr);
  } else {
    // Cancelled from another document's window: this one's window paints
    // in a bracket of its own.
    hooks::refreshObjects(ctx, oldElasticObjectList + *moving, false);
  }
  deleteObjectList(moving);
}

} // namespace

void copy_selected(CFigContext *) {
  init_searchproc_left(init_copy);
  set_functions(nullptr, nullptr, nullptr, object_search_left, nullptr);
  canvas_locmove_proc2 = nullptr;
  reset_action_on();
}

bool init_copy(CFigContext *ctx, FigObject *obj, int, int x, int y, int, int) {
  if (!ctx || !obj)
    return false;
  delete ctx->movingObjects; // the list only: its objects belong to a drawing
  ctx->movingObjects = cloneObjectsAndMaintainLinks(ctx, obj);
  copyContext = ctx;

  set_action_on();
  set_functions(nullptr, nullptr, nullptr, place_copy_object, cancel_copy_object);
  deleteObjectList(&oldElasticObjectList);
  canvas_locmove_proc2 = elastic_moveobjects;

  // The press is the grab point: the copy keeps its offset to the pointer.
  cur_x = fix_x = x;
  cur_y = fix_y = y;
  // While they follow the pointer the clones belong to the drawing, at the
  // picked object's place; each frame shows them moved.
  QList<FigObject *> *root = ctx->getWorkingRoot();
  for (FigObject *clone : std::as_const(*ctx->movingObjects))
    list_add(ctx, root, clone);
  return true;
}

void place_copy_object(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  // A press in another document does not carry the copy over: it is given
  // up where it began.
  if (ctx != copyContext) {
    cancel_copy_object(ctx, x, y);
    return;
  }
  const QList<FigObject *> placed = placeMovingClones(ctx, x, y);
  deleteObjectList(&oldElasticObjectList);
  if (placed.size() == 1) {
    ctx->curObject = placed.first();
    modehooks::showAttributesBar(ctx, placed.first());
  }
  endCopy(ctx);
}

void cancel_copy_object(CFigContext *, int, int) {
  CFigContext *ctx = copyContext;
  modehooks::showAttributesBar(ctx, nullptr);
  if (ctx) {
    dropClones(ctx);
    ctx->curObject = nullptr;
  }
  endCopy(ctx);
}

void copyDocumentClosing(CFigContext *ctx) {
  if (!ctx || ctx != copyContext)
    return;
  // The clones lie in the closing document's drawing and go with it.
  endCopy(ctx);
}

void registerCopyAndDeleteModes() {
  setModeEntry(cmd::Copy, copy_selected);
  setModeEntry(cmd::Delete, delete_selected);
}
