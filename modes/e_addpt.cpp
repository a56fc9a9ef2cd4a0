#include "modes/e_addpt.h"

#include "edit/kindSearch.h"
#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/geom_helpers.h"
#include "model/gridRound.h"
#include "model/settings.h"
#include "model/u_links.h"
#include "model/u_msg.h"
#include "modes/e_reshape.h"
#include "modes/lineConstraint.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/u_redraw.h"

namespace {

// The gesture's own hold on the object it inserted into: Escape may clear
// the document's current object while the gesture runs, and the release and
// the cancel must still find it.
FigObject *edited = nullptr; // borrows: the polyline or spline of the gesture, null when idle
// The new point is an end point of an open object moving under a line
// constraint: it follows the constraint from where it was inserted
// (fix_x, fix_y), and the release takes the position the preview showed.
bool constrainedEnd = false;

bool anyLineConstraint() {
  return latexline_mode || latexarrow_mode || manhattan_mode || mountain_mode;
}

// Puts the constrained position for the pointer at (x, y) into cur_x, cur_y.
// Close to where the point started it stays where the last frame showed it.
void constrainEnd(CFigContext *ctx, int x, int y) {
  if (latexline_mode || latexarrow_mode) {
    const int step = latexStep(gridPreferences.snapFlags & SNAP_TO_GRID, getGridRound(ctx));
    latexLineEnd(fix_x, fix_y, x, y, latexarrow_mode != 0, step, &cur_x, &cur_y);
    return;
  }
  constrainedLineEnd(fix_x, fix_y, x, y, manhattan_mode != 0, mountain_mode != 0, &cur_x, &cur_y);
}

// The objects whose linked points follow the edited object's points.
QList<FigObject *> linkedTo(CFigContext *ctx, FigObject *obj) {
  QList<FigObject *> linked;
  collectWorkingObjects4MovePoint(&ctx->drawing.objects, obj, &linked);
  return linked;
}

void clearOldElastic() {
  deleteObjectList(&oldElasticObjectList);
}

// One preview frame with the new point at the pointer (or where the
// constraint puts it).
void dragFrame(CFigContext *ctx, int x, int y) {
  if (!ctx || !edited || !moved_pos)
    return;
  if (constrainedEnd) {
    constrainEnd(ctx, x, y);
    x = cur_x;
    y = cur_y;
  } else {
    cur_x = x;
    cur_y = y;
  }
  // The previews work on the current object.
  ctx->curObject = edited;
  if (edited->objectType == O_SPLINE)
    reshaping_spline(ctx, x, y);
  else
    reshaping_line(ctx, x, y);
}

// Common start of the drag for both kinds.
void startDrag(CanvasProc release) {
  set_action_on();
  right_point = moved_pos->next;
  constrainedEnd = isEndpoint(edited, moved_pos) && anyLineConstraint();
  canvas_locmove_proc = dragFrame;
  canvas_leftbutUp_proc = release;
  canvas_middlebut_proc = cancel_point_adding;
  canvas_cancel_proc = cancel_point_adding;
}

// Back to idle: the gesture's state goes and the mode starts over.
void endAddPointGesture(CFigContext *ctx) {
  clearOldElastic();
  edited = nullptr;
  constrainedEnd = false;
  moved_pos = left_point = right_point = nullptr;
  reset_action_on();
  point_adding_selected(ctx);
}

// Repaints the edited object and the objects linked to it together with
// the last preview frame, wherever it was.
void repaintWithLastFrame(CFigContext *ctx, QList<FigObject *> *area) {
  if (edited->objectType == O_SPLINE) {
    if (ctx->previewObject) {
      QList<FigObject *> previous{ctx->previewObject};
      refresh_obj_area(ctx, &previous, area, nullptr);
    } else {
      refresh_obj_area(ctx, area, false);
    }
  } else if (!oldElasticObjectList.isEmpty()) {
    refresh_obj_area(ctx, &oldElasticObjectList, area, nullptr);
  } else {
    refresh_obj_area(ctx, area, false);
  }
}

void commitDrag(CFigContext *ctx, int x, int y) {
  if (!ctx || !edited || !moved_pos || !ctx->pendingActions) {
    endAddPointGesture(ctx);
    return;
  }
  if (constrainedEnd) {
    constrainEnd(ctx, x, y);
    x = cur_x;
    y = cur_y;
  }
  QList<FigObject *> *root = ctx->getWorkingRoot();
  const QList<FigObject *> linked = linkedTo(ctx, edited);
  const int dx = x - moved_pos->x;
  const int dy = y - moved_pos->y;
  // A new end point released on a link target is linked to it.
  const bool connect = isLinkableSourceObject(edited);
  MovePathPointAction *move = nullptr;
  if (edited->objectType == O_SPLINE)
    move = new MoveSplinePointAction(static_cast<FigSpline *>(edited), root, moved_pos, dx, dy,
                                     connect);
  else
    move =
        new MoveLinePointAction(static_cast<FigLine *>(edited), root, moved_pos, dx, dy, connect);
  move->refreshObjects = linked;
  if (move->execute(ctx)) {
    ctx->pendingActions->append(move);
  } else {
    move->disposeAsRedo();
    delete move;
  }
  // The insertion and the move are one step.
  ctx->undoQueue.addActionList(ctx->pendingActions);
  ctx->pendingActions = nullptr;
  ctx->setModifiedflag();
  QList<FigObject *> area = linked;
  area.prepend(edited);
  repaintWithLastFrame(ctx, &area);
  endAddPointGesture(ctx);
}

} // namespace

