/*
 * Puts the new or the old value of an attribute record on an object, a compound or a list, and
 * reads an object's present value back into a record. updateAttrs and updateAttrsUndo differ only
 * in the fields they pick, through newOf or oldOf; both then run the same apply overloads, so a
 * new code works in both directions at once. applyAny chooses the overload by objectType,
 * compounds and lists come back through applyAny for each entry, and the line kinds hand the codes
 * they don't treat themselves to applyCommon. readAttribute repeats this choice in its own
 * switches, so a code added to an overload needs its counterpart there.
 */
#include "fig/u_attrChange.h"

#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/w_layers.h"

namespace {

// The value a record sets, taken from its new or its old fields.
struct Value {
  int i;
  float real;
  bool flag;
};

// Copies all three fields whatever the code is; the branch for the code later uses the one that
// counts and ignores the others.
Value newOf(const AttributeChange *c) {
  return {c->newValue, c->newReal, c->newFlag};
}

Value oldOf(const AttributeChange *c) {
  return {c->oldValue, c->oldReal, c->oldFlag};
}

bool isBoxLike(int subType) {
  return subType == T_BOX || subType == T_ARCBOX;
}

// The counts go by object type and depth, so the object must leave them under its old depth before
// the field changes. With the assignment first, the entry of the new depth would be lowered and
// the old one would stay too high.
void setDepth(CFigContext *ctx, FigObject *obj, int depth) {
  remove_depth(ctx, obj->objectType, obj->depth);
  obj->depth = depth;
  add_depth(ctx, obj->objectType, obj->depth);
}

// The zoom comes from the document, so without one the text keeps the extents it had.
void measure(CFigContext *ctx, FigText *t) {
  if (ctx)
    pf_textwidth(ctx, t, ctx->zoom);
}

// Codes 0 to 6 on the kinds with a line (ellipse, polyline, spline, arc).
bool applyCommon(CFigContext *ctx, FigObject *obj, int code, const Value &v) {
  switch (code) {
  case ATTR_DEPTH:
    setDepth(ctx, obj, v.i);
    return true;
  case ATTR_LINE_WIDTH: {
    // The dash length and dot gap scale with the width, so the relative
    // value the pages show survives a width change.
    const double r = relativeStyleValue(obj);
    // The ratio has to be taken before this line, because relativeStyleValue divides by the
    // present thickness. With thickness 1 and styleVal 4 the ratio is 4 * 2 / 2 = 4; a new width
    // of 3 stores (3 + 1) * 4 * 0.5 = 8, which reads as 4 again.
    obj->thickness = v.i;
    // At thickness -1 the product would be 0 and wipe out the dash length, so the stored value is
    // left as it is.
    if (obj->thickness + 1 != 0)
      obj->styleVal = static_cast<float>((obj->thickness + 1) * r * 0.5);
    return true;
  }
  case ATTR_LINE_STYLE:
    obj->lineStyle = v.i;
    return true;
  case ATTR_STYLE_VALUE:
    // The record holds the relative value, so this is the inverse of relativeStyleValue: 4 at
    // thickness 3 is stored as 8.
    obj->styleVal = static_cast<float>((obj->thickness + 1) * static_cast<double>(v.real) * 0.5);
    return true;
  case ATTR_PEN_COLOR:
    obj->penColor = v.i;
    return true;
  case ATTR_FILL_COLOR:
    obj->fillColor = v.i;
    return true;
  case ATTR_AREA_FILL:
    obj->areaFill = v.i;
    return true;
  default:
    return false;
  }
}

// Only the angle is particular to ellipses; cap and join codes fall through to applyCommon, which
// answers false for them.
bool apply(CFigContext *ctx, FigEllipse *e, int code, const Value &v) {
  if (code == ATTR_ELLIPSE_ANGLE) {
    e->angle = v.real;
    return true;
  }
  return applyCommon(ctx, e, code, v);
}

bool apply(CFigContext *ctx, FigLine *l, int code, const Value &v) {
  switch (code) {
  case ATTR_CAP_STYLE:
    l->capStyle = v.i;
    return true;
  case ATTR_JOIN_STYLE:
    l->joinStyle = v.i;
    return true;
  case ATTR_BOX_TYPE:
    // Only between box and rounded box: the corners stay a rectangle.
    if (!isBoxLike(l->subType) || !isBoxLike(v.i))
      return false;
    l->subType = v.i;
    return true;
  // A plain box takes the radius as well as a rounded one. Changing the box type leaves the radius
  // alone, so a value set here is still there when the box becomes T_ARCBOX.
  case ATTR_CORNER_RADIUS:
    if (!isBoxLike(l->subType))
      return false;
    l->radius = v.i;
    return true;
  default:
    return applyCommon(ctx, l, code, v);
  }
}

bool apply(CFigContext *ctx, FigSpline *s, int code, const Value &v) {
  if (code == ATTR_CAP_STYLE) {
    s->capStyle = v.i;
    return true;
  }
  return applyCommon(ctx, s, code, v);
}

bool apply(CFigContext *ctx, FigArc *a, int code, const Value &v) {
  switch (code) {
  case ATTR_CAP_STYLE:
    a->capStyle = v.i;
    return true;
  case ATTR_ARC_TYPE:
    a->subType = v.i;
    return true;
  default:
    return applyCommon(ctx, a, code, v);
  }
}

// Texts do not go through applyCommon: their pen colour lives in a field of its own, and the codes
// for width, line style, fill and the like must come out as false instead of changing fields a
// text does not use here.
bool apply(CFigContext *ctx, FigText *t, int code, const Value &v) {
  switch (code) {
  case ATTR_DEPTH:
    setDepth(ctx, t, v.i);
    return true;
  case ATTR_PEN_COLOR:
    t->color = v.i;
    return true;
  // The extents depend on the font, so they are measured again at once, after the new font is in
  // place.
  case ATTR_FONT:
    t->font = v.i;
    measure(ctx, t);
    return true;
  case ATTR_TEXT_JUST:
    t->subType = v.i;
    return true;
  case ATTR_TEXT_RIGID:
  case ATTR_TEXT_SPECIAL:
    // Both codes replace the whole flag word, so a flag bit altered since the record was made is
    // overwritten too.
    t->fontFlags = v.i;
    return true;
  case ATTR_FONT_SIZE:
    t->fontSize = v.i;
    measure(ctx, t);
    return true;
  case ATTR_TEXT_ANGLE:
    t->angle = v.real;
    return true;
  case ATTR_PS_FONT_FLAG:
    // Unlike the two codes above, this one touches a single bit and keeps the rest of the word.
    t->fontFlags = v.flag ? (t->fontFlags | TEXT_PS_FONT) : (t->fontFlags & ~TEXT_PS_FONT);
    return true;
  default:
    return false;
  }
}

// Declared ahead because the compound overload and applyAny call each other, which is how nested
// compounds are reached.
bool applyAny(CFigContext *ctx, FigObject *obj, int code, const Value &v);

// The compound has no attribute of its own here; an empty one, or one without a member list, gives
// false. The |= matters: a short-circuiting || would stop calling applyAny after the first member
// that took the value.
bool apply(CFigContext *ctx, FigCompound *c, int code, const Value &v) {
  bool any = false;
  if (c->members)
    for (FigObject *m : std::as_const(*c->members))
      any |= applyAny(ctx, m, code, v);
  return any;
}

// The casts rely on objectType naming the object's real class. Null entries of a list or compound
// count as not having the code.
bool applyAny(CFigContext *ctx, FigObject *obj, int code, const Value &v) {
  if (!obj)
    return false;
  switch (obj->objectType) {
  case O_ELLIPSE:
    return apply(ctx, static_cast<FigEllipse *>(obj), code, v);
  case O_POLYLINE:
    return apply(ctx, static_cast<FigLine *>(obj), code, v);
  case O_SPLINE:
    return apply(ctx, static_cast<FigSpline *>(obj), code, v);
  case O_TEXT:
    return apply(ctx, static_cast<FigText *>(obj), code, v);
  case O_ARC:
    return apply(ctx, static_cast<FigArc *>(obj), code, v);
  case O_COMPOUND:
    return apply(ctx, static_cast<FigCompound *>(obj), code, v);
  default:
    return false;
  }
}

bool applyList(CFigContext *ctx, QList<FigObject *> *list, int code, const Value &v) {
  bool any = false;
  if (list)
    for (FigObject *obj : std::as_const(*list))
      any |= applyAny(ctx, obj, code, v);
  return any;
}

} // namespace

