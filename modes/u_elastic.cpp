/*
 * Paints the temporary outline of a gesture by inverting pixels, so an identical second draw
 * removes the first. Boxes, polygons and point chains collect their corners in FIG units and go
 * through bandOutline, round shapes through elastic_ellipse, single lines through pw_vector. The
 * move handlers share fix_x, fix_y, cur_x and cur_y, and draw once at the old end to erase and
 * once at the new. That needs the band to be on the canvas already, with its other settings
 * unchanged since it was drawn.
 */
#include "modes/u_elastic.h"

#include "model/FigContext.h"
#include "model/geom_helpers.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/settings.h"
#include "modes/lineConstraint.h"
#include "render/gfx_lowlevel.h"
#include "render/gfx_paint.h"
#include "render/gfx_primitives.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Raster mode of pw_vector that inverts what the pen covers.
constexpr int INVERT = 1;
constexpr int SOLID = 0;

QPainter *bandPainter(CFigContext *ctx) {
  return ctx ? ctx->painter : nullptr;
}

void elastic_dot(CFigContext *ctx, int x, int y) {
  QPainter *painter = bandPainter(ctx);
  if (!painter)
    return;
  const AliasedBand aliased(painter);
  elasticMode(painter, INVERT);
  painter->drawPoint(toScreen(ctx, x, y));
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// An outline through FIG points stroked in one go: separate lines would
// invert the pixel where two of them meet twice, leaving the corners out.
void bandOutline(CFigContext *ctx, const QPolygon &figPoints, bool closed, bool dotted) {
  QPainter *painter = bandPainter(ctx);
  if (!painter || figPoints.isEmpty())
    return;
  QPolygon screen;
  screen.reserve(figPoints.size());
  for (const QPoint &p : figPoints)
    screen.append(toScreen(ctx, p.x(), p.y()));
  const AliasedBand aliased(painter);
  if (dotted)
    dottedMode(painter, INVERT);
  else
    elasticMode(painter, INVERT);
  // drawPolygon fills with the current brush, which would paint the interior as well as the
  // outline.
  painter->setBrush(Qt::NoBrush);
  if (closed)
    painter->drawPolygon(screen);
  else
    painter->drawPolyline(screen);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The four edges (x1, y1)-(x1, y2), (x1, y2)-(x2, y2), (x2, y2)-(x2, y1),
// (x2, y1)-(x1, y1).
void boxEdges(CFigContext *ctx, int x1, int y1, int x2, int y2, bool dotted) {
  bandOutline(ctx, QPolygon({QPoint(x1, y1), QPoint(x1, y2), QPoint(x2, y2), QPoint(x2, y1)}), true,
              dotted);
}

// Takes 64 bits so that callers can add or subtract two coordinates without int overflow. Division
// truncates towards zero: 7 gives 3 and -7 gives -3.
int half(int64_t v) {
  return int(v / 2);
}

int absHalf(int64_t v) {
  return int((v < 0 ? -v : v) / 2);
}

// The band drawn by `draw` moves from the current point to (x, y).
template <typename Draw> void moveBand(int x, int y, Draw draw) {
  // Erases the old band; this must come before the assignments, because draw reads cur_x and cur_y
  // when it runs, not when the lambda is made.
  draw();
  cur_x = x;
  cur_y = y;
  draw();
}

} // namespace

void elastic_line(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  pw_vector(ctx, x1, y1, x2, y2, SOLID, INVERT);
}

void elastic_box(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  boxEdges(ctx, x1, y1, x2, y2, false);
}

void elastic_dottedbox(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  boxEdges(ctx, x1, y1, x2, y2, true);
}

void elastic_poly(CFigContext *ctx, int cx, int cy, int x, int y, int n) {
  if (!bandPainter(ctx))
    return;
  if (n <= 1) {
    elastic_dot(ctx, x, y);
    return;
  }
  const double ddx = double(x) - cx;
  const double ddy = double(y) - cy;
  const double r = std::sqrt(ddx * ddx + ddy * ddy);
  const double start = compute_angle(ddx, ddy);
  QPolygon corners;
  corners.reserve(n);
  corners.append(QPoint(x, y));
  // Corner i lies i/n of a turn from the first, so n = 4 gives quarter turns. The first corner is
  // appended as given and escapes the rounding.
  for (int i = 1; i < n; ++i) {
    float theta = float(start - i * 2.0 * M_PI / n);
    if (theta < 0.0f)
      theta += float(2.0 * M_PI);
    corners.append(
        QPoint(cx + round2(r * std::cos(double(theta))), cy + round2(r * std::sin(double(theta)))));
  }
  bandOutline(ctx, corners, true, false);
}

void elastic_ellipse(CFigContext *ctx, int cx, int cy, int rx, int ry, float angle) {
  QPainter *painter = bandPainter(ctx);
  if (!painter || rx == 0 || ry == 0)
    return;
  const int width = round2(2.0 * rx * double(screenScaleX(ctx)));
  const int height = round2(2.0 * ry * double(screenScaleY(ctx)));
  const int degrees = round2(double(angle) * 180.0 / M_PI);
  const AliasedBand aliased(painter);
  elasticMode(painter, INVERT);
  painter->setBrush(Qt::NoBrush);
  // Moving the origin to the centre before rotating makes the ellipse turn about its own middle.
  painter->translate(toScreen(ctx, cx, cy));
  // y points down on the screen: a negative turn is counter-clockwise.
  painter->rotate(-degrees);
  // Integer halving keeps the box centred: a width of 7 starts at -3 and spans -3 to 3.
  painter->drawEllipse(QRect(-width / 2, -height / 2, width, height));
  painter->resetTransform();
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void elastic_ebr(CFigContext *ctx, int, int, int, int) {
  elastic_ellipse(ctx, fix_x, fix_y, std::abs(cur_x - fix_x), std::abs(cur_y - fix_y), cur_angle);
}

// Sum and difference are halved separately, each dropping its fraction: from x = 10 to x = 15 the
// centre is 12 and the radius 2.
void elastic_ebd(CFigContext *ctx, int, int, int, int) {
  elastic_ellipse(ctx, half(int64_t(cur_x) + fix_x), half(int64_t(fix_y) + cur_y),
                  absHalf(int64_t(fix_x) - cur_x), absHalf(int64_t(fix_y) - cur_y), cur_angle);
}

void elastic_cbr(CFigContext *ctx, int, int, int, int) {
  const double dx = double(cur_x) - fix_x;
  const double dy = double(cur_y) - fix_y;
  const int r = round2(std::sqrt(dx * dx + dy * dy));
  elastic_ellipse(ctx, fix_x, fix_y, r, r, 0.0f);
}

// The halved offset gives both the centre and the radius: an offset of (6, 8) yields a = 3, b = 4
// and r = 5.
void elastic_cbd(CFigContext *ctx, int, int, int, int) {
  const int a = half(int64_t(cur_x) - fix_x);
  const int b = half(int64_t(cur_y) - fix_y);
  const int r = round2(std::sqrt(double(a) * a + double(b) * b));
  elastic_ellipse(ctx, fix_x + a, fix_y + b, r, r, 0.0f);
}

// Follows next until null, so the chain must not be circular. Erasing takes a second call with the
// same dx, dy and unchanged points.
void elastic_moveline(CFigContext *ctx, FigPoint *chain, int dx, int dy) {
  if (!chain || !bandPainter(ctx))
    return;
  if (!chain->next) {
    elastic_dot(ctx, cur_x, cur_y);
    return;
  }
  QPolygon shifted;
  for (FigPoint *p = chain; p; p = p->next)
    shifted.append(QPoint(p->x + dx, p->y + dy));
  bandOutline(ctx, shifted, false, false);
}

void freehand_line(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_line(ctx, fix_x, fix_y, cur_x, cur_y); });
}

