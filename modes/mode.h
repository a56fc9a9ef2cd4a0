#pragma once
// The mode machinery's shared state: the handler slots the document window
// calls with positions in FIG units, the gesture flag and the current
// command, and the command tests the canvas consults.

#include "edit/gridSnap.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_links.h" // the smart-link roles the canvas tests
#include "modes/modeEntries.h"
#include "render/globals.h"

#include <QList>

class CFigContext;

using CanvasProc = void (*)(CFigContext *ctx, int x, int y);
using CanvasListProc = void (*)(CFigContext *ctx, QList<FigObject *> *objects, int x, int y);

// Handler slots of the current mode; null when the mode has none.
extern CanvasProc canvas_leftbut_proc;
extern CanvasProc canvas_leftbutUp_proc;
extern CanvasProc canvas_locmove_proc;
extern CanvasListProc canvas_locmove_proc2;
extern CanvasProc canvas_middlebut_proc;
// Stored by set_functions; the canvas never calls it.
using KeyboardProc = void (*)(unsigned long key);
extern KeyboardProc canvas_kbd_proc;
// Called with 0, 0 when Shift is pressed or released on the canvas.
extern CanvasProc canvas_qualifier_proc;
// Abandons the gesture in progress without a trace (band and fixed segments
// erased, half-made objects freed, nothing recorded) in the modes whose right
// press finishes an object rather than cancelling it; set when such a
// gesture starts, null otherwise. A tool change or Close run it.
extern CanvasProc canvas_cancel_proc;
// A finishing handler held back until the gesture has fixed enough points
// (polygon, closed splines); not a slot the canvas calls.
extern CanvasProc canvas_middlebut_save;

// Installs a mode's handlers, in this order: qualifier, keyboard, move, left
// press, right press. The release and list-move slots stay as they are: the
// edit modes that use them set and clear them themselves. The gesture-cancel
// slot is cleared: the gesture that filled it is over.
void set_functions(CanvasProc qualifier, KeyboardProc kbd, CanvasProc locmove, CanvasProc leftbut,
                   CanvasProc middlebut);

// Objects cut or copied, shared by all documents; null until the first cut
// or copy. Replaced as a whole by the next one.
extern QList<FigObject *> *clipObjects; // owns the list and its objects
// Clones of the objects of the last drag-preview frame at their previewed
// place, so that the next frame repaints that area too.
extern QList<FigObject *> oldElasticObjectList; // owns the objects
// The first, middle and last point of the arc being drawn.
extern FigPoint arcPoints[3];

// Gesture state read by the canvas and the coordinates panel, besides
// action_on, cur_command, elastic_proc, fix_x, fix_y, cur_x and cur_y, which
// the redraws read too (model/editorState.h).
// Bounding edges of dragged objects that snap to the grid (Orientation values).
extern int horizGrip, vertGrip;
// A drag may leave its grips to be decided when snapping first needs them:
// deciding measures the exact bounds of every dragged object, which a drag
// of a whole big figure would otherwise pay at its first move. `decide` is
// then called once with the point it was deferred with (that first move);
// null drops a pending decision.
void deferGrips(CanvasProc decide, int x, int y);
// Decides the grips if a decision is pending.
void settleGrips(CFigContext *ctx);
// The box of the tagged objects that snapping to the grid goes by during a
// drag that deferred its grips: measured when a snap first asks for it and
// held until the drag ends (its objects stay where they are until the
// release, and every move would otherwise work out the exact bounds of all
// of them again). Measured again after an edit, a zoom or a change of the
// line-width preference; null outside such a drag.
const TaggedSnapBox *dragSnapBox(CFigContext *ctx);
extern FigPoint *moved_pos;   // borrows: the point being moved
extern FigPoint *left_point;  // borrows: point before the moved or inserted one
extern FigPoint *right_point; // borrows: point after it
// Index of the moved point: arc 0 to 2, ellipse 0 start and 1 end, else the
// index the point search gave.
extern int movedpoint_num;
// The mode entry a point-moving gesture returns to when it ends.
extern ModeEntry return_proc;

// Shift and Ctrl held on the canvas.
extern bool shift_down;
extern bool ctrl_down;

void set_action_on();
// Ends the gesture flag and forgets the rubber-band drawer.
void reset_action_on();
// True while a gesture is in progress: edits that would pull the drawing
// from under it (undo, redo, Delete, arrow-key moves) are refused then.
bool gestureInProgress();

// Ends the gesture in progress, if any, without adding anything to the
// document: canvas_cancel_proc when the mode has one, else the right-press
// handler (which cancels in every mode without a cancel handler); the
// gesture flag is cleared in any case. The caller holds the paint bracket
// open. (x, y) is the last pointer position.
void abandonGesture(CFigContext *ctx, int x, int y);

// What a right press on the canvas came to.
enum class RightPress {
  Handled,    // the mode's right-press handler ran
  Deselected, // a drawing command without one: every object was deselected
  Ignored,    // neither
};
// A right press on the canvas at (x, y), the one way the document window and
// the tests take it: the mode's right-press handler finishes or cancels the
// gesture. A drawing command without one (a polygon or a closed spline with
// only its first point fixed, or no trace at all) untags every object of the
// working root, takes their markers off and clears the current object; a
// gesture in progress goes on untouched. The caller holds the paint bracket
// open and announces that no comment is shown after Deselected.
RightPress rightPress(CFigContext *ctx, int x, int y);

// Drops every handler slot and the held-back finishing handler (no mode
// active).
void clearCanvasHandlers();

// Command tests.
bool isDrawingFunction(int command); // 1 to 13, 15, 16
bool isObjectDrawingCommand();       // the same for cur_command
bool isSnapObjectsCommand();         // cur_command 34 or 68
bool useAntialiasing(int command);   // false for 67 and the drawing commands
bool useCrossCursor(int command);
// Whether the pointer is shown as the snap cross: never in the select mode;
// otherwise with `flag` set, and without it for every command that does not
// pick objects (no command chosen included).
bool isSnapCursorCommand(bool flag);
bool isSmartLinkCreateAction(int command); // 37

// The cancel handlers of the object-drawing modes register themselves here so
// that the canvas cancels a drawing without antialiasing.
void registerCancelCreateObjFunction(CanvasProc handler);
bool isCancelCreateObjFunction(CanvasProc handler);