void registerAddPointMode() {
  setModeEntry(cmd::AddPoint, point_adding_selected);
}

void point_adding_selected(CFigContext *ctx) {
  clearCanvasHandlers();
  set_functions(nullptr, nullptr, nullptr, init_add_point, nullptr);
  canvas_leftbutUp_proc = nullptr;
  moved_pos = nullptr;
  if (!ctx)
    return;
  // The first frame of the next gesture must take the real object as the
  // previous frame, not a clone an earlier gesture left.
  delete ctx->previewObject;
  ctx->previewObject = nullptr;
  ctx->curObject = nullptr;
}

void init_add_point(CFigContext *ctx, int x, int y) {
  if (!ctx || gestureInProgress())
    return;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  const int tolerance = searchTolerance(ctx, 2);
  int hitX = 0, hitY = 0;
  FigObject *obj = line_search(ctx, root, x, y, tolerance, &hitX, &hitY, nullptr);
  if (!obj)
    obj = spline_search_like_line(ctx, root, x, y, tolerance, &hitX, &hitY, nullptr);
  if (obj)
    tagPointAdd_action(ctx, obj, obj->objectType, x, y, hitX, hitY);
}

bool tagPointAdd_action(CFigContext *ctx, FigObject *obj, int kind, int, int, int hitX, int hitY) {
  if (!ctx || !obj || ctx->pendingActions || gestureInProgress())
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  FigPoint *left = nullptr;
  FigPoint *right = nullptr;
  FigPoint *point = nullptr;
  ActionItem *insertion = nullptr;
  if (kind == O_POLYLINE) {
    auto *line = static_cast<FigLine *>(obj);
    ctx->curObject = line;
    if (line->subType == T_BOX || line->subType == T_ARCBOX || line->subType == T_PICTURE) {
      put_msg("Adding points to a box is not allowed");
      return false;
    }
    find_endpoints(line->points, hitX, hitY, &left, &right);
    // A polygon has no place before its first point: the closing point
    // repeats it.
    if (!left && line->subType == T_POLYGON && line->points) {
      left = line->points;
      right = left->next;
    }
    point = new FigPoint(hitX, hitY);
    insertion = new AddLinePointAction(line, root, left, point);
  } else if (kind == O_SPLINE) {
    auto *spline = static_cast<FigSpline *>(obj);
    ctx->curObject = spline;
    find_endpoints(spline->points, hitX, hitY, &left, &right);
    if (!left && isClosed(spline) && spline->points) {
      left = spline->points;
      right = left->next;
    }
    point = new FigPoint(hitX, hitY);
    insertion = new AddSplinePointAction(spline, root, left, point, right);
  } else {
    return false;
  }
  if (!insertion->execute(ctx)) {
    // Not applied: disposing frees the point.
    insertion->disposeAsRedo();
    delete insertion;
    return false;
  }
  // The point went in outside the history: kept boxes may be out of date.
  bumpGeometryStamp();
  ctx->pendingActions = new QList<ActionItem *>{insertion};
  edited = obj;
  constrainedEnd = false;
  moved_pos = point;
  left_point = left;
  right_point = right;
  fix_x = cur_x = hitX;
  fix_y = cur_y = hitY;
  // The gesture runs from here: whatever ends it before the release (a tool
  // change, Escape, another document) takes the point out again, and undo
  // waits for it.
  set_action_on();
  canvas_locmove_proc = kind == O_SPLINE ? init_splinepointmovingAdd : init_linepointmovingAdd;
  canvas_leftbutUp_proc = cancel_startPointAddDragging;
  canvas_middlebut_proc = cancel_point_adding;
  canvas_cancel_proc = cancel_point_adding;
  return true;
}

