#include "edit/attrActions.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/u_addArrow.h"
#include "model/u_compound.h"

namespace {

// The codes after which a text's cached LaTeX images still show it right.
bool keepsImagesOnExecute(int code) {
  return code == ATTR_TEXT_JUST || code == ATTR_TEXT_RIGID || code == ATTR_TEXT_ANGLE;
}

bool keepsImagesOnUndo(int code) {
  return code == ATTR_TEXT_JUST || code == ATTR_TEXT_RIGID;
}

void disposeTextImages(FigObject *obj) {
  if (obj && obj->objectType == O_TEXT)
    static_cast<FigText *>(obj)->disposeImages();
}

bool putArrow(CFigContext *ctx, FigObject *obj, ArrowDirection dir, FigArrow *arrow,
              FigArrow **previous) {
  if (!obj)
    return false;
  switch (obj->objectType) {
  case O_POLYLINE:
    return add_linearrow(ctx, static_cast<FigLine *>(obj), dir, arrow, previous);
  case O_SPLINE:
    return add_splinearrow(ctx, static_cast<FigSpline *>(obj), dir, arrow, previous);
  case O_ARC:
    return add_arcarrow(ctx, static_cast<FigArc *>(obj), dir, arrow, previous);
  default:
    return false;
  }
}

// Compounds inside obj (obj too when it is one) before those around it.
void collectMeasured(CFigContext *ctx, FigObject *obj, QList<FigCompound *> *out) {
  if (obj && obj->objectType == O_COMPOUND) {
    auto *c = static_cast<FigCompound *>(obj);
    if (c->members)
      for (FigObject *m : std::as_const(*c->members))
        if (m && m->objectType == O_COMPOUND)
          collectMeasured(ctx, m, out);
    out->append(c);
  }
}

// Codes whose change can move an object's edges.
bool movesEdges(int code) {
  return code == ATTR_LINE_WIDTH || code == ATTR_CAP_STYLE || code == ATTR_JOIN_STYLE ||
         code == ATTR_ARC_TYPE || code == ATTR_ELLIPSE_ANGLE || code == ATTR_FONT ||
         code == ATTR_TEXT_JUST || code == ATTR_FONT_SIZE || code == ATTR_TEXT_ANGLE ||
         code == ATTR_PS_FONT_FLAG;
}

} // namespace

void HolderCorners::remeasure(CFigContext *ctx, FigObject *obj) {
  if (!ctx || !obj)
    return;
  QList<FigCompound *> compounds;
  collectMeasured(ctx, obj, &compounds);
  for (FigObject *o = obj; o;) {
    FigCompound *holder = getEnclosingCompound(ctx, &ctx->drawing.objects, o);
    if (holder)
      compounds.append(holder);
    o = holder;
  }
  for (FigCompound *c : std::as_const(compounds)) {
    saved_.savePoint(&c->upperLeft);
    saved_.savePoint(&c->lowerRight);
    recomputeCompoundBounds(ctx, c);
  }
}

// ---- ChangeAttributeAction

ChangeAttributeAction::ChangeAttributeAction(FigObject *obj, QList<FigObject *> *list,
                                             AttributeChange *c)
    : change(c) {
  object = obj;
  parentList = list;
}

ChangeAttributeAction::~ChangeAttributeAction() {
  delete change;
}

QList<int> ChangeAttributeAction::valuesItCanSet() const {
  QList<int> values;
  if (change)
    values << change->oldValue << change->newValue;
  for (const Former &f : formers_)
    values.append(f.value.oldValue);
  return values;
}

