#pragma once
// The add point mode: a left press on a segment of a polyline, polygon or
// spline puts a new point there, the drag that follows takes it to its place
// with a live preview, and the release records the insertion and the move
// together as one undo step. The gesture runs from the press: a release
// without a move, a right press, Escape or a tool change take the point out
// again and leave nothing behind.

class CFigContext;
class FigObject;
class FigPoint;

// Mode entry (also where every gesture of the mode ends): clears every
// handler slot, drops the preview clone an earlier gesture left, and waits
// for a left press. With a null context only the handlers are installed.
void point_adding_selected(CFigContext *ctx);

// The left press: searches the working root for a polyline, else a spline
// whose control polygon passes within two pixels (at least one unit) of the
// position and starts the insertion there. Nothing when none is found or a
// gesture already runs.
void init_add_point(CFigContext *ctx, int x, int y);

// Starts the insertion into obj at the hit position (hitX, hitY) on it: the
// point goes in at once, its step is held in ctx->pendingActions until the
// release and the gesture is under way. Boxes, rounded boxes and pictures
// refuse with a status message (the object still becomes current). True when
// a point was inserted.
bool tagPointAdd_action(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX,
                        int hitY);

// The chain neighbours a point at (x, y) gets: the position of the first
// point puts it before the head (*left null); the position of a point q puts
// it after q; a position within one unit of the segment p-q puts it between
// them; any other position makes it a new last point (*right null).
void find_endpoints(FigPoint *head, int x, int y, FigPoint **left, FigPoint **right);

// First pointer move after the press: the preview takes over. A new end
// point of an open polyline or spline under a line constraint follows the
// constraint from where it was inserted.
void init_linepointmovingAdd(CFigContext *ctx, int x, int y);
void init_splinepointmovingAdd(CFigContext *ctx, int x, int y);

// Release of the drag: moves the new point to (x, y) (under a constraint, to
// the constrained position the preview showed) and records the insertion and
// the move as one step. A new end point released on a link target is linked
// to it within that step.
void fix_movedlinepointAdd(CFigContext *ctx, int x, int y);
void fix_movedsplinepointAdd(CFigContext *ctx, int x, int y);

// Ends the gesture without a trace: the inserted point goes again and
// nothing is recorded. The first is the right press and the cancel of a tool
// change; the second is a release before any move.
void cancel_point_adding(CFigContext *ctx, int x, int y);
void cancel_startPointAddDragging(CFigContext *ctx, int x, int y);

// Registers the entry of the mode.
void registerAddPointMode();
