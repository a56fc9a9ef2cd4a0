/*
 * Wraps a generated form in a dialog: a caller fills the editor with setText, runs the dialog and
 * reads the text back with getText, which gives the edited text even after a cancel.
 */
#include "export/GenericTextEditDlg.h"

#include "ui_GenericTextEditDlg.h"

GenericTextEditDlg::GenericTextEditDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_GenericTextEditDlg>()) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &GenericTextEditDlg::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &GenericTextEditDlg::reject);
}

// Defined here because the unique_ptr must see the complete form class to delete it.
GenericTextEditDlg::~GenericTextEditDlg() = default;

void GenericTextEditDlg::setText(const QString &text) {
  ui->text->setPlainText(text);
}

QString GenericTextEditDlg::getText() const {
  return ui->text->toPlainText();
}

void GenericTextEditDlg::accept() {
  QDialog::accept();
}
