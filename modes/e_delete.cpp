#include "modes/e_delete.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "modes/mode.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

void delete_selected(CFigContext *) {
  init_searchproc_left(init_delete);
  set_functions(nullptr, nullptr, nullptr, object_search_left, nullptr);
  // A list-move handler left by an earlier mode would go on dragging its
  // objects across a canvas that only deletes.
  canvas_locmove_proc2 = nullptr;
}

bool init_delete(CFigContext *ctx, FigObject *obj, int, int, int, int, int) {
  if (!ctx || !obj)
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  // Its area is painted without it while it is still in the list, markers
  // included.
  refresh_obj_area(ctx, obj, true);
  auto *action = new DeleteAction(obj, root);
  action->execute(ctx);
  // The current object must not point at what only the undo step holds now.
  if (ctx->curObject && (ctx->curObject == obj || isInList(membersOf(obj), ctx->curObject, false)))
    ctx->curObject = nullptr;
  ctx->undoQueue.addAction(action);
  ctx->setModifiedflag();
  return false;
}
