#pragma once
// Colour numbers of the FIG format turned into screen colours: the standard
// colours with their shade and tint tables, the user colours of a document,
// the colour transforms of the paint modes, and the RGB/HSV/HSL conversions
// those rest on.

#include "model/colorMath.h"

#include <QColor>
#include <QHash>
#include <QList>

class CFigContext;
class FigDrawing;
class FigObject;

// Name of each standard colour and a colour name in X11 or "#rrggbb" form.
extern const char *const colorNames[STANDARD_COLOR_COUNT][2];
// The packed 0x00RRGGBB value of each standard colour.
extern const unsigned int standardColors[STANDARD_COLOR_COUNT];

// Builds fill_colors (render/globals.h). Called once at start-up.
void set_colors();

// Colour number at a shade index (0..40, 20 full strength) under a paint
// mode. `shades` is the document's user colour table hash (may be null when
// the document has no user colours); `white` picks white rather than black in
// the black-and-white mode.
QColor getQColor(QHash<int, unsigned int *> *shades, int colour, int shade, int paintMode,
                 bool white);
QColor getQColor(QHash<int, unsigned int *> *shades, int colour, int paintMode, bool white);

QColor colorrefToQColor(unsigned int packed);

// Merges the user colours of a drawing being placed into the document and
// renumbers the pen and fill colours of the placed objects (compounds
// included) so that nothing changes its displayed colour. A colour the
// document lacks takes a free key below USER_COLOR_KEY_COUNT; when none is
// free it is not added and the placed objects keep its number.
void merge_colors(CFigContext *ctx, FigDrawing *placed, QList<FigObject *> *objects);

// Set the pen (fill) colour to `to` when it equals `from`.
void setPenColor(FigObject *obj, int from, int to);
void setFillColor(FigObject *obj, int from, int to);
