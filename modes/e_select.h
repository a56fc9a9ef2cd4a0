#pragma once
// The select mode, the editor's default: a click tags an object, Shift-click
// adds or removes one, a band on empty canvas tags the objects it encloses,
// a drag moves the tagged objects (linked lines follow) as one undo step, and
// the arrow keys nudge them. A press on a point of the only tagged object (or
// of any object while nothing is tagged) moves that point instead.

class CFigContext;
class FigObject;

// Mode entry, also where every gesture of the mode ends.
void select_selected(CFigContext *ctx);
// Nudges the tagged objects of the working root by (dx, dy) as one undo
// step, then returns to the mode that was active. Nothing without tagged
// objects or for (0, 0).
void moveTaggedObjects(CFigContext *ctx, int dx, int dy);
// Registers the entry of the mode.
void registerSelectMode();
