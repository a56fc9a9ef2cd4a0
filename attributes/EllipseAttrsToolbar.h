#pragma once
// The page of circles and ellipses and of their commands: line attributes and
// the ellipse angle, with the buttons of the ellipse's values, the colours and
// the comment.

#include "ui_EllipseAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;
class QPixmap;

class EllipseAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit EllipseAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~EllipseAttrsToolbar() override;

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen and fill.
  void onColorChanged(const QPixmap &newPixmap);
  // The ellipse's values; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_EllipseAttrsForm ui;    // its widgets are children of the page
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
