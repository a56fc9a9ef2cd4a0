// The rotate modes, and what the rotate and flip modes share: the fixed
// centre and the undo step of a turn or a mirroring.
#include "modes/e_rotate.h"

#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/u_create.h"
#include "model/u_links.h"
#include "model/u_msg.h"
#include "model/u_rotate.h"
#include "modes/e_flip.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/u_search.h"
#include "render/markers.h"
#include "render/u_redraw.h"

namespace {

int rotn_dirn = 1;       // +1 clockwise, -1 counter-clockwise
int act_rotnangle = 0;   // signed step of the turn being made
bool rotateCopy = false; // the turn being made applies to a new copy
void rotate_selected() {
  clearCanvasHandlers();
  init_searchproc_left(init_rotate);
  init_searchproc_middle(init_copynrotate);
  set_functions(nullptr, nullptr, nullptr, object_search_left, object_search_middle);
}

// The kind rules, then one turning step. False when nothing was recorded.
// A copy goes to unpainted when given, else it is painted at once.
bool rotate_search(CFigContext *ctx, FigObject *obj, int kind, int cx, int cy,
                   QList<FigObject *> *unpainted = nullptr) {
  switch (kind) {
  case O_ELLIPSE:
  case O_SPLINE:
  case O_TEXT:
  case O_ARC:
    break;
  case O_POLYLINE:
    // A box turned by such a step becomes a polygon; the action does it to
    // the object it turns (the copy when copying), inside the step.
    if (act_rotnangle % 90 != 0 && (obj->subType == T_ARCBOX || obj->subType == T_PICTURE)) {
      put_msg("This object can't be rotated by angles other than 90 degrees!");
      return false;
    }
    break;
  case O_COMPOUND:
    if (!valid_rot_angle(static_cast<FigCompound *>(obj)->members, act_rotnangle)) {
      put_msg("Invalid rotation angle for this compound object");
      return false;
    }
    break;
  default:
    return false;
  }
  // A whole number of full turns changes nothing in place.
  if (!rotateCopy && act_rotnangle % 360 == 0)
    return false;
  auto *action = new RotateAction;
  action->cx = cx;
  action->cy = cy;
  action->angle = act_rotnangle;
  return runTransformStep(ctx, obj, action, rotateCopy, true, unpainted);
}

} // namespace

void registerRotateFlipModes() {
  setModeEntry(cmd::Rotate270, rotate_cw_selected);
  setModeEntry(cmd::Rotate90, rotate_ccw_selected);
  setModeEntry(cmd::FlipXaxis, flip_ud_selected);
  setModeEntry(cmd::FlipYaxis, flip_lr_selected);
}

void rotate_cw_selected(CFigContext *) {
  rotn_dirn = 1;
  rotate_selected();
}

void rotate_ccw_selected(CFigContext *) {
  rotn_dirn = -1;
  rotate_selected();
}

bool init_rotate(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int, int) {
  if (!ctx)
    return false;
  if (shift_down) {
    set_unset_center(ctx, x, y);
    return true;
  }
  if (!obj)
    return false;
  rotateCopy = false;
  act_rotnangle = rotn_dirn * cur_rotnangle;
  rotate_search(ctx, obj, kind, setcenter ? setcenter_x : x, setcenter ? setcenter_y : y);
  return true;
}

bool init_copynrotate(CFigContext *ctx, FigObject *obj, int kind, int, int, int hitX, int hitY) {
  if (!ctx || !obj)
    return false;
  rotateCopy = true;
  act_rotnangle = rotn_dirn * cur_rotnangle;
  // The copies are painted together once all are made: each painted alone
  // would repaint the earlier copies lying in its area again, so that the
  // click would cost the square of their number.
  QList<FigObject *> copies;
  for (int i = 0; i < cur_numcopies; ++i) {
    rotate_search(ctx, obj, kind, setcenter ? setcenter_x : hitX, setcenter ? setcenter_y : hitY,
                  &copies);
    act_rotnangle += rotn_dirn * cur_rotnangle;
  }
  rotateCopy = false;
  refresh_obj_area(ctx, &copies, false);
  return true;
}

void set_unset_center(CFigContext *ctx, int x, int y) {
  if (setcenter) {
    setcenter = false;
    // The cross is drawn inverted: drawing it again takes it away.
    center_marker(ctx, setcenter_x, setcenter_y);
    return;
  }
  setcenter_x = x;
  setcenter_y = y;
  setcenter = true;
  center_marker(ctx, x, y);
}

FigObject *copyForTransform(CFigContext *ctx, FigObject *obj, bool splineLinks) {
  switch (obj ? obj->objectType : 0) {
  case O_ELLIPSE:
    return copy_ellipse(ctx, static_cast<FigEllipse *>(obj));
  case O_POLYLINE:
    return copy_line(ctx, static_cast<FigLine *>(obj), false);
  case O_SPLINE:
    return copy_spline(ctx, static_cast<FigSpline *>(obj), splineLinks);
  case O_TEXT:
    return copy_text(ctx, static_cast<FigText *>(obj));
  case O_ARC:
    return copy_arc(ctx, static_cast<FigArc *>(obj));
  case O_COMPOUND:
    return copy_compound(ctx, static_cast<FigCompound *>(obj));
  default:
    return nullptr;
  }
}

bool runTransformStep(CFigContext *ctx, FigObject *obj, ActionItem *action, bool copy,
                      bool splineLinks, QList<FigObject *> *unpainted) {
  QList<FigObject *> *root = ctx->getWorkingRoot();
  action->parentList = root;
  if (!copy) {
    action->object = obj;
    collectWorkingObjects4MovePoint(root, obj, &action->refreshObjects);
    QList<FigObject *> area = action->refreshObjects;
    area.prepend(obj);
    // Where the objects were and where they went are painted as one, when
    // the step is over, as an undo paints them: each repaint on its own
    // would look through a whole big figure's members again.
    const hooks::GatheredRepaints gathered(ctx);
    refresh_resting_obj_area(ctx, &area);
    const bool changed = action->execute(ctx);
    refresh_obj_area(ctx, &area, false);
    if (!changed) {
      delete action;
      return false;
    }
    ctx->undoQueue.addAction(action);
    ctx->setModifiedflag();
    return true;
  }
  FigObject *twin = copyForTransform(ctx, obj, splineLinks);
  if (!twin) {
    delete action;
    return false;
  }
  auto *add = new AddAction(twin, root);
  add->execute(ctx);
  action->object = twin;
  if (auto *turn = dynamic_cast<OwnLinksDetachingAction *>(action))
    turn->freshCopy = true;
  if (!action->execute(ctx)) {
    // The copy leaves again, unseen: nothing was painted yet.
    add->undo(ctx);
    add->disposeAsRedo();
    delete add;
    delete action;
    return false;
  }
  if (unpainted)
    unpainted->append(twin);
  else
    refresh_obj_area(ctx, twin, false);
  auto *step = new QList<ActionItem *>;
  step->append(add);
  step->append(action);
  // Recording the step marks the document modified.
  ctx->undoQueue.addActionList(step);
  return true;
}
