#include "model/u_undo.h"

UndoQueue::UndoQueue(CFigContext *c, int l) : ctx(c), limit(l) {}

UndoQueue::~UndoQueue() = default;
