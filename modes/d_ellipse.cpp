/*
 * Runs four two-press gestures, two for circles and two for ellipses, through shared helpers that
 * take the mode's table row. Entering a mode installs its first-press handler; that press swaps in
 * the move, create and cancel handlers and draws a band and a cross; the second press or a cancel
 * erases both and leads back to the mode entry. Drawing the band again at the same coordinates
 * erases it, so fix_x, fix_y, cur_x and cur_y must still hold the last drawn position at that
 * moment.
 */
#include "modes/d_ellipse.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "modes/modeEntries.h"
#include "modes/newObject.h"
#include "modes/u_elastic.h"
#include "render/markers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// What tells the four modes apart; the gestures are the same.
struct EllipseMode {
  int subType;
  ModeEntry entry;
  CanvasProc init;
  CanvasProc move;
  CanvasProc create;
  CanvasProc cancel;
  ElasticProc band;
};

// start keeps the address of one of these rows in gestureMode and redraws read it later, so the
// rows must outlive the gesture; at namespace scope they do.
const EllipseMode CIRCLE_BY_RADIUS{T_CIRCLE_BY_RAD,
                                   circlebyradius_drawing_selected,
                                   init_circlebyradius_drawing,
                                   resizing_cbr,
                                   create_circlebyrad,
                                   cancel_circlebyrad,
                                   elastic_cbr};
const EllipseMode CIRCLE_BY_DIAMETER{T_CIRCLE_BY_DIA,
                                     circlebydiameter_drawing_selected,
                                     init_circlebydiameter_drawing,
                                     resizing_cbd,
                                     create_circlebydia,
                                     cancel_circlebydia,
                                     elastic_cbd};
const EllipseMode ELLIPSE_BY_RADII{T_ELLIPSE_BY_RAD,
                                   ellipsebyradius_drawing_selected,
                                   init_ellipsebyradius_drawing,
                                   resizing_ebr,
                                   create_ellipsebyrad,
                                   cancel_ellipsebyrad,
                                   elastic_ebr};
const EllipseMode ELLIPSE_BY_DIAMETERS{T_ELLIPSE_BY_DIA,
                                       ellipsebydiameter_drawing_selected,
                                       init_ellipsebydiameter_drawing,
                                       resizing_ebd,
                                       create_ellipsebydia,
                                       cancel_ellipsebydia,
                                       elastic_ebd};

bool isCircle(int subType) {
  return subType == T_CIRCLE_BY_RAD || subType == T_CIRCLE_BY_DIA;
}

// Integer halves drop the fraction towards zero; the sums cannot overflow.
int halfway(int a, int b) {
  // Halfway between 10 and 15 is 12, between -3 and 0 it is -1.
  return int((int64_t(a) + b) / 2);
}

// The subtraction is done in double, so int coordinates far apart do not overflow it; (0, 0) to
// (3, 4) gives 5.
int distance(int x1, int y1, int x2, int y2) {
  const double dx = double(x2) - x1;
  const double dy = double(y2) - y1;
  return round2(std::sqrt(dx * dx + dy * dy));
}

int span(int a, int b) {
  return int(std::llabs(int64_t(a) - b));
}

// The mode of the gesture in progress, for the redraws.
const EllipseMode *gestureMode = nullptr;

// What the gesture shows, in the form the redraws call while it runs: the
// band and the cross at the first press. Erasing the band alone after a
// repaint would leave the cross behind on the next erase.
void elastic_withcross(CFigContext *ctx, int, int, int, int) {
  if (!gestureMode)
    return;
  // The coordinates passed in are ignored: the shared ones hold the band's present ends, and the
  // cross belongs at the first press.
  gestureMode->band(ctx, fix_x, fix_y, cur_x, cur_y);
  center_marker(ctx, fix_x, fix_y);
}

void enter(CFigContext *, const EllipseMode &mode) {
  set_functions(nullptr, nullptr, nullptr, mode.init, nullptr);
  reset_action_on();
}

