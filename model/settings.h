#pragma once
// Preference records read by the drawing core.

#include <QColor>

struct GridPreferences {
  bool gridOn = false;
  int gridIndex = 2;
  int magnetMode = 4;
  int snapFlags = 0;
  bool snapToGridUsingLineWidth = false;
  bool metric = true;
  QColor backgroundColour{255, 255, 255};
  QColor gridColour{220, 220, 220};
  bool horzRuler = true;
  bool vertRuler = true;
  bool fontBase72dpi = true;
  int dpiAtZoom100 = 0;
};

struct OtherPreferencesData {
  int preferredUnit = 0;
};

extern GridPreferences gridPreferences;
extern OtherPreferencesData otherPreferencesData;
