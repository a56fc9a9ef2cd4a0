#pragma once
// The paper sizes a document can be set up for. The FIG header names the
// paper by its short name; the page setup, the paper lists and the export
// use the entries by index.

// One paper size; width and height in FIG units (1200 per inch), portrait.
struct PaperSize {
  const char *shortName;   // as written in the FIG header (some end in blanks)
  const char *displayName; // shown in paper lists
  const char *latexName;   // LaTeX paper option
  int width;
  int height;
};

constexpr int PAPER_SIZE_COUNT = 29;
// Index of ISO A4, the metric default, and of Letter, the imperial one.
constexpr int PAPER_A4 = 13;
constexpr int PAPER_LETTER = 0;

extern const PaperSize paper_sizes[PAPER_SIZE_COUNT];
