#pragma once
// The page of arcs and of the arc command: line attributes, cap style, arc
// type and arrowheads, with the buttons of the arc's values, the arrow sizes,
// the colours and the comment.

#include "ui_ArcAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class ArcAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  explicit ArcAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~ArcAttrsToolbar() override;

public slots:
  // The arc's values; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);
  // The arrow sizes; needs a document only.
  void onOpenArrowDlg(bool checked = false);

private:
  Ui_ArcAttrsForm ui; // its widgets are children of the page
};
