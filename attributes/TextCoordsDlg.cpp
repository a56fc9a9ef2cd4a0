/*
 * Binds the dialog to the current object if that is a text, shows its base point in two fields,
 * and turns a changed field into one committed translation.
 */
#include "attributes/TextCoordsDlg.h"
#include "attributes/uiHelper.h"

#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"

TextCoordsDlg::TextCoordsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  px_ = CoordField(ui.px, true);
  py_ = CoordField(ui.py, false);
  setupUnit(ui.cbUnit);
  for (CoordField *field : fields())
    field->setup(document_);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

  FigObject *current = document_ ? document_->curObject : nullptr;
  if (current && current->objectType == O_TEXT)
    text_ = static_cast<FigText *>(current);
  // Runs before the two valueChanged connections below exist, so showing the stored position
  // cannot call onChange.
  fillValues();
  connectUnit(ui.cbUnit);
  connect(ui.px, SIGNAL(valueChanged(double)), this, SLOT(onChange(double)));
  connect(ui.py, SIGNAL(valueChanged(double)), this, SLOT(onChange(double)));
}

QList<CoordField *> TextCoordsDlg::fields() {
  return {&px_, &py_};
}

void TextCoordsDlg::fillValues() {
  if (text_) {
    px_.show(document_, text_->x);
    py_.show(document_, text_->y);
  } else {
    px_.clear();
    py_.clear();
  }
}

void TextCoordsDlg::onChange(double) {
  if (!text_)
    return;
  // The move is the typed place minus the stored one: with x at 100 and a field that converts to
  // 130, dx is 30.
  const int dx = px_.coord(document_) - text_->x;
  const int dy = py_.coord(document_) - text_->y;
  // A field value that converts to the stored coordinate commits nothing.
  if (dx == 0 && dy == 0)
    return;
  // A text carries no links: nothing follows it.
  QList<FigObject *> none;
  commit(text_, new TranslateAction(document_->getWorkingRoot(), text_, dx, dy, &none));
}