void start(CFigContext *ctx, int x, int y, const EllipseMode &mode) {
  if (!ctx)
    return;
  ctx->curObject = nullptr;
  fix_x = cur_x = x;
  fix_y = cur_y = y;
  if (!isCircle(mode.subType))
    cur_angle = cur_ellipseangle;
  center_marker(ctx, x, y);
  set_functions(nullptr, nullptr, mode.move, mode.create, mode.cancel);
  mode.band(ctx, fix_x, fix_y, cur_x, cur_y);
  set_action_on();
  // Set along with elastic_proc, because elastic_withcross draws nothing without a mode and would
  // otherwise redraw the band of an earlier gesture's mode.
  gestureMode = &mode;
  elastic_proc = elastic_withcross;
  last_edited_point.x = x;
  last_edited_point.y = y;
}

// Band and cross off the canvas, in the reverse order of drawing.
void eraseFeedback(CFigContext *ctx, const EllipseMode &mode) {
  mode.band(ctx, fix_x, fix_y, cur_x, cur_y);
  center_marker(ctx, fix_x, fix_y);
}

// The band is erased first, from its last drawn position; the geometry then uses the press (x, y)
// itself, not cur_x and cur_y.
void finish(CFigContext *ctx, int x, int y, const EllipseMode &mode) {
  if (!ctx)
    return;
  eraseFeedback(ctx, mode);
  FigEllipse *ellipse = createEllipseFromCurrentAttrs(ctx);
  setEllipseFromPresses(ellipse, mode.subType, fix_x, fix_y, x, y, cur_ellipseangle);
  commitNewObject(ctx, ellipse, mode.entry);
}

// No ellipse exists before the second press, so there is no object to free here.
void cancel(CFigContext *ctx, const EllipseMode &mode) {
  eraseFeedback(ctx, mode);
  mode.entry(ctx);
}

} // namespace

FigEllipse *createEllipseFromCurrentAttrs(CFigContext *ctx) {
  auto *ellipse = new FigEllipse;
  setCreationValues(ctx, ellipse);
  ellipse->objectType = O_ELLIPSE;
  ellipse->subType = 0;
  ellipse->direction = 1;
  ellipse->angle = 0.0f;
  ellipse->center = FigPoint(0, 0);
  ellipse->radii = FigPoint(0, 0);
  ellipse->start = FigPoint(0, 0);
  ellipse->end = FigPoint(0, 0);
  return ellipse;
}

void setEllipseFromPresses(FigEllipse *ellipse, int subType, int x1, int y1, int x2, int y2,
                           float angle) {
  if (!ellipse)
    return;
  int cx = x1, cy = y1, rx = 0, ry = 0;
  switch (subType) {
  case T_CIRCLE_BY_RAD:
    // Presses at (100, 100) and (130, 140) give centre (100, 100) and radius 50.
    rx = ry = distance(x1, y1, x2, y2);
    break;
  case T_CIRCLE_BY_DIA:
    cx = halfway(x1, x2);
    cy = halfway(y1, y2);
    // Measured from the already truncated centre: presses (0, 0) and (5, 0) give centre x 2 and
    // radius 3, so the circle reaches the second press but passes the first by one.
    rx = ry = distance(cx, cy, x2, y2);
    break;
  case T_ELLIPSE_BY_RAD:
    // The added one keeps a radius from being zero, even for two presses on the same spot; 30
    // across and 20 down give 31 and 21.
    rx = span(x2, x1) + 1;
    ry = span(y2, y1) + 1;
    break;
  case T_ELLIPSE_BY_DIA:
    cx = halfway(x1, x2);
    cy = halfway(y1, y2);
    // Measured to the first press, unlike the circle: presses (0, 0) and (5, 9) give centre (2, 4)
    // and radii 2 and 4. Presses that share an x or a y give a zero radius along that axis.
    rx = span(cx, x1);
    ry = span(cy, y1);
    break;
  default:
    // Nothing has been written yet, so an unknown sub-type leaves the ellipse as it was.
    return;
  }
  ellipse->subType = subType;
  ellipse->center.x = cx;
  ellipse->center.y = cy;
  ellipse->radii.x = rx;
  ellipse->radii.y = ry;
  const bool fromCentre = subType == T_CIRCLE_BY_RAD || subType == T_ELLIPSE_BY_RAD;
  ellipse->start.x = fromCentre ? cx : x1;
  ellipse->start.y = fromCentre ? cy : y1;
  ellipse->end.x = x2;
  ellipse->end.y = y2;
  // Written for circles too, so an object set again as a circle loses its former tilt.
  ellipse->angle = isCircle(subType) ? 0.0f : angle;
}

