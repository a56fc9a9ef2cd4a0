#include "modes/e_movept.h"

#include "edit/pointActions.h"
#include "edit/smartLinks.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_links.h"
#include "model/u_msg.h"
#include "modes/e_reshape.h"
#include "modes/e_select.h"
#include "modes/mode.h"
#include "modes/u_elastic.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

#include <algorithm>

namespace {

// The command current before the press grabbed the point; the gesture runs
// as cmd::MovePoint and gives it back when it ends.
int commandBeforeGrab = cmd::SelectObjects;
// An end point moves under a line constraint: a rubber line from its old
// position stands in for the preview.
bool bandShown = false;

bool isBoxLike(const FigLine *line) {
  return line->subType == T_BOX || line->subType == T_ARCBOX || line->subType == T_PICTURE;
}

// The move handler of an open polyline's or open spline's end point: the
// rubber line of the line constraint in force, or null for the preview.
CanvasProc constrainedEndHandler() {
  if (latexline_mode || latexarrow_mode)
    return latex_line;
  if (manhattan_mode || mountain_mode)
    return constrainedangle_line;
  return nullptr;
}

// Installs the move handler of an end point: the constrained rubber line
// anchored at the point's old position, or the preview.
void installEndPointHandler(CanvasProc preview) {
  if (CanvasProc band = constrainedEndHandler()) {
    fix_x = cur_x = moved_pos->x;
    fix_y = cur_y = moved_pos->y;
    // A repaint during the gesture draws the band again.
    elastic_proc = elastic_line;
    canvas_locmove_proc = band;
    bandShown = true;
    return;
  }
  canvas_locmove_proc = preview;
}

void startMoving(CanvasProc release) {
  set_action_on();
  bandShown = false;
  canvas_leftbutUp_proc = release;
  canvas_middlebut_proc = cancel_pointdragging;
}

// The rubber line goes: its area is painted again without it.
void dropBand(CFigContext *ctx) {
  if (!bandShown)
    return;
  bandShown = false;
  elastic_proc = nullptr;
  const int m = refreshMargin(ctx);
  refresh_area(ctx, std::min(fix_x, cur_x) - m, std::min(fix_y, cur_y) - m,
               std::max(fix_x, cur_x) + m, std::max(fix_y, cur_y) + m,
               static_cast<FigObject *>(nullptr), false);
}

// Paints the real objects over the last preview frame (list or single
// object), so that the screen shows the drawing as it is.
void repaintOverLastFrame(CFigContext *ctx, QList<FigObject *> &objects) {
  QList<FigObject *> last = oldElasticObjectList;
  if (ctx->previewObject)
    last.append(ctx->previewObject);
  refresh_obj_area(ctx, &objects, &last, nullptr);
}

// Every gesture ends here: its clones go, the handler slots are cleared and
// the mode it returns to is entered.
void endMovePointGesture(CFigContext *ctx) {
  deleteObjectList(&oldElasticObjectList);
  if (ctx) {
    delete ctx->previewObject;
    ctx->previewObject = nullptr;
  }
  bandShown = false;
  reset_action_on();
  clearCanvasHandlers();
  cur_command = commandBeforeGrab;
  if (return_proc)
    return_proc(ctx);
}

// The grabbed object, when it is still of the kind the handler expects.
template <class T> T *grabbed(CFigContext *ctx, int objectType) {
  if (!ctx || !ctx->curObject || ctx->curObject->objectType != objectType)
    return nullptr;
  return static_cast<T *>(ctx->curObject);
}

// Records an executed action, or drops one that changed nothing.
void record(CFigContext *ctx, ActionItem *action, bool changed) {
  if (changed) {
    ctx->undoQueue.addAction(action);
    return;
  }
  delete action;
}

// The release of a polyline or spline point: constrained position, then the
// link target under it, then one step.
template <class Action, class Path> void fixPathPoint(CFigContext *ctx, Path *obj, int x, int y) {
  int tx = x, ty = y;
  const bool constrained = bandShown;
  if (constrained && canvas_locmove_proc) {
    // The point goes where the rubber line shows it for this position.
    canvas_locmove_proc(ctx, x, y);
    tx = cur_x;
    ty = cur_y;
  }
  // A target under the point takes it onto its outline; only an end of a
  // link source gets linked there.
  const bool found = checkForConnection(ctx, &tx, &ty, obj);
  const bool source = isLinkableSourceObject(obj);
  const bool endPoint = isEndpoint(static_cast<FigObject *>(obj), moved_pos);
  QList<FigObject *> touched = objectWithLinked(ctx, obj);
  dropBand(ctx);
  const int dx = tx - moved_pos->x;
  const int dy = ty - moved_pos->y;
  if (dx == 0 && dy == 0 && !(source && endPoint && found)) {
    repaintOverLastFrame(ctx, touched);
    endMovePointGesture(ctx);
    return;
  }
  auto *action = new Action(obj, ctx->getWorkingRoot(), moved_pos, dx, dy, source);
  action->refreshObjects = touched.mid(1);
  // No preview showed this result: the old place is wiped first.
  if (constrained || (endPoint && found))
    refresh_obj_area(ctx, &touched, true);
  const bool changed = action->execute(ctx);
  repaintOverLastFrame(ctx, touched);
  record(ctx, action, changed);
  endMovePointGesture(ctx);
}

// Whether the press found the ellipse's centre (the point a radius-defined
// ellipse keeps there).
bool isAtCentre(const FigEllipse *e, int index) {
  const FigPoint &p = index == 1 ? e->end : e->start;
  return p.x == e->center.x && p.y == e->center.y;
}

} // namespace

