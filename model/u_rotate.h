#pragma once
// Turning objects about a centre by whole degrees. A positive step turns
// clockwise on the screen (FIG y grows downwards). Coordinates are rounded
// half away from zero; quarter turns use an exact formula where noted.

#include "model/FigObjects.h"

#include <QList>

class CFigContext;

// p turned about (cx, cy) by `angle` degrees; the centre itself and a step
// of 0 leave it unchanged.
void rotate_pos(FigPoint *p, int cx, int cy, int angle);
void rotate_xy(int *x, int *y, int cx, int cy, int angle);

// Whether a compound with these members may be turned by the step: any
// multiple of 90, otherwise only without rounded boxes and pictures at any
// depth.
bool valid_rot_angle(QList<FigObject *> *members, int angle);

// Makes a box a polygon (corner radius 0) and says so on the status line.
void convert_box_poly(FigLine *line);

// Centre, start and end turned, radii kept, the angle changed by the step.
// The list form also carries the points linked to the ellipse (list: the
// drawing's top-level list).
void rotate_ellipse(FigEllipse *e, int cx, int cy, int angle);
void rotate_ellipse(QList<FigObject *> *list, FigEllipse *e, int cx, int cy, int angle);
// Every point turned in chain order, the points linked to each segment
// carried along after each vertex.
void rotate_line(QList<FigObject *> *list, FigLine *line, int cx, int cy, int angle);
void rotate_spline(FigSpline *s, int cx, int cy, int angle);
// The base point turned and the angle changed; a result within 0.01 of a
// full turn becomes exactly 0.
void rotate_text(FigText *t, int cx, int cy, int angle);
// A turn whose centre cannot be recomputed leaves the arc unchanged and
// returns false.
bool rotate_arc(FigArc *a, int cx, int cy, int angle);
// Every member by rotate_object, then the corners from the members' bounds.
// False when a member was left unturned (the others are turned).
bool rotate_compound(CFigContext *ctx, FigCompound *c, int cx, int cy, int angle);
// One object by kind. A rounded box or picture refuses a step that is not a
// multiple of 90 (status message, unchanged); a box turned by such a step
// becomes a polygon first. False when the object, or a member of it, was
// left unturned: refused, an arc whose centre failed, or an unknown kind.
bool rotate_object(CFigContext *ctx, FigObject *obj, int cx, int cy, int angle);
// The same with the points that follow the object searched for in `linked`
// (lines and splines, inside compounds too; null: none) instead of the whole
// drawing: a caller that knows which lines carry links to the object spares
// a walk over the drawing per turned vertex.
bool rotate_object(CFigContext *ctx, QList<FigObject *> *linked, FigObject *obj, int cx, int cy,
                   int angle);

// Whether a quarter turn (angle 90 or -90) of obj's whole-unit coordinates
// (the points of lines and splines, text anchors, the centre, start and end
// of ellipses, at any depth) is given back
// exactly by the opposite quarter turn: true unless a turned coordinate
// falls outside the int range.
bool quarterTurnUndoesItself(const FigObject *obj, int cx, int cy);
// Turns those whole-unit coordinates of obj by a quarter (s = 1 clockwise,
// -1 counter-clockwise) and nothing else: no links followed, no angles, arcs
// or compound corners.
void quarterTurnWholeUnits(FigObject *obj, int cx, int cy, int s);
