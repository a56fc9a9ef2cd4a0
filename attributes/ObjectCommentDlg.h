#pragma once
// Object comment panel; its editor comes with the object dialogs.

#include <QDialog>

class ObjectCommentDlg : public QDialog {
  Q_OBJECT
public:
  explicit ObjectCommentDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~ObjectCommentDlg() override;

signals:
  void commentChanged(bool hasComment);
};
