#pragma once
// From the current settings to an object: every difference between the
// current attributes (the cur_* settings and the document's current pen
// colour, fill colour and area fill) and one object becomes an undoable
// attribute change, arrowhead differences become arrow changes, and the
// whole is applied at once as one undo step.
//
// Which attributes are compared is given by a mask with one entry per
// attribute code (the PostScript-font flag goes with the font entry) and one
// for the arrowheads. The Update tool passes the Update mask; each attribute
// control passes only the codes it owns, so that a colour choice on a
// compound changes colours and nothing else.

#include "fig/u_attrChange.h"
#include "model/FigObjects.h"
#include "model/editorState.h"

#include <QList>
#include <bitset>
#include <initializer_list>

class ActionItem;
class CFigContext;

using AttributeMask = std::bitset<UPDATE_MASK_SIZE>;

// Every entry on.
AttributeMask allAttributes();
// The entries of the Update mask (updatelist).
AttributeMask updateMaskAttributes();
// Only the given entries (attribute codes, UPDATE_MASK_ARROWS for arrows).
AttributeMask attributesOf(std::initializer_list<int> entries);

// The changes of one object as actions created but not executed, in a new
// list owned by the caller. The FigObject form takes the codes every lined
// kind shares (depth, width, style, style value, colours, area fill); the
// kind forms add their own codes; the text form builds its own list; the
// compound form is the list of its members at any depth, each by its kind
// (never a change on the compound itself); the list form concatenates the
// lists of every object by its kind. useMask true compares only the entries
// of the Update mask, false everything.
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigObject *obj, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigEllipse *e, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigLine *l, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigSpline *s, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigArc *a, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigText *t, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, FigCompound *c, const AttributeMask &mask);
QList<ActionItem *> *getChangesList(CFigContext *ctx, QList<FigObject *> *list,
                                    const AttributeMask &mask);
template <class K> QList<ActionItem *> *getChangesList(CFigContext *ctx, K *obj, bool useMask) {
  return getChangesList(ctx, obj, useMask ? updateMaskAttributes() : allAttributes());
}
// The list of the object's own kind (ellipse, polyline, spline, text, arc,
// compound); an empty list for any other kind or null.
QList<ActionItem *> *getChangesListOfKind(CFigContext *ctx, FigObject *obj,
                                          const AttributeMask &mask);

// Appends to out at most one arrow change for one end of obj; current is
// the arrowhead the object has at that end now. Nothing when the mask
// leaves arrows out, when that end's automatic arrow is off (an update never
// takes an arrowhead away), when the object cannot carry an arrowhead at
// all (boxes, polygons, closed splines, one-point lines, ellipses, texts,
// compounds), or when the present arrowhead already has the current type,
// style and sizes. A missing arrowhead is made from the current settings
// with the object's width as base, an existing one replaced by one of the
// current type and style with the current absolute sizes or the current
// multiples of the object's width.
void getArrowChangesList(CFigContext *ctx, FigObject *obj, FigArrow *current,
                         ArrowDirection direction, QList<ActionItem *> *out,
                         const AttributeMask &mask);
void getArrowChangesList(CFigContext *ctx, FigObject *obj, FigArrow *current,
                         ArrowDirection direction, QList<ActionItem *> *out, bool useMask);

// Applies the differences between the current settings and obj, limited to
// the mask, as one undo step: the attribute changes first, then the
// arrowhead changes (sized from the object's new width), its area repainted.
// A compound's leaves are changed by one ChangeAttributesAction, followed by
// the measuring of the compounds when a change can move edges.
// Nothing is recorded, repainted or marked modified when nothing differs;
// null does nothing. The bool form: useMask true is the Update tool's mask,
// false every attribute. True when a step was recorded.
bool update_object_to_current_attrs(CFigContext *ctx, FigObject *obj, const AttributeMask &mask);
bool update_object_to_current_attrs(CFigContext *ctx, FigObject *obj, bool useMask);
