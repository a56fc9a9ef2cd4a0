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

// What measuring a text gives, in pixels.
struct TextMeasures {
  int pixelSize = 0;
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;
};

// Measures `chars` with `font`, the screen font of a FIG font number at
// `pixelSize` (screenFont) made on the calling thread, as pf_textwidth does
// for a text that is not long (isLongText). Any thread may call it: a paint
// has texts measured on another thread ahead of it.
TextMeasures measureScreenText(const QFont &font, int pixelSize, const QString &chars);
// Whether pf_textwidth finds the measures of the characters in the font at
// the pixel size kept, rather than measuring them.
bool textMeasuresKept(int font, int pixelSize, const QString &chars);
// Keeps measures that measureScreenText made (on another thread) for
// pf_textwidth to find. Long texts are not kept.
void keepTextMeasures(int font, const QString &chars, const TextMeasures &m);

// Measures the text with its screen font at `zoom` and stores width, ascent,
// length (FIG units), descent and height (pixels) and the zoom in it.
void pf_textwidth(CFigContext *ctx, FigText *text, double zoom);
// The same for many texts at once, with the same results: they are taken a
// font and size at a time, each font made once and let go after its texts
// (a figure read holds its texts in every order, and the application's font
// cache grows slower with every font it holds).
void pf_textwidths(CFigContext *ctx, const std::vector<FigText *> &texts, double zoom);

// The zoom at which the text metrics written to FIG files are measured.
constexpr double SAVED_METRICS_ZOOM = 1.0;

// The height and length a FIG file holds for a text.
struct SavedTextMetrics {
  int height = 0; // ascent + descent
  int length = 0;
};

// The text's height and length as pf_textwidth gives them at
// SAVED_METRICS_ZOOM, whatever zoom the text was last measured at for the
// view, which they leave as it is: a saved file must not depend on the view.
// Measures kept for the characters, font and size are used again.
SavedTextMetrics savedTextMetrics(CFigContext *ctx, const FigText *text);
