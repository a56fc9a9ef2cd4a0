/*
 * Runs the four spline tools on top of the shared point tracing. Selecting a tool installs
 * init_spline_drawing for the left press; that starts the trace and sets the finish and cancel
 * handlers, and create_splineobject turns the traced chain into a committed FigSpline. Between
 * presses the state lives in the context's tracePoints and in globals such as num_point and
 * min_num_points.
 */
#include "modes/d_spline.h"

#include "fig/f_util.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "modes/d_line.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/newObject.h"

namespace {

bool isClosedSplineCommand(int command) {
  return command == cmd::ClosedApproxSpline || command == cmd::ClosedInterpSpline;
}

} // namespace

void registerSplineModes() {
  for (int command :
       {cmd::ApproxSpline, cmd::ClosedApproxSpline, cmd::InterpSpline, cmd::ClosedInterpSpline})
    setModeEntry(command, spline_drawing_selected);
  registerCancelCreateObjFunction(cancel_spline_drawing);
}

void registerTracingModes() {
  registerLineModes();
  registerSplineModes();
}

int splineSubTypeOf(int command) {
  switch (command) {
  case cmd::ApproxSpline:
    return T_OPEN_APPROX;
  case cmd::ClosedApproxSpline:
    return T_CLOSED_APPROX;
  case cmd::InterpSpline:
    return T_OPEN_INTERP;
  case cmd::ClosedInterpSpline:
    return T_CLOSED_INTERP;
  default:
    return -1;
  }
}

void spline_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_spline_drawing, nullptr);
  reset_action_on();
}

void init_spline_drawing(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  ctx->curObject = nullptr;
  if (isClosedSplineCommand(cur_command)) {
    min_num_points = 3;
    init_trace_drawing(ctx, x, y);
    // The finish handler is only parked in the save slot here, while the open branch makes it live
    // at once.
    canvas_middlebut_save = create_splineobject;
  } else {
    // With num_point at 1, a right press on the fixed point itself passes 1 < 2 in
    // create_splineobject and is added again; at 2 it adds nothing.
    min_num_points = 2;
    init_trace_drawing(ctx, x, y);
    canvas_middlebut_proc = create_splineobject;
  }
  canvas_cancel_proc = cancel_spline_drawing;
}

void create_splineobject(CFigContext *ctx, int x, int y) {
  if (!ctx || !ctx->tracePoints)
    return;
  // A press on the last fixed point still counts while the spline has too
  // few points: the control point is repeated.
  if (x != fix_x || y != fix_y || num_point < min_num_points)
    get_intermediatepoint(ctx, x, y);
  // The control polygon goes with the rubber line: an approximating spline
  // runs inside it, so the repaint of the spline's area need not cover it.
  elastic_trace(ctx, fix_x, fix_y, cur_x, cur_y);
  FigPoint *chain = ctx->tracePoints;
  // The new object takes the chain.
  ctx->tracePoints = ctx->traceTail = nullptr;
  // The command is read again at the finish; if it names no spline tool, the -1 falls back to an
  // open approximating spline.
  const int subType = splineSubTypeOf(cur_command);
  FigSpline *spline =
      createSplineFromCurrentAttrs(ctx, subType < 0 ? T_OPEN_APPROX : subType, chain);
  if (!(spline->subType & 1))
    giveAutomaticArrows(ctx, spline);
  // Needs the sub-type and points already set, and fills in the shape factors left null at
  // creation before the spline is committed.
  make_sfactors(spline);
  commitNewObject(ctx, spline, spline_drawing_selected);
}

void cancel_spline_drawing(CFigContext *ctx, int, int) {
  abandonTrace(ctx);
  spline_drawing_selected(ctx);
}

FigSpline *createSplineFromCurrentAttrs(CFigContext *ctx, int subType, FigPoint *points) {
  auto *spline = new FigSpline;
  setCreationValues(ctx, spline);
  spline->subType = subType;
  spline->capStyle = cur_capstyle;
  spline->points = points;
  spline->shapeFactors = nullptr;
  for (FigPoint *p = points; p; p = p->next)
    p->owner = spline;
  return spline;
}
