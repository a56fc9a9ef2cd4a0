#pragma once
// Arrowheads of lines, splines and open arcs in screen pixels: the outline of
// a head, its extra fill polygon (half-filled heads), the clip polygon that
// keeps the object's own line out from under the head, the clipping itself
// and the painting of a head. The outlines of the last computed heads go to
// farpts/nfpts and barpts/nbpts (render/globals.h); the bounds of objects
// measure the same outlines.

#include "render/globals.h"

#include <QPoint>
#include <QRegion>

class CFigContext;
class FigObject;
struct FigArrow;

// Extra fill points of a head (type 9) and points of a clip polygon.
constexpr int MAX_ARROW_FILL_POINTS = 6;
constexpr int MAX_ARROW_CLIP_POINTS = 7;
constexpr int ARROW_SHAPE_COUNT = 30;

// One head shape. Points are (X, Y): X along the line in units of the head's
// height (0 at the tip, negative behind it), Y across it in units of the
// head's width.
struct ArrowShape {
  int numPoints;     // outline points used
  int tipIndex;      // the outline point that is the tip
  int numFillPoints; // extra fill points used
  unsigned char simpleFill;
  unsigned char clip; // whether a clip polygon is built
  unsigned char half; // half-width head, shifted across the line
  // How far the head moves back so that its thick outline ends at the end
  // point: 0 half the head's thickness, negative not at all.
  double tipFactor;
  struct {
    double x, y;
  } points[6], fillPoints[6];
};

// Row style + 2 * type; types 5 (circle) and 6 (half circle) are computed.
extern const ArrowShape arrow_shapes[ARROW_SHAPE_COUNT];

// The row of a head type and style; any index outside the table gives row 0.
const ArrowShape &arrowShape(int type, int style);

// Outline points a circle or half-circle head has at a zoom before repeated
// points are dropped: round2(zoom * 0.25) + 40, at most MAX_ARROW_POINTS.
int circleArrowPointCount(float zoom);

// Computes one head whose tip is at (x2, y2), pointing away from (x1, y1), in
// screen pixels of ctx. `points` holds MAX_ARROW_POINTS, `fill`
// MAX_ARROW_FILL_POINTS and `clip` MAX_ARROW_CLIP_POINTS points.
// lineThickness sets the width of the clip band and the offset of half heads.
// All three counts are set; they are 0 for a head of width or height 0, a
// direction point on the tip, or a missing context or head. The last
// argument is not read.
void calc_arrow(CFigContext *ctx, int x1, int y1, int x2, int y2, int lineThickness, FigArrow *head,
                QPoint *points, long *npoints, QPoint *fill, int *nfill, QPoint *clip, int *nclip,
                int unused);

// Computes the object's heads: the forward one into farpts/nfpts, the
// backward one into barpts/nbpts, and their fill and clip polygons into the
// given arrays (sized as for calc_arrow). `kind` is the object code: 2
// polyline and 3 spline read `path`, the object's screen polyline with the
// global npoints points, starting the direction `skip` points in from each
// end (a skip that leaves no segment counts as 0); 5 arc reads the arc and
// not `path`. A head the object does not have leaves its outputs untouched;
// a head it has but that cannot be computed (fewer than two distinct screen
// points, another kind) gets counts of 0.
void get_arrowpoints(CFigContext *ctx, FigObject *object, int kind, QPoint *path, int skip,
                     QPoint *forwardFill, int *nForwardFill, QPoint *backwardFill,
                     int *nBackwardFill, QPoint *forwardClip, int *nForwardClip,
                     QPoint *backwardClip, int *nBackwardClip);

// Whether a line of this thickness is kept out of its heads: only lines
// wider than a pixel are.
bool clipsArrowHeads(CFigContext *ctx, int lineThickness);
// For a line at least 2 pixels wide: stores the painter's clip region in
// `saved` and takes the clip polygons (each with a count above 0) out of the
// painter's clip. True when a polygon was applied; then the caller restores
// the clip after painting the line (the saved region, or the whole device
// when that is empty).
bool setArrowClipping(CFigContext *ctx, QPoint *forwardClip, int nForward, QPoint *backwardClip,
                      int nBackward, int lineThickness, QRegion &saved);

// Paints one head in the object's pen colour under a paint mode; nothing for
// an object of line thickness 0.
void draw_arrow32(CFigContext *ctx, FigObject *object, FigArrow *head, QPoint *points, long npoints,
                  QPoint *fill, int nfill, int paintMode);
