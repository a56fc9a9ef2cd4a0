#pragma once
// The modal "Arrow Size" dialog: absolute and relative arrowhead sizes, each
// change applied at once to the current object.

#include <QDialog>

class CFigContext;

class ArrowAttrsDlg : public QDialog {
  Q_OBJECT
public:
  ArrowAttrsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document);

private:
  CFigContext *document_; // borrows: the document edited for
};
