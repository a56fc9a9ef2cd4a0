/*
 * Loads a drawing's object count and comment into the dialog and writes the edited comment back on
 * OK; without a drawing bound by setDrawing, OK stores and announces nothing.
 */
#include "attributes/FigurePropertiesDlg.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"

FigurePropertiesDlg::FigurePropertiesDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &FigurePropertiesDlg::onOk);
}

FigurePropertiesDlg::~FigurePropertiesDlg() = default;

void FigurePropertiesDlg::setDrawing(FigDrawing *drawing) {
  // Cleared before the null test, so that a null drawing leaves no earlier comment on show.
  ui.objectComment->clear();
  drawing_ = drawing;
  if (!drawing_)
    return;
  ui.lbNumObjects->setText(QString::number(countObjects(&drawing_->objects)));
  ui.objectComment->setPlainText(drawing_->comment);
}

void FigurePropertiesDlg::onOk() {
  if (!drawing_)
    return;
  drawing_->comment = ui.objectComment->toPlainText();
  emit commentChanged(!drawing_->comment.isEmpty());
}
