// The select mode: tagging by click and band, dragging the tagged objects
// with a live preview, and the arrow-key nudge.
#include "modes/e_select.h"

#include "edit/gridSnap.h"
#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/hooks.h"
#include "model/listBounds.h"
#include "model/u_compound.h"
#include "model/u_links.h"
#include "modes/e_compound.h"
#include "modes/e_elastic.h"
#include "modes/e_movept.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/modeHooks.h"
#include "modes/u_elastic.h"
#include "modes/u_search.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/u_redraw.h"

#include <cstdlib>

namespace {

QList<FigObject *> taggedOf(CFigContext *ctx) {
  QList<FigObject *> tagged;
  get_tagged_objects(ctx->getWorkingRoot(), &tagged);
  return tagged;
}

// Ends a drag: no moving list, no previous frame, no object left out of
// the repaints.
void endDrag(CFigContext *ctx) {
  deferGrips(nullptr, 0, 0);
  elastic_endListPreview(ctx);
  delete ctx->movingObjects; // the list only: its objects stay in the drawing
  ctx->movingObjects = nullptr;
  deleteObjectList(&oldElasticObjectList);
  elastic_forgetGesture();
  clearIgnoreFlags(ctx->getWorkingRoot());
}

// The edges of the dragged objects nearest to the pointer's first move
// (x, y) snap to the grid; ties go to the right and bottom ones. An ellipse
// grabbed at its centre snaps with its centre.
void decideDragGrips(CFigContext *ctx, int x, int y) {
  QList<FigObject *> *moving = ctx ? ctx->movingObjects : nullptr;
  if (!moving)
    return;
  int px = 0, py = 0;
  FigObject *current = ctx->curObject;
  if (current && current->objectType == O_ELLIPSE &&
      isPointOnEllipseCenter(static_cast<FigEllipse *>(current), fix_x, fix_y, searchTolerance(ctx),
                             &px, &py)) {
    horizGrip = vertGrip = ORIENT_CENTER;
    return;
  }
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, moving, &xmin, &ymin, &xmax, &ymax, false, false, true);
  horizGrip = std::abs(x - xmin) < std::abs(x - xmax) ? ORIENT_LEFT : ORIENT_RIGHT;
  vertGrip = std::abs(y - ymin) < std::abs(y - ymax) ? ORIENT_TOP : ORIENT_BOTTOM;
}

} // namespace

void select_selected(CFigContext *) {
  clearCanvasHandlers();
  set_functions(nullptr, nullptr, nullptr, init_tagging, cancel_clipselect);
  reset_action_on();
  cur_command = cmd::SelectObjects;
  return_proc = select_selected;
}

void init_tagging(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  ctx->curObject = nullptr;
  cur_command = cmd::SelectObjects;
  QList<FigObject *> *root = ctx->getWorkingRoot();

  // A point of the only tagged object, or of any object while nothing is
  // tagged, is grabbed to be moved by itself.
  if (!moreThanOneTaggedObject(root)) {
    pointManipulate_proc = tagPointMovept_action;
    if (do_point_search(ctx, x, y))
      return;
  }

  manipulate_proc = tag_action;
  FigObject *hit = do_object_search(ctx, x, y, nullptr);
  if (hit) {
    // A Shift-click that untagged the object ends here: nothing to drag.
    if (!ctx->curObject)
      return;
    canvas_locmove_proc = init_object_dragging;
    canvas_leftbutUp_proc = cancel_startdragging;
    return;
  }

  fix_x = cur_x = x;
  fix_y = cur_y = y;
  elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  elastic_proc = elastic_dottedbox;
  canvas_locmove_proc = capture_objects;
  canvas_leftbutUp_proc = tag_clip_region;
}

