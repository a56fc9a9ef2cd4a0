#pragma once
// The page of circles and ellipses and of their commands: line attributes and
// the ellipse angle, with the buttons of the ellipse's values, the colours and
// the comment.

#include "ui_EllipseAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class EllipseAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  explicit EllipseAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~EllipseAttrsToolbar() override;

public slots:
  // The ellipse's values; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);

private:
  Ui_EllipseAttrsForm ui; // its widgets are children of the page
};
