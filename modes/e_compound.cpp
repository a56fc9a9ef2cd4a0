#include "modes/e_compound.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/compoundNesting.h"
#include "model/u_msg.h"
#include "modes/modeHooks.h"
#include "render/markers.h"
#include "render/u_redraw.h"

void get_tagged_objects(QList<FigObject *> *list, QList<FigObject *> *out) {
  if (out)
    taggedInList(list, out);
}

void create_compoundobject(CFigContext *ctx, int, int) {
  if (!ctx)
    return;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  // The other attributes keep the defaults of a new object.
  auto *compound = new FigCompound;
  get_tagged_objects(root, compound->members);
  if (compound->members->isEmpty()) {
    // Its member list is empty: deleting it frees nothing of the drawing.
    delete compound;
    put_msg("Empty compound, ignored");
    return;
  }
  // Deeper than a file keeps, it would not read back as made.
  if (!nestingFits(ctx, *compound->members, 1, "compound not created")) {
    compound->members->clear();
    delete compound;
    return;
  }
  compound->id = ctx->getNextId();
  set_tags(compound->members, false);
  compound->getBounds(ctx, &compound->upperLeft.x, &compound->upperLeft.y, &compound->lowerRight.x,
                      &compound->lowerRight.y, true, true);
  draw_compoundbox(ctx, compound, 1);
  ctx->curObject = compound;
  compound->tagged = true;
  compound->marked = 1;
  auto *action = new CreateCompoundAction(compound, root);
  action->execute(ctx);
  ctx->undoQueue.addAction(action);
  refresh_obj_area(ctx, compound, false);
  modehooks::showAttributesBar(ctx, compound);
}

void break_compoundobject(CFigContext *ctx, int, int) {
  if (!ctx)
    return;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  QList<FigObject *> tagged;
  get_tagged_objects(root, &tagged);
  QList<FigObject *> compounds;
  getObjectsByType(&tagged, O_COMPOUND, compounds);
  // No tagged compound: nothing to break, no step, no modified mark.
  if (compounds.isEmpty())
    return;
  // Their markers go with the repaint.
  for (FigObject *c : std::as_const(compounds))
    c->marked = 0;
  refresh_obj_area(ctx, &compounds, false);
  auto *step = new QList<ActionItem *>;
  for (FigObject *c : std::as_const(compounds))
    step->append(new BreakCompoundAction(static_cast<FigCompound *>(c), root));
  if (step->size() < 2 || !executeBreaksTogether(ctx, *step))
    for (ActionItem *action : std::as_const(*step))
      action->execute(ctx);
  ctx->undoQueue.addActionList(step);
  ctx->curObject = nullptr;
  refresh_pointmarker(ctx, static_cast<FigObject *>(nullptr));
}
