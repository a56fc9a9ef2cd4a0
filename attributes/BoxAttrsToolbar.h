#pragma once
// The attribute page of boxes, rounded boxes and the box command: the line
// attributes, the box type and corner radius, the box value dialog, the pen
// colour and the comment.

#include "ui_BoxAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class BoxAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~BoxAttrsToolbar() override;

public slots:
  void onOpenPointsDlg(bool checked = false);

private:
  Ui_BoxAttrsForm ui;
};
