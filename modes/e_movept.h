#pragma once
// Moving one point of an object by dragging it, started from the select
// mode's press: live previews while the pointer moves, one undo step on the
// release, nothing on a right press. An end point of an open polyline or
// spline dropped on a link target is linked to it.
//
// Every gesture ends by clearing the handler slots and calling return_proc
// (when set), with the command current before the press restored.

class CFigContext;
class FigObject;
class FigPoint;

// The point handler of the select mode's press: grabs the point (and tags
// its object) unless it can't be moved here. True when the press became the
// start of a point move.
bool tagPointMovept_action(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int px, int py,
                           FigPoint *prev, FigPoint *point, int index);

// First pointer move after the grab: the kind's preview (or, for an end
// point under a line constraint, a rubber line from the point's old
// position), release and cancel handlers are installed.
void init_linepointmoving(CFigContext *ctx, int x, int y);
void init_splinepointmoving(CFigContext *ctx, int x, int y);
void init_arcpointmoving(CFigContext *ctx, int x, int y);
void init_ellipsepointmoving(CFigContext *ctx, int x, int y);

// Releases: the point move as one undo step. A release where the point
// started, or an arc move the three points refuse, records nothing and
// leaves the document unmodified.
void fix_movedlinepoint(CFigContext *ctx, int x, int y);
void fix_movedboxpoint(CFigContext *ctx, int x, int y);
void fix_movedsplinepoint(CFigContext *ctx, int x, int y);
void fix_movedarcpoint(CFigContext *ctx, int x, int y);
void fix_movedellipsepoint(CFigContext *ctx, int x, int y);

// A release before any move: the gesture ends, nothing changed.
void cancel_startPointDragging(CFigContext *ctx, int x, int y);
// A right press (or a tool change) while moving: the last frame is wiped,
// nothing recorded.
void cancel_pointdragging(CFigContext *ctx, int x, int y);
