#pragma once
// Undoable changes of single points: moving a point of an arc, an ellipse, a
// polyline or a spline, putting a point into a polyline or spline and taking
// one out, and setting one spline shape factor.
//
// Undo never applies the inverse change: moving a point back by the negated
// offset does not give back what the move clamped or rounded (an ellipse x
// radius 100 whose end moved by -150 is 50, and +150 makes it 200). Each
// step instead keeps the object's geometry, the points of other objects
// linked to it and the links aimed at it as they were before its first
// execute and as that execute left them: undo puts back the first, redo the
// second, exactly, with no new search.
//
// An execute that returns false changed nothing and its undo does nothing:
// the caller must not record such a step nor mark the document modified.

#include "model/actions.h"
#include "model/geomSnapshot.h"
#include "model/u_linkSwap.h"

// What all point kinds share: the saved states described above.
class PointAction : public ActionItem {
public:
  // The links this step handed to copies while applied (model/u_linkSwap.h).
  void disposeAsUndo() override;

protected:
  // Before the change: hands the links aimed at the object to copies and, on
  // the first execute, saves the geometry of the object and of the points
  // linked to it.
  void beginChange(CFigContext *ctx);
  // After the first execute's change: saves what it left.
  void endFirstChange(CFigContext *ctx);
  // Redo, after the chain change (if any): the state the first execute left.
  void replayChange(CFigContext *ctx);
  // Undo, after the chain change (if any): the state before the first one.
  void revertChange(CFigContext *ctx);
  // A first execute that changed nothing after all: the links go back.
  void abandonChange();
  // The drawing's top-level list, where linked points are followed.
  QList<FigObject *> *topList(CFigContext *ctx) const;
  // The points of other objects whose links are aimed at the object.
  QList<FigPoint *> linkedPoints() const;

  bool executedOnce_ = false; // the first execute has run
  bool applied_ = false;      // the change is in the drawing now

private:
  StepGeometry geometry_;
  LinkSwap links_;
};

// Moves arc point pointIndex (0 first, 1 middle, 2 last) by (dx, dy),
// recomputing centre and direction. execute returns false, with the arc
// unchanged, when the three points would then define no circle.
class MoveArcPointAction : public PointAction {
public:
  MoveArcPointAction() = default;
  MoveArcPointAction(FigArc *arc, QList<FigObject *> *list, int index, int dx, int dy);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  int pointIndex = 0;
  int dx = 0;
  int dy = 0;
};

// Moves ellipse control point pointIndex (as relocate_ellipsepoint numbers
// them) by (dx, dy); linked points of other objects follow.
class MoveEllipsePointAction : public PointAction {
public:
  MoveEllipsePointAction() = default;
  MoveEllipsePointAction(FigEllipse *e, QList<FigObject *> *list, int index, int dx, int dy);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  int pointIndex = 0;
  int dx = 0;
  int dy = 0;
};

// Moving a polyline or spline point. The point's own link comes off with the
// move (it no longer sits on its target); with connectEndPoint set, the
// first execute that finds the point at an end of a link source (an open
// polyline, an open approximating or interpolating spline) links it to an
// object under it (makeConnection, searched in parentList) and clears the
// flag. Each execute and undo exchanges the
// point's link with the one savedLinks holds, so redo puts back the link the
// first execute made.
class MovePathPointAction : public PointAction {
public:
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Also frees the link record savedLinks holds (detached in either state).
  void disposeAsUndo() override;
  void disposeAsRedo() override;

  FigPoint *point = nullptr; // borrows: a point of the object's chain
  int dx = 0;
  int dy = 0;
  bool connectEndPoint = false;
  QList<FigLink *> savedLinks; // owns: at most the one link taken off point

protected:
  virtual void relocate(QList<FigObject *> *top) = 0;

private:
  void swapOwnLink();
};

