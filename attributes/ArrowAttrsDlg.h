#pragma once
// The modal "Arrow Size" dialog: absolute and relative arrowhead sizes, each
// change applied at once to the current object.

#include "ui_ArrowAttrsDlg.h"

#include <QDialog>

class CFigContext;

class ArrowAttrsDlg : public QDialog {
  Q_OBJECT
public:
  ArrowAttrsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document);

  // The six boxes show the current sizes, the radio buttons the mode.
  void fillValues();
  void connectSlots();
  void disconnectSlots();

  Ui_ArrowAttrsDlg ui;

public slots:
  // Either radio button: the mode follows rbAbsolute; no object changes.
  void onModeChanged(bool checked);
  // One box changed: its size is stored and the current object follows.
  void onChangeValues(double value);

private:
  CFigContext *document_; // borrows: the document edited for
};
