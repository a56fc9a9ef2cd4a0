#pragma once
// Bounding boxes in FIG units (xmin, ymin, xmax, ymax; y down), written
// through out-parameters. The getBounds of each object kind (model/FigObjects.h)
// and of the drawing (model/FigContext.h) are built on these helpers and live
// beside them, since line widths and arrowheads are measured on the screen.
// Arrowhead bounds use the screen point buffer: never take bounds while a
// painter is filling it. GUI thread only.

#include "model/listBounds.h"

#include <QList>

class CFigContext;
class FigObject;
class FigPoint;
class FigSpline;
class FigText;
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

// The sides of obj's getBounds(ctx, ..., false, true) that `sides` names (a
// mask of BoxSide, render/u_draw_spline.h), each exact; the others may lie
// inside it. Cheaper for lines and splines: only the stretches of a curve
// and the heads that may push a named side out are worked out.
void bound_sides(CFigContext *ctx, FigObject *obj, unsigned sides, int *xmin, int *ymin, int *xmax,
                 int *ymax);

// The box of the text as painted as plain text at the view's zoom, even
// where its LaTeX preview shows (getBounds then gives the preview's box).
void plainTextBounds(CFigContext *ctx, FigText *text, bool withDescent, int *xmin, int *ymin,
                     int *xmax, int *ymax);
