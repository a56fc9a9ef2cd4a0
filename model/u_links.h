#pragma once
// Smart links: which objects carry and receive them, the bookkeeping the edit
// actions do on them, and the followers that carry linked points along when a
// target moves, scales, turns, mirrors or is reshaped.
//
// A link is owned by the point that carries it (FigPoint::link). Targets are
// found again by id, never by pointer. Every follower takes the list whose
// points may be linked, appends each object with a moved point to `changed`
// (once) and reads and extends `moved`, so that no point moves twice in one
// call; null lists are accepted for `changed` and `moved`.

#include "model/FigObjects.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <vector>

class CFigContext;

// Sources are open polylines and open approximating or interpolating splines;
// targets are ellipses and every other polyline and spline.
bool isLinkableSourceObject(FigObject *object);
bool isLinkableTargetObject(FigObject *object);

// ---- Collecting and detaching -----------------------------------------------

// Appends the link of every point of the path that has one.
void getAllLinks(FigPath *path, QList<FigLink *> &out);
// The same for every polyline and spline of the tree.
void getAllLinks(QList<FigObject *> *list, QList<FigLink *> &out);
// As getAllLinks for one path; nothing for a null path.
void getLinksInObject(FigPath *path, QList<FigLink *> &out);

// Detaches every link of the path's points; without keep the records are
// deleted as well.
void removeAllLinks(FigPath *path, bool keep);
// Detaches each link from the point that carries it; without keep the records
// are deleted as well (the list then holds dangling entries: empty it).
void removeAllLinks(QList<FigLink *> *links, bool keep);
// The path form for every polyline and spline of the tree.
void removeAllLinks(QList<FigObject *> *list, bool keep);
// Reattaches each link to its source point.
void restoreLinks(QList<FigLink *> *links);

// ---- Who links to an object -------------------------------------------------
// "Links to obj" means: the link's target id is obj's id or, for a compound,
// the id of any object inside it. Paths inside obj itself and compounds that
// share obj's id (working clones of it) are not searched.

// Appends, once each, the polylines and splines of the tree that link to obj.
void findObjectsThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigObject *> *result);
// The objects to repaint or carry along when obj is reshaped or turned.
void collectWorkingObjects4MovePoint(QList<FigObject *> *list, FigObject *obj,
                                     QList<FigObject *> *result);
// The objects that follow when obj is moved.
void collectWorkingObjects4Translate(QList<FigObject *> *list, FigObject *obj,
                                     QList<FigObject *> *result);
// The objects that follow when all of `moving` move together: those linked to
// any of them that do not move themselves (at any depth).
void collectWorkingObjects4Translate(QList<FigObject *> *list, QList<FigObject *> *moving,
                                     QList<FigObject *> *result);
// Appends to out, without duplicates, every link of the tree that links to
// obj. Returns whether out is not empty.
bool findLinksThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigLink *> *out);
// Appends, without duplicates, the points of the tree whose links link to obj
// and sets each point's owner to the polyline or spline that holds it.
void findPointsThatConnectTo(QList<FigObject *> *list, FigObject *obj, QList<FigPoint *> *out);

// The linked points of the polylines and splines of a tree, filed by the id
// their links name in one walk, so that many targets can be asked about
// without a walk over the tree each.
class LinkedPoints {
public:
  explicit LinkedPoints(QList<FigObject *> *list);
  // Calls fn(point, owner) for every point the walks of the followers below
  // reach for target in list (as forEachLinkedPoint does), in their order.
  template <typename Fn> void forEachLinkedTo(FigObject *target, Fn &&fn) const {
    for (const Entry *e : entriesFor(target))
      fn(e->point, e->owner);
  }

private:
  struct Entry {
    int order;
    FigPoint *point;            // borrows
    FigObject *owner;           // borrows
    QList<FigObject *> holders; // borrows: the compounds around owner
  };
  void walk(QList<FigObject *> *list, QList<FigObject *> &holders);
  QList<const Entry *> entriesFor(FigObject *target) const;
  std::vector<Entry> entries_;
  QHash<long, QList<int>> byId_; // target id -> indices into entries_, ascending
};

