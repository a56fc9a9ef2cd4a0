#pragma once
// The tangent and normal modes: a left press on a polyline, ellipse, arc or
// spline adds a straight three-point line centred on the point hit, along
// the curve there (tangent) or across it (normal), cur_tangnormlen long
// (centimetres in a metric document, else inches). Each line is one undo
// step and the mode stays.

class CFigContext;
class FigObject;

// Mode entries; they set `tangent` (model/editorState.h) and leave the
// gesture state alone.
void tangent_selected(CFigContext *ctx);
void normal_selected(CFigContext *ctx);
// The object handler of both modes; (hitX, hitY) is the point hit on the
// object. False, with nothing drawn, when nothing was hit, the object gave
// no direction there (a text or compound) or the direction is too short to
// trust (the status line says so).
bool tangent_or_normal(CFigContext *ctx, FigObject *hit, int kind, int x, int y, int hitX,
                       int hitY);
// Adds the polyline (x - dx, y - dy), (x, y), (x + dx, y + dy) from the
// current line settings and automatic arrowheads as one undo step, tagged
// and current; the attribute page stays as it is.
void tangent_normal_line(CFigContext *ctx, int x, int y, float dx, float dy);
