#pragma once
// Moving objects by an offset in FIG units. Path points whose link is
// anchored stay in place.

#include "model/FigObjects.h"

#include <QList>

void translate_object(FigObject *obj, int dx, int dy);
void translate_object_list(QList<FigObject *> *list, int dx, int dy);
void translate_ellipse(FigEllipse *e, int dx, int dy);
void translate_arc(FigArc *a, int dx, int dy);
void translate_line(FigLine *l, int dx, int dy);
void translate_spline(FigSpline *s, int dx, int dy);
void translate_text(FigText *t, int dx, int dy);
void translate_compound(FigCompound *c, int dx, int dy);
