#pragma once
// The attribute page of compounds: only the comment.

#include "ui_CompoundAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;

class CompoundAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  CompoundAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CompoundAttrsToolbar() override;

public slots:
  void onCommentTip(bool hasComment);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_CompoundAttrsForm ui;
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
