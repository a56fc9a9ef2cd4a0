#pragma once
// A few areas of the page in FIG units, for a paint that reaches only part
// of the canvas: the strips a scroll brings into view and the places where
// strokes cut by the window's old edges lie.

#include <QRect>
#include <QVector>

class CFigContext;

class FigAreas {
public:
  FigAreas() = default;
  explicit FigAreas(const QRect &area) { add(area); }

  void add(const QRect &area) {
    if (area.isEmpty())
      return;
    rects_.append(area);
    bounds_ |= area;
  }
  bool isEmpty() const { return rects_.isEmpty(); }
  // Whether box meets any of the areas.
  bool intersects(const QRect &box) const {
    if (!bounds_.intersects(box))
      return false;
    for (const QRect &r : rects_)
      if (r.intersects(box))
        return true;
    return false;
  }
  // Every area widened by m on each side.
  FigAreas widened(int m) const {
    FigAreas out;
    for (const QRect &r : rects_)
      out.add(r.adjusted(-m, -m, m, m));
    return out;
  }
  const QRect &bounds() const { return bounds_; }

private:
  QRect bounds_;
  QVector<QRect> rects_;
};

// The FIG area under the screen rectangle px of ctx's view, every pixel
// touched included.
QRect figAreaOfScreen(const CFigContext *ctx, const QRect &px);
