#pragma once
// "Fit to page": the magnification at which a figure fills the printable
// part of a paper, the paper less one inch in each direction.

// A box in FIG units (y down); all 0 for an empty drawing.
struct FigureBox {
  int xmin = 0;
  int ymin = 0;
  int xmax = 0;
  int ymax = 0;
};

// 100 times the smaller of the width and height ratios of the printable
// part of paper_sizes[paperIndex] (turned for landscape) to the figure,
// rounded half away from zero; the height ratio when both are equal. -1
// when there is nothing to fit (no width or no height) or no such paper.
int fitToPageMagnification(const FigureBox &bounds, int paperIndex, bool landscape);
