#include "attributes/TextCoordsDlg.h"

TextCoordsDlg::TextCoordsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : QDialog(parent, flags), context_(context) {}
