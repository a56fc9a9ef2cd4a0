#pragma once
// The page of open splines and of their commands: line attributes, cap style
// and arrowheads, with the buttons of the spline's points, the arrow sizes,
// the colours and the comment.

#include "ui_OpenSplineAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class OpenSplineAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  explicit OpenSplineAttrsToolbar(AttrsToolbarHandler *hub,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
  ~OpenSplineAttrsToolbar() override;

public slots:
  // The spline's points; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);
  // The arrow sizes; needs a document only.
  void onOpenArrowDlg(bool checked = false);

private:
  Ui_OpenSplineAttrsForm ui; // its widgets are children of the page
};
