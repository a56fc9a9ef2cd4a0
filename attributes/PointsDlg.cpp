#include "attributes/PointsDlg.h"

PointsDlg::PointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {
  setWindowTitle(tr("Path points"));
}
