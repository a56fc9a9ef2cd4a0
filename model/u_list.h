#pragma once
// Growing and walking point chains; small list helpers.

#include "model/FigObjects.h"

#include <QList>

class CFigContext;

// Creates a point, hangs it behind *last and makes it the new *last.
FigPoint *append_point(int x, int y, FigPoint **last);
// Creates a point and hangs it behind the last point of the chain.
FigPoint *append_point_to_last(int x, int y, FigPoint *first);
int num_points(FigPoint *first);
FigPoint *last_point(FigPoint *first);
FigPoint *prev_point(FigPoint *first, FigPoint *p);
FigShapeFactor *search_sfactor(FigSpline *spline, FigPoint *p);
int object_count(QList<FigObject *> *list);
void clear_current_object_tag(CFigContext *ctx);
