#pragma once
// The rotate modes: a left click turns the object hit about the click (or
// the fixed centre) by the step of the rotate page, clockwise or
// counter-clockwise; a right click adds cur_numcopies turned copies about the
// point hit, each one step further; Shift with the left button sets or clears
// the fixed centre, shared with the flip modes. Each turn, each copy, is one
// undo step.

#include <QList>

class CFigContext;
class FigObject;

// Registers the rotate and flip entries.
void registerRotateFlipModes();

// Mode entries.
void rotate_cw_selected(CFigContext *ctx);
void rotate_ccw_selected(CFigContext *ctx);

// Object handlers of the rotate modes (left and right click).
bool init_rotate(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
bool init_copynrotate(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);

// Sets the fixed centre at (x, y) and draws its cross, or, when one is set,
// takes the cross away and clears it.
void set_unset_center(CFigContext *ctx, int x, int y);

// A new copy of obj with fresh ids, owned by the caller; null for a kind that
// is not copied. Polylines lose their links; splines keep theirs when
// splineLinks is set (the transforming action detaches them anyway).
FigObject *copyForTransform(CFigContext *ctx, FigObject *obj, bool splineLinks);

class ActionItem;
// Runs a turning or mirroring action that is not yet recorded, as one undo
// step: on obj in place (the linked objects repainted with it), or, with
// copy, on a new copy of obj added to the working root (splineLinks as for
// copyForTransform). The action's object and parentList are filled here. A
// step the action refuses or that changes nothing records nothing and leaves
// the modified mark alone; the action is then deleted. True when recorded.
// A copy is painted at once, or, with unpainted given, appended to it for the
// caller to paint.
bool runTransformStep(CFigContext *ctx, FigObject *obj, ActionItem *action, bool copy,
                      bool splineLinks, QList<FigObject *> *unpainted = nullptr);
