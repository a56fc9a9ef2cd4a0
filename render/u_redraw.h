#pragma once
// Full and partial redraw of a document into its painter: background, grid,
// page borders, objects from the deepest depth to depth 0, point markers and
// the rubber band of a gesture in progress. Nothing is painted while the
// context has no painter. Every redraw leaves all ignore flags cleared.

#include "render/slicedRedraw.h"

#include <QList>
#include <QRect>
#include <QVector>

class CFigContext;
class FigObject;

// The whole document window area (the painter's device, which is the
// window's back buffer); nothing without a frame.
void redisplay_canvas(CFigContext *ctx);
// The screen rectangle (x1, y1)-(x2, y2), both corners included, cleared to
// the background, then everything painted over it.
void redisplay_canvas(CFigContext *ctx, int x1, int y1, int x2, int y2);
// The screen rectangles areas as a whole redraw paints them, in one walk of
// the drawing, on a painter without clip: only the objects reaching an area
// are painted (whole), and pixels outside the areas are left to the caller
// to ignore. The kept boxes of the objects are trusted, which suits a strip
// of an unchanged drawing scrolled into view.
void redisplay_canvas_kept(CFigContext *ctx, const QVector<QRect> &areas);
// Clears every ignore flag and paints all objects (no background, grid or
// markers).
void redisplay_objects(CFigContext *ctx);
// Paints the objects of list depth by depth, leaving out skip; flag has no
// effect. Nothing for a null list.
void redisplay_objects(CFigContext *ctx, QList<FigObject *> *list, FigObject *skip, bool flag);
// Paints the objects of list lying on one depth, descending into compounds.
void redisplay_object_list(CFigContext *ctx, QList<FigObject *> *list, int depth, FigObject *skip);

// Whether two rectangles (FIG units) overlap once both are widened by 4
// pixels at zoom 1; touching counts.
bool check_overlap(CFigContext *ctx, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                   int by2);
bool check_overlap(CFigContext *ctx, FigObject *object, int x1, int y1, int x2, int y2);

// Ignore flags of the top-level objects for a repaint of an area: objects
// missing it are ignored, object (or the listed objects) get leaveOut.
void select_redisplay_objects(CFigContext *ctx, FigObject *object, bool leaveOut, int x1, int y1,
                              int x2, int y2);
void select_redisplay_objects(CFigContext *ctx, QList<FigObject *> *objects, bool leaveOut, int x1,
                              int y1, int x2, int y2);

// Repaint an area in FIG units, leaving out object (or the listed objects)
// when leaveOut is set.
void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, FigObject *object,
                  bool leaveOut);
void refresh_area(CFigContext *ctx, int x1, int y1, int x2, int y2, QList<FigObject *> *objects,
                  bool leaveOut);
// refresh_area with no object named and nothing left out, of an area that
// the top-level objects `inside` reach: when they alone paint more than an
// area painted at once may, the area goes to the window's sliced paint
// without the drawing's objects being looked through first.
void refresh_area_holding(CFigContext *ctx, int x1, int y1, int x2, int y2,
                          const QList<FigObject *> &inside);

// While a gathering is open for a context (they nest), the area repaints
// above only note their areas and objects; closing the outermost one
// repaints the noted areas once each, as the drawing is then, with nothing
// left out: overlapping areas are joined, so that what a step covered
// before and after it ran is painted once. Another context's repaints are
// painted as always.
void beginGatheredRepaints(CFigContext *ctx);
void endGatheredRepaints(CFigContext *ctx);
bool gatheringRepaints(const CFigContext *ctx);

// Repaint the area of one object or of a list; with erase the object (the
// listed top-level objects) is left out. Nothing for null or empty input.
void refresh_obj_area(CFigContext *ctx, FigObject *object, bool erase);
void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *objects, bool erase);
// The erasing repaint of objects about to change, unchanged since they were
// last painted or measured: the boxes they keep serve where they hold.
void refresh_resting_obj_area(CFigContext *ctx, QList<FigObject *> *objects);
// Repaint the union of two states (before, after), leaving out skip.
void refresh_obj_area(CFigContext *ctx, FigObject *first, FigObject *second, FigObject *skip);
void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *first, QList<FigObject *> *second,
                      FigObject *skip);
void refresh_obj_area(CFigContext *ctx, QList<FigObject *> *first, FigObject *second,
                      FigObject *skip);
// Repaint the area (FIG units), with nothing left out, where the objects
// `landed` now lie, found by the caller: as the union of two states of them
// repaints it, without measuring them.
void refresh_landed_area(CFigContext *ctx, const QRect &area, const QList<FigObject *> &landed);
// The area a repaint of the objects covers, their markers included (an
// ellipse's sit on the points it was drawn through): the cheap boxes that
// hold their ink, found afresh from their points, where exact bounds would
// work out every spline and arrowhead of a step of many objects. Null for
// no object.
QRect objectsRepaintArea(CFigContext *ctx, const QList<FigObject *> &objects);
// The same for objects that have not changed since they were last painted
// or measured: the boxes they keep serve where they still hold.
QRect restingObjectsArea(CFigContext *ctx, const QList<FigObject *> &objects);
// Repaints the area (FIG units) at once as the canvas shows with the objects
// a drag lifted off it left out (FigObject::lifted): what a drag's first
// frame does where they rest, naming none of them.
void refresh_area_without_lifted(CFigContext *ctx, int x1, int y1, int x2, int y2);

// Margins in FIG units: 4 and 5 pixels at zoom 1.
// The box around the points of a line or spline, widened by its arrowheads
// and the swing of an interpolating spline, kept in the object between
// repaints; false for other kinds and for a chain without points.
bool keptPointBox(FigObject *obj, QRect *box);

int refreshMargin(CFigContext *ctx);
int refreshMargin5(CFigContext *ctx);

// Fills the repaint hooks of the drawing model (undo, redo, layers,
// compounds) that are still empty with the redraws above.
// Whether the window of ctx is to build, while idle, what lets a repaint of
// an area of a large figure visit only the objects near it (a repaint
// walks every object until then), and builds it for up to budgetNs
// nanoseconds; true while work remains.
bool topLevelGridWanted(CFigContext *ctx);
bool buildTopLevelGrid(CFigContext *ctx, qint64 budgetNs);

void installRedrawHooks();