void circlebyradius_drawing_selected(CFigContext *ctx) {
  enter(ctx, CIRCLE_BY_RADIUS);
}
void circlebydiameter_drawing_selected(CFigContext *ctx) {
  enter(ctx, CIRCLE_BY_DIAMETER);
}
void ellipsebyradius_drawing_selected(CFigContext *ctx) {
  enter(ctx, ELLIPSE_BY_RADII);
}
void ellipsebydiameter_drawing_selected(CFigContext *ctx) {
  enter(ctx, ELLIPSE_BY_DIAMETERS);
}

void init_circlebyradius_drawing(CFigContext *ctx, int x, int y) {
  start(ctx, x, y, CIRCLE_BY_RADIUS);
}
void init_circlebydiameter_drawing(CFigContext *ctx, int x, int y) {
  start(ctx, x, y, CIRCLE_BY_DIAMETER);
}
void init_ellipsebyradius_drawing(CFigContext *ctx, int x, int y) {
  start(ctx, x, y, ELLIPSE_BY_RADII);
}
void init_ellipsebydiameter_drawing(CFigContext *ctx, int x, int y) {
  start(ctx, x, y, ELLIPSE_BY_DIAMETERS);
}

void create_circlebyrad(CFigContext *ctx, int x, int y) {
  finish(ctx, x, y, CIRCLE_BY_RADIUS);
}
void create_circlebydia(CFigContext *ctx, int x, int y) {
  finish(ctx, x, y, CIRCLE_BY_DIAMETER);
}
void create_ellipsebyrad(CFigContext *ctx, int x, int y) {
  finish(ctx, x, y, ELLIPSE_BY_RADII);
}
void create_ellipsebydia(CFigContext *ctx, int x, int y) {
  finish(ctx, x, y, ELLIPSE_BY_DIAMETERS);
}

// The press position is ignored, since the erase needs the recorded coordinates.
void cancel_circlebyrad(CFigContext *ctx, int, int) {
  cancel(ctx, CIRCLE_BY_RADIUS);
}
void cancel_circlebydia(CFigContext *ctx, int, int) {
  cancel(ctx, CIRCLE_BY_DIAMETER);
}
void cancel_ellipsebyrad(CFigContext *ctx, int, int) {
  cancel(ctx, ELLIPSE_BY_RADII);
}
void cancel_ellipsebydia(CFigContext *ctx, int, int) {
  cancel(ctx, ELLIPSE_BY_DIAMETERS);
}

void registerEllipseModes() {
  for (const EllipseMode *mode :
       {&CIRCLE_BY_RADIUS, &CIRCLE_BY_DIAMETER, &ELLIPSE_BY_RADII, &ELLIPSE_BY_DIAMETERS}) {
    registerCancelCreateObjFunction(mode->cancel);
  }
  setModeEntry(cmd::CirclyByRadius, circlebyradius_drawing_selected);
  setModeEntry(cmd::CircleByDiameter, circlebydiameter_drawing_selected);
  setModeEntry(cmd::EllipseByRadius, ellipsebyradius_drawing_selected);
  setModeEntry(cmd::EllipseByDiameter, ellipsebydiameter_drawing_selected);
}
