#pragma once
// The attribute page of pictures and of the picture command: the picture
// dialog, the depth, the box value dialog and the comment.

#include "ui_PicAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class PicAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  PicAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PicAttrsToolbar() override;

public slots:
  // Runs the picture dialog over the document window, only when the current
  // object is a picture.
  void onEditPicture();
  void onOpenPointsDlg(bool checked = false);

private:
  Ui_PicAttrsForm ui;
};
