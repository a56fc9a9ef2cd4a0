#include "modes/u_attrUpdate.h"

#include "edit/attrActions.h"
#include "fig/f_util.h"
#include "model/FigContext.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/w_layers.h"
#include "modes/u_newArrow.h"
#include "render/u_redraw.h"

#include <algorithm>

namespace {

bool isBoxLike(int subType) {
  return subType == T_BOX || subType == T_ARCBOX;
}

// Code 19 goes with the font entry.
bool considered(const AttributeMask &mask, int code) {
  return mask.test(code == ATTR_PS_FONT_FLAG ? ATTR_FONT : code);
}

// Where the changes built go: an action of its own for each, or all into
// one action.
class ChangeSink {
public:
  virtual void add(FigObject *obj, const AttributeChange &change) = 0;

protected:
  ~ChangeSink() = default;
};

class ActionPerChange final : public ChangeSink {
public:
  ActionPerChange(CFigContext *ctx, QList<ActionItem *> *out) : ctx_(ctx), out_(out) {}
  void add(FigObject *obj, const AttributeChange &change) override {
    out_->append(
        new ChangeAttributeAction(obj, ctx_->getWorkingRoot(), new AttributeChange(change)));
  }

private:
  CFigContext *ctx_;         // borrows
  QList<ActionItem *> *out_; // borrows
};

class IntoOneAction final : public ChangeSink {
public:
  explicit IntoOneAction(ChangeAttributesAction *action) : action_(action) {}
  void add(FigObject *obj, const AttributeChange &change) override { action_->add(obj, change); }

private:
  ChangeAttributesAction *action_; // borrows
};

// Builds one step's attribute changes of one object.
class ChangeList {
public:
  ChangeList(FigObject *obj, const AttributeMask &mask, ChangeSink &out)
      : obj_(obj), mask_(mask), out_(out) {}

