#pragma once
// Undoable attribute changes: one attribute of one object (or of every
// member of a compound), one arrowhead of one object end, the string of a
// text.
//
// execute returns false when the action changed nothing (an arrow the
// object's kind refuses, a code the object does not have); undo then
// changes nothing either. A caller must not record such an action in the
// undo history nor mark the document modified because of it; it deletes the
// action, which frees what it still holds (the unused arrow).

#include "fig/u_attrChange.h"
#include "model/actions.h"
#include "model/geomSnapshot.h"

#include <QList>
#include <QString>

// The stored corners of the compounds around an object, and inside it when
// it is one: a change that moves the object's edges (width, font, size,
// arrowheads, string) measures them again, since the file stores them; undo
// puts the former corners back exactly.
class HolderCorners {
public:
  // The first call saves the corners it is about to measure.
  void remeasure(CFigContext *ctx, FigObject *obj);
  void restore() const { saved_.restore(); }

private:
  GeomSnapshot saved_;
};

// Applies change to object: the object's own attribute, or for a compound
// the attribute of every member at any depth. Undo gives every object
// reached its own former value back, exactly, whatever the record's old
// value says; a text reached loses its cached LaTeX images except where the
// change cannot alter them (justification and the rigid flag both ways, the
// angle when applied).
class ChangeAttributeAction : public ActionItem {
public:
  ChangeAttributeAction(FigObject *obj, QList<FigObject *> *list, AttributeChange *change);
  ~ChangeAttributeAction() override;
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Every integer value of the attribute that running or undoing the action
  // can put on an object: the record's two values and the former value of
  // each object the change reached.
  QList<int> valuesItCanSet() const;

  AttributeChange *change = nullptr; // owns
  // Off: the compounds around the object are left to a CompoundCornersAction
  // later in the same step, which measures each of them once however many
  // members the step changes.
  bool measureHolders = true;

private:
  // One object the change reached, with its own former value of the
  // attribute and its stored style value (a width or style-value change
  // recomputes it through a ratio that need not come back exactly).
  struct Former {
    FigObject *object; // borrows
    AttributeChange value;
    float styleVal;
  };
  QList<Former> formers_;
  HolderCorners corners_;
  bool applied_ = false; // the change is in place
};

// Puts newArrow (null: takes the arrow off) on the forward or backward end
// of a polyline, spline or arc; undo puts the former arrow back.
//
// Ownership: newArrow belongs to the action until an execute puts it on and
// again after the undo takes it off; the arrow taken off by execute belongs
// to the action while the step is done. An execute that is refused frees
// newArrow at once: nothing is left to hold in either state.
class ChangeArrowAction : public ActionItem {
public:
  ChangeArrowAction(FigObject *obj, QList<FigObject *> *list, ArrowDirection dir, FigArrow *arrow);
  ~ChangeArrowAction() override;
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Free the former arrow (step done) or the new one (step undone).
  void disposeAsUndo() override;
  void disposeAsRedo() override;

  ArrowDirection direction = FORWARD;
  FigArrow *newArrow = nullptr; // owns while not on the object
  FigArrow *oldArrow = nullptr; // owns while the change is in place

private:
  HolderCorners corners_;
  bool applied_ = false; // newArrow is on the object
  bool refused_ = false; // the object refused the arrow; the action does nothing
};

// Measures again the stored corners of the object when it is a compound
// (nested compounds first) and of the compounds around it; undo puts the
// former corners back. Ends a step whose changes of many members of one
// compound were made with measureHolders off.
class CompoundCornersAction : public ActionItem {
public:
  CompoundCornersAction(FigObject *obj, QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

private:
  HolderCorners corners_;
};

// Replaces the string of a text, measuring it again and dropping its cached
// LaTeX images; undo puts the former string and LaTeX failure mark back.
class EditTextAction : public ActionItem {
public:
  // Takes the former string and failure mark from the text.
  EditTextAction(FigText *text, QList<FigObject *> *list, const QString &replacement);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  QString newText;
  QString oldText;
  bool oldTexCallFailed = false;

private:
  HolderCorners corners_;
};
