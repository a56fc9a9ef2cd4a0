#pragma once
// The two things every drawing gesture shares at its end: the values a new
// object takes from the current attributes, and the sequence that puts the
// finished object into the document as one undo step.

#include "modes/modeEntries.h"

class CFigContext;
class FigObject;

// Gives a new object the values every creator sets alike: a new id of the
// document, depth cur_depth, line style cur_linestyle, width cur_linewidth,
// style value (cur_linewidth + 1) * cur_styleval / 2, the document's pen
// colour, fill colour and area fill, pen style 0, no former sub-type, no
// comment, no arrowheads (any it had are freed), not tagged, no markers, not
// ignored. The kind's own fields are the creator's. Nothing for a null
// argument.
void setCreationValues(CFigContext *ctx, FigObject *object);

// Steps of the commit that a mode may leave out.
struct CommitSteps {
  bool erasePointMarker = true; // erase the point markers after deselecting
  bool refresh = true;          // repaint the new object's area
  bool showAttributes = true;   // the object's attributes become the current ones
};

// Ends the gesture (action state off, no band drawer: the caller has erased
// the band), adds the finished object to the document's working root as one
// undo step
// (the document becomes modified, the redo list is cleared), deselects
// everything else, tags the object with the markers of a selected object,
// repaints its area, makes it the current object, shows its attributes and
// calls `reenter` (the mode's entry) so the next object can be drawn; a null
// `reenter` leaves the handlers as they are, for modes that ask something
// before they start again. The document owns the object from then on.
// Nothing for a null document or object.
void commitNewObject(CFigContext *ctx, FigObject *object, ModeEntry reenter,
                     const CommitSteps &steps = CommitSteps());
