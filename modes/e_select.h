#pragma once
// The select mode, the editor's default: a click tags an object, Shift-click
// adds or removes one, a band on empty canvas tags the objects it encloses,
// a drag moves the tagged objects (linked lines follow) as one undo step, and
// the arrow keys nudge them. A press on a point of the only tagged object (or
// of any object while nothing is tagged) moves that point instead. Only the
// objects of the working root are hit, tagged and moved.

#include <QList>

class CFigContext;
class FigObject;

// Mode entry, also where every gesture of the mode ends: the idle handlers,
// no gesture, command 67, and the mode point moves return to.
void select_selected(CFigContext *ctx);

// Left press while idle: a point move, a tagging click or a band.
void init_tagging(CFigContext *ctx, int x, int y);
// Object handler of the press: the tagging rules for the object hit (null:
// none). True when the press goes on as a possible drag, grabbed at the hit
// point.
bool tag_action(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
// Pointer move of the band, its release (tags by region, a Shift band
// toggles) and the right press that clears the selection.
void capture_objects(CFigContext *ctx, int x, int y);
void tag_clip_region(CFigContext *ctx, int x, int y);
void cancel_clipselect(CFigContext *ctx, int x, int y);
// Release without a move after a hit: the click only tagged.
void cancel_startdragging(CFigContext *ctx, int x, int y);
// First pointer move after a hit: the tagged objects follow the pointer.
void init_object_dragging(CFigContext *ctx, int x, int y);
// Release while dragging: one translation step by the pointer's distance
// from the grab point (none for no distance); the objects stay tagged.
void translateTaggedOjects(CFigContext *ctx, int x, int y);
// Right press (or any cancel) while dragging: nothing changes or is
// recorded; the selection stays.
void cancel_objectdragging(CFigContext *ctx, int x, int y);

// Moves `moving` of the working root by (x - fix_x, y - fix_y) as one undo
// step, the lines linked to them following (returned in *followers when
// given; `found` gives them when the caller has looked for them already).
// False, and nothing recorded, for no objects or no distance.
bool placeTranslateObjects(CFigContext *ctx, QList<FigObject *> *moving, int x, int y,
                           QList<FigObject *> *followers,
                           const QList<FigObject *> *found = nullptr);

// Nudges the tagged objects of the working root by (dx, dy) as one undo
// step; the mode that is active stays so. Nothing without tagged objects or
// for (0, 0).
void moveTaggedObjects(CFigContext *ctx, int dx, int dy);
// Registers the entry of the mode.
void registerSelectMode();
