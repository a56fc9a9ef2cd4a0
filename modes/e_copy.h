#pragma once
// The copy mode: a click on an object makes a copy of it (fresh ids, the
// links among its own members kept) that follows the pointer until a left
// press places it as one undo step; the mode then waits for the next copy.
// A right press drops the copy and records nothing.

class CFigContext;
class FigObject;

// Enters or re-enters the copy mode: a left press picks the object to copy.
// Ends the gesture flag; the release slot is left alone.
void copy_selected(CFigContext *ctx);
// Object handler of the picking press: clones obj into the context's moving
// list, puts the clones into the working root at obj's place and lets them
// follow the pointer, grabbed at (x, y). False, and nothing happens, for a
// null object.
bool init_copy(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
// Left press while a copy follows the pointer: the copy moves by the press
// minus the grab point and joins the drawing as one undo step, tagged; a
// single copied object becomes the current one. A press in another document
// than the one copied in drops the copy instead.
void place_copy_object(CFigContext *ctx, int x, int y);
// Right press (or any cancel) while a copy follows the pointer: the copy
// leaves the drawing it was made in, whichever document ctx is, and nothing
// is recorded.
void cancel_copy_object(CFigContext *ctx, int x, int y);
// A document is going away: a copy following the pointer in it ends (its
// clones go with the drawing) and the mode waits for the next pick.
void copyDocumentClosing(CFigContext *ctx);

// Registers the entries of the copy and delete tools.
void registerCopyAndDeleteModes();
