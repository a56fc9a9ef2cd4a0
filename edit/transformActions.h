#pragma once
// Undoable moves, scalings, turns and mirrorings of whole objects, with the
// points of other objects linked to them following.
//
// Undo puts back the geometry saved at the first execute instead of applying
// the inverse change: scaling and turning round to whole units, so the
// inverse would drift (a size-10 text scaled by 0.33 and back would be 9, a
// clamped corner radius would not come back at all). Redo puts back the
// geometry the first execute produced, so it equals the first execute even
// when measuring has changed since (zoom). A translation is exact in whole
// units and undoes by the inverse move; only what it measures (compound
// corners) and the real-valued arc centres are saved.
//
// execute returns false when the action refuses and changes nothing; undo of
// such an action does nothing. A caller must then neither record the action
// as an undo step nor mark the document modified (it still owns the action
// and deletes it).

#include "model/actions.h"
#include "model/geomSnapshot.h"

#include <QList>
#include <QPair>
#include <QPoint>

// Moves object (objects empty) or every object of objects by (dx, dy). The
// points of the objects in affected that are linked to a moved object follow;
// with affected empty no other object moves. A point linked to an object that
// stays is left where it is (anchored), as decided at the first execute: undo
// and redo use that decision, whatever the selection is by then.
class TranslateAction : public ActionItem {
public:
  TranslateAction() = default;
  // Fills parentList, object, dx and dy; a non-empty affected list is copied
  // into affected and refreshObjects.
  TranslateAction(QList<FigObject *> *parentList, FigObject *object, int dx, int dy,
                  QList<FigObject *> *affected);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  bool listMovedObjects(QList<FigObject *> *out) const override;
  bool keepsLinks() const override;

  int dx = 0;
  int dy = 0;
  QList<FigObject *> affected; // borrows

private:
  QList<FigObject *> moving() const;
  void move(CFigContext *ctx, FigObject *obj, int ddx, int ddy, bool first);
  void applyAnchoring() const;

  QList<QPair<FigLink *, bool>> anchoring_; // borrows the links: flags of the first execute
  GeomSnapshot before_;                     // compound corners and arc centres
  GeomSnapshot after_;                      // compound corners as the first execute measured
  QList<FigObject *> followers_;            // borrows: affected without the moving objects
  bool executed_ = false;                   // the state the object is in now
  bool ranOnce_ = false;
};

// Moves every object of objects by its own offset (offsets, in the same
// order), as aligning does: one action for a whole figure's worth of objects
// instead of one each. Only for objects that carry no link and that no point
// of another object follows; the others take a TranslateAction.
class SpreadMoveAction : public ActionItem {
public:
  explicit SpreadMoveAction(QList<FigObject *> *parent) { parentList = parent; }
  void add(FigObject *obj, int dx, int dy);
  void reserve(qsizetype count);
  // Takes every object and its offset at once, in place of adding them.
  void take(QList<FigObject *> objs, QList<QPoint> offsets);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  bool listMovedObjects(QList<FigObject *> *out) const override;
  bool keepsLinks() const override;

private:
  QList<QPoint> offsets_; // of objects, one each
  GeomSnapshot before_;   // compound corners and arc centres
  GeomSnapshot after_;    // compound corners as the first execute measured
  bool executed_ = false;
  bool ranOnce_ = false;
};

// Scales every object of objects by (sx, sy) about (cx, cy); the points of
// the objects in affected linked to them follow. A factor of 0 or one that is
// not finite is refused.
class ScaleAction : public ActionItem {
public:
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  float sx = 1.0f;
  float sy = 1.0f;
  int cx = 0;
  int cy = 0;
  QList<FigObject *> affected; // borrows
  // A frame of the live preview, run once on clones and never undone: the
  // geometry before and after is not kept, which on a big compound costs
  // more than the scaling itself.
  bool preview = false;

private:
  StepGeometry geometry_;
  bool executed_ = false;
};

// What turning and mirroring share: while the change stands, the links
// carried by the object's own points (members' at any depth) are detached and
// kept in savedLinks; undo puts back the geometry saved before the first
// execute, redo the geometry it made.
class OwnLinksDetachingAction : public ActionItem {
public:
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the detached link records.
  void disposeAsUndo() override;
  // Only a fresh copy can say: otherwise the lines that follow are not kept.
  bool listMovedObjects(QList<FigObject *> *out) const override;

  QList<FigLink *> savedLinks; // owns the records while the change stands
  // The object is a copy made for this step, with ids of its own: nothing in
  // the drawing can be linked to it, so the walk for following points, which
  // grows with the drawing, is left out.
  bool freshCopy = false;

protected:
  // Whether the object and the values allow the change at all.
  virtual bool accepts() const = 0;
  // The change itself, on the first execute; linked: the lines whose points
  // follow, null for none. False when part of it could not be made: the
  // action then puts everything back and reports nothing done.
  virtual bool apply(CFigContext *ctx, QList<FigObject *> *linked) = 0;

  // A change that is its own inverse on whole units (a mirroring) need not
  // save every coordinate it changes: undo and redo make that part of it
  // again (redoWholeUnits) and write back only what saveRest saved, the
  // values it works out in real numbers or measures. A flip of a whole big
  // figure would otherwise save its millions of coordinates twice.
  // byRepetition says whether that holds for the object as it is before the
  // first execute; a failing apply must then have made all of the whole-unit
  // part, and changed the rest only where saveRest saved.
  virtual bool byRepetition() const { return false; }
  virtual void saveRest(StepGeometry &) {}
  virtual void redoWholeUnits() {}
  // What undo makes again before writing back the saved values: the change
  // itself for a mirroring, its opposite for a turn.
  virtual void undoWholeUnits() { redoWholeUnits(); }

private:
  StepGeometry geometry_;
  bool executed_ = false;
  bool ranOnce_ = false; // the first execute made the change
  bool repeats_ = false; // byRepetition as the first execute found it
};

// Turns object about (cx, cy) by angle degrees (positive: clockwise on the
// screen). A rounded box or picture (or a compound holding one) refuses a
// step that is not a multiple of 90; a turn that leaves an arc unturned (its
// centre cannot be recomputed) is refused as a whole.
class RotateAction : public OwnLinksDetachingAction {
public:
  int cx = 0;
  int cy = 0;
  int angle = 0;

protected:
  bool accepts() const override;
  bool apply(CFigContext *ctx, QList<FigObject *> *linked) override;
  // A quarter turn is undone by the opposite one on whole units.
  bool byRepetition() const override;
  void saveRest(StepGeometry &g) override;
  void redoWholeUnits() override;
  void undoWholeUnits() override;
};

// Mirrors object about the point (x, y): axis 1 mirrors y about the
// horizontal line through it, axis 2 x about the vertical line; any other
// axis is refused.
class FlipAction : public OwnLinksDetachingAction {
public:
  int x = 0;
  int y = 0;
  int axis = 0;

protected:
  bool accepts() const override;
  bool apply(CFigContext *ctx, QList<FigObject *> *linked) override;
  bool byRepetition() const override;
  void saveRest(StepGeometry &g) override;
  void redoWholeUnits() override;
};
