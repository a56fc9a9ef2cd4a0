#pragma once
// Undoable conversions of a polyline into a spline and of a spline into a
// polyline (fig/u_convert.h). The converted object takes the source's place
// in the list that holds it (parentList, whatever list is being edited at
// the time of undo or redo), and the links of other objects aimed at the
// source are seated on the new chain: on a spline without a segment, on a
// polyline on the side nearest their point. Undo puts the source back in
// the same place with the very link records it had.
//
// An execute that returns false changed nothing (a polyline of fewer than
// three points cannot become a spline; the status line says so) and its undo
// does nothing: the caller must not record such a step nor mark the
// document modified.

#include "model/actions.h"
#include "model/u_linkSwap.h"

class ConvertAction : public ActionItem {
public:
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Free whichever of source and converted is out of the drawing, and while
  // the conversion is applied the link records it took off.
  void disposeAsUndo() override;
  void disposeAsRedo() override;
  // The object leaves the drawing in both directions: it must not stay the
  // current object.
  bool resetCurObjectOnExecute() override;
  bool resetCurObjectOnUndo() override;

  FigObject *source = nullptr;    // owns while the conversion is applied
  FigObject *converted = nullptr; // owns while not applied; null until the first execute

protected:
  // The new object for source, owned by the caller, or null.
  virtual FigObject *build(CFigContext *ctx) = 0;

private:
  void seatLinks();
  void dispose();

  bool applied_ = false;
  bool seated_ = false; // the links were seated once and recorded
  LinkSwap links_;
};

class ConvertLineToSplineAction : public ConvertAction {
public:
  ConvertLineToSplineAction() = default;
  ConvertLineToSplineAction(FigLine *line, QList<FigObject *> *list);

protected:
  FigObject *build(CFigContext *ctx) override;
};

class ConvertSplineToLineAction : public ConvertAction {
public:
  ConvertSplineToLineAction() = default;
  ConvertSplineToLineAction(FigSpline *s, QList<FigObject *> *list);

protected:
  FigObject *build(CFigContext *ctx) override;
};
