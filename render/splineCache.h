#pragma once
// The screen points a spline was last flattened into for painting, kept per
// spline. Flattening evaluates the curve's blending functions at every step
// and costs more than stroking the result; a repaint at an unchanged view
// (an edit's area, a window resize, a layer switch) would otherwise evaluate
// every visible spline again.
//
// An entry holds the spline's own points and shape factors beside its
// result and is used only when both, and the whole view (zoom, pixels per
// inch, scroll, device size), are the same as when it was made: a spline
// changed by any path, undo, a preview clone or a new object at the address
// of a deleted one, is simply evaluated again. Nothing needs to tell it.

class CFigContext;
class FigSpline;

// Puts the kept flattening of the spline into the screen point buffer (as
// compute_open_spline / compute_closed_spline with add_point_to_list leave
// it) and returns true, or returns false when none matches.
bool takeKeptSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed,
                          float precision);
// Keeps what the point buffer holds now as the flattening of the spline.
void keepSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed,
                      float precision);
// Forgets every kept flattening.
void clearKeptSplinePoints();
