#pragma once
// Live previews of a point being moved or added: each frame runs the point
// move the release will record on clones that take the real object's place
// while the area is repainted, so the real object never changes.

#include <QList>

class CFigContext;
class FigObject;

// The object followed by the objects whose linked points follow its point
// moves, as the drawing holds them.
QList<FigObject *> objectWithLinked(CFigContext *ctx, FigObject *obj);

// Pointer-move handlers; the point is moved_pos of ctx->curObject, index
// movedpoint_num where the kind needs it.
void reshaping_line(CFigContext *ctx, int x, int y);
void reshaping_spline(CFigContext *ctx, int x, int y);
void reshaping_arc(CFigContext *ctx, int x, int y);
void reshaping_ellipse(CFigContext *ctx, int x, int y);