// Boxes, rounded boxes and pictures stay rectangular; a polygon's closing
// point follows its first point; linked points of other objects follow.
class MoveLinePointAction : public MovePathPointAction {
public:
  MoveLinePointAction() = default;
  MoveLinePointAction(FigLine *line, QList<FigObject *> *list, FigPoint *p, int dx, int dy,
                      bool connect);

protected:
  void relocate(QList<FigObject *> *top) override;
};

// Only the spline point moves.
class MoveSplinePointAction : public MovePathPointAction {
public:
  MoveSplinePointAction() = default;
  MoveSplinePointAction(FigSpline *s, QList<FigObject *> *list, FigPoint *p, int dx, int dy,
                        bool connect);

protected:
  void relocate(QList<FigObject *> *top) override;
};

// Puts point into the polyline after prevPoint (first when null). Links of
// objects in parentList aimed at the split segment are seated on the part
// they now lie on.
class AddLinePointAction : public PointAction {
public:
  AddLinePointAction() = default;
  AddLinePointAction(FigLine *line, QList<FigObject *> *list, FigPoint *prev, FigPoint *p);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // An undone insertion holds the point, out of the chain: freed with its link.
  void disposeAsRedo() override;

  FigPoint *prevPoint = nullptr; // borrows
  FigPoint *point = nullptr;     // owns while undone
};

// Takes point (following prevPoint, first when null) out of the polyline.
// Links aimed at a segment that used it move to a neighbouring segment, or
// go when an open polyline keeps none for them.
class DeleteLinePointAction : public PointAction {
public:
  DeleteLinePointAction() = default;
  DeleteLinePointAction(FigLine *line, QList<FigObject *> *list, FigPoint *prev, FigPoint *p);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // An applied removal holds the point, out of the chain: freed with its link.
  void disposeAsUndo() override;

  FigPoint *prevPoint = nullptr; // borrows
  FigPoint *point = nullptr;     // owns while executed
};

// Puts point into the spline after prevPoint (first when null) with the
// default shape factor; nextPoint is the point that will follow it.
class AddSplinePointAction : public PointAction {
public:
  AddSplinePointAction() = default;
  AddSplinePointAction(FigSpline *s, QList<FigObject *> *list, FigPoint *prev, FigPoint *p,
                       FigPoint *next);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the point and its shape factor, both out of the chains when undone.
  void disposeAsRedo() override;

  FigPoint *prevPoint = nullptr; // borrows
  FigPoint *point = nullptr;     // owns while undone
  FigPoint *nextPoint = nullptr; // borrows

private:
  FigShapeFactor *factor_ = nullptr;      // owns while undone: the factor added with point
  FigShapeFactor *factorAfter_ = nullptr; // borrows: the factor it follows, null when first
};

// Takes point (following prevPoint, first when null) and one shape factor out
// of the spline; undo puts back the same point and factor record with the
// values they had.
class DeleteSplinePointAction : public PointAction {
public:
  DeleteSplinePointAction() = default;
  DeleteSplinePointAction(FigSpline *s, QList<FigObject *> *list, FigPoint *prev, FigPoint *p);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the point and the factor, both out of the chains when executed.
  void disposeAsUndo() override;

  FigPoint *prevPoint = nullptr; // borrows
  FigPoint *point = nullptr;     // owns while executed

private:
  FigShapeFactor *factor_ = nullptr;      // owns while executed: the factor taken out
  FigShapeFactor *factorAfter_ = nullptr; // borrows: the factor it followed, null when first
};

// Sets one shape factor of the spline object.
class ChangeShapeFactorAction : public ActionItem {
public:
  ChangeShapeFactorAction() = default;
  ChangeShapeFactorAction(FigSpline *s, QList<FigObject *> *list, double *value, double newValue,
                          double oldValue);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  double *factor = nullptr; // borrows: the value of one FigShapeFactor of the spline
  double newValue = 0.0;
  double oldValue = 0.0; // the value found; the first execute takes it from factor

private:
  bool executedOnce_ = false;
};
