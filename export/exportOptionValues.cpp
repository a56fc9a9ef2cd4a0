#include "export/exportOptionValues.h"

#include "ui_ExportDlg.h"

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
