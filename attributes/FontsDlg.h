#pragma once
// Font panel; its controls come with the fonts panel.

#include <QDialog>

class FontsDlg : public QDialog {
  Q_OBJECT
public:
  explicit FontsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
