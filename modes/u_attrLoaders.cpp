#include "modes/u_attrLoaders.h"

#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "modes/u_newArrow.h"

namespace {

// Depth, colours, width, line style and relative style value: what every
// kind with a line shares.
void loadLined(CFigContext *ctx, FigObject *obj) {
  cur_depth = obj->depth;
  if (ctx) {
    ctx->penColor = obj->penColor;
    ctx->fillColor = obj->fillColor;
    ctx->areaFill = obj->areaFill;
  }
  cur_linewidth = obj->thickness;
  cur_linestyle = obj->lineStyle;
  cur_styleval = static_cast<float>(relativeStyleValue(obj));
}

// A present backward arrowhead becomes the automatic one; without one, new
// objects get none but the chosen kind stays.
void loadBackwardArrow(FigObject *obj) {
  if (obj->backwardArrow) {
    cur_barrowtype = arrowIndexOf(obj->backwardArrow);
    autobackwardarrow_mode = true;
  } else {
    autobackwardarrow_mode = false;
  }
}

void loadArrowSizes(const FigObject *obj, const FigArrow *a) {
  cur_arrowthick = a->thickness;
  cur_arrowwidth = a->width;
  cur_arrowheight = a->height;
  const auto base = static_cast<float>(obj->thickness);
  cur_arrow_multthick = a->thickness / base;
  cur_arrow_multwidth = a->width / base;
  cur_arrow_multheight = a->height / base;
}

} // namespace

void get_ellipse_attrs(CFigContext *ctx, FigEllipse *e) {
  if (!e)
    return;
  loadLined(ctx, e);
  cur_ellipseangle = e->angle;
}

void get_line_attrs(CFigContext *ctx, FigLine *l) {
  if (!l)
    return;
  if (l->subType == T_PICTURE) {
    cur_depth = l->depth;
    return;
  }
  loadLined(ctx, l);
  cur_joinstyle = l->joinStyle;
  cur_capstyle = l->capStyle;
  if (l->subType == T_BOX || l->subType == T_ARCBOX) {
    cur_boxtype = l->subType;
    // Only rounded corners have a radius; a square box holds any number
    // there (-1 from most programs), which would give the next rounded box
    // a radius no reader accepts.
    if (l->subType == T_ARCBOX)
      cur_boxradius = l->radius;
  }
  loadBackwardArrow(l);
  getArrowAttrs(l);
}

void get_spline_attrs(CFigContext *ctx, FigSpline *s) {
  if (!s)
    return;
  loadLined(ctx, s);
  cur_capstyle = s->capStyle;
  loadBackwardArrow(s);
  getArrowAttrs(s);
}

void get_arc_attrs(CFigContext *ctx, FigArc *a) {
  if (!a)
    return;
  loadLined(ctx, a);
  cur_arctype = a->subType;
  cur_capstyle = a->capStyle;
  loadBackwardArrow(a);
  getArrowAttrs(a);
}

void get_text_attrs(CFigContext *ctx, FigText *t) {
  if (!t)
    return;
  cur_depth = t->depth;
  if (ctx)
    ctx->penColor = t->color;
  if (t->fontFlags & TEXT_PS_FONT) {
    cur_ps_font = t->font;
    cur_textflags |= TEXT_PS_FONT;
  } else {
    cur_latex_font = t->font;
    cur_textflags &= ~TEXT_PS_FONT;
  }
  cur_fontsize = t->fontSize;
  cur_textjust = t->subType;
  const int bits = TEXT_RIGID | TEXT_SPECIAL;
  cur_textflags = (cur_textflags & ~bits) | (t->fontFlags & bits);
  cur_textangle = t->angle;
}

void getArrowAttrs(FigObject *obj) {
  if (!obj)
    return;
  if (obj->forwardArrow) {
    cur_farrowtype = arrowIndexOf(obj->forwardArrow);
    autoforwardarrow_mode = true;
  } else {
    autoforwardarrow_mode = false;
  }
  // Sizes relative to a width of 0 mean nothing.
  if (obj->thickness == 0)
    return;
  if (obj->forwardArrow)
    loadArrowSizes(obj, obj->forwardArrow);
  if (obj->backwardArrow)
    loadArrowSizes(obj, obj->backwardArrow);
}
