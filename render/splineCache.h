#pragma once
// The screen points a spline was last flattened into for painting, kept per
// spline. Flattening evaluates the curve's blending functions at every step
// and costs more than stroking the result; a repaint at an unchanged view
// (an edit's area, a window resize, a layer switch), a scroll step or a zoom
// step back to the zoom before would otherwise evaluate every visible spline
// again.
//
// An entry holds the spline's own points and shape factors beside its
// results for the last two views and is used only when both, and the view
// (zoom, pixels per inch, device size), are the same as when it was made: a
// spline changed by any path, undo, a preview clone or a new object at the
// address of a deleted one, is simply evaluated again. Nothing needs to tell
// it. A flattening does not depend on the scroll position (the curve is
// evaluated before the scroll is taken off), so it serves every scroll
// position, unless it was shortened to fit the point buffer: that one holds
// for its own scroll position only.

class CFigContext;
class FigSpline;

// Puts the kept flattening of the spline into the screen point buffer (as
// compute_open_spline / compute_closed_spline with add_point_to_list leave
// it) and returns true, or returns false when none matches.
bool takeKeptSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed,
                          float precision);
// Keeps what the point buffer holds now as the flattening of the spline;
// `shortened`: its far off-screen stretches were shortened, so it holds only
// at this scroll position.
void keepSplinePoints(const CFigContext *ctx, const FigSpline *spline, bool closed, float precision,
                      bool shortened);
// Forgets every kept flattening.
void clearKeptSplinePoints();
