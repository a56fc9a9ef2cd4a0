#pragma once
// Putting single points into the chains of polylines and splines and taking
// them out again. None of these frees a point: a point taken out keeps its
// `next`, so that whoever took it out can put it back where it was.
//
// Closed kinds repeat their first point at the end of the chain (polygons,
// boxes); these functions keep that copy in step with the first point.
// Splines carry one shape factor per point; an open spline keeps 0.0 at
// both ends.

#include "model/FigObjects.h"

// Puts point into the line's chain after prev, or first when prev is null.
// Nothing when point is already in the chain or prev is not. In a polygon a
// new first point is copied into the closing point, a new last point into the
// first point.
void addPoint(FigLine *line, FigPoint *prev, FigPoint *point);

// Puts point into the spline's chain after prev (first when prev is null)
// with a new shape factor at the matching place: 1.0 on approximating
// splines (sub-types 0 and 1), -1.0 on the others. In an open spline a point
// that becomes an end gets 0.0 and the neighbour that stops being an end gets
// the default value. `next` names the point expected to follow (null at the
// end); the chain itself decides. Nothing when point is already in the chain
// or prev is not.
void addPoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigPoint *next);

// Takes point out of the line's chain. In a closed kind a removed first
// point makes the second point first and the closing point takes its
// coordinates; a removed closing point makes its predecessor the last point,
// with the first point's coordinates. Nothing when point is not in the chain.
void deletePoint(FigLine *line, FigPoint *point);

// Takes point (which follows prev, or is first when prev is null) out of the
// spline's chain and one shape factor out of the factor chain, so that
// there is again one factor per point: the point's own, except at the end of
// an open spline, where the 0.0 of the end stays and the neighbour's factor
// goes. The factor taken out is freed. Nothing when point does not follow
// prev.
void deletePoint(FigSpline *s, FigPoint *prev, FigPoint *point);
// The same, handing the factor record taken out to the caller (who owns it
// then) together with the record it followed (null when it was first), so
// that relinkSplinePoint can put both back exactly.
void deletePoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigShapeFactor **removed,
                 FigShapeFactor **removedAfter);

// Chain surgery without any rule of the kinds, for steps that take back or
// repeat their own change record for record: takes point and factor out of
// the spline's chains (either may be null) ...
void unlinkSplinePoint(FigSpline *s, FigPoint *point, FigShapeFactor *factor);
// ... and puts them back after prev and after prevFactor (first when null).
void relinkSplinePoint(FigSpline *s, FigPoint *prev, FigPoint *point, FigShapeFactor *prevFactor,
                       FigShapeFactor *factor);
