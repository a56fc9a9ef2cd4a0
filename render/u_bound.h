#pragma once
// Bounding boxes in FIG units (xmin, ymin, xmax, ymax; y down), written
// through out-parameters. The getBounds of each object kind (model/FigObjects.h)
// and of the drawing (model/FigContext.h) are built on these helpers and live
// beside them, since line widths and arrowheads are measured on the screen.
// Arrowhead bounds use the screen point buffer: never take bounds while a
// painter is filling it. GUI thread only.

#include <QList>

class CFigContext;
class FigObject;
class FigPoint;
class FigSpline;
class QRect;

// The box of a point chain; (0, 0, 0, 0) for an empty chain.
void points_bound(CFigContext *ctx, FigPoint *first, int *xmin, int *ymin, int *xmax, int *ymax);

// The box of the spline's points.
void approx_spline_bound(FigSpline *spline, int *xmin, int *ymin, int *xmax, int *ymax);

// The box of the spline's points widened by a quarter of the neighbours'
// spread at each point (but the first) with a negative shape factor, where
// the curve may bulge beyond its points.
void general_spline_bound(FigSpline *spline, int *xmin, int *ymin, int *xmax, int *ymax);

// Widens the box by the object's arrowheads as painted at the current zoom and
// scroll position. `kind` is the object code (2 polyline, 3 spline, 5 arc);
// any other kind, an object without arrowheads or a head that cannot be
// computed leaves the box as it is.
void arrow_bound(CFigContext *ctx, int kind, FigObject *obj, int *xmin, int *ymin, int *xmax,
                 int *ymax);

// Union of the boxes of the list's objects (only the tagged ones with
// onlyTagged), each with the two getBounds flags; (0, 0, 0, 0) when no object
// is taken.
void objectlist_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin, int *xmax,
                      int *ymax, bool onlyTagged, bool withDescent, bool withLineWidth);

// objectlist_bound of every object without descent and with line widths,
// except that a compound counts with its stored corners instead of its
// members measured anew. Right only while those corners hold that very box,
// as they do for the compounds of a read just made: measuring every member
// again at each level of nesting is most of the cost of reading.
void objectlist_bound_stored_compounds(CFigContext *ctx, QList<FigObject *> *list, int *xmin,
                                       int *ymin, int *xmax, int *ymax);

// objectlist_bound of the tagged objects with descent and line width.
void tagged_objects_bound(CFigContext *ctx, QList<FigObject *> *list, int *xmin, int *ymin,
                          int *xmax, int *ymax);

// Moves the minima out by margin and the maxima out by margin.
void extendBounds(int *xmin, int *ymin, int *xmax, int *ymax, int margin);
void extendBounds(QRect *rect, long margin);
