#pragma once
// Moving one point of an object by dragging it, started from the select
// mode's press: live previews while the pointer moves, one undo step on the
// release, nothing on a right press. An end point of an open polyline or
// spline dropped on a link target is linked to it.

class CFigContext;
class FigObject;
class FigPoint;

// The point handler of the select mode's press: grabs the point (and tags
// its object) unless it can't be moved here. True when the press became the
// start of a point move.
bool tagPointMovept_action(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int px, int py,
                           FigPoint *prev, FigPoint *point, int index);
