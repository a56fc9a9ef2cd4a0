#pragma once
// Opening and closing compounds for editing, and keeping compound bounds right
// when members change. Opening and closing are not undoable.

#include <QHash>
#include <QList>

#include <utility>

class CFigContext;
class FigObject;
class FigCompound;

// A compound is open: the working root is its member list.
bool isCompoundOpen(CFigContext *ctx);
// Makes c's member list the working root, clears the current object, untags c
// and its members, switches point markers on and repaints. Returns 1.
int open_compound(CFigContext *ctx, FigCompound *c);
// Closes the innermost open compound: it becomes the current object (tagged,
// marked), its bounds are recomputed when it has members, and the working root
// goes back to the list that holds it. With nothing open only the current
// object is cleared.
void close_compound(CFigContext *ctx, bool redraw);
// The compound that directly holds obj, searched from the top-level list;
// null when obj lies in that list or is not found.
FigCompound *getEnclosingCompound(CFigContext *ctx, QList<FigObject *> *top, FigObject *obj);
// The compound of the tree under root (root included) whose member list
// directly holds obj, depth first with members in order; null when none
// does or root is null.
FigCompound *getEnclosingCompound(FigCompound *root, FigObject *obj);
// True when c is null or every leaf member at any depth lies on a depth
// whose layer is switched off (a compound without leaves counts as hidden).
bool isAllMembersOnHiddenLayer(CFigContext *ctx, FigCompound *c);
// Recomputes the bounds of each compound that directly holds one of the
// objects, inner compounds before the ones around them. One walk over the
// drawing however many objects are listed.
void recalculateCompoundBoundsOfParents(CFigContext *ctx, QList<FigObject *> *objects);
// The same for the one object obj.
void recalculateHolderBounds(CFigContext *ctx, FigObject *obj);
// Measures the open compound and every compound holding it again, inner
// ones first: an edit inside it may have moved, added or removed members.
// Nothing at the top level.
void recalculateOpenCompoundBounds(CFigContext *ctx);
// Measures c's stored corners again from its members (line widths,
// arrowheads and text descents included).
void recomputeCompoundBounds(CFigContext *ctx, FigCompound *c);
// Appends to out each compound of the drawing that directly holds one of the
// objects and is not in out yet, in drawing order. One walk over the drawing.
void collectParentCompounds(CFigContext *ctx, QList<FigObject *> *objects,
                            QList<FigCompound *> *out);

// Before obj leaves the drawing: closes every open compound that is obj or
// lies inside it, so the working root never points into a detached list, and
// clears the current object when it is obj or lies inside it. With
// membersStay (a compound dissolved into its list) only obj itself is cleared
// as the current object. Repaints the canvas when something was closed.
void close_compounds_leaving(CFigContext *ctx, FigObject *obj, bool membersStay);

// Where some objects lie, known to a caller that has just put them there:
// while a KnownHoldersScope is alive, collectParentCompounds and
// recalculateCompoundBoundsOfParents answer from it, without a walk over the
// drawing, when every object they are asked about is listed here, and give
// exactly what the walk would give.
struct KnownHolders {
  // The compound whose member list holds each object; null for an object of
  // the top-level list. Borrows both.
  QHash<FigObject *, FigCompound *> holderOf;
  // Each listed compound's place in the drawing's compounds, depth first:
  // before its members (first) and after them (second). Borrows the keys.
  QHash<FigCompound *, std::pair<int, int>> order;
};

// Where each of the objects lies in the drawing (the list holding it, its
// index there and that list's compound, null for the top level), found in
// one walk, and the order of those compounds; objects not found are left out
// of `places`.
struct ObjectPlace {
  QList<FigObject *> *list = nullptr; // borrows
  qsizetype index = -1;
  FigCompound *holder = nullptr; // borrows
};
void findObjectPlaces(CFigContext *ctx, const QList<FigObject *> &objects,
                      QHash<FigObject *, ObjectPlace> *places,
                      QHash<FigCompound *, std::pair<int, int>> *order);

class KnownHoldersScope {
public:
  explicit KnownHoldersScope(const KnownHolders *known);
  ~KnownHoldersScope();
  KnownHoldersScope(const KnownHoldersScope &) = delete;
  KnownHoldersScope &operator=(const KnownHoldersScope &) = delete;

private:
  const KnownHolders *previous_; // borrows
};
