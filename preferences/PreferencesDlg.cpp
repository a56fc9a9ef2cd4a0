#include "preferences/PreferencesDlg.h"

PreferencesDlg::PreferencesDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("Preferences"));
}

void PreferencesDlg::fillValues() {
  ++fillValuesCount_;
}
void PreferencesDlg::fillKeyBindings() {}
