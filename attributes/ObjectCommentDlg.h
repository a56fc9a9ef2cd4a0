#pragma once
// Object comment panel; its editor comes with the object dialogs.

#include <QDialog>

class FigObject;

class ObjectCommentDlg : public QDialog {
  Q_OBJECT
public:
  explicit ObjectCommentDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~ObjectCommentDlg() override;

  // Loads and remembers the object whose comment the dialog edits.
  void setObject(FigObject *obj) { object_ = obj; }
  FigObject *object() const { return object_; }

signals:
  void commentChanged(bool hasComment);

private:
  FigObject *object_ = nullptr; // borrows: the object being commented
};
