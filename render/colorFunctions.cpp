/*
 * Turns colour numbers and shade indexes into the colours painted, and brings the user colours of
 * a placed drawing into the document. Standard colours come from the flat table fill_colors, which
 * set_colors has to fill before the first lookup; user colours come from shade tables held per
 * key. The paint mode is applied after the lookup, so the tables hold plain colours only. Merging
 * changes the document's tables first and then renumbers the placed objects to match.
 */
#include "render/colorFunctions.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/globals.h"
#include "render/paintMode.h"

#include <QMap>
#include <algorithm>
#include <cmath>

// The row is the colour number, so the order must match standardColors: row 11 is SkyBlue1, and
// entry 11 there is 0x87ceff.
const char *const colorNames[STANDARD_COLOR_COUNT][2] = {
    {"Black", "black"},      {"Blue", "blue"},        {"Green", "green"},
    {"Cyan", "cyan"},        {"Red", "red"},          {"Magenta", "magenta"},
    {"Yellow", "yellow"},    {"White", "white"},      {"Blue4", "#000090"},
    {"Blue3", "#0000b0"},    {"Blue2", "#0000d0"},    {"SkyBlue1", "#87ceff"},
    {"Green4", "#009000"},   {"Green3", "#00b000"},   {"Green2", "#00d000"},
    {"Cyan4", "#009090"},    {"Cyan3", "#00b0b0"},    {"Cyan2", "#00d0d0"},
    {"Red4", "#900000"},     {"Red3", "#b00000"},     {"Red2", "#d00000"},
    {"Magenta4", "#900090"}, {"Magenta3", "#b000b0"}, {"Magenta2", "#d000d0"},
    {"Brown4", "#803000"},   {"Brown3", "#a04000"},   {"Brown2", "#c06000"},
    {"Pink4", "#ff8080"},    {"Pink3", "#ffa0a0"},    {"Pink2", "#ffc0c0"},
    {"Pink", "#ffe0e0"},     {"Gold", "gold"},
};

const unsigned int standardColors[STANDARD_COLOR_COUNT] = {
    0x000000, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff,
    0x000090, 0x0000b0, 0x0000d0, 0x87ceff, 0x009000, 0x00b000, 0x00d000, 0x009090,
    0x00b0b0, 0x00d0d0, 0x900000, 0xb00000, 0xd00000, 0x900090, 0xb000b0, 0xd000d0,
    0x803000, 0xa04000, 0xc06000, 0xff8080, 0xffa0a0, 0xffc0c0, 0xffe0e0, 0xffd700,
};

namespace {

constexpr unsigned int PACKED_BLACK = 0x000000;
constexpr unsigned int PACKED_WHITE = 0xffffff;

// The packed value of a colour number at a shade index, before any paint
// mode. Whatever lies outside the tables paints black.
unsigned int lookupPacked(QHash<int, unsigned int *> *shades, int colour, int shade) {
  // Done before the range checks, so that the default colour follows black's shades instead of
  // being refused as out of range.
  if (colour == COLOR_DEFAULT)
    colour = 0;
  if (shade < 0 || shade >= SHADE_COUNT || colour < 0)
    return PACKED_BLACK;
  if (colour < STANDARD_COLOR_COUNT)
    return fill_colors[colour * SHADE_COUNT + shade];
  if (!shades)
    return PACKED_BLACK;
  // User tables are keyed from 0, while objects hold the key plus FIRST_USER_COLOR.
  const unsigned int *table = shades->value(colour - FIRST_USER_COLOR, nullptr);
  return table ? table[shade] : PACKED_BLACK;
}

} // namespace

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored. 0x87ceff
// gives 135, 206, 255.
QColor colorrefToQColor(unsigned int packed) {
  return QColor(static_cast<int>((packed >> 16) & 0xff), static_cast<int>((packed >> 8) & 0xff),
                static_cast<int>(packed & 0xff));
}

void set_colors() {
  for (int i = 0; i < STANDARD_COLOR_COUNT * SHADE_COUNT; ++i)
    fill_colors[i] = 0;
  // Black and white are grey ramps running in opposite directions. Black's
  // tint half stays 0 (the reader turns tints of black into no fill); a tint
  // of white is white, as every export paints it.
  const int white = 7;
  for (int i = 0; i <= FULL_SHADE; ++i) {
    // The product is cut to a whole number: step 10 gives 127.5, so 127 and the grey 0x7f7f7f, and
    // step 20 gives exactly 255.
    const unsigned int g = static_cast<unsigned int>(static_cast<float>(i) * 12.75f);
    const unsigned int grey = (g << 16) | (g << 8) | g;
    fill_colors[white * SHADE_COUNT + i] = grey;
    fill_colors[0 * SHADE_COUNT + (FULL_SHADE - i)] = grey;
  }
  for (int i = FULL_SHADE + 1; i < SHADE_COUNT; ++i)
    fill_colors[white * SHADE_COUNT + i] = PACKED_WHITE;
  for (int n = 1; n < STANDARD_COLOR_COUNT; ++n) {
    if (n == white)
      continue;
    _RGB rgb;
    colorrefToRGB(standardColors[n], &rgb);
    create_shades(&fill_colors[n * SHADE_COUNT], rgb);
  }
}

