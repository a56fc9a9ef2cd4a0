#include "render/colorFunctions.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "render/globals.h"
#include "render/paintMode.h"

#include <QMap>
#include <algorithm>
#include <cmath>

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

float channelFraction(unsigned short c) {
  return static_cast<float>(c) / 255.0f;
}

unsigned short channelFromFraction(float f) {
  if (f > 1.0f)
    f = 1.0f;
  int v = round2(static_cast<double>(f * 255.0f));
  if (v < 0)
    v = 0;
  return static_cast<unsigned short>(v);
}

unsigned short clampChannel(int v) {
  if (v < 0)
    return 0;
  if (v > 255)
    return 255;
  return static_cast<unsigned short>(v);
}

float max3(float a, float b, float c) {
  return std::max(a, std::max(b, c));
}
float min3(float a, float b, float c) {
  return std::min(a, std::min(b, c));
}

// The packed value of a colour number at a shade index, before any paint
// mode. Whatever lies outside the tables paints black.
unsigned int lookupPacked(QHash<int, unsigned int *> *shades, int colour, int shade) {
  if (colour == COLOR_DEFAULT)
    colour = 0;
  if (shade < 0 || shade >= SHADE_COUNT || colour < 0)
    return PACKED_BLACK;
  if (colour < STANDARD_COLOR_COUNT)
    return fill_colors[colour * SHADE_COUNT + shade];
  if (!shades)
    return PACKED_BLACK;
  const unsigned int *table = shades->value(colour - FIRST_USER_COLOR, nullptr);
  return table ? table[shade] : PACKED_BLACK;
}

} // namespace

_RGB PctToRGB(float r, float g, float b) {
  _RGB out;
  out.r = channelFromFraction(r);
  out.g = channelFromFraction(g);
  out.b = channelFromFraction(b);
  return out;
}

_HSV RGBToHSV(_RGB rgb) {
  _HSV hsv;
  const float r = channelFraction(rgb.r), g = channelFraction(rgb.g), b = channelFraction(rgb.b);
  const float mx = max3(r, g, b), mn = min3(r, g, b);
  hsv.v = mx;
  if (mx == 0.0f)
    return hsv;
  const float d = mx - mn;
  hsv.s = d / mx;
  if (hsv.s == 0.0f)
    return hsv;
  float dr = (mx - r) / d, dg = (mx - g) / d, db = (mx - b) / d;
  if (std::fabs(dr) < 1e-7f)
    dr = 0.0f;
  if (std::fabs(dg) < 1e-7f)
    dg = 0.0f;
  if (std::fabs(db) < 1e-7f)
    db = 0.0f;
  float h;
  if (r == mx)
    h = db - dg;
  else if (g == mx)
    h = 2.0f + dr - db;
  else
    h = 4.0f + dg - dr;
  if (h < 0.0f)
    h += 6.0f;
  hsv.h = h / 6.0f;
  return hsv;
}

_RGB HSVToRGB(_HSV hsv) {
  float s = hsv.s, v = hsv.v;
  if (s == 0.0f)
    return PctToRGB(v, v, v);
  s = std::min(1.0f, std::max(0.0f, s));
  v = std::min(1.0f, std::max(0.0f, v));
  const float p = v * (1.0f - s);
  if (hsv.h >= 1.0f)
    return PctToRGB(v, p, p);
  const float h6 = hsv.h * 6.0f;
  const int i = static_cast<int>(h6);
  const float f = h6 - static_cast<float>(i);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
  case 0:
    return PctToRGB(v, t, p);
  case 1:
    return PctToRGB(q, v, p);
  case 2:
    return PctToRGB(p, v, t);
  case 3:
    return PctToRGB(p, q, v);
  case 4:
    return PctToRGB(t, p, v);
  default:
    return PctToRGB(v, p, q);
  }
}

_HSL RGBToHSL(_RGB rgb) {
  _HSL hsl;
  const float r = channelFraction(rgb.r), g = channelFraction(rgb.g), b = channelFraction(rgb.b);
  const float mx = max3(r, g, b), mn = min3(r, g, b);
  hsl.l = (mx + mn) * 0.5f;
  const float d = mx - mn;
  if (d == 0.0f)
    return hsl;
  hsl.s = hsl.l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  const float dr = ((mx - r) / 6.0f + d / 2.0f) / d;
  const float dg = ((mx - g) / 6.0f + d / 2.0f) / d;
  const float db = ((mx - b) / 6.0f + d / 2.0f) / d;
  float h;
  if (r == mx)
    h = db - dg;
  else if (g == mx)
    h = 1.0f / 3.0f + dr - db;
  else
    h = 2.0f / 3.0f + dg - dr;
  if (h < 0.0f)
    h += 1.0f;
  if (h > 1.0f)
    h -= 1.0f;
  hsl.h = h;
  return hsl;
}

float Hue_2_RGB(float t1, float t2, float x) {
  if (x < 0.0f)
    x += 1.0f;
  if (x > 1.0f)
    x -= 1.0f;
  if (6.0f * x < 1.0f)
    return t1 + (t2 - t1) * 6.0f * x;
  if (2.0f * x < 1.0f)
    return t2;
  if (3.0f * x < 2.0f)
    return t1 + (t2 - t1) * (2.0f / 3.0f - x) * 6.0f;
  return t1;
}

