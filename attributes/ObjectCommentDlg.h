#pragma once
// The comment of one object, edited as free text. The main window keeps one
// dialog and reuses it for every object; the change makes no undo step but
// marks the document modified, so closing asks to save it.

#include "ui_ObjectCommentDlgForm.h"

#include <QDialog>

class CFigContext;
class FigObject;

class ObjectCommentDlg : public QDialog {
  Q_OBJECT
public:
  explicit ObjectCommentDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~ObjectCommentDlg() override;

  // Puts the object's comment into the editor and remembers the object and
  // the document holding it; null forgets both and leaves the editor empty.
  void setObject(FigObject *object, CFigContext *document = nullptr);
  FigObject *object() const { return object_; }

  // OK: the editor's text becomes the object's comment (an empty text removes
  // it) and the dialog closes; nothing without an object.
  void accept() override;

signals:
  void commentChanged(bool hasComment);

private:
  Ui_ObjectCommentDlgForm ui;
  FigObject *object_ = nullptr;     // borrows: the object being commented
  CFigContext *document_ = nullptr; // borrows: its document, marked modified
};
