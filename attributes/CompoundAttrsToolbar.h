#pragma once
// The attribute page of compounds: only the comment.

#include "ui_CompoundAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;

class CompoundAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  CompoundAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CompoundAttrsToolbar() override;

public slots:

private:
  Ui_CompoundAttrsForm ui;
};
