#include "render/curve.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "render/curve_writer.h"
#include "render/gfx_lowlevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A walk never takes more steps than this, whatever the radius: past it a
// circle is larger than 10 million pixels across and the end is cut off
// rather than the program held up for seconds.
constexpr double MAX_WALK_STEPS = 1 << 25;

// Steps enough for one revolution of the curve a*x^2 + b*y^2 = C through
// (x0, y0), with room for the closing pixels: per quadrant a walk moves x
// and y monotonically, each step by at most one pixel in each.
long revolutionSteps(double a, double b, int x0, int y0) {
  const double c = a * double(x0) * x0 + b * double(y0) * y0;
  const double rx = std::ceil(std::sqrt(std::max(c / a, 0.0)));
  const double ry = std::ceil(std::sqrt(std::max(c / b, 0.0)));
  return long(std::min(4.0 * (rx + ry) + 32.0, MAX_WALK_STEPS));
}

} // namespace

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

  // Where the walk stands against the ray from the centre through the end
  // point: > 0 counter-clockwise of it, < 0 clockwise. Rounding puts the end
  // pixel a few pixels off the walked circle at high zoom, so the walk may
  // never come near it; it stops when it passes the end's angle instead.
  const int64_t ex = x1, ey = y1;
  auto side = [ex, ey](int x, int y) { return ex * y - ey * x; };
  auto ahead = [ex, ey](int x, int y) { return ex * x + ey * y > 0; };

  auto walk = [&](CurveBufferWriter &out) {
    out.add(cx + x0, cy - y0);
    if (coefA != 0.0 && coefB != 0.0) {
      int x = x0, y = y0;
      int countdown = margin;
      int64_t lastSide = side(x, y);
      bool passedEnd = false;
      bool nearEnd = std::abs(x - x1) < margin && std::abs(y - y1) < margin;
      const long maxSteps = revolutionSteps(coefA, coefB, x0, y0);
      // E is a*x^2 + b*y^2 minus its value at the start: the walk takes the
      // step that keeps it nearest to 0.
      double error = 0.0;
      for (long steps = 0; steps < maxSteps; ++steps) {
        int dx = (2 * coefB * y < 0) ? inc : dec;
        int dy = (2 * coefA * x < 0) ? dec : inc;
        const double errX = error + dx * 2 * coefA * x + coefA;
        const double errY = error + dy * 2 * coefB * y + coefB;
        const double errXY = errX + errY - error;
        if (std::fabs(errXY) <= std::fabs(errX) && std::fabs(errXY) <= std::fabs(errY)) {
          error = errXY;
        } else if (std::fabs(errY) <= std::fabs(errX)) {
          dx = 0;
          error = errY;
        } else {
          dy = 0;
          error = errX;
        }
        x += dx;
        y += dy;
        const bool wasNearEnd = nearEnd;
        nearEnd = std::abs(x - x1) < margin && std::abs(y - y1) < margin;
        const int64_t now = side(x, y);
        if (ahead(x, y) && (inc > 0 ? (lastSide < 0 && now >= 0) : (lastSide > 0 && now <= 0)))
          passedEnd = true;
        lastSide = now;
        // Past the end's angle the walk goes on only while it stays near the
        // end point, where the countdown may yet end it; a walk that passes
        // the end at a distance ends on its first pixel past it.
        if (passedEnd && !nearEnd) {
          if (!wasNearEnd)
            out.add(cx + x, cy - y);
          break;
        }
        out.add(cx + x, cy - y);
        if (nearEnd && !(x == x1 && y == y1) && --countdown == 0)
          break;
        if (out.full())
          break;
      }
    } else {
      // A radius below half a pixel leaves no curve to walk (the walk would
      // run off in a straight line): the arc is its two end pixels.
      out.add(cx + x1, cy - y1);
    }
    if (closed)
      out.add(cx + x0, cy - y0);
    if (drawCenter) {
      out.add(cx, cy);
      out.add(cx + x0, cy - y0);
    }
  };

  CurveBufferWriter out(ctx);
  walk(out);
  if (out.restartShortened())
    walk(out);
  out.finish();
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
