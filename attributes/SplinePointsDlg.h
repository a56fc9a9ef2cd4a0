#pragma once
// The "Path points" dialog of the current spline; its fields come with the object dialogs.

#include <QDialog>

class CFigContext;

class SplinePointsDlg : public QDialog {
  Q_OBJECT
public:
  SplinePointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
