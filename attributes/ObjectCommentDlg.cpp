/*
 * Loads an object's comment into the editor and writes it back on OK. setObject has to run before
 * the dialog is used for another object, because accept works on the pointers stored there.
 */
#include "attributes/ObjectCommentDlg.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"

ObjectCommentDlg::ObjectCommentDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
}

ObjectCommentDlg::~ObjectCommentDlg() = default;

void ObjectCommentDlg::setObject(FigObject *object, CFigContext *document) {
  ui.objectComment->clear();
  // The dialog outlives every object: an old pointer is never kept.
  object_ = object;
  document_ = object ? document : nullptr;
  if (object_)
    ui.objectComment->setPlainText(object_->comment);
}

void ObjectCommentDlg::accept() {
  if (!object_)
    return;
  const QString text = ui.objectComment->toPlainText();
  // An unchanged text does not mark the document modified, yet the signal is still sent and the
  // dialog still closes.
  if (object_->comment != text) {
    object_->comment = text;
    if (document_)
      document_->setModifiedflag();
  }
  emit commentChanged(!text.isEmpty());
  QDialog::accept();
}
