#pragma once
// Making smart links: finding the target under a dropped end point, building
// the link record, and linking every free end point of a drawing at once.
// The search tolerance is two screen pixels of the document's view, never
// less than one FIG unit. GUI thread only (the searches use the screen point
// buffer).

#include "model/FigObjects.h"

#include <QList>

class CFigContext;

// The target under (x, y) in the list itself (no compound members): the
// first polyline, else the first ellipse, else the first spline within the
// tolerance, other than `except`; the point hit in *hx, *hy. Null when none.
// An open polyline found first hides the shapes under it.
FigObject *objectSearchForLinks(CFigContext *ctx, QList<FigObject *> *list, int x, int y, int *hx,
                                int *hy, FigObject *except);

// Whether an end point of `source` dropped at (*x, *y) on the working root
// would be linked; on success *x, *y become the point hit on the target.
bool checkForConnection(CFigContext *ctx, int *x, int *y, FigObject *source);

// A new link (owned by the caller, not attached) from `point` of `source` to
// the target under it in the list, with the target segment for a polyline;
// the point moves onto the target. Null, with the point unchanged, when the
// first object found is not a target or has the source's id.
FigLink *makeConnection(CFigContext *ctx, QList<FigObject *> *list, FigPoint *point,
                        FigObject *source);

// Links the first and the last point of every link source of `sources`
// (compounds at any depth) to targets of `targets`; every link made is
// attached and appended to newLinks.
void createSmartLinks(CFigContext *ctx, QList<FigObject *> *targets, QList<FigObject *> *sources,
                      QList<FigLink *> *newLinks);
