#include "attributes/ArrowAttrsDlg.h"

ArrowAttrsDlg::ArrowAttrsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document)
    : QDialog(parent, flags), document_(document) {
  setWindowTitle(QStringLiteral("Arrow Size"));
}
