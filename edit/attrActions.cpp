/*
 * Sets attributes, arrowheads and text strings on drawing objects and puts the former ones back.
 * Each change saves what it replaces, and undo writes those saved values instead of working them
 * out again. When edges can move, HolderCorners measures the compounds concerned from the
 * innermost outwards and keeps their former corners for undo. In the attribute and arrow actions
 * applied_ makes execute and undo alternate; for arrows it also decides which of the two the
 * action must free. Two small tests by attribute code decide when a text may keep its cached
 * images.
 */
#include "edit/attrActions.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/u_addArrow.h"
#include "model/u_compound.h"

#include <algorithm>

namespace {

// The codes after which a text's cached LaTeX images still show it right.
bool keepsImagesOnExecute(int code) {
  return code == ATTR_TEXT_JUST || code == ATTR_TEXT_RIGID || code == ATTR_TEXT_ANGLE;
}

// Narrower than the execute test by one code: undoing an angle change drops the images that
// applying it kept.
bool keepsImagesOnUndo(int code) {
  return code == ATTR_TEXT_JUST || code == ATTR_TEXT_RIGID;
}

void disposeTextImages(FigObject *obj) {
  if (obj && obj->objectType == O_TEXT)
    static_cast<FigText *>(obj)->disposeImages();
}

// Hands the arrow to the setter for the object's kind and gives back through previous the one it
// displaced. Execute and undo share it with the two arrows exchanged. A null arrow empties the
// end; false means that the kind takes no arrows or the setter refused.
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
    // Appended after the recursion, so that nested compounds have fresh corners before the one
    // around them is measured.
    out->append(c);
  }
}

// Codes whose change can move an object's edges.
bool codeMovesEdges(int code) {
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
  // Climbs from obj to the outermost compound. For a text in compound B, itself inside A, the list
  // gains B and then A, so A is measured when B is already right.
  for (FigObject *o = obj; o;) {
    FigCompound *holder = getEnclosingCompound(ctx, &ctx->drawing.objects, o);
    if (holder)
      compounds.append(holder);
    o = holder;
  }
  for (FigCompound *c : std::as_const(compounds)) {
    // Both corners are saved before the measuring overwrites them; the other way round, restore
    // would bring back the new box.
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

// Before the first execute formers_ is empty and just the record's two values come out. Undo
// leaves formers_ filled, so the answer still covers a redo. Values may repeat.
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
  // A compound is replaced by its members until only leaves remain, so nesting of any depth is
  // flattened and no former value is kept for a compound itself.
  QList<FigObject *> pending{object};
  while (!pending.isEmpty()) {
    FigObject *obj = pending.takeFirst();
    if (obj->objectType == O_COMPOUND) {
      if (auto *members = static_cast<FigCompound *>(obj)->members)
        pending.append(*members);
      continue;
    }
    Former f{obj, AttributeChange(), obj->styleVal};
    // The code tells readAttribute which attribute to fetch. An object for which it fails is not
    // recorded, and undo leaves it alone.
    f.value.code = change->code;
    if (readAttribute(obj, &f.value))
      formers_.append(f);
  }
  // The former values must be gathered before this call overwrites them. On refusal they are
  // dropped and applied_ stays false, which makes undo do nothing.
  if (!updateAttrs(ctx, object, change)) {
    formers_.clear();
    return false;
  }
  if (!keepsImagesOnExecute(change->code))
    for (const Former &f : std::as_const(formers_))
      disposeTextImages(f.object);
  // Measured once the new values are in place, since the corners depend on them.
  if (codeMovesEdges(change->code) && measureHolders)
    corners_.remeasure(ctx, object);
  applied_ = true;
  return true;
}

bool ChangeAttributeAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  // Each leaf gets its own value back, not the record's single old value: line widths 1 and 3,
  // both set to 2, return to 1 and 3.
  for (auto it = formers_.crbegin(); it != formers_.crend(); ++it) {
    updateAttrsUndo(ctx, it->object, &it->value);
    // Written after updateAttrsUndo so that the saved style value has the last word over whatever
    // that call left.
    it->object->styleVal = it->styleVal;
    if (!keepsImagesOnUndo(change->code))
      disposeTextImages(it->object);
  }
  corners_.restore();
  applied_ = false;
  return true;
}

// ---- ChangeAttributesAction