double relativeStyleValue(const FigObject *obj) {
  // Thickness -1 would make the divisor 0, so the stored value is handed out unscaled.
  if (obj->thickness + 1 == 0)
    return static_cast<double>(obj->styleVal);
  return static_cast<double>(obj->styleVal) * 2.0 / (obj->thickness + 1);
}

// The null checks come first in the chain because newOf reads through the record.
bool updateAttrs(CFigContext *ctx, FigObject *obj, const AttributeChange *change) {
  return obj && change && applyAny(ctx, obj, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigEllipse *e, const AttributeChange *change) {
  return e && change && apply(ctx, e, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigLine *l, const AttributeChange *change) {
  return l && change && apply(ctx, l, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigSpline *s, const AttributeChange *change) {
  return s && change && apply(ctx, s, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigText *t, const AttributeChange *change) {
  return t && change && apply(ctx, t, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigArc *a, const AttributeChange *change) {
  return a && change && apply(ctx, a, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, FigCompound *c, const AttributeChange *change) {
  return c && change && apply(ctx, c, change->code, newOf(change));
}

bool updateAttrs(CFigContext *ctx, QList<FigObject *> *list, const AttributeChange *change) {
  return list && change && applyList(ctx, list, change->code, newOf(change));
}

// Undoing a width does not restore a saved styleVal but works it out again from the ratio: from
// width 1 to 2 the value 4 becomes 6, and back at width 1 it is 2 * 4 * 0.5 = 4.
bool updateAttrsUndo(CFigContext *ctx, FigObject *obj, const AttributeChange *change) {
  return obj && change && applyAny(ctx, obj, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigEllipse *e, const AttributeChange *change) {
  return e && change && apply(ctx, e, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigLine *l, const AttributeChange *change) {
  return l && change && apply(ctx, l, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigSpline *s, const AttributeChange *change) {
  return s && change && apply(ctx, s, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigText *t, const AttributeChange *change) {
  return t && change && apply(ctx, t, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigArc *a, const AttributeChange *change) {
  return a && change && apply(ctx, a, change->code, oldOf(change));
}

bool updateAttrsUndo(CFigContext *ctx, FigCompound *c, const AttributeChange *change) {
  return c && change && apply(ctx, c, change->code, oldOf(change));
}

// One record holds one old value, so every object of the list that has the code ends with that
// same value, even where the objects differed before the change.
bool updateAttrsUndo(CFigContext *ctx, QList<FigObject *> *list, const AttributeChange *change) {
  return list && change && applyList(ctx, list, change->code, oldOf(change));
}

// Only the old-value field that belongs to the code is written; the new-value fields are left for
// the caller.
bool readAttribute(const FigObject *obj, AttributeChange *change) {
  if (!obj || !change)
    return false;
  const int code = change->code;
  const int kind = obj->objectType;
  // Compounds and unknown kinds are in neither group and are turned away before the second switch,
  // which may then read the line fields.
  const bool lined = kind == O_ELLIPSE || kind == O_POLYLINE || kind == O_SPLINE || kind == O_ARC;
  if (kind == O_TEXT) {
    const auto *t = static_cast<const FigText *>(obj);
    switch (code) {
    case ATTR_DEPTH:
      change->oldValue = t->depth;
      return true;
    case ATTR_PEN_COLOR:
      change->oldValue = t->color;
      return true;
    case ATTR_FONT:
      change->oldValue = t->font;
      return true;
    case ATTR_TEXT_JUST:
      change->oldValue = t->subType;
      return true;
    case ATTR_TEXT_RIGID:
    case ATTR_TEXT_SPECIAL:
      change->oldValue = t->fontFlags;
      return true;
    case ATTR_FONT_SIZE:
      change->oldValue = t->fontSize;
      return true;
    case ATTR_TEXT_ANGLE:
      change->oldReal = t->angle;
      return true;
    case ATTR_PS_FONT_FLAG:
      change->oldFlag = (t->fontFlags & TEXT_PS_FONT) != 0;
      return true;
    default:
      return false;
    }
  }
  if (!lined)
    return false;
  switch (code) {
  case ATTR_DEPTH:
    change->oldValue = obj->depth;
    return true;
  case ATTR_LINE_WIDTH:
    change->oldValue = obj->thickness;
    return true;
  case ATTR_LINE_STYLE:
    change->oldValue = obj->lineStyle;
    return true;
  case ATTR_STYLE_VALUE:
    // Records the ratio, not the stored length, because applyCommon multiplies by the thickness of
    // the moment when it puts the value back.
    change->oldReal = static_cast<float>(relativeStyleValue(obj));
    return true;
  case ATTR_PEN_COLOR:
    change->oldValue = obj->penColor;
    return true;
  case ATTR_FILL_COLOR:
    change->oldValue = obj->fillColor;
    return true;
  case ATTR_AREA_FILL:
    change->oldValue = obj->areaFill;
    return true;
  case ATTR_CAP_STYLE:
    // An ellipse passes the test for line kinds but has no cap style, hence the final false.
    if (kind == O_POLYLINE)
      change->oldValue = static_cast<const FigLine *>(obj)->capStyle;
    else if (kind == O_SPLINE)
      change->oldValue = static_cast<const FigSpline *>(obj)->capStyle;
    else if (kind == O_ARC)
      change->oldValue = static_cast<const FigArc *>(obj)->capStyle;
    else
      return false;
    return true;
  case ATTR_JOIN_STYLE:
    if (kind != O_POLYLINE)
      return false;
    change->oldValue = static_cast<const FigLine *>(obj)->joinStyle;
    return true;
  case ATTR_BOX_TYPE:
  case ATTR_CORNER_RADIUS:
    // The same condition as in the polyline's apply, so a value is only read where it could also
    // be set.
    if (kind != O_POLYLINE || !isBoxLike(obj->subType))
      return false;
    change->oldValue =
        code == ATTR_BOX_TYPE ? obj->subType : static_cast<const FigLine *>(obj)->radius;
    return true;
  case ATTR_ARC_TYPE:
    if (kind != O_ARC)
      return false;
    change->oldValue = obj->subType;
    return true;
  case ATTR_ELLIPSE_ANGLE:
    if (kind != O_ELLIPSE)
      return false;
    change->oldReal = static_cast<const FigEllipse *>(obj)->angle;
    return true;
  default:
    return false;
  }
}