  // Integer codes: a change where the setting differs from the object.
  void integer(int code, int setting, int present) {
    if (!considered(mask_, code) || setting == present)
      return;
    AttributeChange c;
    c.code = code;
    c.oldValue = present;
    c.newValue = setting;
    out_.add(obj_, c);
  }
  // Real codes compare as stored, in single precision; a comparison that is
  // unordered (not a number) counts as a difference.
  void real(int code, float setting, float present) {
    if (!considered(mask_, code) || setting == present)
      return;
    AttributeChange c;
    c.code = code;
    c.oldReal = present;
    c.newReal = setting;
    out_.add(obj_, c);
  }
  void flag(int code, bool setting, bool present) {
    if (!considered(mask_, code) || setting == present)
      return;
    AttributeChange c;
    c.code = code;
    c.oldFlag = present;
    c.newFlag = setting;
    out_.add(obj_, c);
  }
  // A change that sets the whole value newValue, old oldValue.
  void word(int code, int present, int changed) { integer(code, changed, present); }
  bool wants(int code) const { return considered(mask_, code); }

private:
  FigObject *obj_;            // borrows
  const AttributeMask &mask_; // borrows
  ChangeSink &out_;           // borrows
};

void appendCommon(CFigContext *ctx, FigObject *obj, const AttributeMask &mask, ChangeSink &out) {
  ChangeList list(obj, mask, out);
  list.integer(ATTR_DEPTH, cur_depth, obj->depth);
  list.integer(ATTR_LINE_WIDTH, cur_linewidth, obj->thickness);
  list.integer(ATTR_LINE_STYLE, cur_linestyle, obj->lineStyle);
  list.real(ATTR_STYLE_VALUE, cur_styleval, static_cast<float>(relativeStyleValue(obj)));
  list.integer(ATTR_PEN_COLOR, ctx->penColor, obj->penColor);
  list.integer(ATTR_FILL_COLOR, ctx->fillColor, obj->fillColor);
  list.integer(ATTR_AREA_FILL, ctx->areaFill, obj->areaFill);
}

void appendOfKind(CFigContext *ctx, FigObject *obj, const AttributeMask &mask, ChangeSink &out);

void appendEllipse(CFigContext *ctx, FigEllipse *e, const AttributeMask &mask, ChangeSink &out) {
  appendCommon(ctx, e, mask, out);
  ChangeList(e, mask, out).real(ATTR_ELLIPSE_ANGLE, cur_ellipseangle, e->angle);
}

void appendLine(CFigContext *ctx, FigLine *l, const AttributeMask &mask, ChangeSink &out) {
  appendCommon(ctx, l, mask, out);
  ChangeList list(l, mask, out);
  list.integer(ATTR_CAP_STYLE, cur_capstyle, l->capStyle);
  list.integer(ATTR_JOIN_STYLE, cur_joinstyle, l->joinStyle);
  // Boxes and rounded boxes only, and only into one another: the corners
  // stay those of a rectangle.
  const bool box = isBoxLike(l->subType);
  if (box && isBoxLike(cur_boxtype))
    list.integer(ATTR_BOX_TYPE, cur_boxtype, l->subType);
  if (!box)
    return;
  // Only rounded corners have a radius. A box that becomes rounded takes the
  // current radius with it, also when only its type is applied: the number a
  // square box holds (-1 from most programs) is no radius.
  const bool rounding =
      considered(mask, ATTR_BOX_TYPE) && cur_boxtype == T_ARCBOX && l->subType != T_ARCBOX;
  const int type =
      considered(mask, ATTR_BOX_TYPE) && isBoxLike(cur_boxtype) ? cur_boxtype : l->subType;
  if (rounding)
    ChangeList(l, allAttributes(), out).integer(ATTR_CORNER_RADIUS, cur_boxradius, l->radius);
  else if (type == T_ARCBOX)
    list.integer(ATTR_CORNER_RADIUS, cur_boxradius, l->radius);
}

void appendSpline(CFigContext *ctx, FigSpline *s, const AttributeMask &mask, ChangeSink &out) {
  appendCommon(ctx, s, mask, out);
  ChangeList(s, mask, out).integer(ATTR_CAP_STYLE, cur_capstyle, s->capStyle);
}

void appendArc(CFigContext *ctx, FigArc *a, const AttributeMask &mask, ChangeSink &out) {
  appendCommon(ctx, a, mask, out);
  ChangeList list(a, mask, out);
  list.integer(ATTR_CAP_STYLE, cur_capstyle, a->capStyle);
  list.integer(ATTR_ARC_TYPE, cur_arctype, a->subType);
}

// The flag word after setting or clearing one bit.
int withBit(int word, int bit, bool on) {
  return on ? (word | bit) : (word & ~bit);
}

void appendText(CFigContext *ctx, FigText *t, const AttributeMask &mask, ChangeSink &out) {
  ChangeList list(t, mask, out);
  const bool psFont = (cur_textflags & TEXT_PS_FONT) != 0;
  list.integer(ATTR_DEPTH, cur_depth, t->depth);
  list.integer(ATTR_PEN_COLOR, ctx->penColor, t->color);
  list.integer(ATTR_FONT, psFont ? cur_ps_font : cur_latex_font, t->font);
  list.flag(ATTR_PS_FONT_FLAG, psFont, (t->fontFlags & TEXT_PS_FONT) != 0);
  list.integer(ATTR_TEXT_JUST, cur_textjust, t->subType);
  // The rigid and special changes each set their own bit of the text's
  // word as it stands when the change runs (after the PostScript-font flag
  // and the other bit of this step): a bit of the current word that is not
  // asked for would make a PostScript font index a LaTeX one.
  int flags = t->fontFlags;
  if (list.wants(ATTR_FONT) && ((flags & TEXT_PS_FONT) != 0) != psFont)
    flags = withBit(flags, TEXT_PS_FONT, psFont);
  for (const auto &[code, bit] : {std::pair{int(ATTR_TEXT_RIGID), TEXT_RIGID},
                                  std::pair{int(ATTR_TEXT_SPECIAL), TEXT_SPECIAL}}) {
    if (!list.wants(code))
      continue;
    const int changed = withBit(flags, bit, (cur_textflags & bit) != 0);
    list.word(code, flags, changed);
    flags = changed;
  }
  list.integer(ATTR_FONT_SIZE, cur_fontsize, t->fontSize);
  list.real(ATTR_TEXT_ANGLE, cur_textangle, t->angle);
}

void appendCompound(CFigContext *ctx, FigCompound *c, const AttributeMask &mask, ChangeSink &out) {
  if (c->members)
    for (FigObject *m : std::as_const(*c->members))
      appendOfKind(ctx, m, mask, out);
}

void appendOfKind(CFigContext *ctx, FigObject *obj, const AttributeMask &mask, ChangeSink &out) {
  if (!obj)
    return;
  switch (obj->objectType) {
  case O_ELLIPSE:
    appendEllipse(ctx, static_cast<FigEllipse *>(obj), mask, out);
    break;
  case O_POLYLINE:
    appendLine(ctx, static_cast<FigLine *>(obj), mask, out);
    break;
  case O_SPLINE:
    appendSpline(ctx, static_cast<FigSpline *>(obj), mask, out);
    break;
  case O_TEXT:
    appendText(ctx, static_cast<FigText *>(obj), mask, out);
    break;
  case O_ARC:
    appendArc(ctx, static_cast<FigArc *>(obj), mask, out);
    break;
  case O_COMPOUND:
    appendCompound(ctx, static_cast<FigCompound *>(obj), mask, out);
    break;
  default:
    break;
  }
}

template <class K, class Fn>
QList<ActionItem *> *build(CFigContext *ctx, K *obj, const AttributeMask &mask, Fn &&append) {
  auto *out = new QList<ActionItem *>;
  if (ctx && obj) {
    ActionPerChange sink(ctx, out);
    append(ctx, obj, mask, sink);
  }
  return out;
}

// Whether the end of obj can hold an arrowhead at all; an arrow change on
// any other object would change nothing.
bool carriesArrows(const FigObject *obj) {
  switch (obj ? obj->objectType : 0) {
  case O_POLYLINE: {
    if (obj->subType == T_BOX || obj->subType == T_POLYGON || obj->subType == T_ARCBOX)
      return false;
    const FigPoint *p = static_cast<const FigLine *>(obj)->points;
    return p && p->next;
  }
  case O_SPLINE:
    return (obj->subType & 1) == 0;
  case O_ARC:
    return true;
  default:
    return false;
  }
}

bool sameArrow(const FigArrow *a, const FigArrow *b) {
  return a->type == b->type && a->style == b->style && a->thickness == b->thickness &&
         a->width == b->width && a->height == b->height;
}

// Executes the actions in order; an action that changes nothing leaves the
// list (deleted): it must not make a step of its own.
void executeKeepingChanges(CFigContext *ctx, QList<ActionItem *> *actions) {
  QList<ActionItem *> kept;
  kept.reserve(actions->size());
  for (ActionItem *action : std::as_const(*actions)) {
    if (action->execute(ctx))
      kept.append(action);
    else
      delete action;
  }
  *actions = kept;
}

} // namespace

