#pragma once
// FIG font numbers mapped to screen fonts and texts measured with them.

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

#include "model/fontCounts.h"

class CFigContext;
class FigText;

// One PostScript font of the map; set once by its constructor.
class CFontMapEntry {
public:
  CFontMapEntry(int index, QString psName, QString fileName, QString family, QFont::Weight weight,
                QFont::Style style, QFont::Stretch stretch);
  ~CFontMapEntry();

  const int index;
  const QString psName;   // FIG PostScript font name, shown on font buttons
  const QString fileName; // base name of the matching free font file
  const QString family;   // family handed to QFont
  const QFont::Weight weight;
  const QFont::Style style;
  const QFont::Stretch stretch;
};

// Indexed by the FIG PostScript font number.
extern const CFontMapEntry fontmapQt[FONTMAP_COUNT];
// The FIG LaTeX fonts; on the screen LaTeX font n looks like fontmapQt[n].
extern const char *const latexFonts[LATEX_FONT_COUNT];

// Makes every family named in fontmapQt resolve to the installed URW font
// that carries it today (the map keeps the older family names). Call once
// the GUI application object exists; calling again is harmless.
void installFontSubstitutions();

// Changes whenever what a font number stands for may have changed (the
// substitutions were installed again).
int screenFontGeneration();

// The map entry used for a FIG font number: entry 0 for -1 (the default font)
// and for numbers outside the map.
const CFontMapEntry &fontMapEntry(int font);

// Pixel size of a FIG font size (points) at a zoom, by the "font base 72dpi"
// preference. 0 means too small to show.
int textPixelSize(CFigContext *ctx, int fontSize, double zoom);

// Screen font of a FIG font number at a pixel size (a size of 0 or less is
// not applied).
QFont screenFont(int font, int pixelSize);

// The same font, kept per font number and pixel size until the application
// ends or the substitutions change; when many sizes are kept, only those the
// last five zooms texts were measured at used stay.
QFont cachedScreenFont(int font, int pixelSize);

// The fonts and font metrics kept by font number and pixel size.
qsizetype keptScreenFontSizes();

// Measures the text with its screen font at `zoom` and stores width, ascent,
// length (FIG units), descent and height (pixels) and the zoom in it.
void pf_textwidth(CFigContext *ctx, FigText *text, double zoom);
// The same for many texts at once, with the same results: they are taken a
// font and size at a time, each font made once and let go after its texts
// (a figure read holds its texts in every order, and the application's font
// cache grows slower with every font it holds).
void pf_textwidths(CFigContext *ctx, const std::vector<FigText *> &texts, double zoom);
