/*
 * Applies the choices shared by several formats to the form's general widgets and the parameter
 * list.
 */
#include "export/exportOptionValues.h"

#include "export/fig2devParameters.h"
#include "ui_ExportDlg.h"

// The flags are bits to be combined: 2 | 4 | 8 = 14 disables all but the magnification. It never
// enables a widget.
void disableGeneralWidgets(Ui_ExportDlgForm *form, int generalWidgets) {
  if (generalWidgets & GENERAL_MAGNIFICATION)
    form->magnification->setEnabled(false);
  if (generalWidgets & GENERAL_BORDER)
    form->borderWidth->setEnabled(false);
  if (generalWidgets & GENERAL_BACKGROUND)
    form->cbBackground->setEnabled(false);
  if (generalWidgets & GENERAL_GRID) {
    form->cbGridMinor->setEnabled(false);
    form->cbGridMajor->setEnabled(false);
    form->cbGridUnit->setEnabled(false);
  }
}

// The item's position is the option's value, so the order of the list matters; with nothing
// selected (-1) no "-E" is added.
void addTextEncoding(Fig2devParameters &p, const QComboBox *combo) {
  const int index = combo->currentIndex();
  if (index >= 0)
    p.add(QStringLiteral("-E"), QString::number(index));
}
