#pragma once
// The document's undo history.

class CFigContext;

class UndoQueue {
public:
  UndoQueue(CFigContext *ctx, int limit);
  virtual ~UndoQueue();

  CFigContext *ctx; // borrows: the document owning this queue
  int limit;
};
