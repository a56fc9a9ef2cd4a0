#pragma once
// The attribute page of polygons and of the polygon command: the line
// attributes, the point dialog, the pen colour and the comment.

#include "ui_PolygonAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class PolygonAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  PolygonAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PolygonAttrsToolbar() override;

public slots:
  void onOpenPointsDlg(bool checked = false);

private:
  Ui_PolygonAttrsForm ui;
};
