/*
 * Measures how deeply compounds nest and turns down a step that would go past the limit. The check
 * adds three counts: the compounds open around the working root, the wrappers about to be made,
 * and the deepest nesting among the objects to be put in. Nothing is kept between calls, so each
 * answer reflects the drawing at that moment.
 */
#include "model/compoundNesting.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_msg.h"

#include <algorithm>
#include <utility>

int compoundLevels(const FigObject *obj) {
  if (!obj || obj->objectType != O_COMPOUND)
    return 0;
  // Walked with a list of its own: a compound made elsewhere (by a script)
  // may be nested deeper than a call stack takes.
  int deepest = 0;
  // Each compound waits with its own level. Taking from the end is cheap, and the order does not
  // matter because only the maximum counts.
  QList<std::pair<const FigObject *, int>> pending{{obj, 1}};
  while (!pending.isEmpty()) {
    const auto [c, level] = pending.takeLast();
    deepest = std::max(deepest, level);
    const QList<FigObject *> *members = static_cast<const FigCompound *>(c)->members;
    if (!members)
      continue;
    for (const FigObject *m : *members)
      if (m && m->objectType == O_COMPOUND)
        pending.append({m, level + 1});
  }
  return deepest;
}

int compoundLevels(const QList<FigObject *> &objects) {
  int deepest = 0;
  for (const FigObject *obj : objects)
    deepest = std::max(deepest, compoundLevels(obj));
  return deepest;
}

int openCompoundLevels(CFigContext *ctx) {
  if (!ctx || !ctx->workingRoot)
    return 0;
  QList<FigObject *> *top = &ctx->drawing.objects;
  int levels = 0;
  // Starts at the compound whose member list is the working root and steps outwards, counting one
  // for each.
  for (FigCompound *c = getCompoundByObjectList(top, ctx->workingRoot); c;
       c = getEnclosingCompound(ctx, top, c))
    ++levels;
  return levels;
}

bool nestingFits(CFigContext *ctx, const QList<FigObject *> &objects, int wrappers,
                 const char *what) {
  // With 97 compounds open, one wrapper and objects two levels deep the sum is 100 and fits; with
  // 98 open it is refused.
  const int levels = openCompoundLevels(ctx) + wrappers + compoundLevels(objects);
  if (levels <= MAX_COMPOUND_NESTING)
    return true;
  put_msg("Compounds nest at most %d levels deep: %s", static_cast<long>(MAX_COMPOUND_NESTING),
          what);
  return false;
}
