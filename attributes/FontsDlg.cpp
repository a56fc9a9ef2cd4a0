#include "attributes/FontsDlg.h"

FontsDlg::FontsDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("Fonts"));
}
