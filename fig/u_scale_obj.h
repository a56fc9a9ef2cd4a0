#pragma once
// Scaling objects about a centre (cx, cy) by the factors sx, sy; a negative
// factor mirrors. Every coordinate is rounded half away from zero. In fig/
// because a scaled text is measured again with its font.

#include "model/FigObjects.h"
#include "model/u_geom.h" // scale_point

class CFigContext;

// Whether sx, sy can scale: both finite and neither 0.
bool valid_scale_factors(float sx, float sy);

// Centre, start and end mapped, radii scaled; a circle whose radii come out
// different becomes an ellipse and an ellipse with equal radii a circle.
void scale_ellipse(FigEllipse *e, float sx, float sy, int cx, int cy);
// Points whose link is anchored stay; a rounded box's corner radius scales
// with the mean factor, at most half the shorter side and at least 1.
void scale_line(FigLine *line, float sx, float sy, int cx, int cy);
void scale_spline(FigSpline *s, float sx, float sy, int cx, int cy);
// The base point mapped; a text that is not rigid takes a font size scaled
// by sx and is measured again at the document's zoom.
void scale_text(CFigContext *ctx, FigText *t, float sx, float sy, int cx, int cy);
// The three points mapped and the centre computed through them (nudged
// apart when they came out coincident or collinear); the direction follows
// the new points, so a mirroring factor reverses it.
void scale_arc(FigArc *a, float sx, float sy, int cx, int cy);
// Every member, then the corners from the members' bounds.
void scale_compound(CFigContext *ctx, FigCompound *c, float sx, float sy, int cx, int cy);
// One object by kind. False, with the object unchanged, for a factor of 0 or
// one that is not finite.
bool scale_object(CFigContext *ctx, FigObject *obj, float sx, float sy, int cx, int cy);