QColor getQColor(QHash<int, unsigned int *> *shades, int colour, int shade, int paintMode,
                 bool white) {
  // These two greys have no table entry and return before the switch, so no paint mode changes
  // them.
  if (colour == COLOR_MID_GREY)
    return colorrefToQColor(0x999999);
  if (colour == COLOR_LIGHT_GREY)
    return colorrefToQColor(0xe5e5e5);
  unsigned int packed = lookupPacked(shades, colour, shade);
  switch (paintMode) {
  case PaintDimmed: {
    _HSL hsl;
    colorrefToHSL(packed, &hsl);
    // Squeezes lightness into 0.8 to 1 and keeps the hue: 0 becomes 0.8, 0.5 becomes 0.9, and 1
    // stays 1.
    hsl.l = 0.2f * hsl.l + 0.8f;
    packed = hslToColorref(hsl);
    break;
  }
  case PaintGrayed: {
    _HSL hsl;
    colorrefToHSL(packed, &hsl);
    hsl.s = 0.0f;
    // Without saturation only a grey is left, its lightness between 0.5 and 1: 0 becomes 0.5 and
    // 0.5 becomes 0.75.
    hsl.l = 0.5f * hsl.l + 0.5f;
    packed = hslToColorref(hsl);
    break;
  }
  case PaintBlackWhite:
    // The caller's flag alone decides here; the colour looked up is dropped.
    packed = white ? PACKED_WHITE : PACKED_BLACK;
    break;
  default:
    break;
  }
  return colorrefToQColor(packed);
}

QColor getQColor(QHash<int, unsigned int *> *shades, int colour, int paintMode, bool white) {
  return getQColor(shades, colour, FULL_SHADE, paintMode, white);
}

void setPenColor(FigObject *obj, int from, int to) {
  if (obj && obj->penColor == from)
    obj->penColor = to;
}

void setFillColor(FigObject *obj, int from, int to) {
  if (obj && obj->fillColor == from)
    obj->fillColor = to;
}

namespace {

// Every colour is translated by the mapping of the number it had before the
// merge, once, so a target number is never mapped again by a later key.
void renumberTree(QList<FigObject *> *list, const QMap<int, int> &map) {
  if (!list)
    return;
  for (FigObject *obj : *list) {
    if (!obj)
      continue;
    // A number missing from the map is its own default and stays. With 40 to 41 and 41 to 42 in
    // the map, an object of 40 ends at 41.
    obj->penColor = map.value(obj->penColor, obj->penColor);
    obj->fillColor = map.value(obj->fillColor, obj->fillColor);
    if (auto *text = dynamic_cast<FigText *>(obj))
      text->color = map.value(text->color, text->color);
    if (auto *compound = dynamic_cast<FigCompound *>(obj))
      renumberTree(compound->members, map);
  }
}

} // namespace

void merge_colors(CFigContext *ctx, FigDrawing *placed, QList<FigObject *> *objects) {
  if (!ctx || !placed || placed->userColors.isEmpty())
    return;
  FigDrawing &doc = ctx->drawing;
  QMap<int, int> map;
  for (auto it = placed->userColors.constBegin(); it != placed->userColors.constEnd(); ++it) {
    const int key = it.key();
    const QColor colour = it.value();
    int target = ctx->userColorKeyOf(colour);
    if (target < 0) {
      target = ctx->freeUserColorKey();
      if (target < 0)
        continue; // every key taken: the placed number stays
      doc.userColors.insert(target, colour);
      // The document's shades own their arrays, and insert would merely overwrite the pointer, so
      // a table left under this key is freed first. With none there, deleting null does nothing.
      delete[] doc.shades.value(target, nullptr);
      doc.shades.insert(target, create_shades(colour.red(), colour.green(), colour.blue()));
    }
    // Keys count from 0 but objects store them offset: key 3 landing on 5 maps FIRST_USER_COLOR +
    // 3 to FIRST_USER_COLOR + 5.
    if (target != key)
      map.insert(key + FIRST_USER_COLOR, target + FIRST_USER_COLOR);
  }
  // Renumbering waits until the map is complete, as one pass per key could move an object twice.
  if (!map.isEmpty())
    renumberTree(objects, map);
}
