#pragma once
// The "Arc points" dialog of the current arc; its fields come with the object dialogs.

#include <QDialog>

class CFigContext;

class ArcValuesDlg : public QDialog {
  Q_OBJECT
public:
  ArcValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

private:
  CFigContext *context_; // borrows: the document whose current object it edits
};
