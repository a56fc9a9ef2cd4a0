#pragma once
// The "Coordinates" dialog of the current text; its fields come with the object dialogs.

#include <QDialog>

class CFigContext;

class TextCoordsDlg : public QDialog {
  Q_OBJECT
public:
  TextCoordsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
