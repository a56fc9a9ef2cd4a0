#pragma once
// The document's undo history. The code that makes a change builds its
// actions, executes them itself and hands them over as one step; the queue
// never executes a newly recorded step. undo() runs the newest step's actions
// backwards, redo() runs them forwards again, each repainting the areas
// concerned through the window hooks.
//
// Ownership: every step list and every action in it belongs to the queue from
// the moment it is handed over. A step that leaves the undo list is in the
// executed state and its actions get disposeAsUndo; one that leaves the redo
// list gets disposeAsRedo; in both cases from the last action to the first,
// each then deleted.

#include <QList>

class ActionItem;
class CFigContext;
class FigCompound;
class FigObject;

class UndoQueue {
public:
  UndoQueue(CFigContext *owner, int maxSteps);
  ~UndoQueue();
  UndoQueue(const UndoQueue &) = delete;
  UndoQueue &operator=(const UndoQueue &) = delete;

  // Records one already executed action as a step; null is ignored.
  void addAction(ActionItem *action);
  // Records a list of already executed actions as one step and takes the
  // list; null is ignored, an empty list is a step like any other.
  void addActionList(QList<ActionItem *> *actions);
  // Nothing when there is no step to undo (redo).
  void undo();
  void redo();
  // Drops the oldest undoable step.
  void removeFirstElement();
  void clearUndoList();
  void clearRedoList();

  CFigContext *context;                  // borrows: the owning document, or null
  QList<QList<ActionItem *> *> undoList; // owns: executed steps, oldest first
  QList<QList<ActionItem *> *> redoList; // owns: undone steps, the next to redo last
  int maxEntries;
};

// Executes every action of the list, first to last, ignoring the results.
void executeActions(CFigContext *ctx, QList<ActionItem *> *actions);
// Appends the object of every action (null ones included) to out.
void getChangedObjects(QList<ActionItem *> *actions, QList<FigObject *> *out);
// When list is the member list of a compound of the drawing, recomputes that
// compound's bounds and repaints its old and new area; returns the compound,
// or null when list is the top-level list or no compound's member list.
FigCompound *checkForUpdateCompoundArea(CFigContext *ctx, FigObject *obj, QList<FigObject *> *list);
