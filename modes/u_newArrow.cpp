/*
 * Converts between arrowhead indices and type/style pairs, and builds arrowheads from the current
 * settings for single requests or for both ends of a new object.
 */
#include "modes/u_newArrow.h"

#include "model/FigObjects.h"
#include "model/editorState.h"

namespace {

bool validIndex(int index) {
  return index > 0 && index < ARROW_INDEX_COUNT;
}

} // namespace

int arrowTypeOfIndex(int index) {
  return validIndex(index) ? (index + 1) / 2 : 0;
}

int arrowStyleOfIndex(int index) {
  return validIndex(index) ? (index + 1) % 2 : 0;
}

// Inverse of the two functions above: index 6 is type 3, style 1, and 2 * 3 + 1 - 1 gives 6 again.
int arrowIndexOf(const FigArrow *arrow) {
  if (!arrow || arrow->type == 0)
    return 0;
  return 2 * arrow->type + arrow->style - 1;
}

FigArrow *new_arrow(CFigContext *, float base, int index, int) {
  auto *a = new FigArrow;
  a->type = arrowTypeOfIndex(index);
  a->style = arrowStyleOfIndex(index);
  if (use_abs_arrowvals) {
    a->thickness = base;
    a->width = cur_arrowwidth;
    a->height = cur_arrowheight;
  } else {
    a->thickness = cur_arrow_multthick * base;
    a->width = cur_arrow_multwidth * base;
    a->height = cur_arrow_multheight * base;
  }
  return a;
}

// The object should not have arrowheads yet, since its pointers are overwritten without a look at
// their old values.
void giveAutomaticArrows(CFigContext *ctx, FigObject *object) {
  if (!object)
    return;
  if (autoforwardarrow_mode)
    object->forwardArrow = new_arrow(ctx, cur_arrowthick, cur_farrowtype, object->thickness);
  if (autobackwardarrow_mode)
    object->backwardArrow = new_arrow(ctx, cur_arrowthick, cur_barrowtype, object->thickness);
}
