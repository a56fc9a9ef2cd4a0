#pragma once
// The attribute page of pictures and of the picture command: the picture
// dialog, the depth, the box value dialog and the comment.

#include "ui_PicAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;

class PicAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  PicAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PicAttrsToolbar() override;

public slots:
  void onCommentTip(bool hasComment);
  // Runs the picture dialog over the document window, only when the current
  // object is a picture.
  void onEditPicture();
  void onOpenPointsDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_PicAttrsForm ui;
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
