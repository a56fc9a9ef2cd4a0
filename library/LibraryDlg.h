#pragma once
// Clip library dialog; its views come with the clip library.

#include <QDialog>

class LibraryDlg : public QDialog {
  Q_OBJECT
public:
  explicit LibraryDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
  void setAddClipToLibraryButtonState();
};
