#pragma once
// Colour arithmetic of the FIG colour numbers: the counts of the colour
// tables, RGB, HSV and HSL conversions, and the shade and tint table of one
// colour, which documents keep for their user colours.

// Channels 0..255.
struct _RGB {
  unsigned short r = 0;
  unsigned short g = 0;
  unsigned short b = 0;
};

// Hue as a fraction of a full turn in [0, 1); the others in [0, 1].
struct _HSV {
  float h = 0.0f;
  float s = 0.0f;
  float v = 0.0f;
};

struct _HSL {
  float h = 0.0f;
  float s = 0.0f;
  float l = 0.0f;
};

// Number of entries of a colour's shade table: 0 black (white for colour 0),
// 1..19 darker shades, 20 the colour itself, 21..39 tints, 40 white.
constexpr int SHADE_COUNT = 41;
constexpr int FULL_SHADE = 20;
constexpr int STANDARD_COLOR_COUNT = 32;
// Colour numbers from here on are user colours of the document (key = n - 32).
constexpr int FIRST_USER_COLOR = 32;
// Highest user colour key a FIG file is read with: 0 to 65533.
constexpr int MAX_USER_COLOR_KEY = 0xfffd;
// Keys the program hands out for new and merged user colours: FIG files and
// fig2dev know the colour numbers 32..543 only, so keys 0..511.
constexpr int USER_COLOR_KEY_COUNT = 512;
// Two fixed greys outside the colour table.
constexpr int COLOR_MID_GREY = -5;
constexpr int COLOR_LIGHT_GREY = -4;
constexpr int COLOR_DEFAULT = -1;

// Fills a 41-entry table with the shades and tints of one colour.
void create_shades(unsigned int *table, _RGB colour);
// The same into a new table that the caller owns (delete[]).
unsigned int *create_shades(int r, int g, int b);

_HSV RGBToHSV(_RGB rgb);
_RGB HSVToRGB(_HSV hsv);
_HSL RGBToHSL(_RGB rgb);
_RGB HSLToRGB(_HSL hsl);
float Hue_2_RGB(float t1, float t2, float x);
_RGB PctToRGB(float r, float g, float b);
_RGB MixRGB(_RGB c1, float w1, _RGB c2, float w2);
void colorrefToHSL(unsigned int packed, _HSL *hsl);
unsigned int hslToColorref(const _HSL &hsl);
void colorrefToRGB(unsigned int packed, _RGB *rgb);
unsigned int rgbToColorref(const _RGB &rgb);
