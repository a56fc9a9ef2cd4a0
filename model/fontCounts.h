#pragma once
// Sizes of the FIG format's font tables.

// PostScript fonts, numbered 0..34.
constexpr int FONTMAP_COUNT = 35;
// LaTeX fonts, numbered 0..5.
constexpr int LATEX_FONT_COUNT = 6;
