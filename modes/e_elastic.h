#pragma once
// Live preview of objects dragged by the pointer: each frame paints the
// objects where a release at the pointer would put them and wipes the
// previous frame. A frame works on throw-away clones that take the place of
// the real objects (by id) only while the screen is repainted, so the real
// objects never change and a cancelled drag needs no undo.

#include <QList>

#include <functional>

class CFigContext;
class QImage;
class QPainter;
class QRect;
class QSize;
class FigObject;

// The objects whose linked points follow when `moving` moves, the moving
// ones themselves left out.
QList<FigObject *> followersOf(CFigContext *ctx, QList<FigObject *> *moving);

// Changes the clones of one frame: `moving` are the clones of the dragged
// objects, `affected` the clones whose linked points must follow them.
using ElasticFrameApply =
    std::function<void(QList<FigObject *> &moving, QList<FigObject *> &affected)>;

// One preview frame of a list drag, the skeleton the translation and the
// scaling previews share: clones of the moving objects (and of the objects
// linked to them) take their place in the drawing, `apply` changes them, the
// union of this frame's and the previous frame's areas is repainted, clones
// of this frame are kept in oldElasticObjectList for the next one, and the
// real objects go back. With `withParentCompounds` the compounds that hold a
// linked clone are repainted too. Nothing for a null or empty list.
void elastic_listframe(CFigContext *ctx, QList<FigObject *> *objects, bool withParentCompounds,
                       const ElasticFrameApply &apply);

// A document whose window paints the translation previews itself, over its
// canvas (paintListPreview in its paint event): a frame of
// elastic_moveobjects then paints the moving objects once into an image and
// moves only that, instead of repainting the old and new areas from the
// drawing at every pointer move. The objects float over the drawing rather
// than between its depths. A frame in which objects outside the moving ones
// follow their links repaints from the drawing as before. The window takes
// itself off with false before it goes. With askForSlices, the image of
// many objects is painted a slice at a time: askForSlices is called when
// such a paint begins, and the window then calls paintListPreviewSlice from
// its event loop while listPreviewUnderWay holds. Without, every image is
// painted in one go.
void showListPreviewsOver(const CFigContext *ctx, bool on, std::function<void()> askForSlices = {});
// Whether the floating image of ctx is being painted a slice at a time.
bool listPreviewUnderWay(const CFigContext *ctx);
// Paints the next slice of the floating image of ctx under way, within
// budgetNs nanoseconds (negative: to its end), for a canvas of size
// `canvas` (a view changed meanwhile starts it again); true while more is
// left.
bool paintListPreviewSlice(CFigContext *ctx, const QSize &canvas, qint64 budgetNs);
// The floating image of ctx as painted so far and, in covers, its place in
// the canvas's pixels without scrolling, before the translation; null when
// none floats.
const QImage *listPreviewPicture(const CFigContext *ctx, QRect *covers);
// Paints the floating objects of a translation preview in ctx onto `screen`,
// a painter on the window's canvas pixels (of size `canvas`, the back
// buffer's), within `area`. Nothing when none floats.
void paintListPreview(CFigContext *ctx, QPainter *screen, const QSize &canvas, const QRect &area);
// Ends the floating image of ctx, if any: the canvas is shown alone again.
// True when the moving objects had been taken out of the canvas for it (a
// drag), so that the caller repaints them where they stay or land. Until
// then every paint of the canvas leaves them out (FigObject::lifted). Then
// restReach, when given, receives the area (FIG units) the objects cover
// where they rest, markers and margins included, unless the drawing changed
// since it was measured; else a null rectangle.
bool elastic_endListPreview(CFigContext *ctx, QRect *restReach = nullptr);

// Drops what the frames of a gesture keep between them (the objects linked
// to the moving ones and the compounds holding those): at a gesture's start
// and end.
void elastic_forgetGesture();

// A drag of real objects of the drawing begins: its first frame wipes them,
// and the lines linked to them, where they rest, as if they were the
// previous frame (which then needs no clones of them). Holds until that
// frame or elastic_forgetGesture.
void elastic_startFromRest();

// One frame of a translation by (x - fix_x, y - fix_y); sets cur_x, cur_y.
// Always computed from the unmoved objects, so a pointer back at the grab
// point shows them where they started. Keeps clones of the frame in
// oldElasticObjectList for the next one. Nothing for a null or empty list.
// The lines linked to the moving objects show their linked points following,
// as the release will move them.
void elastic_moveobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y);

// Ends a drag of clones that followed the pointer in ctx->movingObjects
// (paste, copy, library placement): they leave the working root and come
// back moved by (x - fix_x, y - fix_y), added as one undo step, tagged and
// marked when `tag` is set (a library placement leaves them untagged); the area
// of the last frame (which may lie elsewhere than the press: a press without
// a move before it, or snapped) and theirs are repainted. Returns the placed
// objects; none without clones.
QList<FigObject *> placeMovingClones(CFigContext *ctx, int x, int y, bool tag = true);
