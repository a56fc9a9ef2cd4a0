/*
 * Builds arrowheads field by field, swapping out-of-range values for defaults, and hangs on a
 * spline a linked list of shape factors parallel to its points.
 */
#include "fig/f_util.h"

#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"

FigArrow *new_arrow(CFigContext *ctx, int type, int style, float thickness, float width,
                    float height, int) {
  auto *a = new FigArrow;
  if (type > 15 || type < 0) {
    type = 0;
    style = 0;
  } else if (style >= 2 || style < 0) {
    style = 0;
  }
  // Without a context the upper limits come to 800 for thickness and 4000 for height.
  const float ppi = ctx ? ctx->pixPerInchX : 80.0f;
  if (thickness <= 0.0f || thickness > 10.0f * ppi)
    thickness = cur_arrowthick;
  if (width <= 0.0f || width > static_cast<float>(FIG_COORD_LIMIT))
    width = cur_arrowwidth;
  if (height < 0.0f || height > 50.0f * ppi)
    height = cur_arrowheight;
  a->type = type;
  a->style = style;
  a->thickness = thickness;
  a->width = width;
  a->height = height;
  return a;
}

int make_sfactors(FigSpline *spline) {
  // Factors already present are kept, so a second call neither replaces nor lengthens the list.
  if (!spline || spline->shapeFactors || !spline->points)
    return 1;
  const double a = (spline->subType & 0x6) ? -1.0 : 1.0;
  const bool closed = spline->subType & 1;
  const double first = closed ? a : 0.0;
  FigShapeFactor *last = nullptr;
  for (FigPoint *p = spline->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    // Four points with subType 4 get 0, -1, -1, 0; with subType 5 all get -1, since first then
    // equals a.
    f->value = p == spline->points || !p->next ? first : a;
    if (last)
      last->next = f;
    else
      spline->shapeFactors = f;
    last = f;
  }
  return 1;
}
