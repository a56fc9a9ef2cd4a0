#include "attributes/EllipseValuesDlg.h"

EllipseValuesDlg::EllipseValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {
  setWindowTitle(tr("Ellipse values"));
}
