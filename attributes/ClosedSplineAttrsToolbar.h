#pragma once
// The page of closed splines and of their commands: line attributes and cap
// style, with the buttons of the spline's points, the colours and the comment.

#include "ui_ClosedSplineAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;
class QPixmap;

class ClosedSplineAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub,
                                    Qt::WindowFlags flags = Qt::WindowFlags());
  ~ClosedSplineAttrsToolbar() override;

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen and fill.
  void onColorChanged(const QPixmap &newPixmap);
  // The spline's points; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_ClosedSplineAttrsForm ui; // its widgets are children of the page
  AttrsToolbarHandler *hub_;   // borrows: the main window's attribute hub
};
