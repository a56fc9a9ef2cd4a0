#pragma once
// Painting texts; the font map and text measuring sit below, in fig/.

#include "fig/fontMetrics.h"

#include <QRect>

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

class CFigContext;
class FigObject;
class FigText;

// A square about the anchor (x, y), FIG units, that holds all the ink of a
// text measured at the context's zoom, whichever way it is turned.
QRect textReach(CFigContext *ctx, const FigText *text, int x, int y);
// The same with the antialiasing edge in FIG units (4 pixels at the
// context's zoom, rounded up) given.
QRect textReach(const FigText *text, int x, int y, int edge);

// Paints the text in paint mode `mode` with its anchor moved to (x, y) in FIG
// units.
void pw_text(CFigContext *ctx, int x, int y, int mode, FigText *text);

// Texts measured ahead of a sliced paint, on the text thread. A new zoom
// measures every text the paint comes to, and measuring loads the font
// engine of each font and size on the thread that measures: done there, the
// paint finds the measures kept.
class TextMeasuresAhead {
public:
  TextMeasuresAhead() = default;
  TextMeasuresAhead(const TextMeasuresAhead &) = delete;
  TextMeasuresAhead &operator=(const TextMeasuresAhead &) = delete;
  ~TextMeasuresAhead();

  // Asks for the measures of the screen-font texts among objects[from, to)
  // that a paint at the context's zoom would measure.
  void ask(CFigContext *ctx, const std::vector<FigObject *> &objects, std::size_t from,
           std::size_t to);
  // Keeps the measures asked for of objects before `end` where the paint
  // finds them, and lets go of those not done yet: the paint measures
  // those texts itself.
  void takeBefore(std::size_t end);
  // Lets go of everything asked for and not taken.
  void drop();

private:
  std::deque<std::shared_ptr<struct MeasureJob>> asked; // owns its share of each
};