// ---- Segment bookkeeping of polyline targets --------------------------------

// Before `point` leaves the chain `path` of the polyline target obj: every
// link of the working root on a segment that starts or ends at the point is
// moved onto the merged neighbouring segment. Where no segment remains (an
// end of an open polyline) the link is deleted and its point keeps none. The
// caller recomputes the indices afterwards (updateLinkLRPointIndex).
void updateLinks4removedPoint(CFigContext *ctx, FigObject *obj, FigPath *path, bool openPolyline,
                              FigPoint *point);
// For every listed point with a link, both segment indices from the positions
// of the link's segment points in path (-1 when a point is not in it).
void updateLinkLRPointIndex(QList<FigPoint *> *points, FigPath *path);

// ---- Before a move ----------------------------------------------------------

// Sets `anchored` on every link carried by obj (members of a compound at any
// depth): true when the target is not found in the tree of list or is not
// tagged. Anchored points stay where they are when their object moves.
void fix_links_before_translate(FigObject *obj, QList<FigObject *> *list);
// The same, the target counting as moving when it is in the tree of `moving`
// instead of when it is tagged.
void fix_links_before_translate(FigObject *obj, QList<FigObject *> *list,
                                QList<FigObject *> *moving);
// The same for each object of objs, the drawing searched once for all.
// With `noted`, every link set is appended to it with its flag, objects and
// points in order: a move of a whole big figure keeps the flags it decided
// without walking every point again.
void fix_links_before_translate(QList<FigObject *> *objs, QList<FigObject *> *list,
                                QList<FigObject *> *moving,
                                QList<QPair<FigLink *, bool>> *noted = nullptr);

// ---- Followers --------------------------------------------------------------

// Points linked to target move by (dx, dy), only those of objects in the tree
// of `affected` (every object when it is null).
void adjust_links_translate(FigObject *target, QList<FigObject *> *list, int dx, int dy,
                            QList<FigObject *> *changed, QList<FigObject *> *affected,
                            QList<FigPoint *> *moved);
// Points linked to target among the objects of `list` are scaled about
// (cx, cy) as the target was.
void adjust_links_scale(FigObject *target, float sx, float sy, int cx, int cy,
                        QList<FigObject *> *list, QList<FigObject *> *changed,
                        QList<FigPoint *> *moved);
// Points linked to the ellipse are turned about (cx, cy) by the same step as
// it (whole degrees, positive clockwise on the screen).
void adjust_links_rotate_ellipse(FigEllipse *target, int cx, int cy, int angle,
                                 QList<FigObject *> *list, QList<FigObject *> *changed,
                                 QList<FigPoint *> *moved);
// Points linked to the ellipse are mirrored as it was (axis 1: y := 2y0 - y,
// axis 2: x := 2x0 - x).
void adjust_links_flip_ellipse(FigEllipse *target, int x0, int y0, int axis,
                               QList<FigObject *> *list, QList<FigObject *> *changed,
                               QList<FigPoint *> *moved);
// Vertex k of the polyline target has just moved by (dx, dy). Points linked
// to a segment ending at k are carried by the similarity that maps the old
// segment onto the new one with its other end fixed, so they keep their
// fraction along it. Callers that move several vertices call this once per
// vertex with a fresh `moved` list each time.
void adjust_links_move_point(FigLine *target, int k, QList<FigObject *> *list, int dx, int dy,
                             QList<FigObject *> *changed, QList<FigPoint *> *moved);
// Points linked to the segments at vertex `index` of the line follow its move
// by (dx, dy). Every call starts with no point marked as moved: when several
// vertices move one after the other, a point is carried by both ends of its
// segment in turn, and so keeps its fraction along it.
void follow_vertex_links(QList<FigObject *> *list, FigLine *line, int index, int dx, int dy);
// The ellipse was reshaped from `before` (a copy taken before the change):
// each linked point lands on the new outline on the same side, at the height
// it had relative to the old one.
void adjust_links_resize_ellipse(FigEllipse *target, FigEllipse *before, QList<FigObject *> *list,
                                 QList<FigObject *> *changed, QList<FigPoint *> *moved);
