#pragma once
// The "Path points" dialog; its fields come with the object dialogs.

#include <QDialog>

class CFigContext;

class PointsDlg : public QDialog {
  Q_OBJECT
public:
  PointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
