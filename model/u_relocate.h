#pragma once
// Moving one point of an object by (dx, dy) in FIG units, with what each kind
// recomputes around it. The point-move actions call these with (dx, dy) to
// apply a move and with (-dx, -dy) to take it back. `list` is the drawing's
// top-level list, searched for points of other objects linked to the object.

#include "model/FigObjects.h"

#include <QList>

// A polyline or polygon vertex; a polygon's closing repeat follows its first
// point.
void relocate_linepoint(QList<FigObject *> *list, FigLine *line, int dx, int dy, FigPoint *point);
// A corner of a box, rounded box or picture: the box stays axis-aligned (the
// corners sharing the grabbed corner's x or y follow on that axis). A picture
// whose corner passes its neighbour on an axis is mirrored on it. The points
// linked to each moved corner follow it on their own, corner by corner.
void relocate_boxpoint(QList<FigObject *> *list, FigLine *line, int dx, int dy, FigPoint *point);
// A spline control point; nothing else moves.
void relocate_splinepoint(QList<FigObject *> *list, FigSpline *s, int dx, int dy, FigPoint *point);
// Arc point 0, 1 or 2, with the centre and direction recomputed. False, with
// the arc unchanged, when the three points would coincide or lie on a line.
bool relocate_arcpoint(QList<FigObject *> *list, FigArc *a, int dx, int dy, int index);
// The start (index 0) or end (index 1) of an ellipse, by sub-type; index -1
// resizes an ellipse defined by diameter symmetrically about its centre.
void relocate_ellipsepoint(QList<FigObject *> *list, FigEllipse *e, int dx, int dy, int index);
