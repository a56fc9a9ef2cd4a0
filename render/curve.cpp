#include "render/curve.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "render/gfx_lowlevel.h"

#include <cmath>
#include <cstdlib>

void curve(CFigContext *ctx, int xstart, int ystart, int xend, int yend, bool drawCenter,
           int direction, int a, int b, int xoff, int yoff, bool scale) {
  if (ctx == nullptr || a == 0 || b == 0)
    return;
  const float sx = scale ? screenScaleX(ctx) : 1.0f;
  const float sy = scale ? screenScaleY(ctx) : 1.0f;
  const int x0 = scaleToScreen(sx, float(xstart)), y0 = scaleToScreen(sy, float(ystart));
  const int x1 = scaleToScreen(sx, float(xend)), y1 = scaleToScreen(sy, float(yend));
  const double coefA = scaleToScreen(sx, float(a)), coefB = scaleToScreen(sy, float(b));
  const int cx = scaleToScreen(sx, float(xoff)) - ctx->shiftX;
  const int cy = scaleToScreen(sy, float(yoff)) - ctx->shiftY;

  const bool closed = x0 == x1 && y0 == y1;
  const int margin = closed ? 2 : 3;
  const int inc = direction != 0 ? 1 : -1;
  const int dec = -inc;

  add_point_to_list(cx + x0, cy - y0);
  if (coefA != 0.0 && coefB != 0.0) {
    int x = x0, y = y0;
    int countdown = margin;
    // E is a*x^2 + b*y^2 minus its value at the start: the walk takes the
    // step that keeps it nearest to 0.
    double error = 0.0;
    for (;;) {
      int dx = (2 * coefB * y < 0) ? inc : dec;
      int dy = (2 * coefA * x < 0) ? dec : inc;
      const double ex = error + dx * 2 * coefA * x + coefA;
      const double ey = error + dy * 2 * coefB * y + coefB;
      const double exy = ex + ey - error;
      if (std::fabs(exy) <= std::fabs(ex) && std::fabs(exy) <= std::fabs(ey)) {
        error = exy;
      } else if (std::fabs(ey) <= std::fabs(ex)) {
        dx = 0;
        error = ey;
      } else {
        dy = 0;
        error = ex;
      }
      x += dx;
      y += dy;
      const bool stored = add_point_to_list(cx + x, cy - y);
      if (std::abs(x - x1) < margin && std::abs(y - y1) < margin && !(x == x1 && y == y1) &&
          --countdown == 0)
        break;
      if (!stored)
        break;
    }
  } else {
    // A radius below half a pixel leaves no curve to walk (the walk would
    // run off in a straight line): the arc is its two end pixels.
    add_point_to_list(cx + x1, cy - y1);
  }
  if (closed)
    add_point_to_list(cx + x0, cy - y0);
  if (drawCenter) {
    add_point_to_list(cx, cy);
    add_point_to_list(cx + x0, cy - y0);
  }
}

void calculate_arcbox(CFigContext *ctx, int xmin, int ymin, int xmax, int ymax, int r,
                      int thickness) {
  (void)thickness;
  if (ctx == nullptr)
    return;
  // Equal coefficients trace the circle through each corner's start point;
  // their size only scales the error the walk minimises.
  const int l = round2(std::sqrt(float(2.0 * double(r) * double(r))));
  add_point_to_list_scale(ctx, xmin, ymax - r);
  curve(ctx, -r, 0, 0, r, false, 0, l, l, xmin + r, ymin + r, true);
  add_point_to_list_scale(ctx, xmax - r, ymin);
  curve(ctx, 0, r, r, 0, false, 0, l, l, xmax - r, ymin + r, true);
  add_point_to_list_scale(ctx, xmax, ymax - r);
  curve(ctx, r, 0, 0, -r, false, 0, l, l, xmax - r, ymax - r, true);
  add_point_to_list_scale(ctx, xmin + r, ymax);
  curve(ctx, 0, -r, -r, 0, false, 0, l, l, xmin + r, ymax - r, true);
}
