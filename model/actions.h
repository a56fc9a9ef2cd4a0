#pragma once
// Undoable changes. Each kind knows how to apply its change (execute), how to
// take it back (undo) and what it alone still holds when its step leaves the
// undo history: disposeAsUndo is called when the step leaves in the executed
// state, disposeAsRedo when it leaves in the undone state (model/u_undo.h).
//
// An action is built by the code that makes the change with every value it
// needs (the fields below, filled directly or through a constructor), executed
// once by it and then handed to the document's UndoQueue, which owns it from
// then on. execute and undo use only the action's own fields and the context
// passed in.
//
// The destructors release only the actions' own lists: objects, points,
// links and arrows taken out of the drawing are freed by the dispose calls.

#include "model/FigObjects.h"

#include <QList>
#include <QPair>

#include <functional>
#include <vector>

class CFigContext;

class ActionItem {
public:
  ActionItem() = default;
  virtual ~ActionItem();
  ActionItem(const ActionItem &) = delete;
  ActionItem &operator=(const ActionItem &) = delete;

  virtual bool execute(CFigContext *ctx);
  virtual bool undo(CFigContext *ctx);
  virtual void disposeAsUndo();
  virtual void disposeAsRedo();
  // Further objects the undo queue repaints after execute and undo.
  virtual QList<FigObject *> *getRefreshObjects();
  // Whether running the action must clear the document's current object when
  // it is the action's object.
  virtual bool resetCurObjectOnExecute();
  virtual bool resetCurObjectOnUndo();
  // Adds to out every object whose points running or undoing the action may
  // move (including lines whose linked points follow). False when the action
  // cannot say: the boxes kept from points of every object are then found
  // again.
  virtual bool listMovedObjects(QList<FigObject *> *out) const;
  // Whether running or undoing the action leaves every link and every
  // object's place in the drawing as it was (it only moves points).
  virtual bool keepsLinks() const;

  FigObject *object = nullptr;              // borrows: the object worked on, or null
  QList<FigObject *> objects;               // borrows the objects of a multi-object action
  QList<FigObject *> *parentList = nullptr; // borrows: the list that holds object
  QList<FigObject *> refreshObjects;        // borrows
};

// Adds object to the end of parentList (on top of the drawing order).
class AddAction : public ActionItem {
public:
  AddAction() = default;
  AddAction(FigObject *obj, QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // An undone addition is not in the drawing: the action frees the object.
  void disposeAsRedo() override;
  bool resetCurObjectOnUndo() override;
  bool listMovedObjects(QList<FigObject *> *out) const override;
};

// Takes object out of parentList and detaches every link that points at it.
// Undo puts it back at its former place in the list and reattaches the links.
class DeleteAction : public ActionItem {
public:
  DeleteAction() = default;
  DeleteAction(FigObject *obj, QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the deleted object and the detached link records.
  void disposeAsUndo() override;
  bool resetCurObjectOnExecute() override;
  bool listMovedObjects(QList<FigObject *> *out) const override;

  QList<FigLink *> removedLinks; // owns the records while the step is executed
  int formerIndex = -1;          // place of object in parentList before execute; -1 not found

private:
  // The undo put removedLinks back: a redo finds the drawing as the first
  // run found it and detaches the same links without looking for them.
  bool linksKnown_ = false;
};

// Takes every one of objects out of parentList and detaches every link that
// points at any of them, as one DeleteAction per object run in turn would,
// in one pass over the list and at most one walk over the drawing's links.
// Undo puts each back at its former place and reattaches the links.
class DeleteObjectsAction : public ActionItem {
public:
  DeleteObjectsAction() = default;
  DeleteObjectsAction(const QList<FigObject *> &objs, QList<FigObject *> *list);
  ~DeleteObjectsAction() override;
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the deleted objects and the detached link records.
  void disposeAsUndo() override;

  QList<FigLink *> removedLinks; // owns the records while the step is executed
  std::vector<int>
      formerIndices; // per object, its place in parentList when its turn came; -1 not found
  // Set by a reader of the deleted objects that works on them after execute
  // (a cut's clipboard copying them a slice at a time): called once, then
  // cleared, before undo puts them back where edits reach them or disposal
  // frees them. Until then nothing changes them.
  std::function<void()> beforeObjectsLeave;

private:
  void letObjectsLeave();
};

// A step of many deletions run in one pass over the list and one walk over
// the drawing's links, with the same outcome as executing (undoing) each
// action in turn, which costs the list's length or the drawing's size per
// object. False when the step is not of DeleteActions on one list, or is
// one the single pass cannot match: nothing is then done, and the caller
// runs the actions one by one.
bool executeDeletesTogether(CFigContext *ctx, const QList<ActionItem *> &step);
bool undoDeletesTogether(CFigContext *ctx, const QList<ActionItem *> &step);

// Groups the members of the compound object (already in its member list)
// that lie in parentList; the compound goes to the end of parentList. Undo
// puts every member back at its former place.
class CreateCompoundAction : public ActionItem {
public:
  CreateCompoundAction() = default;
  CreateCompoundAction(FigCompound *compound, QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the compound after emptying its member list (the members belong to
  // parentList in the undone state).
  void disposeAsRedo() override;
  bool resetCurObjectOnUndo() override;

  // Each member with its place in parentList before execute.
  QList<QPair<FigObject *, int>> formerPlaces; // borrows the objects
  // Instead, when the members were the whole of parentList in its order (a
  // group of everything): that list, sharing the member list's data, so a
  // group of a big figure writes no place per object.
  QList<FigObject *> formerWholeList; // borrows the objects
};

// Dissolves the compound object: its members go to the end of parentList and
// the compound leaves it, keeping its member list for undo, which puts the
// compound back at its former place.
class BreakCompoundAction : public ActionItem {
public:
  BreakCompoundAction() = default;
  BreakCompoundAction(FigCompound *compound, QList<FigObject *> *list);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;
  // Frees the compound after emptying its member list (the members belong to
  // parentList in the executed state).
  void disposeAsUndo() override;
  bool resetCurObjectOnExecute() override;

  int formerIndex = -1; // place of the compound in parentList before execute
};

// The same for a step of BreakCompoundActions on one list: the compounds
// leave the list in one pass and their members are appended in turn; undo
// takes the members off the tail and merges the compounds back.
bool executeBreaksTogether(CFigContext *ctx, const QList<ActionItem *> &step);
bool undoBreaksTogether(CFigContext *ctx, const QList<ActionItem *> &step);
