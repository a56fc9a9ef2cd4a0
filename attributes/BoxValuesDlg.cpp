#include "attributes/BoxValuesDlg.h"

BoxValuesDlg::BoxValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {
  setWindowTitle(tr("Box points"));
}