bool ChangeAttributeAction::execute(CFigContext *ctx) {
  if (applied_ || !object || !change)
    return false;
  // Every object the change reaches, with what it had.
  formers_.clear();
  QList<FigObject *> pending{object};
  while (!pending.isEmpty()) {
    FigObject *obj = pending.takeFirst();
    if (obj->objectType == O_COMPOUND) {
      if (auto *members = static_cast<FigCompound *>(obj)->members)
        pending.append(*members);
      continue;
    }
    Former f{obj, AttributeChange(), obj->styleVal};
    f.value.code = change->code;
    if (readAttribute(obj, &f.value))
      formers_.append(f);
  }
  if (!updateAttrs(ctx, object, change)) {
    formers_.clear();
    return false;
  }
  if (!keepsImagesOnExecute(change->code))
    for (const Former &f : std::as_const(formers_))
      disposeTextImages(f.object);
  if (movesEdges(change->code) && measureHolders)
    corners_.remeasure(ctx, object);
  applied_ = true;
  return true;
}

bool ChangeAttributeAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  for (auto it = formers_.crbegin(); it != formers_.crend(); ++it) {
    updateAttrsUndo(ctx, it->object, &it->value);
    it->object->styleVal = it->styleVal;
    if (!keepsImagesOnUndo(change->code))
      disposeTextImages(it->object);
  }
  corners_.restore();
  applied_ = false;
  return true;
}

// ---- CompoundCornersAction

CompoundCornersAction::CompoundCornersAction(FigObject *obj, QList<FigObject *> *list) {
  object = obj;
  parentList = list;
}

bool CompoundCornersAction::execute(CFigContext *ctx) {
  if (!object)
    return false;
  corners_.remeasure(ctx, object);
  return true;
}

bool CompoundCornersAction::undo(CFigContext *) {
  corners_.restore();
  return true;
}

// ---- ChangeArrowAction

ChangeArrowAction::ChangeArrowAction(FigObject *obj, QList<FigObject *> *list, ArrowDirection dir,
                                     FigArrow *arrow)
    : direction(dir), newArrow(arrow) {
  object = obj;
  parentList = list;
}

ChangeArrowAction::~ChangeArrowAction() {
  // What the action still holds: dispose has freed and cleared it already
  // when the step went through the undo history.
  if (applied_)
    delete oldArrow;
  else
    delete newArrow;
}

bool ChangeArrowAction::execute(CFigContext *ctx) {
  if (refused_ || applied_)
    return false;
  FigArrow *previous = nullptr;
  const bool accepted = putArrow(ctx, object, direction, newArrow, &previous);
  // Taking an arrow off an end that has none changes nothing either.
  if (!accepted || (!newArrow && !previous)) {
    refused_ = true;
    delete newArrow;
    newArrow = nullptr;
    return false;
  }
  oldArrow = previous;
  corners_.remeasure(ctx, object);
  applied_ = true;
  return true;
}

bool ChangeArrowAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  FigArrow *taken = nullptr;
  if (!putArrow(ctx, object, direction, oldArrow, &taken))
    return false;
  newArrow = taken;
  corners_.restore();
  applied_ = false;
  return true;
}

void ChangeArrowAction::disposeAsUndo() {
  if (applied_) {
    delete oldArrow;
    oldArrow = nullptr;
  }
}

void ChangeArrowAction::disposeAsRedo() {
  if (!applied_) {
    delete newArrow;
    newArrow = nullptr;
  }
}

// ---- EditTextAction

EditTextAction::EditTextAction(FigText *text, QList<FigObject *> *list, const QString &replacement)
    : newText(replacement) {
  object = text;
  parentList = list;
  if (text) {
    oldText = text->text;
    oldTexCallFailed = text->texCallFailed;
  }
}

namespace {

void setText(CFigContext *ctx, FigObject *obj, const QString &s, bool texCallFailed) {
  auto *t = static_cast<FigText *>(obj);
  t->text = s;
  t->texCallFailed = texCallFailed;
  if (ctx)
    pf_textwidth(ctx, t, ctx->zoom);
  t->disposeImages();
}

} // namespace

bool EditTextAction::execute(CFigContext *ctx) {
  if (!object || object->objectType != O_TEXT)
    return false;
  setText(ctx, object, newText, false);
  corners_.remeasure(ctx, object);
  return true;
}

bool EditTextAction::undo(CFigContext *ctx) {
  if (!object || object->objectType != O_TEXT)
    return false;
  setText(ctx, object, oldText, oldTexCallFailed);
  corners_.restore();
  return true;
}
