#include "preferences/FigColorDlg.h"

#include "app/QTMainFrm.h"

FigColorDlg::FigColorDlg(QTMainFrm *mainFrame, Qt::WindowFlags flags) : QDialog(mainFrame, flags) {
  setWindowTitle(QStringLiteral("Colors"));
}

void FigColorDlg::updateAll(CFigContext *ctx) {
  ctx_ = ctx;
}
void FigColorDlg::onColors() {}
