#pragma once
// The attribute page of the arrowhead command: which head a click puts on a
// line end, and the arrow size dialog.

#include "ui_ArrowAttrsForm.h"

#include <QString>
#include <QWidget>

class AttrsToolbarHandler;

class ArrowAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  ArrowAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());

  Ui_ArrowAttrsForm ui;

public slots:
  // Runs the arrow size dialog on the active document; nothing without one.
  void onOpenArrowDlg(bool checked = false);

private:
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
