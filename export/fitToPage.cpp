/*
 * Finds the percentage at which a figure's box fills the paper less 1200 units in each direction;
 * the tighter direction decides.
 */
#include "export/fitToPage.h"

#include "fig/paper.h"
#include "model/gfx_math.h"

#include <utility>

int fitToPageMagnification(const FigureBox &bounds, int paperIndex, bool landscape) {
  if (paperIndex < 0 || paperIndex >= PAPER_SIZE_COUNT)
    return -1;
  // Converted before subtracting, so that far apart int coordinates cannot overflow.
  const double w = double(bounds.xmax) - double(bounds.xmin);
  const double h = double(bounds.ymax) - double(bounds.ymin);
  if (w <= 0.0 || h <= 0.0)
    return -1;
  double paperW = paper_sizes[paperIndex].width - 1200.0;
  double paperH = paper_sizes[paperIndex].height - 1200.0;
  if (landscape)
    std::swap(paperW, paperH);
  // A 6000 by 3000 figure on a printable 9000 by 12000 gives 4 > 1.5, so the width limits it and
  // the result is 150.
  if (paperH / h > paperW / w)
    return round2(paperW * 100.0 / w);
  return round2(paperH * 100.0 / h);
}
