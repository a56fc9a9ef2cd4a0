#pragma once
// The page of the tangent and normal commands: the length of the line they
// add, in the unit of the active document. It only feeds the hub.

#include "ui_TangnormAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;

class TangnormAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit TangnormAttrsToolbar(AttrsToolbarHandler *hub,
                                Qt::WindowFlags flags = Qt::WindowFlags());
  ~TangnormAttrsToolbar() override;

public slots:
  // Names the unit of the length, "in" for a non-zero index, "cm" for 0; the
  // number stays as it is.
  void onUnit(int index);

private:
  Ui_TangnormAttrsForm ui; // its widgets are children of the page
};
