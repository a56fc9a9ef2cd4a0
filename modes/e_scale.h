#pragma once
// The scale compound mode: a left press on a corner of a compound's box
// scales it proportionally about the opposite corner, a press on an edge
// along one axis with the opposite edge staying put. The compound is shown
// scaled live while the pointer moves (lines linked to it follow), the
// release records one scaling step and a right press cancels.
//
// A factor of 0 would flatten the compound onto a line or a point, which no
// later scaling can undo: a pointer position that gives one shows nothing
// new (the previous frame stays) and a release there records nothing. Along
// an axis on which the compound has no extent the factor is 1.

#include <QList>

class CFigContext;
class FigObject;

// Registers the mode's entry.
void registerScaleMode();

// Enters or re-enters the mode: only a left press does something.
void scale_compound_selected(CFigContext *ctx);

// Left press: picks a corner or an edge of a compound of the working root
// within two screen pixels (at least one unit) and starts the gesture. The
// compound found, if any, becomes the current object; a press on nothing
// starts nothing.
void init_scale_compound(CFigContext *ctx, int x, int y);

// The grabbed corner for a pointer at (x, y), written to cur_x, cur_y: along
// the edge's axis only for an edge; for a corner on the box's diagonal
// direction at the pointer's distance from the fixed corner, so the aspect
// stays and crossing the fixed corner's x or y mirrors.
void compute_adjustposition(int x, int y);

// One preview frame: the objects of `objects` shown scaled as a release at
// (x, y) would scale them, about the fixed corner. With grid snapping on the
// pointer position itself is the grabbed corner. A position that would give
// a factor of 0 leaves the previous frame on the screen.
void elastic_scaleobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y);

// Left release: the compound and the lines linked to it are scaled as the
// last frame showed, as one undo step; nothing is recorded for factors of 1
// or 0. The mode then waits for the next press.
void fix_scalecompound(CFigContext *ctx, int x, int y);

// Right press (or a tool change, Escape, Close) during the gesture:
// the compound is shown as it is, nothing is recorded.
void cancel_scale_compound(CFigContext *ctx, int x, int y);
