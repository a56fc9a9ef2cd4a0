#pragma once
// The undo step of "Create Smart Links": every link of a list replaced by
// newly searched ones.

#include "model/actions.h"
#include "model/geomSnapshot.h"

#include <QList>
#include <memory>

// Replaces every link of parentList (compounds at any depth) by the links
// createSmartLinks finds, moving each linked end onto its target. The first
// execute records where the end points were and where they went; undo puts
// back the old positions and links, and a later execute (redo) the first
// execute's positions and links, without searching again: a redo at another
// zoom would otherwise find other targets.
class CreateSmartLinksForDrawingAction : public ActionItem {
public:
  CreateSmartLinksForDrawingAction() = default;
  // Every object of the list in refreshObjects, so undo and redo repaint
  // them all.
  explicit CreateSmartLinksForDrawingAction(QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the links the step replaced.
  void disposeAsUndo() override;
  // Frees the links the step made.
  void disposeAsRedo() override;

  QList<FigLink *> oldLinks; // owns the records while the step is executed
  QList<FigLink *> newLinks; // owns the records while the step is undone

private:
  // The end points of the link sources before and after the first execute,
  // which searched; captured once it has run.
  StepGeometry endPoints_;
};
