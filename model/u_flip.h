#pragma once
// Mirroring objects about a point: axis 1 mirrors y about the horizontal
// line through (x0, y0) (up/down), axis 2 mirrors x about the vertical line
// (left/right). Mirroring twice with the same point and axis restores the
// object.

#include "model/FigObjects.h"

#include <QList>

class CFigContext;

enum FlipAxis : int { FLIP_UP_DOWN = 1, FLIP_LEFT_RIGHT = 2 };

// list: the drawing's top-level list, for the points linked to the object.
void flip_ellipse(QList<FigObject *> *list, FigEllipse *e, int x0, int y0, int axis);
// Every point mirrored in chain order, the points linked to each segment
// carried along after each vertex; a picture's flipped flag is inverted.
void flip_line(QList<FigObject *> *list, FigLine *line, int x0, int y0, int axis);
void flip_spline(FigSpline *s, int x0, int y0, int axis);
// Only the base point: the text still reads normally.
void flip_text(FigText *t, int x0, int y0, int axis);
// Points and centre mirrored, direction reversed.
void flip_arc(FigArc *a, int x0, int y0, int axis);
// Every member by kind (nested compounds too), then the corners from the
// members' bounds.
void flip_compound(CFigContext *ctx, FigCompound *c, int x0, int y0, int axis);
// One object by kind, the points that follow it searched for in `linked`
// (lines and splines, inside compounds too; null: none) instead of the whole
// drawing. False, with nothing changed, for an unknown kind or axis.
bool flip_object(CFigContext *ctx, QList<FigObject *> *linked, FigObject *obj, int x0, int y0,
                 int axis);

// Whether mirroring the whole-unit coordinates of obj (the points of its
// lines and splines and the base points of its texts, members at any depth)
// gives them back when done twice: true unless a mirrored coordinate falls
// outside the int range and is clamped.
bool mirroringUndoesItself(const FigObject *obj, int x0, int y0, int axis);
// Mirrors what a flip changes by whole units and flags alone: the points of
// lines and splines, the base points of texts and the flipped flag of
// pictures, members at any depth. Ellipses, arcs (real-valued centres) and
// compound corners (measured) are left alone. Linked points elsewhere do not
// follow.
void mirrorWholeUnits(FigObject *obj, int x0, int y0, int axis);
