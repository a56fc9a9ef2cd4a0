#pragma once
// The box mode: a box or rounded box from two opposite corners. A first press
// fixes one corner, a solid band follows the pointer, the second press makes
// the box as one undo step; a right press in between abandons it.

class CFigContext;
class FigLine;

// Mode entry: waits for the first corner.
void box_drawing_selected(CFigContext *ctx);
// First press: fixes the corner and starts the band.
void init_box_drawing(CFigContext *ctx, int x, int y);
// Second press: the box from the fixed corner to (x, y).
void create_boxobject(CFigContext *ctx, int x, int y);
// Right press: erases the band and waits for a first corner again.
void cancel_box_drawing(CFigContext *ctx, int x, int y);

// A box (cur_boxtype: plain or rounded, with cur_boxradius either way) with
// the current attributes and no points; the caller gives it its chain and
// adds it. Scripts build boxes through it too.
FigLine *createBoxFromCurrentAttrs(CFigContext *ctx);
