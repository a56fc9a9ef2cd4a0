#pragma once
// The "Coordinates" dialog of the current text: its base point typed in the
// unit of the value dialogs; each commit that moves the text is one step.

#include "attributes/valueDialog.h"
#include "ui_CoordsDlg.h"

class FigText;

class TextCoordsDlg : public ValueDialog {
  Q_OBJECT
public:
  TextCoordsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  // Moves the text to the two fields.
  void onChange(double value);

protected:
  QList<CoordField *> fields() override;
  void fillValues() override;

private:
  Ui::CoordsDlg ui;
  FigText *text_ = nullptr; // borrows: the bound text, or null
  CoordField px_;
  CoordField py_;
};
