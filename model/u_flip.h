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
