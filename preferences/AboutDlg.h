#pragma once
// The About box: the program's name, version, release date and logo.

#include "ui_AboutDlg.h"

#include <QDialog>

class AboutDlg : public QDialog {
  Q_OBJECT
public:
  explicit AboutDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~AboutDlg() override;

  Ui_AboutDlg ui;
};
