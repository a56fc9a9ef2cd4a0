/*
 * Prompts for a grid name and stays open until there is one: accept() warns and returns on empty
 * text, though a name of spaces passes.
 */
#include "preferences/CustomGridDlg.h"

#include "model/hooks.h"

CustomGridDlg::CustomGridDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
}

CustomGridDlg::~CustomGridDlg() = default;

QString CustomGridDlg::getText() const {
  return ui.lineEdit->text();
}

void CustomGridDlg::accept() {
  if (getText().isEmpty()) {
    hooks::messageBox(hooks::MessageKind::Warning, tr("Name required!"),
                      tr("Please enter a name for the new grid"), hooks::Ok, hooks::Ok);
    return;
  }
  QDialog::accept();
}
