#pragma once
// Corrections applied to a figure just read: rescaling a file of another
// resolution to 1200 units per inch, and moving a figure that lies partly at
// negative coordinates back onto the page. Both change the objects in place
// and make no undoable actions.

#include <QList>

class CFigContext;
class FigObject;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;
class FigArc;
class FigCompound;
struct FigArrow;

// Shows the scaling message (unless factor is 1) and scales the objects.
void scale_figure(CFigContext *ctx, QList<FigObject *> *objects, float factor, int offset);

// A position v becomes round2(v * factor + offset), a size s round2(s *
// factor), in single precision; results stay within the coordinate range
// of files read.
void read_scale_objects(QList<FigObject *> *objects, float factor, int offset);
void read_scale_ellipse(FigEllipse *e, float factor, int offset);
void read_scale_line(FigLine *l, float factor, int offset);
void read_scale_spline(FigSpline *s, float factor, int offset);
void read_scale_text(FigText *t, float factor, int offset);
void read_scale_arc(FigArc *a, float factor, int offset);
void read_scale_compound(FigCompound *c, float factor, int offset);
void read_scale_arrow(FigArrow *arrow, float factor, int offset);

// Moves objects with negative bounds right and down onto the page, after
// asking unless merge is set.
void shift_figure(CFigContext *ctx, QList<FigObject *> *objects, bool merge);
// The same for objects whose box (the union of their getBounds without
// descent, with line widths) has its top left corner at (minX, minY), for a
// caller that has that box already. True when the objects were moved.
bool shift_figure_box(CFigContext *ctx, QList<FigObject *> *objects, bool merge, int minX,
                      int minY);