void find_endpoints(FigPoint *head, int x, int y, FigPoint **left, FigPoint **right) {
  *left = nullptr;
  *right = nullptr;
  if (!head)
    return;
  if (head->x == x && head->y == y) {
    *right = head;
    return;
  }
  FigPoint *last = head;
  for (FigPoint *p = head, *q = head->next; q; p = q, q = q->next) {
    last = q;
    if (q->x == x && q->y == y) {
      *left = q;
      *right = q->next;
      return;
    }
    int fx = 0, fy = 0;
    if (close_to_vector(p->x, p->y, q->x, q->y, x, y, 1, 1.0f, &fx, &fy)) {
      *left = p;
      *right = q;
      return;
    }
  }
  *left = last;
}

void init_linepointmovingAdd(CFigContext *ctx, int x, int y) {
  if (!ctx || !edited || !moved_pos)
    return;
  startDrag(fix_movedlinepointAdd);
  // The first frame wipes the object and its linked objects where they are.
  QList<FigObject *> start = linkedTo(ctx, edited);
  start.prepend(edited);
  cloneObjects(&start, &oldElasticObjectList);
  dragFrame(ctx, x, y);
}

void init_splinepointmovingAdd(CFigContext *ctx, int x, int y) {
  if (!ctx || !edited || !moved_pos)
    return;
  startDrag(fix_movedsplinepointAdd);
  clearOldElastic();
  dragFrame(ctx, x, y);
}

void fix_movedlinepointAdd(CFigContext *ctx, int x, int y) {
  commitDrag(ctx, x, y);
}

void fix_movedsplinepointAdd(CFigContext *ctx, int x, int y) {
  commitDrag(ctx, x, y);
}

void cancel_point_adding(CFigContext *ctx, int, int) {
  if (ctx && ctx->pendingActions) {
    QList<ActionItem *> *pending = ctx->pendingActions;
    ctx->pendingActions = nullptr;
    for (qsizetype i = pending->size() - 1; i >= 0; --i) {
      ActionItem *action = pending->at(i);
      action->undo(ctx);
      // Undone, the insertion holds the point: this frees it.
      action->disposeAsRedo();
      delete action;
    }
    delete pending;
    moved_pos = nullptr;
    bumpGeometryStamp();
  }
  if (ctx && edited) {
    QList<FigObject *> area = linkedTo(ctx, edited);
    area.prepend(edited);
    repaintWithLastFrame(ctx, &area);
  }
  endAddPointGesture(ctx);
}

void cancel_startPointAddDragging(CFigContext *ctx, int x, int y) {
  cancel_point_adding(ctx, x, y);
}
