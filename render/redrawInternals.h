#pragma once
// What the redraw files (u_redraw.cpp and those beside it) share among
// themselves: the counts a paint in slices under way compares, and the
// steps every kind of redraw takes. The rest of the program includes
// u_redraw.h.

#include <QList>
#include <QtGlobal>

#include <vector>

class CFigContext;
class QRect;
class FigObject;
class SlicedRedraw;

namespace redraw {

extern quint64 redrawnObjects;
// Repaints of a part of a canvas, counted: a paint in slices under way takes
// in the change they show (see SlicedRedraw::run).
extern quint64 partialRepaints;
// Repaints handed to the window to be painted later, counted: they cover
// their change as a repaint at once does.
extern quint64 laterRepaints;
// Top-level objects the repaints of an area in slices gathered, counted: a
// large figure's are those near the area.
extern quint64 areaGatheredObjects;
// Paints over a canvas without clearing what lay there, counted: a paint in
// slices under way cannot tell what they changed, and starts over.
extern quint64 canvasOverpaints;

// Builds begun of the grid that finds the top-level objects near an area,
// counted: an edit and its undo bring it up to date instead.
extern quint64 topLevelGridBuilds;

// The paints in slices under way, to be told of the canvas areas repainted
// meanwhile.
std::vector<SlicedRedraw *> &slicedPaints();

void clearAllIgnoreFlags(CFigContext *ctx);

// The rubber band of a gesture in progress. It inverts what lies under it,
// so it goes over everything else: a later erase (drawing it again) then
// restores the canvas exactly.
// It is drawn without antialiasing, as the gestures draw and erase it: an
// antialiased line covers other pixels, which the next erase would leave.
void drawGestureBand(CFigContext *ctx);

// Grid and page borders switch antialiasing off for their hairlines; the
// objects painted next get the hints of the paint bracket back.
void drawGridAndBorders(CFigContext *ctx);

// The depths a whole paint shows, into paintable[0..]; returns the deepest
// one to look at (-1: none). The drawing's own list counts its objects per
// depth (counted): empty depths are not painted.
int paintableDepths(const CFigContext *ctx, bool counted, bool *paintable);

// The screen pixels per FIG unit the kept outlines of a whole paint are for.
qreal keptOutlineScale(const CFigContext *ctx);

// Beyond this many objects an area's repaint would hold the window for
// longer than a slice of the sliced paint.
inline constexpr qsizetype PAINT_AT_ONCE_LIMIT = 1500;

// Whether a gathering of repaints is open for ctx, and the note of an area
// repaint (with the objects it names) while one is.
bool gathers(const CFigContext *ctx);
void gather(int x1, int y1, int x2, int y2, const QList<FigObject *> *objects);

// A repaint of an area naming `named` (changed objects, top-level ones of
// the drawing or in it) with nothing left out, handed to the window's sliced
// paint when they alone paint more than an area painted at once may,
// without the drawing's objects being looked through first; false when the
// caller is to repaint it.
bool handNamedAreaLater(CFigContext *ctx, const QRect &area, const QList<FigObject *> &named);

} // namespace redraw