_RGB HSLToRGB(_HSL hsl) {
  _RGB out;
  if (hsl.s == 0.0f) {
    const unsigned short grey = clampChannel(round2(static_cast<double>(hsl.l * 255.0f)));
    out.r = out.g = out.b = grey;
    return out;
  }
  const float t2 = hsl.l < 0.5f ? hsl.l * (1.0f + hsl.s) : (hsl.l + hsl.s) - hsl.s * hsl.l;
  const float t1 = 2.0f * hsl.l - t2;
  const float third = 1.0f / 3.0f;
  out.r = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h + third))));
  out.g = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h))));
  out.b = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h - third))));
  return out;
}

_RGB MixRGB(_RGB c1, float w1, _RGB c2, float w2) {
  _RGB out;
  out.r =
      clampChannel(static_cast<int>(static_cast<float>(c1.r) * w1 + static_cast<float>(c2.r) * w2));
  out.g =
      clampChannel(static_cast<int>(static_cast<float>(c1.g) * w1 + static_cast<float>(c2.g) * w2));
  out.b =
      clampChannel(static_cast<int>(static_cast<float>(c1.b) * w1 + static_cast<float>(c2.b) * w2));
  return out;
}

void colorrefToRGB(unsigned int packed, _RGB *rgb) {
  rgb->r = static_cast<unsigned short>((packed >> 16) & 0xff);
  rgb->g = static_cast<unsigned short>((packed >> 8) & 0xff);
  rgb->b = static_cast<unsigned short>(packed & 0xff);
}

unsigned int rgbToColorref(const _RGB &rgb) {
  return (static_cast<unsigned int>(rgb.r & 0xff) << 16) |
         (static_cast<unsigned int>(rgb.g & 0xff) << 8) | static_cast<unsigned int>(rgb.b & 0xff);
}

void colorrefToHSL(unsigned int packed, _HSL *hsl) {
  _RGB rgb;
  colorrefToRGB(packed, &rgb);
  *hsl = RGBToHSL(rgb);
}

unsigned int hslToColorref(const _HSL &hsl) {
  return rgbToColorref(HSLToRGB(hsl));
}

QColor colorrefToQColor(unsigned int packed) {
  return QColor(static_cast<int>((packed >> 16) & 0xff), static_cast<int>((packed >> 8) & 0xff),
                static_cast<int>(packed & 0xff));
}

void create_shades(unsigned int *table, _RGB colour) {
  table[0] = PACKED_BLACK;
  table[FULL_SHADE] = rgbToColorref(colour);
  table[SHADE_COUNT - 1] = PACKED_WHITE;
  const _HSV hsv = RGBToHSV(colour);
  for (int i = 1; i < FULL_SHADE; ++i) {
    _HSV darker = hsv;
    darker.v = hsv.v * (static_cast<float>(i) * 0.05f);
    table[i] = rgbToColorref(HSVToRGB(darker));
  }
  _RGB white;
  white.r = white.g = white.b = 255;
  for (int j = 1; j < FULL_SHADE; ++j)
    table[FULL_SHADE + j] =
        rgbToColorref(MixRGB(colour, 1.0f, white, static_cast<float>(j) * 0.05f));
}

unsigned int *create_shades(int r, int g, int b) {
  auto *table = new unsigned int[SHADE_COUNT];
  _RGB colour;
  colour.r = clampChannel(r);
  colour.g = clampChannel(g);
  colour.b = clampChannel(b);
  create_shades(table, colour);
  return table;
}

void set_colors() {
  for (int i = 0; i < STANDARD_COLOR_COUNT * SHADE_COUNT; ++i)
    fill_colors[i] = 0;
  // Black and white are grey ramps running in opposite directions. Black's
  // tint half stays 0 (the reader turns tints of black into no fill); a tint
  // of white is white, as every export paints it.
  const int white = 7;
  for (int i = 0; i <= FULL_SHADE; ++i) {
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
  if (colour == COLOR_MID_GREY)
    return colorrefToQColor(0x999999);
  if (colour == COLOR_LIGHT_GREY)
    return colorrefToQColor(0xe5e5e5);
  unsigned int packed = lookupPacked(shades, colour, shade);
  switch (paintMode) {
  case PaintDimmed: {
    _HSL hsl;
    colorrefToHSL(packed, &hsl);
    hsl.l = 0.2f * hsl.l + 0.8f;
    packed = hslToColorref(hsl);
    break;
  }
  case PaintGrayed: {
    _HSL hsl;
    colorrefToHSL(packed, &hsl);
    hsl.s = 0.0f;
    hsl.l = 0.5f * hsl.l + 0.5f;
    packed = hslToColorref(hsl);
    break;
  }
  case PaintBlackWhite:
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
    int target = -1;
    for (auto d = doc.userColors.constBegin(); d != doc.userColors.constEnd(); ++d) {
      if (d.value() == colour) {
        target = d.key();
        break;
      }
    }
    if (target < 0) {
      for (int i = 0; i <= MAX_USER_COLOR_KEY; ++i) {
        if (!doc.userColors.contains(i)) {
          target = i;
          break;
        }
      }
      if (target < 0)
        continue; // every key taken: the placed number stays
      doc.userColors.insert(target, colour);
      delete[] doc.shades.value(target, nullptr);
      doc.shades.insert(target, create_shades(colour.red(), colour.green(), colour.blue()));
    }
    if (target != key)
      map.insert(key + FIRST_USER_COLOR, target + FIRST_USER_COLOR);
  }
  if (!map.isEmpty())
    renumberTree(objects, map);
}
