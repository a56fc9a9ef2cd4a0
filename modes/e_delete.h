#pragma once
// The delete mode: each clicked object of the working root is deleted as one
// undo step; the links other objects had to it are detached and come back
// with undo.

class CFigContext;
class FigObject;

// Enters the delete mode: a left press picks the object to delete; no other
// handler.
void delete_selected(CFigContext *ctx);
// Object handler of the picking press: deletes obj (nothing for null).
// Always false: the search does nothing with the answer.
bool init_delete(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
