#pragma once
// The searches the modes run with the mouse: the object or the object point
// under a position in the working root, handed to the handler the current
// mode registered; the hover search of the document window; the snap search
// for snapping to object points; the rubber-band region test and tagging.
// The per-kind searches are in edit/kindSearch.h.

#include "edit/kindSearch.h"

#include <QList>

class CFigContext;
class FigObject;
class FigPoint;

// Called with the object hit (null with kind 2 when nothing was hit), its
// kind code (the object's objectType), the search position and the point on
// the object that was hit.
using ObjectHandler = bool (*)(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX,
                               int hitY);
// Called with the object whose point was hit (null with kind 2 when none),
// the search position, the point's position, the point before it in a
// polyline's or spline's chain (null for the first), the point itself (null
// for a compound corner) and its index in an ellipse (0 start, 1 end) or arc
// (0 to 2), else 0.
using PointHandler = bool (*)(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int px,
                              int py, FigPoint *prev, FigPoint *point, int index);

// Handler slots. The modes register theirs through the init functions; the
// object_search_* and point_search_left entries copy them into the
// manipulate slots, which the full searches call.
extern ObjectHandler handlerproc_left;
extern ObjectHandler handlerproc_middle;
extern PointHandler pointHandlerproc_left;
extern ObjectHandler manipulate_proc;
extern PointHandler pointManipulate_proc;

void init_searchproc_left(ObjectHandler handler);
void init_searchproc_middle(ObjectHandler handler);
void initPoint_searchproc_left(PointHandler handler);

// Canvas handlers of the object-picking and point-picking modes.
void object_search_left(CFigContext *ctx, int x, int y);
void object_search_middle(CFigContext *ctx, int x, int y);
void point_search_left(CFigContext *ctx, int x, int y);

// Polylines, ellipses, arcs, splines, compounds, texts: the first kind that
// hits wins, and within it the first object in list order. `except` is
// skipped among the polylines only. do_object_search hands the result to
// manipulate_proc (nothing is searched while it is null); objectSearch only
// reports it, with the point hit.
FigObject *do_object_search(CFigContext *ctx, int x, int y, FigObject *except);
FigObject *objectSearch(CFigContext *ctx, int x, int y, int *hitX, int *hitY, FigObject *except);

// Polyline points, ellipse start and end points, arc points, spline points,
// compound corners. Without a handler in pointManipulate_proc the object hit
// is returned; with one, the object only when the handler accepts it.
FigObject *do_point_search(CFigContext *ctx, int x, int y);

// The point to snap to: polyline points, arc points, then the spline points
// that lie on the drawn curve, skipping `skip`; null when none is within
// `tolerance` on both axes.
FigPoint *doPointSearchForSnapping(CFigContext *ctx, FigObject *skip, int tolerance, int x, int y);

// Objects of the working root inside the rectangle (bounds with line width
// and arrowheads, or a compound's stored corners): tag_obj_in_region flips
// their tags, getObjectsInRegion appends them to `out`.
void tag_obj_in_region(CFigContext *ctx, int xmin, int ymin, int xmax, int ymax);
void getObjectsInRegion(CFigContext *ctx, QList<FigObject *> *out, int xmin, int ymin, int xmax,
                        int ymax);

// Tags the object and makes it current, marking it when it was untagged;
// false for null.
bool tag_object(CFigContext *ctx, FigObject *obj);
// Flips the object's tag and makes it current, marking or unmarking it.
bool tag_object_alter(CFigContext *ctx, FigObject *obj);
