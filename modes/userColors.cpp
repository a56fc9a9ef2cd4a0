/*
 * Answers whether a colour number is still referred to by a document. Object lists are walked by
 * color_used, which calls objectUses for each entry; objectUses calls color_used again for a
 * compound's members, so nesting of any depth is covered. The undo and redo lists are searched
 * through their actions, which can hold objects and colour values that are no longer in the
 * drawing. Each search stops at the first match.
 */
#include "modes/userColors.h"

#include "edit/attrActions.h"
#include "edit/convertActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"

namespace {

bool objectUses(FigObject *obj, int n) {
  if (!obj)
    return false;
  if (obj->penColor == n || obj->fillColor == n)
    return true;
  if (obj->objectType == O_TEXT && static_cast<FigText *>(obj)->color == n)
    return true;
  if (obj->objectType == O_COMPOUND)
    return color_used(n, static_cast<FigCompound *>(obj)->members);
  return false;
}

bool isColourCode(int code) {
  return code == ATTR_PEN_COLOR || code == ATTR_FILL_COLOR;
}

// The objects an action holds and the colour values it can set again, in
// whichever state its step is.
bool actionNeeds(const ActionItem *action, int n) {
  if (!action)
    return false;
  // The action's object may be null; objectUses answers false for that.
  if (objectUses(action->object, n))
    return true;
  for (FigObject *obj : action->objects)
    if (objectUses(obj, n))
      return true;
  if (auto *convert = dynamic_cast<const ConvertAction *>(action))
    if (objectUses(convert->source, n) || objectUses(convert->converted, n))
      return true;
  // The change pointer is tested before its code is read, and only pen and fill codes count:
  // another attribute may hold the same number without meaning a colour.
  if (auto *attr = dynamic_cast<const ChangeAttributeAction *>(action))
    if (attr->change && isColourCode(attr->change->code) && attr->valuesItCanSet().contains(n))
      return true;
  if (auto *many = dynamic_cast<const ChangeAttributesAction *>(action))
    if (many->canSet(ATTR_PEN_COLOR, n) || many->canSet(ATTR_FILL_COLOR, n))
      return true;
  return false;
}

bool stepsNeed(const QList<QList<ActionItem *> *> &steps, int n) {
  for (const QList<ActionItem *> *step : steps)
    if (step)
      for (const ActionItem *action : *step)
        if (actionNeeds(action, n))
          return true;
  return false;
}

} // namespace

bool color_used(int n, QList<FigObject *> *objects) {
  if (!objects)
    return false;
  for (FigObject *obj : std::as_const(*objects))
    if (objectUses(obj, n))
      return true;
  return false;
}

bool userColorNeeded(CFigContext *ctx, int n) {
  if (!ctx)
    return false;
  // Here n is a colour number, not a user colour key; callers add FIRST_USER_COLOR to the key
  // first.
  return color_used(n, &ctx->drawing.objects) || stepsNeed(ctx->undoQueue.undoList, n) ||
         stepsNeed(ctx->undoQueue.redoList, n) || color_used(n, clipboardObjects());
}
