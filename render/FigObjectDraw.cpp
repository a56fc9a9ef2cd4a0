// Painting of the object kinds: each kind hands itself to its painter.
#include "model/FigObjects.h"
#include "render/u_draw.h"

void FigObject::draw(CFigContext *ctx) {
  draw_object(ctx, this);
}
void FigEllipse::draw(CFigContext *ctx) {
  draw_ellipse(ctx, this);
}
void FigArc::draw(CFigContext *ctx) {
  draw_arc(ctx, this);
}
void FigLine::draw(CFigContext *ctx) {
  draw_line(ctx, this);
}
void FigSpline::draw(CFigContext *ctx) {
  draw_spline(ctx, this);
}
void FigText::draw(CFigContext *ctx) {
  draw_text(ctx, this);
}
void FigCompound::draw(CFigContext *ctx) {
  draw_compound(ctx, this);
}