// Does without moveBand because latexLineEnd writes the new end straight into cur_x and cur_y, so
// the old band has to be erased before that call.
void latex_line(CFigContext *ctx, int x, int y) {
  elastic_line(ctx, fix_x, fix_y, cur_x, cur_y);
  const int step = latexStep(gridPreferences.snapFlags & SNAP_TO_GRID, getGridRound(ctx));
  latexLineEnd(fix_x, fix_y, x, y, latexarrow_mode != 0, step, &cur_x, &cur_y);
  elastic_line(ctx, fix_x, fix_y, cur_x, cur_y);
}

void constrainedangle_line(CFigContext *ctx, int x, int y) {
  if (x == cur_x && y == cur_y)
    return;
  // The new end goes into locals so that cur_x and cur_y still describe the old band when moveBand
  // erases it.
  int ex = cur_x, ey = cur_y;
  if (!constrainedLineEnd(fix_x, fix_y, x, y, manhattan_mode != 0, mountain_mode != 0, &ex, &ey))
    return;
  moveBand(ex, ey, [ctx] { elastic_line(ctx, fix_x, fix_y, cur_x, cur_y); });
}

// The flags only pick the handler here; latex_line and constrainedangle_line read their own flags
// again on each move.
CanvasProc lineMoveHandler() {
  if (latexline_mode || latexarrow_mode)
    return latex_line;
  if (manhattan_mode || mountain_mode)
    return constrainedangle_line;
  return freehand_line;
}

void resizing_box(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_box(ctx, fix_x, fix_y, cur_x, cur_y); });
}

void resizing_dottedbox(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_dottedbox(ctx, fix_x, fix_y, cur_x, cur_y); });
}

// cur_numsides is read for both draws, so it must not change while the band is shown, or the old
// polygon would not be erased.
void resizing_poly(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_poly(ctx, fix_x, fix_y, cur_x, cur_y, cur_numsides); });
}

void resizing_ebr(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_ebr(ctx, fix_x, fix_y, cur_x, cur_y); });
}

void resizing_ebd(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_ebd(ctx, fix_x, fix_y, cur_x, cur_y); });
}

void resizing_cbr(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_cbr(ctx, fix_x, fix_y, cur_x, cur_y); });
}

void resizing_cbd(CFigContext *ctx, int x, int y) {
  moveBand(x, y, [ctx] { elastic_cbd(ctx, fix_x, fix_y, cur_x, cur_y); });
}
