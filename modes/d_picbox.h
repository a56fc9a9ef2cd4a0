#pragma once
// The picture mode: the box of a picture drawn from two opposite corners
// with a dotted band, then the picture dialog chooses its file. Also the
// resizing of an existing picture box the dialog and scripts use.

class CFigContext;
class FigLine;

// Mode entry: waits for the first corner.
void picobj_drawing_selected(CFigContext *ctx);
// First press: fixes the corner and starts the dotted band.
void init_picobj_drawing(CFigContext *ctx, int x, int y);
// Second press: the picture box from the fixed corner to (x, y), one undo
// step, then the picture dialog on it until it is closed. A box whose
// dialog chose no file stays, naming no file.
void create_picobj(CFigContext *ctx, int x, int y);
// Right press: erases the band and waits for a first corner again.
void cancel_picobj(CFigContext *ctx, int x, int y);

// A picture box with no points and a picture record naming no file
// ("<empty>"); only the depth and the colours come from the current
// attributes, the line is invisible. Scripts build pictures through it too.
FigLine *createPicFromCurrentAttrs(CFigContext *ctx);

// Makes the box width by height FIG units as one undo step: its third point
// (the corner opposite the first) moves, the first stays, so the box grows
// or shrinks away from the first corner whichever way it was drawn. The
// caller repaints. False, with nothing recorded, without a document, for
// anything but a picture, box or rounded box, for fewer than three points,
// and for a size that takes the corner beyond the coordinates a figure keeps.
bool resizePic(CFigContext *ctx, FigLine *box, int width, int height);
