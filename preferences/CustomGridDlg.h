#pragma once
// The prompt for a new grid's name; OK with an empty name is refused.

#include "ui_CustomGridDlg.h"

#include <QDialog>
#include <QString>

class CustomGridDlg : public QDialog {
  Q_OBJECT
public:
  explicit CustomGridDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CustomGridDlg() override;
  QString getText() const;
  void accept() override;

  Ui_CustomGridDlg ui;
};
