#pragma once
// Depths as layers: per-depth object counts, the shallowest and deepest
// occupied depth, the visibility flag of each depth, and the list insertions
// and removals that keep the counts equal to what the drawing holds.
//
// Counting rule: every non-compound object that lies in the drawing's tree
// (the top-level list or the member list of any compound reachable from it,
// an opened compound included) is counted once on its depth. A list that is
// not part of the drawing (clipboard, working copies, a compound being built)
// changes no counts.
//
// The layers panel is asked to rebuild (hooks::layersChanged) exactly when a
// depth becomes occupied or empty; bulk operations ask once at their end.
// While defer_update_layers (model/globals.h) is not 0 nothing is asked.

#include <QList>

class CFigContext;
class FigObject;
class FigCompound;

// Makes all depths visible.
void reset_layers(CFigContext *ctx);
// Sets every depth count to 0 and forgets the occupied range.
void reset_depths(CFigContext *ctx);
// Asks the layers panel to rebuild for ctx, unless updates are deferred.
void update_layers(CFigContext *ctx);

// One object of the given kind more (less) on a depth. Depths outside
// 0..999 are ignored; a count never goes below 0.
void add_depth(CFigContext *ctx, int objectType, int depth);
void remove_depth(CFigContext *ctx, int objectType, int depth);
// Every non-compound object of the tree, with one panel update at the end.
void add_depth(CFigContext *ctx, QList<FigObject *> *list);
void remove_depth(CFigContext *ctx, QList<FigObject *> *list);
// Every non-compound object below the compound.
void remove_compound_depth(CFigContext *ctx, FigCompound *compound);

// Whether list is the drawing's top-level list or the member list of a
// compound in the drawing's tree.
bool list_in_drawing(CFigContext *ctx, QList<FigObject *> *list);

// Appends obj to list (on top of the drawing order), counting it when the
// list is part of the drawing.
void list_add(CFigContext *ctx, QList<FigObject *> *list, FigObject *obj);
// Inserts obj at index (clamped to the list), counting it like list_add.
void list_insert(CFigContext *ctx, QList<FigObject *> *list, int index, FigObject *obj);
// Removes the first entry equal to obj and uncounts it when the list is part
// of the drawing; returns the index it had, -1 when it was not in the list
// (then nothing changes). The object is not deleted.
int list_delete(CFigContext *ctx, QList<FigObject *> *list, FigObject *obj);

// Removes from list the first entry equal to each entry of others.
void removeAll(QList<FigObject *> *list, QList<FigObject *> *others);
// The same with the compound's member list.
void removeObjects(QList<FigObject *> *list, FigCompound *c);
// Appends the compound's members to list, in order.
void addObjects(QList<FigObject *> *list, FigCompound *c);

// Shows or hides one occupied depth and repaints what that needs.
void toggle_layer(CFigContext *ctx, int depth, bool show);
// At least one non-compound object below the compound lies on a visible depth.
bool any_active_in_compound(CFigContext *ctx, FigCompound *compound);
// Whether the object is out of sight: a non-compound object on a hidden
// depth, or a compound that holds objects, none of them on a visible depth.
bool object_on_hidden_depth(CFigContext *ctx, const FigObject *obj);
// Lets go of the objects of the working root that are out of sight, members
// of compounds included: they are untagged and lose the markers of a
// selection, and the current object among them is current no more. Returns
// whether the current object was let go.
bool release_hidden_objects(CFigContext *ctx);
