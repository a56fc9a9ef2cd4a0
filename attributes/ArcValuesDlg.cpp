#include "attributes/ArcValuesDlg.h"

ArcValuesDlg::ArcValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {
  setWindowTitle(tr("Arc points"));
}
