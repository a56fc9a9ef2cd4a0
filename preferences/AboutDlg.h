#pragma once
// The About box.

#include <QDialog>

class AboutDlg : public QDialog {
  Q_OBJECT
public:
  explicit AboutDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