bool tagPointMovept_action(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int px, int py,
                           FigPoint *prev, FigPoint *point, int index) {
  if (!ctx || !obj || kind == O_COMPOUND)
    return false;
  QList<FigObject *> *root = ctx->getWorkingRoot();
  if (isAnotherObjectTagged(root, obj))
    return false;
  if (obj->objectType == O_POLYLINE && static_cast<FigLine *>(obj)->getNumPoints() < 2)
    return false;
  if (obj->objectType == O_ELLIPSE && isAtCentre(static_cast<FigEllipse *>(obj), index))
    return false;
  FigPoint *grab = nullptr;
  CanvasProc start = nullptr;
  switch (obj->objectType) {
  case O_POLYLINE: {
    auto *line = static_cast<FigLine *>(obj);
    grab = point;
    // The closing repeat of a polygon's first point stands for the first
    // point, which takes the repeat along.
    if (line->subType == T_POLYGON && point && !point->next && point != line->points) {
      grab = line->points;
      prev = nullptr;
    }
    start = init_linepointmoving;
    break;
  }
  case O_SPLINE:
    grab = point;
    start = init_splinepointmoving;
    break;
  case O_ARC:
    if (index < 0 || index > 2)
      return false;
    grab = &static_cast<FigArc *>(obj)->point[index];
    start = init_arcpointmoving;
    break;
  case O_ELLIPSE: {
    auto *e = static_cast<FigEllipse *>(obj);
    if (index == 1)
      grab = &e->end;
    else if (e->subType == T_ELLIPSE_BY_DIA || e->subType == T_CIRCLE_BY_DIA)
      grab = &e->start;
    start = init_ellipsepointmoving;
    break;
  }
  default:
    return false;
  }
  if (!grab && obj->objectType != O_ELLIPSE)
    return false;

  // The select mode's tagging rules, grabbed at the point; the point moves
  // whatever they decide.
  tag_action(ctx, obj, kind, x, y, px, py);
  if (cur_command != cmd::MovePoint)
    commandBeforeGrab = cur_command;
  ctx->curObject = obj;
  cur_command = cmd::MovePoint;
  left_point = prev;
  right_point = nullptr;
  movedpoint_num = index;
  moved_pos = grab;
  fix_x = cur_x = grab ? grab->x : px;
  fix_y = cur_y = grab ? grab->y : py;
  canvas_locmove_proc = start;
  canvas_locmove_proc2 = nullptr;
  canvas_leftbutUp_proc = cancel_startPointDragging;
  return true;
}

void init_linepointmoving(CFigContext *ctx, int, int) {
  auto *line = grabbed<FigLine>(ctx, O_POLYLINE);
  if (!line || !moved_pos)
    return;
  right_point = moved_pos->next;
  if (isBoxLike(line)) {
    startMoving(fix_movedboxpoint);
    canvas_locmove_proc = reshaping_line;
  } else {
    startMoving(fix_movedlinepoint);
    canvas_locmove_proc = reshaping_line;
    const bool inner = left_point && right_point;
    if (line->subType == T_POLYLINE && !inner)
      installEndPointHandler(reshaping_line);
  }
  // The first frame wipes the object and the lines linked to it at their
  // starting place.
  QList<FigObject *> start = objectWithLinked(ctx, line);
  cloneObjects(&start, &oldElasticObjectList);
}

void init_splinepointmoving(CFigContext *ctx, int, int) {
  auto *spline = grabbed<FigSpline>(ctx, O_SPLINE);
  if (!spline || !moved_pos)
    return;
  // The first frame takes the real spline as the previous one.
  delete ctx->previewObject;
  ctx->previewObject = nullptr;
  right_point = moved_pos->next;
  cur_x = moved_pos->x;
  cur_y = moved_pos->y;
  startMoving(fix_movedsplinepoint);
  canvas_locmove_proc = reshaping_spline;
  const bool closed = spline->subType % 2 == 1;
  const bool inner = left_point && right_point;
  if (!closed && !inner)
    installEndPointHandler(reshaping_spline);
}

