#include "render/colorFunctions.h"

unsigned int *create_shades(int r, int g, int b) {
  unsigned int *table = new unsigned int[41];
  const unsigned int rgb =
      ((unsigned(r) & 0xff) << 16) | ((unsigned(g) & 0xff) << 8) | (unsigned(b) & 0xff);
  for (int i = 0; i < 41; i++)
    table[i] = rgb;
  return table;
}
