#include "preferences/FigColorDlg.h"

FigColorDlg::FigColorDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("Colors"));
}

void FigColorDlg::updateAll(CFigContext *ctx) {
  ctx_ = ctx;
}
void FigColorDlg::onColors() {}
