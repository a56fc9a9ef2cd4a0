#pragma once
// Copies of chains and of single objects. The copy_* object functions return
// a new object owned by the caller, with a fresh id unless stated.

#include "model/FigObjects.h"

class CFigContext;

// A new chain with one point per point from first on; with links, each linked
// point gets a new link with the same target and segment (anchored false).
FigPoint *copy_points(FigPoint *first, bool withLinks);
FigShapeFactor *copy_sfactors(FigShapeFactor *first);

FigArc *copy_arc(CFigContext *ctx, FigArc *arc);
FigEllipse *copy_ellipse(CFigContext *ctx, FigEllipse *ellipse);
// Keeps the source's id.
FigEllipse *copy_ellipse(FigEllipse *ellipse);
FigText *copy_text(CFigContext *ctx, FigText *text);
FigLine *copy_line(CFigContext *ctx, FigLine *line, bool keepLinks);
FigSpline *copy_spline(CFigContext *ctx, FigSpline *spline, bool keepLinks);
// Fresh ids for the compound and all members; links among the members follow
// the copies.
FigCompound *copy_compound(CFigContext *ctx, FigCompound *compound);
// Fresh ids for c and its members in pre-order.
void assignNewIds(CFigContext *ctx, FigCompound *c);
