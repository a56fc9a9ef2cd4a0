#pragma once
// Cut, copy and paste of the tagged objects through the program-wide
// clipboard clipObjects (modes/mode.h), which holds clones and is shared by
// all documents. Pasting never uses the system clipboard.

#include <QList>
#include <QPoint>

#include <functional>

class CFigContext;
class FigObject;
using CanvasProc = void (*)(CFigContext *ctx, int x, int y);

// Makes objects (may be null) the clipboard, freeing the previous list and
// its objects (and giving up the copies of a cut still being made): many of
// them are freed in slices.
void setClipboard(QList<FigObject *> *objects);

// Cut: clones (ids kept) of the tagged objects of the working root, in
// order, whose links to objects outside the set are dropped; the tagged
// objects themselves are deleted as one undo step. Null, with nothing
// recorded, when nothing is tagged. The caller owns the list and the clones.
// With taken, the objects deleted are put there too (they belong to the step):
// their boxes are known, those of the fresh clones are not.
QList<FigObject *> *cutCopyTaggedOjects(CFigContext *ctx, QList<FigObject *> *taken = nullptr);
// Cut as the window does it: the tagged objects of the working root are
// deleted as one undo step and the clipboard is to hold their copies, as
// cutCopyTaggedOjects makes them, tags cleared. Copies of many objects are
// made after the cut, a slice at a time (or at once when the clipboard is
// read, or before the step puts them back or frees them). False, with
// nothing recorded and the clipboard unchanged, when nothing is tagged. With
// taken, as for cutCopyTaggedOjects.
bool cutToClipboard(CFigContext *ctx, QList<FigObject *> *taken = nullptr);
// The clipboard's copies, made now if a cut's are still being made; null
// when it is empty.
QList<FigObject *> *clipboardObjects();
// Empties the clipboard and frees at once everything it held or gave up.
void emptyClipboardNow();
// Whether the clipboard holds something, made or still being made.
bool clipboardHolds();
// Whether a cut's copies are still being made.
bool clipboardCopying();
// Whether the clipboard still has work for its slices: a cut's copies to
// make, or copies it gave up (many of them are freed in slices too).
bool clipboardBusy();
// The clipboard's slices run so far, program-wide.
int clipboardSlices();

// The Delete key: deletes the tagged objects of the working root as one
// undo step (none when nothing is tagged) and returns a new list of them;
// the caller frees the list only, the step owns the objects.
QList<FigObject *> *cutTaggedOjects(CFigContext *ctx);

// Paste (command 71), after the caller has stored cur_command in
// previous_command: fresh clones of the clipboard, with this document's ids
// and the links among them, join the working root and follow the pointer
// centred on it, starting at (x, y). Nothing without a clipboard.
void clippaste_selected(CFigContext *ctx, int x, int y);
// Left press while pasting: places the clones with their centre at (x, y)
// as one undo step, tags them and returns to previous_command (mode only).
// A press in another document than the one pasted into cancels the paste.
void placeClipOjects(CFigContext *ctx, int x, int y);
// Right press while pasting (or a tool change): drops the clones from the
// document pasted into, whichever document ctx is, records nothing and
// returns to previous_command as if chosen on the palette.
void cancel_clipdragging(CFigContext *ctx, int x, int y);
// A document is going away: a paste into it ends, its clones go with it.
void pasteDocumentClosing(CFigContext *ctx);

// The floating copies that a paste and a library placement share: fresh
// clones of `source` (which stays untouched), with this document's ids and
// the links among them, join the working root (counted in its depths) and
// follow the pointer centred on it through the live preview, the first frame
// centred on *at (null: at their source place). `place` and `cancel` become
// the left and right press handlers; `prepare`, when given, changes the
// clones before the first frame. Nothing for a null or empty source. A paste
// or placement already running must have been ended first; the callers have
// made sure that the copies nest no compounds deeper than a file keeps
// (nestingFits).
void startFloatingCopies(CFigContext *ctx, QList<FigObject *> *source, const QPoint *at,
                         CanvasProc place, CanvasProc cancel,
                         const std::function<void(QList<FigObject *> *clones)> &prepare = {});
// The document the floating copies belong to, or null when none float.
CFigContext *floatingCopiesDocument();
// Places the copies centred on (x, y) as one undo step (tagged when `tag`)
// and ends the gesture; the handlers are left to the caller. Returns them.
QList<FigObject *> placeFloatingCopies(CFigContext *ctx, int x, int y, bool tag);
// Takes the copies out of their document and frees them, repainting where
// they were shown, and ends the gesture. Nothing when none float.
void dropFloatingCopies();
