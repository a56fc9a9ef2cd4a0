#include "export/ExportDlg.h"

#include "export/ExportOptions.h"

ExportDlg::ExportDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
  for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
    formatOptions[row] = createExportOptions(row, &ui);
}

ExportDlg::~ExportDlg() {
  for (ExportOptions *options : formatOptions)
    delete options;
}

void ExportDlg::setFigContext(CFigContext *doc) {
  figContext = doc;
}
void ExportDlg::setPathAndName(const QString &) {}
void ExportDlg::doExport(bool) {}
void ExportDlg::pageChanged(int) {}
void ExportDlg::paramChanged() {}
