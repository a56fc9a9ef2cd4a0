#pragma once
// The flip modes: a left click mirrors the object hit about a line through
// the point hit (or the fixed centre of the rotate modes), up/down or
// left/right; a right click adds one mirrored copy instead; Shift with the
// left button sets or clears the fixed centre. Each mirroring is one undo
// step. A lone text is not mirrored.

class CFigContext;
class FigObject;

// Mode entries.
void flip_ud_selected(CFigContext *ctx);
void flip_lr_selected(CFigContext *ctx);

// Object handlers of the flip modes (left and right click).
bool init_flip(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
bool init_copynflip(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
