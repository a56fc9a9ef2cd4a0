#pragma once
// Smart-link helpers the structural actions need: finding the links that point
// at an object, detaching them and putting them back.

#include "model/FigObjects.h"

#include <QList>

// Appends to out, without duplicates, every link carried by a point of a
// polyline or spline of the tree whose target is obj or, for a compound, any
// object inside it. Returns whether out is not empty.
bool findLinksThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigLink *> *out);
// Detaches each link from the point that carries it; without keep the records
// are deleted as well (the list then holds dangling entries: empty it).
void removeAllLinks(QList<FigLink *> *links, bool keep);
// Reattaches each link to its source point.
void restoreLinks(QList<FigLink *> *links);