AttributeMask allAttributes() {
  return AttributeMask().set();
}

AttributeMask updateMaskAttributes() {
  AttributeMask mask;
  for (int i = 0; i < UPDATE_MASK_SIZE; ++i)
    mask.set(i, updatelist[i]);
  return mask;
}

AttributeMask attributesOf(std::initializer_list<int> entries) {
  AttributeMask mask;
  for (int entry : entries)
    if (entry >= 0 && entry < UPDATE_MASK_SIZE)
      mask.set(entry);
  return mask;
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigObject *obj, const AttributeMask &mask) {
  return build(ctx, obj, mask, appendCommon);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigEllipse *e, const AttributeMask &mask) {
  return build(ctx, e, mask, appendEllipse);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigLine *l, const AttributeMask &mask) {
  return build(ctx, l, mask, appendLine);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigSpline *s, const AttributeMask &mask) {
  return build(ctx, s, mask, appendSpline);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigArc *a, const AttributeMask &mask) {
  return build(ctx, a, mask, appendArc);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigText *t, const AttributeMask &mask) {
  return build(ctx, t, mask, appendText);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, FigCompound *c, const AttributeMask &mask) {
  return build(ctx, c, mask, appendCompound);
}

QList<ActionItem *> *getChangesList(CFigContext *ctx, QList<FigObject *> *list,
                                    const AttributeMask &mask) {
  auto *out = new QList<ActionItem *>;
  if (ctx && list) {
    ActionPerChange sink(ctx, out);
    for (FigObject *obj : std::as_const(*list))
      appendOfKind(ctx, obj, mask, sink);
  }
  return out;
}

QList<ActionItem *> *getChangesListOfKind(CFigContext *ctx, FigObject *obj,
                                          const AttributeMask &mask) {
  return build(ctx, obj, mask, appendOfKind);
}

void getArrowChangesList(CFigContext *ctx, FigObject *obj, FigArrow *current,
                         ArrowDirection direction, QList<ActionItem *> *out,
                         const AttributeMask &mask) {
  if (!ctx || !obj || !out || !mask.test(UPDATE_MASK_ARROWS))
    return;
  const bool forward = direction == FORWARD;
  if (!(forward ? autoforwardarrow_mode : autobackwardarrow_mode))
    return;
  if (!carriesArrows(obj))
    return;
  const int index = forward ? cur_farrowtype : cur_barrowtype;
  FigArrow *arrow = nullptr;
  if (!current) {
    arrow = new_arrow(ctx, float(obj->thickness), index, obj->thickness);
  } else {
    const float base = float(obj->thickness);
    const float thickness = use_abs_arrowvals ? cur_arrowthick : cur_arrow_multthick * base;
    const float width = use_abs_arrowvals ? cur_arrowwidth : cur_arrow_multwidth * base;
    const float height = use_abs_arrowvals ? cur_arrowheight : cur_arrow_multheight * base;
    arrow = new_arrow(ctx, arrowTypeOfIndex(index), arrowStyleOfIndex(index), thickness, width,
                      height, obj->thickness);
    // Compared as it would be put on: values the checks replace would
    // otherwise give a change that changes nothing at every update.
    if (sameArrow(arrow, current)) {
      delete arrow;
      return;
    }
  }
  out->append(new ChangeArrowAction(obj, ctx->getWorkingRoot(), direction, arrow));
}

