#pragma once
// The "Ellipse values" dialog of the current ellipse or circle; its fields come with the object
// dialogs.

#include <QDialog>

class CFigContext;

class EllipseValuesDlg : public QDialog {
  Q_OBJECT
public:
  EllipseValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
