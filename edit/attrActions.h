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
#include <QPair>
#include <QString>

#include <deque>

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

// The attribute changes of many objects at once (every leaf of a compound
// given the current settings) as one action. It keeps only what the changes
// replace: for each attribute, the objects whose value differs with each
// one's former value, and the stored style value where a width or style
// value change recomputes it; the new value of an attribute is the same for
// every object. Execute sets the attributes one after the other in the
// order the changes of one object are built in (depth, the line codes, the
// ellipse angle, the font, the PostScript-font flag, then the remaining text
// codes), so that an object ends as its own changes in turn would leave it;
// undo writes the former values back in reverse. The rigid and special
// codes set or clear their own bit of the text's flag word as it stands
// then. Texts lose their cached LaTeX images as ChangeAttributeAction
// decides; the compounds' stored corners are left to a CompoundCornersAction
// in the same step.
class ChangeAttributesAction : public ActionItem {
public:
  // obj: what the changes were taken from (the compound clicked), repainted
  // for the step; list: the list that holds it.
  ChangeAttributesAction(FigObject *obj, QList<FigObject *> *list);
  // Records that target is to get change's new value in place of its
  // present one, change's old value. The rigid and special codes take from
  // the new word only their own bit.
  void add(FigObject *target, const AttributeChange &change);
  bool isEmpty() const;
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Whether the step changes code on some object.
  bool changes(int code) const;
  // Whether the integer code (not a flag bit) is one of the changed
  // attributes and value its new value or the former value of an object.
  bool canSet(int code, int value) const;
  // Whether a change of the step can move an object's edges.
  bool movesEdges() const;
  // Every change as (code, object), in the order execute makes them.
  QList<QPair<int, FigObject *>> changeList() const;
  // Attributes leave every point where it is: only edge-moving ones make
  // the kept boxes and the places known of objects be found again.
  bool listMovedObjects(QList<FigObject *> *out) const override;
  bool keepsLinks() const override;

private:
  // The value of an integer, real or flag code.
  union Value {
    int i;
    float real;
    bool flag;
  };
  struct Former {
    FigObject *object; // borrows
    Value value;
  };
  // Deques: a column of a whole big figure grows without copying itself
  // into ever larger blocks, each a fresh run of pages.
  struct Column {
    Value setting{0};
    std::deque<Former> formers;
    std::deque<float> styleVals; // beside formers, for width and style value only
  };
  Column columns_[ATTR_CODE_COUNT];
  bool applied_ = false;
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