void init_arcpointmoving(CFigContext *ctx, int, int) {
  auto *arc = grabbed<FigArc>(ctx, O_ARC);
  if (!arc || movedpoint_num < 0 || movedpoint_num > 2)
    return;
  delete ctx->previewObject;
  ctx->previewObject = nullptr;
  cur_x = arc->point[movedpoint_num].x;
  cur_y = arc->point[movedpoint_num].y;
  startMoving(fix_movedarcpoint);
  canvas_locmove_proc = reshaping_arc;
}

void init_ellipsepointmoving(CFigContext *ctx, int, int) {
  auto *e = grabbed<FigEllipse>(ctx, O_ELLIPSE);
  if (!e)
    return;
  if (!moved_pos) {
    // A radius-defined ellipse keeps its start at the centre: nothing moves,
    // the release ends the gesture.
    put_msg("Cannot move CENTER point");
    return;
  }
  cur_angle = e->angle;
  startMoving(fix_movedellipsepoint);
  canvas_locmove_proc = reshaping_ellipse;
  elastic_proc = nullptr;
  QList<FigObject *> start = objectWithLinked(ctx, e);
  cloneObjects(&start, &oldElasticObjectList);
}

void fix_movedlinepoint(CFigContext *ctx, int x, int y) {
  auto *line = grabbed<FigLine>(ctx, O_POLYLINE);
  if (!line || !moved_pos) {
    endMovePointGesture(ctx);
    return;
  }
  fixPathPoint<MoveLinePointAction>(ctx, line, x, y);
}

void fix_movedsplinepoint(CFigContext *ctx, int x, int y) {
  auto *spline = grabbed<FigSpline>(ctx, O_SPLINE);
  if (!spline || !moved_pos) {
    endMovePointGesture(ctx);
    return;
  }
  fixPathPoint<MoveSplinePointAction>(ctx, spline, x, y);
}

void fix_movedboxpoint(CFigContext *ctx, int x, int y) {
  auto *line = grabbed<FigLine>(ctx, O_POLYLINE);
  if (!line || !moved_pos) {
    endMovePointGesture(ctx);
    return;
  }
  QList<FigObject *> touched = objectWithLinked(ctx, line);
  const int dx = x - moved_pos->x;
  const int dy = y - moved_pos->y;
  if (dx != 0 || dy != 0) {
    auto *action = new MoveLinePointAction(line, ctx->getWorkingRoot(), moved_pos, dx, dy, true);
    action->refreshObjects = touched.mid(1);
    record(ctx, action, action->execute(ctx));
  }
  repaintOverLastFrame(ctx, touched);
  endMovePointGesture(ctx);
}

void fix_movedarcpoint(CFigContext *ctx, int x, int y) {
  auto *arc = grabbed<FigArc>(ctx, O_ARC);
  if (!arc || movedpoint_num < 0 || movedpoint_num > 2) {
    endMovePointGesture(ctx);
    return;
  }
  const FigPoint &p = arc->point[movedpoint_num];
  const int dx = x - p.x;
  const int dy = y - p.y;
  // A refused move (the three points on one line) changed nothing: no step,
  // no modified mark; the screen drops the last valid frame.
  if (dx != 0 || dy != 0) {
    auto *action = new MoveArcPointAction(arc, ctx->getWorkingRoot(), movedpoint_num, dx, dy);
    record(ctx, action, action->execute(ctx));
  }
  QList<FigObject *> touched{arc};
  repaintOverLastFrame(ctx, touched);
  endMovePointGesture(ctx);
}

void fix_movedellipsepoint(CFigContext *ctx, int x, int y) {
  auto *e = grabbed<FigEllipse>(ctx, O_ELLIPSE);
  if (!e || !moved_pos) {
    endMovePointGesture(ctx);
    return;
  }
  QList<FigObject *> touched = objectWithLinked(ctx, e);
  const int dx = x - moved_pos->x;
  const int dy = y - moved_pos->y;
  if (dx != 0 || dy != 0) {
    auto *action = new MoveEllipsePointAction(e, ctx->getWorkingRoot(), movedpoint_num, dx, dy);
    action->refreshObjects = touched.mid(1);
    record(ctx, action, action->execute(ctx));
  }
  repaintOverLastFrame(ctx, touched);
  endMovePointGesture(ctx);
}

void cancel_startPointDragging(CFigContext *ctx, int, int) {
  endMovePointGesture(ctx);
}

void cancel_pointdragging(CFigContext *ctx, int, int) {
  if (ctx) {
    dropBand(ctx);
    if (ctx->curObject) {
      QList<FigObject *> touched = objectWithLinked(ctx, ctx->curObject);
      repaintOverLastFrame(ctx, touched);
    }
  }
  endMovePointGesture(ctx);
}
