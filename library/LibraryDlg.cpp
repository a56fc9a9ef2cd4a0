#include "library/LibraryDlg.h"

LibraryDlg::LibraryDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("Library"));
}

void LibraryDlg::setAddClipToLibraryButtonState() {}
