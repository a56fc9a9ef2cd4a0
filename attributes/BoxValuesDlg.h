#pragma once
// The "Box points" dialog; its fields come with the object dialogs.

#include <QDialog>

class CFigContext;

class BoxValuesDlg : public QDialog {
  Q_OBJECT
public:
  BoxValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