void getArrowChangesList(CFigContext *ctx, FigObject *obj, FigArrow *current,
                         ArrowDirection direction, QList<ActionItem *> *out, bool useMask) {
  getArrowChangesList(ctx, obj, current, direction, out,
                      useMask ? updateMaskAttributes() : allAttributes());
}

namespace {

// Every leaf of a compound takes the same settings: one action keeps the
// former values of all of them, and the compounds are measured once at the
// end when a change can move edges (measured after each member, a compound
// of n members costs n squared). A compound takes no arrowhead.
bool updateCompound(CFigContext *ctx, FigCompound *c, const AttributeMask &mask) {
  auto *action = new ChangeAttributesAction(c, ctx->getWorkingRoot());
  {
    IntoOneAction sink(action);
    appendCompound(ctx, c, mask, sink);
  }
  if (action->isEmpty()) {
    delete action;
    return false;
  }
  // Its area before and after the change is painted once, after it; a
  // change that moves no edge leaves the area as it was, which is then
  // measured once.
  const hooks::Painting painting(ctx);
  const hooks::GatheredRepaints gathered(ctx);
  // Depth changes of many members ask the layers panel once, at the end.
  defer_update_layers++;
  if (action->movesEdges())
    refresh_obj_area(ctx, c, true);
  const bool changed = action->execute(ctx);
  QList<ActionItem *> *step = nullptr;
  if (changed) {
    step = new QList<ActionItem *>{action};
    if (action->movesEdges()) {
      auto *corners = new CompoundCornersAction(c, ctx->getWorkingRoot());
      corners->execute(ctx);
      step->append(corners);
    }
  }
  defer_update_layers--;
  if (changed && action->changes(ATTR_DEPTH))
    update_layers(ctx);
  refresh_obj_area(ctx, c, false);
  if (!changed) {
    delete action;
    return false;
  }
  ctx->undoQueue.addActionList(step);
  return true;
}

} // namespace

bool update_object_to_current_attrs(CFigContext *ctx, FigObject *obj, const AttributeMask &mask) {
  if (!ctx || !obj)
    return false;
  if (obj->objectType == O_COMPOUND)
    return updateCompound(ctx, static_cast<FigCompound *>(obj), mask);
  QList<ActionItem *> *changes = getChangesListOfKind(ctx, obj, mask);
  // Its area before and after the change is painted once, after it: a
  // paint of the area without it first would paint everything beneath it
  // twice, at once.
  const hooks::Painting painting(ctx);
  const hooks::GatheredRepaints gathered(ctx);
  bool erased = false;
  // A depth change asks the layers panel once, at the end.
  defer_update_layers++;
  if (!changes->isEmpty()) {
    refresh_obj_area(ctx, obj, true);
    erased = true;
    executeKeepingChanges(ctx, changes);
  }
  // Built after the attribute changes ran: sizes relative to the line width
  // follow the object's new width.
  QList<ActionItem *> arrows;
  getArrowChangesList(ctx, obj, obj->forwardArrow, FORWARD, &arrows, mask);
  getArrowChangesList(ctx, obj, obj->backwardArrow, BACKWARD, &arrows, mask);
  if (!arrows.isEmpty()) {
    if (!erased)
      refresh_obj_area(ctx, obj, true);
    erased = true;
    executeKeepingChanges(ctx, &arrows);
  }
  changes->append(arrows);
  defer_update_layers--;
  if (std::any_of(changes->cbegin(), changes->cend(), [](ActionItem *action) {
        auto *c = dynamic_cast<ChangeAttributeAction *>(action);
        return c && c->change->code == ATTR_DEPTH;
      }))
    update_layers(ctx);
  if (erased)
    refresh_obj_area(ctx, obj, false);
  if (changes->isEmpty()) {
    delete changes;
    return false;
  }
  ctx->undoQueue.addActionList(changes);
  return true;
}

bool update_object_to_current_attrs(CFigContext *ctx, FigObject *obj, bool useMask) {
  return update_object_to_current_attrs(ctx, obj,
                                        useMask ? updateMaskAttributes() : allAttributes());
}
