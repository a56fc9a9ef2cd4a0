#pragma once
// The page of the regular-polygon command: line attributes, cap and join style
// and the number of sides of the polygons drawn next, with the colour and
// comment buttons.

#include "ui_RegpolyAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class RegpolyAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  explicit RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RegpolyAttrsToolbar() override;

public slots:

private:
  Ui_RegpolyAttrsForm ui; // its widgets are children of the page
};