bool tag_action(CFigContext *ctx, FigObject *obj, int, int, int, int hitX, int hitY) {
  if (!ctx)
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  if (!obj) {
    if (!shift_down) {
      set_tags(root, false);
      unmarkAllUntaggedObjects(ctx);
    }
    return false;
  }
  if (obj->tagged && shift_down) {
    obj->tagged = false;
    unmarkAllUntaggedObjects(ctx);
    ctx->curObject = nullptr;
    return false;
  }
  if (!obj->tagged && !shift_down) {
    set_tags(root, false);
    unmarkAllUntaggedObjects(ctx);
  }
  ctx->curObject = obj;
  // The grab point is the point hit on the object, so the object keeps its
  // place relative to the pointer's drag distance.
  fix_x = cur_x = hitX;
  fix_y = cur_y = hitY;
  tag_object(ctx, obj);
  canvas_leftbutUp_proc = cancel_startdragging;
  QList<FigObject *> tagged = taggedOf(ctx);
  modehooks::showAttributesBar(ctx, &tagged);
  return true;
}

void capture_objects(CFigContext *ctx, int x, int y) {
  resizing_dottedbox(ctx, x, y);
}

void tag_clip_region(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
  const int xmin = std::min(x, fix_x);
  const int ymin = std::min(y, fix_y);
  const int xmax = std::max(x, fix_x);
  const int ymax = std::max(y, fix_y);
  tag_obj_in_region(ctx, xmin, ymin, xmax, ymax);
  // A Shift band may have untagged objects that still show tagged markers.
  unmarkAllUntaggedObjects(ctx);
  showTaggedMarkers(ctx, nullptr);
  QList<FigObject *> tagged = taggedOf(ctx);
  if (tagged.size() == 1)
    ctx->curObject = tagged.first();
  modehooks::showAttributesBar(ctx, &tagged);
  select_selected(ctx);
}

void cancel_clipselect(CFigContext *ctx, int, int) {
  if (ctx) {
    if (action_on && canvas_leftbutUp_proc == tag_clip_region)
      elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y);
    set_tags(ctx->getWorkingRoot(), false);
    unmarkAllUntaggedObjects(ctx);
    ctx->curObject = nullptr;
    modehooks::showAttributesBar(ctx, nullptr);
  }
  select_selected(ctx);
}

void cancel_startdragging(CFigContext *ctx, int, int) {
  select_selected(ctx);
}

void init_object_dragging(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  set_action_on();
  cur_command = cmd::DragSelected;
  // The first frame takes the dragged objects off the canvas itself
  // (elastic_moveobjects): no flag is set over the working root here.
  delete ctx->movingObjects; // the list only
  ctx->movingObjects = new QList<FigObject *>(taggedOf(ctx));
  // Without snapping the grips are never needed: their exact bounds are
  // measured only once a snap asks for them.
  deferGrips(decideDragGrips, x, y);

  deleteObjectList(&oldElasticObjectList);
  elastic_forgetGesture();
  canvas_locmove_proc = nullptr;
  canvas_locmove_proc2 = elastic_moveobjects;
  canvas_leftbutUp_proc = translateTaggedOjects;
  canvas_middlebut_proc = cancel_objectdragging;
  // The first frame wipes the objects and the lines linked to them where
  // they are now (a linked line may reach beyond both the objects' old and
  // new areas): the objects themselves stand for the previous frame.
  elastic_startFromRest();
}

bool placeTranslateObjects(CFigContext *ctx, QList<FigObject *> *moving, int x, int y,
                           QList<FigObject *> *followers, const QList<FigObject *> *found) {
  if (!ctx || !moving || moving->isEmpty())
    return false;
  const int dx = x - fix_x;
  const int dy = y - fix_y;
  // A move by nothing is no step and leaves the document unmodified.
  if (dx == 0 && dy == 0)
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  QList<FigObject *> linked = found ? *found : followersOf(ctx, moving);
  auto *action = new TranslateAction(root, nullptr, dx, dy, &linked);
  action->objects = *moving;
  const bool inCompound = root != &ctx->drawing.objects;
  if (inCompound)
    // Undo and redo measure the holders of the objects they repaint again:
    // the opened compound's box follows its moved members both ways.
    action->refreshObjects.append(*moving);
  action->execute(ctx);
  ctx->undoQueue.addAction(action);
  if (followers)
    *followers = linked;
  return true;
}

