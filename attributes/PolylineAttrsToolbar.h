#pragma once
// The attribute page of polylines and of the polyline command: the line
// attributes, both arrowheads, the point dialog, the pen colour and the
// comment.

#include "ui_PolylineAttrsForm.h"

#include <QPixmap>
#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;

class PolylineAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  PolylineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PolylineAttrsToolbar() override;

public slots:
  // Relabels the style value for the hub's line style.
  void onLineStyle(int index);
  void onColorChanged(const QPixmap &newPixmap);
  void onCommentTip(bool hasComment);
  void onOpenPointsDlg(bool checked = false);
  void onOpenArrowDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_PolylineAttrsForm ui;
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