namespace {

// The order in which the changes of one object are built: the
// PostScript-font flag goes before the justification and the flag bits,
// whose words are made after it.
constexpr int EXECUTION_ORDER[ATTR_CODE_COUNT] = {
    ATTR_DEPTH,         ATTR_LINE_WIDTH, ATTR_LINE_STYLE,    ATTR_STYLE_VALUE, ATTR_PEN_COLOR,
    ATTR_FILL_COLOR,    ATTR_AREA_FILL,  ATTR_CAP_STYLE,     ATTR_JOIN_STYLE,  ATTR_BOX_TYPE,
    ATTR_CORNER_RADIUS, ATTR_ARC_TYPE,   ATTR_ELLIPSE_ANGLE, ATTR_FONT,        ATTR_PS_FONT_FLAG,
    ATTR_TEXT_JUST,     ATTR_TEXT_RIGID, ATTR_TEXT_SPECIAL,  ATTR_FONT_SIZE,   ATTR_TEXT_ANGLE,
};

// Says which member of the Value union a code uses. add, execute and undo must agree on it, since
// a real read through the integer member would give a meaningless number.
bool isRealCode(int code) {
  return code == ATTR_STYLE_VALUE || code == ATTR_ELLIPSE_ANGLE || code == ATTR_TEXT_ANGLE;
}

// A width or style value change recomputes the stored style value through a
// ratio that need not come back exactly.
bool recomputesStyleValue(int code) {
  return code == ATTR_LINE_WIDTH || code == ATTR_STYLE_VALUE;
}

// The bit of the text's flag word that code sets; 0 for the other codes.
int flagBit(int code) {
  return code == ATTR_TEXT_RIGID ? TEXT_RIGID : code == ATTR_TEXT_SPECIAL ? TEXT_SPECIAL : 0;
}

} // namespace

ChangeAttributesAction::ChangeAttributesAction(FigObject *obj, QList<FigObject *> *list) {
  object = obj;
  parentList = list;
}

// Must run before the target is changed, because the style value is read from it here. The
// column's setting is overwritten on each call, so all changes of one code must bring the same new
// value. A target belongs in a column once: undo walks a column forwards, and a second entry would
// override the first former value.
void ChangeAttributesAction::add(FigObject *target, const AttributeChange &change) {
  if (!target || change.code < 0 || change.code >= ATTR_CODE_COUNT)
    return;
  const int code = change.code;
  Column &column = columns_[code];
  Former former{target, Value{0}};
  if (isRealCode(code)) {
    column.setting.real = change.newReal;
    former.value.real = change.oldReal;
  } else if (code == ATTR_PS_FONT_FLAG) {
    column.setting.flag = change.newFlag;
    former.value.flag = change.oldFlag;
  } else if (const int bit = flagBit(code)) {
    // Only the state of the bit is kept from the new word, as the other bits may differ from text
    // to text; the former value keeps the whole old word.
    column.setting.flag = (change.newValue & bit) != 0;
    former.value.i = change.oldValue;
  } else {
    column.setting.i = change.newValue;
    former.value.i = change.oldValue;
  }
  column.formers.push_back(former);
  // styleVals runs parallel to formers: entry k of both belongs to the same object, so they must
  // grow and shrink together.
  if (recomputesStyleValue(code))
    column.styleVals.push_back(target->styleVal);
}

// Also true after an execute in which every change was refused, since refused entries leave their
// columns.
bool ChangeAttributesAction::isEmpty() const {
  for (const Column &column : columns_)
    if (!column.formers.empty())
      return false;
  return true;
}

bool ChangeAttributesAction::execute(CFigContext *ctx) {
  if (applied_)
    return false;
  bool any = false;
  for (int code : EXECUTION_ORDER) {
    Column &column = columns_[code];
    if (column.formers.empty())
      continue;
    AttributeChange change;
    change.code = code;
    if (isRealCode(code))
      change.newReal = column.setting.real;
    else if (code == ATTR_PS_FONT_FLAG)
      change.newFlag = column.setting.flag;
    else if (!flagBit(code))
      change.newValue = column.setting.i;
    const int bit = flagBit(code);
    const bool styleVals = !column.styleVals.empty();
    // A change the object's kind refuses leaves the action, as a refused
    // action leaves its step.
    std::size_t kept = 0;
    // Packs the accepted entries to the front in place; kept never passes k, so no unread entry is
    // overwritten. If the second of three is refused, the third moves to index 1 and the column
    // shrinks to 2.
    for (std::size_t k = 0; k < column.formers.size(); ++k) {
      const Former former = column.formers[k];
      if (bit) {
        if (former.object->objectType != O_TEXT)
          continue;
        // The word is read from the text at this moment, so the special code builds on what the
        // rigid code has just written. For a bit worth 2, a word of 5 becomes 7 when set, and 7
        // becomes 5 when cleared.
        const int word = static_cast<FigText *>(former.object)->fontFlags;
        change.newValue = column.setting.flag ? (word | bit) : (word & ~bit);
      }
      if (!updateAttrs(ctx, former.object, &change))
        continue;
      if (!keepsImagesOnExecute(code))
        disposeTextImages(former.object);
      column.formers[kept] = former;
      if (styleVals)
        column.styleVals[kept] = column.styleVals[k];
      ++kept;
    }
    column.formers.resize(kept);
    if (styleVals)
      column.styleVals.resize(kept);
    any = any || kept > 0;
  }
  applied_ = any;
  return any;
}

