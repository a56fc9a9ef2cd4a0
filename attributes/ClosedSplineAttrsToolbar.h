#pragma once
// The page of closed splines and of their commands: line attributes and cap
// style, with the buttons of the spline's points, the colours and the comment.

#include "ui_ClosedSplineAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class ClosedSplineAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  explicit ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub,
                                    Qt::WindowFlags flags = Qt::WindowFlags());
  ~ClosedSplineAttrsToolbar() override;

public slots:
  // The spline's points; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);

private:
  Ui_ClosedSplineAttrsForm ui; // its widgets are children of the page
};
