#pragma once
// The page of open splines and of their commands: line attributes, cap style
// and arrowheads, with the buttons of the spline's points, the arrow sizes,
// the colours and the comment.

#include "ui_OpenSplineAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;
class QPixmap;

class OpenSplineAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit OpenSplineAttrsToolbar(AttrsToolbarHandler *hub,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
  ~OpenSplineAttrsToolbar() override;

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen and fill.
  void onColorChanged(const QPixmap &newPixmap);
  // The spline's points; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);
  // The arrow sizes; needs a document only.
  void onOpenArrowDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_OpenSplineAttrsForm ui; // its widgets are children of the page
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
