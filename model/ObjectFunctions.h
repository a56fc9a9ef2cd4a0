#pragma once
// Free functions over object lists and trees (a list together with the member
// lists of its compounds at any depth, walked in pre-order: a compound before
// its members). None takes ownership unless it says so; removing an object
// from a list never deletes it.

#include "model/FigObjects.h"

#include <QList>
#include <QMap>
#include <QSet>

class CFigContext;

// Flag setters, mostly applied to trees through applyFunction.
void clearIgnoreFlag(FigObject *obj);
// Clears the ignore flag of every object of the list's tree; with no flag
// set anywhere there is nothing to walk. Flags are written only where set: a
// repaint of a small area reads every object of the figure, and writing them
// all would cost as much again.
void clearIgnoreFlags(QList<FigObject *> *list);
void setMarkedFlag(FigObject *obj);
void clearMarkedFlag(FigObject *obj);
void setTaggedFlag(FigObject *obj);
void clearTaggedFlag(FigObject *obj);
void copyTaggedFlagToIgnoreFlag(FigObject *obj);
void setTexCallFailedFlag(FigObject *obj, bool failed);
void disposeImages(FigObject *obj);

// Tree traversal.
void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *));
void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *, bool), bool arg);
void applyFunction(QList<FigObject *> *list, void (*fn)(FigObject *, int, int), int arg1, int arg2);
void set_tags(QList<FigObject *> *list, bool tagged);
// The tagged objects of the list itself (not of its compounds), in list
// order; appended to out, or with out null only whether there is one. With
// few objects tagged anywhere the list's pointers are compared with theirs,
// without visiting its objects.
bool taggedInList(const QList<FigObject *> *list, QList<FigObject *> *out);
// How often set_tags or taggedInList read every object of a list, for tests.
quint64 taggedListWalks();

// Tests. isEndpoint has a path and an object form; a FigLine* or FigSpline*
// argument must be cast to the form meant.
bool isInList(QList<FigObject *> *list, FigObject *obj, bool unused);
bool isInList(FigPoint *first, FigPoint *p);
bool isInList(QList<FigLink *> *links, FigLink *link);
bool isClosed(FigObject *obj);
bool isEndpoint(FigPath *path, FigPoint *p);
bool isEndpoint(FigObject *obj, FigPoint *p);
bool moreThanOneTaggedObject(QList<FigObject *> *list);
bool isAnotherObjectTagged(QList<FigObject *> *list, FigObject *obj);

// Searches and counts.
FigObject *findObjectById(QList<FigObject *> *list, long id);
FigCompound *getCompoundByObjectList(QList<FigObject *> *list, QList<FigObject *> *members);
FigCompound *getParentCompound(QList<FigObject *> *list, FigObject *obj);
void getObjectsByType(QList<FigObject *> *list, int objectType, QList<FigObject *> &result);
int countObjects(QList<FigObject *> *list);
long getMaxId(QList<FigObject *> *list);

// List editing.
void removeObject(QList<FigObject *> *list, FigObject *obj);
void removeObjects(QList<FigObject *> *list, QList<FigObject *> *other);
void copyObjectList(QList<FigObject *> *from, QList<FigObject *> *to);
// Deletes every object of the list; the list itself stays, empty.
void deleteObjectList(QList<FigObject *> *list);
bool replaceObjectById(QList<FigObject *> *list, FigObject *obj);
int replaceObjectsById(CFigContext *ctx, QList<FigObject *> *list);

// Cloning. The caller owns returned lists and their clones. Links among the
// cloned objects point into the clones' chains.
QList<FigObject *> *cloneObjects(QList<FigObject *> *list);
void cloneObjects(QList<FigObject *> *from, QList<FigObject *> *to);
QList<FigObject *> *cloneObjectsAndMaintainLinks(CFigContext *ctx, QList<FigObject *> *list);
QList<FigObject *> *cloneObjectsAndMaintainLinks(CFigContext *ctx, FigObject *obj);

// Ids and links.
long renumberObjectIds(QList<FigObject *> *list, long last);
long completeObjectIds(QList<FigObject *> *list, long last);
bool checkObjectIds(QList<FigObject *> *list, QSet<long> *seen);
void assignNewIDs(CFigContext *ctx, QList<FigObject *> *list, QMap<long, long> *map);
void getIDs(QList<FigObject *> *list, QMap<long, long> &map);
void maintainLinks(QList<FigObject *> *list, QMap<long, long> &map);
void deleteDanglingLinks(QList<FigObject *> *targets, QList<FigObject *> *list, bool taggedOnly);
// Points the segment pointers of every link in the tree whose target lies in
// the tree at that target's chain, from the link's indices; a link whose index
// lies outside the target's chain is deleted.
void resolveLinkPoints(QList<FigObject *> *list);
