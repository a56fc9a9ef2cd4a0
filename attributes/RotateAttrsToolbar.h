#pragma once
// The page of the two rotate commands: the rotation step and the number of
// copies a right click makes. It only feeds the hub, which announces neither
// value back, so it shows what the user entered last.

#include "ui_RotateAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;

class RotateAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit RotateAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RotateAttrsToolbar() override;

private:
  Ui_RotateAttrsForm ui; // its widgets are children of the page
};
