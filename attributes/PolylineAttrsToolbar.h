#pragma once
// The attribute page of polylines and of the polyline command: the line
// attributes, both arrowheads, the point dialog, the pen colour and the
// comment.

#include "ui_PolylineAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class PolylineAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  PolylineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PolylineAttrsToolbar() override;

public slots:
  void onOpenPointsDlg(bool checked = false);
  void onOpenArrowDlg(bool checked = false);

private:
  Ui_PolylineAttrsForm ui;
};
