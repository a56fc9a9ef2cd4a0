/*
 * A left press runs the point search, which calls init_delete_point with the object, the point and
 * its predecessor. That handler checks the minimum for the object's kind, then passes the point to
 * the polyline or spline function. Those two run the actions, repaint around them and give the
 * undo queue only what succeeded.
 */
#include "modes/e_delpt.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/u_geom.h"
#include "model/u_links.h"
#include "model/u_msg.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/u_search.h"
#include "render/u_redraw.h"

namespace {

// A polygon's closing copy is counted too, so a triangle gives 4.
int chainLength(const FigPoint *p) {
  int n = 0;
  for (; p; p = p->next)
    ++n;
  return n;
}

// Null when point is the head or is not in the chain.
FigPoint *predecessorOf(FigPoint *head, const FigPoint *point) {
  for (FigPoint *p = head; p && p->next; p = p->next)
    if (p->next == point)
      return p;
  return nullptr;
}

// The message that refuses taking a point out of the line, or null.
const char *lineRefusal(const FigLine *line) {
  const int n = chainLength(line->points);
  switch (line->subType) {
  case T_BOX:
  case T_ARCBOX:
  case T_PICTURE:
    return "Deleting box corners is not allowed";
  case T_POLYGON:
    // Four chained points are a triangle plus its closing copy, so deletion starts at five, which
    // leaves a triangle.
    return n <= 4 ? "A polygon cannot have less than 3 points" : nullptr;
  default:
    if (n < 2)
      return "A dot must have at least 1 point";
    if (n < 3 && (line->forwardArrow || line->backwardArrow))
      return "Delete the arrows first!";
    return nullptr;
  }
}

// True (after the status message) when the spline must keep its points.
bool splineRefuses(const FigSpline *s) {
  const int n = chainLength(s->points);
  // Odd sub-types are the closed splines: 4 points may drop to 3, while an open spline may go from
  // 3 to 2.
  if (s->subType % 2 == 1) {
    if (n > 3)
      return false;
    put_msg("A closed spline cannot have less than %d points", 3L);
    return true;
  }
  if (n >= 3)
    return false;
  put_msg("A spline cannot have less than %d points", 2L);
  return true;
}

} // namespace

void registerDeletePointMode() {
  setModeEntry(cmd::DeletePoint, delete_point_selected);
}

void delete_point_selected(CFigContext *) {
  // Clearing comes first, as it would otherwise wipe the press handler set below.
  clearCanvasHandlers();
  initPoint_searchproc_left(init_delete_point);
  set_functions(nullptr, nullptr, nullptr, point_search_left, nullptr);
}

bool init_delete_point(CFigContext *ctx, FigObject *object, int, int, int, int, int,
                       FigPoint *previous, FigPoint *point, int) {
  if (!ctx || !object)
    return false;
  if (object->objectType == O_POLYLINE) {
    auto *line = static_cast<FigLine *>(object);
    // Set before the limit check, so a refused object still becomes current.
    ctx->curObject = line;
    if (const char *refusal = lineRefusal(line)) {
      put_msg(refusal);
      return false;
    }
    linepoint_deleting(ctx, line, previous, point);
    return true;
  }
  if (object->objectType == O_SPLINE) {
    auto *s = static_cast<FigSpline *>(object);
    ctx->curObject = s;
    if (splineRefuses(s))
      return false;
    splinepoint_deleting(ctx, s, previous, point);
    return true;
  }
  return true;
}

void linepoint_deleting(CFigContext *ctx, FigLine *line, FigPoint *previous, FigPoint *point) {
  if (!ctx || !line || !point)
    return;
  // Repeats the arrow limit for callers that did not come through init_delete_point; the other
  // minimums are not checked again here.
  if (chainLength(line->points) < 3 && (line->forwardArrow || line->backwardArrow)) {
    put_msg("Delete the arrows first!");
    return;
  }
  QList<FigObject *> *root = ctx->getWorkingRoot();
  const bool polygon = line->subType == T_POLYGON;
  // The closing copy of a polygon's first point stands for the first point.
  if (polygon && !point->next && point != line->points) {
    point = line->points;
    previous = nullptr;
  }
  // Collected once before any change, so both repaints cover the same objects.
  QList<FigObject *> touched;
  findObjectsThatConnectTo(&ctx->drawing.objects, line, &touched);
  touched.append(line);
  refresh_obj_area(ctx, &touched, true);

  auto *step = new QList<ActionItem *>;
  if (polygon) {
    // Points of other objects linked to the polygon follow the point onto
    // the side that remains.
    FigPoint *before = previous;
    // The first point has no predecessor in the chain; its neighbour is the point ahead of the
    // closing copy. In A B C D A, deleting A gives D as before and B as after.
    if (!before) {
      FigPoint *closing = line->points;
      while (closing->next)
        closing = closing->next;
      before = predecessorOf(line->points, closing);
    }
    FigPoint *after = point->next;
    if (before && after) {
      int mx = 0, my = 0;
      getPointByFactor(before->x, before->y, after->x, after->y, 0.5, &mx, &my);
      // The action takes an offset, not a position: with neighbours (0,0) and (100,40) the middle
      // is (50,20), so a point at (60,80) moves by (-10,-60).
      auto *move = new MoveLinePointAction(line, root, point, mx - point->x, my - point->y, false);
      if (move->execute(ctx))
        step->append(move);
      else
        delete move;
    }
  }
  // Runs after the move, which needs the point still in the chain.
  auto *removal = new DeleteLinePointAction(line, root, previous, point);
  if (removal->execute(ctx)) {
    step->append(removal);
    ctx->undoQueue.addActionList(step);
  } else {
    // Nothing taken out: the move alone would be a step of its own.
    delete removal;
    // Undoing puts a moved point back before its action is freed.
    for (qsizetype i = step->size() - 1; i >= 0; --i) {
      step->at(i)->undo(ctx);
      step->at(i)->disposeAsRedo();
      delete step->at(i);
    }
    delete step;
  }
  refresh_obj_area(ctx, &touched, false);
}

void splinepoint_deleting(CFigContext *ctx, FigSpline *s, FigPoint *previous, FigPoint *point) {
  if (!ctx || !s || !point)
    return;
  auto *action = new DeleteSplinePointAction(s, ctx->getWorkingRoot(), previous, point);
  refresh_obj_area(ctx, s, true);
  // The outcome is kept until after the second repaint, because the first one painted the area
  // without the spline, and it must reappear even if nothing changed.
  const bool changed = action->execute(ctx);
  refresh_obj_area(ctx, s, false);
  if (!changed) {
    delete action;
    return;
  }
  ctx->undoQueue.addAction(action);
}
