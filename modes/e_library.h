#pragma once
// Placing a clip of the clip library: copies of the clip's objects follow
// the pointer centred on it, a left press drops them there as one undo step,
// a right press gives them up. It runs on the paste's floating copies
// (modes/e_clipboard.h); unlike a paste, the placed copies are neither
// tagged nor current, the clip's user colours join the document, and the
// tool chosen before comes back.

class CFigContext;

// Starts placing copies of the clip's top-level objects in document. The
// placement owns its copies and a copy of the clip's user colours, so the
// clip document may be destroyed at once. A gesture, paste or placement in
// progress is cancelled first. Nothing for a null document or an empty clip.
void put_selected(CFigContext *document, CFigContext *clip);
// Left press: places the copies centred on (x, y). A press in another
// document than the one placed into cancels the placement.
void place_lib_object(CFigContext *ctx, int x, int y);
// Right press (or a tool change): the document keeps no trace of the
// placement, not even a user colour of the clip.
void cancel_place_lib_obj(CFigContext *ctx, int x, int y);
