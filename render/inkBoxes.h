#pragma once
// The margins a repaint widens its areas by, and the cheap boxes that hold
// the ink of an object, kept in it between repaints.

#include "model/FigContext.h"

#include <QList>
#include <QRect>

#include <array>

class FigObject;

namespace redraw {

int marginAtZoom1(float pixels, float pixPerInch);

// The overlap test with its margins worked out once: four pixels at zoom 1,
// and four pixels of the view when it shows the figure smaller. Markers,
// lines never thinner than a pixel and their antialiased edges reach that
// far past an object's exact bounds whatever the zoom; a margin that shrank
// with it to a fraction of a pixel would leave out an object whose markers
// or ink reach an area that a repaint clears.
struct OverlapTest {
  int mx, my;
  explicit OverlapTest(CFigContext *ctx)
      : mx(marginAtZoom1(4.0f, ctx->pixPerInchX * viewScale(ctx))),
        my(marginAtZoom1(4.0f, ctx->pixPerInchY * viewScale(ctx))) {}
  static float viewScale(const CFigContext *ctx) {
    return ctx->zoom > 0.0f && ctx->zoom < 1.0f ? ctx->zoom : 1.0f;
  }
  bool operator()(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) const {
    ax1 -= mx;
    ax2 += mx;
    bx1 -= mx;
    bx2 += mx;
    ay1 -= my;
    ay2 += my;
    by1 -= my;
    by2 += my;
    const bool inX = ax1 < bx1 ? ax2 >= bx1 : ax1 <= bx2;
    const bool inY = ay1 < by1 ? ay2 >= by1 : ay1 <= by2;
    return inX && inY;
  }
};

// An object a repaint names may have just changed: its kept box, and those
// of its members, are found again.
void forgetHulls(FigObject *obj);
void forgetHulls(const QList<FigObject *> *list);

// A cheap box that holds all the ink of a line, spline, arc or ellipse, for
// leaving out objects far from an area before their exact bounds or
// outlines are computed. False for what it cannot bound cheaply (texts not
// measured at this zoom), which takes the exact way. A repaint asks for the
// box of every object of the figure: what depends only on the view, and the
// pixel margins of the few line widths in use, are worked out once per
// repaint rather than once per object.
class InkBoxes {
public:
  explicit InkBoxes(CFigContext *ctx);

  bool operator()(FigObject *obj, QRect *box);

private:
  static constexpr int KEPT_WIDTHS = 16;

  // pixelMargin(ctx, obj, 0), kept by line width and number of arrowheads.
  int marginWithoutHeads(const FigObject *obj);

  CFigContext *ctx; // borrows
  int textEdge;     // 4 pixels in FIG units, rounded up
  std::array<int, KEPT_WIDTHS * 3> margins;
};

} // namespace redraw
