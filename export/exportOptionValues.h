#pragma once
// Helpers the format option classes share for turning widget values into
// fig2dev option values and for switching off general options a driver
// rejects.

#include <QString>

class Fig2devParameters;
class QComboBox;
class Ui_ExportDlgForm;

// A real value as fig2dev reads it: six significant digits, no trailing
// zeros ("1.5", "2", "0").
inline QString fig2devReal(double value) {
  return QString::number(value, 'g', 6);
}

// General widgets a format switches off after the base has enabled them
// all; a disabled widget keeps its option out of the general part.
enum GeneralWidget : int {
  GENERAL_MAGNIFICATION = 1, // " -m"
  GENERAL_BORDER = 2,        // " -b"
  GENERAL_BACKGROUND = 4,    // " -g"
  GENERAL_GRID = 8,          // " -G"
};
void disableGeneralWidgets(Ui_ExportDlgForm *form, int generalWidgets);

// The "-E" of a TeX text driver from an encoding combo ("None",
// "ISO-8859-1", "ISO-8859-2"). "None" is no translation, "-E 0": the texts
// reach LaTeX as the figure holds them, UTF-8 for a UTF-8 document; without
// "-E" fig2dev would take them for ISO 8859-1 and translate them.
void addTextEncoding(Fig2devParameters &p, const QComboBox *combo);
