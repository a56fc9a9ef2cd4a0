// Colour arithmetic of the FIG colour numbers: RGB, HSV and HSL conversions
// and the shade and tint tables of one colour.
#include "model/colorMath.h"

#include "model/gfx_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int PACKED_BLACK = 0x000000;
constexpr unsigned int PACKED_WHITE = 0xffffff;

float channelFraction(unsigned short c) {
  return static_cast<float>(c) / 255.0f;
}

// Turns a fraction into a channel from 0 to 255. Values above 1 are cut before scaling and
// negative ones after rounding, so 1.5 gives 255 and -0.2 gives 0; callers need not clamp first.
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
  // Black returns with hue and saturation at their 0 defaults; going on would divide by mx, which
  // is zero.
  if (mx == 0.0f)
    return hsv;
  const float d = mx - mn;
  hsv.s = d / mx;
  // A grey has no spread between its channels, so it must leave before the divisions by d; its hue
  // stays 0.
  if (hsv.s == 0.0f)
    return hsv;
  // Distance of each channel from the largest, in units of the spread: 0 for the largest channel,
  // 1 for the smallest.
  float dr = (mx - r) / d, dg = (mx - g) / d, db = (mx - b) / d;
  if (std::fabs(dr) < 1e-7f)
    dr = 0.0f;
  if (std::fabs(dg) < 1e-7f)
    dg = 0.0f;
  if (std::fabs(db) < 1e-7f)
    db = 0.0f;
  float h;
  // The largest channel picks a base of 0, 2 or 4 sixths of a turn, and the other two shift it by
  // at most one. On a tie red wins over green and green over blue. For (255, 128, 0), dg is about
  // 0.498 and db is 1, so h is about 0.502 and the stored hue about 0.084.
  if (r == mx)
    h = db - dg;
  else if (g == mx)
    h = 2.0f + dr - db;
  else
    h = 4.0f + dg - dr;
  // Reds that lean towards blue come out negative and are moved up by a full turn of six.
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
  // A full turn is red again. Without this exit h6 would be 6 and f 0, and the default case would
  // return (v, p, v), a magenta.
  if (hsv.h >= 1.0f)
    return PctToRGB(v, p, p);
  // The whole part picks the sixth of the colour circle, the rest is the position inside it. Hue
  // 0.25 gives h6 = 1.5, so i = 1 and f = 0.5; with s = v = 1 the result is (0.5, 1, 0).
  const float h6 = hsv.h * 6.0f;
  const int i = static_cast<int>(h6);
  const float f = h6 - static_cast<float>(i);
  // Within a sixth one channel stays at v, one at p, and the third either falls along q or rises
  // along t.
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
  // The divisor is the largest spread possible at this lightness, which keeps s within 0 to 1.
  // Pure red has l = 0.5 and d = 1, so the second form gives 1 / (2 - 1 - 0) = 1.
  hsl.s = hsl.l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  // Each term runs from 1/2 for the largest channel to 2/3 for the smallest. The half cancels in
  // the differences below, leaving a shift of at most a sixth of a turn.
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

// Gives one channel from its position x on the hue circle: it climbs from t1 to t2 over the first
// sixth, holds t2 up to one half, falls back by two thirds and then stays at t1. x is wrapped by
// one turn only, enough for a hue in 0 to 1 shifted by a third.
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
  // t2 becomes the largest channel and t1 the smallest, with l midway between them. Red, green and
  // blue then read the same curve a third of a turn apart.
  const float t2 = hsl.l < 0.5f ? hsl.l * (1.0f + hsl.s) : (hsl.l + hsl.s) - hsl.s * hsl.l;
  const float t1 = 2.0f * hsl.l - t2;
  const float third = 1.0f / 3.0f;
  out.r = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h + third))));
  out.g = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h))));
  out.b = clampChannel(round2(static_cast<double>(255.0f * Hue_2_RGB(t1, t2, hsl.h - third))));
  return out;
}

// The weights need not add up to 1: sums above 255 are clamped, and fractions are dropped, not
// rounded. 100 at weight 1 plus 255 at weight 0.05 is 112.75 and gives 112.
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

// Packs as 0xRRGGBB. Only the low eight bits of a channel are kept, so 256 would become 0 rather
// than 255; clamp before calling.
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

// The table must have room for SHADE_COUNT entries, as both ends are written directly.
void create_shades(unsigned int *table, _RGB colour) {
  table[0] = PACKED_BLACK;
  table[FULL_SHADE] = rgbToColorref(colour);
  table[SHADE_COUNT - 1] = PACKED_WHITE;
  const _HSV hsv = RGBToHSV(colour);
  // Each step scales the HSV value by another 5% and leaves hue and saturation alone; entry 10 has
  // half the brightness.
  for (int i = 1; i < FULL_SHADE; ++i) {
    _HSV darker = hsv;
    darker.v = hsv.v * (static_cast<float>(i) * 0.05f);
    table[i] = rgbToColorref(HSVToRGB(darker));
  }
  _RGB white;
  white.r = white.g = white.b = 255;
  // Tints add white in 5% steps while the colour keeps its full weight, so channels can reach 255
  // before the last entry: one of 200 does so at j = 5.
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
