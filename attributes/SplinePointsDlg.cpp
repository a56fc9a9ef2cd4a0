#include "attributes/SplinePointsDlg.h"

SplinePointsDlg::SplinePointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {
  setWindowTitle(tr("Path points"));
}