void translateTaggedOjects(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  QList<FigObject *> *moving = ctx->movingObjects;
  // Floating objects were taken out of the canvas: they are painted back
  // where they land or stay.
  QRect rest;
  const bool lifted = elastic_endListPreview(ctx, &rest);
  QList<FigObject *> linked;
  if (placeTranslateObjects(ctx, moving, x, y, &linked)) {
    // The last frame may lie elsewhere than the release (no move event at
    // the release position): the objects are painted where they landed, with
    // their markers, and the last frame is wiped.
    clearIgnoreFlags(ctx->getWorkingRoot());
    if (linked.isEmpty() && oldElasticObjectList.isEmpty() && !rest.isNull()) {
      // Floated whole, no line following: they moved by whole units, so
      // their area where they rested, moved by as much, holds them. Two units
      // more for the real-valued centres of arcs; the margin a landing state
      // gets.
      const int m = refreshMargin5(ctx) + 2;
      refresh_landed_area(ctx, rest.translated(x - fix_x, y - fix_y).adjusted(-m, -m, m, m),
                          *moving);
    } else {
      QList<FigObject *> landed = linked + *moving;
      refresh_obj_area(ctx, &oldElasticObjectList, &landed, nullptr);
    }
  } else if (moving && (lifted || !oldElasticObjectList.isEmpty())) {
    clearIgnoreFlags(ctx->getWorkingRoot());
    QList<FigObject *> start = followersOf(ctx, moving) + *moving;
    refresh_obj_area(ctx, &oldElasticObjectList, &start, nullptr);
  }
  endDrag(ctx);
  select_selected(ctx);
}

void cancel_objectdragging(CFigContext *ctx, int, int) {
  if (!ctx)
    return;
  // One more frame at the grab point shows the objects where they are and
  // wipes the moved image.
  elastic_moveobjects(ctx, ctx->movingObjects, fix_x, fix_y);
  if (elastic_endListPreview(ctx) && ctx->movingObjects) {
    clearIgnoreFlags(ctx->getWorkingRoot());
    refresh_obj_area(ctx, ctx->movingObjects, false);
  }
  endDrag(ctx);
  select_selected(ctx);
}

void moveTaggedObjects(CFigContext *ctx, int dx, int dy) {
  if (!ctx || (dx == 0 && dy == 0))
    return;
  delete ctx->movingObjects; // the list only
  ctx->movingObjects = new QList<FigObject *>(taggedOf(ctx));
  QList<FigObject *> *moving = ctx->movingObjects;
  if (moving->isEmpty()) {
    delete moving;
    ctx->movingObjects = nullptr;
    return;
  }
  // The linked lines are looked for once: the drawing is searched for them.
  const QList<FigObject *> linked = followersOf(ctx, moving);
  // The drop measures from the grab point: the origin makes it (dx, dy).
  fix_x = fix_y = 0;
  // Where they were and where they go are painted once, after the move.
  const hooks::Painting painting(ctx);
  const hooks::GatheredRepaints gathered(ctx);
  QList<FigObject *> named = *moving + linked;
  const int m = refreshMargin(ctx);
  const auto repaint = [&](const QRect &r, bool erase) {
    if (!r.isNull())
      refresh_area(ctx, r.left() - m, r.top() - m, r.right() + m, r.bottom() + m, &named, erase);
  };
  const QRect was = objectsRepaintArea(ctx, *moving);
  repaint(was | objectsRepaintArea(ctx, linked), true);
  placeTranslateObjects(ctx, moving, dx, dy, nullptr, &linked);
  // A move by whole units moves the boxes of the moving objects by as much:
  // their area is not worked out again, only that of the lines whose linked
  // points followed. Two units more for the real-valued centres of arcs.
  const QRect now = was.isNull() ? was : was.translated(dx, dy).adjusted(-2, -2, 2, 2);
  repaint(now | objectsRepaintArea(ctx, linked), false);
  delete moving;
  ctx->movingObjects = nullptr;
  // The mode that was active stays: the nudge changed none of its handlers.
}

void registerSelectMode() {
  setModeEntry(cmd::SelectObjects, select_selected);
}
