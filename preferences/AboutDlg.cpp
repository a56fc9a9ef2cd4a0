/*
 * Fills in the version label once, at construction, from the program's version string and release
 * date.
 */
#include "preferences/AboutDlg.h"

#include "model/settings.h"

AboutDlg::AboutDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
  ui.version->setText(tr("Trazel, Version %1\n%2\nWritten by the Trazel authors.")
                          .arg(getTrazelVersionString(true), TRAZEL_DATE));
}

AboutDlg::~AboutDlg() = default;