bool ChangeAttributesAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  // Codes go back in reverse because a saved flag word may already contain what an earlier code of
  // the step had set; the earliest code's former value must be written last.
  for (int i = ATTR_CODE_COUNT - 1; i >= 0; --i) {
    const int code = EXECUTION_ORDER[i];
    const Column &column = columns_[code];
    AttributeChange former;
    former.code = code;
    const bool styleVals = !column.styleVals.empty();
    for (std::size_t k = 0; k < column.formers.size(); ++k) {
      const Former &f = column.formers[k];
      if (isRealCode(code))
        former.oldReal = f.value.real;
      else if (code == ATTR_PS_FONT_FLAG)
        former.oldFlag = f.value.flag;
      else
        former.oldValue = f.value.i;
      updateAttrsUndo(ctx, f.object, &former);
      if (styleVals)
        f.object->styleVal = column.styleVals[k];
      if (!keepsImagesOnUndo(code))
        disposeTextImages(f.object);
    }
  }
  applied_ = false;
  return true;
}

bool ChangeAttributesAction::changes(int code) const {
  return code >= 0 && code < ATTR_CODE_COUNT && !columns_[code].formers.empty();
}

// Codes whose values are not plain integers are turned away before the union is read. With a new
// value of 3 and former values 1 and 2, the answer is true for 1, 2 and 3 and false for 4.
bool ChangeAttributesAction::canSet(int code, int value) const {
  if (!changes(code) || isRealCode(code) || code == ATTR_PS_FONT_FLAG || flagBit(code))
    return false;
  const Column &column = columns_[code];
  if (column.setting.i == value)
    return true;
  return std::any_of(column.formers.cbegin(), column.formers.cend(),
                     [value](const Former &f) { return f.value.i == value; });
}

bool ChangeAttributesAction::movesEdges() const {
  for (int code = 0; code < ATTR_CODE_COUNT; ++code)
    if (changes(code) && codeMovesEdges(code))
      return true;
  return false;
}

QList<QPair<int, FigObject *>> ChangeAttributesAction::changeList() const {
  QList<QPair<int, FigObject *>> out;
  for (int code : EXECUTION_ORDER)
    for (const Former &f : columns_[code].formers)
      out.append({code, f.object});
  return out;
}

// Adds nothing to the list; the result alone tells whether the edges stay put.
bool ChangeAttributesAction::listMovedObjects(QList<FigObject *> *) const {
  return !movesEdges();
}

bool ChangeAttributesAction::keepsLinks() const {
  return true;
}

// ---- CompoundCornersAction

CompoundCornersAction::CompoundCornersAction(FigObject *obj, QList<FigObject *> *list) {
  object = obj;
  parentList = list;
}

// Belongs after the member changes of its step, since it measures the objects as they stand.
bool CompoundCornersAction::execute(CFigContext *ctx) {
  if (!object)
    return false;
  corners_.remeasure(ctx, object);
  return true;
}

// Writes saved corners without measuring, so it does not matter whether the members have their
// former values back yet.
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

// A refusal is final. newArrow is null afterwards, and a second try would read that as an order to
// take the arrow off.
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
  // From here the object holds newArrow and the action holds oldArrow, which is null if the end
  // was bare.
  oldArrow = previous;
  corners_.remeasure(ctx, object);
  applied_ = true;
  return true;
}

bool ChangeArrowAction::undo(CFigContext *ctx) {
  if (!applied_)
    return false;
  // The same exchange the other way: oldArrow returns to the object, and the arrow that comes off
  // is the action's to free again.
  FigArrow *taken = nullptr;
  if (!putArrow(ctx, object, direction, oldArrow, &taken))
    return false;
  newArrow = taken;
  corners_.restore();
  applied_ = false;
  return true;
}

// Clearing the pointer matters, since the destructor deletes the same member afterwards and a
// delete of null does nothing.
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

// The string is set before the width is measured, at the current zoom. Without a context the
// former measure stays, but the images go in either case because they show the other string.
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
  // A new string starts without a failure mark; undo brings back the mark that went with the old
  // one.
  setText(ctx, object, newText, false);
  corners_.remeasure(ctx, object);
  return true;
}

bool EditTextAction::undo(CFigContext *ctx) {
  if (!object || object->objectType != O_TEXT)
    return false;
  // The text is measured again from its old string, whereas the compounds' corners come back from
  // the saved copy.
  setText(ctx, object, oldText, oldTexCallFailed);
  corners_.restore();
  return true;
}
